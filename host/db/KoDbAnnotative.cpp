#include "db/KoDbAnnotative.h"

#include "KoResbuf.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"

namespace {

const wchar_t* const kApp = L"MORVIK_ANNOTATIVE";
const int kFlagCode = 1070;

Kova::ErrorStatus registerApp(KoDbDatabase* db)
{
    KoDbObjectPointer<KoDbRegAppTable> table(db->regAppTableId(), KoDb::kForRead);
    if (table.openStatus() != Kova::eOk)
        return table.openStatus();
    if (table->has(kApp))
        return Kova::eOk;
    if (Kova::ErrorStatus es = table->upgradeOpen())
        return es;
    auto* rec = new KoDbRegAppTableRecord();
    rec->setName(kApp);
    const Kova::ErrorStatus es = table->add(rec);
    if (es != Kova::eOk) {
        delete rec;
        return es;
    }
    rec->close();
    return Kova::eOk;
}

} // namespace

const wchar_t* kodbAnnotativeAppName()
{
    return kApp;
}

bool kodbIsAnnotative(const KoDbObject* obj)
{
    if (!obj)
        return false;
    resbuf* xd = obj->xData(kApp);
    bool on = false;
    for (const resbuf* rb = xd; rb; rb = rb->rbnext)
        if (rb->restype == kFlagCode)
            on = rb->resval.rint != 0;
    koutRelRb(xd);
    return on;
}

Kova::ErrorStatus kodbSetAnnotative(KoDbObject* obj, bool annotative)
{
    if (!obj)
        return Kova::eNullObjectPointer;
    KoDbDatabase* db = obj->database();
    if (!db)
        return Kova::eNoDatabase;
    if (Kova::ErrorStatus es = registerApp(db))
        return es;
    resbuf* xd = annotative ? koutBuildList(1001, kApp, kFlagCode, 1, 0) : koutBuildList(1001, kApp, 0);
    const Kova::ErrorStatus es = obj->setXData(xd);
    koutRelRb(xd);
    return es;
}
