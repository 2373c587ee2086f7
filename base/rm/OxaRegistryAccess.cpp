/*
 * Wraps one registry key: the root and path are fixed at construction, Open obtains the handle,
 * and the destructor closes it. Reads on a key that isn't open report failure.
 */
#include "OxaRegistryAccess.h"

#include <vector>

OxaRegistryAccess::OxaRegistryAccess(HKEY root, const wchar_t* subKey) : m_root(root), m_subKey(subKey ? subKey : L"")
{
}

OxaRegistryAccess::~OxaRegistryAccess() { Close(); }

bool OxaRegistryAccess::Open(REGSAM access)
{
    // Closing first keeps an earlier handle from leaking, and means a failed Open leaves the
    // object closed.
    Close();
    HKEY k = nullptr;
    if (RegOpenKeyExW(m_root, m_subKey.c_str(), 0, access, &k) != ERROR_SUCCESS)
        return false;
    m_key = k;
    return true;
}

void OxaRegistryAccess::Close()
{
    if (m_key)
        RegCloseKey(m_key);
    m_key = nullptr;
}

bool OxaRegistryAccess::GetString(const wchar_t* valueName, OxaRmCString& out) const
{
    out.Empty();
    if (!m_key)
        return false;
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(m_key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return false;
    // The size is in bytes and one extra character is added: 10 bytes of two-byte characters give
    // a buffer of 6.
    std::vector<wchar_t> buf(size / sizeof(wchar_t) + 1, L'\0');
    DWORD bytes = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
    if (RegQueryValueExW(m_key, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(buf.data()), &bytes) !=
        ERROR_SUCCESS)
        return false;
    buf.back() = L'\0'; // the stored text need not end in a terminator
    out = OxaRmCString(buf.data());
    return true;
}

OxaRmCString OxaRegistryAccess::GetString(const wchar_t* valueName) const
{
    OxaRmCString s;
    GetString(valueName, s);
    return s;
}

bool OxaRegistryAccess::EnumValueNames(OxaRmCStringArray& names) const
{
    if (!m_key)
        return false;
    std::vector<wchar_t> name(256);
    for (DWORD i = 0;; ++i) {
        DWORD len = static_cast<DWORD>(name.size());
        LONG rc = RegEnumValueW(m_key, i, name.data(), &len, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_MORE_DATA && name.size() < 32768) {
            name.resize(name.size() * 4);
            // Retries the same index with a larger buffer: 256 characters, then 1024, 4096 and so
            // on. At index 0 the unsigned counter wraps round and the loop's increment brings it
            // back to 0.
            --i;
            continue;
        }
        if (rc != ERROR_SUCCESS)
            break;
        names.Add(OxaRmCString(std::wstring(name.data(), len)));
    }
    return true;
}
