// The runtime-class members of the module's classes: the descriptor is found by name in the
// host's "ClassDictionary" and cached for the host it was found in.
#pragma once

#include "rx/KoRxClass.h"

namespace OxaCore {

struct RxClassCache {
    KoRxClass* cls = nullptr;
    unsigned long generation = 0;
};

// The class of that name in the current host, cached; null while it is not there.
KoRxClass* rxDesc(RxClassCache& cache, const wchar_t* name);
// Creates the class under its parent. A different class already holding the name while a
// descriptor is cached stops the host ("Class mismatch").
void rxInit(RxClassCache& cache, const wchar_t* name, const wchar_t* parentName,
            KoRxCreateFn create = nullptr, int proxyFlags = 0);

} // namespace OxaCore

// Declares desc, cast, rxInit and isA of a module class.
#define OXACORE_RX_DECLARE(ClassName)                                                                        \
public:                                                                                                      \
    static KoRxClass* desc();                                                                                \
    static ClassName* cast(const KoRxObject* obj);                                                           \
    static void rxInit();                                                                                    \
    KoRxClass* isA() const override

// Defines them for a class registered under ParentName with its creation function (or null)
// and proxy flags.
#define OXACORE_RX_DEFINE_PROXY(ClassName, ParentName, CreateFn, ProxyFlags)                                 \
    namespace {                                                                                              \
    OxaCore::RxClassCache gRxCache##ClassName;                                                               \
    }                                                                                                        \
    KoRxClass* ClassName::desc()                                                                             \
    {                                                                                                        \
        return OxaCore::rxDesc(gRxCache##ClassName, L## #ClassName);                                         \
    }                                                                                                        \
    ClassName* ClassName::cast(const KoRxObject* obj)                                                        \
    {                                                                                                        \
        KoRxClass* cls = desc();                                                                             \
        return obj && cls && obj->isKindOf(cls) ? static_cast<ClassName*>(const_cast<KoRxObject*>(obj))      \
                                                : nullptr;                                                   \
    }                                                                                                        \
    void ClassName::rxInit()                                                                                 \
    {                                                                                                        \
        OxaCore::rxInit(gRxCache##ClassName, L## #ClassName, L## #ParentName, CreateFn, ProxyFlags);         \
    }                                                                                                        \
    KoRxClass* ClassName::isA() const                                                                        \
    {                                                                                                        \
        return ClassName::desc();                                                                            \
    }

#define OXACORE_RX_DEFINE(ClassName, ParentName, CreateFn) OXACORE_RX_DEFINE_PROXY(ClassName, ParentName, CreateFn, 0)
