/*
 * Registers a table of script functions with the host and runs the one the host asks for. An
 * entry's position in the table links a name to its function: loadFunc gives it to the host as the
 * code, unloadFunc passes the same pair, and doFunc reads the code back to index the same table.
 * The script functions take arguments and give results through host calls, so their C++ signatures
 * are empty.
 */
#include "Utils/LispImp.h"

#include "KoResbuf.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDbGeo.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDispRepMgr.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoEdScript.h"

// The null name stops the loops that walk the table; without it they would read past the array.
const LispImp::Entry LispImp::m_funcList[] = {
    {L"wuv_endcheckin_message", &wuv_endcheckin_message, L"wuv_endcheckin_message"},
    {L"OxaDisplayConfigCurrent", &oxa_current_display_config, L"OxaDisplayConfigCurrent"},
    {nullptr, nullptr, nullptr},
};

int LispImp::loadFunc()
{
    // Stops at the first refusal; entries defined before it stay defined.
    for (short i = 0; m_funcList[i].name; ++i)
        if (koedDefun(m_funcList[i].name, i) != KoRes::kNorm)
            return 0;
    return 1;
}

int LispImp::unloadFunc()
{
    for (short i = 0; m_funcList[i].name; ++i)
        koedUndef(m_funcList[i].name, i);
    return 1;
}

int LispImp::doFunc()
{
    const int code = koedGetFunCode();
    int count = 0;
    while (m_funcList[count].name)
        ++count;
    // With two entries count is 2, so codes 0 and 1 run and code 2 returns without touching the
    // result.
    if (code < 0 || code >= count) {
        // A code of another module's functions is not ours to answer.
        if (code < 0)
            koedRetNil();
        return 1;
    }
    m_funcList[code].function();
    return 1;
}

void wuv_endcheckin_message()
{
    const resbuf* args = koedGetArgs();
    if (!args || args->restype != KoRt::kLong)
        return;
    // Only the id leaves this block; the table and the record are closed again before the walk
    // begins.
    KoDbObjectId modelId;
    {
        KoDbBlockTable* table = nullptr;
        if (kodbOpenObject(table, koedIntToObjectId(args->resval.rlong), KoDb::kForRead) != Kova::eOk)
            return;
        KoDbBlockTableRecord* model = nullptr;
        const Kova::ErrorStatus es = table->getAt(KOVA_MODEL_SPACE, model, KoDb::kForRead);
        table->close();
        if (es != Kova::eOk)
            return;
        modelId = model->objectId();
        model->close();
    }
    KoDbBlockTableRecord* model = nullptr;
    if (kodbOpenObject(model, modelId, KoDb::kForRead) != Kova::eOk)
        return;
    KoDbBlockTableRecordIterator* it = nullptr;
    // A good status with a null iterator is reported as invalid input, so the loop below can rely
    // on the pointer.
    if (Kova::ErrorStatus es = model->newIterator(it, true, true); es != Kova::eOk || !it) {
        Oxa::rxErrorMsg(es != Kova::eOk ? es : Kova::eInvalidInput);
        model->close();
        return;
    }
    for (; !it->done(); it->step()) {
        KoDbObjectId id;
        if (Kova::ErrorStatus es = it->getEntityId(id); es != Kova::eOk) {
            Oxa::rxErrorMsg(es);
            continue;
        }
        // The typed open is the filter: an object of another class is passed over silently, while
        // other failures are printed and the walk goes on.
        OxaDbGeo* geo = nullptr;
        const Kova::ErrorStatus es = kodbOpenObject(geo, id, KoDb::kForWrite);
        if (es == Kova::eNotThatKindOfClass)
            continue;
        if (es != Kova::eOk) {
            Oxa::rxErrorMsg(es);
            continue;
        }
        // References are checked first, so the update works with those that remain.
        int broken = 0;
        geo->verifyReferences(broken, true);
        geo->updateGeo(true);
        geo->close();
    }
    delete it;
    model->close();
}

void oxa_current_display_config()
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    OxaBaseServices* base = OxaBaseServices::service();
    OxaDispRepMgr* mgr = base && db ? base->dispRepMgr(db) : nullptr;
    if (!mgr) {
        koedRetNil();
        return;
    }
    // The viewport worked in: in a layout, the floating one CVPORT names, not the sheet's.
    const KoDbObjectId configId = mgr->viewConfigIdForCurrentVport();
    // The configuration's name is its key in its dictionary; empty when it does not open.
    std::wstring name;
    OxaDbDispRepConfig* config = nullptr;
    if (OxaDbDispRepConfig::open(config, configId, KoDb::kForRead) == Kova::eOk) {
        KoDbDictionary* dict = nullptr;
        if (kodbOpenObject(dict, config->ownerId(), KoDb::kForRead) == Kova::eOk) {
            dict->nameAt(configId, name);
            dict->close();
        }
        config->close();
    }
    // Nil is given for a null id or one without an entity name. A configuration that merely failed
    // to open still yields the list, with an empty string as its second item.
    kods_name ename = {0, 0};
    if (configId.isNull() || kodbGetPqlName(ename, configId) != Kova::eOk) {
        koedRetNil();
        return;
    }
    resbuf* list = koutBuildList(KoRt::kEName, ename, KoRt::kStr, name.c_str(), 0);
    koedRetList(list);
    koutRelRb(list);
}
