/*
 * Builds the wider calls of the drawing filers out of a few primitives, and implements the filer
 * that keeps its data in a byte buffer in memory. Booleans, unsigned numbers, geometry, strings
 * and chunks are converted to those primitives, so a concrete filer supplies only the basic ones.
 * The memory filer reads at m_pos and writes at m_end, and keeps the first failure in m_status.
 * Object ids travel through it as 8-byte values that are turned back into stubs of the database,
 * singly or in whole lists, with a faster road for long lists.
 */
#include "db/KoDbFiler.h"

#include "koge.h"
#include "db/KoDbMemoryFiler.h"
#include "db/KoDbDatabase.h"
#include "KoDbInternal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

KORX_DEFINE(KoDbDwgFiler, KoRxObject)
KORX_DEFINE(KoDbDxfFiler, KoRxObject)

namespace {

// Reads through a primitive of another type and converts; the target stays untouched when null.
template <class T, class P>
Kova::ErrorStatus readAs(KoDbDwgFiler* f, T* v, Kova::ErrorStatus (KoDbDwgFiler::*read)(P*))
{
    // The bits pass through the signed type unchanged: a byte 0xFF is read as -1 and becomes 255
    // in an unsigned 8-bit target.
    P raw{};
    Kova::ErrorStatus es = (f->*read)(&raw);
    if (v)
        *v = static_cast<T>(raw);
    return es;
}

// Reads n doubles; the filer's status tells whether all came.
Kova::ErrorStatus readDoubles(KoDbDwgFiler* f, double* out, int n)
{
    // Only the last result is returned, so this relies on a filer that goes on failing once it has
    // failed.
    Kova::ErrorStatus es = Kova::eOk;
    for (int i = 0; i < n; ++i)
        es = f->readDouble(&out[i]);
    return es;
}

} // namespace

// Any byte other than zero counts as true, not just the 1 that writeBool puts out.
Kova::ErrorStatus KoDbDwgFiler::readBool(bool* v)
{
    std::int8_t b = 0;
    Kova::ErrorStatus es = readInt8(&b);
    if (v)
        *v = b != 0;
    return es;
}

Kova::ErrorStatus KoDbDwgFiler::readUInt8(std::uint8_t* v) { return readAs(this, v, &KoDbDwgFiler::readInt8); }
Kova::ErrorStatus KoDbDwgFiler::readUInt16(std::uint16_t* v) { return readAs(this, v, &KoDbDwgFiler::readInt16); }
Kova::ErrorStatus KoDbDwgFiler::readUInt32(std::uint32_t* v) { return readAs(this, v, &KoDbDwgFiler::readInt32); }
Kova::ErrorStatus KoDbDwgFiler::readUInt64(std::uint64_t* v) { return readAs(this, v, &KoDbDwgFiler::readInt64); }

namespace {
// Reads the coordinates of a geometry value and sets them in one call.
template <class T, class... D>
Kova::ErrorStatus readValue(KoDbDwgFiler* f, T* out, D... defaults)
{
    // The defaults do two jobs: their number says how many doubles to read, and their values stay
    // wherever a read fails without writing its target. Hence a scale starts from ones and the
    // others from zeros.
    double d[] = {defaults...};
    Kova::ErrorStatus es = readDoubles(f, d, static_cast<int>(sizeof...(D)));
    if (out) {
        // Decided at compile time, so a 2d type needs no set with three arguments.
        if constexpr (sizeof...(D) == 2)
            out->set(d[0], d[1]);
        else
            out->set(d[0], d[1], d[2]);
    }
    return es;
}
} // namespace

