// The host's in-memory binary filer: undo, transactions and cloning file objects through it, and the
// drawing file format wraps it. Ids are filed as handles of the filer's database; on reading, a handle
// the database has not seen yet gets an id whose object may come later.
#pragma once

#include "db/KoDbFiler.h"

#include <cstdint>
#include <functional>
#include <cstring>
#include <vector>

namespace kohost {

class KoDbMemoryFiler : public KoDbDwgFiler {
public:
    // The kind of an id as filed.
    enum IdKind : std::uint8_t { kHardOwner, kSoftOwner, kHardPointer, kSoftPointer };

    KoDbMemoryFiler(KoDbDatabase* db, KoDb::FilerType type = KoDb::kCopyFiler);
    // Reads the given bytes (copied).
    KoDbMemoryFiler(KoDbDatabase* db, KoDb::FilerType type, const std::uint8_t* data, std::size_t size);
    ~KoDbMemoryFiler() override;
    // kohostMemory() points at the filer itself, which a copy would not.
    KoDbMemoryFiler(const KoDbMemoryFiler&) = delete;
    KoDbMemoryFiler& operator=(const KoDbMemoryFiler&) = delete;

    KoRxClass* isA() const override { return KoDbDwgFiler::desc(); }

    Kova::ErrorStatus filerStatus() const override { return m_status; }
    KoDb::FilerType filerType() const override { return m_type; }
    void setFilerStatus(Kova::ErrorStatus es) override { m_status = es; }
    void resetFilerStatus() override { m_status = Kova::eOk; }
    KoDbDatabase* database() const override { return m_db; }

    // What was filed (or given to read).
    const std::vector<std::uint8_t>& buffer() const
    {
        unview();
        m_buf.resize(m_end);
        return m_buf;
    }
    std::size_t size() const { return m_end; }
    const std::uint8_t* data() const { return m_view ? m_view : m_buf.data(); }
    // Empties the buffer for writing again, keeping its room.
    void clearBuffer()
    {
        m_view = nullptr;
        m_end = m_pos = 0;
        m_status = Kova::eOk;
    }
    std::vector<std::uint8_t> takeBuffer();
    void setBuffer(std::vector<std::uint8_t> data);
    // Reads `size` bytes where they are, without a copy: the caller keeps them in place until the
    // filer is given other bytes (setBuffer, setView, clearBuffer). Writing copies them first.
    void setView(const std::uint8_t* bytes, std::size_t size)
    {
        m_stubIds = false;
        m_view = bytes;
        m_end = size;
        m_pos = 0;
        m_status = Kova::eOk;
    }
    // Room for `more` bytes past the end, so that a large object grows its buffer once.
    void reserve(std::size_t more)
    {
        unview();
        if (m_buf.size() - m_end < more)
            m_buf.resize(m_end + more);
    }
    // Gives back the room of a buffer that grew large for one object.
    void releaseRoom(std::size_t keep)
    {
        if (!m_view && m_buf.capacity() > keep && m_end <= keep) {
            m_buf.resize(m_end);
            m_buf.shrink_to_fit();
        }
    }
    // Ids are only looked up, never made: the stub table may then be shared by several filers on
    // several threads. A handle without a stub reads as null and is noted (missed()).
    void setFindOnly(bool on)
    {
        m_findOnly = on;
        forgetNearChunks();
    }
    // Handles past the limit are not even looked up (as if they had no stub): another thread may
    // be making their stubs meanwhile.
    void setFindLimit(std::uint64_t limit) { m_findLimit = limit; }
    // Called before a stub is made for a handle that has none, so that a reader sharing the stubs
    // with other threads can first wait for them. Once a call for a handle returned, stubs at or
    // above it may be made without another (readHardOwnershipIds tells it of a list's lowest).
    void setBeforeMakingStub(std::function<void(std::uint64_t)> fn) { m_beforeMakingStub = std::move(fn); }
    bool missed() const { return m_missed; }
    void clearMissed() { m_missed = false; }
    // Ids of owned objects one after the other, filed as writeHardOwnershipId and
    // readHardOwnershipId file each: a space of a large drawing files one per entity. Reading
    // appends them to `ids`; writing leaves out the erased ones when `liveOnly`.
    Kova::ErrorStatus readHardOwnershipIds(std::uint32_t n, KoDbObjectIdArray& ids) { return readIds(n, ids, kHardOwner); }
    Kova::ErrorStatus writeHardOwnershipIds(const KoDbObjectIdArray& ids, bool liveOnly)
    {
        return writeIds(ids, kHardOwner, liveOnly);
    }
    // The same for ids of any kind (a draw order files one soft pointer per entity of its block).
    Kova::ErrorStatus readIds(std::uint32_t n, KoDbObjectIdArray& ids, IdKind kind);
    Kova::ErrorStatus writeIds(const KoDbObjectIdArray& ids, IdKind kind, bool liveOnly);
    // A copy filer without a database files ids as the stubs they are: an object outside any
    // drawing still names the records of the drawing it was made for, and its copy must too.
    // Only bytes the filer wrote itself are read so.
    bool filesStubs() const { return m_stubIds; }
    // Whether ids go through the hooks below (a cloning filer's).
    bool usesIdHooks() const { return m_idHooks; }
    std::size_t position() const { return m_pos; }
    void seek(std::size_t pos) { m_pos = pos <= m_end ? pos : m_end; }
    std::size_t remaining() const { return m_end - m_pos; }
    void rewind() { m_pos = 0; m_status = Kova::eOk; }

