#include "db/file/KoDwgStream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <new>
#include <system_error>
#include <thread>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "db/KoDbFreedMemory.h"
#include "win/KoWinFile.h"
#include "KoDwgPipeline.h"
#include "../KoDbInternal.h"
#include "KoHost.h"

#include <cstdlib>
#include <pthread.h>

static_assert(std::endian::native == std::endian::little, "drawing files are stored little-endian");

namespace kohost {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
static_assert(kBufferSize >= KoDwgOutFile::kRoomMax, "room is taken from one buffer");

// Slicing-by-8 tables, for processors without the CRC-32C instruction.
struct CrcTables {
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    constexpr CrcTables()
    {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0x82F63B78u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (std::uint32_t i = 0; i < 256; ++i)
            for (int s = 1; s < 8; ++s)
                t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
};
constexpr CrcTables kCrc;

std::uint32_t crcTables(const unsigned char* p, std::size_t n, std::uint32_t crc)
{
    const auto& t = kCrc.t;
    while (n >= 8) {
        std::uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        lo ^= crc;
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
              t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        p += 8;
        n -= 8;
    }
    while (n--)
        crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return crc;
}

// a * b modulo the polynomial, in the reflected representation (x^0 is the top bit).
constexpr std::uint32_t multiplyModP(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t product = 0;
    for (; a; a <<= 1) {
        if (a & 0x80000000u)
            product ^= b;
        b = (b >> 1) ^ (0x82F63B78u & (0u - (b & 1)));
    }
    return product;
}

// x^(8 * 2^k) modulo the polynomial for every bit k of a length: a large file's save joins the
// checksums of thousands of runs, each of which squared its way up to its length.
struct ShiftPowers {
    std::uint32_t p[64] = {};
    constexpr ShiftPowers()
    {
        std::uint32_t square = 0x00800000u; // x^8
        for (std::uint32_t& power : p) {
            power = square;
            square = multiplyModP(square, square);
        }
    }
};
constexpr ShiftPowers kShiftPowers;

// x^(8 * bytes) modulo the polynomial: what running a value over that many zero bytes multiplies it by.
constexpr std::uint32_t shiftOver(std::uint64_t bytes)
{
    std::uint32_t result = 0x80000000u; // x^0
    for (int k = 0; bytes; bytes >>= 1, ++k)
        if (bytes & 1)
            result = multiplyModP(result, kShiftPowers.p[k]);
    return result;
}
#if defined(__x86_64__)
// The checksum must not dominate saving and reading: the processor's own CRC-32C where it has one.
// Its instruction takes three cycles but can start one every cycle, so long runs are split into
// three lanes whose values are joined by shifting the first two over the lengths that follow them.
constexpr std::size_t kLane = 4096;

constexpr std::uint32_t kShiftOneLane = shiftOver(kLane), kShiftTwoLanes = shiftOver(2 * kLane);

__attribute__((target("sse4.2"))) std::uint32_t crcHardware(const unsigned char* p, std::size_t n, std::uint32_t crc)
{
    std::uint64_t c = crc;
    while (n >= 3 * kLane) {
        std::uint64_t c1 = 0, c2 = 0;
        for (std::size_t i = 0; i < kLane; i += 8) {
            std::uint64_t v0, v1, v2;
            std::memcpy(&v0, p + i, 8);
            std::memcpy(&v1, p + kLane + i, 8);
            std::memcpy(&v2, p + 2 * kLane + i, 8);
            c = __builtin_ia32_crc32di(c, v0);
            c1 = __builtin_ia32_crc32di(c1, v1);
            c2 = __builtin_ia32_crc32di(c2, v2);
        }
        c = multiplyModP(static_cast<std::uint32_t>(c), kShiftTwoLanes) ^
            multiplyModP(static_cast<std::uint32_t>(c1), kShiftOneLane) ^ static_cast<std::uint32_t>(c2);
        p += 3 * kLane;
        n -= 3 * kLane;
    }
    while (n >= 8) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        c = __builtin_ia32_crc32di(c, v);
        p += 8;
        n -= 8;
    }
    auto c32 = static_cast<std::uint32_t>(c);
    while (n--)
        c32 = __builtin_ia32_crc32qi(c32, *p++);
    return c32;
}
#endif

} // namespace

