#include "App/OxaCorePreferences.h"

#include "App/OxaCoreApp.h"
#include "OxaRegistryInfo.h"

bool OxaCorePreferences::m_useCommonPos = false;
bool OxaCorePreferences::m_useCommonViewerPos = false;

const wchar_t* OxaCorePreferences::strPreferences() { return L"Preferences"; }

OxaRmCString OxaCorePreferences::strPreferencesApp()
{
    OxaRmCString key;
    if (OxaCoreApp* app = OxaCoreApp::getApp())
        key.Format(L"%s\\%s", strPreferences(), app->appName());
    return key;
}

const wchar_t* OxaCorePreferences::strUseCommonPositionForSimilarDialogs()
{
    return L"UseCommonPositionForSimilarDialogs";
}

const wchar_t* OxaCorePreferences::strUseCommonViewerPositionForSimilarDialogs()
{
    return L"UseCommonViewerPositionForSimilarDialogs";
}

bool OxaCorePreferences::read(const wchar_t* valueName, bool cached, bool readRegistry)
{
    if (!readRegistry)
        return cached;
    OxaCoreApp* app = OxaCoreApp::getApp();
    if (!app)
        return true;
    OxaRegistryInfo* machine = app->appRegistryInfo();
    const bool machineValue = machine ? machine->getRegistryBool(strPreferences(), valueName, true) : true;
    OxaRegistryInfo* user = app->userRegistryInfo();
    if (!user)
        return machineValue;
    user->setToCurrentProfileKey();
    return user->getRegistryBool(strPreferencesApp(), valueName, machineValue);
}

void OxaCorePreferences::set(const wchar_t* valueName, bool& cached, bool value, bool cache, bool writeRegistry)
{
    if (cache)
        cached = value;
    if (!writeRegistry)
        return;
    OxaCoreApp* app = OxaCoreApp::getApp();
    OxaRegistryInfo* user = app ? app->userRegistryInfo() : nullptr;
    if (!user)
        return;
    user->setToCurrentProfileKey();
    user->writeRegistryBool(strPreferencesApp(), valueName, value);
}

bool OxaCorePreferences::useCommonPositionForSimilarDialogs(bool readRegistry)
{
    return read(strUseCommonPositionForSimilarDialogs(), m_useCommonPos, readRegistry);
}

void OxaCorePreferences::setUseCommonPositionForSimilarDialogs(bool value, bool cache, bool writeRegistry)
{
    set(strUseCommonPositionForSimilarDialogs(), m_useCommonPos, value, cache, writeRegistry);
}

bool OxaCorePreferences::useCommonViewerPositionForSimilarDialogs(bool readRegistry)
{
    return read(strUseCommonViewerPositionForSimilarDialogs(), m_useCommonViewerPos, readRegistry);
}

void OxaCorePreferences::setUseCommonViewerPositionForSimilarDialogs(bool value, bool cache, bool writeRegistry)
{
    set(strUseCommonViewerPositionForSimilarDialogs(), m_useCommonViewerPos, value, cache, writeRegistry);
}

OxaRegDefsUiBase::OxaRegDefsUiBase(KoDbDatabase* db, const wchar_t* name) : OxaRegDefsUi(db, OxaCoreApp::getApp(), name)
{
}

OxaRegDefsUiBase::~OxaRegDefsUiBase() = default;
