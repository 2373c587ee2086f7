#include "win/KoWinSystem.h"


#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cwctype>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <vector>

#include "KoHost.h"
#include "KoText.h"
#include "win/CStdStr.h"

// ---- environment and locale ----

DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size)
{
    const char* v = name ? std::getenv(kohost::toUtf8(name).c_str()) : nullptr;
    if (!v) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    std::wstring w = kohost::fromUtf8(v);
    if (!buffer || size < w.size() + 1)
        return static_cast<DWORD>(w.size() + 1);
    std::wmemcpy(buffer, w.c_str(), w.size() + 1);
    return static_cast<DWORD>(w.size());
}

int GetLocaleInfoW(DWORD, DWORD type, LPWSTR data, int size)
{
    const wchar_t* text = type == LOCALE_SDECIMAL ? L"." : type == LOCALE_STHOUSAND ? L"," : nullptr;
    if (!text) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int need = static_cast<int>(std::wcslen(text)) + 1;
    if (size == 0)
        return need;
    if (!data || size < need) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wmemcpy(data, text, static_cast<size_t>(need));
    return need;
}

// ---- handles of this host ----

namespace {

struct GlobalBlock {
    std::vector<BYTE> bytes;
    int locks = 0;
};

struct FindState {
    std::vector<std::string> names; // matching entries, in folder order
    std::string folder;
    size_t next = 0;
};

struct KoWinHandleArea : kohost::KoHostArea {
    std::map<HANDLE, int> files;
    std::map<HANDLE, std::unique_ptr<FindState>> finds;
    std::map<HANDLE, std::unique_ptr<GlobalBlock>> globals;
    std::uintptr_t next = 0x20000;