Kova::ErrorStatus KoDbDwgFiler::readPoint2d(KoGePoint2d* p) { return readValue(this, p, 0.0, 0.0); }
Kova::ErrorStatus KoDbDwgFiler::readPoint3d(KoGePoint3d* p) { return readValue(this, p, 0.0, 0.0, 0.0); }
Kova::ErrorStatus KoDbDwgFiler::readVector2d(KoGeVector2d* v) { return readValue(this, v, 0.0, 0.0); }
Kova::ErrorStatus KoDbDwgFiler::readVector3d(KoGeVector3d* v) { return readValue(this, v, 0.0, 0.0, 0.0); }
Kova::ErrorStatus KoDbDwgFiler::readScale3d(KoGeScale3d* s) { return readValue(this, s, 1.0, 1.0, 1.0); }

Kova::ErrorStatus KoDbDwgFiler::readString(wchar_t** s)
{
    std::wstring w;
    Kova::ErrorStatus es = readString(w);
    // The target gets a new string on success and null on failure, never a half-read one. The text
    // is taken from the filer even when s is null, which keeps later reads in step.
    if (s)
        *s = es == Kova::eOk ? koutNewString(w.c_str()) : nullptr;
    return es;
}

Kova::ErrorStatus KoDbDwgFiler::readBinaryChunk(KoBinaryChunk* chunk)
{
    std::uint32_t n = 0;
    // The limit is the largest value the short clen can hold. When the count fails, the chunk is
    // left as it was.
    if (Kova::ErrorStatus es = readCount(&n, 0x7fff))
        return es;
    char* buf = n ? static_cast<char*>(std::malloc(n)) : nullptr;
    Kova::ErrorStatus es = n ? readBytes(buf, n) : filerStatus();
    // With a null chunk the bytes are still read, to move past them, and then freed. Otherwise the
    // malloc'ed buffer passes to the chunk, whose holder has to release it with free.
    if (es != Kova::eOk || !chunk) {
        std::free(buf);
        buf = nullptr;
        n = 0;
    }
    if (chunk) {
        chunk->clen = static_cast<short>(n);
        chunk->buf = buf;
    }
    return es;
}

Kova::ErrorStatus KoDbDwgFiler::writeBool(bool v) { return writeInt8(v ? 1 : 0); }
// The cast keeps the bits: 200 goes out as -56, and readUInt8 makes it 200 again. The wider
// unsigned types work the same way.
Kova::ErrorStatus KoDbDwgFiler::writeUInt8(std::uint8_t v) { return writeInt8(static_cast<std::int8_t>(v)); }
Kova::ErrorStatus KoDbDwgFiler::writeUInt16(std::uint16_t v) { return writeInt16(static_cast<std::int16_t>(v)); }
Kova::ErrorStatus KoDbDwgFiler::writeUInt32(std::uint32_t v) { return writeInt32(static_cast<std::int32_t>(v)); }
Kova::ErrorStatus KoDbDwgFiler::writeUInt64(std::uint64_t v) { return writeInt64(static_cast<std::int64_t>(v)); }

Kova::ErrorStatus KoDbDwgFiler::writePoint2d(const KoGePoint2d& p)
{
    // Coordinates go out in the order readValue takes them in. Earlier results are dropped here
    // and below, as the last write is expected to report an earlier failure too.
    writeDouble(p.x);
    return writeDouble(p.y);
}

Kova::ErrorStatus KoDbDwgFiler::writePoint3d(const KoGePoint3d& p)
{
    writeDouble(p.x);
    writeDouble(p.y);
    return writeDouble(p.z);
}

Kova::ErrorStatus KoDbDwgFiler::writeVector2d(const KoGeVector2d& v)
{
    writeDouble(v.x);
    return writeDouble(v.y);
}

Kova::ErrorStatus KoDbDwgFiler::writeVector3d(const KoGeVector3d& v)
{
    writeDouble(v.x);
    writeDouble(v.y);
    return writeDouble(v.z);
}

Kova::ErrorStatus KoDbDwgFiler::writeScale3d(const KoGeScale3d& s)
{
    writeDouble(s.sx);
    writeDouble(s.sy);
    return writeDouble(s.sz);
}

// Null is filed as an empty string. Building the std::wstring picks the other overload; passing
// the pointer on would call this one again.
Kova::ErrorStatus KoDbDwgFiler::writeString(const wchar_t* s) { return writeString(std::wstring(s ? s : L"")); }

