// Annotative objects are drawn at the size the annotation scale they are shown at asks for. The
// host keeps the property with the object, as extended data of its own application, so that it
// files, clones and undoes with the object.
#pragma once

#include "KoStatus.h"

#include <string>
#include <vector>

class KoDbDatabase;
class KoDbObject;

// The host's application name of that extended data.
const wchar_t* kodbAnnotativeAppName();
// false for null.
bool kodbIsAnnotative(const KoDbObject* obj);
// The object is open for write and in a database.
Kova::ErrorStatus kodbSetAnnotative(KoDbObject* obj, bool annotative);

// The names of the annotation scales the object is drawn for, kept as extended data of another
// host application, in the order given.
std::vector<std::wstring> kodbObjectContextNames(const KoDbObject* obj);
// The object is open for write; one outside a drawing registers the data with db.
Kova::ErrorStatus kodbSetObjectContextNames(KoDbObject* obj, const std::vector<std::wstring>& names,
                                            KoDbDatabase* db = nullptr);
