#include "db/entities/KoDbBlockReference.h"

#include "../KoDbInternal.h"
#include "KoDbEntityFiling.h"
#include "KoDbEntityGeom.h"
#include "KoDbEntityList.h"
#include "KoDbSegChainOps.h"
#include "db/KoDbBlockNesting.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbExtents.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbAttribute.h"
#include "db/entities/KoDbAttributeDefinition.h"
#include "ge/KoGePlane.h"
#include "gi/KoGiRecorder.h"
#include "gi/KoGiWorldDraw.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

KORX_DEFINE_CREATABLE(KoDbBlockReference, KoDbEntity, L"INSERT", L"Morvik")

namespace {

// The block's base point, or the origin when the block cannot be read.
KoGePoint3d blockOrigin(const KoDbObjectId& block)
{
    // Mostly read in place: opening the block for read and closing it would change nothing there.
    if (const KoDbObject* o = block.isValid() ? block.stub()->object : nullptr;
        o && o->isA() == KoDbBlockTableRecord::desc() && kohost::KoDbOpenAccess::readsUntold(o))
        return static_cast<const KoDbBlockTableRecord*>(o)->origin();
    KoDbObjectPointer<KoDbBlockTableRecord> btr(block, KoDb::kForRead);
    return btr.openStatus() == Kova::eOk ? btr->origin() : KoGePoint3d(0, 0, 0);
}

// The drawings whose model space this thread walks through references to them: a drawing that
// comes back to itself through its references is shown once, not without end.
thread_local std::vector<const KoDbDatabase*> t_referencedWalk;

// Walks the block's entities (erased ones skipped) open for read; those of an attached
// reference are its drawing's model space, nothing while it is not loaded.
template <class Fn> Kova::ErrorStatus forEachBlockEntity(const KoDbObjectId& block, Fn fn)
{
    KoDbObjectPointer<KoDbBlockTableRecord> btr(block, KoDb::kForRead);
    if (btr.openStatus() != Kova::eOk)
        return btr.openStatus();
    if (btr->isFromExternalReference()) {
        const KoDbDatabase* xdb = btr->xrefDatabase();
        if (!xdb || std::find(t_referencedWalk.begin(), t_referencedWalk.end(), xdb) != t_referencedWalk.end())
            return Kova::eOk;
        const KoDbObjectId space = xdb->modelSpaceId();
        btr.close();
        t_referencedWalk.push_back(xdb);
        struct Leave {
            ~Leave() { t_referencedWalk.pop_back(); }
        } leave;
        return forEachBlockEntity(space, fn);
    }
    KoDbBlockTableRecordIterator* raw = nullptr;
    if (Kova::ErrorStatus es = btr->newIterator(raw); es != Kova::eOk)
        return es;
    std::unique_ptr<KoDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step()) {
        KoDbObjectId id;
        it->getEntityId(id);
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        if (ent.openStatus() != Kova::eOk)
            continue;
        if (Kova::ErrorStatus es = fn(*ent.object()); es != Kova::eOk)
            return es;
    }
    return Kova::eOk;
}

// Non-constant attribute definitions show through the references'
// attributes instead of themselves.
bool showsInReference(const KoDbEntity& e)
{
    auto* def = KoDbAttributeDefinition::cast(&e);
    return !def || def->isConstant();
}

void drawBlock(KoGiWorldDraw* wd, const KoDbObjectId& block, const KoGeMatrix3d& xf)
{
    // A block inside itself, or nested deeper than a walk may go, draws nothing more.
    KoDbBlockNestingScope inside(block);
    if (!inside.entered())
        return;
    wd->geometry().pushModelTransform(xf);
    forEachBlockEntity(block, [&](const KoDbEntity& e) {
        if (showsInReference(e))
            kohost::drawEntity(wd, const_cast<KoDbEntity*>(&e));
        return Kova::eOk;
    });
    wd->geometry().popModelTransform();
}

// A refusal of the nesting walk, which the extents of every reference above pass on: extents
// without the part that could not be walked would be wrong, not merely smaller.
bool isNestingRefusal(Kova::ErrorStatus es)
{
    return es == Kova::eSelfReference || es == Kova::eCannotNestBlockDefs;
}

