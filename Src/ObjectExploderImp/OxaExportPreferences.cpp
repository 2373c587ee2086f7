/*
 * Keeps six export options in one process-wide cache and moves them to and from the user's
 * registry area on request. Getters refresh the cached value first when told to read the registry,
 * then return the cache. Setters treat the cache and the registry as two separate targets, so the
 * two can differ until the next registry read. When there is no application or user area, the
 * registry half is skipped silently and the cache alone answers.
 */
#include "ObjectExploderImp/OxaExportPreferences.h"

#include "App/OxaCoreApp.h"
#include "App/OxaCorePreferences.h"
#include "ObjectExploderImp/OxaObjectExploderImp.h"
#include "OxaRegistryInfo.h"
#include "win/KoRegistry.h"

#include <optional>
#include <string>

namespace {

// These initial values are what a getter returns until a setter or a registry read replaces them.
struct Cache {
    KoDb::KoDbDwgVersion format = KoDb::kDwgVersionCurrent;
    bool bindXrefs = true;
    bool insertWhenBinding = false;
    OxaRmCString prefix = OxaObjectExploderData::s_pszPrefix;
    OxaRmCString suffix;
    bool maintainProps = false;
};

Cache& cache()
{
    // Built on the first call rather than at module load, so the default prefix is not read before
    // then. Callers get a reference and change the one shared object.
    static Cache c;
    return c;
}

// The area is pointed at the current profile on every use, so a profile switched between two calls
// is followed. Callers must test for null.
OxaRegistryInfo* userArea()
{
    OxaCoreApp* app = OxaCoreApp::getApp();
    OxaRegistryInfo* user = app ? app->userRegistryInfo() : nullptr;
    if (user)
        user->setToCurrentProfileKey();
    return user;
}

// These are the value names stored in the registry. Renaming one cuts users off from the settings
// they have already saved.
const wchar_t* kFormat = L"ExportExplodedFormat";
const wchar_t* kBind = L"ExportExplodedBindXrefs";
const wchar_t* kInsert = L"ExportExplodedInsertWhenBinding";
const wchar_t* kPrefix = L"ExportExplodedFilePrefix";
const wchar_t* kSuffix = L"ExportExplodedFileSuffix";
const wchar_t* kMaintain = L"MaintainExplodedObjectBlockProps";

// A registry read also updates the cache, so later calls with fromRegistry false return the value
// just read. The cached value goes along as the fallback argument.
bool readBool(const wchar_t* name, bool& cached, bool fromRegistry)
{
    if (fromRegistry)
        if (OxaRegistryInfo* user = userArea())
            cached = user->getRegistryBool(OxaCorePreferences::strPreferencesApp(), name, cached);
    return cached;
}

// With value true, keep false and writeRegistry true, the registry changes but a cached read still
// gives the old value.
void writeBool(const wchar_t* name, bool& cached, bool value, bool keep, bool writeRegistry)
{
    if (keep)
        cached = value;
    if (writeRegistry)
        if (OxaRegistryInfo* user = userArea())
            user->writeRegistryBool(OxaCorePreferences::strPreferencesApp(), name, value);
}

// Text values are written as the registry's own strings; the area offers no text writer.
void writeText(const wchar_t* name, const std::wstring& text)
{
    OxaRegistryInfo* user = userArea();
    // Like a failed key creation below, this ends the write without telling the caller.
    if (!user)
        return;
    const std::wstring key = user->key() + L"\\" + std::wstring(OxaCorePreferences::strPreferencesApp().GetString());
    HKEY k = nullptr;
    // Opens the key or creates it if it does not exist, so the first save by a user needs no
    // preparation.
    if (RegCreateKeyExW(user->root(), key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) != ERROR_SUCCESS)
        return;
    // The size is in bytes and must include the terminator, as REG_SZ requires: "ab" gives (2 + 1)
    // * 2 = 6.
    RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
}

// Returns a copy, so a caller's string does not change when the cache does.
OxaRmCString readText(const wchar_t* name, OxaRmCString& cached, bool fromRegistry)
{
    if (fromRegistry)
        if (OxaRegistryInfo* user = userArea())
            cached = user->getRegistryString(OxaCorePreferences::strPreferencesApp(), name, cached.GetString());
    return cached;
}

} // namespace

// Follows the same pattern as readBool(), written out because the enum has to pass through an int.
KoDb::KoDbDwgVersion OxaExportPreferences::exportExplodedToKovaExportFormat(bool fromRegistry)
{
    Cache& c = cache();
    if (fromRegistry)
        if (OxaRegistryInfo* user = userArea())
            c.format = static_cast<KoDb::KoDbDwgVersion>(
                user->getRegistryInt(OxaCorePreferences::strPreferencesApp(), kFormat, c.format));
    return c.format;
}

void OxaExportPreferences::setExportExplodedToKovaExportFormat(KoDb::KoDbDwgVersion value, bool keep,
                                                               bool writeRegistry)
{
    if (keep)
        cache().format = value;
    if (writeRegistry)
        if (OxaRegistryInfo* user = userArea())
            user->writeRegistryDouble(OxaCorePreferences::strPreferencesApp(), kFormat, static_cast<int>(value));
}

bool OxaExportPreferences::exportExplodedToKovaBindXrefs(bool fromRegistry)
{
    return readBool(kBind, cache().bindXrefs, fromRegistry);
}

void OxaExportPreferences::setExportExplodedToKovaBindXrefs(bool value, bool keep, bool writeRegistry)
{
    writeBool(kBind, cache().bindXrefs, value, keep, writeRegistry);
}

bool OxaExportPreferences::exportExplodedToKovaInsertWhenBinding(bool fromRegistry)
{
    return readBool(kInsert, cache().insertWhenBinding, fromRegistry);
}

void OxaExportPreferences::setExportExplodedToKovaInsertWhenBinding(bool value, bool keep, bool writeRegistry)
{
    writeBool(kInsert, cache().insertWhenBinding, value, keep, writeRegistry);
}

OxaRmCString OxaExportPreferences::exportExplodedToKovaFilePrefix(bool fromRegistry)
{
    return readText(kPrefix, cache().prefix, fromRegistry);
}

void OxaExportPreferences::setExportExplodedToKovaFilePrefix(const OxaRmCString& value, bool keep,
                                                             bool writeRegistry)
{
    // The cache is set whether or not the registry write succeeds, as writeText() reports no
    // result.
    if (keep)
        cache().prefix = value;
    if (writeRegistry)
        writeText(kPrefix, value.GetString());
}

OxaRmCString OxaExportPreferences::exportExplodedToKovaFileSuffix(bool fromRegistry)
{
    return readText(kSuffix, cache().suffix, fromRegistry);
}

void OxaExportPreferences::setExportExplodedToKovaFileSuffix(const OxaRmCString& value, bool keep,
                                                             bool writeRegistry)
{
    if (keep)
        cache().suffix = value;
    if (writeRegistry)
        writeText(kSuffix, value.GetString());
}

bool OxaExportPreferences::maintainExplodedObjectBlockProps(bool fromRegistry)
{
    return readBool(kMaintain, cache().maintainProps, fromRegistry);
}

// After a call with keep true and writeRegistry false, the choice lasts for this process only, and
// a getter that reads the registry may replace it.
void OxaExportPreferences::setMaintainExplodedObjectBlockProps(bool value, bool keep, bool writeRegistry)
{
    writeBool(kMaintain, cache().maintainProps, value, keep, writeRegistry);
}
