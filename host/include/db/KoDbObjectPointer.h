// Opening objects by id, and the scoped pointer that closes them.
#pragma once

#include "db/KoDbObject.h"

#include <exception>
#include <type_traits>
#include <utility>

class KoDbEntity;

// Opens the object: 0, or 16 (null id), 13 (no such object), 80 (erased, unless openErased),
// 83 (already open for write), 82 (open for write asked while open for read),
// 87 (entity on a locked layer, for write).
Kova::ErrorStatus kodbOpenObject(KoDbObject*& obj, KoDbObjectId id, KoDb::OpenMode mode, bool openErased = false);
// Also 46 when the object is not of class T (the object is then left closed).
template <class T>
    requires(std::is_base_of_v<KoDbObject, T> && !std::is_same_v<T, KoDbObject>)
Kova::ErrorStatus kodbOpenObject(T*& obj, KoDbObjectId id, KoDb::OpenMode mode, bool openErased = false)
{
    obj = nullptr;
    KoDbObject* o = nullptr;
    if (Kova::ErrorStatus es = kodbOpenObject(o, id, mode, openErased))
        return es;
    if (!o->isKindOf(T::desc())) {
        o->close();
        return Kova::eNotThatKindOfClass;
    }
    obj = static_cast<T*>(o);
    return Kova::eOk;
}
Kova::ErrorStatus kodbOpenKoDbEntity(KoDbEntity*& ent, KoDbObjectId id, KoDb::OpenMode mode, bool openErased = false);
// Opens for write even when the entity's layer is locked.
Kova::ErrorStatus kodbOpenObjectOnLockedLayerForWrite(KoDbObject*& obj, KoDbObjectId id, bool openErased = false);

template <class T = KoDbObject>
class KoDbObjectPointer {
public:
    KoDbObjectPointer() = default;
    KoDbObjectPointer(KoDbObjectId id, KoDb::OpenMode mode, bool openErased = false) { open(id, mode, openErased); }
    // Takes over an object outside a database; it is deleted with the pointer unless handed on.
    explicit KoDbObjectPointer(T* nonDbObject) : m_obj(nonDbObject), m_status(Kova::eOk) {}
    // The object is closed even when a reactor throws as it closes: the exception passes on, unless
    // the scope is being left by one, which then stands. Counted against the exceptions on their way
    // when the pointer was made, so that one made inside a destructor that unwinding runs still passes
    // its own on.
    ~KoDbObjectPointer() noexcept(false)
    {
        try {
            release();
        } catch (...) {
            if (std::uncaught_exceptions() <= m_exceptions)
                throw;
        }
    }
    KoDbObjectPointer(const KoDbObjectPointer&) = delete;
    KoDbObjectPointer& operator=(const KoDbObjectPointer&) = delete;

    Kova::ErrorStatus open(KoDbObjectId id, KoDb::OpenMode mode, bool openErased = false)
    {
        release();
        m_status = kodbOpenObject(m_obj, id, mode, openErased);
        return m_status;
    }
    Kova::ErrorStatus openStatus() const { return m_status; }
    Kova::ErrorStatus close()
    {
        if (!m_obj)
            return Kova::eNullObjectPointer;
        m_status = Kova::eNotOpenForRead;
        return release();
    }
    // Hands the object over: it stays open (or, outside a database, owned by the caller).
    T* release_ownership()
    {
        T* o = m_obj;
        m_obj = nullptr;
        m_status = Kova::eNullObjectPointer;
        return o;
    }
    T* object() const { return m_obj; }
    T* operator->() const { return m_obj; }
    operator T*() const { return m_obj; }
    explicit operator bool() const { return m_obj != nullptr; }

private:
    // Lets go of the object first, so that a close a reactor's throw interrupts is not tried again.
    Kova::ErrorStatus release()
    {
        T* o = std::exchange(m_obj, nullptr);
        if (!o)
            return Kova::eOk;
        if (o->objectId().isNull()) {
            delete o;
            return Kova::eOk;
        }
        return o->close();
    }
    T* m_obj = nullptr;
    Kova::ErrorStatus m_status = Kova::eNullObjectPointer;
    int m_exceptions = std::uncaught_exceptions();
};

using KoDbEntityPointer = KoDbObjectPointer<KoDbEntity>;
