// The base library's helpers for messages, alerts and entities.
#pragma once

#include "KoResbuf.h"
#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "OxaRmCString.h"
#include "db/KoDb.h"
#include "db/KoDbObjectId.h"

class KoDbEntity;

namespace Oxa {

// Prints message `number` of the resource module on the command line, formatted printf-style
// with the arguments ("%s" takes a wide string), and logs the number with each argument as
// its conversion printed it. A missing message prints a notice of its own.
OXABASE_EXPORT void koutPrintf(const wchar_t* module, unsigned int number, ...);
// The host's text for a status.
OXABASE_EXPORT OxaRmCString rxErrorStr(Kova::ErrorStatus es);
// Prints the status's text and number on the command line.
OXABASE_EXPORT void rxErrorMsg(Kova::ErrorStatus es);
// Modal alerts, answered like every host dialog from the command line.
OXABASE_EXPORT void alertBox(const wchar_t* text);
OXABASE_EXPORT void stopAlertBox(const wchar_t* text);

// Entity names and object ids; eOk on success.
OXABASE_EXPORT Kova::ErrorStatus enameToObjId(const kods_name ename, KoDbObjectId& id);
OXABASE_EXPORT Kova::ErrorStatus objIdToEname(const KoDbObjectId& id, kods_name ename);
// The entity opened in the mode, or null (not an entity, erased, cannot be opened). The
// caller closes it.
OXABASE_EXPORT KoDbEntity* openKoDbEntity(const KoDbObjectId& id, KoDb::OpenMode mode);
OXABASE_EXPORT KoDbEntity* openKoDbEntity(const kods_name ename, KoDb::OpenMode mode);
// Drops the identifiers whose objects are gone or erased, keeping the order of the others.
OXABASE_EXPORT void removeInvalidObjectIds(KoDbObjectIdArray& ids);

} // namespace Oxa