// The extents of a block's entities, in its own coordinates, as far as one outermost request for
// extents has needed them: a block that many references share is walked once, not once per path
// through it.
struct BlockParts {
    Kova::ErrorStatus es = Kova::eOk;
    std::vector<KoDbExtents> parts;
};
struct ExtentsWalk {
    int depth = 0;
    std::unordered_map<kohost::KoDbStub*, BlockParts> known;
};
thread_local ExtentsWalk t_extents;

class ExtentsRequest {
public:
    ExtentsRequest() { ++t_extents.depth; }
    ~ExtentsRequest()
    {
        if (--t_extents.depth == 0)
            t_extents.known.clear();
    }
    ExtentsRequest(const ExtentsRequest&) = delete;
    ExtentsRequest& operator=(const ExtentsRequest&) = delete;
};

BlockParts blockParts(const KoDbObjectId& block)
{
    BlockParts out;
    KoDbBlockNestingScope inside(block);
    if (!inside.entered()) {
        // Drawings may refer to each other (one reached again is shown once); blocks may not.
        KoDbObjectPointer<KoDbBlockTableRecord> btr(block, KoDb::kForRead);
        const bool external = btr.openStatus() == Kova::eOk && btr->isFromExternalReference();
        out.es = external && inside.status() == Kova::eSelfReference ? Kova::eOk : inside.status();
        return out;
    }
    out.es = forEachBlockEntity(block, [&](const KoDbEntity& e) {
        KoDbExtents part;
        if (!showsInReference(e))
            return Kova::eOk;
        if (Kova::ErrorStatus es = e.getGeomExtents(part); es != Kova::eOk)
            return isNestingRefusal(es) ? es : Kova::eOk;
        out.parts.push_back(part);
        return Kova::eOk;
    });
    return out;
}

Kova::ErrorStatus addBlockExtents(const KoDbObjectId& block, const KoGeMatrix3d& xf, KoDbExtents& ext)
{
    ExtentsRequest request;
    auto it = t_extents.known.find(block.stub());
    if (it == t_extents.known.end()) {
        // A walk inside the block itself may have noted it cut short meanwhile: the whole wins.
        BlockParts made = blockParts(block);
        it = t_extents.known.insert_or_assign(block.stub(), std::move(made)).first;
    }
    if (it->second.es != Kova::eOk)
        return it->second.es;
    for (KoDbExtents part : it->second.parts) {
        part.transformBy(xf);
        ext.addExt(part);
    }
    return Kova::eOk;
}

Kova::ErrorStatus explodeBlock(const KoDbObjectId& block, const KoGeMatrix3d& xf, KoRxObjectArray& made)
{
    return forEachBlockEntity(block, [&](const KoDbEntity& e) {
        if (!showsInReference(e))
            return Kova::eOk;
        KoDbEntity* copy = nullptr;
        Kova::ErrorStatus s = e.getTransformedCopy(xf, copy);
        if (s == Kova::eOk)
            made.append(copy);
        return s;
    });
}

// Hands the made entities over, or deletes them when making them failed.
Kova::ErrorStatus finishExplode(Kova::ErrorStatus es, KoRxObjectArray& made, KoRxObjectArray& entitySet)
{
    if (es != Kova::eOk) {
        for (KoRxObject* o : made)
            delete o;
        return es == Kova::eCannotScaleNonUniformly ? es : Kova::eCannotExplodeEntity;
    }
    for (KoRxObject* o : made)
        entitySet.append(o);
    return Kova::eOk;
}

} // namespace

KoDbBlockReference::KoDbBlockReference(const KoGePoint3d& position, const KoDbObjectId& blockTableRecord)
    : m_block(blockTableRecord), m_position(position)
{
}

KoDbBlockReference::~KoDbBlockReference() = default;

KoDbObjectId KoDbBlockReference::blockTableRecord() const
{
    assertReadEnabled();
    return m_block;
}

