#include "OxaStreamObjExplode.h"

#include "KoText.h"
#include "OxaDbEntity.h"
#include "OxaDbUtils.h"
#include "OxaExportToMorvikMappings.h"
#include "db/KoDbBlockNesting.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRecordName.h"
#include "db/KoDbSortentsTable.h"
#include "db/entities/KoDb3dPolyline.h"
#include "db/entities/KoDbArc.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbOwnedEntities.h"
#include "db/entities/KoDbPolyline.h"
#include "db/entities/KoDbSolid.h"
#include "db/entities/KoDbText.h"
#include "ge/KoGePoint2d.h"

#include <algorithm>
#include <cmath>
#include <memory>

KORX_DEFINE(OxaStreamObjExplode, OxaStreamKova)

// Properties recorded entities are to get in the drawing that receives them, with their layer and
// linetype there once looked up.
struct OxaStreamObjExplode::PropertySet {
    OxaStreamProperties props;
    KoDbDatabase* resolvedIn = nullptr;
    KoDbObjectId layer, linetype;
    // Where and in which round they were last looked up, and whether both were found by name.
    KoDbDatabase* lookedUpIn = nullptr;
    std::uint64_t lookedUpRound = 0;
    bool byName = false;
};

// A recorded entity and its set of properties.
struct OxaStreamObjExplode::Pending {
    KoDbEntity* entity;
    std::size_t set;
    Made made = Made::kUnknown;
};

namespace {

constexpr double kFlat = 1e-9;

bool isFlat(const KoGePoint3d* pts, int n)
{
    for (int i = 1; i < n; ++i)
        if (std::fabs(pts[i].z - pts[0].z) > kFlat)
            return false;
    return true;
}

// The x axis of a plane's object coordinate system (the host's arbitrary-axis rule).
KoGeVector3d ocsXAxis(const KoGeVector3d& normal)
{
    return KoGeMatrix3d::planeToWorld(normal) * KoGeVector3d::kXAxis;
}

} // namespace

OxaStreamObjExplode::OxaStreamObjExplode(KoDbDatabase* db, OxaEntityPtrArray* entities,
                                         OxaExportToMorvikMappings* mapping)
    : OxaStreamKova(db), m_entities(entities), m_mapping(mapping)
{
    // An explode is never for the screen.
    if (explodeType() == 0)
        setExplodeType(2);
}

OxaStreamObjExplode::~OxaStreamObjExplode()
{
    resetEntArrays();
}

void OxaStreamObjExplode::resetEntArrays()
{
    // The list is what the stream still owns: entities a caller took out of it are theirs.
    if (m_entities) {
        for (KoDbEntity* e : *m_entities)
            if (e && e->objectId().isNull())
                delete e;
        m_entities->setLogicalLength(0);
    }
    m_pending.clear();
    retireSets();
    m_currentSet = kNoSet;
    m_objectProps.reset();
}

void OxaStreamObjExplode::retireSets()
{
    if (m_setCount > 0) {
        if (m_setCount > 1)
            std::swap(m_sets[0], m_sets[m_setCount - 1]);
        m_hasSpareSet = true;
    }
    m_setCount = 0;
    m_spareInForce = false;
    // A retired set's room takes another's properties, or its own looked up again.
    m_likeSet = kNoSet;
}

KoDbDatabase* OxaStreamObjExplode::targetDatabase() const
{
    if (m_mapping && m_mapping->isInitialized(false))
        return m_mapping->getDstDatabase();
    return database();
}

std::size_t OxaStreamObjExplode::addSet(const OxaStreamProperties& props)
{
    const std::size_t slot = m_setCount++;
    if (slot == 0)
        m_hasSpareSet = false;
    if (slot == m_sets.size())
        m_sets.emplace_back();
    PropertySet& set = m_sets[slot];
    set.props = props;
    set.resolvedIn = nullptr;
    set.lookedUpIn = nullptr;
    return slot;
}

void OxaStreamObjExplode::resolveByBlock(OxaStreamProperties& p) const
{
    if (m_enclosing.empty())
        return;
    const OxaStreamProperties& block = m_enclosing.back();
    if (p.layer == L"0")
        p.layer = block.layer;
    if (p.color.isByBlock())
        p.color = block.color;
    if (kohost::equalsNoCase(p.linetype, L"ByBlock"))
        p.linetype = block.linetype;
    if (p.lineWeight == KoDb::kLnWtByBlock)
        p.lineWeight = block.lineWeight;
}

