// A shared, reference-counted pointer to an object the holders own together; the last one
// deletes it.
#pragma once

#include <memory>

template <class T> class OxaRefPtr {
public:
    OxaRefPtr() = default;
    // Takes ownership of p (null allowed).
    explicit OxaRefPtr(T* p) { reset(p); }

    T* get() const { return m_ptr.get(); }
    T* operator->() const { return m_ptr.get(); }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool isNull() const { return m_ptr == nullptr; }
    // Drops this holder's share and, when given, takes ownership of p. Holding nothing takes no
    // count: one made for a null pointer would be a holder counted, and an allocation each time.
    void reset(T* p = nullptr)
    {
        if (p)
            m_ptr.reset(p);
        else
            m_ptr.reset();
    }
    long refCount() const { return m_ptr.use_count(); }

private:
    std::shared_ptr<T> m_ptr;
};