namespace {
struct KoDwgThreadsArea : KoHostArea {
    unsigned saved = 0, read = 0, copied = 0;
};
} // namespace

void dwgNoteThreads(bool saving, unsigned threads)
{
    auto& a = KoHost::instance().area<KoDwgThreadsArea>();
    (saving ? a.saved : a.read) = threads;
}

unsigned dwgLastSaveThreads() { return KoHost::instance().area<KoDwgThreadsArea>().saved; }
unsigned dwgLastReadThreads() { return KoHost::instance().area<KoDwgThreadsArea>().read; }
void dwgNoteCopyThreads(unsigned threads) { KoHost::instance().area<KoDwgThreadsArea>().copied = threads; }
unsigned dwgLastCopyThreads() { return KoHost::instance().area<KoDwgThreadsArea>().copied; }

unsigned dwgFileThreads()
{
    if (const char* v = std::getenv("MORVIK_FILE_THREADS"); v && *v) {
        char* end = nullptr;
        const unsigned long n = std::strtoul(v, &end, 10);
        if (end && *end == 0 && n >= 1)
            return static_cast<unsigned>(std::min<unsigned long>(n, 64));
    }
    const unsigned hw = std::thread::hardware_concurrency();
    return std::clamp(hw, 1u, 8u);
}

struct KoDwgTask::Job {
    std::function<void()> fn;
    const char* name = "";
    bool done = false;
};

namespace {

// The kept threads: jobs wait in order for one; a thread is started only when more jobs wait than
// threads do. Never destroyed, so that a thread still waiting when the program ends finds it there.
struct ThreadPool {
    std::mutex mutex;
    std::condition_variable work; // threads wait here for jobs
    std::condition_variable done; // tasks wait here for theirs
    std::deque<std::shared_ptr<KoDwgTask::Job>> queue;
    unsigned waiting = 0;
    std::uint64_t started = 0;

    static ThreadPool& get()
    {
        static ThreadPool* pool = [] {
            auto* p = new ThreadPool;
            // A child made by fork has none of the threads: it starts afresh, with state nobody holds.
            ::pthread_atfork([] { get().mutex.lock(); }, [] { get().mutex.unlock(); },
                             [] {
                                 ThreadPool& q = get();
                                 new (&q.mutex) std::mutex;
                                 new (&q.work) std::condition_variable;
                                 new (&q.done) std::condition_variable;
                                 q.queue.clear();
                                 q.waiting = 0;
                             });
            return p;
        }();
        return *pool;
    }

    void loop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            if (queue.empty()) {
                ++waiting;
                const bool woken = work.wait_for(lock, std::chrono::seconds(5), [this] { return !queue.empty(); });
                --waiting;
                if (!woken)
                    return;
            }
            std::shared_ptr<KoDwgTask::Job> job = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            pthread_setname_np(pthread_self(), job->name); // so that profiles tell the threads apart
            KoDbFreshMemory::adviseThisThreadsHeap(); // a worker makes much on a road
            job->fn();
            job->fn = nullptr; // what it holds goes before the task hears it is done
            lock.lock();
            job->done = true;
            done.notify_all();
        }
    }
};

} // namespace

bool KoDwgTask::start(std::function<void()> fn, const char* name)
{
    if (m_started)
        return false;
    ThreadPool& pool = ThreadPool::get();
    auto job = std::make_shared<Job>();
    job->fn = std::move(fn);
    job->name = name;
    std::unique_lock<std::mutex> lock(pool.mutex);
    pool.queue.push_back(job);
    if (pool.queue.size() > pool.waiting) {
        try {
            std::thread([&pool] { pool.loop(); }).detach();
            ++pool.started;
        } catch (const std::system_error&) {
            pool.queue.pop_back();
            return false;
        }
    } else {
        pool.work.notify_one();
    }
    m_job = std::move(job);
    m_started = true;
    return true;
}

void KoDwgTask::wait()
{
    if (!m_started)
        return;
    ThreadPool& pool = ThreadPool::get();
    std::unique_lock<std::mutex> lock(pool.mutex);
    pool.done.wait(lock, [this] { return m_job->done; });
    m_job.reset();
    m_started = false;
}

