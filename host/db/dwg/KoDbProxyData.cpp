#include "db/file/KoDbProxyData.h"

#include "db/KoDbEntity.h"
#include "db/KoDbExtents.h"
#include "db/KoDbMemoryFiler.h"

#include <algorithm>
#include <cstring>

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
// where a var is a number in groups of seven bits, lowest first, each but the last with its
// high bit set (at most five).
constexpr std::uint8_t kCompactForm = 2, kCompactWithExtents = 3;
constexpr std::uint32_t kMaxPieces = 0x100000;

// Puts v at out as a var (at most ten bytes); returns the end.
std::uint8_t* putVar(std::uint8_t* out, std::size_t v)
{
    for (; v >= 0x80; v >>= 7)
        *out++ = static_cast<std::uint8_t>(v | 0x80);
    *out++ = static_cast<std::uint8_t>(v);
    return out;
}

bool readVar(KoDbDwgFiler* f, std::uint32_t& v)
{
    v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        std::uint8_t b = 0;
        if (f->readUInt8(&b) != Kova::eOk)
            return false;
        const std::uint64_t part = std::uint64_t{b & 0x7fu} << shift;
        if (part > 0xffffffffu || (v | part) > 0xffffffffu)
            return false;
        v |= static_cast<std::uint32_t>(part);
        if (!(b & 0x80))
            return true;
    }
    return false;
}

struct GraphicsReader {
    KoDbMemoryFiler f;
    bool hasExtents = false;
    bool compact = false;
    KoGePoint3d lo, hi;
    std::vector<std::wstring> names; // of the compact form
    std::uint32_t count = 0;

    GraphicsReader(KoDbDatabase* db, const std::vector<std::uint8_t>& g, bool withPieces)
        : f(db, KoDb::kFileFiler, g.data(), g.size())
    {
        if (g.empty())
            return;
        std::uint8_t form = 0;
        f.readUInt8(&form);
        f.readPoint3d(&lo);
        f.readPoint3d(&hi);
        if (f.filerStatus() != Kova::eOk || form > kCompactWithExtents)
            return;
        compact = form >= kCompactForm;
        hasExtents = form == 1 || form == kCompactWithExtents;
        if (!withPieces)
            return;
        if (compact) {
            std::uint16_t n = 0;
            f.readUInt16(&n);
            for (std::uint16_t i = 0; i < n && f.filerStatus() == Kova::eOk; ++i)
                f.readString(names.emplace_back());
        }
        f.readCount(&count, kMaxPieces);
        if (f.filerStatus() != Kova::eOk)
            count = 0;
    }

    // The next piece's class name and data; false when the bytes do not hold one. data holds the
    // piece before, if any, and before is room.
    bool next(std::wstring& name, std::vector<std::uint8_t>& data, std::vector<std::uint8_t>& before)
    {
        before.swap(data);
        if (!compact) {
            f.readString(name);
            return readByteBlock(&f, data) == Kova::eOk;
        }
        std::uint32_t cls = 0, head = 0, tail = 0, size = 0;
        if (!readVar(&f, cls) || !readVar(&f, head) || !readVar(&f, tail) || !readVar(&f, size) ||
            cls >= names.size() || std::size_t{head} + tail > before.size() || size > f.remaining())
            return false;
        name = names[cls];
        data.resize(std::size_t{head} + size + tail);
        std::copy_n(before.begin(), head, data.begin());
        if (size && f.readBytes(data.data() + head, size) != Kova::eOk)
            return false;
        std::copy_n(before.end() - tail, tail, data.begin() + head + size);
        return true;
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
    if (es != Kova::eOk) {
        for (KoRxObject* o : made)
            delete o;
        return es;
    }
    for (KoRxObject* o : made)
        entitySet.append(o);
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
        if (x != y)
            break;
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
        if (x != y)
            break;
    }
    while (i < n && a[-1 - static_cast<std::ptrdiff_t>(i)] == b[-1 - static_cast<std::ptrdiff_t>(i)])
        ++i;
    return i;
}

} // namespace

std::vector<std::uint8_t> saveProxyGraphics(const KoDbEntity* ent)
{
    KoDbDatabase* db = ent->database();
    KoRxObjectArray parts;
    std::vector<KoDbEntity*> pieces;
    if (ent->explode(parts) == Kova::eOk)
        for (KoRxObject* o : parts)
            if (auto* e = KoDbEntity::cast(o))
                pieces.push_back(e);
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
    KoDbMemoryFiler f(db, KoDb::kFileFiler);
    f.writeUInt8(has ? kCompactWithExtents : kCompactForm);
    f.writePoint3d(has ? ext.minPoint() : KoGePoint3d());
    f.writePoint3d(has ? ext.maxPoint() : KoGePoint3d());
    std::vector<const KoRxClass*> classes;
    std::vector<std::uint16_t> classOf;
    for (const KoDbEntity* e : pieces) {
        const KoRxClass* c = e->isA();
        auto it = std::find(classes.begin(), classes.end(), c);
        if (it == classes.end()) {
            classes.push_back(c);
            it = classes.end() - 1;
        }
        classOf.push_back(static_cast<std::uint16_t>(it - classes.begin()));
    }
    f.writeUInt16(static_cast<std::uint16_t>(classes.size()));
    for (const KoRxClass* c : classes)
        f.writeString(c->name());
    f.writeUInt32(static_cast<std::uint32_t>(pieces.size()));
    KoDbMemoryFiler a(db, KoDb::kFileFiler), b(db, KoDb::kFileFiler);
    KoDbMemoryFiler *before = &a, *now = &b;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        now->clearBuffer();
        pieces[i]->dwgOut(now);
        const std::uint8_t *p = before->data(), *q = now->data();
        const std::size_t np = before->size(), nq = now->size();
        const std::size_t head = sharedHead(p, q, std::min(np, nq));
        const std::size_t tail = sharedTail(p + np, q + nq, std::min(np - head, nq - head));
        std::uint8_t vars[40]; // four of at most ten bytes
        std::uint8_t* end = putVar(putVar(putVar(putVar(vars, classOf[i]), head), tail), nq - head - tail);
        f.writeBytes(vars, static_cast<std::uint32_t>(end - vars));
        if (nq > head + tail)
            f.writeBytes(q + head, static_cast<std::uint32_t>(nq - head - tail));
        std::swap(before, now);
    }
    for (KoRxObject* o : parts)
        delete o;
    return f.takeBuffer();
}

} // namespace kohost
