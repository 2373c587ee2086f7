// The one host of this process. It owns the state of every host area
// (runtime classes, databases, editor, documents, registry, ...), so that
// resetting the host gives a test a clean process-like state.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace kohost {

// Base of the per-host state of one area. Areas are destroyed newest first.
class KoHostArea {
public:
    virtual ~KoHostArea() = default;
};

class KoHost {
public:
    KoHost(const KoHost&) = delete;
    KoHost& operator=(const KoHost&) = delete;

    // The current host; one is created on first use.
    static KoHost& instance();
    // Ends the current host (if any) and starts from nothing on next use.
    static void reset();
    static bool exists();
    // True while the host is being torn down; areas may skip notifications then.
    static bool shuttingDown();

    // The state of area T, created on first use. T derives from KoHostArea
    // and is default-constructible. Areas are told apart by their type's name across
    // the libraries (clang names a file-local type as any other): no two area types of
    // the project may share a name, file-local or not.
    // Asked on every notification: each thread keeps the last answer for T until an area comes or
    // goes in any host.
    template <class T>
    T& area()
    {
        struct Last {
            std::uint64_t generation = 0;
            KoHostArea* area = nullptr;
        };
        static thread_local Last last;
        if (last.area && last.generation == generation())
            return static_cast<T&>(*last.area);
        KoHostArea* a = find(typeid(T));
        if (!a) {
            auto owned = std::make_unique<T>();
            a = owned.get();
            add(typeid(T), std::move(owned));
        }
        last = Last{generation(), a};
        return static_cast<T&>(*a);
    }

    template <class T>
    T* findArea()
    {
        return static_cast<T*>(find(typeid(T)));
    }

private:
    KoHost() = default;
    // Changes whenever an area is added or removed.
    static std::uint64_t generation();
    ~KoHost();
    KoHostArea* find(std::type_index t) const;
    void add(std::type_index t, std::unique_ptr<KoHostArea> a);

    struct Slot {
        std::type_index type;
        std::unique_ptr<KoHostArea> area;
    };
    std::vector<Slot> m_areas; // creation order
};

// Tells each reactor of a list that is still on it when its turn comes: one may remove (and free)
// another or itself while it is told; one added meanwhile hears the next event.
template <class R, class Fn> void forEachStillListed(const std::vector<R*>& list, Fn&& fn)
{
    const std::vector<R*> copy = list;
    for (R* r : copy)
        if (std::find(list.begin(), list.end(), r) != list.end())
            fn(r);
}

// Tells the end of a notice pair (an abort, a failure) when the scope is left before settled():
// by an exception or an early return. A notice that throws then does not replace what is already
// on its way.
class KoNoticeOnExit {
public:
    explicit KoNoticeOnExit(std::function<void()> notice) : m_notice(std::move(notice)) {}
    KoNoticeOnExit(const KoNoticeOnExit&) = delete;
    KoNoticeOnExit& operator=(const KoNoticeOnExit&) = delete;
    ~KoNoticeOnExit()
    {
        if (!m_notice)
            return;
        try {
            m_notice();
        } catch (...) {
            // Already leaving by an exception or a status: the first one stands.
        }
    }
    void settled() { m_notice = nullptr; }

private:
    std::function<void()> m_notice;
};

// One of several steps that must all be taken whatever one of them throws: the first exception is
// kept in first, for the caller to pass on once every step is done.
template <class Fn> void keepFirstThrow(std::exception_ptr& first, Fn&& fn)
{
    try {
        fn();
    } catch (...) {
        if (!first)
            first = std::current_exception();
    }
}

// What a destructor does that may tell reactors (objects closed, a drawing freed): a throw there
// would end the program, so it is reported on the command line and the destructor goes on.
void reportDroppedThrow(const wchar_t* where) noexcept; // only inside a handler
template <class Fn> void tellInDestructor(const wchar_t* where, Fn&& fn) noexcept
{
    try {
        fn();
    } catch (...) {
        reportDroppedThrow(where);
    }
}

} // namespace kohost