void runParts(unsigned parts, const std::function<void(unsigned)>& part)
{
    std::vector<std::unique_ptr<KoDwgTask>> helpers;
    unsigned next = 1;
    for (; next < parts; ++next) {
        auto task = std::make_unique<KoDwgTask>();
        if (!task->start([&part, next] { part(next); }, "dwg-worker"))
            break;
        helpers.push_back(std::move(task));
    }
    part(0);
    for (; next < parts; ++next)
        part(next);
    for (auto& task : helpers)
        task->wait();
}

std::uint64_t dwgThreadsStarted()
{
    ThreadPool& pool = ThreadPool::get();
    std::lock_guard<std::mutex> lock(pool.mutex);
    return pool.started;
}

namespace {
std::mutex g_paddingMutex;
unsigned g_paddings = 0;
} // namespace

KoDwgHeapPadding::KoDwgHeapPadding()
{
#ifdef __GLIBC__
    std::lock_guard<std::mutex> lock(g_paddingMutex);
    static bool fixed = false;
    if (!fixed) {
        // Setting the padding stops the library from moving its thresholds as large blocks are
        // freed, which would leave every buffer above 128 KiB mapped and faulted in again at every
        // save: they are set where buffers of a few MiB stay on the heaps.
        ::mallopt(M_MMAP_THRESHOLD, 4 << 20);
        ::mallopt(M_TRIM_THRESHOLD, 16 << 20);
        fixed = true;
    }
    // A thread's heap is at most 64 MiB: asking that much makes each new one whole.
    if (g_paddings++ == 0)
        ::mallopt(M_TOP_PAD, 64 << 20);
#endif
}

KoDwgHeapPadding::~KoDwgHeapPadding()
{
#ifdef __GLIBC__
    std::lock_guard<std::mutex> lock(g_paddingMutex);
    if (--g_paddings == 0)
        ::mallopt(M_TOP_PAD, 128 << 10); // the library's own default
#endif
}

std::uint32_t dwgChecksum(const void* data, std::size_t n, std::uint32_t crc)
{
    const auto* p = static_cast<const unsigned char*>(data);
#if defined(__x86_64__)
    static const bool hardware = __builtin_cpu_supports("sse4.2");
    if (hardware)
        return ~crcHardware(p, n, ~crc);
#endif
    return dwgChecksumPortable(p, n, crc);
}

std::uint32_t dwgChecksumJoin(std::uint32_t first, std::uint32_t second, std::uint64_t secondSize)
{
    // The pre- and post-inversions of the two cancel: what is left is shifting the first over the second.
    for (int k = 0; secondSize; secondSize >>= 1, ++k)
        if (secondSize & 1)
            first = multiplyModP(first, kShiftPowers.p[k]);
    return first ^ second;
}

std::uint32_t dwgChecksumPortable(const void* data, std::size_t n, std::uint32_t crc)
{
    return ~crcTables(static_cast<const unsigned char*>(data), n, ~crc);
}

// ---------------------------------------------------------------------------------------------------------

KoDwgOutFile::~KoDwgOutFile()
{
    discard();
}

void KoDwgOutFile::stopWriter()
{
    if (!m_writer.running())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_writerWake.notifyAll();
    m_writer.wait();
    m_stop = false;
}

void KoDwgOutFile::discard()
{
    stopWriter();
    if (m_fp) {
        std::fclose(m_fp);
        m_fp = nullptr;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

Kova::ErrorStatus KoDwgOutFile::open(const std::wstring& target)
{
    discard();
    m_target = nativePathUtf8(target.c_str());
    if (m_target.empty() || m_target.back() == '/')
        return Kova::eInvalidInput;
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0) {
        // Root may write anything; a file nobody may write is still one the user protected.
        if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
            ::access(m_target.c_str(), W_OK) != 0)
            return Kova::eFileAccessErr;
    }
    // The temporary file lives beside the target so that the final rename stays on one file system.
    m_temp = m_target + ".XXXXXX";
    int fd = ::mkstemp(m_temp.data());
    if (fd < 0) {
        m_temp.clear();
        return errno == ENOENT || errno == ENOTDIR ? Kova::eFileNotFound : Kova::eFileAccessErr;
    }
    ::fchmod(fd, 0644);
    m_fp = ::fdopen(fd, "wb");
    if (!m_fp) {
        ::close(fd);
        discard();
        return Kova::eFileAccessErr;
    }
    m_buf.resize(kBufferSize);
    m_used = 0;
    m_written = 0;
    m_crc = 0;
    m_failed = false;
    return Kova::eOk;
}

