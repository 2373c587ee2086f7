// DXF output in the classic group-code form: tables, blocks and entities, without a header
// section and without subclass markers (host/db/README.md).
#include "../KoDbInternal.h"
#include "../dwg/KoDwgPipeline.h"

#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDimStyleTable.h"
#include "db/KoDbFileHooks.h"
#include "db/KoDbFiler.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLayout.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"
#include "db/KoDbTextStyleTable.h"
#include "db/KoDbUCSTable.h"
#include "db/KoDbViewTable.h"
#include "db/KoDbViewportTable.h"
#include "db/entities/KoDbEntities.h"
#include "db/file/KoDxfOut.h"
#include "KoText.h"
#include "koge.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace kohost {

namespace {

std::atomic<unsigned> g_lastThreads{0};

// Group codes the classic form does not have: subclass markers, application groups and the
// owner and pointer references of later forms.
bool classicCode(int code)
{
    return code != 100 && code != 102 && !(code >= 330 && code <= 369) && !(code >= 390 && code <= 399);
}

class KoDxfFileFiler : public KoDbDxfFiler {
public:
    KoDxfFileFiler(KoDbDatabase* db, int precision) : m_db(db), m_precision(precision), m_out(precision) {}

    KoRxClass* isA() const override { return KoDbDxfFiler::desc(); }
    Kova::ErrorStatus filerStatus() const override { return Kova::eOk; }
    KoDbDatabase* database() const override { return m_db; }
    int precision() const override { return m_precision; }

    KoDxfOut& out() { return m_out; }

    Kova::ErrorStatus writeString(int code, const std::wstring& s) override
    {
        if (classicCode(code))
            m_out.string(code, s);
        return Kova::eOk;
    }
    Kova::ErrorStatus writeInt16(int code, std::int16_t v) override { return writeInt(code, v); }
    Kova::ErrorStatus writeInt32(int code, std::int32_t v) override { return writeInt(code, v); }
    Kova::ErrorStatus writeInt64(int code, std::int64_t v) override { return writeInt(code, v); }
    Kova::ErrorStatus writeDouble(int code, double v, int) override
    {
        if (classicCode(code))
            m_out.real(code, v);
        return Kova::eOk;
    }
    Kova::ErrorStatus writePoint3d(int code, const KoGePoint3d& p, int) override
    {
        if (classicCode(code))
            m_out.point(code, p.x, p.y, p.z);
        return Kova::eOk;
    }
    Kova::ErrorStatus writePoint2d(int code, const KoGePoint2d& p, int) override
    {
        if (classicCode(code)) {
            m_out.real(code, p.x);
            m_out.real(code + 10, p.y);
        }
        return Kova::eOk;
    }
    Kova::ErrorStatus writeObjectId(int code, const KoDbObjectId& id) override
    {
        if (classicCode(code) && !id.isNull())
            m_out.hexHandle(code, id.handle().value());
        return Kova::eOk;
    }
    Kova::ErrorStatus writeDbHandle(int code, const KoDbHandle& h) override
    {
        // Objects outside the drawing (pieces of an exploded entity) have no handle to give.
        if (classicCode(code) && !h.isNull())
            m_out.hexHandle(code, h.value());
        return Kova::eOk;
    }
    Kova::ErrorStatus writeBinaryChunk(int code, const char* buf, std::uint32_t n) override
    {
        if (!classicCode(code))
            return Kova::eOk;
        static const char hex[] = "0123456789ABCDEF";
        std::string s;
        s.reserve(2 * n);
        for (std::uint32_t i = 0; i < n; ++i) {
            s += hex[static_cast<unsigned char>(buf[i]) >> 4];
            s += hex[static_cast<unsigned char>(buf[i]) & 15];
        }
        m_out.string(code, std::string_view(s));
        return Kova::eOk;
    }

private:
    Kova::ErrorStatus writeInt(int code, std::int64_t v)
    {
        if (classicCode(code))
            m_out.integer(code, v);
        return Kova::eOk;
    }

