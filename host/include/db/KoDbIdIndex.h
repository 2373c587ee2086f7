// Object ids numbered for one walk over a block or a drawing: an open-addressed table of the ids'
// stubs, without the allocation per entry that the standard hash containers make. Walks over
// blocks of a hundred thousand entities look each entity up several times.
#pragma once

#include "db/KoDbObjectId.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kohost {

class KoDbIdIndex {
public:
    explicit KoDbIdIndex(std::size_t expected = 0) { reserve(expected); }

    // Room for n ids without growing.
    void reserve(std::size_t n)
    {
        std::size_t want = 16;
        while (want < n * 2)
            want *= 2;
        if (want > m_slots.size())
            rehash(want);
    }

    // The number the id was added with, or null.
    int* find(KoDbObjectId id)
    {
        if (id.isNull())
            return m_hasNull ? &m_nullValue : nullptr;
        if (m_slots.empty())
            return nullptr;
        for (std::size_t i = slotOf(id.stub());; i = (i + 1) & m_mask) {
            Slot& s = m_slots[i];
            if (s.key == id.stub())
                return &s.value;
            if (!s.key)
                return nullptr;
        }
    }
    const int* find(KoDbObjectId id) const { return const_cast<KoDbIdIndex*>(this)->find(id); }
    bool contains(KoDbObjectId id) const { return find(id) != nullptr; }

    // Adds the id with the number unless it is there; the number it has and whether it was added.
    std::pair<int*, bool> insert(KoDbObjectId id, int value)
    {
        if (id.isNull()) {
            const bool added = !m_hasNull;
            if (added) {
                m_hasNull = true;
                m_nullValue = value;
            }
            return {&m_nullValue, added};
        }
        if ((m_size + 1) * 2 > m_slots.size())
            rehash(m_slots.empty() ? 16 : m_slots.size() * 2);
        for (std::size_t i = slotOf(id.stub());; i = (i + 1) & m_mask) {
            Slot& s = m_slots[i];
            if (s.key == id.stub())
                return {&s.value, false};
            if (!s.key) {
                s.key = id.stub();
                s.value = value;
                ++m_size;
                return {&s.value, true};
            }
        }
    }

    std::size_t size() const { return m_size + (m_hasNull ? 1 : 0); }
    bool empty() const { return size() == 0; }
    void clear()
    {
        for (Slot& s : m_slots)
            s = Slot{};
        m_size = 0;
        m_hasNull = false;
    }

private:
    struct Slot {
        const KoDbStub* key = nullptr;
        int value = 0;
    };

    std::size_t slotOf(const KoDbStub* stub) const
    {
        // Stubs are 16 bytes apart: the low bits say nothing.
        const std::uint64_t h =
            (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(stub)) >> 4) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> 32) & m_mask;
    }

    void rehash(std::size_t capacity)
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(capacity, Slot{});
        m_mask = capacity - 1;
        m_size = 0;
        for (const Slot& s : old)
            if (s.key)
                for (std::size_t i = slotOf(s.key);; i = (i + 1) & m_mask)
                    if (!m_slots[i].key) {
                        m_slots[i] = s;
                        ++m_size;
                        break;
                    }
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_size = 0;
    bool m_hasNull = false;
    int m_nullValue = 0;
};

} // namespace kohost