Kova::ErrorStatus KoDbDwgFiler::writeBinaryChunk(const char* buf, std::uint32_t n)
{
    // Refused before anything is written, so no length goes out that readBinaryChunk would reject.
    if (n > 0x7fff)
        return Kova::eInvalidInput;
    writeUInt32(n);
    return n ? writeBytes(buf, n) : filerStatus();
}

// Reads a count that the caller will size memory or a loop by. With a limit of 0x7fff, a count of
// 40000 marks the filer as failed and comes back as 0, so a caller that ignores the status still
// loops over nothing.
Kova::ErrorStatus KoDbDwgFiler::readCount(std::uint32_t* n, std::uint32_t maxCount)
{
    std::uint32_t v = 0;
    Kova::ErrorStatus es = readUInt32(&v);
    if (es == Kova::eOk && v > maxCount) {
        setFilerStatus(Kova::eDwgObjectImproperlyRead);
        es = Kova::eDwgObjectImproperlyRead;
        v = 0;
    }
    if (es != Kova::eOk)
        v = 0;
    if (n)
        *n = v;
    return es;
}

Kova::ErrorStatus KoDbDxfFiler::writeVector3d(int code, const KoGeVector3d& v, int precision)
{
    return writePoint3d(code, KoGePoint3d(v.x, v.y, v.z), precision);
}

// The kind derived from the group code tells which member of the resval union holds the value, so
// each case may read only its own. A code without a kind writes nothing and is an error.
Kova::ErrorStatus KoDbDxfFiler::writeResBuf(const resbuf& rb)
{
    const int code = rb.restype;
    switch (koutValueKind(code)) {
    case KoRbKind::kReal: return writeDouble(code, rb.resval.rreal);
    case KoRbKind::kPoint:
        return writePoint3d(code, KoGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]));
    case KoRbKind::kShort: return writeInt16(code, rb.resval.rint);
    case KoRbKind::kLong: return writeInt32(code, rb.resval.rlong);
    case KoRbKind::kLong64: return writeInt64(code, rb.resval.mnLong64);
    case KoRbKind::kString: return writeString(code, rb.resval.rstring ? rb.resval.rstring : L"");
    case KoRbKind::kName: {
        KoDbObjectId id;
        kodbGetObjectId(id, rb.resval.rlname);
        return writeObjectId(code, id);
    }
    case KoRbKind::kBinary:
        // A negative clen is taken as 0, since the cast to unsigned would turn it into a huge
        // length.
        return writeBinaryChunk(code, rb.resval.rbinary.buf,
                                static_cast<std::uint32_t>(rb.resval.rbinary.clen < 0 ? 0 : rb.resval.rbinary.clen));
    case KoRbKind::kNone: break;
    }
    return Kova::eInvalidResBuf;
}