namespace {

// All of the pieces, in order, in as few calls as the system takes: every write costs a call into
// the system besides its copy, which for the batches of a large drawing would add up.
bool writeAll(int fd, iovec* iov, int count)
{
    while (count > 0) {
        const ssize_t n = ::writev(fd, iov, std::min(count, IOV_MAX));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        auto left = static_cast<std::size_t>(n);
        while (count > 0 && left >= iov->iov_len) {
            left -= iov->iov_len;
            ++iov;
            --count;
        }
        if (count > 0) {
            iov->iov_base = static_cast<char*>(iov->iov_base) + left;
            iov->iov_len -= left;
        }
    }
    return true;
}

bool writeAll(int fd, const unsigned char* data, std::size_t n)
{
    iovec one{const_cast<unsigned char*>(data), n};
    return n == 0 || writeAll(fd, &one, 1);
}

// A file that the rename of a save replaces, held open across it: the system drops a file's pages
// and frees its room as its last name and handle go, which for a large drawing takes tens of
// milliseconds on whichever thread lets it go last. -1 when none is held.
int holdReplaced(const std::string& target)
{
    // The very file under the name (not what a link points to), never blocking on a special file.
    const int fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    constexpr off_t kWorthAThread = off_t{8} << 20;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_size < kWorthAThread) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The replaced file goes on a thread of its own, which nothing waits for: nobody can reach it by
// name any more, and the process's end lets it go all the same.
void letGo(int fd)
{
    if (fd < 0)
        return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

} // namespace

void KoDwgOutFile::writerLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_writerWake.wait(lock, [this] { return m_stop || (!m_queue.empty() && (m_flush || enoughQueued())); });
        if (m_queue.empty())
            return;
        // Everything queued goes out in one call.
        std::vector<Piece> pieces;
        while (!m_queue.empty()) {
            pieces.push_back(std::move(m_queue.front()));
            m_queue.pop_front();
        }
        m_queuedBytes = 0;
        const bool skip = m_failed;
        lock.unlock();
        bool wrote = true;
        if (!skip) {
            std::vector<iovec> iov;
            for (Piece& piece : pieces)
                if (piece.used)
                    iov.push_back({piece.bytes.data(), piece.used});
            wrote = writeAll(::fileno(m_fp), iov.data(), static_cast<int>(iov.size()));
        }
        lock.lock();
        m_failed = m_failed || !wrote;
        for (Piece& piece : pieces) {
            if (piece.run) {
                --m_runsQueued;
                m_spareRuns.push_back(std::move(piece.bytes));
            } else {
                m_spare.push_back(std::move(piece.bytes));
            }
        }
        m_callerWake.notifyAll();
    }
}

template <class Pred>
void KoDwgOutFile::waitForWriter(std::unique_lock<std::mutex>& lock, Pred pred)
{
    if (pred())
        return;
    // Whatever is queued goes out now, however little, so that what the caller waits for comes.
    m_flush = true;
    m_writerWake.notifyAll();
    m_callerWake.wait(lock, pred);
    m_flush = false;
}

bool KoDwgOutFile::startWriter()
{
    return m_writer.running() || m_writer.start([this] { writerLoop(); }, "dwg-writer");
}

void KoDwgOutFile::queue(KoDwgBytes&& bytes, std::size_t used, bool run)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (run) {
            waitForWriter(lock, [this] { return m_runsQueued < kRunsQueued; });
            ++m_runsQueued;
        }
        m_queue.push_back({std::move(bytes), used, run});
        m_queuedBytes += used;
        if (!enoughQueued())
            return;
    }
    m_writerWake.notifyAll();
}

