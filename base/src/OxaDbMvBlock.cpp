/*
 * Implements block references that show a different block for each view direction. The definition
 * holds one block id for each view kind, and the reference holds the definition's id with a
 * position, a rotation about Z and one uniform scale. To draw, the reference picks a block through
 * viewBlockFor, builds its matrix and hands both to the stream. The definitions live in a named
 * dictionary of the drawing.
 */
#include "OxaDbMvBlock.h"

#include "OxaDbFiling.h"
#include "OxaDbUtils.h"
#include "OxaStreamKova.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoutPrintf.h"

#include <cmath>

KORX_DEFINE_CREATABLE(OxaDbMvBlockRef, OxaDbEntity, L"OXA_DB_MV_BLOCK_REF", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDbMvBlockDef, OxaDbDictRecord, L"OXA_DB_MV_BLOCK_DEF", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDictMvBlockDef, OxaDict, L"OXA_DICT_MV_BLOCK_DEF", L"OxaBase70")

namespace {
constexpr std::int16_t kRefVersion = 1;
constexpr std::int16_t kDefVersion = 1;
} // namespace

// ---- the reference ----

OxaDbMvBlockRef::OxaDbMvBlockRef(KoDbObjectId definition, const KoGePoint3d& position, double rotation,
                                 double scale)
    : m_def(definition), m_position(position), m_rotation(std::isfinite(rotation) ? rotation : 0),
      m_scale(scale > 0 && std::isfinite(scale) ? scale : 1)
{
}

OxaDbMvBlockRef::~OxaDbMvBlockRef() = default;

KoDbObjectId OxaDbMvBlockRef::definitionId() const
{
    assertReadEnabled();
    return m_def;
}

Kova::ErrorStatus OxaDbMvBlockRef::setDefinitionId(KoDbObjectId id)
{
    // The class must match exactly, so an id of any other class is refused and the old definition
    // stays.
    if (id.objectClass() != OxaDbMvBlockDef::desc())
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_def = id;
    return Kova::eOk;
}

KoGePoint3d OxaDbMvBlockRef::position() const
{
    assertReadEnabled();
    return m_position;
}

double OxaDbMvBlockRef::rotation() const
{
    assertReadEnabled();
    return m_rotation;
}

double OxaDbMvBlockRef::scale() const
{
    assertReadEnabled();
    return m_scale;
}

Kova::ErrorStatus OxaDbMvBlockRef::setPlacement(const KoGePoint3d& position, double rotation, double scale)
{
    // Written as a negated test so that NaN is refused too, since every comparison with NaN is
    // false. Unlike the constructor, which replaces bad values with 0 and 1, this call changes
    // nothing and reports them.
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(rotation))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_position = position;
    m_rotation = rotation;
    m_scale = scale;
    return Kova::eOk;
}

KoDbObjectId OxaDbMvBlockRef::viewBlockFor(OxaDispRepKind rep, const KoGeVector3d& viewDir) const
{
    assertReadEnabled();
    KoDbObjectPointer<OxaDbMvBlockDef> def(m_def, KoDb::kForRead);
    if (def.openStatus() != Kova::eOk)
        return KoDbObjectId();
    using K = OxaDbDispRepConfig;
    // A plan is drawn with the top block whatever the view direction.
    const K::ViewKind kind = rep == OxaDispRepKind::kPlan ? K::kTop : K::viewKindOf(viewDir);
    // Falls back from the wanted view to the general block and then to the top one, skipping empty
    // and erased entries. If a side view has no block and kOther is empty, the top block is shown.
    for (K::ViewKind k : {kind, K::kOther, K::kTop}) {
        const KoDbObjectId b = def->viewBlock(k);
        if (!b.isNull() && !b.isErased())
            return b;
    }
    return KoDbObjectId();
}

Kova::ErrorStatus OxaDbMvBlockRef::getInsertCoordSystem(KoGeMatrix3d& ics) const
{
    assertReadEnabled();
    // The rightmost factor acts first: scale, then rotation, then move. With scale 2, a quarter
    // turn and position (10,0,0), the block point (1,0,0) goes to (2,0,0), then (0,2,0), then
    // (10,2,0). Another order would turn or scale the position as well.
    ics = KoGeMatrix3d::translation(m_position - KoGePoint3d::kOrigin) *
          KoGeMatrix3d::rotation(m_rotation, KoGeVector3d::kZAxis) * KoGeMatrix3d::scaling(m_scale);
    return Kova::eOk;
}

void OxaDbMvBlockRef::drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep)
{
    const KoDbObjectId block = viewBlockFor(rep, stream->viewDir());
    // Without a usable block for this view the reference draws nothing.
    if (block.isNull())
        return;
    KoGeMatrix3d ics;
    getInsertCoordSystem(ics);
    stream->blockRef(block, ics);
}

