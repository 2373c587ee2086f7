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
            m_obj->close();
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
        else
            m_out.string(8, e.layer().empty() ? std::wstring(L"0") : e.layer());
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

    // The lightweight polyline in the classic polyline form.
    void polyline(const KoDbPolyline& pl)
    {
        m_out.start(KoDxfToken::kPolyline);
        if (paperSpace)
            m_out.integer(67, 1);
        owner();
        pl.KoDbEntity::dxfOutFields(&m_filer);
        m_out.integer(66, 1);
        m_out.point(10, 0, 0, pl.elevation());
        const KoGeVector3d n = pl.normal();
        if (!n.isEqualTo(KoGeVector3d::kZAxis))
            m_out.point(210, n.x, n.y, n.z);
        m_out.integer(70, pl.isClosed() ? 1 : 0);
        const std::wstring layer = pl.layer().empty() ? std::wstring(L"0") : pl.layer();
        for (unsigned int i = 0; i < pl.numVerts(); ++i) {
            KoGePoint2d p;
            double bulge = 0, w0 = 0, w1 = 0;
            pl.getPointAt(i, p);
            pl.getBulgeAt(i, bulge);
            pl.getWidthsAt(i, w0, w1);
            m_out.start(KoDxfToken::kVertex);
            if (paperSpace)
                m_out.integer(67, 1);
            m_out.string(8, layer);
            m_out.point(10, p.x, p.y, pl.elevation());
            if (w0 != 0)
                m_out.real(40, w0);
            if (w1 != 0)
                m_out.real(41, w1);
            if (bulge != 0)
                m_out.real(42, bulge);
        }
        m_out.start(KoDxfToken::kSequenceEnd);
        if (paperSpace)
            m_out.integer(67, 1);
        m_out.string(8, layer);
    }

    KoDxfFileFiler& m_filer;
    KoDxfOut& m_out;
};

// Entities a worker formats, held open until their lines are in the file, and the lines.
struct DxfBatch {
    std::vector<DxfItem> items;
    std::vector<DxfFollower> followers;
    std::vector<KoDbObject*> opened;
    std::uint64_t blockOwner = 0;
    bool paperSpace = false;
    KoDwgBytes bytes;
    std::size_t used = 0;
    std::uint32_t crc = 0;
    bool failed = false;

    DxfBatch() = default;
    DxfBatch(const DxfBatch&) = delete;
    DxfBatch& operator=(const DxfBatch&) = delete;
    ~DxfBatch() { closeAll(); }
    void closeAll()
    {
        for (KoDbObject* o : opened)
            o->close();
        opened.clear();
    }
    void clear()
    {
        closeAll();
        items.clear();
        followers.clear();
        used = 0;
        crc = 0;
        failed = false;
    }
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

    // Entities of host classes are formatted on workers in runs, while the next are opened here;
    // any other goes out here once everything before it is written. The file is the one a single
    // thread writes, byte for byte.
    void writeEntities(const KoDbBlockTableRecord& b, bool paperSpace)
    {
        m_format.paperSpace = paperSpace;
        DxfBatch* batch = nullptr;
        for (const KoDbObjectId& id : b.entityIds()) {
            if (id.isErased())
                continue;
            DxfRead<KoDbEntity> e(id);
            if (!e)
                continue;
            const ClassWay& way = wayOf(*e);
            if (way.anyThread && workers(b)) {
                if (!batch) {
                    if (m_pipe->full())
                        takeBack();
                    batch = &m_pipe->take();
                    batch->clear();
                    batch->blockOwner = m_format.blockOwner;
                    batch->paperSpace = paperSpace;
                }
                const std::size_t opened = batch->opened.size(), followers = batch->followers.size();
                DxfItem item;
                const bool ok = prepare(*e, way, item, batch->followers, batch->opened);
                if (ok) {
                    // The batch closes it once its lines are in the file.
                    if (KoDbEntity* o = e.object(); e.takeClose()) {
                        try {
                            batch->opened.push_back(o);
                        } catch (...) {
                            o->close();
                            throw;
                        }
                    }
                    batch->items.push_back(item);
                    if (batch->items.size() >= kBatchItems)
                        send(batch);
                    continue;
                }
                // What follows it cannot be formatted elsewhere: the entity goes out here, in turn.
                while (batch->opened.size() > opened) {
                    batch->opened.back()->close();
                    batch->opened.pop_back();
                }
                batch->followers.resize(followers);
            }
            send(batch);
            drain();
            writeEntity(*e, paperSpace, 0);
        }
        send(batch);
        drain();
    }

