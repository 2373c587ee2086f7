// Process-wide identifier of a database object: a pointer to a stub that the object's database owns.
// Cheap to copy, comparable and hashable; valid while its database lives.
#pragma once

#include "KoResbuf.h"
#include "KoStatus.h"
#include "db/KoDbHandle.h"
#include "ge/KoArray.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class KoDbDatabase;
class KoDbObject;
class KoRxClass;

namespace kohost {
// What the stubs of one chunk share: its database and the handle of its first stub.
struct KoDbStubChunkHead {
    KoDbDatabase* db = nullptr;
    std::uint64_t base = 0;
};

// Owned by the database; outlives the object it names so that ids stay safe to ask. Stubs live in
// aligned chunks whose first slot is the chunk's head, so that a stub needs only its object: a
// drawing has one per object, and they add up.
struct KoDbStub {
    static constexpr std::size_t kChunkBytes = 8192;
    static constexpr std::uint64_t kPerChunk = kChunkBytes / 16 - 1;

    KoDbObject* object = nullptr; // null for a handle seen in a file before its object
    bool erased = false;
    bool used = false;
    // The object's class as a place in the database's list of classes (0: not known), so that
    // walks by class need not touch every object.
    std::uint16_t classSlot = 0;
    // The object has its block of rarely used state (extended data, extension dictionary,
    // reactors): walks after those pass the others by without touching them.
    bool hasExtras = false;

    KoDbDatabase* db() const { return head()->db; }
    std::uint64_t handle() const { return head()->base + static_cast<std::uint64_t>(this - first()); }

private:
    const KoDbStubChunkHead* head() const
    {
        return reinterpret_cast<const KoDbStubChunkHead*>(reinterpret_cast<std::uintptr_t>(this) &
                                                          ~std::uintptr_t{kChunkBytes - 1});
    }
    const KoDbStub* first() const { return reinterpret_cast<const KoDbStub*>(head() + 1); }
};
static_assert(sizeof(KoDbStub) == 16 && sizeof(KoDbStubChunkHead) == 16);
} // namespace kohost

class KoDbObjectId {
public:
    KoDbObjectId() = default;
    explicit KoDbObjectId(kohost::KoDbStub* stub) : m_stub(stub) {}

    static const KoDbObjectId kNull;

    bool isNull() const { return m_stub == nullptr; }
    void setNull() { m_stub = nullptr; }
    // Names an object that exists (erased or not).
    bool isValid() const { return m_stub && m_stub->object; }
    bool isErased() const { return m_stub && m_stub->erased; }
    // Erased, or owned (through its owners) by something erased: an entity of an erased block,
    // an entry of an erased dictionary, an attribute of an erased reference.
    bool isEffectivelyErased() const;
    // Resident means the object is in memory: always, while it exists.
    bool isResident() const { return isValid(); }

    KoDbDatabase* database() const { return m_stub ? m_stub->db() : nullptr; }
    KoDbDatabase* originalDatabase() const { return database(); }
    KoDbHandle handle() const { return m_stub ? KoDbHandle(m_stub->handle()) : KoDbHandle(); }
    KoRxClass* objectClass() const;
    // False when the object, known to exist, has no extended data, extension dictionary or
    // reactors; asked of the id alone, without reaching the object.
    bool kohostMayHaveExtras() const { return !m_stub || !m_stub->object || m_stub->hasExtras; }

    // A 64-bit value unique per object for the life of its database, for caches and maps.
    std::int64_t asOldId() const { return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(m_stub)); }

    kohost::KoDbStub* stub() const { return m_stub; }

    friend bool operator==(const KoDbObjectId& a, const KoDbObjectId& b) { return a.m_stub == b.m_stub; }
    // Within a database ids order by handle, so ordered sets walk objects in creation order.
    friend bool operator<(const KoDbObjectId& a, const KoDbObjectId& b)
    {
        if (!a.m_stub || !b.m_stub)
            return !a.m_stub && b.m_stub;
        if (a.m_stub->db() != b.m_stub->db())
            return std::less<const KoDbDatabase*>()(a.m_stub->db(), b.m_stub->db());
        if (a.m_stub->handle() != b.m_stub->handle())
            return a.m_stub->handle() < b.m_stub->handle();
        return std::less<const kohost::KoDbStub*>()(a.m_stub, b.m_stub);
    }
    friend bool operator>(const KoDbObjectId& a, const KoDbObjectId& b) { return b < a; }
    friend bool operator<=(const KoDbObjectId& a, const KoDbObjectId& b) { return !(b < a); }
    friend bool operator>=(const KoDbObjectId& a, const KoDbObjectId& b) { return !(a < b); }

private:
    kohost::KoDbStub* m_stub = nullptr;
};

template <>
struct std::hash<KoDbObjectId> {
    std::size_t operator()(const KoDbObjectId& id) const noexcept
    {
        return std::hash<const void*>()(id.stub());
    }
};

using KoDbObjectIdArray = KoArray<KoDbObjectId>;

// Entity names of the legacy interface: two 64-bit words naming an object of an open database.
Kova::ErrorStatus kodbGetKodsName(kods_name name, const KoDbObjectId& id);
Kova::ErrorStatus kodbGetObjectId(KoDbObjectId& id, const kods_name name);
// The script language's name for the same entity name.
inline Kova::ErrorStatus kodbGetPqlName(kods_name name, const KoDbObjectId& id) { return kodbGetKodsName(name, id); }
