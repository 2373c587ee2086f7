/*
 * Finds a file by name and gives its full path. An absolute name is checked as it stands; a
 * relative one is tried in the current document's folder, then the support folders, then the
 * current folder, and the first regular file wins. Support folders are gathered anew on each
 * search from the environment, the user's profile and those added while running. koedFindFile
 * wraps the search for callers with a fixed buffer.
 */
#include "ed/KoEdFindFile.h"

#include "KoHost.h"
#include "KoResbuf.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "win/KoRegistry.h"

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace kohost {

namespace {

struct FindFileArea : KoHostArea {
    std::vector<std::wstring> extra;
};

// Turns a Windows path into one with forward slashes and no drive: "C:\a\b" becomes "/a/b".
std::wstring normalized(std::wstring p)
{
    for (wchar_t& c : p)
        if (c == L'\\')
            c = L'/';
    // A drive letter means nothing here.
    if (p.size() >= 2 && p[1] == L':' && std::iswalpha(p[0]))
        p.erase(0, 2);
    return p;
}

void splitFolders(const std::wstring& all, const wchar_t* separators, std::vector<std::wstring>& out)
{
    size_t start = 0;
    // The test allows start to equal the size, as it does after a trailing separator; the last
    // piece is then empty and dropped. "a;;b;" gives "a" and "b".
    while (start <= all.size()) {
        size_t sep = all.find_first_of(separators, start);
        std::wstring dir = all.substr(start, sep == std::wstring::npos ? std::wstring::npos : sep - start);
        if (!dir.empty())
            out.push_back(dir);
        if (sep == std::wstring::npos)
            break;
        start = sep + 1;
    }
}

bool isFile(const fs::path& p)
{
    // With an error code the test gives false for a path that cannot be examined, so the search
    // goes on to the next folder.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

} // namespace

// The order of the list is the order of the search: environment first, then the profile, then
// added folders.
std::vector<std::wstring> supportFolders()
{
    std::vector<std::wstring> out;
    if (const char* env = std::getenv("MORVIK_PATH"))
        splitFolders(fromUtf8(env), L":;", out);
    // The profile's own list, as the user set it.
    HKEY key = nullptr;
    std::wstring general = currentProfileKey() + L"\\General";
    if (RegOpenKeyExW(HKEY_CURRENT_USER, general.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD type = 0, size = 0;
        // The first query asks only for type and size, so that the buffer can be made to fit.
        if (RegQueryValueExW(key, L"SupportPath", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
            type == REG_SZ && size >= sizeof(wchar_t)) {
            // One zeroed element more than the data needs, so the text is terminated even if the
            // stored value is not.
            std::vector<wchar_t> buf(size / sizeof(wchar_t) + 1, 0);
            if (RegQueryValueExW(key, L"SupportPath", nullptr, &type, reinterpret_cast<LPBYTE>(buf.data()), &size) ==
                ERROR_SUCCESS)
                splitFolders(buf.data(), L";", out);
        }
        RegCloseKey(key);
    }
    for (const std::wstring& d : KoHost::instance().area<FindFileArea>().extra)
        out.push_back(d);
    return out;
}

void addSupportFolder(const std::wstring& dir)
{
    if (!dir.empty())
        KoHost::instance().area<FindFileArea>().extra.push_back(dir);
}

std::wstring findFile(const std::wstring& name)
{
    if (name.empty())
        return {};
    std::wstring n = normalized(name);
    fs::path p(toUtf8(n));
    std::error_code ec;
    // No folder is searched for an absolute name: it is that file or nothing.
    if (p.is_absolute())
        return isFile(p) ? fromUtf8(p.lexically_normal().string()) : std::wstring();
    std::vector<fs::path> dirs;
    if (KoApDocument* doc = curDoc()) {
        std::wstring f = normalized(doc->fileName());
        if (!f.empty())
            dirs.push_back(fs::path(toUtf8(f)).parent_path());
    }
    for (const std::wstring& d : supportFolders())
        dirs.emplace_back(toUtf8(normalized(d)));
    dirs.push_back(fs::current_path(ec));
    for (const fs::path& d : dirs) {
        fs::path candidate = d / p;
        if (isFile(candidate))
            return fromUtf8(fs::absolute(candidate, ec).lexically_normal().string());
    }
    return {};
}

} // namespace kohost

int koedFindFile(const wchar_t* fname, wchar_t* result, size_t len)
{
    if (!fname || !result || len == 0)
        return KoRes::kError;
    std::wstring found = kohost::findFile(fname);
    // len counts characters including the terminator: a path of 10 needs len 11. A path that does
    // not fit is not cut short; the caller gets an empty string and kError.
    if (found.empty() || found.size() + 1 > len) {
        result[0] = 0;
        return KoRes::kError;
    }
    std::wmemcpy(result, found.c_str(), found.size() + 1);
    return KoRes::kNorm;
}
