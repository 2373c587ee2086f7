/*
 * Gives POSIX descriptors, memory blocks and stdio streams one interface for reading, writing,
 * seeking and length. CFile works through m_fd and CStdioFile through m_stream, with -1 and null
 * meaning closed. CMemFile keeps a buffer with capacity, length and position, and a flag telling
 * whether it may free the block. Most failures are thrown as heap-allocated exception pointers,
 * while Open returns FALSE and fills an optional error argument.
 */
#include "win/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "KoText.h"

namespace {

void fillStatus(const struct stat& st, const std::string& nativePath, CFileStatus& status)
{
    status.m_ctime = CTime(st.st_ctime);
    status.m_mtime = CTime(st.st_mtime);
    status.m_atime = CTime(st.st_atime);
    status.m_size = static_cast<ULONGLONG>(st.st_size);
    status.m_attribute = 0;
    if (S_ISDIR(st.st_mode))
        status.m_attribute |= CFile::directory;
    // Read-only means that no write bit is set for owner, group or others, so 0444 gets the flag
    // and 0644 does not. It does not tell whether this process may write.
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        status.m_attribute |= CFile::readOnly;
    char full[PATH_MAX];
    // realpath fails when the path no longer resolves, for example after an open file was removed;
    // the path as given is used then.
    std::wstring name = kohost::fromUtf8(realpath(nativePath.c_str(), full) ? full : nativePath.c_str());
    size_t n = std::min<size_t>(name.size(), _MAX_PATH - 1);
    std::wmemcpy(status.m_szFullName, name.c_str(), n);
    status.m_szFullName[n] = L'\0';
}

[[noreturn]] void throwFile(int err, const CStdStr& path)
{
    throw new CFileException(CFileException::OsErrorToException(err), err, path.c_str());
}

int posixFlags(UINT openFlags)
{
    int flags = 0;
    // The low two bits hold the access mode as one number, not as separate flags, so they are
    // compared as a whole.
    switch (openFlags & 3) {
    case CFile::modeWrite:
        flags = O_WRONLY;
        break;
    case CFile::modeReadWrite:
        flags = O_RDWR;
        break;
    default:
        flags = O_RDONLY;
    }
    // modeCreate alone empties an existing file; with modeNoTruncate its content stays and the
    // file is only created when missing.
    if (openFlags & CFile::modeCreate)
        flags |= O_CREAT | ((openFlags & CFile::modeNoTruncate) ? 0 : O_TRUNC);
    return flags | O_CLOEXEC;
}

} // namespace

// ---- CFile ----

CFile::CFile(LPCWSTR fileName, UINT openFlags)
{
    // A constructor has no result to return, so the failure that Open leaves in err is thrown as a
    // heap copy.
    CFileException err;
    if (!Open(fileName, openFlags, &err))
        throw new CFileException(err);
}

// A failing close goes unreported here; call Close beforehand to learn of it.
CFile::~CFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// A file already open is closed first, even if the new one then cannot be opened.
BOOL CFile::Open(LPCWSTR fileName, UINT openFlags, CFileException* error)
{
    if (m_fd >= 0)
        Abort();
    m_path = fileName;
    if (!fileName || !*fileName) {
        if (error)
            *error = CFileException(CFileException::badPath, EINVAL, fileName);
        return FALSE;
    }
    int fd = ::open(kohost::nativePathUtf8(fileName).c_str(), posixFlags(openFlags), 0644);
    if (fd < 0) {
        if (error)
            *error = CFileException(CFileException::OsErrorToException(errno), errno, fileName);
        return FALSE;
    }
    // The system opens a directory for reading without complaint, so it is turned away here
    // instead of failing at the first Read.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = CFileException(CFileException::accessDenied, EISDIR, fileName);
        return FALSE;
    }
    m_fd = fd;
    return TRUE;
}

void CFile::fail(int err) const { throwFile(err, m_path); }

