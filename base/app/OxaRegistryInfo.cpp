#include "OxaRegistryInfo.h"

#include "KoText.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <vector>

OxaRegistryInfo::OxaRegistryInfo(HKEY root, const wchar_t* key) : m_root(root), m_key(key ? key : L"") {}

std::unique_ptr<OxaRegistryInfo> OxaRegistryInfo::forCurrentProfile(const wchar_t* subKey)
{
    auto info = std::make_unique<OxaRegistryInfo>(HKEY_CURRENT_USER, nullptr);
    info->m_followsProfile = true;
    info->m_profileSubKey = subKey ? subKey : L"";
    info->setToCurrentProfileKey();
    return info;
}

void OxaRegistryInfo::setToCurrentProfileKey()
{
    if (!m_followsProfile)
        return;
    m_key = kohost::currentProfileKey();
    if (!m_profileSubKey.empty())
        m_key += L"\\" + m_profileSubKey;
}

std::wstring OxaRegistryInfo::sectionKey(const wchar_t* section) const
{
    if (!section || !*section)
        return m_key;
    return m_key.empty() ? std::wstring(section) : m_key + L"\\" + section;
}

HKEY OxaRegistryInfo::getAppRegistryKey(REGSAM access) const
{
    HKEY key = nullptr;
    LONG rc = (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY))
                  ? RegCreateKeyExW(m_root, m_key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                    nullptr, &key, nullptr)
                  : RegOpenKeyExW(m_root, m_key.c_str(), 0, access, &key);
    return rc == ERROR_SUCCESS ? key : nullptr;
}

std::optional<OxaRegistryInfo::Raw> OxaRegistryInfo::readRaw(const wchar_t* section,
                                                             const wchar_t* valueName) const
{
    if (!valueName)
        return std::nullopt;
    HKEY key = nullptr;
    if (RegOpenKeyExW(m_root, sectionKey(section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    Raw raw;
    DWORD size = 0;
    bool ok = RegQueryValueExW(key, valueName, nullptr, &raw.type, nullptr, &size) == ERROR_SUCCESS;
    if (ok) {
        std::vector<BYTE> data(size + sizeof(wchar_t));
        ok = RegQueryValueExW(key, valueName, nullptr, &raw.type, data.data(), &size) == ERROR_SUCCESS;
        if (ok && (raw.type == REG_SZ || raw.type == REG_EXPAND_SZ)) {
            raw.text.assign(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
            while (!raw.text.empty() && raw.text.back() == L'\0')
                raw.text.pop_back();
        } else if (ok && raw.type == REG_DWORD && size >= sizeof(DWORD)) {
            std::memcpy(&raw.number, data.data(), sizeof(DWORD));
        } else {
            ok = false;
        }
    }
    RegCloseKey(key);
    return ok ? std::optional<Raw>(std::move(raw)) : std::nullopt;
}

bool OxaRegistryInfo::writeValue(const wchar_t* section, const wchar_t* valueName, DWORD type,
                                 const BYTE* data, DWORD size) const
{
    if (!valueName)
        return false;
    HKEY key = nullptr;
    if (RegCreateKeyExW(m_root, sectionKey(section).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    bool ok = RegSetValueExW(key, valueName, 0, type, data, size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

bool OxaRegistryInfo::writeText(const wchar_t* section, const wchar_t* valueName,
                                const std::wstring& text) const
{
    return writeValue(section, valueName, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                      static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

namespace {

// Numbers kept as text by people editing the store: the whole text must be the number.
bool parseLong(const std::wstring& text, long& out)
{
    if (text.empty())
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    long v = std::wcstol(text.c_str(), &end, 10);
    if (errno || *end)
        return false;
    out = v;
    return true;
}

bool parseDouble(const std::wstring& text, double& out)
{
    if (text.empty())
        return false;
    wchar_t* end = nullptr;
    double v = std::wcstod(text.c_str(), &end);
    // Underflow still gives the nearest double (denormals included); overflow gives none.
    if (*end || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

} // namespace

bool OxaRegistryInfo::getRegistryBool(const wchar_t* section, const wchar_t* valueName, bool def,
                                      bool writeDefault) const
{
    if (auto raw = readRaw(section, valueName)) {
        if (raw->type == REG_DWORD)
            return raw->number != 0;
        std::wstring t = kohost::toUpper(raw->text);
        if (t == L"1" || t == L"TRUE" || t == L"YES" || t == L"ON")
            return true;
        if (t == L"0" || t == L"FALSE" || t == L"NO" || t == L"OFF")
            return false;
        return def;
    }
    if (writeDefault)
        writeRegistryBool(section, valueName, def);
    return def;
}

OxaRmCString OxaRegistryInfo::getRegistryString(const wchar_t* section, const wchar_t* valueName,
                                                const wchar_t* def, bool writeDefault) const
{
    if (auto raw = readRaw(section, valueName))
        return raw->type == REG_DWORD ? OxaRmCString(std::to_wstring(raw->number)) : OxaRmCString(raw->text);
    if (writeDefault)
        writeText(section, valueName, def ? def : L"");
    return OxaRmCString(def);
}

int OxaRegistryInfo::getRegistryInt(const wchar_t* section, const wchar_t* valueName, int def,
                                    bool writeDefault) const
{
    if (auto raw = readRaw(section, valueName)) {
        long v = 0;
        if (raw->type == REG_DWORD)
            return static_cast<int>(raw->number);
        return parseLong(raw->text, v) ? static_cast<int>(v) : def;
    }
    if (writeDefault) {
        DWORD d = static_cast<DWORD>(def);
        writeValue(section, valueName, REG_DWORD, reinterpret_cast<const BYTE*>(&d), sizeof d);
    }
    return def;
}

double OxaRegistryInfo::getRegistryDouble(const wchar_t* section, const wchar_t* valueName, double def,
                                          bool writeDefault) const
{
    if (auto raw = readRaw(section, valueName)) {
        double v = 0;
        if (raw->type == REG_DWORD)
            return static_cast<double>(static_cast<int>(raw->number));
        return parseDouble(raw->text, v) ? v : def;
    }
    if (writeDefault)
        writeRegistryDouble(section, valueName, def);
    return def;
}

bool OxaRegistryInfo::writeRegistryBool(const wchar_t* section, const wchar_t* valueName, bool value) const
{
    DWORD d = value ? 1 : 0;
    return writeValue(section, valueName, REG_DWORD, reinterpret_cast<const BYTE*>(&d), sizeof d);
}

bool OxaRegistryInfo::writeRegistryDouble(const wchar_t* section, const wchar_t* valueName,
                                          double value) const
{
    // Text keeps the store readable; 17 digits bring the same double back.
    wchar_t buf[64];
    std::swprintf(buf, 64, L"%.17g", value);
    return writeText(section, valueName, buf);
}

bool OxaRegistryInfo::writeRegistryInt(const wchar_t* section, const wchar_t* valueName, int value) const
{
    DWORD d = static_cast<DWORD>(value);
    return writeValue(section, valueName, REG_DWORD, reinterpret_cast<const BYTE*>(&d), sizeof d);
}

bool OxaRegistryInfo::writeRegistryString(const wchar_t* section, const wchar_t* valueName,
                                          const wchar_t* value) const
{
    return writeText(section, valueName, value ? value : L"");
}
