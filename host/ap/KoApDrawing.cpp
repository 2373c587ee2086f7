#include "KoApDrawing.h"

#if __has_include("kodb.h")
#include "kodb.h"
#define KOAP_HAVE_DB 1
#endif

namespace kohost {

#ifdef KOAP_HAVE_DB
KoDbDatabase* newDrawingDatabase(const wchar_t*, Kova::ErrorStatus& es)
{
    es = Kova::eOk;
    return new KoDbDatabase(true, false);
}
KoDbDatabase* readDrawingDatabase(const wchar_t* path, Kova::ErrorStatus& es)
{
    auto* db = new KoDbDatabase(false, false);
    es = db->readDwgFile(path);
    if (es != Kova::eOk) {
        delete db;
        return nullptr;
    }
    return db;
}
Kova::ErrorStatus saveDrawingDatabase(KoDbDatabase* db, const wchar_t* path)
{
    return db ? db->saveAs(path) : Kova::eNullObjectPointer;
}
void deleteDrawingDatabase(KoDbDatabase* db) { delete db; }
void setWorkingDatabase(KoDbDatabase* db) { kodbHostApplicationServices()->setWorkingDatabase(db); }
KoDbDatabase* workingDatabase() { return kodbHostApplicationServices()->workingDatabase(); }
void touchDatabaseArea() { (void)kodbHostApplicationServices(); }
void beginUndoGroup(KoDbDatabase* db, const wchar_t* name)
{
    if (db)
        db->undoController()->beginGroup(name);
}
void endUndoGroup(KoDbDatabase* db)
{
    if (db)
        db->undoController()->endGroup();
}
bool entityToken(const std::int64_t* name, std::wstring& out)
{
    KoDbObjectId id;
    if (kodbGetObjectId(id, name) != Kova::eOk)
        return false;
    out = L"#" + id.handle().ascii();
    return true;
}
#else
// Until the drawing database is part of the host, documents hold no drawing.
KoDbDatabase* newDrawingDatabase(const wchar_t*, Kova::ErrorStatus& es)
{
    es = Kova::eOk;
    return nullptr;
}
KoDbDatabase* readDrawingDatabase(const wchar_t*, Kova::ErrorStatus& es)
{
    es = Kova::eNotImplementedYet;
    return nullptr;
}
Kova::ErrorStatus saveDrawingDatabase(KoDbDatabase*, const wchar_t*) { return Kova::eNotImplementedYet; }
void deleteDrawingDatabase(KoDbDatabase*) {}
void setWorkingDatabase(KoDbDatabase*) {}
KoDbDatabase* workingDatabase() { return nullptr; }
void touchDatabaseArea() {}
void beginUndoGroup(KoDbDatabase*, const wchar_t*) {}
void endUndoGroup(KoDbDatabase*) {}
bool entityToken(const std::int64_t*, std::wstring&) { return false; }
#endif

} // namespace kohost