namespace kohost {

// A copy filer without a database has no table to look handles up in, so its ids are carried as
// stub addresses. Such data means something only within this process and while those stubs exist.
KoDbMemoryFiler::KoDbMemoryFiler(KoDbDatabase* db, KoDb::FilerType type)
    : m_db(db), m_type(type), m_stubIds(!db && type == KoDb::kCopyFiler)
{
    m_kohostMemory = this;
}

// The bytes are copied, so the caller's memory need not outlive the filer.
KoDbMemoryFiler::KoDbMemoryFiler(KoDbDatabase* db, KoDb::FilerType type, const std::uint8_t* data, std::size_t size)
    : m_db(db), m_type(type), m_buf(data, data + size), m_end(size)
{
    m_kohostMemory = this;
}

KoDbMemoryFiler::~KoDbMemoryFiler() = default;

std::vector<std::uint8_t> KoDbMemoryFiler::takeBuffer()
{
    unview();
    // The buffer usually has spare room behind what was written, and this cuts it off so the
    // result holds m_end bytes exactly.
    m_buf.resize(m_end);
    std::vector<std::uint8_t> b = std::move(m_buf);
    // A moved-from vector has no promised content, so it is cleared before the filer starts over
    // from zero.
    m_buf.clear();
    m_end = 0;
    m_pos = 0;
    return b;
}

// Starts the filer over on new data: a former failure is forgotten, and ids are from now on read
// as handles, not stub addresses.
void KoDbMemoryFiler::setBuffer(std::vector<std::uint8_t> data)
{
    m_stubIds = false;
    m_view = nullptr;
    m_buf = std::move(data);
    m_end = m_buf.size();
    m_pos = 0;
    m_status = Kova::eOk;
}

// Makes room for n more bytes behind m_end; the size of m_buf is the room, m_end the part in use.
// An empty buffer asked for 4 bytes gets 256. A full one of 256 grows to 512 when asked for 10,
// and to 1256 when asked for 1000.
void KoDbMemoryFiler::grow(std::size_t n)
{
    unview();
    // The subtraction is unsigned, so it needs m_end never to exceed the buffer's size.
    if (m_buf.size() - m_end >= n)
        return;
    // Doubling, from a size that holds a typical object, keeps filing linear in what is written.
    m_buf.resize(std::max({m_buf.capacity(), m_buf.size() * 2, m_end + n, std::size_t{256}}));
}

Kova::ErrorStatus KoDbMemoryFiler::getFailed(void* p, std::size_t n)
{
    // A failure already recorded is kept, so the status names the first cause. The target is
    // zeroed so that the caller gets no stale bytes.
    if (m_status == Kova::eOk)
        m_status = Kova::eEndOfFile;
    std::memset(p, 0, n);
    return m_status;
}

namespace {
template <class T>
Kova::ErrorStatus getValue(KoDbMemoryFiler* f, T* v)
{
    // Read into a local first, so a null target still moves the position on.
    T x{};
    Kova::ErrorStatus es = f->get(&x, sizeof x);
    if (v)
        *v = x;
    return es;
}
} // namespace

Kova::ErrorStatus KoDbMemoryFiler::readInt8(std::int8_t* v) { return getValue(this, v); }
Kova::ErrorStatus KoDbMemoryFiler::readInt16(std::int16_t* v) { return getValue(this, v); }
Kova::ErrorStatus KoDbMemoryFiler::readInt32(std::int32_t* v) { return getValue(this, v); }
Kova::ErrorStatus KoDbMemoryFiler::readInt64(std::int64_t* v) { return getValue(this, v); }
Kova::ErrorStatus KoDbMemoryFiler::readDouble(double* v) { return getValue(this, v); }

Kova::ErrorStatus KoDbMemoryFiler::readString(std::wstring& s)
{
    s.clear();
    std::uint32_t n = 0;
    if (Kova::ErrorStatus es = get(&n, 4))
        return es;
    // Dividing what is left avoids the overflow of n * 4, which for n = 0x40000000 would wrap to 0
    // in 32 bits and pass. Checking before the resize keeps a damaged count from asking for a huge
    // string.
    if (n > remaining() / 4) {
        m_status = Kova::eDwgObjectImproperlyRead;
        return m_status;
    }
    s.resize(n);
    const std::uint8_t* src = data() + m_pos;
    if constexpr (sizeof(wchar_t) == 4) {
        std::memcpy(s.data(), src, 4 * std::size_t{n});
    } else {
        for (std::uint32_t i = 0; i < n; ++i) {
            std::uint32_t c;
            // Copied bytewise because the position may have any alignment, for instance after a
            // single byte.
            std::memcpy(&c, src + 4 * std::size_t{i}, 4);
            s[i] = static_cast<wchar_t>(c);
        }
    }
    // The characters were taken straight from the buffer, so the position has to be moved by hand.
    m_pos += 4 * std::size_t{n};
    return m_status;
}

Kova::ErrorStatus KoDbMemoryFiler::writeString(const std::wstring& s)
{
    // The length is filed in 32 bits, so a longer string is refused before anything is written.
    if (s.size() > 0xffffffffu)
        return Kova::eStringTooLong;
    const std::uint32_t n = static_cast<std::uint32_t>(s.size());
    if (put(&n, 4) != Kova::eOk)
        return m_status;
    // One 4-byte unit per character, whatever the width of wchar_t.
    std::uint8_t* dst = extend(4 * std::size_t{n});
    if constexpr (sizeof(wchar_t) == 4) {
        std::memcpy(dst, s.data(), 4 * std::size_t{n});
    } else {
        for (std::uint32_t i = 0; i < n; ++i) {
            const auto u = static_cast<std::uint32_t>(s[i]);
            std::memcpy(dst + 4 * std::size_t{i}, &u, 4);
        }
    }
    return m_status;
}

Kova::ErrorStatus KoDbMemoryFiler::readBytes(void* buf, std::uint32_t n) { return get(buf, n); }
Kova::ErrorStatus KoDbMemoryFiler::writeBytes(const void* buf, std::uint32_t n) { return put(buf, n); }

Kova::ErrorStatus KoDbMemoryFiler::readDbHandle(KoDbHandle* h)
{
    std::uint64_t v = 0;
    Kova::ErrorStatus es = get(&v, 8);
    if (h)
        *h = KoDbHandle(v);
    return es;
}

Kova::ErrorStatus KoDbMemoryFiler::writeDbHandle(const KoDbHandle& h)
{
    std::uint64_t v = h.value();
    return put(&v, 8);
}

// Turns a filed value into an id. A zero handle is simply null; one that cannot be resolved under
// m_findLimit or m_findOnly is null too, but sets m_missed so the two can be told apart. Only
// without these restrictions is a stub made for an unknown handle.
KoDbObjectId KoDbMemoryFiler::ownId(std::uint64_t handle)
{
    if (m_stubIds)
        return KoDbObjectId(reinterpret_cast<KoDbStub*>(static_cast<std::uintptr_t>(handle)));
    if (!handle || !m_db)
        return KoDbObjectId();
    // Most handles read name objects seen before (layers, owners): found without making anything.
    KoDbDatabaseState& st = m_db->kohostState();
    // Tested before the lookup, as even looking at stubs beyond the limit is not allowed.
    if (handle > m_findLimit) {
        m_missed = true;
        return KoDbObjectId();
    }
    if (kohost::KoDbStub* s = st.stubs.find(handle)) {
        if (m_findOnly)
            keepNearChunk(handle, s);
        return KoDbObjectId(s);
    }
    if (m_findOnly) {
        m_missed = true;
        return KoDbObjectId();
    }
    // The hook has to run first, while the table does not yet have the stub.
    if (m_beforeMakingStub)
        m_beforeMakingStub(handle);
    return KoDbObjectId(&st.stubFor(handle));
}

KoDbObjectId KoDbMemoryFiler::idForHandle(std::uint64_t handle, IdKind) { return ownId(handle); }

namespace {

// Serves lists that must go through the filer's call for each kind one id at a time; a kind not
// named here counts as a soft pointer.
Kova::ErrorStatus readOne(KoDbDwgFiler& f, KoDbObjectId* id, KoDbMemoryFiler::IdKind kind)
{
    switch (kind) {
    case KoDbMemoryFiler::kHardOwner: return f.readHardOwnershipId(id);
    case KoDbMemoryFiler::kSoftOwner: return f.readSoftOwnershipId(id);
    case KoDbMemoryFiler::kHardPointer: return f.readHardPointerId(id);
    default: return f.readSoftPointerId(id);
    }
}

Kova::ErrorStatus writeOne(KoDbDwgFiler& f, const KoDbObjectId& id, KoDbMemoryFiler::IdKind kind)
{
    switch (kind) {
    case KoDbMemoryFiler::kHardOwner: return f.writeHardOwnershipId(id);
    case KoDbMemoryFiler::kSoftOwner: return f.writeSoftOwnershipId(id);
    case KoDbMemoryFiler::kHardPointer: return f.writeHardPointerId(id);
    default: return f.writeSoftPointerId(id);
    }
}

// How far ahead a list's walk asks for the stubs it reaches: its ids lie all over a large
// drawing's stubs, and each look missed the caches.
constexpr std::uint32_t kAhead = 64;

} // namespace

// Appends n ids to those already in the array, by one of four roads: one call per id with
// m_idHooks, lookups alone with m_findOnly, ownId for each where stub addresses or a limit are in
// play, and otherwise a direct pass that makes missing stubs. All but the first must give what
// ownId would give.
Kova::ErrorStatus KoDbMemoryFiler::readIds(std::uint32_t n, KoDbObjectIdArray& ids, IdKind kind)
{
    if (m_idHooks) {
        for (std::uint32_t i = 0; i < n && m_status == Kova::eOk; ++i) {
            KoDbObjectId id;
            readOne(*this, &id, kind);
            ids.append(id);
        }
        return m_status;
    }
    // Taken whole, so that a count larger than what is left fails before anything is made.
    const std::uint8_t* p = take(8 * std::size_t{n});
    if (!p)
        return m_status;
    ids.setPhysicalLength(ids.length() + static_cast<int>(n));
    // Never past the limit: the stubs there may be in the making on another thread.
    const auto prefetch = [this, p, n](std::uint32_t i) {
        // With 100 ids, steps 0 to 35 ask for entries 64 to 99; a list of 64 or fewer asks for
        // none.
        if (i + kAhead < n) {
            std::uint64_t next;
            std::memcpy(&next, p + 8 * (i + kAhead), 8);
            if (next <= m_findLimit)
                m_db->kohostState().stubs.prefetch(next);
        }
    };
    if (m_findOnly && m_db && !m_stubIds) {
        // A list read where the stubs are shared by several threads (a whole-drawing copy): each
        // looked up in line, as ownId looks it up.
        // A block's entities mostly lie one after another in a few chunks: each id is looked for
        // in the chunk of the one before first.
        const KoDbStubTable& stubs = m_db->kohostState().stubs;
        const int first = ids.length();
        // The length is set before the pointer is taken, since growing the array later could move
        // its storage.
        ids.setLogicalLength(first + static_cast<int>(n));
        KoDbObjectId* out = ids.asArrayPtr() + first;
        std::uint64_t chunkIndex = ~std::uint64_t{0};
        KoDbStub* chunk = nullptr; // its first stub
        for (std::uint32_t i = 0; i < n; ++i) {
            std::uint64_t h;
            std::memcpy(&h, p + 8 * std::size_t{i}, 8);
            KoDbStub* s = nullptr;
            if (h && h <= m_findLimit) {
                // If kPerChunk were 256, handle 515 would lie in chunk 2 at place 3, as 515 = 2 *
                // 256 + 3.
                const std::uint64_t index = h / KoDbStubTable::kPerChunk;
                if (index == chunkIndex) {
                    s = chunk + (h - index * KoDbStubTable::kPerChunk);
                    // The chunk also has places not in use, so this test stands in for the one a
                    // lookup in the table makes.
                    s = s->used ? s : nullptr;
                } else {
                    prefetch(i);
                    if ((s = stubs.find(h))) {
                        chunkIndex = index;
                        // Stepping back by the stub's place in its chunk gives the chunk's first
                        // stub. After a miss the former chunk is kept.
                        chunk = s - (h - index * KoDbStubTable::kPerChunk);
                    }
                }
            }
            if (h && !s)
                m_missed = true;
            out[i] = KoDbObjectId(s);
        }
        return Kova::eOk;
    }
    if (m_stubIds || !m_db || m_findLimit != ~std::uint64_t{0}) {
        for (std::uint32_t i = 0; i < n; ++i) {
            std::uint64_t h;
            std::memcpy(&h, p + 8 * std::size_t{i}, 8);
            // The prefetch goes through m_db and takes the value for a handle, so it is left out
            // without a database or with stub addresses.
            if (m_db && !m_stubIds)
                prefetch(i);
            ids.append(h ? ownId(h) : KoDbObjectId());
        }
        return Kova::eOk;
    }
    // A space of a large drawing read from a file: an id per entity, nearly all of them new stubs
    // in ascending handles, whose chunks reading made at once. The ids go straight into their
    // room and each stub is looked at once; the hook needs telling only of a handle below those
    // it was told of.
    KoDbDatabaseState& st = m_db->kohostState();
    // Starting from the largest value, the first new handle is always told. If 10, 11 and 9 are
    // all new, the hook hears of 10 and 9 but not of 11.
    std::uint64_t told = ~std::uint64_t{0}, seed = st.handseed;
    const int first = ids.length();
    ids.setLogicalLength(first + static_cast<int>(n)); // null ids
    KoDbObjectId* out = ids.asArrayPtr() + first;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint64_t h;
        std::memcpy(&h, p + 8 * std::size_t{i}, 8);
        prefetch(i);
        if (!h)
            continue;
        kohost::KoDbStub* s = st.stubs.slot(h);
        if (!s || !s->used) {
            if (m_beforeMakingStub && h < told) {
                m_beforeMakingStub(h);
                told = h;
            }
            if (s) {
                st.stubs.markUsed(*s);
                // Marking a place used bypasses stubFor, so the seed is raised here: it has to
                // stay above every handle in use.
                seed = std::max(seed, h + 1);
            } else {
                // A chunk not made yet: the table makes it, and the seed moves as there.
                st.handseed = seed;
                s = &st.stubFor(h);
                // Taken back because stubFor may have raised it.
                seed = st.handseed;
            }
        }
        out[i] = KoDbObjectId(s);
    }
    // The seed was kept in a local during the loop; without this store, handles given out later
    // could repeat ones just read.
    st.handseed = seed;
    return Kova::eOk;
}

