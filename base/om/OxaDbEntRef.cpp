/*
 * Shows an entity of the database at a placement of its own, holding no copy of it, just a soft
 * pointer and a matrix. Drawing opens the entity for reading and streams it through the matrix,
 * while setXform and transformBy change the matrix and leave the entity as it is. One field list
 * serves filing in both directions.
 */
#include "OxaDbEntRef.h"

#include "OxaDbFiling.h"
#include "OxaStreamKova.h"
#include "db/KoDbEntity.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"

KORX_DEFINE_CREATABLE(OxaDbEntRef, OxaDbEntity, L"OXA_DB_ENT_REF", L"OxaBase70")

namespace {
constexpr std::int16_t kEntRefVersion = 1;
} // namespace

OxaDbEntRef::~OxaDbEntRef() = default;

KoDbObjectId OxaDbEntRef::referencedId() const
{
    assertReadEnabled();
    return m_ref;
}

Kova::ErrorStatus OxaDbEntRef::setReferencedId(KoDbObjectId id)
{
    // Both checks run before assertWriteEnabled, so a refused id leaves the reference as it was.
    if (id.isNull() || id == objectId())
        return Kova::eInvalidInput;
    const KoRxClass* cls = id.objectClass();
    if (!cls || !cls->isDerivedFrom(OxaDbEntity::desc()))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_ref = id;
    return Kova::eOk;
}

KoGeMatrix3d OxaDbEntRef::xform() const
{
    assertReadEnabled();
    return m_xform;
}

Kova::ErrorStatus OxaDbEntRef::setXform(const KoGeMatrix3d& xform)
{
    assertWriteEnabled();
    m_xform = xform;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbEntRef::getInsertCoordSystem(KoGeMatrix3d& ics) const
{
    assertReadEnabled();
    ics = m_xform;
    return Kova::eOk;
}

void OxaDbEntRef::drawRepresentation(OxaStreamKova* stream, OxaDispRepKind)
{
    // setReferencedId refuses a direct link to itself, but two references may still point at each
    // other; isDrawing ends such a circle.
    if (!stream || m_ref.isNull() || m_ref.isEffectivelyErased() || stream->isDrawing(m_ref))
        return;
    KoDbObjectPointer<KoDbEntity> ent(m_ref, KoDb::kForRead);
    if (ent.openStatus() != Kova::eOk)
        return;
    // The shown entity keeps its own colour and linetype; the reference's layer places it.
    OxaStreamProperties props = stream->properties();
    props.color = ent->color();
    stream->pushXform(m_xform);
    stream->pushProperties(props);
    stream->stream(ent.object(), false);
    // Popped in the reverse order of the pushes.
    stream->popProperties();
    stream->popXform();
}

Kova::ErrorStatus OxaDbEntRef::transformBy(const KoGeMatrix3d& m)
{
    assertWriteEnabled();
    // m stands on the left, so it acts after the present placement: an origin placed at (1,0,0)
    // and moved by (5,0,0) lands at (6,0,0).
    m_xform = m * m_xform;
    return Kova::eOk;
}

template <class Io> void OxaDbEntRef::fileFields(Io& io)
{
    io.softPointer(m_ref);
    io(m_xform);
}

OXADB_FILING(OxaDbEntRef, OxaDbEntity, kEntRefVersion)

Kova::ErrorStatus OxaDbEntRef::dxfOutFields(KoDbDxfFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbEntity::dxfOutFields(filer))
        return es;
    filer->writeObjectId(340, m_ref);
    return filer->writePoint3d(10, KoGePoint3d::kOrigin + m_xform.translation());
}
