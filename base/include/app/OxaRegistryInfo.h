// One area of the registry where an application keeps its settings: a root and a key, or,
// for the user's settings, a key below the host's current profile. Sections are subkeys
// ("Preferences", "Defaults\DwgSetup\Metric"); an empty section is the key itself.
#pragma once

#include "OxaBaseExport.h"
#include "OxaRmCString.h"
#include "win/KoRegistry.h"

#include <memory>
#include <optional>
#include <string>

class OXABASE_EXPORT OxaRegistryInfo {
public:
    OxaRegistryInfo(HKEY root, const wchar_t* key);
    // Below the current profile's key, followed by subKey (none when empty).
    static std::unique_ptr<OxaRegistryInfo> forCurrentProfile(const wchar_t* subKey);

    HKEY root() const { return m_root; }
    const std::wstring& key() const { return m_key; }
    bool followsProfile() const { return m_followsProfile; }
    // Moves a profile area to the profile that is current now; a fixed area stays.
    void setToCurrentProfileKey();

    // Opens the area's key; null when it does not exist (or, with write access, cannot be
    // made). The caller closes it with RegCloseKey.
    HKEY getAppRegistryKey(REGSAM access = KEY_READ) const;

    // The value, or the default when it is missing or of another kind. With writeDefault a
    // missing value is stored as the default.
    bool getRegistryBool(const wchar_t* section, const wchar_t* valueName, bool def,
                         bool writeDefault = false) const;
    OxaRmCString getRegistryString(const wchar_t* section, const wchar_t* valueName, const wchar_t* def,
                                   bool writeDefault = false) const;
    int getRegistryInt(const wchar_t* section, const wchar_t* valueName, int def,
                       bool writeDefault = false) const;
    double getRegistryDouble(const wchar_t* section, const wchar_t* valueName, double def,
                             bool writeDefault = false) const;

    // False when the key cannot be made or the value not stored.
    bool writeRegistryBool(const wchar_t* section, const wchar_t* valueName, bool value) const;
    bool writeRegistryDouble(const wchar_t* section, const wchar_t* valueName, double value) const;
    bool writeRegistryInt(const wchar_t* section, const wchar_t* valueName, int value) const;
    bool writeRegistryString(const wchar_t* section, const wchar_t* valueName, const wchar_t* value) const;

private:
    std::wstring sectionKey(const wchar_t* section) const;
    // A stored value: text (REG_SZ, REG_EXPAND_SZ) or a number (REG_DWORD).
    struct Raw {
        DWORD type = REG_NONE;
        std::wstring text;
        DWORD number = 0;
    };
    // Null when the value is missing or of another kind.
    std::optional<Raw> readRaw(const wchar_t* section, const wchar_t* valueName) const;
    bool writeValue(const wchar_t* section, const wchar_t* valueName, DWORD type, const BYTE* data,
                    DWORD size) const;
    bool writeText(const wchar_t* section, const wchar_t* valueName, const std::wstring& text) const;

    HKEY m_root;
    std::wstring m_key;
    bool m_followsProfile = false;
    std::wstring m_profileSubKey;
};