void KoDwgOutFile::flushBuffer()
{
    if (m_used == 0)
        return;
    m_crc = dwgChecksum(m_buf.data(), m_used, m_crc);
    if (!startWriter()) {
        // No thread to be had: the buffer is written here.
        if (!m_failed)
            m_failed = !writeAll(::fileno(m_fp), m_buf.data(), m_used);
        m_used = 0;
        return;
    }
    KoDwgBytes next;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_spare.empty() && m_buffers < kInFlight)
            ++m_buffers; // made below, outside the lock
        else {
            waitForWriter(lock, [this] { return !m_spare.empty(); });
            next = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    queue(std::move(m_buf), m_used, false);
    if (next.empty())
        next.resize(kBufferSize);
    m_buf = std::move(next);
    m_used = 0;
}

void KoDwgOutFile::writeSummed(KoDwgBytes& bytes, std::size_t used, std::uint32_t crc)
{
    if (!m_fp)
        return;
    used = std::min(used, bytes.size());
    m_written += used;
    flushBuffer();
    m_crc = dwgChecksumJoin(m_crc, crc, used);
    if (!startWriter()) {
        if (!m_failed)
            m_failed = !writeAll(::fileno(m_fp), bytes.data(), used);
        return;
    }
    queue(std::move(bytes), used, true);
    std::lock_guard<std::mutex> lock(m_mutex);
    bytes.clear();
    if (!m_spareRuns.empty()) {
        bytes = std::move(m_spareRuns.back());
        m_spareRuns.pop_back();
    }
}

std::uint32_t KoDwgOutFile::checksum() const
{
    return dwgChecksum(m_buf.data(), m_used, m_crc);
}

void KoDwgOutFile::writeSlow(const void* data, std::size_t n)
{
    if (!m_fp)
        return;
    const auto* p = static_cast<const unsigned char*>(data);
    m_written += n;
    while (n) {
        if (m_used == m_buf.size())
            flushBuffer();
        std::size_t k = std::min(n, m_buf.size() - m_used);
        std::memcpy(m_buf.data() + m_used, p, k);
        m_used += k;
        p += k;
        n -= k;
    }
}

unsigned char* KoDwgOutFile::roomSlow(std::size_t n)
{
    if (!m_fp) {
        // Nothing will be written: the same bytes serve again.
        if (m_buf.size() < n)
            m_buf.resize(n);
        m_used = 0;
        return m_buf.data();
    }
    flushBuffer();
    return m_buf.data();
}

Kova::ErrorStatus KoDwgOutFile::commit(bool backup)
{
    if (!m_fp)
        return Kova::eFileAccessErr;
    // The thread writes what it holds and ends; the last buffer, seldom full, is written here.
    stopWriter();
    if (m_used && !m_failed)
        m_failed = !writeAll(::fileno(m_fp), m_buf.data(), m_used);
    m_used = 0;
    bool ok = !m_failed && std::fflush(m_fp) == 0 && !std::ferror(m_fp);
    ok = std::fclose(m_fp) == 0 && ok;
    m_fp = nullptr;
    if (!ok) {
        discard();
        return Kova::eFileAccessErr;
    }
    bool backedUp = false;
    if (backup && ::access(m_target.c_str(), F_OK) == 0) {
        std::string bak = m_target;
        std::size_t slash = bak.rfind('/');
        std::size_t dot = bak.rfind('.');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            bak.erase(dot);
        bak += ".bak";
        // A hard link keeps the old file reachable under its name until the rename replaces it.
        ::unlink(bak.c_str());
        if (::link(m_target.c_str(), bak.c_str()) != 0) {
            discard();
            return Kova::eFileAccessErr;
        }
        backedUp = true;
    }
    // A backup keeps the old file: only a file that goes with the rename is worth holding.
    const int replaced = backedUp ? -1 : holdReplaced(m_target);
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        if (replaced >= 0)
            ::close(replaced);
        discard();
        return Kova::eFileAccessErr;
    }
    m_temp.clear();
    letGo(replaced);
    return Kova::eOk;
}

// ---------------------------------------------------------------------------------------------------------

