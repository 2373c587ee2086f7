// The registry file a host reads at start. Whatever it holds, every key and value can be
// listed and read; a change saves the store, and the store read again holds what was listed.
#include "FuzzSupport.h"

#include "win/KoRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Every key and value below the key, as text.
void list(HKEY key, std::wstring& out, int depth)
{
    if (depth > 64)
        return;
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD nameSize = 512, type = 0, dataSize = 0;
        const LONG r = RegEnumValueW(key, i, name, &nameSize, nullptr, &type, nullptr, &dataSize);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        if (r != ERROR_SUCCESS)
            continue;
        std::wstring data(dataSize / sizeof(wchar_t) + 1, L'\0');
        DWORD size = dataSize;
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
        out += L"v " + std::wstring(name, nameSize) + L" " + std::to_wstring(type) + L" " + std::to_wstring(size) + L"\n";
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD nameSize = 512;
        const LONG r = RegEnumKeyExW(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        if (r != ERROR_SUCCESS)
            continue;
        HKEY sub = nullptr;
        const std::wstring subName(name, nameSize);
        out += L"k " + subName + L"\n";
        if (RegOpenKeyExW(key, subName.c_str(), 0, KEY_READ, &sub) == ERROR_SUCCESS) {
            list(sub, out, depth + 1);
            RegCloseKey(sub);
        }
    }
}

std::wstring listAll()
{
    std::wstring out;
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        list(root, out, 0);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oxafuzz::startHost(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    oxafuzz::Drawing session;
    {
        std::ofstream f(std::filesystem::path(kohost::registryFilePath()), std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    kohost::reloadRegistry();
    kohost::currentProfile();
    kohost::profiles();
    const std::wstring before = listAll();

    // A change saves the store; read again, it holds the same keys and values besides the change.
    std::wstring mark = L"FuzzMark";
    HKEY key = nullptr;
    while (RegOpenKeyExW(HKEY_CURRENT_USER, mark.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegCloseKey(key);
        mark += L"x";
    }
    if (RegCreateKeyExW(HKEY_CURRENT_USER, mark.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        std::abort();
    RegCloseKey(key);
    RegDeleteKeyW(HKEY_CURRENT_USER, mark.c_str());
    kohost::reloadRegistry();
    if (listAll() != before)
        std::abort();
    return 0;
}