// Writes the ids without their count, which readIds expects as an argument. A caller that passes
// liveOnly therefore has to file the number of live ids, not the array's length.
Kova::ErrorStatus KoDbMemoryFiler::writeIds(const KoDbObjectIdArray& ids, IdKind kind, bool liveOnly)
{
    if (m_idHooks) {
        for (const KoDbObjectId& id : ids)
            if (!(liveOnly && id.isErased()))
                writeOne(*this, id, kind);
        return m_status;
    }
    std::uint8_t* p = append(8 * static_cast<std::size_t>(ids.length()));
    if (!p)
        return m_status;
    // Counts the ids stored, so the live ones are packed without gaps. Of five ids with two
    // erased, three are stored and m_end goes back by 16 bytes.
    std::size_t written = 0;
    const int n = ids.length();
    for (int i = 0; i < n; ++i) {
        // A handle is worked out from the head of its stub's chunk; the erased flag is in the stub.
        if (i + static_cast<int>(kAhead) < n)
            if (const kohost::KoDbStub* ahead = ids[i + static_cast<int>(kAhead)].stub()) {
                // Clearing the low bits gives the chunk's start, which needs chunks aligned to
                // their size. With 4096-byte chunks, 0x12345 would give 0x12000.
                __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(ahead) &
                                                                 ~std::uintptr_t{kohost::KoDbStub::kChunkBytes - 1}));
                __builtin_prefetch(ahead);
            }
        const KoDbObjectId& id = ids[i];
        if (!(liveOnly && id.isErased())) {
            const std::uint64_t h = ownHandle(id);
            std::memcpy(p + 8 * written++, &h, 8);
        }
    }
    // The room of the erased ones left out goes back.
    m_end -= 8 * (static_cast<std::size_t>(n) - written);
    return Kova::eOk;
}

std::uint64_t KoDbMemoryFiler::handleForId(const KoDbObjectId& id, IdKind) { return ownHandle(id); }

} // namespace kohost
