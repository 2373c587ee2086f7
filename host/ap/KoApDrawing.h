// The document manager's few calls into the drawing database, in one place.
#pragma once

#include "KoStatus.h"
#include "ed/KoEdSysVars.h"

#include <cstdint>
#include <string>

class KoDbDatabase;

namespace kohost {

KoDbDatabase* newDrawingDatabase(const wchar_t* templateName, Kova::ErrorStatus& es);
KoDbDatabase* readDrawingDatabase(const wchar_t* path, Kova::ErrorStatus& es);
Kova::ErrorStatus saveDrawingDatabase(KoDbDatabase* db, const wchar_t* path);
void deleteDrawingDatabase(KoDbDatabase* db);
// Whether the drawing is telling one of its events now.
bool drawingTellsEvent(const KoDbDatabase* db);
void setWorkingDatabase(KoDbDatabase* db);
KoDbDatabase* workingDatabase();
// The undo group around a command, so that UNDO takes the command back as one step.
void beginUndoGroup(KoDbDatabase* db, const wchar_t* name);
void endUndoGroup(KoDbDatabase* db);
// "#HANDLE" for an entity name, the form a pick by handle takes.
bool entityToken(const std::int64_t name[2], std::wstring& out);
// A drawing's header variable seen as a system variable (records such as CLAYER by name).
// False when the drawing has no variable of that name, or refuses the value.
bool headerVarType(KoDbDatabase* db, const std::wstring& name, KoSysVarType& type);
bool headerVarRead(KoDbDatabase* db, const std::wstring& name, KoSysVarValue& v);
bool headerVarWrite(KoDbDatabase* db, const std::wstring& name, const KoSysVarValue& v);
// Makes sure the database area outlives the documents that own databases.
void touchDatabaseArea();

} // namespace kohost