void CFile::Close()
{
    if (m_fd < 0)
        return;
    int fd = m_fd;
    // Cleared before the close, so that when fail throws, the destructor does not close the same
    // number again, which may by then belong to another file.
    m_fd = -1;
    if (::close(fd) != 0)
        fail(errno);
}

void CFile::Abort()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (m_fd < 0)
        fail(EBADF);
    UINT done = 0;
    auto* out = static_cast<char*>(buffer);
    // read may deliver less than asked, from a pipe for example, so the loop runs until the count
    // is met or 0 marks the end. A result below count therefore means end of file.
    while (done < count) {
        ssize_t n = ::read(m_fd, out + done, count - done);
        // A signal interrupted the call before any data moved, so it is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(errno);
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (m_fd < 0)
        fail(EBADF);
    UINT done = 0;
    auto* in = static_cast<const char*>(buffer);
    while (done < count) {
        ssize_t n = ::write(m_fd, in + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that makes no progress would keep the loop running for ever, so 0 is treated as
        // a full disk.
        if (n <= 0)
            fail(n < 0 ? errno : ENOSPC);
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (m_fd < 0)
        fail(EBADF);
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    off_t at = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (at < 0)
        fail(errno);
    return static_cast<ULONGLONG>(at);
}

ULONGLONG CFile::GetPosition() const
{
    if (m_fd < 0)
        fail(EBADF);
    off_t at = ::lseek(m_fd, 0, SEEK_CUR);
    if (at < 0)
        fail(errno);
    return static_cast<ULONGLONG>(at);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        fail(m_fd < 0 ? EBADF : errno);
    return static_cast<ULONGLONG>(st.st_size);
}

// The position stays where it was: after cutting 100 bytes to 10 with the position at 50, the next
// write starts at 50 and the gap reads as zeros.
void CFile::SetLength(ULONGLONG newLength)
{
    if (m_fd < 0 || ::ftruncate(m_fd, static_cast<off_t>(newLength)) != 0)
        fail(m_fd < 0 ? EBADF : errno);
}

// Goes as far as fsync and can be slow; a writing CArchive calls it when it is closed.
void CFile::Flush()
{
    if (m_fd >= 0)
        ::fsync(m_fd);
}

CStdStr CFile::GetFileName() const
{
    // Both separators count. In a\b/c.txt the last one is at 3, which gives c.txt; without a
    // separator the index is -1 and the whole path is returned.
    int slash = std::max(m_path.ReverseFind(L'\\'), m_path.ReverseFind(L'/'));
    return m_path.Mid(slash + 1);
}

BOOL CFile::GetStatus(CFileStatus& status) const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return FALSE;
    fillStatus(st, kohost::nativePathUtf8(m_path.c_str()), status);
    return TRUE;
}

BOOL CFile::GetStatus(LPCWSTR fileName, CFileStatus& status)
{
    struct stat st {};
    std::string p = kohost::nativePathUtf8(fileName);
    if (!fileName || ::stat(p.c_str(), &st) != 0)
        return FALSE;
    fillStatus(st, p, status);
    return TRUE;
}

void CFile::Remove(LPCWSTR fileName)
{
    if (!fileName || ::unlink(kohost::nativePathUtf8(fileName).c_str()) != 0)
        throwFile(fileName ? errno : EINVAL, fileName);
}

void CFile::Rename(LPCWSTR oldName, LPCWSTR newName)
{
    if (!oldName || !newName ||
        std::rename(kohost::nativePathUtf8(oldName).c_str(), kohost::nativePathUtf8(newName).c_str()) != 0)
        throwFile(oldName && newName ? errno : EINVAL, oldName);
}

// ---- CMemFile ----

CMemFile::CMemFile(UINT growBytes) : m_growBytes(growBytes ? growBytes : 1) {}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) : m_growBytes(growBytes)
{
    Attach(buffer, size, growBytes);
}

CMemFile::~CMemFile()
{
    if (m_owned)
        std::free(m_buffer);
}

