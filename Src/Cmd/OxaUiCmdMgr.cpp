#include "Cmd/OxaUiCmdMgr.h"

#include "App/OxaAppHul.h"
#include "Cmd/OxaUiCmdMenuOps.h"
#include "OxaAppDictionary.h"
#include "Utils/OxaUiDraftingTools.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbObject.h"

#include <algorithm>
#include <set>

namespace {

// The one drawing all identifiers belong to; null with *several set when they span more.
KoDbDatabase* commonDatabase(const KoDbObjectIdArray& ids, bool& several)
{
    several = false;
    KoDbDatabase* db = nullptr;
    for (const KoDbObjectId& id : ids) {
        KoDbDatabase* d = id.database();
        if (!db)
            db = d;
        else if (d && d != db) {
            several = true;
            return nullptr;
        }
    }
    return db;
}

// The layer's limit for an item text read back from a menu.
constexpr int kMaxItemText = 255;
// State bits an item carries over when it is copied into another menu.
constexpr UINT kCopiedState = MF_GRAYED | MF_DISABLED | MF_CHECKED;
constexpr UINT kNoState = static_cast<UINT>(-1);

OxaUiCmdMenuOps& ops() { return OxaUiCmdMenuOps::current(); }

} // namespace

// ---- menu weights ----

OxaMenuWeight OxaMenuWeightEx::getWeight(CMenu* menu, unsigned int item, bool byPosition)
{
    if (!menu)
        return 0;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(MENUITEMINFOW);
    info.fMask = MIIM_DATA;
    if (!ops().getItemInfo(menu, item, &info, byPosition))
        return 0;
    return static_cast<OxaMenuWeight>(info.dwItemData & 0xFF);
}

bool OxaMenuWeightEx::setWeight(CMenu* menu, unsigned int item, bool byPosition, OxaMenuWeight weight)
{
    if (!menu)
        return false;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(MENUITEMINFOW);
    info.fMask = MIIM_DATA;
    info.dwItemData = weight;
    return ops().setItemInfo(menu, item, &info, byPosition) != FALSE;
}

OxaUiCmdMgr::OxaUiCmdMgr() = default;

OxaUiCmdMgr::~OxaUiCmdMgr() { resetCommandMapping(); }

// ---- class map ----

void OxaUiCmdMgr::addCommandToSystem(OxaUiCmd* cmd)
{
    if (!cmd)
        return;
    KoArray<KoRxClass*> classes;
    cmd->worksWith(classes);
    for (KoRxClass* cls : classes) {
        if (!cls)
            continue;
        auto& list = m_classMap[cls];
        if (std::find(list.begin(), list.end(), cmd) == list.end())
            list.push_back(cmd);
    }
}

void OxaUiCmdMgr::removeCommandFromSystem(OxaUiCmd* cmd)
{
    if (!cmd)
        return;
    KoArray<KoRxClass*> classes;
    cmd->worksWith(classes);
    for (KoRxClass* cls : classes) {
        auto it = m_classMap.find(cls);
        if (it == m_classMap.end())
            continue;
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), cmd), list.end());
        if (list.empty())
            m_classMap.erase(it);
    }
    // The items of the last built menu must not lead to a deleted object.
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (it->second.cmd == cmd)
            it = m_items.erase(it);
        else
            ++it;
    }
}

const std::vector<OxaUiCmd*>* OxaUiCmdMgr::commandsOf(const KoRxClass* cls) const
{
    auto it = m_classMap.find(cls);
    return it == m_classMap.end() ? nullptr : &it->second;
}

Kova::ErrorStatus OxaUiCmdMgr::getCommandClasses(const KoRxClass* cls, std::vector<OxaUiCmd*>& cmds) const
{
    const std::vector<OxaUiCmd*>* list = commandsOf(cls);
    if (!list)
        return Kova::eInvalidInput;
    cmds.insert(cmds.end(), list->begin(), list->end());
    return Kova::eOk;
}

// ---- context menu ----

