/*
 * Implements layouts, the named tabs that each point to a block, and the manager that finds,
 * creates and switches between them. Layouts live in the database's layout dictionary, and
 * layoutsOf turns that into a list in tab order which nearly all the lookups scan. Which layout is
 * current follows from two database settings: the CTAB header variable holds a layout name, and
 * tile mode chooses between model space and paper space. The manager keeps no state, and its
 * methods use the working database when given a null one.
 */
#include "db/KoDbLayout.h"

#include "KoDbInternal.h"
#include "KoText.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"

#include <algorithm>

KORX_DEFINE_CREATABLE(KoDbLayout, KoDbObject, L"LAYOUT", nullptr)

using kohost::peek;

KoDbLayout::KoDbLayout() = default;
KoDbLayout::~KoDbLayout() = default;

// The pointer refers to m_name's own buffer, so it is good only until the layout is renamed,
// reloaded or destroyed.
Kova::ErrorStatus KoDbLayout::getLayoutName(const wchar_t*& name) const
{
    name = m_name.c_str();
    return Kova::eOk;
}

Kova::ErrorStatus KoDbLayout::setLayoutName(const wchar_t* name)
{
    if (!name || !*name)
        return Kova::eInvalidInput;
    // Tested before the dictionary is touched, so a layout that can't be changed doesn't get its
    // key renamed.
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    // The layout dictionary's key follows the name.
    if (auto* dict = peek<KoDbDictionary>(ownerId())) {
        std::wstring key;
        // A layout not yet in a dictionary, like the new one in addLayout, has no key to move and
        // just takes the name. The key is also left alone when the names differ only in case, such
        // as "Plan" and "PLAN".
        if (dict->nameAt(objectId(), key) == Kova::eOk && !kohost::equalsNoCase(key, name)) {
            if (dict->has(name))
                return Kova::eDuplicateRecordName;
            KoDbDictionary* d = nullptr;
            if (Kova::ErrorStatus es = kodbOpenObject(d, ownerId(), KoDb::kForWrite))
                return es;
            Kova::ErrorStatus es = d->setName(key.c_str(), name);
            // Closed before the result is tested, so a failed rename doesn't leave the dictionary
            // open. m_name changes only after the key has moved, which keeps the two in step.
            d->close();
            if (es)
                return es;
        }
    }
    assertWriteEnabled();
    m_name = name;
    return Kova::eOk;
}

KODB_SIMPLE_SETTER(KoDbLayout, setBlockTableRecordId, m_block, KoDbObjectId)
KODB_SIMPLE_SETTER(KoDbLayout, setTabOrder, m_tabOrder, int)

bool KoDbLayout::modelType() const
{
    const KoDbDatabase* db = database();
    return db && m_block == db->modelSpaceId();
}

// Collects the live viewport entities of the layout's block, in the block's entity order;
// paperSpaceVportId relies on that order by taking the first. The class is looked up by name at
// run time, and the result is empty if it isn't registered or the block can't be reached.
KoDbObjectIdArray KoDbLayout::getViewportArray() const
{
    KoDbObjectIdArray ids;
    const KoRxClass* vp = KoRxClass::cast(korxClassDictionary()->at(L"KoDbViewport"));
    const auto* btr = peek<KoDbBlockTableRecord>(m_block);
    if (!vp || !btr)
        return ids;
    for (const KoDbObjectId& id : btr->entityIds())
        if (id.isValid() && !id.isErased() && id.objectClass()->isDerivedFrom(vp))
            ids.append(id);
    return ids;
}

Kova::ErrorStatus KoDbLayout::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
        return es;
    f->writeString(m_name);
    f->writeSoftPointerId(m_block);
    return f->writeInt32(m_tabOrder);
}

Kova::ErrorStatus KoDbLayout::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f))
        return es;
    std::wstring name;
    KoDbObjectId block;
    std::int32_t tab = 0;
    f->readString(name);
    f->readSoftPointerId(&block);
    f->readInt32(&tab);
    // One check covers the three reads above, and the members are assigned only after it passes.
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    m_name = std::move(name);
    m_block = block;
    m_tabOrder = tab;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbLayout::dxfOutFields(KoDbDxfFiler* f) const
{
    KoDbObject::dxfOutFields(f);
    f->writeString(1, m_name);
    f->writeInt16(71, static_cast<std::int16_t>(m_tabOrder));
    return f->writeObjectId(330, m_block);
}

// ---- layout manager ----