    HANDLE newHandle()
    {
        auto h = reinterpret_cast<HANDLE>(next);
        next += 8;
        return h;
    }
    ~KoWinHandleArea() override
    {
        for (auto& [h, fd] : files)
            ::close(fd);
    }
};

KoWinHandleArea& handles() { return kohost::KoHost::instance().area<KoWinHandleArea>(); }

int fdOf(HANDLE h)
{
    auto& files = handles().files;
    auto it = files.find(h);
    if (it == files.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    return it->second;
}

DWORD errnoToError(int e)
{
    switch (e) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

FILETIME fileTime(const timespec& t)
{
    const std::uint64_t kEpochDifference = 11644473600ull; // seconds from 1601 to 1970
    std::uint64_t v = (static_cast<std::uint64_t>(t.tv_sec) + kEpochDifference) * 10000000ull +
                      static_cast<std::uint64_t>(t.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
}

// '*' any run, '?' one character; case ignored.
bool wildMatch(const std::wstring& name, const std::wstring& pattern)
{
    std::wstring n = kohost::toUpper(name), p = kohost::toUpper(pattern);
    size_t i = 0, j = 0, star = std::wstring::npos, mark = 0;
    while (i < n.size()) {
        if (j < p.size() && (p[j] == L'?' || p[j] == n[i])) {
            ++i;
            ++j;
        } else if (j < p.size() && p[j] == L'*') {
            star = j++;
            mark = i;
        } else if (star != std::wstring::npos) {
            j = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    while (j < p.size() && p[j] == L'*')
        ++j;
    return j == p.size();
}

bool fillFind(const FindState& f, const std::string& name, WIN32_FIND_DATAW* data)
{
    struct stat st {};
    std::string full = f.folder + name;
    if (::stat(full.c_str(), &st) != 0)
        return false;
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = GetFileAttributesW(kohost::fromUtf8(full).c_str());
    data->ftCreationTime = fileTime(st.st_ctim);
    data->ftLastAccessTime = fileTime(st.st_atim);
    data->ftLastWriteTime = fileTime(st.st_mtim);
    auto size = static_cast<std::uint64_t>(st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    std::wstring w = kohost::fromUtf8(name);
    size_t n = std::min<size_t>(w.size(), MAX_PATH - 1);
    std::wmemcpy(data->cFileName, w.c_str(), n);
    data->cFileName[n] = L'\0';
    return true;
}

} // namespace

// ---- movable memory ----

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes)
{
    auto block = std::make_unique<GlobalBlock>();
    try {
        block->bytes.assign(bytes ? bytes : 1, 0); // always zeroed, whatever flags ask
    } catch (const std::exception&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    (void)flags;
    HANDLE h = handles().newHandle();
    handles().globals[h] = std::move(block);
    return h;
}

void* GlobalLock(HGLOBAL mem)
{
    auto& g = handles().globals;
    auto it = g.find(mem);
    if (it == g.end())
        return nullptr;
    ++it->second->locks;
    return it->second->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL mem)
{
    auto& g = handles().globals;
    auto it = g.find(mem);
    if (it == g.end() || it->second->locks == 0)
        return FALSE;
    return --it->second->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL mem)
{
    auto& g = handles().globals;
    auto it = g.find(mem);
    return it == g.end() ? 0 : it->second->bytes.size();
}

HGLOBAL GlobalFree(HGLOBAL mem) { return handles().globals.erase(mem) ? nullptr : mem; }

// ---- directory search ----

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data)
{
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::wstring p = kohost::nativePath(pattern);
    size_t slash = p.rfind(L'/');
    auto state = std::make_unique<FindState>();
    state->folder = kohost::toUtf8(slash == std::wstring::npos ? L"./" : p.substr(0, slash + 1));
    std::wstring last = slash == std::wstring::npos ? p : p.substr(slash + 1);
    if (DIR* d = ::opendir(state->folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != ".." && wildMatch(kohost::fromUtf8(n), last))
                state->names.push_back(n);
        }
        ::closedir(d);
    }
    while (state->next < state->names.size() && !fillFind(*state, state->names[state->next], data))
        ++state->next;
    if (state->next >= state->names.size()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    ++state->next;
    HANDLE h = handles().newHandle();
    handles().finds[h] = std::move(state);
    return h;
}

BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data)
{
    auto& finds = handles().finds;
    auto it = finds.find(find);
    if (it == finds.end() || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    FindState& f = *it->second;
    while (f.next < f.names.size())
        if (fillFind(f, f.names[f.next++], data))
            return TRUE;
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
}

BOOL FindClose(HANDLE find) { return handles().finds.erase(find) ? TRUE : FALSE; }

// ---- file handles ----

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE)
{
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    int flags = (access & GENERIC_WRITE) ? ((access & GENERIC_READ) ? O_RDWR : O_WRONLY) : O_RDONLY;
    switch (disposition) {
    case CREATE_NEW:
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        break;
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        flags |= O_TRUNC;
        break;
    case OPEN_EXISTING:
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    int fd = ::open(kohost::nativePathUtf8(path).c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetLastError(errnoToError(errno));
        return INVALID_HANDLE_VALUE;
    }
    HANDLE h = handles().newHandle();
    handles().files[h] = fd;
    SetLastError(ERROR_SUCCESS);
    return h;
}

BOOL CloseHandle(HANDLE handle)
{
    auto& files = handles().files;
    auto it = files.find(handle);
    if (it == files.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    int fd = it->second;
    files.erase(it);
    return ::close(fd) == 0 ? TRUE : FALSE;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, LPDWORD read, void*)
{
    int fd = fdOf(file);
    if (read)
        *read = 0;
    if (fd < 0 || (!buffer && toRead))
        return FALSE;
    DWORD done = 0;
    while (done < toRead) {
        ssize_t n = ::read(fd, static_cast<char*>(buffer) + done, toRead - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SetLastError(errnoToError(errno));
            return FALSE;
        }
        if (n == 0)
            break;
        done += static_cast<DWORD>(n);
    }
    if (read)
        *read = done;
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, LPDWORD written, void*)
{
    int fd = fdOf(file);
    if (written)
        *written = 0;
    if (fd < 0 || (!buffer && toWrite))
        return FALSE;
    DWORD done = 0;
    while (done < toWrite) {
        ssize_t n = ::write(fd, static_cast<const char*>(buffer) + done, toWrite - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            SetLastError(errno == ENOSPC ? ERROR_NOT_ENOUGH_MEMORY : errnoToError(errno));
            if (written)
                *written = done;
            return FALSE;
        }
        done += static_cast<DWORD>(n);
    }
    if (written)
        *written = done;
    return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh)
{
    int fd = fdOf(file);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return INVALID_FILE_SIZE;
    auto size = static_cast<std::uint64_t>(st.st_size);
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    return static_cast<DWORD>(size);
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method)
{
    int fd = fdOf(file);
    if (fd < 0)
        return INVALID_SET_FILE_POINTER;
    std::int64_t d = distanceHigh ? (static_cast<std::int64_t>(*distanceHigh) << 32) |
                                        static_cast<std::uint32_t>(distance)
                                  : distance;
    int whence = method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : SEEK_SET;
    off_t at = ::lseek(fd, static_cast<off_t>(d), whence);
    if (at < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(at) >> 32);
    return static_cast<DWORD>(at);
}

BOOL SetEndOfFile(HANDLE file)
{
    int fd = fdOf(file);
    if (fd < 0)
        return FALSE;
    off_t at = ::lseek(fd, 0, SEEK_CUR);
    return at >= 0 && ::ftruncate(fd, at) == 0 ? TRUE : FALSE;
}

BOOL FlushFileBuffers(HANDLE file)
{
    int fd = fdOf(file);
    return fd >= 0 && ::fsync(fd) == 0 ? TRUE : FALSE;
}

BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* info)
{
    int fd = fdOf(file);
    struct stat st {};
    if (fd < 0 || !info || ::fstat(fd, &st) != 0)
        return FALSE;
    std::memset(info, 0, sizeof *info);
    info->dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        info->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    info->ftCreationTime = fileTime(st.st_ctim);
    info->ftLastAccessTime = fileTime(st.st_atim);
    info->ftLastWriteTime = fileTime(st.st_mtim);
    info->dwVolumeSerialNumber = static_cast<DWORD>(st.st_dev);
    auto size = static_cast<std::uint64_t>(st.st_size);
    info->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    info->nFileSizeLow = static_cast<DWORD>(size);
    info->nNumberOfLinks = static_cast<DWORD>(st.st_nlink);
    info->nFileIndexHigh = static_cast<DWORD>(static_cast<std::uint64_t>(st.st_ino) >> 32);
    info->nFileIndexLow = static_cast<DWORD>(st.st_ino);
    return TRUE;
}