    KoDbDatabase* m_db;
    int m_precision;
    KoDxfOut m_out;
};

// An object the file reads: opened for read, or, while someone holds it open for write, as it
// stands. Saving writes such an object too, and a file that left it out would miss a record or
// block that its entities name.
template <class T>
class DxfRead {
public:
    explicit DxfRead(KoDbObjectId id)
    {
        if (kodbOpenObject(m_obj, id, KoDb::kForRead) == Kova::eOk) {
            m_opened = true;
            return;
        }
        m_obj = nullptr;
        if (T* o = id.isErased() ? nullptr : peek<T>(id); o && o->isWriteEnabled())
            m_obj = o;
    }
    ~DxfRead()
    {
        if (m_opened)
            kohost::tellInDestructor(L"An object closed as DXF was written", [&] { m_obj->close(); });
    }
    DxfRead(const DxfRead&) = delete;
    DxfRead& operator=(const DxfRead&) = delete;

    explicit operator bool() const { return m_obj != nullptr; }
    T* object() const { return m_obj; }
    T* operator->() const { return m_obj; }
    T& operator*() const { return *m_obj; }
    // Hands the close over: the object to close, or null when this did not open it.
    T* takeClose()
    {
        T* o = m_opened ? m_obj : nullptr;
        m_opened = false;
        return o;
    }

private:
    T* m_obj = nullptr;
    bool m_opened = false;
};

// How the entities of a class go out.
enum class Kind { kLightweightPolyline, kReference, k2dPolyline, k3dPolyline, kClassic, kOther };
struct ClassWay {
    const KoRxClass* cls;
    Kind kind;
    std::string name; // the DXF name when it needs no escaping, else empty
    // Of the host's own classes whose lines come from the entity's fields and the records it
    // names alone: such entities may be formatted on another thread while they are held open.
    bool anyThread;
};

// An entity with what follows it (attributes, vertices), each open for read with the way its
// class goes out.
struct DxfItem {
    const KoDbEntity* entity = nullptr;
    const ClassWay* way = nullptr;
    std::size_t firstFollower = 0, followers = 0;
    bool sequence = false;              // followers and an end of sequence go out
    const KoDbEntity* seqend = nullptr; // open, or null: the owner's layer names the end
};
using DxfFollower = std::pair<const KoDbEntity*, const ClassWay*>;

} // namespace

// The fields of a lightweight polyline, read where it lies.
struct KoDbPolylineFields {
    static const auto& vertices(const KoDbPolyline& p) { return p.m_verts; }
    static bool closed(const KoDbPolyline& p) { return p.m_closed; }
    static double elevation(const KoDbPolyline& p) { return p.m_elevation; }
    static const KoGeVector3d& normal(const KoDbPolyline& p) { return p.m_normal; }
};

namespace {

// Formats entities through one filer: the writer's own, or a worker's that writes into memory.
class DxfFormat {
public:
    explicit DxfFormat(KoDxfFileFiler& filer) : m_filer(filer), m_out(filer.out()) {}

    std::uint64_t blockOwner = 0; // the block being written, 0 in the spaces
    bool paperSpace = false;

    void item(const DxfItem& it, const DxfFollower* followers)
    {
        const KoDbEntity& e = *it.entity;
        if (it.way->kind == Kind::kLightweightPolyline) {
            polyline(static_cast<const KoDbPolyline&>(e));
            return;
        }
        start(e, *it.way);
        owner();
        e.dxfOut(&m_filer);
        if (!it.sequence)
            return;
        for (std::size_t i = 0; i < it.followers; ++i) {
            const DxfFollower& f = followers[it.firstFollower + i];
            start(*f.first, *f.second);
            f.first->dxfOut(&m_filer);
        }
        m_out.start(KoDxfToken::kSequenceEnd);
        if (paperSpace)
            m_out.integer(67, 1);
        if (it.seqend)
            it.seqend->dxfOut(&m_filer);
        else if (const std::wstring layer = e.layer(); !layer.empty())
            m_out.string(8, layer);
        else
            m_out.token(8, KoDxfToken::kLayerZero);
    }

private:
    void start(const KoDbEntity& e, const ClassWay& way)
    {
        if (!way.name.empty())
            m_out.string(0, std::string_view(way.name));
        else if (const wchar_t* name = e.isA()->dxfName())
            m_out.string(0, std::wstring_view(name));
        else
            m_out.string(0, std::string_view());
        if (paperSpace)
            m_out.integer(67, 1);
    }

    // Readers link a polyline's vertices and sequence end through the polyline's owner, which
    // they know for the spaces but not inside a block: there the block is named.
    void owner()
    {
        if (blockOwner)
            m_out.hexHandle(330, blockOwner);
    }