KoDwgInFile::~KoDwgInFile()
{
    if (m_fp)
        std::fclose(m_fp);
}

Kova::ErrorStatus KoDwgInFile::open(const std::wstring& path)
{
    std::string p = nativePathUtf8(path.c_str());
    struct stat st {};
    if (p.empty() || ::stat(p.c_str(), &st) != 0)
        return Kova::eFileNotFound;
    if (!S_ISREG(st.st_mode))
        return Kova::eFileAccessErr;
    m_fp = std::fopen(p.c_str(), "rb");
    if (!m_fp)
        return Kova::eFileAccessErr;
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_pos = 0;
    m_begin = m_end = m_crcFrom = 0;
    m_crc = 0;
    m_buf.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, std::max<std::uint64_t>(m_size, 1))));
    return Kova::eOk;
}

void KoDwgInFile::checksumConsumed() const
{
    if (m_begin > m_crcFrom) {
        if (m_summing)
            m_crc = dwgChecksum(m_buf.data() + m_crcFrom, m_begin - m_crcFrom, m_crc);
        m_crcFrom = m_begin;
    }
}

std::uint32_t KoDwgInFile::checksum() const
{
    checksumConsumed();
    return m_crc;
}

bool KoDwgInFile::fill(std::size_t wanted)
{
    checksumConsumed();
    m_crcFrom = 0;
    if (m_begin > 0 && m_begin < m_end)
        std::memmove(m_buf.data(), m_buf.data() + m_begin, m_end - m_begin);
    m_end -= m_begin;
    m_begin = 0;
    // Never past the size the file had when opened: a file that grows meanwhile cannot make the
    // buffer hold more than remaining() says.
    const std::uint64_t unbuffered = m_size - m_pos - m_end;
    // A step at a time, the buffer's whole only for what a record needs: the bytes then stay in
    // the processor's cache between the system's copy and the caller's look at them, and a small
    // read touches little of the buffer's fresh memory.
    const auto want = static_cast<std::size_t>(
        std::min<std::uint64_t>(std::min(m_buf.size() - m_end, std::max(kFillStep, wanted > m_end ? wanted - m_end : 0)), unbuffered));
    std::size_t got = want ? std::fread(m_buf.data() + m_end, 1, want, m_fp) : 0;
    m_end += got;
    return got > 0;
}

bool KoDwgInFile::readSlow(void* data, std::size_t n)
{
    if (!m_fp || n > remaining())
        return false;
    auto* out = static_cast<unsigned char*>(data);
    std::size_t left = n;
    while (left) {
        if (m_begin == m_end && !fill())
            return false;
        std::size_t k = std::min(left, m_end - m_begin);
        std::memcpy(out, m_buf.data() + m_begin, k);
        m_begin += k;
        out += k;
        left -= k;
    }
    m_pos += n;
    return true;
}

bool KoDwgInFile::skipSlow(std::uint64_t n)
{
    if (!m_fp || n > remaining())
        return false;
    while (n) {
        if (m_begin == m_end && !fill())
            return false;
        const auto k = static_cast<std::size_t>(std::min<std::uint64_t>(n, m_end - m_begin));
        m_begin += k;
        m_pos += k;
        n -= k;
    }
    return true;
}

bool KoDwgInFile::readAt(void* data, std::size_t n, std::uint64_t offset) const
{
    if (!m_fp || offset > m_size || n > m_size - offset)
        return false;
    const int fd = ::fileno(m_fp);
    auto* out = static_cast<unsigned char*>(data);
    while (n) {
        const ssize_t got = ::pread(fd, out, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        offset += static_cast<std::uint64_t>(got);
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

const unsigned char* KoDwgInFile::peekSlow(std::size_t n)
{
    if (!m_fp || n > remaining() || !fitsBuffer(n))
        return nullptr;
    while (m_end - m_begin < n)
        if (!fill(n))
            return nullptr;
    return m_buf.data() + m_begin;
}

const unsigned char* KoDwgInFile::view(std::size_t n)
{
    const unsigned char* p = peek(n);
    if (p) {
        m_begin += n;
        m_pos += n;
    }
    return p;
}

} // namespace kohost
