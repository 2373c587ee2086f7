/*
 * Moves bytes between callers and one locked file through a single in-memory window, using
 * positioned reads and writes instead of a real mapping. The constructor opens and locks the file
 * and, when loading, fills the first window. After that read and write copy from or to the window
 * and call nextWindow once it is used up. Nothing stored reaches the file until a window fills up
 * or the destructor runs, so the archive must be destroyed before the file is complete.
 */
#include "Utils/OxaMemoryMappedArchive.h"

#include "win/KoWinFile.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

OxaMemoryMappedArchive::OxaMemoryMappedArchive(const wchar_t* path, Status status) : OxaArchive(status)
{
    if (!path || !*path)
        return;
    // There is no O_TRUNC, so the old content of a file being stored stays until it is overwritten
    // and the destructor cuts the rest. Loading from a missing path creates an empty file.
    const int fd = ::open(kohost::nativePathUtf8(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // Not shared: a second archive on the same file stays closed.
    struct stat st {};
    // The lock belongs to this open descriptor and ends when it is closed. Sizes past 32 bits are
    // refused because m_capacity could not hold them.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 ||
        static_cast<std::uint64_t>(st.st_size) > std::numeric_limits<std::uint32_t>::max()) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_capacity = isLoading() ? static_cast<std::uint32_t>(st.st_size) : kWindowSize;
    // Loading 5,000,000 bytes gives windows of 2,097,152, 2,097,152 and 805,696 bytes.
    m_windowSize = isLoading() ? std::min<std::uint32_t>(kWindowSize, m_capacity) : kWindowSize;
    if (isLoading())
        loadWindow();
    else
        m_window.assign(m_windowSize, 0);
}

OxaMemoryMappedArchive::~OxaMemoryMappedArchive()
{
    if (m_fd < 0)
        return;
    if (isStoring()) {
        // The last window is usually part full and has not been written yet. The cut uses the
        // final offset, so an archive that stored nothing leaves an empty file.
        flushWindow();
        // The file holds exactly the bytes written; a cut that fails leaves it longer, never shorter.
        const bool cut = ::ftruncate(m_fd, static_cast<off_t>(offset())) == 0;
        (void)cut;
    }
    ::close(m_fd);
}

bool OxaMemoryMappedArchive::loadWindow()
{
    m_window.assign(m_windowSize, 0);
    std::uint32_t got = 0;
    while (got < m_windowSize) {
        // pread may return fewer bytes than asked for, so the loop goes on until the window is
        // full or the file ends or fails.
        const ssize_t n = ::pread(m_fd, m_window.data() + got, m_windowSize - got, static_cast<off_t>(m_windowStart + got));
        if (n <= 0)
            break;
        got += static_cast<std::uint32_t>(n);
    }
    // A file that shrank underneath reads as ending here.
    m_windowSize = got;
    m_window.resize(got);
    return true;
}

bool OxaMemoryMappedArchive::flushWindow()
{
    std::uint32_t done = 0;
    // Writes the used part of the window, not its zero-filled tail. m_position stays as it is,
    // because offset() still depends on it.
    while (done < m_position) {
        const ssize_t n = ::pwrite(m_fd, m_window.data() + done, m_position - done, static_cast<off_t>(m_windowStart + done));
        if (n <= 0)
            return false;
        done += static_cast<std::uint32_t>(n);
    }
    return true;
}

bool OxaMemoryMappedArchive::nextWindow()
{
    if (isStoring()) {
        if (!flushWindow())
            return false;
        const std::uint64_t start = m_windowStart + m_windowSize;
        // The capacity doubles as the data outgrows it, but never past what 32 bits count.
        while (start + kWindowSize > m_capacity) {
            if (m_capacity > std::numeric_limits<std::uint32_t>::max() / 2)
                return false;
            m_capacity *= 2;
        }
        m_windowStart = start;
        m_position = 0;
        std::fill(m_window.begin(), m_window.end(), 0);
        return true;
    }
    const std::uint64_t start = m_windowStart + m_windowSize;
    if (start >= m_capacity)
        return false;
    m_windowStart = start;
    m_position = 0;
    m_windowSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(kWindowSize, m_capacity - start));
    loadWindow();
    return m_windowSize > 0;
}

bool OxaMemoryMappedArchive::write(const void* data, std::uint32_t count)
{
    if (m_fd < 0 || !isStoring() || count == 0 || !data)
        return false;
    const auto* from = static_cast<const unsigned char*>(data);
    while (count > 0) {
        // The window moves when another byte is needed, not when it becomes full, so a transfer
        // that ends exactly on a window's edge still succeeds. False can come after part of the
        // data has been moved.
        if (m_position == m_windowSize && !nextWindow())
            return false;
        const std::uint32_t n = std::min(count, m_windowSize - m_position);
        std::memcpy(m_window.data() + m_position, from, n);
        m_position += n;
        from += n;
        count -= n;
    }
    return true;
}

bool OxaMemoryMappedArchive::read(void* data, std::uint32_t count)
{
    if (m_fd < 0 || !isLoading() || count == 0 || !data)
        return false;
    auto* to = static_cast<unsigned char*>(data);
    while (count > 0) {
        if (m_position == m_windowSize && !nextWindow())
            return false;
        const std::uint32_t n = std::min(count, m_windowSize - m_position);
        std::memcpy(to, m_window.data() + m_position, n);
        m_position += n;
        to += n;
        count -= n;
    }
    return true;
}

void OxaMemoryMappedArchive::guard()
{
    // Compared as bytes, so the tag does not depend on the byte order of the machine.
    const unsigned char tag[4] = {0xF0, 0xC0, 0x00, 0x00};
    if (isStoring()) {
        write(tag, sizeof tag);
        return;
    }
    unsigned char got[4] = {0, 0, 0, 0};
    if (!read(got, sizeof got) || std::memcmp(got, tag, sizeof tag) != 0)
        throw new OxaArchiveException(1);
}
