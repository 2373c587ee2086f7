// DXF output in the classic group-code form: tables, blocks and entities, without a header
// section and without subclass markers (host/db/README.md).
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
#include "db/entities/KoDb2dPolyline.h"
#include "db/entities/KoDb3dPolyline.h"
#include "db/entities/KoDbAttributeDefinition.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbPolyline.h"
#include "db/file/KoDxfOut.h"
#include "KoText.h"
#include "koge.h"

#include <deque>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace kohost {

namespace {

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

class KoDxfWriter {
public:
    KoDxfWriter(KoDbDatabase* db, int precision) : m_db(db), m_filer(db, precision), m_out(m_filer.out()) {}

    Kova::ErrorStatus write(const wchar_t* path)
    {
        // The classic form has one paper space, the active layout's; the other layouts are blocks.
        m_activePaper = m_db->tilemode() ? m_db->paperSpaceId() : m_db->currentSpaceId();
        if (m_activePaper.isNull() || m_activePaper == m_db->modelSpaceId())
            m_activePaper = m_db->paperSpaceId();
        if (Kova::ErrorStatus es = m_out.open(path))
            return es;
        section(KoDxfToken::kTablesSection);
        table<KoDbViewportTable>(KoDxfToken::kViewportTable);
        table<KoDbLinetypeTable>(KoDxfToken::kLinetypeTable);
        table<KoDbLayerTable>(KoDxfToken::kLayerTable);
        table<KoDbTextStyleTable>(KoDxfToken::kStyleTable);
        table<KoDbViewTable>(KoDxfToken::kViewTable);
        table<KoDbUCSTable>(KoDxfToken::kUcsTable);
        table<KoDbRegAppTable>(KoDxfToken::kAppIdTable);
        table<KoDbDimStyleTable>(KoDxfToken::kDimStyleTable);
        m_out.start(KoDxfToken::kEndSection);
        section(KoDxfToken::kBlocksSection);
        blocks();
        m_out.start(KoDxfToken::kEndSection);
        section(KoDxfToken::kEntitiesSection);
        entities(m_db->modelSpaceId(), false);
        entities(m_activePaper, true);
        m_out.start(KoDxfToken::kEndSection);
        m_out.start(KoDxfToken::kEndOfFile);
        return m_out.commit();
    }

private:
    // How the entities of a class go out.
    enum class Kind { kLightweightPolyline, kReference, k2dPolyline, k3dPolyline, kClassic, kOther };
    struct ClassWay {
        const KoRxClass* cls;
        Kind kind;
        std::string name; // the DXF name when it needs no escaping, else empty
    };

    void section(KoDxfToken name)
    {
        m_out.start(KoDxfToken::kSection);
        m_out.token(2, name);
    }

    // The live records of a table, in its order.
    template <class Table>
    std::vector<KoDbObjectId> recordIds()
    {
        std::vector<KoDbObjectId> ids;
        Table* t = nullptr;
        if (m_db->getSymbolTable(t, KoDb::kForRead) != Kova::eOk)
            return ids;
        KoDbSymbolTableIterator* it = nullptr;
        if (static_cast<KoDbSymbolTable*>(t)->newIterator(it) == Kova::eOk) {
            for (; !it->done(); it->step()) {
                KoDbObjectId id;
                if (it->getRecordId(id) == Kova::eOk)
                    ids.push_back(id);
            }
            delete it;
        }
        t->close();
        return ids;
    }