    Kova::ErrorStatus readInt8(std::int8_t* v) final;
    Kova::ErrorStatus readInt16(std::int16_t* v) final;
    Kova::ErrorStatus readInt32(std::int32_t* v) final;
    Kova::ErrorStatus readInt64(std::int64_t* v) final;
    Kova::ErrorStatus readDouble(double* v) final;
    Kova::ErrorStatus readString(std::wstring& s) final;
    using KoDbDwgFiler::readString;
    Kova::ErrorStatus readBytes(void* buf, std::uint32_t n) final;
    Kova::ErrorStatus readDbHandle(KoDbHandle* h) override;
    Kova::ErrorStatus readHardOwnershipId(KoDbObjectId* id) override { return readId(id, kHardOwner); }
    Kova::ErrorStatus readSoftOwnershipId(KoDbObjectId* id) override { return readId(id, kSoftOwner); }
    Kova::ErrorStatus readHardPointerId(KoDbObjectId* id) override { return readId(id, kHardPointer); }
    Kova::ErrorStatus readSoftPointerId(KoDbObjectId* id) override { return readId(id, kSoftPointer); }

    Kova::ErrorStatus writeInt8(std::int8_t v) final { return put(&v, 1); }
    Kova::ErrorStatus writeInt16(std::int16_t v) final { return put(&v, 2); }
    Kova::ErrorStatus writeInt32(std::int32_t v) final { return put(&v, 4); }
    Kova::ErrorStatus writeInt64(std::int64_t v) final { return put(&v, 8); }
    Kova::ErrorStatus writeDouble(double v) final { return put(&v, 8); }
    Kova::ErrorStatus writeString(const std::wstring& s) final;
    using KoDbDwgFiler::writeString;
    Kova::ErrorStatus writeBytes(const void* buf, std::uint32_t n) final;
    Kova::ErrorStatus writeDbHandle(const KoDbHandle& h) override;
    Kova::ErrorStatus writeHardOwnershipId(const KoDbObjectId& id) override { return writeId(id, kHardOwner); }
    Kova::ErrorStatus writeSoftOwnershipId(const KoDbObjectId& id) override { return writeId(id, kSoftOwner); }
    Kova::ErrorStatus writeHardPointerId(const KoDbObjectId& id) override { return writeId(id, kHardPointer); }
    Kova::ErrorStatus writeSoftPointerId(const KoDbObjectId& id) override { return writeId(id, kSoftPointer); }

