#include "db/file/KoDbProxyData.h"

#include "db/KoDbEntity.h"
#include "db/KoDbExtents.h"
#include "db/KoDbMemoryFiler.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace kohost {

namespace {

constexpr std::uint32_t kMaxParents = 256;

Kova::ErrorStatus readByteBlock(KoDbDwgFiler* f, std::vector<std::uint8_t>& out)
{
    std::uint32_t n = 0;
    if (Kova::ErrorStatus es = f->readCount(&n))
        return es;
    auto* mf = dynamic_cast<KoDbMemoryFiler*>(f);
    if (mf && n > mf->remaining()) {
        f->setFilerStatus(Kova::eDwgObjectImproperlyRead);
        return Kova::eDwgObjectImproperlyRead;
    }
    out.resize(n);
    return n ? f->readBytes(out.data(), n) : f->filerStatus();
}

void writeByteBlock(KoDbDwgFiler* f, const std::vector<std::uint8_t>& b)
{
    f->writeUInt32(static_cast<std::uint32_t>(b.size()));
    if (!b.empty())
        f->writeBytes(b.data(), static_cast<std::uint32_t>(b.size()));
}

// The graphics (host/db/README.md), told apart by their first byte. The first form:
//   hasExtents:u8 (0, 1) min max count:u32 (className:text dataSize:u32 data)*
// The compact form, which names each class once and files each piece as what it does not share
// with the start and the end of the piece before it:
//   form:u8 (2, 3: with extents) min max names:u16 className:text[names] count:u32
//   (class:var head:var tail:var size:var bytes[size])*
// The form of runs, whose middle is the piece before's middle with runs of bytes put in place:
//   form:u8 (4, 5: with extents) min max names:var (units:var unit:var[units])[names] count:var
//   (class:var head:var tail:var size:var runs:var (keep:var put:var bytes[put])[runs])*
// where a var is a number in groups of seven bits, lowest first, each but the last with its
// high bit set (at most five).
constexpr std::uint8_t kCompactForm = 2, kCompactWithExtents = 3, kRunsForm = 4, kRunsWithExtents = 5;
constexpr std::uint32_t kMaxPieces = 0x100000;
// A middle may run past the piece before's by zeros it keeps, at most this many for each of its
// runs and as many again: a few bytes of a damaged stream cannot stand for a large piece.
constexpr std::uint64_t kZerosPerRun = 64;

void putVar(std::vector<std::uint8_t>& out, std::size_t v)
{
    for (; v >= 0x80; v >>= 7)
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
    out.push_back(static_cast<std::uint8_t>(v));
}

bool readVar(KoDbMemoryFiler& f, std::uint32_t& v)
{
    v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t* b = f.take(1);
        if (!b)
            return false;
        const std::uint64_t part = std::uint64_t{*b & 0x7fu} << shift;
        if (part > 0xffffffffu || (v | part) > 0xffffffffu)
            return false;
        v |= static_cast<std::uint32_t>(part);
        if (!(*b & 0x80))
            return true;
    }
    return false;
}

// The compact forms let a few bytes repeat the piece before whole: the pieces one stream stands
// for are bounded by its own size, so that a damaged one cannot ask for memory without end. A
// writer's stream stays far below it unless it repeats a large piece many times over.
constexpr std::uint64_t kPieceBytesPerByte = 64, kPieceBytesBeside = std::uint64_t{1} << 20;

struct GraphicsReader {
    KoDbMemoryFiler f;
    bool hasExtents = false;
    std::uint8_t form = 0;
    KoGePoint3d lo, hi;
    std::vector<std::wstring> names; // of the compact forms
    std::uint32_t count = 0;
    std::uint64_t pieceBytesLeft = 0;

