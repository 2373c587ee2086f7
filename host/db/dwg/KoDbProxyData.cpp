#include "db/file/KoDbProxyData.h"

#include "db/KoDbEntity.h"
#include "db/KoDbExtents.h"
#include "db/KoDbMemoryFiler.h"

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

// The graphics: hasExtents:u8 min:3 doubles max:3 doubles count:u32 (className dataSize data)*.
struct GraphicsReader {
    KoDbMemoryFiler f;
    bool hasExtents = false;
    KoGePoint3d lo, hi;
    std::uint32_t count = 0;

    GraphicsReader(KoDbDatabase* db, const std::vector<std::uint8_t>& g)
        : f(db, KoDb::kFileFiler, g.data(), g.size())
    {
        if (g.empty())
            return;
        std::uint8_t has = 0;
        f.readUInt8(&has);
        f.readPoint3d(&lo);
        f.readPoint3d(&hi);
        f.readCount(&count, 0x100000);
        hasExtents = has != 0 && f.filerStatus() == Kova::eOk;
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
    GraphicsReader g(nullptr, graphics);
    if (!g.hasExtents)
        return Kova::eInvalidExtents;
    return ext.set(g.lo, g.hi);
}

Kova::ErrorStatus KoDbProxyData::explode(KoDbDatabase* db, KoRxObjectArray& entitySet) const
{
    GraphicsReader g(db, graphics);
    if (g.count == 0)
        return Kova::eNotApplicable;
    KoRxObjectArray made;
    Kova::ErrorStatus es = Kova::eOk;
    for (std::uint32_t i = 0; i < g.count && es == Kova::eOk; ++i) {
        std::wstring name;
        std::vector<std::uint8_t> data;
        g.f.readString(name);
        if (readByteBlock(&g.f, data) != Kova::eOk) {
            es = g.f.filerStatus();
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

std::vector<std::uint8_t> saveProxyGraphics(const KoDbEntity* ent)
{
    KoDbDatabase* db = ent->database();
    KoDbMemoryFiler f(db, KoDb::kFileFiler);
    KoDbExtents ext;
    const bool has = ent->getGeomExtents(ext) == Kova::eOk && !ext.isEmpty();
    f.writeUInt8(has ? 1 : 0);
    f.writePoint3d(has ? ext.minPoint() : KoGePoint3d());
    f.writePoint3d(has ? ext.maxPoint() : KoGePoint3d());
    KoRxObjectArray parts;
    std::vector<KoDbEntity*> pieces;
    if (ent->explode(parts) == Kova::eOk)
        for (KoRxObject* o : parts)
            if (auto* e = KoDbEntity::cast(o))
                pieces.push_back(e);
    f.writeUInt32(static_cast<std::uint32_t>(pieces.size()));
    KoDbMemoryFiler pf(db, KoDb::kFileFiler);
    for (KoDbEntity* e : pieces) {
        pf.setBuffer({});
        e->dwgOut(&pf);
        f.writeString(e->isA()->name());
        writeByteBlock(&f, pf.buffer());
    }
    for (KoRxObject* o : parts)
        delete o;
    return f.takeBuffer();
}

} // namespace kohost
