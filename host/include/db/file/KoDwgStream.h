// Buffered drawing-file streams: an output file that replaces its target
// only when everything was written, and an input file that checks every
// length it is asked for against what is left.
#pragma once

#include "KoStatus.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class KoDbDatabase;

namespace kohost {

// Bytes whose room is not cleared when made: a file buffer is written before it is read, and
// clearing a fresh megabyte costs as much as writing it to the file.
template <class T>
struct KoDwgUnclearedAllocator : std::allocator<T> {
    KoDwgUnclearedAllocator() = default;
    template <class U>
    KoDwgUnclearedAllocator(const KoDwgUnclearedAllocator<U>&) noexcept {}
    // Only the construction without a value is changed; a vector's copies construct as usual.
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
};
using KoDwgBytes = std::vector<unsigned char, KoDwgUnclearedAllocator<unsigned char>>;

// A wake-up for one side of a hand-over between threads that share a mutex: the waiting side
// checks its condition under the lock and, while it does not hold, waits for the other side to
// move a count on. A condition variable's signal may wait for the thread it woke before to run,
// which on a busy machine held the signalling thread up at nearly every hand-over; this one never
// waits.
class KoDwgWake {
public:
    template <class Pred>
    void wait(std::unique_lock<std::mutex>& lock, Pred pred)
    {
        while (!pred()) {
            // A change made under the lock after this look moves the count on, so none is missed.
            const std::uint32_t seen = m_count.load(std::memory_order_acquire);
            lock.unlock();
            m_count.wait(seen, std::memory_order_acquire);
            lock.lock();
        }
    }
    // After the change, made under the lock.
    void notifyOne()
    {
        m_count.fetch_add(1, std::memory_order_release);
        m_count.notify_one();
    }
    void notifyAll()
    {
        m_count.fetch_add(1, std::memory_order_release);
        m_count.notify_all();
    }

private:
    std::atomic<std::uint32_t> m_count{0};
};

// CRC-32C (Castagnoli, reflected polynomial 0x82F63B78), continued from `crc`.
std::uint32_t dwgChecksum(const void* data, std::size_t n, std::uint32_t crc = 0);
// The same without the processor's CRC instruction (what dwgChecksum falls back on).
std::uint32_t dwgChecksumPortable(const void* data, std::size_t n, std::uint32_t crc = 0);
// The checksum of two runs of bytes one after the other, from the checksums each has alone, so
// that runs summed on different threads join in file order.
std::uint32_t dwgChecksumJoin(std::uint32_t first, std::uint32_t second, std::uint64_t secondSize);

// How many threads the last drawing file saved or read in this host used (0 before the first).
unsigned dwgLastSaveThreads();
unsigned dwgLastReadThreads();
// The same for the last whole-drawing copy (wblock of everything).
unsigned dwgLastCopyThreads();
void dwgNoteCopyThreads(unsigned threads);

// Work run on a thread of the host's own, kept between drawing files: starting a thread costs about
// as much as filing a few hundred objects, and each large save or read wants several. A thread left
// idle for a few seconds ends. The task waits for its work when it goes.
class KoDwgTask {
public:
    KoDwgTask() = default;
    KoDwgTask(const KoDwgTask&) = delete;
    KoDwgTask& operator=(const KoDwgTask&) = delete;
    ~KoDwgTask() { wait(); }

    // Runs fn on a thread named `name` (at most 15 characters); false, and nothing run, when no
    // thread can be had or the task already runs.
    bool start(std::function<void()> fn, const char* name);
    bool running() const { return m_started; }
    // Until fn has returned; at once when it was not started.
    void wait();

    struct Job;

private:
    std::shared_ptr<Job> m_job;
    bool m_started = false;
};

// Threads the host started for drawing files so far (those kept and used again are not counted again).
std::uint64_t dwgThreadsStarted();

// How often saves of the drawing made room afresh for the graphics they keep for the next save.
std::uint64_t dwgGraphicsCacheRebuilds(const KoDbDatabase* db);

class KoDwgOutFile {
public:
    KoDwgOutFile() = default;
    KoDwgOutFile(const KoDwgOutFile&) = delete;
    KoDwgOutFile& operator=(const KoDwgOutFile&) = delete;
    // An uncommitted file is removed; the target stays as it was.
    ~KoDwgOutFile();

