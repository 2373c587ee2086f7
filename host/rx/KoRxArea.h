// Per-host state of the runtime-class area (internal to host/rx).
#pragma once

#include "KoHost.h"
#include "rx/KoRxClass.h"
#include "rx/KoRxSystem.h"

#include <memory>
#include <vector>

namespace kohost {

struct KoRxArea : KoHostArea {
    KoRxArea();
    ~KoRxArea() override;

    KoRxDictionary* sysRegistry = nullptr; // owns every entry
    KoRxDictionary* classDictionary = nullptr;
    // Classes deleted while the host runs, kept for what still points at them.
    std::vector<std::unique_ptr<KoRxClass>> retiredClasses;
    // Classes whose definition went with its module: loaded again, the definition takes them over.
    std::vector<const KoRxClass*> orphanedClasses;
    KoAbortHandler abortHandler = nullptr;
    bool classesRegistered = false;
};

// The current host's area, with every statically defined class registered.
KoRxArea& rxArea();
// The area when it exists; never creates one.
KoRxArea* findRxArea();
// Invalidates every cached descriptor (a class was removed, or the dictionary is going).
void bumpClassGeneration(bool live);

} // namespace kohost
