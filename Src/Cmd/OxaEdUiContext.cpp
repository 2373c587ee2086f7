#include "Cmd/OxaEdUiContext.h"

#include "App/OxaAppHul.h"
#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "Cmd/OxaUiCmdMgr.h"
#include "OxaBaseUtils.h"
#include "db/KoDbEntity.h"
#include "osx/CMenu.h"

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

OxaEdUiContext::OxaEdUiContext() = default;

OxaEdUiContext::~OxaEdUiContext() = default;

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
