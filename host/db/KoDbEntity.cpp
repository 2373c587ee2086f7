#include "db/KoDbEntity.h"

#include "KoDbInternal.h"
#include "entities/KoDbEntityFiling.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbExtents.h"
#include "db/KoDbFiler.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRecordName.h"
#include "db/entities/KoDbOwnedEntities.h"
#include "ed/KoEdIo.h"
#include "koge.h"

#include <cmath>
#include <functional>

KORX_DEFINE(KoDbEntity, KoDbObject)

KoDbEntity::~KoDbEntity() = default;

namespace {

KoDbDatabase* dbFor(const KoDbEntity* e)
{
    return e->database() ? e->database() : kodbHostApplicationServices()->workingDatabase();
}

// An empty name makes no side record where there is none.
void setPlotStyleNameRaw(const KoDbEntity* e, const std::wstring& name)
{
    if (!name.empty())
        kohost::KoDbOpenAccess::extras(e).plotStyleName = name;
    else if (kohost::KoDbObjectExtras* x = kohost::KoDbOpenAccess::findExtras(e))
        x->plotStyleName.clear();
}

// A property change asked for the sub-entities too reaches the entities this one owns (the
// attributes of a block reference, the vertices of a polyline) and their sequence end, before the
// entity itself, so that a sub-entity that cannot take it leaves the entity unchanged.
// Every property set passes here: most entities own nothing, and learn it before fn is wrapped.
template <class Fn>
Kova::ErrorStatus forSubents(KoDbEntity* owner, bool doSubents, Fn&& fn)
{
    kohost::KoDbOwnedEntities* owned = doSubents ? kohost::ownedEntities(owner) : nullptr;
    // Most references own no attributes: nothing to tell, without making the call to tell it.
    if (!owned || (owned->empty() && owned->sequenceEnd().isNull()))
        return Kova::eOk;
    if (Kova::ErrorStatus es = owned->forEachForWrite(std::function<Kova::ErrorStatus(KoDbEntity&)>(fn)))
        return es;
    if (owned->sequenceEnd().isNull())
        return Kova::eOk;
    KoDbObjectPointer<KoDbEntity> end(owned->sequenceEnd(), KoDb::kForWrite);
    if (end.openStatus() == Kova::eWasErased)
        return Kova::eOk;
    if (end.openStatus() != Kova::eOk)
        return end.openStatus();
    return fn(*end.object());
}

} // namespace

const std::wstring& kohost::recordName(KoDbObjectId id)
{
    static const std::wstring none;
    const auto* rec = kohost::peek<KoDbSymbolTableRecord>(id);
    return rec ? rec->name() : none;
}

bool kohost::isHiddenLayer(KoDbObjectId id)
{
    const auto* rec = kohost::peekByClass<KoDbLayerTableRecord>(id);
    return rec && rec->isHidden();
}

std::wstring KoDbEntity::layer() const { return kohost::recordName(m_layerId); }

Kova::ErrorStatus KoDbEntity::setLayer(const wchar_t* name, bool doSubents, bool allowHidden)
{
    if (!name)
        return Kova::eNullObjectPointer;
    KoDbDatabase* db = dbFor(this);
    if (!db)
        return Kova::eNoDatabase;
    const auto* table = kohost::peek<KoDbLayerTable>(db->layerTableId());
    KoDbObjectId id;
    if (!table || table->getAt(name, id) != Kova::eOk)
        return Kova::eKeyNotFound;
    return setLayer(id, doSubents, allowHidden);
}

Kova::ErrorStatus KoDbEntity::setLayer(KoDbObjectId id, bool doSubents, bool allowHidden)
{
    const auto* rec = kohost::peekByClass<KoDbLayerTableRecord>(id);
    if (!rec || id.isErased())
        return Kova::eInvalidLayer;
    if (database() && id.database() != database())
        return Kova::eWrongDatabase;
    if (rec->isHidden() && !allowHidden)
        return Kova::eInvalidLayer;
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    if (Kova::ErrorStatus es =
            forSubents(this, doSubents, [&](KoDbEntity& e) { return e.setLayer(id, true, allowHidden); }))
        return es;
    assertWriteEnabled();
    m_layerId = id;
    return Kova::eOk;
}

KoCmColor KoDbEntity::color() const
{
    KoCmColor c;
    c.setColor(m_color);
    return c;
}

Kova::ErrorStatus KoDbEntity::setColor(const KoCmColor& c, bool doSubents)
{
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    if (Kova::ErrorStatus es = forSubents(this, doSubents, [&](KoDbEntity& e) { return e.setColor(c); }))
        return es;
    assertWriteEnabled();
    m_color = c.color();
    return Kova::eOk;
}

