#include "db/KoDbEntityChain.h"

#include "KoDbInternal.h"
#include "KoNumeric.h"
#include "KoText.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbEntity.h"
#include "gs/KoGsManager.h"
#include "gs/KoGsModel.h"
#include "koge.h"

#include <cstdlib>
#include <cstring>

namespace kohost {

KoDbResbufDxfFiler::~KoDbResbufDxfFiler() { koutRelRb(m_head); }

resbuf* KoDbResbufDxfFiler::release()
{
    resbuf* h = m_head;
    m_head = m_tail = nullptr;
    return h;
}

resbuf* KoDbResbufDxfFiler::add(int code)
{
    resbuf* rb = koutNewRb(code);
    if (!rb)
        return nullptr;
    if (m_tail)
        m_tail->rbnext = rb;
    else
        m_head = rb;
    m_tail = rb;
    return rb;
}

namespace {
// Stores a number in whatever member the group code's kind uses.
void setNumber(resbuf* rb, double v)
{
    switch (koutValueKind(rb->restype)) {
    case KoRbKind::kReal: rb->resval.rreal = v; break;
    case KoRbKind::kShort: rb->resval.rint = kohost::saturatingCast<short>(v); break;
    case KoRbKind::kLong: rb->resval.rlong = kohost::saturatingCast<std::int32_t>(v); break;
    case KoRbKind::kLong64: rb->resval.mnLong64 = kohost::saturatingCast<std::int64_t>(v); break;
    case KoRbKind::kPoint: rb->resval.rpoint[0] = v; break;
    case KoRbKind::kString: rb->resval.rstring = koutNewString(std::to_wstring(v).c_str()); break;
    default: break;
    }
}
} // namespace

Kova::ErrorStatus KoDbResbufDxfFiler::writeString(int code, const std::wstring& s)
{
    if (resbuf* rb = add(code)) {
        if (koutValueKind(code) == KoRbKind::kString)
            rb->resval.rstring = koutNewString(s.c_str());
        else
            setNumber(rb, std::wcstod(s.c_str(), nullptr));
    }
    return Kova::eOk;
}

Kova::ErrorStatus KoDbResbufDxfFiler::writeInt16(int code, std::int16_t v)
{
    if (resbuf* rb = add(code))
        setNumber(rb, v);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbResbufDxfFiler::writeInt32(int code, std::int32_t v)
{
    if (resbuf* rb = add(code))
        setNumber(rb, v);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbResbufDxfFiler::writeInt64(int code, std::int64_t v)
{
    if (resbuf* rb = add(code)) {
        if (koutValueKind(code) == KoRbKind::kLong64)
            rb->resval.mnLong64 = v;
        else
            setNumber(rb, static_cast<double>(v));
    }
    return Kova::eOk;
}

Kova::ErrorStatus KoDbResbufDxfFiler::writeDouble(int code, double v, int)
{
    if (resbuf* rb = add(code))
        setNumber(rb, v);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbResbufDxfFiler::writePoint3d(int code, const KoGePoint3d& p, int)
{
    if (resbuf* rb = add(code)) {
        if (koutValueKind(code) == KoRbKind::kPoint) {
            rb->resval.rpoint[0] = p.x;
            rb->resval.rpoint[1] = p.y;
            rb->resval.rpoint[2] = p.z;
        } else {
            setNumber(rb, p.x);
        }
    }
    return Kova::eOk;
}

Kova::ErrorStatus KoDbResbufDxfFiler::writePoint2d(int code, const KoGePoint2d& p, int precision)
{
    return writePoint3d(code, KoGePoint3d(p.x, p.y, 0), precision);
}

Kova::ErrorStatus KoDbResbufDxfFiler::writeObjectId(int code, const KoDbObjectId& id)
{
    if (resbuf* rb = add(code)) {
        if (koutValueKind(code) == KoRbKind::kName)
            kodbGetKodsName(rb->resval.rlname, id);
        else if (koutValueKind(code) == KoRbKind::kString)
            rb->resval.rstring = koutNewString(id.handle().ascii().c_str());
    }
    return Kova::eOk;
}

Kova::ErrorStatus KoDbResbufDxfFiler::writeBinaryChunk(int code, const char* buf, std::uint32_t n)
{
    if (resbuf* rb = add(code); rb && koutValueKind(code) == KoRbKind::kBinary && n <= 0x7fff) {
        rb->resval.rbinary.clen = static_cast<short>(n);
        rb->resval.rbinary.buf = n ? static_cast<char*>(std::malloc(n)) : nullptr;
        if (n)
            std::memcpy(rb->resval.rbinary.buf, buf, n);
    }
    return Kova::eOk;
}

namespace {

const KoDbEntity* entityOf(const kods_name name)
{
    KoDbObjectId id;
    if (!name || kodbGetObjectId(id, name) != Kova::eOk || id.isErased())
        return nullptr;
    return peek<KoDbEntity>(id);
}

// Entities an entity owns (vertices, attributes, the sequence end), in its filing's order.
KoDbObjectIdArray subEntities(const KoDbObject* o)
{
    KoDbObjectIdArray out;
    KoDbIdCollector c(o->database());
    o->dwgOutFields(&c);
    for (const auto& [id, kind] : c.ids)
        if (kind == KoDbMemoryFiler::kHardOwner && !id.isErased() && peek<KoDbEntity>(id) && !out.contains(id))
            out.append(id);
    return out;
}

KoDbObjectId nextIn(const KoDbObjectIdArray& list, KoDbObjectId after)
{
    int i = -1;
    if (!list.find(after, i))
        return KoDbObjectId();
    for (int k = i + 1; k < list.length(); ++k)
        if (list[k].isValid() && !list[k].isErased())
            return list[k];
    return KoDbObjectId();
}

std::wstring dxfNameOf(const KoRxClass* cls)
{
    for (const KoRxClass* c = cls; c; c = c->myParent())
        if (c->dxfName() && *c->dxfName())
            return c->dxfName();
    return cls ? cls->name() : L"";
}

bool isSequenceEnd(const KoDbObject* o)
{
    const KoRxClass* seq = KoRxClass::cast(korxClassDictionary()->at(L"KoDbSequenceEnd"));
    return seq && o->isKindOf(seq);
}

// The data list: name and type first, then the object's DXF filing.
resbuf* dataList(const KoDbObject* o)
{
    KoDbResbufDxfFiler f(o->database());
    f.writeObjectId(-1, o->objectId());
    f.writeString(0, dxfNameOf(o->isA()));
    if (isSequenceEnd(o))
        f.writeObjectId(-2, o->ownerId());
    f.writeObjectId(330, o->ownerId());
    o->dxfOut(&f);
    return f.release();
}

void regen(const KoDbObject* o)
{
    if (!o || !o->database() || KoHost::shuttingDown())
        return;
    if (KoGsModel* m = shownInGsModel(o->database()))
        m->onModified(const_cast<KoDbObject*>(o), peek<KoDbObject>(o->ownerId()));
}

} // namespace
} // namespace kohost

using kohost::peek;

int kodbEntNext(const kods_name ent, kods_name result)
{
    if (!result)
        return KoRes::kError;
    result[0] = result[1] = 0;
    KoDbObjectId next;
    if (!ent || (ent[0] == 0 && ent[1] == 0)) {
        KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
        const auto* ms = db ? peek<KoDbBlockTableRecord>(db->modelSpaceId()) : nullptr;
        if (ms)
            for (const KoDbObjectId& id : ms->entityIds())
                if (id.isValid() && !id.isErased()) {
                    next = id;
                    break;
                }
    } else {
        const KoDbEntity* e = kohost::entityOf(ent);
        if (!e)
            return KoRes::kError;
        KoDbObjectIdArray subs = kohost::subEntities(e);
        if (!subs.isEmpty())
            next = subs.first();
        const KoDbObject* cur = e;
        while (next.isNull() && cur) {
            const KoDbObject* owner = peek<KoDbObject>(cur->ownerId());
            if (const auto* btr = KoDbBlockTableRecord::cast(owner)) {
                next = kohost::nextIn(btr->entityIds(), cur->objectId());
                break;
            }
            if (!KoDbEntity::cast(owner))
                break;
            next = kohost::nextIn(kohost::subEntities(owner), cur->objectId());
            cur = owner; // past the last sub-entity: on behind the owner
        }
    }
    if (next.isNull())
        return KoRes::kError;
    kodbGetKodsName(result, next);
    return KoRes::kNorm;
}

resbuf* kodbEntGet(const kods_name ent)
{
    KoDbObjectId id;
    if (!ent || kodbGetObjectId(id, ent) != Kova::eOk)
        return nullptr;
    const KoDbObject* o = peek<KoDbObject>(id);
    return o ? kohost::dataList(o) : nullptr;
}

int kodbEntUpd(const kods_name ent)
{
    const KoDbEntity* e = kohost::entityOf(ent);
    if (!e)
        return KoRes::kError;
    kohost::regen(e);
    return KoRes::kNorm;
}

void kodbQueueForRegen(const KoDbObjectId* ids, int count)
{
    for (int i = 0; ids && i < count; ++i)
        kohost::regen(peek<KoDbEntity>(ids[i]));
}

resbuf* kodbTblSearch(const wchar_t* table, const wchar_t* name, int)
{
    static const std::pair<const wchar_t*, int> tables[] = {
        {L"BLOCK", kohost::kBlockSlot},       {L"LAYER", kohost::kLayerSlot},   {L"LTYPE", kohost::kLinetypeSlot},
        {L"STYLE", kohost::kTextStyleSlot},   {L"DIMSTYLE", kohost::kDimStyleSlot}, {L"UCS", kohost::kUCSSlot},
        {L"VIEW", kohost::kViewSlot},         {L"VPORT", kohost::kViewportSlot}, {L"APPID", kohost::kRegAppSlot}};
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    if (!db || !table || !name)
        return nullptr;
    for (const auto& [tname, slot] : tables) {
        if (!kohost::equalsNoCase(tname, table))
            continue;
        const auto* t = peek<KoDbSymbolTable>(db->kohostState().tables[slot]);
        KoDbObjectId id;
        if (!t || t->getAt(name, id) != Kova::eOk)
            return nullptr;
        kohost::KoDbResbufDxfFiler f(db);
        f.writeString(0, tname);
        peek<KoDbObject>(id)->dxfOut(&f);
        return f.release();
    }
    return nullptr;
}