// Entered as a block's entities are recorded in its place: they take what they show with.
class OxaStreamObjExplode::Enclosing {
public:
    Enclosing(OxaStreamObjExplode& s, OxaStreamProperties props) : m_s(s)
    {
        s.resolveByBlock(props);
        s.m_enclosing.push_back(std::move(props));
        s.m_currentSet = kNoSet;
    }
    ~Enclosing()
    {
        m_s.m_enclosing.pop_back();
        m_s.m_currentSet = kNoSet;
    }
    Enclosing(const Enclosing&) = delete;
    Enclosing& operator=(const Enclosing&) = delete;

private:
    OxaStreamObjExplode& m_s;
};

std::size_t OxaStreamObjExplode::currentSet()
{
    if (m_currentSet < m_setCount && m_currentStamp == propertiesStamp())
        return m_currentSet;
    if (!m_enclosing.empty()) {
        OxaStreamProperties inBlock = properties();
        inBlock.color = color();
        resolveByBlock(inBlock);
        m_currentSet = addSet(inBlock);
        m_currentStamp = propertiesStamp();
        return m_currentSet;
    }
    const OxaStreamProperties& now = properties();
    // The spare set is the one in force when nothing was pushed or popped since it was.
    const bool inForce = m_hasSpareSet && m_setCount == 0 && m_spareInForce && m_currentStamp == propertiesStamp();
    KoCmColor c = inForce ? KoCmColor() : color();
    const auto same = [&](const OxaStreamProperties& p) {
        return p.layer == now.layer && p.color == c && p.color.colorName() == c.colorName() &&
               p.color.bookName() == c.bookName() && p.linetype == now.linetype &&
               p.linetypeScale == now.linetypeScale && p.lineWeight == now.lineWeight &&
               p.plotStyleName == now.plotStyleName;
    };
    if (inForce || (m_hasSpareSet && m_setCount == 0 && same(m_sets[0].props))) {
        // Its records are looked up again: one may have been erased or made since.
        m_sets[0].resolvedIn = nullptr;
        m_setCount = 1;
        m_hasSpareSet = false;
        m_currentSet = 0;
    } else {
        m_currentSet = addSet(now);
        m_sets[m_currentSet].props.color = std::move(c);
    }
    m_currentStamp = propertiesStamp();
    return m_currentSet;
}

void OxaStreamObjExplode::record(KoDbEntity* entity, bool ownProperties, Made made)
{
    if (!entity)
        return;
    if (m_pending.empty())
        m_pending.reserve(16);
    // Nearly every entity is drawn with the properties of the one before.
    const std::size_t set = ownProperties                                                     ? addSet(propertiesOf(entity))
                            : m_currentSet < m_setCount && m_currentStamp == propertiesStamp() ? m_currentSet
                                                                                               : currentSet();
    if (ownProperties)
        resolveByBlock(m_sets[set].props);
    m_pending.push_back(Pending{entity, set, made});
    if (m_entities)
        m_entities->append(entity);
}

void OxaStreamObjExplode::applyProperties(KoDbEntity* e, PropertySet& set, KoDbDatabase* target,
                                          bool byBlock, Made made) const
{
    // What an entity owns (vertices, attributes) takes the properties with it; asked once here
    // rather than by each setter, since most entities own nothing.
    const bool owns = made != Made::kPlain && kohost::ownedEntities(e) != nullptr;
    if (byBlock) {
        e->setLayer(target->layerZero(), owns);
        KoCmColor c;
        c.setColorIndex(0);
        e->setColor(c, owns);
        e->setLinetype(target->byBlockLinetype(), owns);
        e->setLineWeight(KoDb::kLnWtByBlock, owns);
        e->setLinetypeScale(1.0, owns);
        return;
    }
    lookUpRecords(set, target);
    const OxaStreamProperties& p = set.props;
    // A made entity mostly has some of them already: outside a drawing, where a setter records
    // nothing but the value, it is called only for what differs, unless what the entity owns must
    // take the properties too.
    const bool every = owns || !e->objectId().isNull();
    if (every || e->layerId() != set.layer)
        e->setLayer(set.layer, owns);
    if (every || e->color().color() != p.color.color())
        e->setColor(p.color, owns);
    if (every || e->linetypeId() != set.linetype)
        e->setLinetype(set.linetype, owns);
    if (every || e->linetypeScale() != p.linetypeScale)
        e->setLinetypeScale(p.linetypeScale, owns);
    if (every || e->lineWeight() != p.lineWeight)
        e->setLineWeight(p.lineWeight, owns);
}