    GraphicsReader(KoDbDatabase* db, const std::vector<std::uint8_t>& g, bool withPieces)
        : f(db, KoDb::kFileFiler, g.data(), g.size()),
          pieceBytesLeft(kPieceBytesPerByte * g.size() + kPieceBytesBeside)
    {
        if (g.empty())
            return;
        f.readUInt8(&form);
        f.readPoint3d(&lo);
        f.readPoint3d(&hi);
        if (f.filerStatus() != Kova::eOk || form > kRunsWithExtents)
            return;
        hasExtents = form == 1 || form == kCompactWithExtents || form == kRunsWithExtents;
        if (!withPieces)
            return;
        if (form >= kRunsForm) {
            readRunsHead();
        } else {
            if (form >= kCompactForm) {
                std::uint16_t n = 0;
                f.readUInt16(&n);
                for (std::uint16_t i = 0; i < n && f.filerStatus() == Kova::eOk; ++i)
                    f.readString(names.emplace_back());
            }
            f.readCount(&count, kMaxPieces);
        }
        if (f.filerStatus() != Kova::eOk)
            count = 0;
    }

    // Names as code units of a var each, every one at least a byte: no count may pass the bytes left.
    void readRunsHead()
    {
        std::uint32_t n = 0, units = 0, unit = 0;
        if (!readVar(f, n) || n > f.remaining())
            return f.setFilerStatus(Kova::eDwgObjectImproperlyRead);
        names.resize(n);
        for (std::wstring& name : names) {
            if (!readVar(f, units) || units > f.remaining())
                return f.setFilerStatus(Kova::eDwgObjectImproperlyRead);
            name.resize(units);
            for (wchar_t& c : name) {
                if (!readVar(f, unit))
                    return f.setFilerStatus(Kova::eDwgObjectImproperlyRead);
                c = static_cast<wchar_t>(unit);
            }
        }
        if (!readVar(f, count) || count > kMaxPieces)
            f.setFilerStatus(Kova::eDwgObjectImproperlyRead);
    }

    // The next piece's class name and data; false when the bytes do not hold one. data holds the
    // piece before, if any, and before is room.
    bool next(std::wstring& name, std::vector<std::uint8_t>& data, std::vector<std::uint8_t>& before)
    {
        before.swap(data);
        if (form < kCompactForm) {
            f.readString(name);
            return readByteBlock(&f, data) == Kova::eOk;
        }
        std::uint32_t cls = 0, head = 0, tail = 0, size = 0;
        if (!readVar(f, cls) || !readVar(f, head) || !readVar(f, tail) || !readVar(f, size) ||
            cls >= names.size() || std::size_t{head} + tail > before.size())
            return false;
        const std::uint64_t whole = std::uint64_t{head} + size + tail;
        if (whole > pieceBytesLeft)
            return false;
        pieceBytesLeft -= whole;
        name = names[cls];
        if (form < kRunsForm) {
            if (size > f.remaining())
                return false;
            data.resize(std::size_t{head} + size + tail);
            std::copy_n(before.begin(), head, data.begin());
            if (size && f.readBytes(data.data() + head, size) != Kova::eOk)
                return false;
        } else if (!readRuns(head, tail, size, data, before)) {
            return false;
        }
        std::copy_n(before.end() - tail, tail, data.begin() + head + size);
        return true;
    }

    bool readRuns(std::size_t head, std::size_t tail, std::size_t size, std::vector<std::uint8_t>& data,
                  const std::vector<std::uint8_t>& before)
    {
        std::uint32_t runs = 0;
        const std::size_t m = before.size() - head - tail;
        if (!readVar(f, runs) || runs > f.remaining() / 2 ||
            size > m + kZerosPerRun * (std::uint64_t{runs} + 1) + f.remaining())
            return false;
        data.resize(head + size + tail);
        std::uint8_t* mid = data.data() + head;
        const std::size_t kept = std::min(m, size);
        std::copy_n(before.begin(), head, data.begin());
        std::copy_n(before.begin() + static_cast<std::ptrdiff_t>(head), kept, mid);
        std::fill(mid + kept, mid + size, std::uint8_t{0});
        std::size_t at = 0;
        std::uint64_t puts = 0;
        for (std::uint32_t i = 0; i < runs; ++i) {
            std::uint32_t keep = 0, put = 0;
            if (!readVar(f, keep) || !readVar(f, put) || keep > size - at || put > size - at - keep)
                return false;
            at += keep;
            const std::uint8_t* bytes = f.take(put);
            if (!bytes)
                return false;
            std::copy_n(bytes, put, mid + at);
            at += put;
            puts += put;
        }
        // Only the bytes the runs took count against the zeros: else each piece of a few bytes
        // could grow on the one before by all the bytes left, and a short stream stand for pieces
        // as large as its length squared.
        return size <= m + kZerosPerRun * (std::uint64_t{runs} + 1) + puts;
    }
};

} // namespace