    // Refuses a target that is a folder or a read-only file, and a folder where no file can be made.
    Kova::ErrorStatus open(const std::wstring& target);
    void write(const void* data, std::size_t n)
    {
        // Every object writes a few small pieces: those that fit go straight into the buffer.
        if (n <= m_buf.size() - m_used && m_fp) {
            if (n)  // an empty piece may come with a null pointer, which memcpy must not see
                std::memcpy(m_buf.data() + m_used, data, n);
            m_used += n;
            m_written += n;
            return;
        }
        writeSlow(data, n);
    }
    template <class T>
    void writeValue(T v)
    {
        write(&v, sizeof v);
    }
    // Room for n bytes (at most kRoomMax) at the end of the buffer, to be filled in place; take(k)
    // then writes the first k of them. Before open() and after a failed one they go nowhere.
    static constexpr std::size_t kRoomMax = 64 * 1024;
    unsigned char* room(std::size_t n)
    {
        if (n <= m_buf.size() - m_used && m_fp)
            return m_buf.data() + m_used;
        return roomSlow(n);
    }
    void take(std::size_t k)
    {
        m_used += k;
        m_written += k;
    }
    // Hands over a run of bytes whose checksum (from 0) the caller made, to be written after what
    // came before, without copying; `bytes` gets room written before in exchange (or none).
    void writeSummed(KoDwgBytes& bytes, std::size_t used, std::uint32_t crc);
    std::uint64_t written() const { return m_written; }
    // Of everything written so far.
    std::uint32_t checksum() const;
    // Flushes and puts the file in place of the target; with `backup` an existing target
    // is kept beside it with the extension ".bak".
    Kova::ErrorStatus commit(bool backup);

private:
    void writeSlow(const void* data, std::size_t n);
    unsigned char* roomSlow(std::size_t n);
    void flushBuffer();
    bool startWriter();
    // Queues a piece for the writer thread, waiting while too many are out.
    void queue(KoDwgBytes&& bytes, std::size_t used, bool run);
    // Under the lock, until pred holds; the writer is told to write what it holds meanwhile.
    template <class Pred>
    void waitForWriter(std::unique_lock<std::mutex>& lock, Pred pred);
    void stopWriter();
    void writerLoop();
    // The writer writes once this much waits: a file written in calls of a batch's size each
    // takes about twice as long as in calls of a megabyte (the system's pages for it come in
    // larger pieces). The callers' runs are written at half their limit, so that none waits for
    // room that stays queued.
    bool enoughQueued() const { return m_queuedBytes >= kWriteAtOnce || m_runsQueued >= kRunsQueued / 2; }
    void discard();

    std::FILE* m_fp = nullptr;
    std::string m_target, m_temp;
    KoDwgBytes m_buf;
    std::size_t m_used = 0;
    std::uint64_t m_written = 0;
    bool m_failed = false;
    // Full buffers are written in order by a thread of the file's own while the next one
    // fills, so that objects are filed while the system copies the bytes before them. The thread
    // starts with the first full buffer: a file smaller than one is written on the caller's thread.
    struct Piece {
        KoDwgBytes bytes;
        std::size_t used = 0;
        bool run = false; // the caller's run, whose room goes back to the caller
    };
    static constexpr std::size_t kInFlight = 2;      // full buffers
    static constexpr std::size_t kRunsQueued = 16;   // the callers' runs out: the next ones queue while a call writes
    static constexpr std::size_t kWriteAtOnce = std::size_t{1} << 20;
    std::size_t m_queuedBytes = 0;                   // in m_queue
    bool m_flush = false;                            // the caller waits: write what is queued
    std::deque<Piece> m_queue;                       // oldest first
    std::vector<KoDwgBytes> m_spare; // written buffers, to fill again
    std::vector<KoDwgBytes> m_spareRuns; // written runs' room, for the caller
    std::size_t m_buffers = 1;                       // made so far, m_buf among them
    std::size_t m_runsQueued = 0;
    // Of everything handed over, summed here as it goes: the writer thread, which the system's copy
    // of a large file keeps busy throughout, only writes.
    std::uint32_t m_crc = 0;
    bool m_stop = false;
    std::mutex m_mutex;
    KoDwgWake m_writerWake; // the writer waits for pieces or the end
    KoDwgWake m_callerWake; // the caller waits for room
    KoDwgTask m_writer;
};

class KoDwgInFile {
public:
    KoDwgInFile() = default;
    KoDwgInFile(const KoDwgInFile&) = delete;
    KoDwgInFile& operator=(const KoDwgInFile&) = delete;
    ~KoDwgInFile();