    // The lightweight polyline in the classic polyline form, from its fields: it may be read where it
    // lies, unopened.
    void polyline(const KoDbPolyline& pl)
    {
        using Fields = KoDbPolylineFields;
        m_out.start(KoDxfToken::kPolyline);
        if (paperSpace)
            m_out.integer(67, 1);
        owner();
        pl.KoDbEntity::dxfOutFields(&m_filer);
        const double elevation = Fields::elevation(pl);
        m_out.integer(66, 1);
        m_out.point(10, 0, 0, elevation);
        const KoGeVector3d& n = Fields::normal(pl);
        if (!n.isEqualTo(KoGeVector3d::kZAxis))
            m_out.point(210, n.x, n.y, n.z);
        m_out.integer(70, Fields::closed(pl) ? 1 : 0);
        std::wstring layer = pl.layer();
        if (layer.empty())
            layer = L"0";
        for (const auto& v : Fields::vertices(pl)) {
            m_out.start(KoDxfToken::kVertex);
            if (paperSpace)
                m_out.integer(67, 1);
            m_out.string(8, layer);
            m_out.point(10, v.pt.x, v.pt.y, elevation);
            if (v.startWidth != 0)
                m_out.real(40, v.startWidth);
            if (v.endWidth != 0)
                m_out.real(41, v.endWidth);
            if (v.bulge != 0)
                m_out.real(42, v.bulge);
        }
        m_out.start(KoDxfToken::kSequenceEnd);
        if (paperSpace)
            m_out.integer(67, 1);
        m_out.string(8, layer);
    }

    KoDxfFileFiler& m_filer;
    KoDxfOut& m_out;
};

// A run of a block's entities that a worker formats, read where they lie (as a save reads them),
// and the lines. What the worker finds it may not format is left to the calling thread: a hole,
// whose lines go in at `offset`.
struct DxfBatch {
    const KoDbObjectId* ids = nullptr;
    std::size_t begin = 0, end = 0;
    std::uint64_t blockOwner = 0;
    bool paperSpace = false;
    struct Hole {
        KoDbObjectId id;
        std::size_t offset; // into bytes
    };
    std::vector<Hole> holes;
    KoDwgBytes bytes;
    std::size_t used = 0;
    bool failed = false;

    DxfBatch() = default;
    DxfBatch(const DxfBatch&) = delete;
    DxfBatch& operator=(const DxfBatch&) = delete;
};

class KoDxfWriter {
public:
    KoDxfWriter(KoDbDatabase* db, int precision)
        : m_db(db), m_precision(precision), m_filer(db, precision), m_out(m_filer.out()), m_format(m_filer)
    {
    }

    Kova::ErrorStatus write(const wchar_t* path)
    {
        // The classic form has one paper space, the active layout's; the other layouts are blocks.
        m_activePaper = m_db->tilemode() ? m_db->paperSpaceId() : m_db->currentSpaceId();
        if (m_activePaper.isNull() || m_activePaper == m_db->modelSpaceId())
            m_activePaper = m_db->paperSpaceId();
        if (Kova::ErrorStatus es = m_out.open(path))
            return es;
        waysBySlot();
        section(KoDxfToken::kTablesSection);
        table(m_db->viewportTableId(), KoDxfToken::kViewportTable);
        table(m_db->linetypeTableId(), KoDxfToken::kLinetypeTable);
        table(m_db->layerTableId(), KoDxfToken::kLayerTable);
        table(m_db->textStyleTableId(), KoDxfToken::kStyleTable);
        table(m_db->viewTableId(), KoDxfToken::kViewTable);
        table(m_db->UCSTableId(), KoDxfToken::kUcsTable);
        table(m_db->regAppTableId(), KoDxfToken::kAppIdTable);
        table(m_db->dimStyleTableId(), KoDxfToken::kDimStyleTable);
        m_out.start(KoDxfToken::kEndSection);
        section(KoDxfToken::kBlocksSection);
        blocks();
        m_out.start(KoDxfToken::kEndSection);
        section(KoDxfToken::kEntitiesSection);
        entities(m_db->modelSpaceId(), false);
        entities(m_activePaper, true);
        m_out.start(KoDxfToken::kEndSection);
        m_out.start(KoDxfToken::kEndOfFile);
        g_lastThreads = m_pipe ? static_cast<unsigned>(m_workerFilers.size() + 1) : 1;
        m_pipe.reset();
        if (m_failed)
            return Kova::eOutOfMemory;
        return m_out.commit();
    }

private:
    void section(KoDxfToken name)
    {
        m_out.start(KoDxfToken::kSection);
        m_out.token(2, name);
    }

