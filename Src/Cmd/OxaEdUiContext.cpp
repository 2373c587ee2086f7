#include "Cmd/OxaEdUiContext.h"

#include "App/OxaAppHul.h"
#include "App/OxaCoreApp.h"
#include "App/OxaCoreInterim.h"
#include "App/OxaCoreServices.h"
#include "db/KoDbEntity.h"

OxaEdUiContext::OxaEdUiContext() = default;

// The native menu last handed out belongs to the host by now.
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

void* OxaEdUiContext::getMenuContext(const KoRxClass*, const KoDbObjectIdArray&)
{
    // No native menu is ever built on this platform.
    return nullptr;
}

void OxaEdUiContext::onCommand(unsigned int cmdIndex)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    if (OxaUiCmdMgr* mgr = hub ? hub->cmdMgr() : nullptr)
        mgr->onCommand(cmdIndex);
}

OxaEdUiContextApp::~OxaEdUiContextApp() = default;

void* OxaEdUiContextApp::getMenuContext(const KoRxClass*, const KoDbObjectIdArray&)
{
    if (!m_app)
        return nullptr;
    m_app->preAppMenu();
    // No native menu is ever built on this platform.
    return nullptr;
}

void OxaEdUiContextApp::onCommand(unsigned int cmdIndex)
{
    if (m_app)
        m_app->processCmd(cmdIndex);
}