void OxaStreamObjExplode::lookUpRecords(PropertySet& set, KoDbDatabase* target) const
{
    // The set's records are looked up once for all the entities that share it. Records this round
    // found by name for the same set, and that stand, are what a look-up would answer again (the
    // object's reference mostly takes the set its entities took).
    if (set.resolvedIn != target && !(set.lookedUpIn == target && set.lookedUpRound == m_round && set.byName &&
                                      !set.layer.isErased() && !set.linetype.isErased())) {
        const KoDbObjectId layer = symbolId(0, set.props.layer, target);
        set.layer = layer.isNull() ? target->layerZero() : layer;
        const KoDbObjectId lt = symbolId(1, set.props.linetype, target);
        set.linetype = lt.isNull() ? target->byLayerLinetype() : lt;
        set.lookedUpIn = target;
        set.lookedUpRound = m_round;
        set.byName = !layer.isNull() && !lt.isNull();
    }
    set.resolvedIn = target;
}

void OxaStreamObjExplode::applyPendingProperties(const Pending& p, KoDbDatabase* target, bool byBlock)
{
    KoDbEntity* e = p.entity;
    PropertySet& set = m_sets[p.set];
    if (!m_asMade)
        m_asMade = std::make_unique<KoDbLine>();
    // Another entity as made, outside a drawing and owning nothing (a reference without
    // attributes), would pass the setters' checks as the first of its set did and end as it did;
    // a record erased since has them asked again.
    const auto ownsNothing = [e] {
        const kohost::KoDbOwnedEntities* owned = kohost::ownedEntities(e);
        return !owned || (owned->empty() && owned->sequenceEnd().isNull());
    };
    if (!(p.made == Made::kPlain || (p.made == Made::kReference && ownsNothing())) || !e->objectId().isNull() ||
        !e->kohostSamePropertiesAs(*m_asMade)) {
        applyProperties(e, set, target, byBlock, p.made);
        return;
    }
    bool same = m_like && m_likeTarget == target && m_likeByBlock == byBlock;
    if (same && !(m_likeRound == m_round && m_likeSet == p.set && !m_like->layerId().isErased() &&
                  !m_like->linetypeId().isErased())) {
        // What the setters are given, and what of their records they read: the same again, in a
        // later round, gives what they gave. By block, within the round only.
        if (!byBlock)
            lookUpRecords(set, target);
        same = !byBlock && m_likeLayer == set.layer && m_likeLinetype == set.linetype && !set.layer.isErased() &&
               !set.linetype.isErased() && m_likeLayerHidden == kohost::isHiddenLayer(set.layer) &&
               m_likeColor == set.props.color.color() && m_likeLinetypeScale == set.props.linetypeScale &&
               m_likeLineWeight == set.props.lineWeight;
        if (same) {
            m_likeRound = m_round;
            m_likeSet = p.set;
        }
    }
    if (!same) {
        if (!m_like)
            m_like = std::make_unique<KoDbLine>();
        else
            m_like->kohostTakePropertiesOf(*m_asMade);
        applyProperties(m_like.get(), set, target, byBlock, Made::kPlain);
        m_likeRound = m_round;
        m_likeSet = p.set;
        m_likeTarget = target;
        m_likeByBlock = byBlock;
        m_likeLayer = set.layer;
        m_likeLinetype = set.linetype;
        m_likeLayerHidden = !byBlock && kohost::isHiddenLayer(set.layer);
        m_likeColor = set.props.color.color();
        m_likeLinetypeScale = set.props.linetypeScale;
        m_likeLineWeight = set.props.lineWeight;
        // When none of the setters took, the entities stay as they were made.
        m_likeChanges = !m_like->kohostSamePropertiesAs(*m_asMade);
    }
    if (m_likeChanges)
        e->kohostTakePropertiesOf(*m_like);
}