void OxaUiCmdMgr::resetCommandMapping()
{
    m_items.clear();
    m_nextId = kFirstItemId;
    m_idsExhausted = false;
    m_images.clear();
}

const OxaUiCmdMgr::idCmd* OxaUiCmdMgr::itemRecord(unsigned int itemId) const
{
    if (itemId > 0xFFFF)
        return nullptr;
    auto it = m_items.find(static_cast<std::uint16_t>(itemId));
    return it == m_items.end() ? nullptr : &it->second;
}

bool OxaUiCmdMgr::onCommand(unsigned int itemId)
{
    // Items are numbered in 16 bits; a wider identifier is none of ours rather than the
    // item it would truncate to.
    const idCmd* rec = itemRecord(itemId);
    if (!rec)
        return false;
    const idCmd target = *rec;
    if (target.cmd)
        return target.cmd->onCmdMessage(target.id);
    return target.app ? target.app->processCmd(target.id) : false;
}

void OxaUiCmdMgr::appendMenu(CMenu* dst, CMenu* src, OxaUiCmd* cmd, OxaAppHul* app)
{
    if (!dst || !src)
        return;
    const int count = ops().itemCount(src);
    for (int pos = 0; pos < count; ++pos)
        appendMenuItem(dst, src, pos, cmd, app);
}

void OxaUiCmdMgr::appendMenuItem(CMenu* dst, CMenu* src, int position, OxaUiCmd* cmd, OxaAppHul* app)
{
    if (!dst || !src || position < 0)
        return;
    const UINT pos = static_cast<UINT>(position);
    const UINT state = ops().itemState(src, pos, MF_BYPOSITION);
    if (state == kNoState)
        return;
    wchar_t text[kMaxItemText + 1] = {};
    const int length = ops().itemText(src, pos, text, kMaxItemText + 1, MF_BYPOSITION);
    const OxaMenuWeight weight = OxaMenuWeightEx::getWeight(src, pos, true);
    const UINT sourceId = ops().itemId(src, position);
    if (length > 0) {
        // Past the last 16-bit identifier an item could not be told from the first ones.
        if (m_idsExhausted)
            return;
        const std::uint16_t id = m_nextId;
        if (!ops().append(dst, state & kCopiedState, id, text))
            return;
        m_items[id] = idCmd{sourceId, cmd, cmd ? nullptr : app};
        const int last = ops().itemCount(dst) - 1;
        if (last >= 0)
            OxaMenuWeightEx::setWeight(dst, static_cast<unsigned int>(last), true, weight);
        if (m_nextId == 0xFFFF)
            m_idsExhausted = true;
        else
            ++m_nextId;
    } else if (state & MF_SEPARATOR) {
        ops().append(dst, MF_SEPARATOR, sourceId, L"");
    }
}

bool OxaUiCmdMgr::isSeparatorItem(CMenu* menu, int position)
{
    if (!menu || position < 0)
        return false;
    const UINT state = ops().itemState(menu, static_cast<UINT>(position), MF_BYPOSITION);
    return state != kNoState && (state & MF_SEPARATOR) != 0;
}

void OxaUiCmdMgr::appendSeparator(CMenu* menu)
{
    if (!menu)
        return;
    const int count = ops().itemCount(menu);
    if (count > 0 && isSeparatorItem(menu, count - 1))
        return;
    ops().append(menu, MF_SEPARATOR, 0, nullptr);
}

bool OxaUiCmdMgr::removeMenuItem(CMenu* menu, unsigned int item, unsigned int flags, const OxaUiCmd* owner)
{
    if (!menu)
        return false;
    if (flags & MF_BYPOSITION)
        return ops().remove(menu, item, MF_BYPOSITION) != FALSE;
    for (const auto& [id, rec] : m_items) {
        if (rec.id == item && (!owner || rec.cmd == owner))
            return ops().remove(menu, id, MF_BYCOMMAND) != FALSE;
    }
    return false;
}

