#include "win/KoWinFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <random>

#include "KoText.h"

namespace fs = std::filesystem;

namespace {
thread_local DWORD t_lastError = 0;

void copyCut(wchar_t* out, const std::wstring& s, size_t room)
{
    if (!out)
        return;
    size_t n = std::min(s.size(), room - 1);
    std::wmemcpy(out, s.data(), n);
    out[n] = L'\0';
}

bool isDriveLetter(const std::wstring& p)
{
    return p.size() >= 2 && p[1] == L':' && ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z'));
}

std::string tempFolder()
{
    const char* t = std::getenv("TMPDIR");
    std::string dir = t && *t ? t : "/tmp";
    if (dir.back() != '/')
        dir += '/';
    return dir;
}
} // namespace

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD error) { t_lastError = error; }

namespace kohost {

std::wstring morvikHome()
{
    if (const char* h = std::getenv("MORVIK_HOME"); h && *h)
        return fromUtf8(h);
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : "/tmp";
    }
    return fromUtf8(home) + L"/.config/morvik";
}

std::wstring nativePath(const std::wstring& path)
{
    std::wstring p = isDriveLetter(path) ? path.substr(2) : path;
    for (wchar_t& c : p)
        if (c == L'\\')
            c = L'/';
    return p;
}

std::string nativePathUtf8(const wchar_t* path) { return toUtf8(nativePath(path ? path : L"")); }

bool writeFileAtomically(const std::wstring& path, const std::string& bytes, std::string* why)
{
    auto failed = [&](const std::string& reason) {
        if (why)
            *why = reason;
        return false;
    };
    fs::path target(toUtf8(nativePath(path)));
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec)
            return failed(ec.message());
    }
    std::string tmp = target.string() + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0)
        return failed(std::strerror(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            std::string reason = std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return failed(reason);
        }
        done += static_cast<size_t>(n);
    }
    fchmod(fd, 0644);
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string reason = std::strerror(errno);
        ::unlink(tmp.c_str());
        return failed(reason);
    }
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
        std::string reason = std::strerror(errno);
        ::unlink(tmp.c_str());
        return failed(reason);
    }
    return true;
}

} // namespace kohost

void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext)
{
    std::wstring p = path ? path : L"";
    std::wstring d;
    if (isDriveLetter(p)) {
        d = p.substr(0, 2);
        p = p.substr(2);
    }
    size_t slash = p.find_last_of(L"\\/");
    std::wstring folder = slash == std::wstring::npos ? L"" : p.substr(0, slash + 1);
    std::wstring rest = slash == std::wstring::npos ? p : p.substr(slash + 1);
    size_t dot = rest.rfind(L'.');
    std::wstring name = dot == std::wstring::npos ? rest : rest.substr(0, dot);
    std::wstring e = dot == std::wstring::npos ? L"" : rest.substr(dot);
    copyCut(drive, d, _MAX_DRIVE);
    copyCut(dir, folder, _MAX_DIR);
    copyCut(fname, name, _MAX_FNAME);
    copyCut(ext, e, _MAX_EXT);
}

void _wmakepath(wchar_t* path, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname, const wchar_t* ext)
{
    if (!path)
        return;
    std::wstring out;
    if (drive && *drive) {
        out += drive[0];
        out += L':';
    }
    if (dir && *dir) {
        out += dir;
        if (out.back() != L'\\' && out.back() != L'/')
            out += L'\\';
    }
    if (fname)
        out += fname;
    if (ext && *ext) {
        if (*ext != L'.')
            out += L'.';
        out += ext;
    }
    copyCut(path, out, _MAX_PATH);
}

BOOL PathIsRelativeW(LPCWSTR path)
{
    if (!path || !*path)
        return TRUE;
    std::wstring p = path;
    return !(p[0] == L'\\' || p[0] == L'/' || isDriveLetter(p));
}

DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer)
{
    std::wstring dir = kohost::fromUtf8(tempFolder());
    if (!buffer || bufferLength < dir.size() + 1)
        return static_cast<DWORD>(dir.size() + 1);
    std::wmemcpy(buffer, dir.c_str(), dir.size() + 1);
    return static_cast<DWORD>(dir.size());
}