Kova::ErrorStatus KoDbBlockReference::setBlockTableRecord(const KoDbObjectId& id)
{
    // A reference in a block may not lead back to that block.
    if (const KoDbObjectId owner = ownerId(); database() && !id.isNull() && kohost::blockReaches(id, owner))
        return Kova::eSelfReference;
    assertWriteEnabled();
    m_block = id;
    return Kova::eOk;
}

KoGePoint3d KoDbBlockReference::position() const
{
    assertReadEnabled();
    return m_position;
}

Kova::ErrorStatus KoDbBlockReference::setPosition(const KoGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
    return Kova::eOk;
}

KoGeScale3d KoDbBlockReference::scaleFactors() const
{
    assertReadEnabled();
    return m_scale;
}

Kova::ErrorStatus KoDbBlockReference::setScaleFactors(const KoGeScale3d& s)
{
    for (double f : {s.sx, s.sy, s.sz})
        if (f == 0 || !std::isfinite(f))
            return Kova::eInvalidInput;
    assertWriteEnabled();
    m_scale = s;
    return Kova::eOk;
}

double KoDbBlockReference::rotation() const
{
    assertReadEnabled();
    return m_rotation;
}

Kova::ErrorStatus KoDbBlockReference::setRotation(double a)
{
    if (!std::isfinite(a))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_rotation = kohost::ent::angleIn2Pi(a);
    return Kova::eOk;
}

KoGeVector3d KoDbBlockReference::normal() const
{
    assertReadEnabled();
    return m_normal;
}

Kova::ErrorStatus KoDbBlockReference::setNormal(const KoGeVector3d& n)
{
    if (n.length() < 1e-12)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_normal = n / n.length();
    return Kova::eOk;
}

KoGeMatrix3d KoDbBlockReference::ecs() const
{
    KoGeVector3d x, y;
    kohost::ent::ocsAxes(m_normal, x, y);
    KoGeVector3d rx = x * std::cos(m_rotation) + y * std::sin(m_rotation);
    KoGeVector3d ry = m_normal.crossProduct(rx);
    KoGeMatrix3d m;
    m.setCoordSystem(m_position, rx, ry, m_normal);
    return m;
}

void KoDbBlockReference::getEcs(KoGeMatrix3d& m) const
{
    assertReadEnabled();
    m = ecs();
}

Kova::ErrorStatus KoDbBlockReference::getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const
{
    assertReadEnabled();
    plane = KoGePlane(m_position, m_normal);
    planarity = KoDb::kPlanar;
    return Kova::eOk;
}

KoGeMatrix3d KoDbBlockReference::blockTransform() const
{
    assertReadEnabled();
    KoGeMatrix3d scale = m_scale.matrix();
    KoGePoint3d base = blockOrigin(m_block);
    return ecs() * scale * KoGeMatrix3d::translation(KoGePoint3d(0, 0, 0) - base);
}

namespace {

// m = T(p) * R(normal, rotation) * S * T(-base): the columns of the linear part are the scaled
// axes, which must be perpendicular and of some length.
bool scaledAxesOf(const KoGeMatrix3d& m, KoGeVector3d& c1, KoGeVector3d& c2, KoGeVector3d& c3, double& l1,
                  double& l2, double& l3)
{
    c1 = KoGeVector3d(m(0, 0), m(1, 0), m(2, 0));
    c2 = KoGeVector3d(m(0, 1), m(1, 1), m(2, 1));
    c3 = KoGeVector3d(m(0, 2), m(1, 2), m(2, 2));
    l1 = c1.length();
    l2 = c2.length();
    l3 = c3.length();
    if (l1 < 1e-12 || l2 < 1e-12 || l3 < 1e-12)
        return false;
    const double tol = 1e-9;
    return !(std::fabs(c1.dotProduct(c2)) > tol * l1 * l2 || std::fabs(c1.dotProduct(c3)) > tol * l1 * l3 ||
             std::fabs(c2.dotProduct(c3)) > tol * l2 * l3);
}

} // namespace

bool KoDbBlockReference::canTakeBlockTransform(const KoGeMatrix3d& m)
{
    KoGeVector3d c1, c2, c3;
    double l1, l2, l3;
    return scaledAxesOf(m, c1, c2, c3, l1, l2, l3);
}

