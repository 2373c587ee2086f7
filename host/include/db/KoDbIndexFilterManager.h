// The filters of block references, kept in the reference's extension dictionary under
// "KOVA_FILTER", one per filter class.
#pragma once

#include "KoStatus.h"
#include "db/KoDb.h"

class KoDbBlockReference;
class KoDbFilter;
class KoRxClass;

namespace KoDbIndexFilterManager {
// The reference's filter of that class, opened in mode (the caller closes it); eKeyNotFound when
// the reference has none.
Kova::ErrorStatus getFilter(const KoDbBlockReference* ref, const KoRxClass* key, KoDb::OpenMode mode,
                            KoDbFilter*& filter);
// Gives the reference (open for write) the filter, which its dictionary then owns; a filter of
// the same class it had is erased. The caller closes the filter.
Kova::ErrorStatus addFilter(KoDbBlockReference* ref, KoDbFilter* filter);
} // namespace KoDbIndexFilterManager