    // The live records of a table, in its order.
    std::vector<KoDbObjectId> recordIds(KoDbObjectId tableId)
    {
        std::vector<KoDbObjectId> ids;
        DxfRead<KoDbSymbolTable> t(tableId);
        KoDbSymbolTableIterator* it = nullptr;
        if (t && t->newIterator(it) == Kova::eOk) {
            for (; !it->done(); it->step()) {
                KoDbObjectId id;
                if (it->getRecordId(id) == Kova::eOk)
                    ids.push_back(id);
            }
            delete it;
        }
        return ids;
    }

    void table(KoDbObjectId tableId, KoDxfToken name)
    {
        const std::vector<KoDbObjectId> ids = recordIds(tableId);
        m_out.start(KoDxfToken::kTable);
        m_out.token(2, name);
        std::vector<std::unique_ptr<DxfRead<KoDbSymbolTableRecord>>> recs;
        for (const KoDbObjectId& id : ids) {
            // Linetypes ByLayer and ByBlock go out as records too: entities name them, and readers
            // look every name an entity uses up in the table.
            auto r = std::make_unique<DxfRead<KoDbSymbolTableRecord>>(id);
            if (!*r)
                continue;
            recs.push_back(std::move(r));
        }
        m_out.integer(70, static_cast<std::int64_t>(recs.size()));
        for (auto& r : recs) {
            m_out.start(name);
            (*r)->dxfOut(&m_filer);
        }
        m_out.start(KoDxfToken::kEndTable);
    }

    // A layout that is not the paper space goes out as a block named after it: readers of the classic
    // form take any other block named as a paper space for the remains of a lost layout and drop it.
    std::wstring layoutBlockName(const KoDbBlockTableRecord& b, std::set<std::wstring>& taken)
    {
        std::wstring base = L"Layout";
        KoDbObjectPointer<KoDbLayout> layout(b.getLayoutId(), KoDb::kForRead);
        if (layout.openStatus() == Kova::eOk && !layout->layoutName().empty())
            base = layout->layoutName();
        for (wchar_t& c : base)
            if (c < 0x20 || std::wstring_view(L"<>/\\\":;?*|=,`").find(c) != std::wstring_view::npos)
                c = L'_';
        std::wstring name = base;
        for (int n = 2; !taken.insert(kohost::toUpper(name)).second; ++n)
            name = base + L"_" + std::to_wstring(n);
        return name;
    }

    void blocks()
    {
        const std::vector<KoDbObjectId> ids = recordIds(m_db->blockTableId());
        std::set<std::wstring> taken;
        for (const KoDbObjectId& id : ids) {
            DxfRead<KoDbBlockTableRecord> b(id);
            if (b)
                taken.insert(kohost::toUpper(b->name()));
        }
        for (const KoDbObjectId& id : ids) {
            DxfRead<KoDbBlockTableRecord> b(id);
            if (!b || id == m_db->modelSpaceId() || id == m_activePaper)
                continue;
            const std::wstring name = b->isLayout() ? layoutBlockName(*b, taken) : b->name();
            bool hasAttdefs = false;
            for (const KoDbObjectId& e : b->entityIds())
                if (!e.isErased() && e.objectClass() &&
                    e.objectClass()->isDerivedFrom(KoDbAttributeDefinition::desc()))
                    hasAttdefs = true;
            m_out.start(KoDxfToken::kBlock);
            m_out.hexHandle(5, id.handle().value());
            m_out.token(8, KoDxfToken::kLayerZero);
            m_out.string(2, name);
            m_out.integer(70, (b->isAnonymous() && !b->isLayout() ? 1 : 0) | (hasAttdefs ? 2 : 0) |
                                  (b->isFromExternalReference() ? 4 : 0) | (b->isFromOverlayReference() ? 8 : 0));
            const KoGePoint3d& o = b->origin();
            m_out.point(10, o.x, o.y, o.z);
            m_out.string(3, name);
            m_out.string(1, b->pathName());
            m_format.blockOwner = id.handle().value();
            writeEntities(*b, false);
            m_format.blockOwner = 0;
            m_out.start(KoDxfToken::kEndBlock);
            m_out.token(8, KoDxfToken::kLayerZero);
        }
    }