    // Opens what follows the entity into the lists; false when some of it must be formatted here.
    bool prepare(const KoDbEntity& e, const ClassWay& way, DxfItem& item, std::vector<DxfFollower>& followers,
                 std::vector<KoDbObject*>& opened)
    {
        item.entity = &e;
        item.way = &way;
        item.firstFollower = followers.size();
        bool anyThread = !hasXdata(e);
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
            const ClassWay& vw = wayOf(*v);
            anyThread = anyThread && vw.anyThread && !hasXdata(*v);
            followers.emplace_back(v, &vw);
        }
        item.followers = followers.size() - item.firstFollower;
        if (item.sequence && !seqend.isNull()) {
            DxfRead<KoDbEntity> r(seqend);
            if (KoDbEntity* s = r.object()) {
                opened.reserve(opened.size() + 1);
                if (r.takeClose())
                    opened.push_back(s);
                anyThread = anyThread && wayOf(*s).anyThread && !hasXdata(*s);
                item.seqend = s;
            }
        }
        return anyThread;
    }

    static bool hasXdata(const KoDbEntity& e)
    {
        const KoDbObjectExtras* x = KoDbOpenAccess::findExtras(&e);
        return x && x->xdata;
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
        }
        m_pipe = std::make_unique<KoDwgPipeline<DxfBatch>>(threads - 1, 2 * std::size_t{threads},
                                                          [this](DxfBatch& b, unsigned w) { format(b, w); });
        return true;
    }

    // On a worker: the batch's lines, as writeEntity makes them.
    void format(DxfBatch& b, unsigned worker) const
    {
        try {
            KoDxfFileFiler& filer = *m_workerFilers[worker];
            DxfFormat fmt(filer);
            fmt.blockOwner = b.blockOwner;
            fmt.paperSpace = b.paperSpace;
            for (const DxfItem& it : b.items)
                fmt.item(it, b.followers.data());
            filer.out().takeRun(b.bytes, b.used, b.crc);
        } catch (const std::bad_alloc&) {
            b.failed = true;
        }
    }

    void send(DxfBatch*& batch)
    {
        if (batch)
            m_pipe->submit(*batch);
        batch = nullptr;
    }
    void takeBack()
    {
        DxfBatch& b = m_pipe->oldest();
        if (b.failed)
            m_failed = true;
        else if (!m_failed)
            m_out.writeRun(b.bytes, b.used, b.crc);
        b.closeAll();
        m_pipe->recycle(b);
    }
    void drain()
    {
        while (m_pipe && !m_pipe->empty())
            takeBack();
    }

    // How an entity of this class goes out, worked out once per class: a drawing has few classes.
    const ClassWay& wayOf(const KoDbEntity& e)
    {
        const KoRxClass* c = e.isA();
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

    void writeEntity(const KoDbEntity& e, bool paperSpace, int depth)
    {
        const ClassWay& way = wayOf(e);
        if (way.kind != Kind::kOther) {
            m_format.paperSpace = paperSpace;
            std::vector<DxfFollower> followers;
            DxfBatch opened; // closes what prepare opened
            DxfItem item;
            prepare(e, way, item, followers, opened.opened);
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

    static constexpr std::size_t kBatchItems = 512;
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
    std::vector<std::unique_ptr<KoDxfFileFiler>> m_workerFilers;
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
