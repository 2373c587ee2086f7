#include "OxaDbClassificationSystemDef.h"

#include "KoResbuf.h"
#include "OxaResbufList.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHandle.h"
#include "db/KoDbObject.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"

namespace {

Kova::ErrorStatus registerApp(KoDbDatabase* db)
{
    KoDbObjectPointer<KoDbRegAppTable> table(db->regAppTableId(), KoDb::kForRead);
    if (table.openStatus() != Kova::eOk)
        return table.openStatus();
    if (table->has(OxaDbClassificationSystemDef::regAppName()))
        return Kova::eOk;
    if (Kova::ErrorStatus es = table->upgradeOpen())
        return es;
    KoDbObjectPointer<KoDbRegAppTableRecord> rec(new KoDbRegAppTableRecord);
    rec->setName(OxaDbClassificationSystemDef::regAppName());
    if (Kova::ErrorStatus es = table->add(rec))
        return es;
    return rec.close();
}

} // namespace

OxaClassificationArray OxaDbClassificationSystemDef::classificationsOf(const KoDbObjectId& objectId)
{
    OxaClassificationArray out;
    KoDbObjectPointer<KoDbObject> obj(objectId, KoDb::kForRead);
    if (obj.openStatus() != Kova::eOk)
        return out;
    KoDbDatabase* db = obj->database();
    resbuf* data = obj->xData(regAppName());
    for (const resbuf* rb = data; rb && db; rb = rb->rbnext) {
        if (rb->restype != 1005 || !rb->resval.rstring)
            continue;
        KoDbObjectId id;
        const KoDbHandle handle(rb->resval.rstring);
        if (!handle.isNull() && db->getObjectId(id, false, handle) == Kova::eOk && !id.isNull() &&
            !id.isErased() && !out.contains(id))
            out.append(id);
    }
    koutRelRb(data);
    return out;
}

Kova::ErrorStatus OxaDbClassificationSystemDef::setClassifications(const KoDbObjectId& objectId,
                                                                   const OxaClassificationArray& classifications)
{
    KoDbObjectPointer<KoDbObject> obj(objectId, KoDb::kForWrite);
    if (obj.openStatus() != Kova::eOk)
        return obj.openStatus();
    KoDbDatabase* db = obj->database();
    if (!db)
        return Kova::eNoDatabase;
    if (Kova::ErrorStatus es = registerApp(db))
        return es;
    OxaResbufList data;
    data.addString(1001, regAppName());
    for (int i = 0; i < classifications.length(); ++i)
        data.addString(1005, classifications[i].handle().ascii().c_str());
    return obj->setXData(data.data());
}

int OxaDbClassificationSystemDef::filterEntitySet(KoDbObjectIdArray& set, const OxaClassificationArray& allowed,
                                                  bool keepUnclassified)
{
    if (allowed.isEmpty())
        return 0;
    KoDbObjectIdArray kept;
    for (int i = 0; i < set.length(); ++i) {
        const OxaClassificationArray own = classificationsOf(set[i]);
        bool ok = own.isEmpty() && keepUnclassified;
        for (int k = 0; !ok && k < own.length(); ++k)
            ok = allowed.contains(own[k]);
        if (ok)
            kept.append(set[i]);
    }
    const int removed = set.length() - kept.length();
    set = kept;
    return removed;
}