Kova::ErrorStatus KoDbEntity::setColorIndex(std::int16_t index, bool doSubents)
{
    KoCmColor c;
    if (!c.setColorIndex(index))
        return Kova::eBadColorIndex;
    return setColor(c, doSubents);
}

std::wstring KoDbEntity::linetype() const { return kohost::recordName(m_linetypeId); }

Kova::ErrorStatus KoDbEntity::setLinetype(const wchar_t* name, bool doSubents)
{
    if (!name)
        return Kova::eNullObjectPointer;
    KoDbDatabase* db = dbFor(this);
    if (!db)
        return Kova::eNoDatabase;
    const auto* table = kohost::peek<KoDbLinetypeTable>(db->linetypeTableId());
    KoDbObjectId id;
    if (!table || table->getAt(name, id) != Kova::eOk)
        return Kova::eUndefinedLineType;
    return setLinetype(id, doSubents);
}

Kova::ErrorStatus KoDbEntity::setLinetype(KoDbObjectId id, bool doSubents)
{
    if (!kohost::peekByClass<KoDbLinetypeTableRecord>(id) || id.isErased())
        return Kova::eUndefinedLineType;
    if (database() && id.database() != database())
        return Kova::eWrongDatabase;
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    if (Kova::ErrorStatus es = forSubents(this, doSubents, [&](KoDbEntity& e) { return e.setLinetype(id); }))
        return es;
    assertWriteEnabled();
    m_linetypeId = id;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbEntity::setLinetypeScale(double scale, bool doSubents)
{
    if (!(scale > 0) || !std::isfinite(scale))
        return Kova::eBadLinetypeScale;
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    if (Kova::ErrorStatus es =
            forSubents(this, doSubents, [&](KoDbEntity& e) { return e.setLinetypeScale(scale); }))
        return es;
    assertWriteEnabled();
    m_linetypeScale = scale;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbEntity::setLineWeight(KoDb::LineWeight w, bool doSubents)
{
    if (w < KoDb::kLnWtByLwDefault || w > KoDb::kLnWt211)
        return Kova::eBadLineWeightValue;
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    if (Kova::ErrorStatus es = forSubents(this, doSubents, [&](KoDbEntity& e) { return e.setLineWeight(w); }))
        return es;
    assertWriteEnabled();
    m_lineWeight = w;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbEntity::setVisibility(KoDb::Visibility v, bool doSubents)
{
    if (v != KoDb::kVisible && v != KoDb::kInvisible)
        return Kova::eBadVisibilityValue;
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    if (Kova::ErrorStatus es = forSubents(this, doSubents, [&](KoDbEntity& e) { return e.setVisibility(v); }))
        return es;
    assertWriteEnabled();
    m_visibility = v;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbEntity::setPlotStyleName(const wchar_t* name, bool doSubents)
{
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    if (Kova::ErrorStatus es =
            forSubents(this, doSubents, [&](KoDbEntity& e) { return e.setPlotStyleName(name); }))
        return es;
    assertWriteEnabled();
    setPlotStyleNameRaw(this, name ? name : L"");
    return Kova::eOk;
}

std::wstring KoDbEntity::plotStyleName() const
{
    const kohost::KoDbObjectExtras* x = kohost::KoDbOpenAccess::findExtras(this);
    return x ? x->plotStyleName : std::wstring();
}

void KoDbEntity::setDatabaseDefaults(KoDbDatabase* db)
{
    if (!db)
        db = dbFor(this);
    assertWriteEnabled();
    if (db) {
        KoDbObjectId layer = db->clayer();
        if (!kohost::peek<KoDbLayerTableRecord>(layer))
            layer = db->layerZero();
        if (kohost::peek<KoDbLayerTableRecord>(layer))
            m_layerId = layer;
        KoDbObjectId lt = db->celtype();
        if (!kohost::peek<KoDbLinetypeTableRecord>(lt))
            lt = db->byLayerLinetype();
        m_linetypeId = lt;
        m_color = static_cast<std::uint32_t>(db->cecolorPacked());
        m_lineWeight = db->celweight();
        m_linetypeScale = db->celtscale() > 0 ? db->celtscale() : 1.0;
    }
    subSetDatabaseDefaults(db);
}

void KoDbEntity::setPropertiesFrom(const KoDbEntity* other, bool doSubents)
{
    if (!other)
        return;
    forSubents(this, doSubents && isWriteEnabled(), [&](KoDbEntity& e) {
        e.setPropertiesFrom(other);
        return Kova::eOk;
    });
    assertWriteEnabled();
    m_layerId = other->m_layerId;
    m_linetypeId = other->m_linetypeId;
    m_color = other->m_color;
    m_linetypeScale = other->m_linetypeScale;
    m_lineWeight = other->m_lineWeight;
    m_visibility = other->m_visibility;
    setPlotStyleNameRaw(this, other->plotStyleName());
}

bool KoDbEntity::kohostSamePropertiesAs(const KoDbEntity& other) const
{
    if (m_layerId != other.m_layerId || m_linetypeId != other.m_linetypeId || m_color != other.m_color ||
        m_linetypeScale != other.m_linetypeScale || m_lineWeight != other.m_lineWeight ||
        m_visibility != other.m_visibility)
        return false;
    const kohost::KoDbObjectExtras* a = kohost::KoDbOpenAccess::findExtras(this);
    const kohost::KoDbObjectExtras* b = kohost::KoDbOpenAccess::findExtras(&other);
    if (!a || !b)
        return a == b || (a ? a : b)->plotStyleName.empty();
    return a->plotStyleName == b->plotStyleName;
}

void KoDbEntity::kohostTakePropertiesOf(const KoDbEntity& other)
{
    assertWriteEnabled();
    m_layerId = other.m_layerId;
    m_linetypeId = other.m_linetypeId;
    m_color = other.m_color;
    m_linetypeScale = other.m_linetypeScale;
    m_lineWeight = other.m_lineWeight;
    m_visibility = other.m_visibility;
    if (const kohost::KoDbObjectExtras* x = kohost::KoDbOpenAccess::findExtras(&other))
        setPlotStyleNameRaw(this, x->plotStyleName);
    else if (kohost::KoDbObjectExtras* mine = kohost::KoDbOpenAccess::findExtras(this))
        mine->plotStyleName.clear();
}

// ---- geometry hooks: an entity class without geometry answers "not applicable" ----

Kova::ErrorStatus KoDbEntity::transformBy(const KoGeMatrix3d&) { return Kova::eNotApplicable; }

Kova::ErrorStatus KoDbEntity::getTransformedCopy(const KoGeMatrix3d& m, KoDbEntity*& copy) const
{
    copy = KoDbEntity::cast(clone());
    if (!copy)
        return Kova::eNotApplicable;
    Kova::ErrorStatus es = copy->transformBy(m);
    if (es != Kova::eOk) {
        delete copy;
        copy = nullptr;
    }
    return es;
}

Kova::ErrorStatus KoDbEntity::getGeomExtents(KoDbExtents&) const { return Kova::eInvalidExtents; }
Kova::ErrorStatus KoDbEntity::explode(KoRxObjectArray&) const { return Kova::eNotApplicable; }
Kova::ErrorStatus KoDbEntity::getPlane(KoGePlane&, KoDb::Planarity& planarity) const
{
    planarity = KoDb::kNonPlanar;
    return Kova::eNotApplicable;
}
void KoDbEntity::getEcs(KoGeMatrix3d& ecs) const { ecs = KoGeMatrix3d::kIdentity; }
bool KoDbEntity::worldDraw(KoGiWorldDraw*) { return true; }
void KoDbEntity::viewportDraw(KoGiViewportDraw*) {}

void KoDbEntity::listCommon() const
{
    std::wstring space = L"";
    if (const auto* btr = kohost::peek<KoDbBlockTableRecord>(ownerId())) {
        const KoDbDatabase* db = database();
        space = db && ownerId() == db->modelSpaceId() ? L"Model space"
                : btr->isLayout()                     ? L"Paper space"
                                                      : L"Block " + btr->name();
    }
    std::wstring text = L"                  " + std::wstring(isA()->name()) + L"  Layer: \"" + layer() + L"\"\n";
    text += L"                            Space: " + space + L"\n";
    text += L"                   Handle = " + handle().ascii() + L"\n";
    kohost::hostWrite(text);
}

void KoDbEntity::list() const { listCommon(); }

// ---- filing ----

std::uint8_t* KoDbEntity::kohostFileHead(KoDbDwgFiler* f, std::size_t more) const
{
    using Mem = kohost::KoDbMemoryFiler;
    Mem* m = f->kohostMemory();
    // Without its side record an object has no extension dictionary, reactors or plot style name,
    // whatever the filer's type.
    if (!m || m->usesIdHooks() || m->filerStatus() != Kova::eOk || kohost::KoDbOpenAccess::findExtras(this))
        return nullptr;
    const std::uint64_t owner = m->handleOf(ownerId(), Mem::kSoftPointer);
    const std::uint64_t dict = m->handleOf(KoDbObjectId(), Mem::kHardOwner);
    const std::uint64_t layer = m->handleOf(m_layerId, Mem::kHardPointer);
    const std::uint64_t linetype = m->handleOf(m_linetypeId, Mem::kHardPointer);
    constexpr std::size_t head = 20 + 35; // as KoDbObject's fields and the entity's below
    std::uint8_t* p = m->append(head + more);
    namespace ent = kohost::ent;
    ent::storeField(p, owner);
    ent::storeField(p, dict);
    ent::storeField(p, std::uint32_t{0}); // no reactors
    ent::storeField(p, layer);
    ent::storeField(p, linetype);
    ent::storeField(p, static_cast<std::uint32_t>(m_color));
    ent::storeField(p, m_linetypeScale);
    ent::storeField(p, static_cast<std::int16_t>(m_lineWeight));
    ent::storeField(p, static_cast<std::uint8_t>(m_visibility));
    ent::storeField(p, std::uint32_t{0}); // no plot style name
    return p;
}

Kova::ErrorStatus KoDbEntity::dwgOutFields(KoDbDwgFiler* f) const
{
    if (kohostFileHead(f, 0))
        return Kova::eOk;
    if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
        return es;
    const kohost::KoDbObjectExtras* x = kohost::KoDbOpenAccess::findExtras(this);
    using Mem = kohost::KoDbMemoryFiler;
    namespace ent = kohost::ent;
    if (Mem* m = f->kohostMemory(); m && (!x || x->plotStyleName.empty())) {
        // Nearly every entity, in one piece: what the fields below file one by one.
        const std::uint64_t layer = m->handleOf(m_layerId, Mem::kHardPointer);
        const std::uint64_t linetype = m->handleOf(m_linetypeId, Mem::kHardPointer);
        ent::KoDwgWriter(f).fields(layer, linetype, static_cast<std::uint32_t>(m_color), m_linetypeScale,
                                   static_cast<std::int16_t>(m_lineWeight), static_cast<std::uint8_t>(m_visibility),
                                   std::uint32_t{0}); // and no plot style name
        return f->filerStatus();
    }
    ent::KoDwgWriter io(f);
    io(ent::KoHardPointer{const_cast<KoDbObjectId&>(m_layerId)});
    io(ent::KoHardPointer{const_cast<KoDbObjectId&>(m_linetypeId)});
    io.fields(static_cast<std::uint32_t>(m_color), m_linetypeScale, static_cast<std::int16_t>(m_lineWeight),
              static_cast<std::uint8_t>(m_visibility));
    static const std::wstring none;
    io(x ? x->plotStyleName : none);
    return io.status();
}

Kova::ErrorStatus KoDbEntity::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f))
        return es;
    KoDbObjectId layer, lt;
    std::uint32_t color = 0;
    double scale = 1;
    std::int16_t lw = -1;
    std::uint8_t vis = 0;
    std::wstring ps;
    using Mem = kohost::KoDbMemoryFiler;
    namespace ent = kohost::ent;
    std::uint64_t layerHandle = 0, linetypeHandle = 0;
    std::uint32_t psLength = 0;
    Mem* m = f->kohostMemory();
    const std::size_t head = m ? ent::peekFields(*m, layerHandle, linetypeHandle, color, scale, lw, vis, psLength) : 0;
    if (head && psLength == 0) {
        // Nearly every entity has no plot style name: its fields in one piece, as below.
        m->skip(head);
        layer = m->idOf(layerHandle, Mem::kHardPointer);
        lt = m->idOf(linetypeHandle, Mem::kHardPointer);
    } else {
        ent::KoDwgReader io(f);
        io(ent::KoHardPointer{layer});
        io(ent::KoHardPointer{lt});
        io.fields(color, scale, lw, vis);
        io(ps);
    }
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    m_layerId = layer;
    m_linetypeId = lt;
    m_color = color;
    m_linetypeScale = scale;
    m_lineWeight = static_cast<KoDb::LineWeight>(lw);
    m_visibility = vis ? KoDb::kInvisible : KoDb::kVisible;
    setPlotStyleNameRaw(this, ps);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbEntity::dxfOutFields(KoDbDxfFiler* f) const
{
    KoDbObject::dxfOutFields(f);
    // Every entity names its layer and linetype: their names are read where they are kept.
    static const std::wstring kLayerZero = L"0";
    const auto* layerRec = kohost::peek<KoDbSymbolTableRecord>(m_layerId);
    f->writeString(8, layerRec && !layerRec->name().empty() ? layerRec->name() : kLayerZero);
    if (const auto* lt = kohost::peek<KoDbSymbolTableRecord>(m_linetypeId);
        lt && !lt->name().empty() && lt->name() != L"ByLayer")
        f->writeString(6, lt->name());
    const KoCmColor c = color();
    if (!c.isByLayer())
        f->writeInt16(62, c.colorIndex());
    if (m_linetypeScale != 1.0)
        f->writeDouble(48, m_linetypeScale);
    if (m_visibility == KoDb::kInvisible)
        f->writeInt16(60, 1);
    return f->filerStatus();
}
