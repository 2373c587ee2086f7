// Freed memory given back to the system once for a run of large drawings made and freed in turn.
#pragma once

#include <memory>

class KoDbDatabase;

namespace kohost {

// A large drawing freed, or a large file read, gives the memory the C library keeps freed back to
// the system. While a hold lives that waits, and happens once as the last hold goes: a road that
// frees a large drawing to make the next (a copy saved and read back) would otherwise give the
// memory back only to take it again, every page faulted in and cleared anew. Holds are counted
// for the whole process.
class KoDbFreedMemoryHold {
public:
    KoDbFreedMemoryHold();
    ~KoDbFreedMemoryHold();
    KoDbFreedMemoryHold(const KoDbFreedMemoryHold&) = delete;
    KoDbFreedMemoryHold& operator=(const KoDbFreedMemoryHold&) = delete;
};

// While one lives, the main heap's growth is advised for transparent huge pages as it happens and
// faulted in on a helper thread ahead of its use, and the heaps grow in large steps: a road that
// makes a large drawing on the calling thread would otherwise fault every fresh page in on that
// thread, one small page at a time. Faulting in never changes what the memory holds. Where the
// system gives huge pages only to advised memory (and the C library does not advise already), the
// advice is taken back as the last one goes; elsewhere it does nothing. Counted for the whole
// process, like the holds.
class KoDbFreshMemory {
public:
    KoDbFreshMemory();
    ~KoDbFreshMemory();
    KoDbFreshMemory(const KoDbFreshMemory&) = delete;
    KoDbFreshMemory& operator=(const KoDbFreshMemory&) = delete;

    // For a thread other than the first that makes much while one lives (the host's kept threads,
    // as they take a job): advises the thread's heap too, once a road.
    static void adviseThisThreadsHeap() noexcept;
    // Whether one does anything here; whether a thread's heap is advised too (only the C library's
    // own heaps are known to lie where that looks).
    static bool advises();
    static bool advisesThreadHeaps();
    // Deals at once with the growth the helper has not seen yet (for the tests).
    static void catchUp();
};

// Deletes drawings as `delete` does, everyone told and everything freed that anyone could reach,
// save that the objects of a large drawing that the host's kept threads may free (its plainest
// classes, see freeObjects) are left to a thread of this object's own while the caller goes on.
// They go by wait() or the destructor, which then gives the memory back as a large drawing's
// delete would: within a hold, once as it goes.
class KoDbDrawingFreeing {
public:
    KoDbDrawingFreeing();
    ~KoDbDrawingFreeing();
    KoDbDrawingFreeing(const KoDbDrawingFreeing&) = delete;
    KoDbDrawingFreeing& operator=(const KoDbDrawingFreeing&) = delete;

    // Once the drawing freed before has gone.
    void free(KoDbDatabase* db);
    // Until the thread's part is done; what it had to leave goes here, in handle order.
    void wait();

private:
    struct Work;
    std::unique_ptr<Work> m_work;
};

// How often freed memory was given back to the system (for the tests of the holds).
unsigned long freedMemoryReturns();

} // namespace kohost
