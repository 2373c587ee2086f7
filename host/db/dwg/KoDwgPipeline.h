// Worker threads for saving and reading large drawing files: the caller fills batches in file order,
// workers file or parse them, and the caller takes them back in the same order, so that what ends up
// in the file or the database (and the first error) does not depend on which worker was quicker.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <vector>

#include "db/file/KoDwgStream.h"

class KoRxClass;

namespace kohost {

// Where the objects of a class are filed when a large drawing is saved or read on several threads:
// on workers (their filing touches the object alone), on the caller's thread (the host's own
// structure, whose reading may look at an owner), or not beside others at all (the whole file is
// then saved or read on one thread: a class of a module may do anything while filed).
enum class KoDwgFilingPlace { kWorkers, kCaller, kAlone };
KoDwgFilingPlace dwgFilingPlace(const KoRxClass* cls);
// The same for a save, where a block's record, which only reads its own fields, is filed on workers:
// a drawing of many blocks (an export makes one per object) would otherwise wait for every worker
// at each of them.
KoDwgFilingPlace dwgSavingPlace(const KoRxClass* cls);

// How many threads one save or read may use, the caller's among them: MORVIK_FILE_THREADS when set
// (1 keeps everything on the caller's thread), else the processors there are, at most 8.
unsigned dwgFileThreads();
// Tells what dwgLastSaveThreads / dwgLastReadThreads answer.
void dwgNoteThreads(bool saving, unsigned threads);

// While one lives, workers may make many objects at once (a pipeline's do, reading a file). The C
// library grows a thread's heap a few pages at a time, each time changing the protection of the
// pages, which holds up every other thread's page faults meanwhile: heaps made while one lives are
// made whole at once. The padding is the library's default again once the last one is gone.
class KoDwgHeapPadding {
public:
    KoDwgHeapPadding();
    ~KoDwgHeapPadding();
    KoDwgHeapPadding(const KoDwgHeapPadding&) = delete;
    KoDwgHeapPadding& operator=(const KoDwgHeapPadding&) = delete;
};

// Waking a sleeping thread costs the waker more than filing a few dozen objects (on a virtual
// machine, a message to another processor), so the caller wakes a worker only when none is awake:
// a worker that takes a batch and sees more waiting wakes the next one itself. With `callerWorks`,
// a caller waiting for its oldest batch works those still queued instead, as worker number
// `workers` (the count asked for, which no thread has); it then wakes sleeping workers only for a
// few batches at once, since a worker woken for each batch as it comes would cost the caller more
// than the batch.
template <class Batch>
class KoDwgPipeline {
public:
    using Work = std::function<void(Batch&, unsigned worker)>;

    // `workers` threads (none when none can be had: work then runs in submit), and at most `depth`
    // batches out at a time, so that memory stays bounded however large the file.
    KoDwgPipeline(unsigned workers, std::size_t depth, Work work, bool callerWorks = false)
        : m_depth(depth ? depth : 1), m_work(std::move(work)), m_callerIndex(workers), m_callerWorks(callerWorks),
          m_burst(callerWorks ? std::max<std::size_t>(2, m_depth / 4) : 1)
    {
        for (unsigned i = 0; i < workers; ++i) {
            auto task = std::make_unique<KoDwgTask>();
            {
                // Counted awake until it first waits: it looks at the queue before it sleeps.
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_awake;
                ++m_workers;
            }
            if (!task->start([this, i] { loop(i); }, "dwg-worker")) {
                std::lock_guard<std::mutex> lock(m_mutex);
                --m_awake;
                --m_workers;
                break;
            }
            m_threads.push_back(std::move(task));
        }
    }
    KoDwgPipeline(const KoDwgPipeline&) = delete;
    KoDwgPipeline& operator=(const KoDwgPipeline&) = delete;
    ~KoDwgPipeline()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_workWake.notifyAll();
        for (auto& t : m_threads)
            t->wait();
    }

    bool full() const { return m_order.size() >= m_depth; }
    bool empty() const { return m_order.empty(); }
    // A batch to fill; the caller takes the oldest back first while full().
    Batch& take()
    {
        if (m_spare.empty())
            return *m_all.emplace_back(std::make_unique<Batch>());
        Batch* b = m_spare.back();
        m_spare.pop_back();
        return *b;
    }
    void submit(Batch& b)
    {
        m_order.push_back(&b);
        if (m_threads.empty()) {
            m_work(b, 0);
            m_done.push_back(&b);
            return;
        }
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(&b);
            wake = m_awake == 0 && m_queue.size() >= m_burst;
        }
        if (wake)
            m_workWake.notifyOne();
    }
    // The oldest batch out, once its work is done; hand it back with recycle().
    Batch& oldest()
    {
        Batch* b = m_order.front();
        m_order.pop_front();
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!isDone(b)) {
            if (m_callerWorks && !m_queue.empty()) {
                Batch* mine = m_queue.front();
                m_queue.pop_front();
                lock.unlock();
                m_work(*mine, m_callerIndex);
                lock.lock();
                m_done.push_back(mine);
                continue;
            }
            m_waiting = b;
            m_doneWake.wait(lock, [&] { return isDone(b); });
            m_waiting = nullptr;
        }
        std::erase(m_done, b);
        return *b;
    }
    void recycle(Batch& b) { m_spare.push_back(&b); }

private:
    bool isDone(const Batch* b) const
    {
        for (const Batch* d : m_done)
            if (d == b)
                return true;
        return false;
    }
    void loop(unsigned worker)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (!m_stop && m_queue.empty()) {
                --m_awake;
                m_workWake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
                ++m_awake;
            }
            if (m_queue.empty())
                return;
            Batch* b = m_queue.front();
            m_queue.pop_front();
            const bool more = !m_queue.empty() && m_awake < m_workers;
            lock.unlock();
            if (more)
                m_workWake.notifyOne();
            m_work(*b, worker);
            lock.lock();
            m_done.push_back(b);
            // Only the batch the caller waits for wakes it.
            if (b == m_waiting)
                m_doneWake.notifyOne();
        }
    }

    const KoDwgHeapPadding m_padding; // before the threads, whose heaps it concerns
    const std::size_t m_depth;
    const Work m_work;
    const unsigned m_callerIndex;
    const bool m_callerWorks;
    const std::size_t m_burst; // batches queued before a sleeping worker is woken
    std::vector<std::unique_ptr<Batch>> m_all;
    std::vector<Batch*> m_spare;
    std::deque<Batch*> m_order; // out, oldest first (the caller's thread only)
    std::mutex m_mutex;
    KoDwgWake m_workWake; // workers wait here for batches
    KoDwgWake m_doneWake; // the caller waits here for the oldest batch
    const Batch* m_waiting = nullptr;
    std::deque<Batch*> m_queue;  // waiting for a worker
    std::vector<Batch*> m_done;  // worked, not taken back yet
    std::size_t m_awake = 0;     // workers not waiting for a batch
    std::size_t m_workers = 0;   // started
    bool m_stop = false;
    std::vector<std::unique_ptr<KoDwgTask>> m_threads; // the workers, on threads kept between files
};

} // namespace kohost