KoDbFiledClass filedClassOf(const KoRxClass* cls)
{
    KoDbFiledClass c;
    c.name = cls->name();
    c.dxfName = cls->dxfName();
    c.appName = cls->appName();
    c.proxyFlags = cls->proxyFlags();
    c.entity = cls->isDerivedFrom(KoDbEntity::desc());
    if (cls != KoDbObject::desc())
        for (const KoRxClass* p = cls->myParent(); p; p = p->myParent()) {
            c.parents.emplace_back(p->name());
            if (p == KoDbObject::desc())
                break;
        }
    return c;
}

void fileOutClass(KoDbDwgFiler* f, const KoDbFiledClass& c)
{
    f->writeString(c.name);
    f->writeString(c.dxfName);
    f->writeString(c.appName);
    f->writeInt32(c.proxyFlags);
    f->writeUInt8(c.entity ? 1 : 0);
    f->writeUInt16(static_cast<std::uint16_t>(c.parents.size()));
    for (const std::wstring& p : c.parents)
        f->writeString(p);
}

Kova::ErrorStatus fileInClass(KoDbDwgFiler* f, KoDbFiledClass& out)
{
    KoDbFiledClass c;
    std::uint8_t entity = 0;
    std::uint16_t parents = 0;
    f->readString(c.name);
    f->readString(c.dxfName);
    f->readString(c.appName);
    f->readInt32(&c.proxyFlags);
    f->readUInt8(&entity);
    f->readUInt16(&parents);
    if (parents > kMaxParents) {
        f->setFilerStatus(Kova::eDwgObjectImproperlyRead);
        return Kova::eDwgObjectImproperlyRead;
    }
    for (std::uint16_t i = 0; i < parents && f->filerStatus() == Kova::eOk; ++i) {
        std::wstring p;
        f->readString(p);
        c.parents.push_back(std::move(p));
    }
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    c.entity = entity != 0;
    out = std::move(c);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbProxyData::dwgIn(KoDbDwgFiler* f)
{
    if (f->filerType() == KoDb::kFileFiler) {
        auto* mf = dynamic_cast<KoDbMemoryFiler*>(f);
        if (!mf || fileFieldsEnd < mf->position() || fileFieldsEnd > mf->size()) {
            f->setFilerStatus(Kova::eDwgObjectImproperlyRead);
            return Kova::eDwgObjectImproperlyRead;
        }
        fields.assign(mf->data() + mf->position(), mf->data() + fileFieldsEnd);
        mf->seek(fileFieldsEnd);
        return f->filerStatus();
    }
    // Copies, undo and clones carry the class entry and the graphics too.
    KoDbFiledClass c;
    fileInClass(f, c);
    std::vector<std::uint8_t> fl, gr;
    if (readByteBlock(f, fl) == Kova::eOk)
        readByteBlock(f, gr);
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    cls = std::move(c);
    fields = std::move(fl);
    graphics = std::move(gr);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbProxyData::dwgOut(KoDbDwgFiler* f) const
{
    if (f->filerType() == KoDb::kFileFiler) {
        if (!fields.empty())
            f->writeBytes(fields.data(), static_cast<std::uint32_t>(fields.size()));
        return f->filerStatus();
    }
    fileOutClass(f, cls);
    writeByteBlock(f, fields);
    writeByteBlock(f, graphics);
    return f->filerStatus();
}

Kova::ErrorStatus KoDbProxyData::extents(KoDbExtents& ext) const
{
    GraphicsReader g(nullptr, graphics, false);
    if (!g.hasExtents)
        return Kova::eInvalidExtents;
    return ext.set(g.lo, g.hi);
}

Kova::ErrorStatus KoDbProxyData::explode(KoDbDatabase* db, KoRxObjectArray& entitySet) const
{
    GraphicsReader g(db, graphics, true);
    if (g.count == 0)
        return Kova::eNotApplicable;
    KoRxObjectArray made;
    // What was made goes when a piece's filing or the room for the next one throws.
    struct Unkept {
        KoRxObjectArray& made;
        ~Unkept()
        {
            for (KoRxObject* o : made)
                delete o;
        }
    } unkept{made};
    Kova::ErrorStatus es = Kova::eOk;
    std::wstring name;
    std::vector<std::uint8_t> data, before;
    for (std::uint32_t i = 0; i < g.count && es == Kova::eOk; ++i) {
        if (!g.next(name, data, before)) {
            es = Kova::eDwgObjectImproperlyRead;
            break;
        }
        const KoRxClass* cls = KoRxClass::cast(korxClassDictionary()->at(name.c_str()));
        KoRxObject* o = cls && cls->isDerivedFrom(KoDbEntity::desc()) ? cls->create() : nullptr;
        auto* ent = KoDbEntity::cast(o);
        if (!ent) {
            delete o;
            es = Kova::eNotApplicable;
            break;
        }
        KoDbMemoryFiler pf(db, KoDb::kFileFiler, data.data(), data.size());
        if (ent->dwgIn(&pf) != Kova::eOk || pf.remaining() != 0) {
            delete ent;
            es = Kova::eDwgObjectImproperlyRead;
            break;
        }
        made.append(ent);
    }
    // The form of runs ends with its last piece: bytes after it tell of a count gone wrong.
    if (es == Kova::eOk && g.form >= kRunsForm && g.f.remaining() != 0)
        es = Kova::eDwgObjectImproperlyRead;
    if (es != Kova::eOk)
        return es;
    // Room first, so that no entity is both handed over and deleted.
    entitySet.setPhysicalLength(entitySet.length() + made.length());
    for (KoRxObject* o : made)
        entitySet.append(o);
    made.setLogicalLength(0);
    return Kova::eOk;
}

namespace {

// The extents of what the pieces show; false when one of them has none to give.
bool extentsOfPieces(const std::vector<KoDbEntity*>& pieces, KoDbExtents& ext)
{
    for (const KoDbEntity* e : pieces) {
        KoDbExtents one;
        if (e->getGeomExtents(one) != Kova::eOk)
            return false;
        if (!one.isEmpty())
            ext.addExt(one);
    }
    return !pieces.empty();
}

// How many bytes a and b share at their start, at most n; eight at a time.
std::size_t sharedHead(const std::uint8_t* a, const std::uint8_t* b, std::size_t n)
{
    std::size_t i = 0;
    for (std::uint64_t x, y; i + 8 <= n; i += 8) {
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            const std::uint64_t d = x ^ y;
            if constexpr (std::endian::native == std::endian::little)
                return i + static_cast<std::size_t>(std::countr_zero(d)) / 8;
            else
                return i + static_cast<std::size_t>(std::countl_zero(d)) / 8;
        }
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// How many bytes the runs ending at a and b share at their end, at most n.
std::size_t sharedTail(const std::uint8_t* a, const std::uint8_t* b, std::size_t n)
{
    std::size_t i = 0;
    for (std::uint64_t x, y; i + 8 <= n; i += 8) {
        std::memcpy(&x, a - i - 8, 8);
        std::memcpy(&y, b - i - 8, 8);
        if (x != y) {
            const std::uint64_t d = x ^ y;
            if constexpr (std::endian::native == std::endian::little)
                return i + static_cast<std::size_t>(std::countl_zero(d)) / 8;
            else
                return i + static_cast<std::size_t>(std::countr_zero(d)) / 8;
        }
    }
    while (i < n && a[-1 - static_cast<std::ptrdiff_t>(i)] == b[-1 - static_cast<std::ptrdiff_t>(i)])
        ++i;
    return i;
}

struct Run {
    std::size_t keep, from, put; // from: where the put bytes start in the middle
};

// The runs that make now (n bytes) of ref (as long): the stretches where they differ, those at
// most two equal bytes apart joined (a run of its own would cost two bytes of counts).
void runsBetween(const std::uint8_t* now, const std::uint8_t* ref, std::size_t n, std::vector<Run>& runs)
{
    constexpr std::size_t kJoined = 2;
    std::size_t at = 0;
    for (;;) {
        const std::size_t start = at + sharedHead(now + at, ref + at, n - at);
        if (start == n)
            return;
        std::size_t end = start + 1;
        for (;;) {
            while (end < n && now[end] != ref[end])
                ++end;
            const std::size_t same = sharedHead(now + end, ref + end, std::min(n - end, kJoined + 1));
            if (same > kJoined || end + same == n)
                break;
            end += same;
        }
        runs.push_back(Run{start - at, start, end - start});
        at = end;
    }
}

std::size_t varSize(std::size_t v)
{
    return (static_cast<std::size_t>(std::bit_width(v | 1)) + 6) / 7;
}

std::uint8_t* putVar(std::uint8_t* out, std::size_t v)
{
    for (; v >= 0x80; v >>= 7)
        *out++ = static_cast<std::uint8_t>(v | 0x80);
    *out++ = static_cast<std::uint8_t>(v);
    return out;
}

// Writes the pieces of the form of runs, each against the one before.
class PieceWriter {
public:
    // ref and runs are room of the caller's, kept between entities.
    PieceWriter(std::vector<std::uint8_t>& out, std::vector<std::uint8_t>& ref, std::vector<Run>& runs)
        : m_out(out), m_ref(ref), m_runs(runs)
    {
    }

    // q: the piece's nq bytes; p: the np bytes of the piece before.
    void add(std::size_t cls, const std::uint8_t* p, std::size_t np, const std::uint8_t* q, std::size_t nq)
    {
        const std::size_t head = sharedHead(p, q, std::min(np, nq));
        const std::size_t tail = sharedTail(p + np, q + nq, std::min(np - head, nq - head));
        const std::size_t m = np - head - tail, size = nq - head - tail;
        const std::uint8_t* mid = q + head;
        m_runs.clear();
        if (size <= m) {
            runsBetween(mid, p + head, size, m_runs);
        } else {
            // The middle before, with the zeros a reader takes past its end.
            m_ref.assign(p + head, p + head + m);
            m_ref.resize(size, 0);
            runsBetween(mid, m_ref.data(), size, m_runs);
            std::size_t put = 0;
            for (const Run& r : m_runs)
                put += r.put;
            // Past what a reader lets zeros stand for: what lies past the middle before goes
            // whole.
            if (size - m > kZerosPerRun * (m_runs.size() + 1) + put) {
                m_runs.clear();
                runsBetween(mid, m_ref.data(), m, m_runs);
                const std::size_t at = m_runs.empty() ? 0 : m_runs.back().from + m_runs.back().put;
                m_runs.push_back(Run{m - at, m, size - m});
            }
        }
        std::size_t bytes = varSize(cls) + varSize(head) + varSize(tail) + varSize(size) + varSize(m_runs.size());
        for (const Run& r : m_runs)
            bytes += varSize(r.keep) + varSize(r.put) + r.put;
        const std::size_t at = m_out.size();
        m_out.resize(at + bytes);
        std::uint8_t* o = m_out.data() + at;
        for (std::size_t v : {cls, head, tail, size, m_runs.size()})
            o = putVar(o, v);
        for (const Run& r : m_runs) {
            o = putVar(putVar(o, r.keep), r.put);
            std::memcpy(o, mid + r.from, r.put);
            o += r.put;
        }
    }

private:
    std::vector<std::uint8_t>& m_out;
    std::vector<std::uint8_t>& m_ref;
    std::vector<Run>& m_runs;
};

template <class T> void putRaw(std::vector<std::uint8_t>& out, const T& v)
{
    const auto* b = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), b, b + sizeof v);
}

} // namespace

Kova::ErrorStatus saveProxyGraphics(const KoDbEntity* ent, std::vector<std::uint8_t>& graphics)
{
    graphics.clear();
    KoDbDatabase* db = ent->database();
    KoRxObjectArray parts;
    struct Parts {
        KoRxObjectArray& made;
        ~Parts()
        {
            for (KoRxObject* o : made)
                delete o;
        }
    } owned{parts};
    std::vector<KoDbEntity*> pieces;
    if (ent->explode(parts) == Kova::eOk) {
        pieces.reserve(static_cast<std::size_t>(parts.length()));
        for (KoRxObject* o : parts)
            if (auto* e = KoDbEntity::cast(o))
                pieces.push_back(e);
    }
    // The extents bound what a proxy of the entity shows, its pieces; drawing the entity once
    // more for them is what an entity that explodes into nothing, or into pieces without extents,
    // still needs.
    KoDbExtents ext;
    if (!extentsOfPieces(pieces, ext)) {
        ext = KoDbExtents();
        if (ent->getGeomExtents(ext) != Kova::eOk)
            ext = KoDbExtents();
    }
    const bool has = !ext.isEmpty();
    // Made in room kept for the next entity, and given back at its size: a save keeps the graphics
    // of a large drawing's entities, whose spare room would be most of their memory. A piece whose
    // filing recorded graphics itself would find that room taken, and makes its own.
    thread_local std::vector<std::uint8_t> keptRoom, keptRef;
    thread_local std::vector<Run> keptRuns;
    thread_local bool taken = false;
    std::vector<std::uint8_t> ownRoom, ownRef;
    std::vector<Run> ownRuns;
    const bool kept = !taken;
    struct Taking {
        bool on;
        ~Taking()
        {
            if (on)
                taken = false;
        }
    } taking{kept};
    taken = true;
    std::vector<std::uint8_t>& out = kept ? keptRoom : ownRoom;
    std::vector<std::uint8_t>& ref = kept ? keptRef : ownRef;
    std::vector<Run>& runs = kept ? keptRuns : ownRuns;
    out.clear();
    out.push_back(has ? kRunsWithExtents : kRunsForm);
    for (const KoGePoint3d& pt : {has ? ext.minPoint() : KoGePoint3d(), has ? ext.maxPoint() : KoGePoint3d()})
        for (double v : {pt.x, pt.y, pt.z})
            putRaw(out, v);
    std::vector<const KoRxClass*> classes;
    std::vector<std::size_t> classOf;
    classOf.reserve(pieces.size());
    for (const KoDbEntity* e : pieces) {
        const KoRxClass* c = e->isA();
        auto it = std::find(classes.begin(), classes.end(), c);
        if (it == classes.end()) {
            classes.push_back(c);
            it = classes.end() - 1;
        }
        classOf.push_back(static_cast<std::size_t>(it - classes.begin()));
    }
    putVar(out, classes.size());
    for (const KoRxClass* c : classes) {
        const std::wstring_view name = c->name();
        putVar(out, name.size());
        for (wchar_t u : name)
            putVar(out, static_cast<std::uint32_t>(u));
    }
    putVar(out, pieces.size());
    KoDbMemoryFiler a(db, KoDb::kFileFiler), b(db, KoDb::kFileFiler);
    KoDbMemoryFiler *before = &a, *now = &b;
    PieceWriter writer(out, ref, runs);
    // A large entity's room goes with it, whichever way the filing ends.
    struct Trim {
        std::vector<std::uint8_t>& out;
        std::vector<std::uint8_t>& ref;
        std::vector<Run>& runs;
        ~Trim()
        {
            if (out.capacity() > (std::size_t{1} << 20)) {
                std::vector<std::uint8_t>().swap(out);
                std::vector<std::uint8_t>().swap(ref);
                std::vector<Run>().swap(runs);
            }
        }
    } trim{out, ref, runs};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        now->clearBuffer();
        // Graphics short of a piece would show the entity without it wherever it is a proxy.
        if (Kova::ErrorStatus es = pieces[i]->dwgOut(now))
            return es;
        writer.add(classOf[i], before->data(), before->size(), now->data(), now->size());
        std::swap(before, now);
    }
    graphics.assign(out.begin(), out.end());
    return Kova::eOk;
}

} // namespace kohost