Kova::ErrorStatus KoDbBlockReference::setBlockTransform(const KoGeMatrix3d& m)
{
    KoGeVector3d c1, c2, c3;
    double l1, l2, l3;
    if (!scaledAxesOf(m, c1, c2, c3, l1, l2, l3))
        return Kova::eCannotScaleNonUniformly;
    assertWriteEnabled();
    KoGeVector3d n = c3 / l3;
    KoGeVector3d x, y;
    kohost::ent::ocsAxes(n, x, y);
    KoGeVector3d u = c1 / l1;
    m_normal = n;
    m_rotation = kohost::ent::angleIn2Pi(std::atan2(u.dotProduct(y), u.dotProduct(x)));
    // The second axis runs along normal x first unless the matrix mirrors.
    double sy = c2.dotProduct(n.crossProduct(u));
    m_scale = KoGeScale3d(l1, sy, l3);
    KoGePoint3d base = blockOrigin(m_block);
    m_position = m * base;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbBlockReference::appendAttribute(KoDbAttribute* attribute)
{
    KoDbObjectId id;
    return appendAttribute(id, attribute);
}

Kova::ErrorStatus KoDbBlockReference::appendAttribute(KoDbObjectId& attributeId, KoDbAttribute* attribute)
{
    if (!attribute)
        return Kova::eNullObjectPointer;
    assertWriteEnabled();
    return m_attributes.append(this, attribute, &attributeId);
}

KoDbObjectIterator* KoDbBlockReference::attributeIterator() const
{
    assertReadEnabled();
    const_cast<kohost::KoDbOwnedEntities&>(m_attributes).flush(const_cast<KoDbBlockReference*>(this));
    return m_attributes.newIterator();
}

KoDbObjectIdArray KoDbBlockReference::attributeIds() const
{
    assertReadEnabled();
    const_cast<kohost::KoDbOwnedEntities&>(m_attributes).flush(const_cast<KoDbBlockReference*>(this));
    KoDbObjectIdArray ids;
    for (const KoDbObjectId& id : m_attributes.ids())
        ids.append(id);
    return ids;
}

KoDbObjectId KoDbBlockReference::sequenceEndId() const
{
    assertReadEnabled();
    return m_attributes.sequenceEnd();
}

template <class Io> void KoDbBlockReference::fileFields(Io& io)
{
    io(kohost::ent::KoHardPointer{m_block});
    io.fields(m_position, m_scale, m_rotation, m_normal);
    io.check(m_scale.sx != 0 && m_scale.sy != 0 && m_scale.sz != 0 && m_normal.length() > 0);
    m_attributes.file(io);
}

KOHOST_DWG_FILING(KoDbBlockReference, KoDbEntity)

Kova::ErrorStatus KoDbBlockReference::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbEntity::dxfOutFields(f); es != Kova::eOk)
        return es;
    if (!m_attributes.empty())
        kohost::ent::dxfInt16(f, 66, 1);
    kohost::ent::dxfSymbolName(f, 2, m_block);
    kohost::ent::dxfPoint(f, 10, kohost::ent::toOcs(m_normal, m_position));
    if (m_scale.sx != 1)
        kohost::ent::dxfReal(f, 41, m_scale.sx);
    if (m_scale.sy != 1)
        kohost::ent::dxfReal(f, 42, m_scale.sy);
    if (m_scale.sz != 1)
        kohost::ent::dxfReal(f, 43, m_scale.sz);
    if (m_rotation != 0)
        kohost::ent::dxfReal(f, 50, m_rotation * 180.0 / kohost::ent::kPi);
    kohost::ent::dxfNormalAndThickness(f, m_normal, 0);
    return Kova::eOk;
}

bool KoDbBlockReference::worldDraw(KoGiWorldDraw* wd)
{
    drawBlock(wd, m_block, blockTransform());
    m_attributes.forEach([&](const KoDbEntity& e) {
        kohost::drawEntity(wd, const_cast<KoDbEntity*>(&e));
        return Kova::eOk;
    });
    return true;
}

namespace {
// Moves without turning, scaling or projecting.
bool isMove(const KoGeMatrix3d& m)
{
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 3; ++c)
            if (m(r, c) != (r == c ? 1.0 : 0.0))
                return false;
    return m(3, 3) == 1.0;
}
} // namespace