    void entities(KoDbObjectId blockId, bool paperSpace)
    {
        DxfRead<KoDbBlockTableRecord> b(blockId);
        if (b)
            writeEntities(*b, paperSpace);
    }

    // Entities of the host's own classes are formatted on workers in runs, read where they lie as a
    // save reads them: this thread only cuts the runs, by the classes the ids' stubs record. Any other
    // goes out here once everything before it is written and no worker runs. The file is the one a
    // single thread writes, byte for byte.
    void writeEntities(const KoDbBlockTableRecord& b, bool paperSpace)
    {
        m_format.paperSpace = paperSpace;
        if (!workers(b)) {
            const KoDbObjectIdArray& ids = b.entityIds();
            for (int i = 0; i < ids.length(); ++i)
                writeHere(ids[i], paperSpace);
            return;
        }
        const KoDbObjectIdArray& ids = b.entityIds();
        std::size_t i = 0;
        while (i < static_cast<std::size_t>(ids.length())) {
            // Read again after an entity written here: writing it may run a module's code.
            const KoDbObjectId* at = ids.asArrayPtr();
            const auto n = static_cast<std::size_t>(ids.length());
            std::size_t j = i;
            while (j < n && j - i < kBatchItems && workerMay(at[j]))
                ++j;
            if (j == i) {
                drain();
                writeHere(at[i], paperSpace);
                ++i;
                continue;
            }
            while (m_pipe->full())
                takeBack();
            if (ids.asArrayPtr() != at || static_cast<std::size_t>(ids.length()) != n)
                continue; // what was written here changed the block: cut again
            DxfBatch& batch = m_pipe->take();
            batch.ids = at;
            batch.begin = i;
            batch.end = j;
            batch.blockOwner = m_format.blockOwner;
            batch.paperSpace = paperSpace;
            batch.holes.clear();
            batch.used = 0;
            batch.failed = false;
            m_pipe->submit(batch);
            i = j;
        }
        drain();
    }

    // Whether a worker may be given the entity: one of the host's own classes, or one it will leave out.
    bool workerMay(KoDbObjectId id) const
    {
        const KoDbStub* s = id.stub();
        if (!s || s->erased || !s->object)
            return true;
        const ClassWay* way = waySlot(s->classSlot);
        return way && way->anyThread;
    }

    const ClassWay* waySlot(std::uint16_t slot) const { return slot < m_bySlot.size() ? m_bySlot[slot] : nullptr; }

    // The way of an object of the host's own classes that may be formatted read where it lies, by
    // the class its stub records (checked against the object); null for any other.
    const ClassWay* ownWay(const KoDbStub& s) const
    {
        const ClassWay* way = waySlot(s.classSlot);
        return way && way->anyThread && s.object->isA() == way->cls ? way : nullptr;
    }

    // Extended data whose values are all plain (no entity names, which are looked up in the
    // session's drawings) is formatted with its entity on any thread.
    static bool plainXdata(const KoDbObject& o)
    {
        const KoDbObjectExtras* x = KoDbOpenAccess::findExtras(&o);
        for (const resbuf* rb = x ? x->xdata : nullptr; rb; rb = rb->rbnext)
            if (koutValueKind(rb->restype) == KoRbKind::kName)
                return false;
        return true;
    }

    enum class Outcome { kWritten, kLeftOut, kElsewhere };

