// A registry key opened for reading, closed with the object.
#pragma once

#include "OxaRmCStringArray.h"
#include "win/KoRegistry.h"

class OXARM_EXPORT OxaRegistryAccess {
public:
    OxaRegistryAccess(HKEY root, const wchar_t* subKey);
    ~OxaRegistryAccess();
    OxaRegistryAccess(const OxaRegistryAccess&) = delete;
    OxaRegistryAccess& operator=(const OxaRegistryAccess&) = delete;

    bool Open(REGSAM access = KEY_READ);
    bool IsOpen() const { return m_key != nullptr; }
    void Close();

    // The string value, or empty when the key is closed or the value is missing or not text.
    OxaRmCString GetString(const wchar_t* valueName) const;
    // True when the value exists as text.
    bool GetString(const wchar_t* valueName, OxaRmCString& out) const;
    // The value names from index 0 on; false when the key is closed.
    bool EnumValueNames(OxaRmCStringArray& names) const;
    HKEY key() const { return m_key; }

private:
    HKEY m_root;
    std::wstring m_subKey;
    HKEY m_key = nullptr;
};
