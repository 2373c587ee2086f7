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
    KoDbRegAppTable* t = nullptr;
    if (db->getRegAppTable(t, KoDb::kForRead) != Kova::eOk)
        return KoRes::kError;
    if (t->has(appName)) {
        t->close();
        return KoRes::kNorm;
    }
    int result = KoRes::kError;
    if (t->upgradeOpen() == Kova::eOk) {
        auto* rec = new KoDbRegAppTableRecord();
        rec->setName(appName);
        if (t->add(rec) == Kova::eOk) {
            rec->close();
            result = KoRes::kNorm;
        } else {
            delete rec;
        }
    }
    t->close();
    return result;
}