KoDbObjectId OxaStreamObjExplode::symbolId(int k, const std::wstring& name, KoDbDatabase* target) const
{
    // Every entity of an explosion names its layer and linetype: they are looked up once per
    // name. Only records found are kept, so a record made later is still found.
    if (target != m_symbolsDb) {
        for (int k : {0, 1}) {
            m_symbols[k].clear();
            m_lastName[k].clear();
            m_last[k] = KnownSymbol();
        }
        m_symbolsDb = target;
    }
    // A kept record is taken while it still holds the name: renamed (or given its old name back
    // by an undo) it leaves the name to another. Asked once a round.
    const auto holdsName = [&](KnownSymbol& known) {
        if (known.id.isNull() || known.id.isErased())
            return false;
        if (known.checked == m_round)
            return true;
        // Read in place: opening the record costs more than the compare.
        const std::wstring& now = kohost::recordName(known.id);
        const bool holds = now == name || kohost::equalsNoCase(now, name);
        if (holds)
            known.checked = m_round;
        return holds;
    };
    // Entities one after another mostly name the same record.
    if (m_lastName[k] == name && holdsName(m_last[k]))
        return m_last[k].id;
    KnownSymbol& known = m_symbols[k][name];
    if (!holdsName(known)) {
        const KoRxClass* recordClass = k == 0 ? KoDbLayerTableRecord::desc() : KoDbLinetypeTableRecord::desc();
        known.id = Oxa::nameToSymbolId(recordClass, name.c_str(), target);
        if (known.id.isNull()) {
            m_symbols[k].erase(name);
            return KoDbObjectId();
        }
        known.checked = m_round;
    }
    m_lastName[k] = name;
    m_last[k] = known;
    return known.id;
}

void OxaStreamObjExplode::applyRecordedProperties(KoDbDatabase* db)
{
    if (!db || !m_entities)
        return;
    ++m_round;
    for (const Pending& p : m_pending)
        if (m_entities->contains(p.entity))
            applyProperties(p.entity, m_sets[p.set], db, false, p.made);
}

Kova::ErrorStatus OxaStreamObjExplode::addExplodedEntsToSpaceAndCollectBlockRefs(
    KoDbObjectId& block, KoDbObjectIdArray& collectedRefs, KoDbDatabase*& db)
{
    KoDbDatabase* target = block.isNull() ? targetDatabase() : block.database();
    if (!target)
        return Kova::eInvalidInput;
    db = target;
    ++m_round;
    KoDbBlockTableRecord* rec = nullptr;
    KoDbObjectId recId = block;
    const bool ownBlock = block.isNull();
    if (ownBlock) {
        const Kova::ErrorStatus es = m_blockTable && m_blockTable->database() == target
                                         ? Oxa::defineNewAnonymousBlock(m_blockTable, rec, recId)
                                         : Oxa::defineNewAnonymousBlock(target, rec, recId);
        if (es != Kova::eOk)
            return es;
    } else if (Kova::ErrorStatus es = kodbOpenObject(rec, recId, KoDb::kForWrite)) {
        return es;
    }
    // The entities of the list, with the properties they were recorded with.
    std::vector<Pending>& pending = m_taken;
    pending.clear();
    // Mostly the list holds what was recorded, as it was recorded: it is taken over whole.
    bool asRecorded = m_entities && static_cast<size_t>(m_entities->length()) == m_pending.size();
    for (size_t i = 0; asRecorded && i < m_pending.size(); ++i) {
        KoDbEntity* e = (*m_entities)[static_cast<int>(i)];
        asRecorded = e && e == m_pending[i].entity && e->objectId().isNull();
    }
    if (asRecorded) {
        pending.swap(m_pending);
        m_entities->setLogicalLength(0);
    } else if (m_entities) {
        pending.reserve(static_cast<size_t>(m_entities->length()));
        // Recorded entities are listed in the order they were recorded: the next one is
        // looked for first.
        size_t next = 0;
        for (KoDbEntity* e : *m_entities) {
            if (!e || !e->objectId().isNull())
                continue;
            auto q = next < m_pending.size() && m_pending[next].entity == e
                         ? m_pending.begin() + static_cast<std::ptrdiff_t>(next)
                         : std::find_if(m_pending.begin(), m_pending.end(),
                                        [e](const Pending& p) { return p.entity == e; });
            if (q != m_pending.end()) {
                next = static_cast<size_t>(q - m_pending.begin()) + 1;
                pending.push_back(*q);
                q->entity = nullptr;
            } else {
                pending.push_back(Pending{e, currentSet()});
            }
        }
        m_entities->setLogicalLength(0);
    }
    m_pending.clear();
    // The sets stay where they are while the entities take them; the reference's set comes after.
    // Retired, the last of them is the spare: the one in force at m_currentStamp if it was the last.
    const bool lastInForce = m_currentSet < m_setCount && m_currentSet + 1 == m_setCount;
    m_currentSet = kNoSet;
    Kova::ErrorStatus result = Kova::eOk;
    KoDbObjectIdArray made;
    rec->kohostReserveEntities(static_cast<int>(pending.size()));
    std::size_t at = 0;
    try {
        for (; at < pending.size(); ++at) {
            Pending& p = pending[at];
            applyPendingProperties(p, target, ownBlock && m_maintainProps);
            KoDbObjectId id;
            if (Kova::ErrorStatus es = rec->appendKoDbEntity(id, p.entity)) {
                delete p.entity;
                result = es;
                continue;
            }
            // Only what goes where the object is takes its place in the draw order.
            if (!ownBlock)
                made.append(id);
            if (p.made == Made::kUnknown ? KoDbBlockReference::cast(p.entity) != nullptr
                                         : p.made == Made::kReference)
                collectedRefs.append(id);
            p.entity->close();
        }
    } catch (...) {
        // What a reactor's throw left out of the block is still the stream's, and the block is closed.
        for (std::size_t i = at; i < pending.size(); ++i)
            if (pending[i].entity->objectId().isNull())
                delete pending[i].entity;
        pending.clear();
        rec->close();
        throw;
    }
    rec->close();
    pending.clear();
    retireSets();
    m_spareInForce = lastInForce;
    if (!ownBlock && !made.isEmpty())
        placeAtObject(recId, made);
    if (ownBlock) {
        // One reference to the object's block, with the object's properties.
        auto* ref = new KoDbBlockReference(KoGePoint3d::kOrigin, recId);
        const Pending p{ref, m_objectProps ? addSet(*m_objectProps) : currentSet(), Made::kReference};
        applyPendingProperties(p, target, false);
        m_pending.push_back(p);
        if (m_entities)
            m_entities->append(ref);
        block = recId;
    }
    return result;
}