    // Formats a live entity of the host's own classes with what follows it, read where they lie;
    // kElsewhere (and nothing formatted) when some of it needs the object opened, or on a worker
    // when its extended data names entities.
    Outcome formatLying(DxfFormat& fmt, const KoDbStub& s, bool worker, std::vector<DxfFollower>& followers) const
    {
        const ClassWay* way = ownWay(s);
        if (!way)
            return Outcome::kElsewhere;
        const auto& e = static_cast<const KoDbEntity&>(*s.object);
        if (worker && !plainXdata(e))
            return Outcome::kElsewhere;
        DxfItem item;
        item.entity = &e;
        item.way = way;
        followers.clear();
        if (way->kind == Kind::kReference || way->kind == Kind::k2dPolyline || way->kind == Kind::k3dPolyline) {
            const KoDbOwnedEntities* owned = ownedEntities(&e);
            if (!owned)
                return Outcome::kElsewhere;
            // Entities waiting to join with their owner join when it is opened: that path takes them.
            if (owned->size() != owned->ids().size())
                return Outcome::kElsewhere;
            item.sequence = way->kind != Kind::kReference || !owned->ids().empty();
            for (const KoDbObjectId& id : owned->ids()) {
                const KoDbStub* f = id.stub();
                if (!f || f->erased || !f->object)
                    continue;
                const ClassWay* fw = ownWay(*f);
                if (!fw || fw->cls != followerClass(way->kind) || (worker && !plainXdata(*f->object)))
                    return Outcome::kElsewhere;
                followers.emplace_back(static_cast<const KoDbEntity*>(f->object), fw);
            }
            // A reference's attributes end with its own sequence end; a polyline's end is named by
            // the polyline's layer alone.
            const KoDbStub* end = item.sequence && way->kind == Kind::kReference ? owned->sequenceEnd().stub() : nullptr;
            if (end && !end->erased && end->object) {
                const ClassWay* ew = ownWay(*end);
                if (!ew || ew->cls != KoDbSequenceEnd::desc() || (worker && !plainXdata(*end->object)))
                    return Outcome::kElsewhere;
                item.seqend = static_cast<const KoDbEntity*>(end->object);
            }
        }
        item.followers = followers.size();
        fmt.item(item, followers.data());
        return Outcome::kWritten;
    }

    // What may follow an owner where it lies. A damaged drawing can give an owner entities of
    // other kinds, whose own fields need them open: the opened road writes those.
    static const KoRxClass* followerClass(Kind owner)
    {
        switch (owner) {
        case Kind::kReference: return KoDbAttribute::desc();
        case Kind::k2dPolyline: return KoDb2dVertex::desc();
        case Kind::k3dPolyline: return KoDb3dPolylineVertex::desc();
        default: return nullptr;
        }
    }

    // An entity on this thread, in its turn.
    void writeHere(KoDbObjectId id, bool paperSpace)
    {
        const KoDbStub* s = id.stub();
        if (!s || s->erased || !s->object)
            return;
        m_format.paperSpace = paperSpace;
        if (formatLying(m_format, *s, false, m_followers) != Outcome::kElsewhere)
            return;
        DxfRead<KoDbEntity> e(id);
        if (e)
            writeEntity(*e, paperSpace, 0);
    }

    // Workers for a block of many entities in a large drawing (made with the first such block).
    bool workers(const KoDbBlockTableRecord& b)
    {
        if (m_pipe)
            return true;
        if (m_noWorkers || static_cast<std::size_t>(b.entityIds().length()) < kManyEntities)
            return false;
        const unsigned threads = std::min(dwgFileThreads(), kMaxThreads);
        if (threads < 2) {
            m_noWorkers = true;
            return false;
        }
        for (unsigned i = 0; i + 1 < threads; ++i) {
            auto f = std::make_unique<KoDxfFileFiler>(m_db, m_precision);
            f->out().toMemory();
            m_workerFilers.push_back(std::move(f));
            m_workerFollowers.emplace_back();
        }
        // Many runs out at a time: a worker held up (the machine busy) stalls the file only once
        // every other has caught up with it.
        m_pipe = std::make_unique<KoDwgPipeline<DxfBatch>>(threads - 1, kRunsPerThread * threads,
                                                          [this](DxfBatch& b, unsigned w) { format(b, w); });
        return true;
    }

    // On a worker: the batch's lines, as writeHere makes them, and where its holes are.
    void format(DxfBatch& b, unsigned worker) const
    {
        try {
            KoDxfFileFiler& filer = *m_workerFilers[worker];
            DxfFormat fmt(filer);
            fmt.blockOwner = b.blockOwner;
            fmt.paperSpace = b.paperSpace;
            std::vector<DxfFollower>& followers = m_workerFollowers[worker];
            for (std::size_t i = b.begin; i < b.end; ++i) {
                const KoDbStub* s = b.ids[i].stub();
                if (!s || s->erased || !s->object)
                    continue;
                if (formatLying(fmt, *s, true, followers) == Outcome::kElsewhere)
                    b.holes.push_back({b.ids[i], filer.out().runSize()});
            }
            filer.out().takeRun(b.bytes, b.used);
        } catch (const std::bad_alloc&) {
            b.failed = true;
        }
    }

