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
#include <array>
#include <cwchar>
#include <map>
#include <vector>

namespace {

KoDbDatabase* workingDb()
{
    KoDbHostApplicationServices* s = kodbHostApplicationServices();
    return s ? s->workingDatabase() : nullptr;
}

// Appends the entity to the current space with the drawing's current properties.
bool appendToCurrentSpace(KoDbEntity* made)
{
    // The space's once appended; until then ours to free, also when a reactor's throw refuses it.
    KoDbEntityPointer ent(made);
    KoDbDatabase* db = workingDb();
    if (!db)
        return false;
    ent->setDatabaseDefaults(db);
    KoDbObjectPointer<KoDbBlockTableRecord> space(db->currentSpaceId(), KoDb::kForWrite);
    if (space.openStatus() != Kova::eOk || space->appendKoDbEntity(ent) != Kova::eOk) {
        koutPrintf(L"\nThe object could not be added to the drawing.\n");
        return false;
    }
    ent.close();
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

using ViewBlocks = std::array<KoDbObjectId, OxaDbDispRepConfig::kViewKinds>;

// The definition of that name, or null when the drawing has none; nothing is made here.
KoDbObjectId namedMvBlockDefinition(KoDbDatabase* db, const wchar_t* name, ViewBlocks& blocks)
{
    KoDbObjectPointer<KoDbDictionary> dict(OxaDictMvBlockDef::dictionaryId(db, false), KoDb::kForRead);
    KoDbObjectId id;
    if (dict.openStatus() != Kova::eOk || dict->getAt(name, id) != Kova::eOk || id.isErased())
        return KoDbObjectId();
    KoDbObjectPointer<OxaDbMvBlockDef> d(id, KoDb::kForRead);
    if (d.openStatus() == Kova::eOk)
        for (int k = 0; k < OxaDbDispRepConfig::kViewKinds; ++k)
            blocks[k] = d->viewBlock(static_cast<OxaDbDispRepConfig::ViewKind>(k));
    return id;
}

// The view blocks of a new definition, a plan block and a block for the other views, asked by
// name; false when the user stopped or named no block of the drawing.
bool askViewBlocks(KoDbDatabase* db, ViewBlocks& blocks)
{
    wchar_t plan[256] = L"", other[256] = L"";
    if (koedGetString(1, L"\nBlock of the plan view: ", plan, 256) != KoRes::kNorm ||
        koedGetString(1, L"\nBlock of the other views <the plan's>: ", other, 256) != KoRes::kNorm)
        return false;
    const KoDbObjectId planBlock = Oxa::nameToSymbolId(KoDbBlockTableRecord::desc(), plan, db);
    const KoDbObjectId otherBlock =
        *other ? Oxa::nameToSymbolId(KoDbBlockTableRecord::desc(), other, db) : planBlock;
    if (planBlock.isNull() || otherBlock.isNull()) {
        koutPrintf(L"\nThe drawing has no block of that name.\n");
        return false;
    }
    blocks[OxaDbDispRepConfig::kTop] = planBlock;
    blocks[OxaDbDispRepConfig::kBottom] = planBlock;
    blocks[OxaDbDispRepConfig::kOther] = otherBlock;
    return true;
}

KoDbObjectId makeMvBlockDefinition(KoDbDatabase* db, const wchar_t* name, const ViewBlocks& blocks)
{
    KoDbObjectPointer<KoDbDictionary> dict(OxaDictMvBlockDef::dictionaryId(db, true), KoDb::kForWrite);
    if (dict.openStatus() != Kova::eOk)
        return KoDbObjectId();
    KoDbObjectPointer<OxaDbMvBlockDef> def(new OxaDbMvBlockDef());
    for (auto kind : {OxaDbDispRepConfig::kTop, OxaDbDispRepConfig::kBottom, OxaDbDispRepConfig::kOther})
        def->setViewBlock(kind, blocks[kind]);
    KoDbObjectId id;
    if (dict->setAt(name, def, id) != Kova::eOk)
        return KoDbObjectId();
    return id;
}

// Each attribute definition of the distinct view blocks, with its block, in the blocks' order.
template <class Visit>
void forEachViewAttributeDefinition(const ViewBlocks& blocks, Visit visit)
{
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
            if (ad.openStatus() == Kova::eOk && !visit(block, ad.object()))
                return;
        }
    }
}