Kova::ErrorStatus KoDbBlockReference::transformBy(const KoGeMatrix3d& m)
{
    if (isMove(m)) {
        // Only the insertion point moves (as every reference an explosion places at its object's
        // position): taking the orientation and scale apart again from the product would cost
        // more than the rest of the reference, and could only gather rounding.
        assertWriteEnabled();
        m_position = m * m_position;
    } else {
        KoGeMatrix3d before = blockTransform();
        if (Kova::ErrorStatus es = setBlockTransform(m * before); es != Kova::eOk)
            return es;
    }
    return m_attributes.forEachForWrite([&](KoDbEntity& e) { return e.transformBy(m); });
}

Kova::ErrorStatus KoDbBlockReference::getGeomExtents(KoDbExtents& ext) const
{
    assertReadEnabled();
    KoDbExtents mine;
    if (Kova::ErrorStatus es = addBlockExtents(m_block, blockTransform(), mine); es != Kova::eOk)
        return es;
    m_attributes.forEach([&](const KoDbEntity& e) {
        KoDbExtents part;
        if (e.getGeomExtents(part) == Kova::eOk)
            mine.addExt(part);
        return Kova::eOk;
    });
    if (mine.isEmpty())
        return Kova::eInvalidExtents;
    ext.addExt(mine);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbBlockReference::explode(KoRxObjectArray& entitySet) const
{
    assertReadEnabled();
    // A reference's entities belong to its own drawing: their layers and styles are not this
    // drawing's, so they are bound, not exploded.
    {
        KoDbObjectPointer<KoDbBlockTableRecord> btr(m_block, KoDb::kForRead);
        if (btr.openStatus() == Kova::eOk && btr->isFromExternalReference())
            return Kova::eCannotExplodeEntity;
    }
    KoRxObjectArray made;
    Kova::ErrorStatus es = explodeBlock(m_block, blockTransform(), made);
    if (es == Kova::eOk)
        es = m_attributes.forEach([&](const KoDbEntity& e) {
            auto* att = KoDbAttribute::cast(&e);
            if (!att || att->isInvisible())
                return Kova::eOk;
            auto* text = new KoDbText();
            text->copyTextFrom(*att);
            text->setPropertiesFrom(att);
            made.append(text);
            return Kova::eOk;
        });
    return finishExplode(es, made, entitySet);
}

void KoDbBlockReference::list() const
{
    KoDbEntity::list();
    std::wstring block = L"?";
    KoDbObjectPointer<KoDbBlockTableRecord> btr(m_block, KoDb::kForRead);
    if (btr.openStatus() == Kova::eOk)
        block = btr->name();
    kohost::ent::listf(L"   block name: %ls\n", block.c_str());
    kohost::ent::listPoint(L"at point,", m_position);
    kohost::ent::listf(
        L"   X scale factor %.4f\n   Y scale factor %.4f\n   rotation angle %.4f\n   attributes %d\n",
        m_scale.sx, m_scale.sy, m_rotation * 180.0 / kohost::ent::kPi, static_cast<int>(m_attributes.size()));
}

KORX_DEFINE_CREATABLE(KoDbMInsertBlock, KoDbBlockReference, L"INSERT", L"Morvik")

KoDbMInsertBlock::KoDbMInsertBlock(const KoGePoint3d& position, const KoDbObjectId& blockTableRecord,
                                   std::int16_t columns, std::int16_t rows, double columnSpacing,
                                   double rowSpacing)
    : KoDbBlockReference(position, blockTableRecord), m_columns(std::max<std::int16_t>(1, columns)),
      m_rows(std::max<std::int16_t>(1, rows)), m_columnSpacing(columnSpacing), m_rowSpacing(rowSpacing)
{
}

std::int16_t KoDbMInsertBlock::columns() const
{
    assertReadEnabled();
    return m_columns;
}

Kova::ErrorStatus KoDbMInsertBlock::setColumns(std::int16_t n)
{
    if (n < 1)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_columns = n;
    return Kova::eOk;
}

std::int16_t KoDbMInsertBlock::rows() const
{
    assertReadEnabled();
    return m_rows;
}

Kova::ErrorStatus KoDbMInsertBlock::setRows(std::int16_t n)
{
    if (n < 1)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_rows = n;
    return Kova::eOk;
}

double KoDbMInsertBlock::columnSpacing() const
{
    assertReadEnabled();
    return m_columnSpacing;
}

Kova::ErrorStatus KoDbMInsertBlock::setColumnSpacing(double d)
{
    if (!std::isfinite(d))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_columnSpacing = d;
    return Kova::eOk;
}

double KoDbMInsertBlock::rowSpacing() const
{
    assertReadEnabled();
    return m_rowSpacing;
}

Kova::ErrorStatus KoDbMInsertBlock::setRowSpacing(double d)
{
    if (!std::isfinite(d))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_rowSpacing = d;
    return Kova::eOk;
}

template <class Fn>
void KoDbMInsertBlock::forEachCopy(Fn fn, bool cornersOnly) const
{
    // Spacing runs along the reference's rotated axes, unscaled.
    const KoGeMatrix3d e = ecs(), inv = e.inverse(), xf = blockTransform();
    const int lastRow = m_rows - 1, lastColumn = m_columns - 1;
    for (int r = 0; r <= lastRow; r = cornersOnly && r < lastRow ? lastRow : r + 1)
        for (int c = 0; c <= lastColumn; c = cornersOnly && c < lastColumn ? lastColumn : c + 1)
            if (!fn(e * KoGeMatrix3d::translation(KoGeVector3d(c * m_columnSpacing, r * m_rowSpacing, 0)) *
                    inv * xf))
                return;
}

template <class Io> void KoDbMInsertBlock::fileFields(Io& io)
{
    io(m_columns);
    io(m_rows);
    io(m_columnSpacing);
    io(m_rowSpacing);
    io.check(m_columns >= 1 && m_rows >= 1);
}

KOHOST_DWG_FILING(KoDbMInsertBlock, KoDbBlockReference)

Kova::ErrorStatus KoDbMInsertBlock::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbBlockReference::dxfOutFields(f); es != Kova::eOk)
        return es;
    kohost::ent::dxfInt16(f, 70, m_columns);
    kohost::ent::dxfInt16(f, 71, m_rows);
    kohost::ent::dxfReal(f, 44, m_columnSpacing);
    kohost::ent::dxfReal(f, 45, m_rowSpacing);
    return Kova::eOk;
}