    // Ids of a kind, as the typed read and write calls file them.
    Kova::ErrorStatus readId(KoDbObjectId* id, IdKind kind)
    {
        std::uint64_t h = 0;
        const Kova::ErrorStatus es = get(&h, 8);
        const KoDbObjectId r = es != Kova::eOk ? KoDbObjectId() : idOf(h, kind);
        if (id)
            *id = r;
        return es;
    }
    Kova::ErrorStatus writeId(const KoDbObjectId& id, IdKind kind)
    {
        const std::uint64_t h = handleOf(id, kind);
        return put(&h, 8);
    }
    // The id a handle read stands for, and the handle an id is written as (the hooks told), as
    // readId and writeId file them: fields read or written as one piece translate theirs here,
    // in the order they lie.
    KoDbObjectId idOf(std::uint64_t h, IdKind kind)
    {
        if (!h)
            return KoDbObjectId();
        if (m_idHooks)
            return idForHandle(h, kind);
        if (kohost::KoDbStub* s = nearStub(h))
            return KoDbObjectId(s);
        return ownId(h);
    }
    std::uint64_t handleOf(const KoDbObjectId& id, IdKind kind)
    {
        if (!m_idHooks)
            return ownHandle(id);
        noteIdWritten(id, kind);
        return handleForId(id, kind);
    }

protected:
    // The id a filed handle stands for; cloning filers translate here. The default finds (or makes)
    // the id in the filer's database.
    virtual KoDbObjectId idForHandle(std::uint64_t handle, IdKind kind);
    // Told of every id written; cloning filers collect references here.
    virtual void noteIdWritten(const KoDbObjectId&, IdKind) {}
    // The handle written for an id; ids of other databases are written as null.
    virtual std::uint64_t handleForId(const KoDbObjectId& id, IdKind kind);
    // A filer that overrides any of the three hooks above says so in its constructor: the others
    // file ids without calling them, since objects file several ids each.
    void useIdHooks() { m_idHooks = true; }

public:
    // Raw bytes in and out, checked against what is left. Inline: objects file field by field, so
    // these run for every few bytes.
    Kova::ErrorStatus put(const void* p, std::size_t n)
    {
        if (m_status != Kova::eOk)
            return m_status;
        std::memcpy(extend(n), p, n);
        return Kova::eOk;
    }
    // Room for n bytes written in place; null once the filer failed.
    std::uint8_t* append(std::size_t n) { return m_status == Kova::eOk ? extend(n) : nullptr; }
    // The next n bytes, read in place; null (and the status set) when fewer are left.
    const std::uint8_t* take(std::size_t n)
    {
        if (m_status != Kova::eOk || n > m_end - m_pos) {
            if (m_status == Kova::eOk)
                m_status = Kova::eEndOfFile;
            return nullptr;
        }
        const std::uint8_t* p = data() + m_pos;
        m_pos += n;
        return p;
    }
    // The next n bytes where they lie, not yet read (skip reads them); null, with nothing changed,
    // when fewer are left or the filer failed.
    const std::uint8_t* peek(std::size_t n) const
    {
        return m_status == Kova::eOk && n <= m_end - m_pos ? data() + m_pos : nullptr;
    }
    void skip(std::size_t n) { m_pos += n; }
    Kova::ErrorStatus get(void* p, std::size_t n)
    {
        if (m_status != Kova::eOk || n > m_end - m_pos)
            return getFailed(p, n);
        std::memcpy(p, data() + m_pos, n);
        m_pos += n;
        return Kova::eOk;
    }

private:
    // Room for n more bytes at the end, counted as filed.
    std::uint8_t* extend(std::size_t n)
    {
        if (m_view || m_buf.size() - m_end < n)
            grow(n);
        std::uint8_t* p = m_buf.data() + m_end;
        m_end += n;
        return p;
    }
    void grow(std::size_t n);
    // Copies viewed bytes into the filer's own buffer.
    void unview() const
    {
        if (m_view) {
            m_buf.assign(m_view, m_view + m_end);
            m_view = nullptr;
        }
    }
    Kova::ErrorStatus getFailed(void* p, std::size_t n);
    std::uint64_t ownHandle(const KoDbObjectId& id) const
    {
        if (m_stubIds)
            return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(id.stub()));
        return id.isNull() || (m_db && id.database() != m_db) ? 0 : id.handle().value();
    }
    KoDbObjectId ownId(std::uint64_t handle);
    // The used stub of a handle in a chunk that lookups found lately, else null (the table is
    // asked then). Only a filer that finds stubs without making any keeps chunks: the table
    // neither makes nor drops stubs under it meanwhile, and a chunk never moves.
    kohost::KoDbStub* nearStub(std::uint64_t h)
    {
        if (!m_findOnly || h > m_findLimit)
            return nullptr;
        const std::uint64_t index = h / kohost::KoDbStub::kPerChunk;
        for (int k = 0; k < 2; ++k)
            if (m_near[k].index == index) {
                kohost::KoDbStub* s = m_near[k].first + (h - index * kohost::KoDbStub::kPerChunk);
                if (!s->used)
                    return nullptr;
                m_nearNext = static_cast<std::uint8_t>(k ^ 1);
                return s;
            }
        return nullptr;
    }
    void keepNearChunk(std::uint64_t h, kohost::KoDbStub* s)
    {
        const std::uint64_t index = h / kohost::KoDbStub::kPerChunk;
        m_near[m_nearNext] = {index, s - (h - index * kohost::KoDbStub::kPerChunk)};
        m_nearNext ^= 1;
    }
    void forgetNearChunks()
    {
        m_near[0] = m_near[1] = NearChunk{};
        m_nearNext = 0;
    }

    KoDbDatabase* m_db;
    KoDb::FilerType m_type;
    Kova::ErrorStatus m_status = Kova::eOk;
    // Bytes past m_end are spare room, so that writing a field need not resize the vector.
    mutable std::vector<std::uint8_t> m_buf;
    mutable const std::uint8_t* m_view = nullptr; // bytes read in place (setView), else null
    std::size_t m_end = 0;
    std::size_t m_pos = 0;
    bool m_idHooks = false;
    bool m_stubIds = false;
    bool m_findOnly = false;
    bool m_missed = false;
    std::uint64_t m_findLimit = ~std::uint64_t{0};
    std::function<void(std::uint64_t)> m_beforeMakingStub;
    // An object files ids in a few chunks over and over (its owner's, its layer's and linetype's):
    // the two looked in last, the one not used last replaced next.
    struct NearChunk {
        std::uint64_t index = ~std::uint64_t{0}; // no handle's chunk
        kohost::KoDbStub* first = nullptr;
    };
    NearChunk m_near[2];
    std::uint8_t m_nearNext = 0;
};

} // namespace kohost