    template <class Table>
    void table(KoDxfToken name)
    {
        const std::vector<KoDbObjectId> ids = recordIds<Table>();
        m_out.start(KoDxfToken::kTable);
        m_out.token(2, name);
        std::vector<std::unique_ptr<KoDbObjectPointer<KoDbSymbolTableRecord>>> recs;
        for (const KoDbObjectId& id : ids) {
            // Linetypes ByLayer and ByBlock go out as records too: entities name them, and readers
            // look every name an entity uses up in the table.
            auto r = std::make_unique<KoDbObjectPointer<KoDbSymbolTableRecord>>(id, KoDb::kForRead);
            if (r->openStatus() != Kova::eOk)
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
        const std::vector<KoDbObjectId> ids = recordIds<KoDbBlockTable>();
        std::set<std::wstring> taken;
        for (const KoDbObjectId& id : ids) {
            KoDbObjectPointer<KoDbBlockTableRecord> b(id, KoDb::kForRead);
            if (b.openStatus() == Kova::eOk)
                taken.insert(kohost::toUpper(b->name()));
        }
        for (const KoDbObjectId& id : ids) {
            KoDbObjectPointer<KoDbBlockTableRecord> b(id, KoDb::kForRead);
            if (b.openStatus() != Kova::eOk || id == m_db->modelSpaceId() || id == m_activePaper)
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
            m_blockOwner = id.handle().value();
            writeEntities(*b, false);
            m_blockOwner = 0;
            m_out.start(KoDxfToken::kEndBlock);
            m_out.token(8, KoDxfToken::kLayerZero);
        }
    }

    void entities(KoDbObjectId blockId, bool paperSpace)
    {
        KoDbObjectPointer<KoDbBlockTableRecord> b(blockId, KoDb::kForRead);
        if (b.openStatus() == Kova::eOk)
            writeEntities(*b, paperSpace);
    }

    void writeEntities(const KoDbBlockTableRecord& b, bool paperSpace)
    {
        for (const KoDbObjectId& id : b.entityIds()) {
            if (id.isErased())
                continue;
            KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
            if (e.openStatus() == Kova::eOk)
                writeEntity(*e, paperSpace, 0);
        }
    }

    void start(const KoDbEntity& e, const ClassWay& way, bool paperSpace)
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
    void blockOwner()
    {
        if (m_blockOwner)
            m_out.hexHandle(330, m_blockOwner);
    }

    void sequenceEnd(const KoDbEntity& owner, KoDbObjectId seqend, bool paperSpace)
    {
        m_out.start(KoDxfToken::kSequenceEnd);
        if (paperSpace)
            m_out.integer(67, 1);
        KoDbObjectPointer<KoDbEntity> s(seqend, KoDb::kForRead);
        if (s.openStatus() == Kova::eOk)
            s->dxfOut(&m_filer);
        else
            m_out.string(8, owner.layer().empty() ? std::wstring(L"0") : owner.layer());
    }

    // The owned entities (attributes, vertices) that follow an entity, then the end of the sequence.
    void followers(const KoDbEntity& owner, KoDbObjectIterator* it, KoDbObjectId seqend, bool paperSpace)
    {
        std::unique_ptr<KoDbObjectIterator> guard(it);
        for (; it && !it->done(); it->step()) {
            KoDbObjectPointer<KoDbEntity> v(it->objectId(), KoDb::kForRead);
            if (v.openStatus() != Kova::eOk)
                continue;
            start(*v, wayOf(*v), paperSpace);
            v->dxfOut(&m_filer);
        }
        sequenceEnd(owner, seqend, paperSpace);
    }

    // The lightweight polyline in the classic polyline form.
    void polyline(const KoDbPolyline& pl, bool paperSpace)
    {
        m_out.start(KoDxfToken::kPolyline);
        if (paperSpace)
            m_out.integer(67, 1);
        blockOwner();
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
        return m_kinds.emplace_back(ClassWay{c, kindOf(c), std::move(name)});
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
        const Kind kind = way.kind;
        if (kind == Kind::kLightweightPolyline) {
            polyline(static_cast<const KoDbPolyline&>(e), paperSpace);
            return;
        }
        if (kind != Kind::kOther) {
            start(e, way, paperSpace);
            blockOwner();
            e.dxfOut(&m_filer);
            if (kind == Kind::kReference) {
                const auto& r = static_cast<const KoDbBlockReference&>(e);
                if (!r.attributeIds().isEmpty())
                    followers(e, r.attributeIterator(), r.sequenceEndId(), paperSpace);
            } else if (kind == Kind::k2dPolyline) {
                followers(e, static_cast<const KoDb2dPolyline&>(e).vertexIterator(), KoDbObjectId(), paperSpace);
            } else if (kind == Kind::k3dPolyline) {
                followers(e, static_cast<const KoDb3dPolyline&>(e).vertexIterator(), KoDbObjectId(), paperSpace);
            }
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

    KoDbDatabase* m_db;
    KoDxfFileFiler m_filer;
    KoDxfOut& m_out;
    std::deque<ClassWay> m_kinds; // its entries stay where they are as it grows
    std::uint64_t m_blockOwner = 0; // the block being written, 0 in the spaces
    KoDbObjectId m_activePaper; // the layout written as the paper space
};

} // namespace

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