bool KoDbMInsertBlock::worldDraw(KoGiWorldDraw* wd)
{
    forEachCopy([&](const KoGeMatrix3d& xf) {
        drawBlock(wd, blockTableRecord(), xf);
        return !wd->regenAbort();
    });
    m_attributes.forEach([&](const KoDbEntity& e) {
        kohost::drawEntity(wd, const_cast<KoDbEntity*>(&e));
        return Kova::eOk;
    });
    return true;
}

Kova::ErrorStatus KoDbMInsertBlock::getGeomExtents(KoDbExtents& ext) const
{
    assertReadEnabled();
    // The copies differ by translations along the array's two axes, so the corner copies reach
    // every extreme of all of them.
    KoDbExtents mine;
    Kova::ErrorStatus es = Kova::eOk;
    const KoDbObjectId block = blockTableRecord();
    forEachCopy([&](const KoGeMatrix3d& xf) { return (es = addBlockExtents(block, xf, mine)) == Kova::eOk; },
                true);
    if (es != Kova::eOk)
        return es;
    if (mine.isEmpty())
        return Kova::eInvalidExtents;
    ext.addExt(mine);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbMInsertBlock::explode(KoRxObjectArray& entitySet) const
{
    assertReadEnabled();
    KoRxObjectArray made;
    Kova::ErrorStatus es = Kova::eOk;
    const KoDbObjectId block = blockTableRecord();
    forEachCopy([&](const KoGeMatrix3d& xf) { return (es = explodeBlock(block, xf, made)) == Kova::eOk; });
    return finishExplode(es, made, entitySet);
}

KOHOST_OWNER_HOOKS(KoDbBlockReference, KoDbEntity, m_attributes)