// The block stays the caller's, so neither Close nor the destructor frees it. With growBytes 0 its
// size is fixed, and a write past the end throws.
void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes)
{
    Close();
    m_buffer = buffer;
    m_capacity = buffer ? size : 0;
    // Attached with growth, the block starts empty (it is written into); without, it is read.
    m_length = growBytes == 0 ? m_capacity : 0;
    m_position = 0;
    m_growBytes = growBytes;
    m_owned = false;
}

// Hands the block to the caller; one allocated by grow must be released with std::free. Ask for
// the length first, since it is reset here.
BYTE* CMemFile::Detach()
{
    BYTE* b = m_buffer;
    m_buffer = nullptr;
    m_capacity = m_length = m_position = 0;
    m_owned = true;
    // A fixed block left growth at 0; this makes the emptied file writable again.
    if (m_growBytes == 0)
        m_growBytes = 1024;
    return b;
}

void CMemFile::Close()
{
    if (m_owned)
        std::free(m_buffer);
    m_buffer = nullptr;
    m_capacity = m_length = m_position = 0;
    m_owned = true;
    if (m_growBytes == 0)
        m_growBytes = 1024;
}

void CMemFile::grow(size_t needed)
{
    if (needed <= m_capacity)
        return;
    if (m_growBytes == 0)
        throw new CMemoryException();
    // Adds at least one step, then rounds up to a multiple of it. With capacity 1000, step 1024
    // and 1010 needed, max(1010, 2024) = 2024 becomes 2048.
    size_t cap = std::max(needed, m_capacity + m_growBytes);
    cap = (cap + m_growBytes - 1) / m_growBytes * m_growBytes;
    BYTE* fresh = nullptr;
    if (m_owned) {
        fresh = static_cast<BYTE*>(std::realloc(m_buffer, cap));
    } else {
        // An attached block is not ours to reallocate, so its content is copied. From then on
        // writes go to the new block and the caller's no longer changes.
        fresh = static_cast<BYTE*>(std::malloc(cap));
        if (fresh && m_length)
            std::memcpy(fresh, m_buffer, m_length);
    }
    // m_buffer is still the old block at this point, so the file keeps its content when the
    // exception leaves.
    if (!fresh)
        throw new CMemoryException();
    m_buffer = fresh;
    m_capacity = cap;
    m_owned = true;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (m_position >= m_length)
        return 0;
    size_t n = std::min<size_t>(count, m_length - m_position);
    std::memcpy(buffer, m_buffer + m_position, n);
    m_position += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    size_t end = m_position + count;
    grow(end);
    // Seek may have gone past the end, and the spare capacity holds arbitrary bytes. With length 4
    // and position 10, bytes 4 to 9 are zeroed.
    if (m_position > m_length)
        std::memset(m_buffer + m_length, 0, m_position - m_length);
    std::memcpy(m_buffer + m_position, buffer, count);
    m_position = end;
    m_length = std::max(m_length, end);
}

// A position past the end is allowed and does not change the length; only a later Write does.
ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = from == current ? static_cast<LONGLONG>(m_position)
                    : from == end   ? static_cast<LONGLONG>(m_length)
                                    : 0;
    LONGLONG at = base + offset;
    if (at < 0)
        throw new CFileException(CFileException::badSeek, EINVAL);
    m_position = static_cast<size_t>(at);
    return static_cast<ULONGLONG>(at);
}

void CMemFile::SetLength(ULONGLONG newLength)
{
    size_t n = static_cast<size_t>(newLength);
    if (n > m_length) {
        grow(n);
        std::memset(m_buffer + m_length, 0, n - m_length);
    }
    m_length = n;
    // A cut pulls the position back to the new end, unlike CFile::SetLength.
    m_position = std::min(m_position, m_length);
}

// ---- CStdioFile ----

CStdioFile::CStdioFile(LPCWSTR fileName, UINT openFlags)
{
    CFileException err;
    if (!Open(fileName, openFlags, &err))
        throw new CFileException(err);
}

// CFile's destructor looks only at m_fd, which is -1 for a stream, so the stream has to be closed
// here.
CStdioFile::~CStdioFile() { Abort(); }