namespace {

// The returned pointers are borrowed from the database and must not be deleted or kept past the
// life of their layouts. A null database or a missing dictionary gives an empty list.
std::vector<const KoDbLayout*> layoutsOf(const KoDbDatabase* db)
{
    std::vector<const KoDbLayout*> out;
    if (!db)
        return out;
    const auto* dict = peek<KoDbDictionary>(db->layoutDictionaryId());
    if (!dict)
        return out;
    for (const auto& [k, e] : dict->entries())
        if (!e.id.isErased())
            if (const auto* l = peek<KoDbLayout>(e.id))
                out.push_back(l);
    // The stable sort keeps layouts with equal tab orders in dictionary order.
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->getTabOrder() < b->getTabOrder(); });
    return out;
}

const KoDbDatabase* orWorking(const KoDbDatabase* db)
{
    return db ? db : kodbHostApplicationServices()->workingDatabase();
}

// Registers a new layout under its name, then links the block back to it. The link has to come
// second because setAt supplies the id. paperSpaceVportId follows that link from block to layout.
Kova::ErrorStatus addLayout(KoDbDatabase* db, const wchar_t* name, KoDbObjectId block, int tab, KoDbObjectId& id)
{
    KoDbDictionary* dict = nullptr;
    if (Kova::ErrorStatus es = db->getLayoutDictionary(dict, KoDb::kForWrite))
        return es;
    auto* layout = new KoDbLayout();
    layout->setLayoutName(name);
    layout->setBlockTableRecordId(block);
    layout->setTabOrder(tab);
    Kova::ErrorStatus es = dict->setAt(name, layout, id);
    dict->close();
    if (es) {
        // The dictionary didn't take the layout, so it still belongs to this function.
        delete layout;
        return es;
    }
    layout->close();
    KoDbBlockTableRecord* btr = nullptr;
    if (kodbOpenObject(btr, block, KoDb::kForWrite) == Kova::eOk) {
        btr->setLayoutId(id);
        btr->close();
    }
    return Kova::eOk;
}

} // namespace

namespace kohost {

void buildDefaultLayouts(KoDbDatabase* db)
{
    KoDbObjectId id;
    addLayout(db, L"Model", db->modelSpaceId(), 0, id);
    addLayout(db, L"Layout1", db->paperSpaceId(), 1, id);
}

// Finds the paper space block to show, even while model space is current. If CTAB names the model
// layout or an unknown one, the first paper layout in tab order is used: with Layout1 at tab 1 and
// Layout2 at tab 2, CTAB "Model" gives Layout1's block. The id is null when there is no paper
// layout.
KoDbObjectId activeLayoutBlockId(const KoDbDatabase* db)
{
    const std::wstring ctab = db->headerVars().getString(L"CTAB");
    const KoDbObjectId model = db->modelSpaceId();
    KoDbObjectId first;
    for (const KoDbLayout* l : layoutsOf(db)) {
        if (l->getBlockTableRecordId() == model)
            continue;
        if (kohost::equalsNoCase(l->layoutName(), ctab))
            return l->getBlockTableRecordId();
        if (first.isNull())
            first = l->getBlockTableRecordId();
    }
    return first;
}

Kova::ErrorStatus setActiveLayoutBlock(KoDbDatabase* db, KoDbObjectId block)
{
    for (const KoDbLayout* l : layoutsOf(db))
        if (l->getBlockTableRecordId() == block)
            return db->setHeaderVar(L"CTAB", l->layoutName());
    return Kova::eKeyNotFound;
}

} // namespace kohost

KoDbObjectId KoDbLayoutManager::getActiveLayoutBTRId(const KoDbDatabase* db) const
{
    db = orWorking(db);
    return db ? db->currentSpaceId() : KoDbObjectId();
}

std::wstring KoDbLayoutManager::findActiveLayout(bool allowModel, const KoDbDatabase* db) const
{
    db = orWorking(db);
    if (!db)
        return L"";
    // The model layout is reported only when tile mode is on and the caller allows it; otherwise
    // the answer is the active paper layout.
    KoDbObjectId block = db->tilemode() && allowModel ? db->modelSpaceId() : kohost::activeLayoutBlockId(db);
    for (const KoDbLayout* l : layoutsOf(db))
        if (l->getBlockTableRecordId() == block)
            return l->layoutName();
    return L"";
}