// What replaces an object in its own block takes its place in the block's draw order, so that it
// covers, and is covered by, what the object did.
void OxaStreamObjExplode::placeAtObject(KoDbObjectId block, const KoDbObjectIdArray& made) const
{
    const OxaDbEntity* top = topEnt();
    if (!top)
        return;
    KoDbObjectId object = top->objectId();
    if (m_mapping && m_mapping->isInitialized(false) && object.database() == m_mapping->getSrcDatabase())
        object = m_mapping->findDstId(object);
    if (object.isNull() || object.isErased() || object.database() != block.database())
        return;
    {
        KoDbObjectPointer<KoDbEntity> placed(object, KoDb::kForRead);
        if (placed.openStatus() != Kova::eOk || placed->blockId() != block)
            return;
    }
    if (m_drawOrder) {
        m_drawOrder->place(block, made, object, true);
        return;
    }
    Oxa::DrawOrderPlacements now;
    now.place(block, made, object, true);
}

void OxaStreamObjExplode::streamWcs(const KoGePoint3d* points, int count, bool closed, EntType,
                                    const KoGeVector3d*)
{
    if (!points || count < 2)
        return;
    if (count == 2 && !closed) {
        record(new KoDbLine(points[0], points[1]), false, Made::kPlain);
        return;
    }
    if (isFlat(points, count)) {
        auto* pl = new KoDbPolyline();
        for (int i = 0; i < count; ++i)
            pl->addVertexAt(static_cast<unsigned>(i), KoGePoint2d(points[i].x, points[i].y));
        pl->setElevation(points[0].z);
        pl->setClosed(closed);
        record(pl, false, Made::kPlain);
        return;
    }
    KoGePoint3dArray pts;
    for (int i = 0; i < count; ++i)
        pts.append(points[i]);
    record(new KoDb3dPolyline(KoDb::k3dSimplePoly, pts, closed), false, Made::kOther);
}

void OxaStreamObjExplode::streamPolygonWcs(const KoGePoint3d* points, int count)
{
    if (!points || count < 3)
        return;
    if (count == 3) {
        record(new KoDbSolid(points[0], points[1], points[2]), false, Made::kPlain);
        return;
    }
    // A solid's corners run 0, 1, 3, 2; a larger area is cut into a fan of quadrilaterals.
    for (int i = 1; i + 1 < count; i += 2) {
        if (i + 2 < count)
            record(new KoDbSolid(points[0], points[i], points[i + 2], points[i + 1]), false, Made::kPlain);
        else
            record(new KoDbSolid(points[0], points[i], points[i + 1]), false, Made::kPlain);
    }
}

