// Annotative objects are drawn at the size the annotation scale they are shown at asks for. The
// host keeps the property with the object, as extended data of its own application, so that it
// files, clones and undoes with the object.
#pragma once

#include "KoStatus.h"

class KoDbObject;

// The host's application name of that extended data.
const wchar_t* kodbAnnotativeAppName();
// false for null.
bool kodbIsAnnotative(const KoDbObject* obj);
// The object is open for write and in a database.
Kova::ErrorStatus kodbSetAnnotative(KoDbObject* obj, bool annotative);