bool OxaUiCmdMgr::moveMenuItem(CMenu* dst, CMenu* src, int position)
{
    if (!dst || !src || position < 0)
        return false;
    const UINT pos = static_cast<UINT>(position);
    const UINT oldId = ops().itemId(src, position);
    const UINT state = ops().itemState(src, pos, MF_BYPOSITION);
    wchar_t text[kMaxItemText + 1] = {};
    const int length = ops().itemText(src, pos, text, kMaxItemText + 1, MF_BYPOSITION);
    const idCmd* rec = itemRecord(oldId);
    const std::uint16_t newId = m_nextId;
    const bool wasExhausted = m_idsExhausted;
    const int before = ops().itemCount(dst);
    appendMenuItem(dst, src, position, rec ? rec->cmd : nullptr, rec ? rec->app : nullptr);
    const int after = ops().itemCount(dst);
    if (after <= before)
        return false; // nothing was appended: leave the item where it is
    const bool removed = ops().remove(src, pos, MF_BYPOSITION) != FALSE;
    // Removing from the same menu shifts the appended item one place up.
    const int moved = ops().itemCount(dst) - 1;
    // The item keeps its identifier, so its existing record still applies. When the source
    // keeps it, the copy goes again; a copy that will not go leads to the same record.
    if (length > 0 && (removed || !ops().remove(dst, static_cast<UINT>(moved), MF_BYPOSITION)))
        ops().modify(dst, static_cast<UINT>(moved), MF_BYPOSITION | (state & kCopiedState), oldId, text);
    else if (!removed)
        ops().remove(dst, static_cast<UINT>(moved), MF_BYPOSITION);
    if (length > 0) {
        if (!wasExhausted && m_nextId != newId) {
            m_items.erase(newId);
            m_nextId = newId;
        }
        m_idsExhausted = wasExhausted;
    }
    return removed;
}

void OxaUiCmdMgr::inplaceSortSection(CMenu* menu, int section)
{
    const int count = ops().itemCount(menu);
    int pos = 0;
    for (int k = 0; k < count; ++k) {
        // An item that cannot move stays, and the next one is looked at.
        if (OxaMenuWeightEx::section(OxaMenuWeightEx::getWeight(menu, static_cast<UINT>(pos), true)) != section ||
            !moveMenuItem(menu, menu, pos))
            ++pos;
    }
}

void OxaUiCmdMgr::inplaceSortWeight(CMenu* menu, int section)
{
    const int count = ops().itemCount(menu);
    // Each move sends an item after all others; a section of n items is ordered within n*n
    // moves, so the bound only guards against a menu that does not keep what it is told.
    for (long long guard = static_cast<long long>(count) * count + 1; guard > 0; --guard) {
        bool moved = false;
        for (int pos = 0; pos + 1 < ops().itemCount(menu); ++pos) {
            const OxaMenuWeight a = OxaMenuWeightEx::getWeight(menu, static_cast<UINT>(pos), true);
            const OxaMenuWeight b = OxaMenuWeightEx::getWeight(menu, static_cast<UINT>(pos + 1), true);
            if (OxaMenuWeightEx::section(a) == section && OxaMenuWeightEx::section(b) == section &&
                OxaMenuWeightEx::order(b) < OxaMenuWeightEx::order(a)) {
                // The same pair would come up again at once: leave the section as it is.
                if (!moveMenuItem(menu, menu, pos))
                    return;
                moved = true;
                break;
            }
        }
        if (!moved)
            return;
    }
}

void OxaUiCmdMgr::cleanupDuplicates(CMenu* menu)
{
    if (!menu)
        return;
    for (int pos = 0; pos + 1 < ops().itemCount(menu);) {
        // A separator the menu will not give up is stepped over.
        if (!isSeparatorItem(menu, pos) || !isSeparatorItem(menu, pos + 1) ||
            !ops().remove(menu, static_cast<UINT>(pos), MF_BYPOSITION))
            ++pos;
    }
    if (ops().itemCount(menu) > 0 && isSeparatorItem(menu, 0))
        ops().remove(menu, 0, MF_BYPOSITION);
    const int last = ops().itemCount(menu) - 1;
    if (last >= 0 && isSeparatorItem(menu, last))
        ops().remove(menu, static_cast<UINT>(last), MF_BYPOSITION);
}