    // The oldest batch out goes into the file, its holes formatted here once no worker runs.
    void takeBack()
    {
        DxfBatch* b = nullptr;
        if (!m_held.empty()) {
            b = m_held.front();
            m_held.pop_front();
        } else {
            b = &m_pipe->oldest();
        }
        if (b->failed)
            m_failed = true;
        if (m_failed) {
            m_pipe->recycle(*b);
            return;
        }
        if (b->holes.empty()) {
            m_out.writeRun(b->bytes, b->used);
            m_pipe->recycle(*b);
            return;
        }
        // Every batch out is done before anything runs here (and is written after this one).
        while (!m_pipe->empty())
            m_held.push_back(&m_pipe->oldest());
        const auto* bytes = reinterpret_cast<const char*>(b->bytes.data());
        std::size_t at = 0;
        for (const DxfBatch::Hole& h : b->holes) {
            m_out.raw(bytes + at, h.offset - at);
            at = h.offset;
            m_format.blockOwner = b->blockOwner;
            writeHere(h.id, b->paperSpace);
        }
        m_out.raw(bytes + at, b->used - at);
        m_pipe->recycle(*b);
    }
    void drain()
    {
        while (m_pipe && (!m_held.empty() || !m_pipe->empty()))
            takeBack();
    }

    // The ways of the entity classes the stubs record, made before any worker reads them.
    void waysBySlot()
    {
        const auto& stubs = m_db->kohostState().stubs;
        m_bySlot.assign(stubs.classSlots() + 1, nullptr);
        for (std::size_t slot = 1; slot < m_bySlot.size(); ++slot)
            if (const KoRxClass* c = stubs.classOfSlot(static_cast<std::uint16_t>(slot));
                c && c->isDerivedFrom(KoDbEntity::desc()))
                m_bySlot[slot] = &wayOf(c);
    }

    const ClassWay& wayOf(const KoDbEntity& e) { return wayOf(e.isA()); }

    // How an entity of this class goes out, worked out once per class: a drawing has few classes.
    const ClassWay& wayOf(const KoRxClass* c)
    {
        for (const ClassWay& w : m_kinds)
            if (w.cls == c)
                return w;
        std::string name;
        for (const wchar_t* n = c->dxfName(); n && *n; ++n) {
            if (*n < 0x20 || *n >= 0x7f || *n == L'^') {
                name.clear();
                break;
            }
            name += static_cast<char>(*n);
        }
        const Kind kind = kindOf(c);
        return m_kinds.emplace_back(ClassWay{c, kind, std::move(name), kind != Kind::kOther && ownFieldsOnly(c)});
    }

    static bool ownFieldsOnly(const KoRxClass* c)
    {
        // Exactly these: a module's class derived from one may format itself in any way.
        const KoRxClass* const own[] = {
            KoDbLine::desc(),          KoDbCircle::desc(),      KoDbArc::desc(),
            KoDbPoint::desc(),         KoDbSolid::desc(),       KoDbText::desc(),
            KoDbAttribute::desc(),     KoDbAttributeDefinition::desc(), KoDbBlockReference::desc(),
            KoDbPolyline::desc(),      KoDb2dPolyline::desc(),  KoDb2dVertex::desc(),
            KoDb3dPolyline::desc(),    KoDb3dPolylineVertex::desc(), KoDbSequenceEnd::desc()};
        return std::find(std::begin(own), std::end(own), c) != std::end(own);
    }

    static Kind kindOf(const KoRxClass* c)
    {
        Kind kind = Kind::kOther;
        if (c->isDerivedFrom(KoDbPolyline::desc()))
            kind = Kind::kLightweightPolyline;
        else if (!c->dxfName() || !isClassicEntityKind(c->dxfName()))
            kind = Kind::kOther;
        else if (c->isDerivedFrom(KoDbBlockReference::desc()))
            kind = Kind::kReference;
        else if (c->isDerivedFrom(KoDb2dPolyline::desc()))
            kind = Kind::k2dPolyline;
        else if (c->isDerivedFrom(KoDb3dPolyline::desc()))
            kind = Kind::k3dPolyline;
        else
            kind = Kind::kClassic;
        return kind;
    }