    Kova::ErrorStatus open(const std::wstring& path);
    std::uint64_t size() const { return m_size; }
    std::uint64_t remaining() const { return m_size - m_pos; }
    // False (and nothing read) when fewer than n bytes are left or the read fails.
    bool read(void* data, std::size_t n)
    {
        if (n <= m_end - m_begin && m_fp) {
            if (n)  // an empty buffer has no data pointer, and memcpy must not see null
                std::memcpy(data, m_buf.data() + m_begin, n);
            m_begin += n;
            m_pos += n;
            return true;
        }
        return readSlow(data, n);
    }
    template <class T>
    bool readValue(T& v)
    {
        return read(&v, sizeof v);
    }
    // The next n bytes where they lie in the buffer, consumed; they stay valid until the next
    // read or view. Null when fewer are left, the read fails, or n is more than the buffer holds
    // (fitsBuffer() tells the last case, where the caller reads them into room of its own).
    const unsigned char* view(std::size_t n);
    // As view(), but nothing is consumed.
    const unsigned char* peek(std::size_t n)
    {
        // Every record is looked at: what the buffer holds is answered here.
        if (n <= m_end - m_begin && m_fp)
            return m_buf.data() + m_begin;
        return peekSlow(n);
    }
    bool fitsBuffer(std::size_t n) const { return n <= m_buf.size(); }
    // What the buffer holds from here on, unconsumed (`n` bytes of it), read nothing more.
    const unsigned char* buffered(std::size_t& n) const
    {
        n = m_fp ? m_end - m_begin : 0;
        return m_buf.data() + m_begin;
    }
    // Consumes n bytes unseen (they still count in the checksum); false as read() would be.
    bool skip(std::uint64_t n)
    {
        if (n <= m_end - m_begin && m_fp) {
            m_begin += static_cast<std::size_t>(n);
            m_pos += n;
            return true;
        }
        return skipSlow(n);
    }
    // Bytes consumed so far.
    std::uint64_t position() const { return m_pos; }
    // n bytes at a file offset, past the buffer and without moving: safe on several threads at once.
    bool readAt(void* data, std::size_t n, std::uint64_t offset) const;
    // Of everything read so far, or since takeChecksum().
    std::uint32_t checksum() const;
    // The checksum of what was summed since the last call; summing starts afresh.
    std::uint32_t takeChecksum()
    {
        checksumConsumed();
        const std::uint32_t crc = m_crc;
        m_crc = 0;
        return crc;
    }
    // Bytes consumed while paused are left out of the checksum: another thread sums them.
    void pauseChecksum()
    {
        checksumConsumed();
        m_summing = false;
    }
    void resumeChecksum()
    {
        m_crcFrom = m_begin;
        m_summing = true;
    }

private:
    bool readSlow(void* data, std::size_t n);
    const unsigned char* peekSlow(std::size_t n);
    bool skipSlow(std::uint64_t n);
    // Reads on at the buffer's end, at least `wanted` bytes from where the caller is when the
    // file holds them.
    bool fill(std::size_t wanted = 0);
    static constexpr std::size_t kFillStep = 256 << 10;
    void checksumConsumed() const;

    std::FILE* m_fp = nullptr;
    KoDwgBytes m_buf;
    std::size_t m_begin = 0, m_end = 0;
    std::uint64_t m_size = 0, m_pos = 0;
    // The checksum covers the buffer up to m_crcFrom; the rest is added when asked or refilled.
    mutable std::size_t m_crcFrom = 0;
    mutable std::uint32_t m_crc = 0;
    bool m_summing = true;
};

} // namespace kohost