UINT GetTempFileNameW(LPCWSTR dir, LPCWSTR prefix, UINT unique, LPWSTR out)
{
    if (!dir || !out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring folder = dir;
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/')
        folder += L'/';
    std::wstring pre = std::wstring(prefix ? prefix : L"").substr(0, 3);
    auto nameFor = [&](UINT n) {
        wchar_t num[16];
        std::swprintf(num, 16, L"%X", n & 0xFFFF);
        return folder + pre + num + L".tmp";
    };
    if (unique != 0) {
        std::wstring name = nameFor(unique);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        copyCut(out, name, MAX_PATH);
        return unique & 0xFFFF;
    }
    std::random_device rd;
    UINT start = (rd() & 0xFFFF) | 1;
    for (UINT i = 0; i < 0xFFFF; ++i) {
        UINT n = ((start + i - 1) % 0xFFFF) + 1;
        std::wstring name = nameFor(n);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        int fd = ::open(kohost::nativePathUtf8(name.c_str()).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            ::close(fd);
            copyCut(out, name, MAX_PATH);
            return n;
        }
        if (errno != EEXIST) {
            SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

wchar_t* _wtempnam(const wchar_t* dir, const wchar_t* prefix)
{
    std::wstring folder = dir && *dir ? kohost::nativePath(dir) : kohost::fromUtf8(tempFolder());
    if (folder.back() != L'/')
        folder += L'/';
    std::random_device rd;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        wchar_t num[16];
        std::swprintf(num, 16, L"%06x", rd() & 0xFFFFFF);
        std::wstring name = folder + (prefix ? prefix : L"") + num;
        if (_waccess(name.c_str(), 0) != 0) {
            auto* out = static_cast<wchar_t*>(std::malloc((name.size() + 1) * sizeof(wchar_t)));
            if (out)
                std::wmemcpy(out, name.c_str(), name.size() + 1);
            return out;
        }
    }
    return nullptr;
}

FILE* _wfopen(const wchar_t* path, const wchar_t* mode)
{
    if (!path || !mode)
        return nullptr;
    std::string m = kohost::toUtf8(mode);
    // Text and binary modes are the same here; a ",ccs=" encoding suffix is not supported.
    std::erase(m, 't');
    return std::fopen(kohost::nativePathUtf8(path).c_str(), m.c_str());
}

FILE* _wfsopen(const wchar_t* path, const wchar_t* mode, int) { return _wfopen(path, mode); }

int _wremove(const wchar_t* path)
{
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    return std::remove(kohost::nativePathUtf8(path).c_str());
}

int _waccess(const wchar_t* path, int mode)
{
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    int m = F_OK;
    if (mode & 2)
        m |= W_OK;
    if (mode & 4)
        m |= R_OK;
    return ::access(kohost::nativePathUtf8(path).c_str(), m) == 0 ? 0 : -1;
}

BOOL DeleteFileW(LPCWSTR path)
{
    if (_wremove(path) == 0)
        return TRUE;
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    return FALSE;
}

DWORD GetFileAttributesW(LPCWSTR path)
{
    struct stat st {};
    if (!path || ::stat(kohost::nativePathUtf8(path).c_str(), &st) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attrs = 0;
    if (S_ISDIR(st.st_mode))
        attrs |= FILE_ATTRIBUTE_DIRECTORY;
    // By the mode bits, so that the answer is the same for every user (the super-user included).
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        attrs |= FILE_ATTRIBUTE_READONLY;
    if (!(attrs & FILE_ATTRIBUTE_DIRECTORY))
        attrs |= FILE_ATTRIBUTE_ARCHIVE;
    return attrs;
}

DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD bufferLength)
{
    if (!longPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (_waccess(longPath, 0) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    size_t n = std::wcslen(longPath);
    if (!shortPath || bufferLength < n + 1)
        return static_cast<DWORD>(n + 1);
    std::wmemmove(shortPath, longPath, n + 1);
    return static_cast<DWORD>(n);
}

DWORD WNetGetUniversalNameW(LPCWSTR localPath, DWORD, LPVOID, LPDWORD)
{
    return localPath ? ERROR_NOT_CONNECTED : ERROR_INVALID_PARAMETER;
}
