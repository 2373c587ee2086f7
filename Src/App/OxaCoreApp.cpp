#include "App/OxaCoreApp.h"

#include "OxaRxClassDecorator.h"

OXACORE_RX_DEFINE(OxaCoreApp, OxaAppNol, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaCoreApp(L"OxaCoreApp", L"OxaAppNol", &OxaCoreApp::rxInit,
                                            &OxaCoreApp::desc, &_hdllInstance, -1, -1);

OxaCoreApp::OxaCoreApp() : OxaAppNol(L"OxaCore70", _hdllInstance, OxaCoreDll, L"OxaCore") {}

OxaCoreApp::~OxaCoreApp() = default;

void OxaCoreApp::getRequiredModules(OxaRmCStringArray& names)
{
    names.Add(L"OxaBase70");
    names.Add(L"OxaBaseEx70");
}

void OxaCoreApp::getRequiredNonOxaModules(OxaRmCStringArray& names)
{
    names.Add(L"QIM");
}

void OxaCoreApp::getRequiredNonOxaDelayLoadModules(OxaRmCStringArray& names)
{
    names.Add(L"OxaSolidModeler70");
}

OxaRmCString OxaCoreApp::getComponentName()
{
    return OxaRmCString(appName(), 12280);
}

OxaCoreApp* GetOxaCoreApp()
{
    return ThisApp;
}

const wchar_t* GetOxaCoreAppName()
{
    return ThisApp->appName();
}

int activeExplodeType()
{
    return ThisApp ? ThisApp->explodeType() : 0;
}
