#include "db/KoDbRegAppTable.h"

#include "KoDbInternal.h"
#include "db/KoDbObjectPointer.h"

KODB_SYMBOL_TABLE_DEFINE(KoDbRegAppTable, KoDbRegAppTableRecord, KoDbRegAppTableIterator)
KORX_DEFINE_CREATABLE(KoDbRegAppTableRecord, KoDbSymbolTableRecord, L"APPID", nullptr)

KoDbRegAppTableRecord::KoDbRegAppTableRecord() = default;
KoDbRegAppTableRecord::~KoDbRegAppTableRecord() = default;

int kodbRegApp(const wchar_t* appName)
{
    if (!kohost::validSymbolName(appName))
        return KoRes::kError;
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    if (!db)
        return KoRes::kError;
    const auto* t = kohost::peek<KoDbRegAppTable>(db->regAppTableId());
    if (!t)
        return KoRes::kError;
    if (t->has(appName))
        return KoRes::kNorm;
    auto* rec = new KoDbRegAppTableRecord();
    rec->setName(appName);
    KoDbObjectId id;
    return kohost::addRecord(db, kohost::kRegAppSlot, rec, id) == Kova::eOk ? KoRes::kNorm : KoRes::kError;
}
