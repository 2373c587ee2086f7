// Freed memory given back to the system once for a run of large drawings made and freed in turn.
#pragma once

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

// How often freed memory was given back to the system (for the tests of the holds).
unsigned long freedMemoryReturns();

} // namespace kohost