void OxaUiCmdMgr::reorganizeMenu(CMenu* menu)
{
    if (!menu || ops().itemCount(menu) <= 0)
        return;
    for (int section = 1; section <= 15; ++section) {
        appendSeparator(menu);
        inplaceSortSection(menu, section);
        inplaceSortWeight(menu, section);
    }
    cleanupDuplicates(menu);
}

int OxaUiCmdMgr::addImagesToObjectMenu(CMenu* menu)
{
    if (!menu || m_images.count() == 0)
        return 0;
    int given = 0;
    const int count = ops().itemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        if (CMenu* sub = ops().subMenu(menu, pos)) {
            given += addImagesToObjectMenu(sub);
            continue;
        }
        const idCmd* rec = itemRecord(ops().itemId(menu, pos));
        void* img = rec ? m_images.image(rec->id) : nullptr;
        if (!img)
            continue;
        MENUITEMINFOW info{};
        info.cbSize = sizeof(MENUITEMINFOW);
        info.fMask = MIIM_TYPE;
        if (!ops().getItemInfo(menu, static_cast<UINT>(pos), &info, TRUE))
            continue;
        info.fMask |= MIIM_DATA;
        info.fType |= MFT_OWNERDRAW;
        info.dwItemData = reinterpret_cast<ULONG_PTR>(img);
        if (ops().setItemInfo(menu, static_cast<UINT>(pos), &info, TRUE))
            ++given;
    }
    return given;
}

template <class MenuFn, class ImagesFn>
bool OxaUiCmdMgr::buildRecursive(const KoRxClass* cls, CMenu* menu, const MenuFn& menuOf, const ImagesFn& imagesOf)
{
    if (!cls || cls == KoRxObject::desc())
        return false;
    const bool parentAdded = buildRecursive(cls->myParent(), menu, menuOf, imagesOf);
    const std::vector<OxaUiCmd*>* list = commandsOf(cls);
    if (!list)
        return parentAdded;
    const std::vector<OxaUiCmd*> cmds = *list;
    bool separatorPending = parentAdded;
    bool added = false;
    for (OxaUiCmd* cmd : cmds) {
        CMenu* own = menuOf(cmd, cls);
        if (!own)
            continue;
        OxaUiCmdMenuImages images;
        imagesOf(cmd, cls, images);
        m_images.append(images);
        if (separatorPending) {
            ops().append(menu, MF_SEPARATOR, 0, nullptr);
            separatorPending = false;
        }
        appendMenu(menu, own, cmd);
        ops().destroy(own);
        added = true;
    }
    for (OxaUiCmd* cmd : cmds)
        cmd->processMenuForDisplay(menu);
    return added || parentAdded;
}

template <class MenuFn, class ImagesFn>
CMenu* OxaUiCmdMgr::build(const KoRxClass* cls, const MenuFn& menuOf, const ImagesFn& imagesOf)
{
    CMenu* menu = ops().createPopup();
    if (!menu)
        return nullptr;
    resetCommandMapping();
    const bool added = buildRecursive(cls, menu, menuOf, imagesOf);
    reorganizeMenu(menu);
    if (!added) {
        ops().destroy(menu);
        return nullptr;
    }
    addImagesToObjectMenu(menu);
    return menu;
}

CMenu* OxaUiCmdMgr::buildPopUpMenu(const KoRxClass* cls, const KoDbObjectIdArray& ids)
{
    return build(
        cls, [&](OxaUiCmd* cmd, const KoRxClass* c) { return cmd->objectMenu(c, ids); },
        [&](OxaUiCmd* cmd, const KoRxClass* c, OxaUiCmdMenuImages& images) {
            cmd->objectMenuImages(c, ids, images);
        });
}