    // Opens what follows the entity (attributes, vertices, its end) into the lists.
    void openFollowers(const KoDbEntity& e, const ClassWay& way, DxfItem& item, std::vector<DxfFollower>& followers,
                       std::vector<KoDbObject*>& opened)
    {
        item.entity = &e;
        item.way = &way;
        item.firstFollower = followers.size();
        KoDbObjectIterator* it = nullptr;
        KoDbObjectId seqend;
        if (way.kind == Kind::kReference) {
            const auto& r = static_cast<const KoDbBlockReference&>(e);
            if (!r.attributeIds().isEmpty()) {
                it = r.attributeIterator();
                seqend = r.sequenceEndId();
                item.sequence = true;
            }
        } else if (way.kind == Kind::k2dPolyline) {
            it = static_cast<const KoDb2dPolyline&>(e).vertexIterator();
            item.sequence = true;
        } else if (way.kind == Kind::k3dPolyline) {
            it = static_cast<const KoDb3dPolyline&>(e).vertexIterator();
            item.sequence = true;
        }
        std::unique_ptr<KoDbObjectIterator> guard(it);
        for (; it && !it->done(); it->step()) {
            DxfRead<KoDbEntity> r(it->objectId());
            if (!r)
                continue;
            KoDbEntity* v = r.object();
            opened.reserve(opened.size() + 1);
            if (r.takeClose())
                opened.push_back(v);
            followers.emplace_back(v, &wayOf(*v));
        }
        item.followers = followers.size() - item.firstFollower;
        if (item.sequence && !seqend.isNull()) {
            DxfRead<KoDbEntity> r(seqend);
            if (KoDbEntity* s = r.object()) {
                opened.reserve(opened.size() + 1);
                if (r.takeClose())
                    opened.push_back(s);
                item.seqend = s;
            }
        }
    }

    void writeEntity(const KoDbEntity& e, bool paperSpace, int depth)
    {
        const ClassWay& way = wayOf(e);
        if (way.kind != Kind::kOther) {
            m_format.paperSpace = paperSpace;
            std::vector<DxfFollower> followers;
            std::vector<KoDbObject*> opened;
            struct Closer {
                std::vector<KoDbObject*>& objects;
                ~Closer()
                {
                    for (KoDbObject* o : objects)
                        kohost::tellInDestructor(L"An object closed as DXF was written", [&] { o->close(); });
                }
            } closer{opened};
            DxfItem item;
            openFollowers(e, way, item, followers, opened);
            m_format.item(item, followers.data());
            return;
        }
        // Any other kind is written as what it is made of; what cannot be exploded is left out.
        KoRxObjectArray parts;
        if (depth > 8 || e.explode(parts) != Kova::eOk)
            return;
        for (KoRxObject* o : parts) {
            if (const auto* part = KoDbEntity::cast(o))
                writeEntity(*part, paperSpace, depth + 1);
            delete o;
        }
    }

    static constexpr std::size_t kBatchItems = 1024;
    static constexpr std::size_t kRunsPerThread = 6;
    static constexpr std::size_t kManyEntities = 4096;
    static constexpr unsigned kMaxThreads = 5;

    KoDbDatabase* m_db;
    int m_precision;
    KoDxfFileFiler m_filer;
    KoDxfOut& m_out;
    DxfFormat m_format;
    std::deque<ClassWay> m_kinds; // its entries stay where they are as it grows
    KoDbObjectId m_activePaper; // the layout written as the paper space
    bool m_noWorkers = false;
    bool m_failed = false;
    std::vector<const ClassWay*> m_bySlot; // by the class slots of the stubs; null: not the host's own
    std::vector<DxfFollower> m_followers;   // this thread's
    std::vector<std::unique_ptr<KoDxfFileFiler>> m_workerFilers;
    mutable std::vector<std::vector<DxfFollower>> m_workerFollowers; // each worker's own
    std::deque<DxfBatch*> m_held; // done and taken from the workers, to be written before any other
    std::unique_ptr<KoDwgPipeline<DxfBatch>> m_pipe; // last: its workers use the filers
};

} // namespace

unsigned dxfLastThreads() { return g_lastThreads; }

Kova::ErrorStatus dxfWriteFile(KoDbDatabase* db, const wchar_t* path, int precision, KoDb::KoDbDwgVersion)
{
    if (!db || !path)
        return Kova::eNullObjectPointer;
    try {
        return KoDxfWriter(db, precision).write(path);
    } catch (const std::bad_alloc&) {
        return Kova::eOutOfMemory;
    }
}

} // namespace kohost