KoDbObjectId KoDbLayoutManager::findLayoutNamed(const wchar_t* name, const KoDbDatabase* db) const
{
    db = orWorking(db);
    if (!name || !db)
        return KoDbObjectId();
    for (const KoDbLayout* l : layoutsOf(db))
        if (kohost::equalsNoCase(l->layoutName(), name))
            return l->objectId();
    return KoDbObjectId();
}

bool KoDbLayoutManager::layoutExists(const wchar_t* name, const KoDbDatabase* db) const
{
    return !findLayoutNamed(name, db).isNull();
}

Kova::ErrorStatus KoDbLayoutManager::setCurrentLayout(const wchar_t* name, KoDbDatabase* db)
{
    if (!db)
        db = kodbHostApplicationServices()->workingDatabase();
    if (!db)
        return Kova::eNoDatabase;
    const auto* l = peek<KoDbLayout>(findLayoutNamed(name, db));
    if (!l)
        return Kova::eKeyNotFound;
    // CTAB is stored first, in the layout's own spelling, so activeLayoutBlockId already finds the
    // new layout when tile mode goes off. If storing fails, tile mode isn't touched.
    if (Kova::ErrorStatus es = db->setHeaderVar(L"CTAB", l->layoutName()))
        return es;
    return db->setTilemode(l->modelType());
}

std::vector<std::wstring> KoDbLayoutManager::layoutNames(const KoDbDatabase* db) const
{
    std::vector<std::wstring> names;
    for (const KoDbLayout* l : layoutsOf(orWorking(db)))
        names.push_back(l->layoutName());
    return names;
}

int KoDbLayoutManager::countLayouts(const KoDbDatabase* db) const
{
    return static_cast<int>(layoutsOf(orWorking(db)).size());
}

Kova::ErrorStatus KoDbLayoutManager::createLayout(const wchar_t* name, KoDbObjectId& layoutId, KoDbObjectId& blockId,
                                                  KoDbDatabase* db)
{
    layoutId.setNull();
    blockId.setNull();
    if (!db)
        db = kodbHostApplicationServices()->workingDatabase();
    if (!db)
        return Kova::eNoDatabase;
    if (!name || !*name)
        return Kova::eInvalidInput;
    // Refused before a block is made, so a duplicate name leaves no stray block behind.
    if (layoutExists(name, db))
        return Kova::eDuplicateKey;
    const auto* bt = peek<KoDbBlockTable>(db->blockTableId());
    if (!bt)
        return Kova::eMissingSymbolTable;
    // Further paper spaces are "*Paper_Space0", "*Paper_Space1", ...
    int n = 0;
    std::wstring bname;
    // Takes the lowest free number: if 0 and 1 are in use, the third pass settles on 2.
    do
        bname = std::wstring(KOVA_PAPER_SPACE) + std::to_wstring(n++);
    while (bt->has(bname.c_str()));
    auto* btr = new KoDbBlockTableRecord();
    btr->setName(bname.c_str());
    if (Kova::ErrorStatus es = kohost::addRecord(db, kohost::kBlockSlot, btr, blockId))
        return es;
    // The count is taken before the layout is added, so beside Model at 0 and Layout1 at 1 the new
    // one gets tab 2 and sorts last.
    return addLayout(db, name, blockId, countLayouts(db), layoutId);
}

KoDbLayoutManager* kodbLayoutManager()
{
    static KoDbLayoutManager manager; // holds no state: every answer comes from the database
    return &manager;
}

KoDbObjectId KoDbDatabase::xrefBlockId() const
{
    return m_state ? m_state->xrefBlock : KoDbObjectId();
}

// Goes from the active paper block to its layout and then to the first viewport there. A break
// anywhere in that chain gives a null id.
KoDbObjectId KoDbDatabase::paperSpaceVportId() const
{
    const auto* btr = peek<KoDbBlockTableRecord>(kohost::activeLayoutBlockId(this));
    const auto* layout = btr ? peek<KoDbLayout>(btr->getLayoutId()) : nullptr;
    KoDbObjectIdArray vps = layout ? layout->getViewportArray() : KoDbObjectIdArray();
    return vps.isEmpty() ? KoDbObjectId() : vps.first();
}

KoDbObjectId KoDbDatabase::activeViewportId() const
{
    if (!tilemode())
        return paperSpaceVportId();
    KoDbObjectId id;
    // With tile mode on, the answer is the "*Active" record of the viewport table rather than an
    // entity. The id stays null if the table can't be reached.
    if (const auto* t = peek<KoDbSymbolTable>(viewportTableId()))
        t->getAt(L"*Active", id);
    return id;
}