CMenu* OxaUiCmdMgr::buildPopUpMenu(const KoRxClass* cls, const KoDbObjectIdArray& ids,
                                   const OxaSubentPathArrays& paths)
{
    return build(
        cls, [&](OxaUiCmd* cmd, const KoRxClass* c) { return cmd->objectMenu(c, ids, paths); },
        [&](OxaUiCmd* cmd, const KoRxClass* c, OxaUiCmdMenuImages& images) {
            cmd->objectMenuImages(c, ids, paths, images);
        });
}

// ---- object requests ----

template <class Fn> bool OxaUiCmdMgr::walkClasses(const KoRxClass* start, Fn&& ask) const
{
    for (const KoRxClass* cls = start; cls && cls != KoRxObject::desc(); cls = cls->myParent()) {
        const std::vector<OxaUiCmd*>* list = commandsOf(cls);
        if (!list)
            continue;
        // A command object may change the map while it works; ask a copy of the list.
        const std::vector<OxaUiCmd*> cmds = *list;
        for (OxaUiCmd* cmd : cmds) {
            if (ask(cmd))
                return true;
        }
    }
    return false;
}

bool OxaUiCmdMgr::editObject(KoDbObject* obj, CWnd* parent, bool& flag)
{
    flag = true;
    if (!obj)
        return false;
    return walkClasses(obj->isA(), [&](OxaUiCmd* cmd) { return cmd->editObject(obj, parent, flag); });
}

bool OxaUiCmdMgr::editObjects(const KoRxClass* cls, const KoDbObjectIdArray& ids, CWnd* parent, bool& flag,
                              bool activateDocument)
{
    flag = true;
    bool several = false;
    KoDbDatabase* db = commonDatabase(ids, several);
    if (several)
        return false;
    if (db && activateDocument) {
        KoApDocManager* docs = kodocManager();
        KoApDocument* doc = docs ? docs->document(db) : nullptr;
        if (!doc || docs->setCurDocument(doc) != Kova::eOk)
            return false;
    }
    return walkClasses(cls, [&](OxaUiCmd* cmd) { return cmd->editObjects(cls, ids, parent, flag); });
}

bool OxaUiCmdMgr::editObjectsModeless(const KoRxClass* cls, const KoDbObjectIdArray& ids, CWnd* parent, bool& flag)
{
    flag = true;
    bool several = false;
    commonDatabase(ids, several);
    if (several)
        return false;
    return walkClasses(cls, [&](OxaUiCmd* cmd) { return cmd->editObjectsModeless(cls, ids, parent, flag); });
}

bool OxaUiCmdMgr::endModelessObjectEdit(const KoRxClass* cls, const KoDbObjectIdArray& ids)
{
    bool several = false;
    commonDatabase(ids, several);
    if (several)
        return false;
    return walkClasses(cls, [&](OxaUiCmd* cmd) { return cmd->endModelessObjectEdit(cls, ids); });
}

bool OxaUiCmdMgr::modelessEditCanceled(const KoRxClass* cls, const KoDbObjectIdArray& ids)
{
    bool several = false;
    commonDatabase(ids, several);
    if (several)
        return false;
    return walkClasses(cls, [&](OxaUiCmd* cmd) { return cmd->modelessEditCanceled(cls, ids); });
}

bool OxaUiCmdMgr::setByPicking(KoDbObject* obj, bool flag)
{
    if (!obj)
        return false;
    bool result = false;
    walkClasses(obj->isA(), [&](OxaUiCmd* cmd) {
        if (cmd->setByPicking(obj, flag)) {
            result = true;
            return true;
        }
        // An object that would take the request only when forced ends the walk unhandled.
        return cmd->setByPicking(obj, true);
    });
    return result;
}

Kova::ErrorStatus OxaUiCmdMgr::setToSample(KoDbObject* obj, KoDbDatabase* db)
{
    // 1 says that no command object was asked.
    Kova::ErrorStatus last = static_cast<Kova::ErrorStatus>(1);
    if (!obj)
        return last;
    walkClasses(obj->isA(), [&](OxaUiCmd* cmd) {
        last = cmd->setToSample(obj, db);
        return last == Kova::eOk;
    });
    return last;
}

