#include "KoApDrawing.h"

#if __has_include("kodb.h")
#include "kodb.h"
#define KOAP_HAVE_DB 1
#endif

namespace kohost {

#ifdef KOAP_HAVE_DB
#error database glue to be written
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
