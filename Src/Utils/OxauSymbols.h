// Asking for the name of a new or an existing symbol (a style, a block, a layer) and finding
// styles by the other name they are known by.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaRmCString.h"
#include "db/KoDbObjectId.h"

class KoDbDatabase;
class KoRxClass;
class OxaDict;

namespace Oxau {

// The working drawing's EXTNAMES setting; true without a working drawing.
OXACORE_EXPORT bool useExtendedSymbolNames();
// Asks until the reply is a valid name no symbol of the class in the drawing has: 3 with the
// name, 0 when the user cancels.
OXACORE_EXPORT int getNewSymbolName(const wchar_t* prompt, KoRxClass* symbolClass, OxaRmCString& name,
                                    KoDbDatabase* db);
// Asks until the reply names a symbol of the class in the drawing: 3 with the name, 0 on
// cancel. pipeAllowed admits the names of symbols from external references.
OXACORE_EXPORT int getExistingSymbolName(const wchar_t* prompt, KoRxClass* symbolClass, OxaRmCString& name,
                                         KoDbDatabase* db, bool pipeAllowed);
// The records of the style dictionary whose alternate name (or, lacking one, own name) is the
// name, ignoring case, in the dictionary's order. 0 when some were found, 3 otherwise (and
// for an empty name); the array is emptied first.
OXACORE_EXPORT int getStyleBasedOnAlternateName(const OxaDict* styles, const OxaRmCString& alternateName,
                                                KoDbObjectIdArray& ids);

} // namespace Oxau
