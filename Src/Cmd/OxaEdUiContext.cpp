#include "Cmd/OxaEdUiContext.h"

#include "App/OxaAppHul.h"
#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "Cmd/OxaUiCmd.h"
#include "Cmd/OxaUiCmdMenuOps.h"
#include "Cmd/OxaUiCmdMgr.h"
#include "OxaBaseUtils.h"
#include "db/KoDbEntity.h"
#include "osx/CMenu.h"
#include "win/KoWinMenu.h"

namespace {

OxaUiCmdMgr* hubCommandManager()
{
    OxaCoreServices* hub = OxaCoreServices::service();
    return hub ? hub->cmdMgr() : nullptr;
}

// A menu with items goes to the host as its native handle, kept in handle; the menu object
// is deleted either way. Null when there is nothing to show.
void* handOver(CMenu* menu, HMENU& handle)
{
    if (!menu)
        return nullptr;
    void* result = nullptr;
    if (menu->GetMenuItemCount() > 0)
        if (HMENU native = menu->Detach()) {
            // The earlier handle is the host's by now.
            handle = native;
            result = &handle;
        }
    delete menu;
    return result;
}

} // namespace

namespace {
KoRxObject* makeOxaEdUiContext()
{
    return new OxaEdUiContext();
}
} // namespace

OXACORE_RX_DEFINE_PROXY(OxaEdUiContext, KoEdUiContext, &makeOxaEdUiContext, 1)

OxaEdUiContext::OxaEdUiContext() = default;

OxaEdUiContext::~OxaEdUiContext() = default;

void OxaEdUiContext::resetCommandMapping()
{
    m_nextId = 12000;
    m_commandMap.clear();
}

void OxaEdUiContext::appendMenu(CMenu* destination, CMenu* source, OxaUiCmd* cmd)
{
    if (!destination || !source)
        return;
    OxaUiCmdMenuOps& ops = OxaUiCmdMenuOps::current();
    const int count = ops.itemCount(source);
    for (int pos = 0; pos < count; ++pos) {
        const UINT item = static_cast<UINT>(pos);
        const UINT state = ops.itemState(source, item, MF_BYPOSITION);
        if (state == static_cast<UINT>(-1))
            continue;
        wchar_t text[256] = {};
        const int length = ops.itemText(source, item, text, 256, MF_BYPOSITION);
        const UINT sourceId = ops.itemId(source, pos);
        if (length > 0) {
            m_commandMap[m_nextId] = ItemRecord{sourceId, cmd};
            ops.append(destination, state, m_nextId, text);
            ++m_nextId;
        } else if (state & MF_SEPARATOR) {
            ops.append(destination, state, sourceId, L"");
        }
    }
}

void OxaEdUiContext::buildPopUpMenu(const KoRxClass* cls, CMenu& menu, const KoDbObjectIdArray& ids)
{
    if (!cls || cls == KoRxObject::desc() || m_cmds.empty())
        return;
    OxaUiCmd* cmd = m_cmds.front();
    if (CMenu* own = cmd->objectMenu(cls, ids)) {
        appendMenu(&menu, own, cmd);
        OxaUiCmdMenuOps::current().destroy(own);
    }
}

bool OxaEdUiContext::registerContext()
{
    OxaCoreApp* app = GetOxaCoreApp();
    return koedAddObjectContextMenu(KoDbEntity::desc(), this, app ? app->kovaAppPtr() : nullptr);
}

bool OxaEdUiContext::unRegisterContext()
{
    return koedRemoveObjectContextMenu(KoDbEntity::desc(), this);
}

void* OxaEdUiContext::getMenuContext(const KoRxClass*, const KoDbObjectIdArray& ids)
{
    OxaUiCmdMgr* mgr = hubCommandManager();
    return mgr ? handOver(mgr->buildPopUpMenu(Oxa::commonClass(ids), ids), m_menu) : nullptr;
}

void* OxaEdUiContext::getMenuContext(const KoRxClass*, const KoDbObjectIdArray& ids,
                                     const KoArray<KoArray<KoDbFullSubentPath>>& paths)
{
    OxaUiCmdMgr* mgr = hubCommandManager();
    return mgr ? handOver(mgr->buildPopUpMenu(Oxa::commonClass(ids), ids, paths), m_menu) : nullptr;
}

void OxaEdUiContext::onCommand(unsigned int cmdIndex)
{
    if (OxaUiCmdMgr* mgr = hubCommandManager())
        mgr->onCommand(cmdIndex);
}

OxaEdUiContextApp::~OxaEdUiContextApp() = default;

void* OxaEdUiContextApp::getMenuContext(const KoRxClass*, const KoDbObjectIdArray&)
{
    if (!m_app)
        return nullptr;
    m_app->preAppMenu();
    return handOver(m_app->getAppMenu(), m_menu);
}

void OxaEdUiContextApp::onCommand(unsigned int cmdIndex)
{
    if (m_app)
        m_app->processCmd(cmdIndex);
}

void OxaEdUiContextApp::releaseMenu(CMenu* menu)
{
    delete menu;
}
