#include "win/KoWinModule.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cwchar>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "KoHost.h"
#include "KoText.h"
#include "win/KoWinFile.h"

namespace {

// Libraries opened by LoadLibraryW in this host, by module handle: one dlopen handle per load.
struct KoWinModuleArea : kohost::KoHostArea {
    std::map<HMODULE, std::vector<void*>> loads;
    std::map<std::pair<HMODULE, UINT>, std::wstring> strings;
};

HMODULE baseOf(const void* address)
{
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fbase)
        return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE baseOfHandle(void* handle)
{
    link_map* lm = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &lm) != 0 || !lm)
        return nullptr;
    return baseOf(lm->l_ld);
}

std::string programPath()
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

HMODULE programBase()
{
    void* self = dlopen(nullptr, RTLD_NOW);
    HMODULE m = self ? baseOfHandle(self) : nullptr;
    if (self)
        dlclose(self);
    return m;
}

std::string pathOf(HMODULE module)
{
    if (!module)
        return programPath();
    Dl_info info{};
    if (!dladdr(module, &info) || info.dli_fbase != module)
        return {};
    // The loader knows the program only by the name it was started with (relative to the folder
    // it started in, or none): its own file is asked for instead.
    if (module == programBase())
        return programPath();
    return info.dli_fname && *info.dli_fname ? std::string(info.dli_fname) : programPath();
}

// The host's modules and libraries sit beside the host library, in a build and in an
// installation alike.
std::string moduleFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&Mac_GetModuleFolder), &info) || !info.dli_fname || !*info.dli_fname)
        return ".";
    std::error_code ec;
    const std::filesystem::path library = std::filesystem::absolute(info.dli_fname, ec);
    return (ec ? std::filesystem::path(info.dli_fname) : library).lexically_normal().parent_path().string();
}

std::vector<std::string> candidates(const std::wstring& given)
{
    std::string path = kohost::nativePathUtf8(given.c_str());
    std::vector<std::string> out{path};
    std::string lower = path;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.size() > 4 && lower.ends_with(".dll")) {
        std::string stem = path.substr(0, path.size() - 4);
        std::string name = stem.substr(stem.find_last_of('/') + 1);
        for (const std::string& dir : {moduleFolder(), std::string()}) {
            std::string prefix = dir.empty() ? "" : dir + "/";
            out.push_back(prefix + "lib" + name + ".so");
            out.push_back(prefix + name + ".so");
        }
    }
    return out;
}

} // namespace

HMODULE Mac_GetCurrentModule(const void* address) { return baseOf(address); }

LPCWSTR Mac_GetModuleFolder()
{
    static const std::wstring folder = kohost::fromUtf8(moduleFolder());
    return folder.c_str();
}

HMODULE LoadLibraryW(LPCWSTR fileName)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    for (const std::string& c : candidates(fileName)) {
        // A bare name is searched for on the library path; anything with a folder is taken as is.
        void* h = dlopen(c.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h)
            continue;
        HMODULE m = baseOfHandle(h);
        if (!m) {
            dlclose(h);
            continue;
        }
        kohost::KoHost::instance().area<KoWinModuleArea>().loads[m].push_back(h);
        return m;
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE module)
{
    auto& loads = kohost::KoHost::instance().area<KoWinModuleArea>().loads;
    auto it = loads.find(module);
    if (it == loads.end() || it->second.empty()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    void* h = it->second.back();
    it->second.pop_back();
    if (it->second.empty())
        loads.erase(it);
    return dlclose(h) == 0 ? TRUE : FALSE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    if (!procName) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* sym = nullptr;
    if (!module || module == GetModuleHandleW(nullptr)) {
        sym = dlsym(RTLD_DEFAULT, procName);
    } else {
        std::string path = pathOf(module);
        void* h = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (h) {
            sym = dlsym(h, procName);
            dlclose(h);
        }
    }
    if (!sym)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(sym);
}

HMODULE GetModuleHandleW(LPCWSTR moduleName)
{
    if (!moduleName)
        return programBase();
    for (const std::string& c : candidates(moduleName)) {
        void* h = dlopen(c.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (h) {
            HMODULE m = baseOfHandle(h);
            dlclose(h);
            if (m)
                return m;
        }
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size)
{
    std::wstring path = kohost::fromUtf8(pathOf(module));
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() + 1 > size) {
        std::wmemcpy(fileName, path.c_str(), size - 1);
        fileName[size - 1] = L'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::wmemcpy(fileName, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int maxChars)
{
    if (!buffer || maxChars <= 0)
        return 0;
    auto& strings = kohost::KoHost::instance().area<KoWinModuleArea>().strings;
    auto it = strings.find({module, id});
    if (it == strings.end()) {
        buffer[0] = L'\0';
        return 0;
    }
    size_t n = std::min<size_t>(it->second.size(), static_cast<size_t>(maxChars - 1));
    std::wmemcpy(buffer, it->second.c_str(), n);
    buffer[n] = L'\0';
    return static_cast<int>(n);
}

void kohost::setModuleString(HMODULE module, UINT id, const wchar_t* text)
{
    auto& strings = kohost::KoHost::instance().area<KoWinModuleArea>().strings;
    if (text)
        strings[{module, id}] = text;
    else
        strings.erase({module, id});
}
