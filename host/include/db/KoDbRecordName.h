// The name of a symbol table record (a layer, a linetype) read where it is kept: for callers that
// compare or copy it into room of their own, without a string made for each asking.
#pragma once

#include "db/KoDbObjectId.h"

#include <string>

namespace kohost {

// Empty for a null id or an object that is no record. Valid until the record is renamed or goes.
const std::wstring& recordName(KoDbObjectId id);

// Whether the id is a hidden layer, which an entity's layer setter refuses unless allowed.
bool isHiddenLayer(KoDbObjectId id);

} // namespace kohost
