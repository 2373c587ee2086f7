#include "Cmd/OxaUiCmdMgr.h"

#include "App/OxaAppHul.h"
#include "OxaAppDictionary.h"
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

} // namespace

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
    Kova::ErrorStatus last = Kova::eNotImplementedYet; // no command object was asked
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
