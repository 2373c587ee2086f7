// Root of every object the host knows by runtime class.
#pragma once

#include <cstddef>
#include <new>

#include "KoStatus.h"

class KoRxClass;

namespace KoRx {
// Result of KoRxObject::comparedTo.
enum Ordering : int {
    kLessThan = -1,
    kEqual = 0,
    kGreaterThan = 1,
    kNotOrderable = 2,
};
} // namespace KoRx

// Declares a runtime class inside its class body: desc(), cast(), rxInit() and the isA() override.
// The matching KORX_DEFINE / KORX_DEFINE_CREATABLE goes into the class's .cpp (see KoRxClass.h).
// Leaves the class body in the public section. Classes in an anonymous namespace need not use all
// three statics.
#define KORX_DECLARE(ClassName)                                                                          \
public:                                                                                                  \
    [[maybe_unused]] static KoRxClass* desc();                                                           \
    [[maybe_unused]] static ClassName* cast(const KoRxObject* obj);                                      \
    [[maybe_unused]] static void rxInit();                                                               \
    KoRxClass* isA() const override

class KoRxObject {
public:
    virtual ~KoRxObject();

    static KoRxClass* desc();
    static KoRxObject* cast(const KoRxObject* obj) { return const_cast<KoRxObject*>(obj); }
    static void rxInit();

    virtual KoRxClass* isA() const;
    // Default: a new object of the same class (its creation function) filled by copyFrom; null
    // when the class cannot be created by name or copyFrom refuses.
    virtual KoRxObject* clone() const;
    // Default: eNotApplicable (the class does not copy).
    virtual Kova::ErrorStatus copyFrom(const KoRxObject* other);
    // Default: identity.
    virtual bool isEqualTo(const KoRxObject* other) const;
    // Default: kNotOrderable.
    virtual KoRx::Ordering comparedTo(const KoRxObject* other) const;

    // The host's heap for runtime objects (parameter objects are allocated through these).
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void* operator new[](std::size_t size) { return ::operator new[](size); }
    static void operator delete(void* p) noexcept { ::operator delete(p); }
    static void operator delete[](void* p) noexcept { ::operator delete[](p); }

    bool isKindOf(const KoRxClass* cls) const;
    // The protocol extension object registered for protocolClass on this object's class or the
    // nearest parent that has one; null when none.
    KoRxObject* queryX(const KoRxClass* protocolClass) const;
    KoRxObject* x(const KoRxClass* protocolClass) const { return queryX(protocolClass); }

protected:
    KoRxObject() = default;
    KoRxObject(const KoRxObject&) = default;
    KoRxObject& operator=(const KoRxObject&) = default;
    // Hook for objects that answer protocol queries themselves; the default asks the class.
    virtual KoRxObject* subQueryX(const KoRxClass* protocolClass) const;
};