Kova::ErrorStatus OxaDbMvBlockRef::transformBy(const KoGeMatrix3d& m)
{
    // The reference's own X direction, carried through the matrix, yields both new values: its
    // length is the scale factor and its angle the new rotation. From rotation 0, a quarter turn
    // with scale 2 gives (0,2,0), so the scale doubles and the rotation becomes pi/2.
    const KoGeVector3d x = m * KoGeVector3d(std::cos(m_rotation), std::sin(m_rotation), 0);
    const double s = x.length();
    // Refuses a direction that collapses to nothing, is NaN or tilts out of the XY plane, since a
    // single Z rotation cannot express it. The tilt limit is relative to the length, so it works
    // at any scale. The test comes before any change, so a refused transform leaves the reference
    // as it was.
    if (!(s > 0) || std::fabs(x.z) > 1e-9 * s)
        return Kova::eCannotScaleNonUniformly;
    assertWriteEnabled();
    m_position = m * m_position;
    m_rotation = std::atan2(x.y, x.x);
    m_scale *= s;
    return Kova::eOk;
}

void OxaDbMvBlockRef::list() const
{
    assertReadEnabled();
    OxaDbEntity::list();
    std::wstring name;
    KoDbObjectPointer<KoDbObject> def(m_def, KoDb::kForRead);
    // The definition does not supply its own name here; the dictionary that owns it does. If
    // either cannot be opened, an empty name is printed.
    KoDbObjectPointer<KoDbDictionary> dict(def.openStatus() == Kova::eOk ? def->ownerId() : KoDbObjectId(),
                                           KoDb::kForRead);
    if (dict.openStatus() == Kova::eOk)
        dict->nameAt(m_def, name);
    koutPrintf(L"          definition \"%s\"\n", name.c_str());
    koutPrintf(L"       at point  X=%.4f  Y=%.4f  Z=%.4f\n", m_position.x, m_position.y, m_position.z);
}

template <class Io> void OxaDbMvBlockRef::fileFields(Io& io)
{
    // The order of these calls is the stored layout, so moving or adding a field needs a new
    // kRefVersion and a reader for the old one.
    io.softPointer(m_def);
    io(m_position);
    io(m_rotation);
    io(m_scale);
}

OXADB_FILING(OxaDbMvBlockRef, OxaDbEntity, kRefVersion)

Kova::ErrorStatus OxaDbMvBlockRef::dxfOutFields(KoDbDxfFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbEntity::dxfOutFields(filer))
        return es;
    filer->writeObjectId(340, m_def);
    filer->writePoint3d(10, m_position);
    filer->writeDouble(50, m_rotation);
    return filer->writeDouble(41, m_scale);
}

// ---- the definition ----

OxaDbMvBlockDef::~OxaDbMvBlockDef() = default;

KoDbObjectId OxaDbMvBlockDef::viewBlock(OxaDbDispRepConfig::ViewKind kind) const
{
    assertReadEnabled();
    // A kind out of range gives a null id, the same answer as an empty slot.
    return kind >= 0 && kind < OxaDbDispRepConfig::kViewKinds ? m_blocks[kind] : KoDbObjectId();
}

Kova::ErrorStatus OxaDbMvBlockDef::setViewBlock(OxaDbDispRepConfig::ViewKind kind, KoDbObjectId block)
{
    if (kind < 0 || kind >= OxaDbDispRepConfig::kViewKinds)
        return Kova::eInvalidInput;
    // A null id is allowed and clears the slot. Otherwise the block must be a block table record,
    // and from the same drawing once the definition belongs to one.
    if (!block.isNull() && (block.objectClass() != KoDbBlockTableRecord::desc() ||
                            (database() && block.database() != database())))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_blocks[kind] = block;
    return Kova::eOk;
}

template <class Io> void OxaDbMvBlockDef::fileFields(Io& io)
{
    // Empty slots are filed too, because a block's place in the sequence is what tells its view
    // kind.
    for (KoDbObjectId& b : m_blocks)
        io.softPointer(b);
}

OXADB_FILING(OxaDbMvBlockDef, OxaDbDictRecord, kDefVersion)

Kova::ErrorStatus OxaDbMvBlockDef::dxfOutFields(KoDbDxfFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbDictRecord::dxfOutFields(filer))
        return es;
    for (const KoDbObjectId& b : m_blocks)
        filer->writeObjectId(340, b);
    return Kova::eOk;
}

// ---- the dictionary ----

OxaDictMvBlockDef::~OxaDictMvBlockDef() = default;

KoDbObjectId OxaDictMvBlockDef::dictionaryId(KoDbDatabase* db, bool create)
{
    return Oxa::namedDictionaryId(db, dictionaryName(), create, OxaDictMvBlockDef::desc());
}
