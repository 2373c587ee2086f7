// The one host of this process. It owns the state of every host area
// (runtime classes, databases, editor, documents, registry, ...), so that
// resetting the host gives a test a clean process-like state.
#pragma once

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
    template <class T>
    T& area()
    {
        if (KoHostArea* a = find(typeid(T)))
            return static_cast<T&>(*a);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        add(typeid(T), std::move(owned));
        return ref;
    }

    template <class T>
    T* findArea()
    {
        return static_cast<T*>(find(typeid(T)));
    }

private:
    KoHost() = default;
    ~KoHost();
    KoHostArea* find(std::type_index t) const;
    void add(std::type_index t, std::unique_ptr<KoHostArea> a);

    struct Slot {
        std::type_index type;
        std::unique_ptr<KoHostArea> area;
    };
    std::vector<Slot> m_areas; // creation order
};

} // namespace kohost
