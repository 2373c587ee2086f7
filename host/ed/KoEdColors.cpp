#include "ed/KoEdColors.h"

#include "win/KoRegistry.h"

#include <string>

namespace {

const wchar_t* const kModelValue = L"ModelBackground";
const wchar_t* const kLayoutValue = L"LayoutBackground";

std::wstring colorsKey() { return kohost::currentProfileKey() + L"\\Drawing Window"; }

void readColor(HKEY key, const wchar_t* name, unsigned long& colour)
{
    DWORD type = 0, value = 0, size = sizeof(value);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) == ERROR_SUCCESS &&
        type == REG_DWORD && size == sizeof(value))
        colour = value & 0xFFFFFFu;
}

bool writeColor(HKEY key, const wchar_t* name, unsigned long colour)
{
    const DWORD value = static_cast<DWORD>(colour & 0xFFFFFFu);
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
           ERROR_SUCCESS;
}

} // namespace

bool koedGetCurrentColors(KoEdColorSettings* settings)
{
    if (!settings)
        return false;
    *settings = KoEdColorSettings();
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, colorsKey().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return true;
    readColor(key, kModelValue, settings->modelBackground);
    readColor(key, kLayoutValue, settings->layoutBackground);
    RegCloseKey(key);
    return true;
}

bool koedSetCurrentColors(const KoEdColorSettings* settings)
{
    if (!settings)
        return false;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, colorsKey().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const bool ok = writeColor(key, kModelValue, settings->modelBackground) &&
                    writeColor(key, kLayoutValue, settings->layoutBackground);
    RegCloseKey(key);
    return ok;
}