bool OxaUiCmdMgr::onInplaceEditingCommand(const KoRxClass* cls, const KoRxClass* cls2, int cmdId, KoDbObjectId id1,
                                          KoDbObjectId id2, KoDbObjectId id3)
{
    const std::vector<OxaUiCmd*>* list = commandsOf(cls);
    if (!list)
        return false;
    const std::vector<OxaUiCmd*> cmds = *list;
    return std::any_of(cmds.begin(), cmds.end(), [&](OxaUiCmd* cmd) {
        return cmd->onInplaceEditingCommand(cls, cls2, cmdId, id1, id2, id3);
    });
}

bool OxaUiCmdMgr::addInplaceEditMenuItem(const KoRxClass* cls, const KoRxClass* cls2, int menuId, bool& flag)
{
    const std::vector<OxaUiCmd*>* list = commandsOf(cls);
    if (!list)
        return false;
    const std::vector<OxaUiCmd*> cmds = *list;
    return std::any_of(cmds.begin(), cmds.end(),
                       [&](OxaUiCmd* cmd) { return cmd->addInplaceEditMenuItem(cls, cls2, menuId, flag); });
}

template <class Fn> bool OxaUiCmdMgr::askSelectionClasses(const KoDbObjectIdArray& ids, const Fn& ask) const
{
    std::vector<const KoRxClass*> classes;
    for (const KoDbObjectId& id : ids) {
        const KoRxClass* cls = id.objectClass();
        if (cls && std::find(classes.begin(), classes.end(), cls) == classes.end())
            classes.push_back(cls);
    }
    std::set<OxaUiCmd*> asked;
    for (const KoRxClass* cls : classes) {
        const std::vector<OxaUiCmd*>* list = commandsOf(cls);
        if (!list)
            continue;
        const std::vector<OxaUiCmd*> cmds = *list;
        for (OxaUiCmd* cmd : cmds) {
            if (asked.insert(cmd).second && ask(cmd))
                return true;
        }
    }
    return false;
}

bool OxaUiCmdMgr::onDraftingToolsCommand(OxaUiDraftingToolCmdParams& params)
{
    return askSelectionClasses(params.objects(), [&](OxaUiCmd* cmd) { return cmd->onDraftingToolsCommand(params); });
}

bool OxaUiCmdMgr::addDraftingToolsMenuItem(OxaUiDraftingToolMenuParams& params, bool& flag)
{
    return askSelectionClasses(params.objects(),
                               [&](OxaUiCmd* cmd) { return cmd->addDraftingToolsMenuItem(params, flag); });
}

bool OxaUiCmdMgr::onDraftingToolsCommandPrompt(int type, const KoDbObjectIdArray& ids, bool& flag)
{
    for (OxaAppNol* app : OxaAppDictionary::getApps()) {
        auto* hul = dynamic_cast<OxaAppHul*>(app);
        if (!hul)
            continue;
        const auto cmds = hul->commandObjects();
        for (int i = 0; i < cmds.length(); ++i) {
            if (cmds[i] && cmds[i]->onDraftingToolsCommandPrompt(type, ids, flag))
                return true;
        }
    }
    return false;
}

// ---- style-to-command map ----

COxaUiMapStyleToCmdMgr& COxaUiMapStyleToCmdMgr::instance()
{
    static COxaUiMapStyleToCmdMgr map;
    return map;
}

Kova::ErrorStatus COxaUiMapStyleToCmdMgr::addCommand(const KoRxClass* cls, KoRxFunctionPtr function)
{
    return m_map.emplace(cls, function).second ? Kova::eOk : Kova::eDuplicateClassEntry;
}

Kova::ErrorStatus COxaUiMapStyleToCmdMgr::removeCommand(const KoRxClass* cls)
{
    m_map.erase(cls);
    return Kova::eOk;
}

Kova::ErrorStatus COxaUiMapStyleToCmdMgr::runCommand(const KoRxClass* cls) const
{
    auto it = m_map.find(cls);
    if (it == m_map.end())
        return Kova::eKeyNotFound;
    if (it->second)
        it->second();
    return Kova::eOk;
}
