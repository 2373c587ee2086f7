/*
 * Finds the linetype for grip graphics in the working database and adds it on first use.
 */
#include "OxaGripUtils.h"

#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbObjectPointer.h"

namespace {

const wchar_t* linetypeName(OxaGripUtils::AdditionalGraphicsType /*type*/)
{
    return L"OXA_GRIP_GRAPHICS";
}

} // namespace

KoDbObjectId Oxa::getGripGraphicsLTypeID(OxaGripUtils::AdditionalGraphicsType type)
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    if (!db)
        return KoDbObjectId();
    const wchar_t* name = linetypeName(type);
    KoDbObjectPointer<KoDbLinetypeTable> table(db->linetypeTableId(), KoDb::kForRead);
    if (table.openStatus() != Kova::eOk)
        return db->continuousLinetype();
    KoDbObjectId id;
    // The table is opened for writing only when the name is absent; if that or the add fails, the
    // id stays null and the continuous linetype is returned.
    if (table->getAt(name, id) != Kova::eOk && table->upgradeOpen() == Kova::eOk) {
        KoDbObjectPointer<KoDbLinetypeTableRecord> rec(new KoDbLinetypeTableRecord());
        rec->setName(name);
        rec->setComments(L"Grip graphics __ __ __");
        // A dash of 0.5 and a gap of 0.25, so the pattern repeats every 0.75 units.
        rec->setDashes({0.5, -0.25});
        if (table->add(id, rec) != Kova::eOk)
            id = KoDbObjectId();
    }
    table.close();
    return id.isNull() ? db->continuousLinetype() : id;
}
