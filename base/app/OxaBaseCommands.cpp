#include "OxaBaseCommands.h"

#include "OxaBaseUtils.h"
#include "OxaDbColumn.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbEntRef.h"
#include "OxaDbMvBlock.h"
#include "OxaDbUtils.h"
#include "OxaDbWall.h"
#include "OxaDispRepMgr.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbAttribute.h"
#include "db/entities/KoDbAttributeDefinition.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdInput.h"
#include "ed/KoutPrintf.h"
#include "ed/select/KoEdSelection.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

KoDbDatabase* workingDb()
{
    KoDbHostApplicationServices* s = kodbHostApplicationServices();
    return s ? s->workingDatabase() : nullptr;
}

// Appends the entity to the current space with the drawing's current properties.
bool appendToCurrentSpace(KoDbEntity* ent)
{
    KoDbDatabase* db = workingDb();
    if (!db) {
        delete ent;
        return false;
    }
    ent->setDatabaseDefaults(db);
    KoDbObjectPointer<KoDbBlockTableRecord> space(db->currentSpaceId(), KoDb::kForWrite);
    if (space.openStatus() != Kova::eOk || space->appendKoDbEntity(ent) != Kova::eOk) {
        delete ent;
        koutPrintf(L"\nThe object could not be added to the drawing.\n");
        return false;
    }
    ent->close();
    return true;
}

bool askPoint(const wchar_t* prompt, KoGePoint3d& p, const KoGePoint3d* base = nullptr,
              bool allowNone = false)
{
    kods_point from{}, got{};
    if (base) {
        from[0] = base->x;
        from[1] = base->y;
        from[2] = base->z;
    }
    koedInitGet(allowNone ? 0 : KoRsg::kNoNull, nullptr);
    if (koedGetPoint(base ? from : nullptr, prompt, got) != KoRes::kNorm)
        return false;
    p = KoGePoint3d(got[0], got[1], got[2]);
    return true;
}

// A size with a default for an empty reply; false on cancel.
bool askSize(const wchar_t* prompt, double& value, bool allowZero)
{
    koedInitGet(KoRsg::kNoNeg | (allowZero ? 0 : KoRsg::kNoZero), nullptr);
    double v = 0;
    const int rc = koedGetDist(nullptr, prompt, &v);
    if (rc == KoRes::kNorm)
        value = v;
    return rc == KoRes::kNorm || rc == KoRes::kNone;
}

void cmdWall()
{
    double width = 200, height = 2500;
    if (!askSize(L"\nWall width <200>: ", width, false) || !askSize(L"\nWall height <2500>: ", height, false))
        return;
    KoGePoint3d from;
    if (!askPoint(L"\nStart point of wall: ", from))
        return;
    int made = 0;
    for (KoGePoint3d to; askPoint(L"\nNext point of wall: ", to, &from, true); from = to) {
        auto* w = new OxaDbWall();
        if (w->set(from, to, width, height) != Kova::eOk) {
            delete w;
            koutPrintf(L"\nA wall needs two different points at one height.\n");
            continue;
        }
        made += appendToCurrentSpace(w);
    }
    koutPrintf(L"\n%d wall(s) made.\n", made);
}

void cmdColumn()
{
    double width = 400, depth = 400, height = 3000;
    KoGePoint3d base;
    if (!askPoint(L"\nBase point of column: ", base))
        return;
    if (!askSize(L"\nColumn width <400>: ", width, false) ||
        !askSize(L"\nColumn depth, 0 for a round column <400>: ", depth, true) ||
        !askSize(L"\nColumn height <3000>: ", height, false))
        return;
    wchar_t tag[64] = L"";
    if (koedGetString(1, L"\nColumn tag <none>: ", tag, 64) != KoRes::kNorm)
        return;
    auto* c = new OxaDbColumn();
    c->set(base, width, depth, height, 0);
    c->setTag(tag);
    appendToCurrentSpace(c);
}