// The value of each attribute tag of the view blocks, each tag asked once; false when the user
// stopped.
bool askMvBlockAttributes(const ViewBlocks& blocks, std::map<std::wstring, std::wstring>& values)
{
    bool answered = true;
    forEachViewAttributeDefinition(blocks, [&](const KoDbObjectId&, KoDbAttributeDefinition* ad) {
        const std::wstring tag = ad->tag();
        if (values.count(tag))
            return true;
        std::wstring value = ad->textString();
        if (!ad->isConstant() && !ad->isPreset()) {
            const std::wstring prompt = L"\n" + (ad->prompt().empty() ? tag : ad->prompt()) + L" <" + value + L">: ";
            wchar_t typed[512] = L"";
            const int rc = koedGetString(1, prompt.c_str(), typed, 512);
            if (rc != KoRes::kNorm && rc != KoRes::kNone)
                return answered = false;
            if (*typed)
                value = typed;
        }
        values.emplace(tag, value);
        return true;
    });
    return answered;
}

void cmdMvBlock()
{
    KoDbDatabase* db = workingDb();
    wchar_t name[256] = L"";
    if (!db || koedGetString(1, L"\nMulti-view block definition: ", name, 256) != KoRes::kNorm || !*name)
        return;
    // Nothing is added before the last answer: a cancel leaves the drawing as it was.
    ViewBlocks blocks;
    KoDbObjectId def = namedMvBlockDefinition(db, name, blocks);
    if (def.isNull() && !askViewBlocks(db, blocks))
        return;
    KoGePoint3d at;
    if (!askPoint(L"\nInsertion point: ", at))
        return;
    double rotation = 0;
    const int rc = koedGetAngle(nullptr, L"\nRotation angle <0>: ", &rotation);
    if (rc != KoRes::kNorm && rc != KoRes::kNone)
        return;
    std::map<std::wstring, std::wstring> values;
    if (!askMvBlockAttributes(blocks, values))
        return;
    if (def.isNull() && (def = makeMvBlockDefinition(db, name, blocks)).isNull())
        return;
    auto* ref = new OxaDbMvBlockRef(def, at, rc == KoRes::kNorm ? rotation : 0);
    forEachViewAttributeDefinition(blocks, [&](const KoDbObjectId& block, KoDbAttributeDefinition* ad) {
        auto* text = new KoDbAttribute();
        text->setAttributeFromBlock(ad, KoGeMatrix3d::kIdentity);
        text->setTextString(values[ad->tag()].c_str());
        ref->addViewBlock(block)->appendAttribute(new OxaMvBlockAttribute(ad->tag().c_str(), text));
        return true;
    });
    appendToCurrentSpace(ref);
}

void cmdDispConfig()
{
    KoDbDatabase* db = workingDb();
    if (!db)
        return;
    OxaDictDispRepConfig dict(db, true);
    OxaDispRepMgr mgr(db);
    // A drawing without configurations gets the standard ones once a choice is to be written: a
    // cancel, or no choice, leaves it as it was. Until then its configuration is the standard default.
    const bool standard = !dict.kodbDictionaryExists();
    std::wstring current = standard ? OxaDictDispRepConfig::standardConfigName(0) : L"";
    if (!standard) {
        OxaStrObjIdList list;
        dict.getRecordList(list);
        list.findName(mgr.defaultViewConfigId(), current);
    }
    wchar_t answer[256] = L"";
    const std::wstring prompt = L"\nDisplay configuration of the drawing <" + current + L">: ";
    if (koedGetString(1, prompt.c_str(), answer, 256) != KoRes::kNorm || !*answer)
        return;
    if (standard) {
        bool named = false;
        for (int i = 0; const wchar_t* name = OxaDictDispRepConfig::standardConfigName(i); ++i)
            named = named || wcscasecmp(name, answer) == 0;
        // Their making that fails says why: it would read as a name the drawing lacks.
        if (named)
            if (Kova::ErrorStatus es = OxaDictDispRepConfig::createStandardConfigs(db)) {
                Oxa::rxErrorMsg(es);
                return;
            }
    }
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
