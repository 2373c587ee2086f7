#include "db/file/KoDbProxyData.h"

#include "db/KoDbEntity.h"
#include "db/KoDbExtents.h"
#include "db/KoDbMemoryFiler.h"

#include <algorithm>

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
//   (class:u16 head:u16 tail:u16 size:u32 bytes[size])*
constexpr std::uint8_t kCompactForm = 2, kCompactWithExtents = 3;
constexpr std::uint32_t kMaxPieces = 0x100000;
constexpr std::size_t kMaxShared = 0xffff;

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
        std::uint16_t cls = 0, head = 0, tail = 0;
        std::uint32_t size = 0;
        f.readUInt16(&cls);
        f.readUInt16(&head);
        f.readUInt16(&tail);
        f.readUInt32(&size);
        if (f.filerStatus() != Kova::eOk || cls >= names.size() || std::size_t{head} + tail > before.size() ||
            size > f.remaining())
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
        std::size_t head = 0, tail = 0;
        while (head < np && head < nq && head < kMaxShared && p[head] == q[head])
            ++head;
        while (tail < np - head && tail < nq - head && tail < kMaxShared && p[np - 1 - tail] == q[nq - 1 - tail])
            ++tail;
        f.writeUInt16(classOf[i]);
        f.writeUInt16(static_cast<std::uint16_t>(head));
        f.writeUInt16(static_cast<std::uint16_t>(tail));
        f.writeUInt32(static_cast<std::uint32_t>(nq - head - tail));
        if (nq > head + tail)
            f.writeBytes(q + head, static_cast<std::uint32_t>(nq - head - tail));
        std::swap(before, now);
    }
    for (KoRxObject* o : parts)
        delete o;
    return f.takeBuffer();
}

} // namespace kohost