void OxaStreamObjExplode::streamArcWcs(const KoGeCircArc3d& arc)
{
    if (KoDbCurve* curve = Oxa::geCurveToDbCurve(arc))
        record(curve, false, Made::kOther);
}

void OxaStreamObjExplode::streamTextWcs(const KoGePoint3d& position, const KoGeVector3d& normal,
                                        const KoGeVector3d& direction, double height,
                                        const std::wstring& string)
{
    const KoGeVector3d x = ocsXAxis(normal);
    const KoGeVector3d y = normal.crossProduct(x);
    auto* t = new KoDbText(KoGePoint3d::kOrigin, string.c_str(), height,
                           std::atan2(direction.dotProduct(y), direction.dotProduct(x)));
    if (!(normal - KoGeVector3d::kZAxis).isZeroLength())
        t->setNormal(normal);
    t->setPosition(position);
    record(t, false, Made::kPlain);
}

void OxaStreamObjExplode::streamBlockRefWcs(KoDbObjectId blockId, const KoGeMatrix3d& xform)
{
    KoDbObjectId block = blockId;
    if (m_mapping && m_mapping->isInitialized(false) && blockId.database() == m_mapping->getSrcDatabase()) {
        block = m_mapping->findDstId(blockId);
        if (block.isNull())
            return;
    }
    auto ref = std::make_unique<KoDbBlockReference>(KoGePoint3d::kOrigin, block);
    if (ref->setBlockTransform(xform) == Kova::eOk) {
        record(ref.release(), false, Made::kReference);
        return;
    }
    // A skew no reference can take (a reference left as made would show the block at the
    // origin): the block's entities are recorded where it puts them, drawn from the source.
    KoDbBlockNestingScope inside(blockId);
    if (!inside.entered())
        return;
    KoDbObjectPointer<KoDbBlockTableRecord> source(blockId, KoDb::kForRead);
    if (source.openStatus() != Kova::eOk)
        return;
    OxaStreamProperties drawnWith = properties();
    drawnWith.color = color();
    const Enclosing enclosing(*this, std::move(drawnWith));
    streamBlockContents(*source.object(), xform, xform);
}

void OxaStreamObjExplode::streamEntity(KoDbEntity* entity)
{
    if (!entity)
        return;
    KoDbEntity* copy = nullptr;
    if (entity->getTransformedCopy(currentXform(), copy) == Kova::eOk && copy) {
        record(copy, true);
        return;
    }
    // A reference under a skew cannot take it whole; its pieces can.
    const auto* ref = KoDbBlockReference::cast(entity);
    if (!ref)
        return;
    KoDbBlockNestingScope inside(ref->blockTableRecord());
    if (!inside.entered())
        return;
    KoRxObjectArray pieces;
    const Kova::ErrorStatus es = ref->explode(pieces);
    std::vector<std::unique_ptr<KoRxObject>> owned;
    for (KoRxObject* o : pieces)
        owned.emplace_back(o);
    if (es != Kova::eOk)
        return;
    const Enclosing enclosing(*this, propertiesOf(ref));
    for (const auto& o : owned)
        if (auto* piece = KoDbEntity::cast(o.get()))
            streamEntity(piece);
}

Kova::ErrorStatus OxaStreamObjExplode::stream(KoDbEntity* entity, bool pushProps)
{
    // A product entity that the drawn one shows is kept whole, to be exploded in its turn.
    if (entity && topEnt() && OxaDbEntity::cast(entity)) {
        KoDbEntity* copy = nullptr;
        if (entity->getTransformedCopy(currentXform(), copy) == Kova::eOk && copy) {
            // Drawn with the properties in force (an object reference's, with the shown entity's
            // colour) it takes those, as its display does; otherwise it keeps its own.
            record(copy, pushProps);
            return Kova::eOk;
        }
        // A placement it cannot take (a mirror, a stretch): its plain graphics take it instead.
    }
    if (entity && !topEnt())
        m_objectProps = propertiesOf(entity);
    return OxaStreamKova::stream(entity, pushProps);
}