void cmdEntRef()
{
    kods_name name{};
    kods_point picked{};
    if (koedEntSel(L"\nSelect the object to show: ", name, picked) != KoRes::kNorm)
        return;
    KoDbObjectId id;
    if (Oxa::enameToObjId(name, id) != Kova::eOk || !id.objectClass() ||
        !id.objectClass()->isDerivedFrom(OxaDbEntity::desc())) {
        koutPrintf(L"\nOnly product objects can be shown by an object reference.\n");
        return;
    }
    KoGePoint3d base, at;
    if (!askPoint(L"\nBase point: ", base) || !askPoint(L"\nInsertion point: ", at, &base))
        return;
    appendToCurrentSpace(new OxaDbEntRef(id, KoGeMatrix3d::translation(at - base)));
}

// The definition of that name, made from a plan block and a block for the other views when the
// drawing has none; null when it cannot be had.
KoDbObjectId mvBlockDefinition(KoDbDatabase* db, const wchar_t* name)
{
    KoDbObjectPointer<KoDbDictionary> dict(OxaDictMvBlockDef::dictionaryId(db, true), KoDb::kForRead);
    if (dict.openStatus() != Kova::eOk)
        return KoDbObjectId();
    KoDbObjectId id;
    if (dict->getAt(name, id) == Kova::eOk && !id.isErased())
        return id;
    wchar_t plan[256] = L"", other[256] = L"";
    if (koedGetString(1, L"\nBlock of the plan view: ", plan, 256) != KoRes::kNorm ||
        koedGetString(1, L"\nBlock of the other views <the plan's>: ", other, 256) != KoRes::kNorm)
        return KoDbObjectId();
    const KoDbObjectId planBlock = Oxa::nameToSymbolId(KoDbBlockTableRecord::desc(), plan, db);
    const KoDbObjectId otherBlock =
        *other ? Oxa::nameToSymbolId(KoDbBlockTableRecord::desc(), other, db) : planBlock;
    if (planBlock.isNull() || otherBlock.isNull()) {
        koutPrintf(L"\nThe drawing has no block of that name.\n");
        return KoDbObjectId();
    }
    auto* def = new OxaDbMvBlockDef();
    def->setViewBlock(OxaDbDispRepConfig::kTop, planBlock);
    def->setViewBlock(OxaDbDispRepConfig::kBottom, planBlock);
    def->setViewBlock(OxaDbDispRepConfig::kOther, otherBlock);
    if (dict->upgradeOpen() != Kova::eOk || dict->setAt(name, def, id) != Kova::eOk) {
        delete def;
        return KoDbObjectId();
    }
    def->close();
    return id;
}

// The view blocks' attribute definitions become the attributes of the reference's view block
// instances, each tag asked once; false when the user stopped.
bool addMvBlockAttributes(OxaDbMvBlockRef* ref, KoDbObjectId def)
{
    KoDbObjectId blocks[OxaDbDispRepConfig::kViewKinds];
    {
        KoDbObjectPointer<OxaDbMvBlockDef> d(def, KoDb::kForRead);
        if (d.openStatus() != Kova::eOk)
            return true;
        for (int k = 0; k < OxaDbDispRepConfig::kViewKinds; ++k)
            blocks[k] = d->viewBlock(static_cast<OxaDbDispRepConfig::ViewKind>(k));
    }
    std::map<std::wstring, std::wstring> values;
    std::vector<KoDbObjectId> done;
    for (const KoDbObjectId& block : blocks) {
        if (block.isNull() || std::find(done.begin(), done.end(), block) != done.end())
            continue;
        done.push_back(block);
        KoDbObjectIdArray defs;
        {
            KoDbObjectPointer<KoDbBlockTableRecord> btr(block, KoDb::kForRead);
            if (btr.openStatus() != Kova::eOk)
                continue;
            for (const KoDbObjectId& id : btr->entityIds())
                if (!id.isErased() && id.objectClass() && id.objectClass()->isDerivedFrom(KoDbAttributeDefinition::desc()))
                    defs.append(id);
        }
        for (const KoDbObjectId& id : defs) {
            KoDbObjectPointer<KoDbAttributeDefinition> ad(id, KoDb::kForRead);
            if (ad.openStatus() != Kova::eOk)
                continue;
            const std::wstring tag = ad->tag();
            auto known = values.find(tag);
            if (known == values.end()) {
                std::wstring value = ad->textString();
                if (!ad->isConstant() && !ad->isPreset()) {
                    const std::wstring prompt =
                        L"\n" + (ad->prompt().empty() ? tag : ad->prompt()) + L" <" + value + L">: ";
                    wchar_t typed[512] = L"";
                    const int rc = koedGetString(1, prompt.c_str(), typed, 512);
                    if (rc != KoRes::kNorm && rc != KoRes::kNone)
                        return false;
                    if (*typed)
                        value = typed;
                }
                known = values.emplace(tag, value).first;
            }
            auto* text = new KoDbAttribute();
            text->setAttributeFromBlock(ad.object(), KoGeMatrix3d::kIdentity);
            text->setTextString(known->second.c_str());
            ref->addViewBlock(block)->appendAttribute(new OxaMvBlockAttribute(tag.c_str(), text));
        }
    }
    return true;
}