BOOL CStdioFile::Open(LPCWSTR fileName, UINT openFlags, CFileException* error)
{
    Abort();
    m_path = fileName;
    const char* mode = "rb";
    // fopen modes tie creation and truncation together. Writing gives "wb" when creating without
    // keeping, otherwise "ab", which puts each write at the end whatever Seek did. Reading and
    // writing without modeCreate gives "r+b", which needs an existing file and writes in place.
    bool create = openFlags & modeCreate, keep = openFlags & modeNoTruncate;
    switch (openFlags & 3) {
    case modeWrite:
        mode = create && !keep ? "wb" : "ab";
        break;
    case modeReadWrite:
        mode = create && !keep ? "w+b" : create ? "a+b" : "r+b";
        break;
    default:
        mode = "rb";
    }
    m_stream = fileName && *fileName ? std::fopen(kohost::nativePathUtf8(fileName).c_str(), mode) : nullptr;
    if (!m_stream) {
        int e = fileName && *fileName ? errno : EINVAL;
        if (error)
            *error = CFileException(CFileException::OsErrorToException(e), e, fileName);
        return FALSE;
    }
    m_fd = -1; // the stream owns the descriptor
    return TRUE;
}

// fclose writes out what is still buffered, so a full disk may show up only here. The stream is
// unusable afterwards even on failure, hence the pointer is cleared first.
void CStdioFile::Close()
{
    if (!m_stream)
        return;
    FILE* s = m_stream;
    m_stream = nullptr;
    if (std::fclose(s) != 0)
        fail(errno);
}

void CStdioFile::Abort()
{
    if (m_stream)
        std::fclose(m_stream);
    m_stream = nullptr;
}

BOOL CStdioFile::ReadString(CStdStr& line)
{
    line.clear();
    if (!m_stream)
        fail(EBADF);
    std::string bytes;
    int c;
    // Tells an empty line from the end of the file. Two newlines in a row give an empty line and
    // TRUE; a last line without a newline still counts, and the next call gives FALSE.
    bool any = false;
    while ((c = std::fgetc(m_stream)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        bytes += static_cast<char>(c);
    }
    if (std::ferror(m_stream))
        fail(EIO);
    // The stream is binary, so the carriage return of a CRLF ending is still there.
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    // Converted only when the line is complete, since a UTF-8 character can span several bytes.
    line = kohost::fromUtf8(bytes);
    return any ? TRUE : FALSE;
}

// Adds no newline; the text must bring its own.
void CStdioFile::WriteString(LPCWSTR text)
{
    std::string bytes = kohost::toUtf8(text ? text : L"");
    Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    if (!m_stream)
        fail(EBADF);
    size_t n = std::fread(buffer, 1, count, m_stream);
    if (n < count && std::ferror(m_stream))
        fail(EIO);
    return static_cast<UINT>(n);
}

void CStdioFile::Write(const void* buffer, UINT count)
{
    if (!m_stream)
        fail(EBADF);
    if (std::fwrite(buffer, 1, count, m_stream) != count)
        fail(errno ? errno : EIO);
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    if (!m_stream || fseeko(m_stream, static_cast<off_t>(offset), whence) != 0)
        fail(m_stream ? errno : EBADF);
    return GetPosition();
}

ULONGLONG CStdioFile::GetPosition() const
{
    off_t at = m_stream ? ftello(m_stream) : -1;
    if (at < 0)
        fail(m_stream ? errno : EBADF);
    return static_cast<ULONGLONG>(at);
}

ULONGLONG CStdioFile::GetLength() const
{
    struct stat st {};
    if (!m_stream)
        fail(EBADF);
    // Buffered writes have not reached the file yet, and fstat would miss them.
    std::fflush(m_stream);
    if (::fstat(fileno(m_stream), &st) != 0)
        fail(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

// Passes the stdio buffer to the system but, unlike CFile::Flush, does not call fsync.
void CStdioFile::Flush()
{
    if (m_stream)
        std::fflush(m_stream);
}