void cmdMvBlock()
{
    KoDbDatabase* db = workingDb();
    wchar_t name[256] = L"";
    if (!db || koedGetString(1, L"\nMulti-view block definition: ", name, 256) != KoRes::kNorm || !*name)
        return;
    const KoDbObjectId def = mvBlockDefinition(db, name);
    if (def.isNull())
        return;
    KoGePoint3d at;
    if (!askPoint(L"\nInsertion point: ", at))
        return;
    double rotation = 0;
    const int rc = koedGetAngle(nullptr, L"\nRotation angle <0>: ", &rotation);
    if (rc != KoRes::kNorm && rc != KoRes::kNone)
        return;
    auto* ref = new OxaDbMvBlockRef(def, at, rc == KoRes::kNorm ? rotation : 0);
    if (!addMvBlockAttributes(ref, def)) {
        delete ref;
        return;
    }
    appendToCurrentSpace(ref);
}

void cmdDispConfig()
{
    KoDbDatabase* db = workingDb();
    if (!db)
        return;
    OxaDictDispRepConfig::createStandardConfigs(db);
    OxaDictDispRepConfig dict(db, true);
    OxaDispRepMgr mgr(db);
    std::wstring current;
    OxaStrObjIdList list;
    dict.getRecordList(list);
    list.findName(mgr.defaultViewConfigId(), current);
    wchar_t answer[256] = L"";
    const std::wstring prompt = L"\nDisplay configuration of the drawing <" + current + L">: ";
    if (koedGetString(1, prompt.c_str(), answer, 256) != KoRes::kNorm || !*answer)
        return;
    KoDbObjectId id;
    if (dict.getAt(answer, id) != Kova::eOk) {
        koutPrintf(L"\nThe drawing has no display configuration named \"%s\".\n", answer);
        return;
    }
    if (Kova::ErrorStatus es = mgr.setDefaultViewConfigId(id))
        Oxa::rxErrorMsg(es);
}

struct Command {
    const wchar_t* name;
    KoRxFunctionPtr fn;
};

const Command kCommands[] = {
    {L"OXAWALL", cmdWall},       {L"OXACOLUMN", cmdColumn},         {L"OXAENTREF", cmdEntRef},
    {L"OXAMVBLOCK", cmdMvBlock}, {L"OXADISPCONFIG", cmdDispConfig},
};

} // namespace

namespace OxaBaseCommands {

void registerCommands()
{
    KoEdCommandStack* stack = koedCommandStack();
    if (!stack)
        return;
    for (const Command& c : kCommands)
        stack->addCommand(kGroup, c.name, c.name, Kova::kModal, c.fn);
}

void unRegisterCommands()
{
    if (KoEdCommandStack* stack = koedCommandStack())
        stack->removeGroup(kGroup);
}

} // namespace OxaBaseCommands
