/*
 * Places an entity by a location, a direction and a width centred on the location, and can tie it
 * to a curve or another object through an anchor. The anchor is a database object of its own, kept
 * by id and opened only for the time of use. An anchor on a curve drives the placement: updateGeo
 * calls anchorChanged, which asks the anchor for a point and a direction. Holders are further
 * object ids, reported together with the anchor's target by getReferencedObjects and checked by
 * verifyReferences.
 */
#include "OxaDbGeo.h"

#include "OxaDbAnchorEntToCurve.h"
#include "OxaDbAnchorEntToEnt.h"
#include "OxaDbFiling.h"
#include "OxaStreamKova.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbCurve.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoutPrintf.h"
#include "rx/KoRxClass.h"

#include <cmath>

KORX_DEFINE(OxaDbGeo, OxaDbEntity)
KORX_DEFINE_CREATABLE(OxaDbGeoSymbol, OxaDbGeo, L"OXA_DB_GEO_SYMBOL", L"OxaBase70")

namespace {
// The highest version dwgInFields accepts and the one dwgOutFields writes.
constexpr std::int16_t kGeoVersion = 1;
}

OxaDbGeo::~OxaDbGeo() = default;
OxaDbGeoSymbol::~OxaDbGeoSymbol() = default;

Kova::ErrorStatus OxaDbGeo::updateGeo(bool notify)
{
    // Checked up front and answered with a status, since anchorChanged below asserts write access.
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    // An object on a curve takes its place there again; other anchors place nothing.
    const KoRxClass* anchorClass = m_anchor.isNull() ? nullptr : m_anchor.objectClass();
    // The class is taken from the id, so the anchor need not be opened to find out its kind. With
    // an anchor to another object the location stays as it is.
    if (anchorClass && anchorClass->isDerivedFrom(OxaDbAnchorEntToCurve::desc())) {
        if (Kova::ErrorStatus es = anchorChanged())
            return es;
    }
    if (notify)
        assertWriteEnabled();
    return Kova::eOk;
}

KoGePoint3d OxaDbGeo::location() const
{
    assertReadEnabled();
    return m_location;
}

Kova::ErrorStatus OxaDbGeo::setLocation(const KoGePoint3d& at)
{
    // Tested before write access is asked for, so NaN or infinity never gets into the stored
    // point.
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_location = at;
    return Kova::eOk;
}

double OxaDbGeo::rotation() const
{
    assertReadEnabled();
    // The angle from the X axis, between -pi and pi; a direction of (0,1,0) gives pi/2. The z of
    // the direction plays no part.
    return std::atan2(m_direction.y, m_direction.x);
}

Kova::ErrorStatus OxaDbGeo::setRotation(double angle)
{
    if (!std::isfinite(angle))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    // Cosine and sine give a vector of length 1, so no normalising is needed.
    m_direction.set(std::cos(angle), std::sin(angle), 0);
    return Kova::eOk;
}

KoGeVector3d OxaDbGeo::direction() const
{
    assertReadEnabled();
    return m_direction;
}

void OxaDbGeo::getEcs(KoGeMatrix3d& ecs) const
{
    assertReadEnabled();
    const KoGeVector3d x = m_direction;
    // Z cross X gives the Y axis to the left of the direction: (1,0,0) gives (0,1,0), and (0,1,0)
    // gives (-1,0,0).
    const KoGeVector3d y = KoGeVector3d::kZAxis.crossProduct(x);
    ecs.setCoordSystem(m_location, x, y, KoGeVector3d::kZAxis);
}

namespace {
// Axis 0, 1 or 2 of the object's own coordinate system.
KoGeVector3d ecsAxis(const OxaDbGeo& geo, int axis)
{
    KoGeMatrix3d ecs;
    geo.getEcs(ecs);
    KoGePoint3d origin;
    KoGeVector3d xyz[3];
    ecs.getCoordSystem(origin, xyz[0], xyz[1], xyz[2]);
    // axis is not checked, so callers must pass 0, 1 or 2.
    return xyz[axis];
}
} // namespace

KoGeVector3d OxaDbGeo::xDir() const
{
    return ecsAxis(*this, 0);
}

KoGeVector3d OxaDbGeo::yDir() const
{
    return ecsAxis(*this, 1);
}

KoGeVector3d OxaDbGeo::zDir() const
{
    return ecsAxis(*this, 2);
}

void OxaDbGeo::getWorldToEcs(KoGeMatrix3d& worldToEcs) const
{
    KoGeMatrix3d ecs;
    getEcs(ecs);
    // For an object at (5,0,0) facing along X, the world point (7,0,0) becomes (2,0,0).
    worldToEcs = ecs.inverse();
}

Kova::ErrorStatus OxaDbGeo::setPlacement(const KoGeMatrix3d& m)
{
    KoGePoint3d origin;
    KoGeVector3d x, y, z;
    m.getCoordSystem(origin, x, y, z);
    // Only the origin and the X axis are used. A scale in the matrix is lost: x = (3,0,0) is
    // stored as (1,0,0) and the width stays the same.
    if (x.isZeroLength())
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_location = origin;
    m_direction = x.normal();
    return Kova::eOk;
}

double OxaDbGeo::width() const
{
    assertReadEnabled();
    return m_width;
}

Kova::ErrorStatus OxaDbGeo::setWidth(double width)
{
    // !(width > 0) refuses NaN as well as zero and negative widths.
    if (!(width > 0) || !std::isfinite(width))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_width = width;
    return Kova::eOk;
}

KoDbCurve* OxaDbGeo::getBaseCurve() const
{
    assertReadEnabled();
    // The location is the middle of the line: at (10,0,0), facing along X with width 4, it runs
    // from (8,0,0) to (12,0,0). The line is new and kept nowhere here, so it belongs to the
    // caller.
    const KoGeVector3d half = m_direction * (m_width / 2);
    return new KoDbLine(m_location - half, m_location + half);
}

KoDbObjectId OxaDbGeo::anchorId() const
{
    assertReadEnabled();
    return m_anchor;
}

Kova::ErrorStatus OxaDbGeo::openAnchor(OxaDbAnchorEntToCurve*& anchor, KoDb::OpenMode mode) const
{
    anchor = nullptr;
    OxaDbObject* obj = nullptr;
    if (Kova::ErrorStatus es = openAnchorObject(obj, mode))
        return es;
    anchor = OxaDbAnchorEntToCurve::cast(obj);
    // An anchor of another kind is closed again here, so the caller has an anchor to close only on
    // eOk.
    if (!anchor) {
        obj->close();
        return Kova::eNotThatKindOfClass;
    }
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbGeo::openAnchorObject(OxaDbObject*& anchor, KoDb::OpenMode mode) const
{
    anchor = nullptr;
    // Asked through anchorId, which asserts read access before m_anchor is used.
    if (anchorId().isNull())
        return Kova::eNullObjectId;
    KoDbObject* obj = nullptr;
    if (Kova::ErrorStatus es = kodbOpenObject(obj, m_anchor, mode))
        return es;
    anchor = OxaDbObject::cast(obj);
    if (!anchor) {
        obj->close();
        return Kova::eNotThatKindOfClass;
    }
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbGeo::setAnchor(OxaDbAnchorEntToCurve* anchor)
{
    return setAnchorObject(anchor);
}

Kova::ErrorStatus OxaDbGeo::setAnchorObject(OxaDbObject* anchor)
{
    if (!anchor)
        return Kova::eNullObjectPointer;
    KoDbDatabase* db = database();
    if (!db)
        return Kova::eNoDatabase;
    assertWriteEnabled();
    KoDbObjectId id;
    // The new anchor is added first; if that fails, the old one is still in place and still
    // linked.
    if (Kova::ErrorStatus es = db->addKoDbObject(id, anchor))
        return es;
    anchor->setOwnerId(objectId());
    // The anchor is closed here, so the caller must open it again by id to go on using it.
    anchor->close();
    if (!m_anchor.isNull()) {
        // An old anchor that cannot be opened does not hold up the change to the new one.
        KoDbObjectPointer<KoDbObject> old(m_anchor, KoDb::kForWrite);
        if (old.openStatus() == Kova::eOk)
            old->erase();
    }
    m_anchor = id;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbGeo::anchorChanged(const KoDbCurve* curveInHand)
{
    assertWriteEnabled();
    OxaDbAnchorEntToCurve* anchor = nullptr;
    if (Kova::ErrorStatus es = openAnchor(anchor, KoDb::kForRead))
        return es;
    // Declared outside the if so that a curve opened here stays open while placeOn works on it. A
    // caller that already has the curve passes it in, and it is not opened a second time.
    KoDbObjectPointer<KoDbCurve> opened;
    Kova::ErrorStatus es = Kova::eOk;
    if (!curveInHand) {
        es = opened.open(anchor->curveId(), KoDb::kForRead);
        curveInHand = opened.object();
    }
    KoGePoint3d at;
    KoGeVector3d along;
    if (es == Kova::eOk)
        es = anchor->placeOn(curveInHand, at, along);
    // Closed before the status is looked at, so the failing paths close it too. Location and
    // direction change only after all has succeeded.
    anchor->close();
    if (es != Kova::eOk)
        return es;
    m_location = at;
    // Without a usable direction from the anchor the object keeps the one it had.
    if (!along.isZeroLength())
        m_direction = along.normal();
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbGeo::releaseAnchor(bool eraseAnchor)
{
    assertWriteEnabled();
    if (eraseAnchor && !m_anchor.isNull()) {
        KoDbObjectPointer<KoDbObject> anchor(m_anchor, KoDb::kForWrite);
        if (anchor.openStatus() == Kova::eOk)
            anchor->erase();
    }
    // The link goes in either case; with eraseAnchor false the anchor object itself remains in the
    // database.
    m_anchor.setNull();
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbGeo::addHolder(const KoDbObjectId& id)
{
    if (id.isNull())
        return Kova::eNullObjectId;
    assertWriteEnabled();
    // An id already held is not added again, and the call still succeeds.
    if (!m_holders.contains(id))
        m_holders.append(id);
    return Kova::eOk;
}

namespace {

bool leadsNowhere(const KoDbObjectId& id)
{
    return id.isNull() || !id.isValid() || id.isEffectivelyErased();
}

// What an anchor ties its object to: a curve, or another object.
KoDbObjectId anchorTarget(const OxaDbObject* anchor)
{
    if (const OxaDbAnchorEntToCurve* onCurve = OxaDbAnchorEntToCurve::cast(anchor))
        return onCurve->curveId();
    if (const OxaDbAnchorEntToEnt* toObject = OxaDbAnchorEntToEnt::cast(anchor))
        return toObject->singleReferenceId();
    // An anchor of any other kind has no target known here.
    return KoDbObjectId();
}

} // namespace

void OxaDbGeo::getReferencedObjects(std::map<KoDbObjectId, int>& refs, int context) const
{
    if (context != 0)
        return;
    OxaDbObject* anchor = nullptr;
    if (openAnchorObject(anchor, KoDb::kForRead) == Kova::eOk) {
        const KoDbObjectId target = anchorTarget(anchor);
        // Assigned by key, so an object that is both target and holder appears once.
        if (!target.isNull())
            refs[target] = 3;
        anchor->close();
    }
    for (const KoDbObjectId& id : m_holders)
        refs[id] = 3;
}

Kova::ErrorStatus OxaDbGeo::verifyReferences(int& brokenCount, bool repair)
{
    // Tested before anything is counted, so a refused repair leaves brokenCount alone.
    if (repair && !isWriteEnabled())
        return Kova::eNotOpenForWrite;
    assertReadEnabled();
    KoDbObjectIdArray kept;
    for (const KoDbObjectId& id : m_holders) {
        // Added to what the caller passed in, so one counter can run over many objects.
        if (leadsNowhere(id))
            ++brokenCount;
        else
            kept.append(id);
    }
    bool anchorBroken = false;
    OxaDbObject* anchor = nullptr;
    if (openAnchorObject(anchor, KoDb::kForRead) == Kova::eOk) {
        // The kind is tested first: anchorTarget gives null for an unknown kind, which must not
        // count as broken.
        anchorBroken = (OxaDbAnchorEntToCurve::cast(anchor) || OxaDbAnchorEntToEnt::cast(anchor)) &&
                       leadsNowhere(anchorTarget(anchor));
        // Closed before the repair, as releaseAnchor opens the same anchor for writing.
        anchor->close();
    }
    if (anchorBroken)
        ++brokenCount;
    if (!repair)
        return Kova::eOk;
    // kept holds the good ids in their old order, so a different length means that some were
    // dropped. With three holders, one of them erased, kept has two and the list is replaced;
    // otherwise no write access is asked for.
    if (kept.length() != m_holders.length()) {
        assertWriteEnabled();
        m_holders = kept;
    }
    if (anchorBroken)
        return releaseAnchor(true);
    return Kova::eOk;
}

void OxaDbGeo::list() const
{
    assertReadEnabled();
    OxaDbEntity::list();
    koutPrintf(L"             location  X=%.4f  Y=%.4f  Z=%.4f\n", m_location.x, m_location.y, m_location.z);
    OxaDbObject* anchor = nullptr;
    if (openAnchorObject(anchor, KoDb::kForRead) != Kova::eOk)
        return;
    if (const OxaDbAnchorEntToCurve* onCurve = OxaDbAnchorEntToCurve::cast(anchor))
        koutPrintf(L"          anchored to #%s at %.4f\n", onCurve->curveId().handle().ascii().c_str(),
                   onCurve->offsetDistance());
    else if (const OxaDbAnchorEntToEnt* toObject = OxaDbAnchorEntToEnt::cast(anchor))
        koutPrintf(L"          anchored to #%s\n", toObject->singleReferenceId().handle().ascii().c_str());
    anchor->close();
}

Kova::ErrorStatus OxaDbGeo::transformBy(const KoGeMatrix3d& m)
{
    // Transformed as a vector, so its length is the stretch along the object and a translation has
    // no effect on it. An even scale of 2 turns a width of 3 into 6; a stretch along Y alone
    // leaves the width of an object facing along X as it is. A matrix that flattens the direction
    // to nothing is refused before any field changes.
    const KoGeVector3d x = m * m_direction;
    if (x.isZeroLength())
        return Kova::eCannotScaleNonUniformly;
    assertWriteEnabled();
    m_location = m * m_location;
    m_width *= x.length();
    m_direction = x.normal();
    return Kova::eOk;
}

void OxaDbGeo::drawRepresentation(OxaStreamKova* s, OxaDispRepKind)
{
    assertReadEnabled();
    // The same end points as in getBaseCurve; the two must be changed together.
    const KoGeVector3d half = m_direction * (m_width / 2);
    s->line(m_location - half, m_location + half);
}

template <class Io> void OxaDbGeo::fileFields(Io& io)
{
    // This order is the stored layout for reading and writing alike. The holders are not in the
    // list because readIds and writeIds file them after it.
    io(m_location);
    io(m_direction);
    io(m_width);
    io.softPointer(m_anchor);
}

Kova::ErrorStatus OxaDbGeo::dwgInFields(KoDbDwgFiler* filer)
{
    if (Kova::ErrorStatus es = OxaDbEntity::dwgInFields(filer))
        return es;
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = oxadb::readVersion(filer, kGeoVersion, version))
        return es;
    oxadb::FieldIn io{filer};
    fileFields(io);
    if (Kova::ErrorStatus es = io.status())
        return es;
    // Read last, and only once the fixed fields are known to be good. If it fails, the holders
    // stay as they were, while the fields above have already been replaced.
    return oxadb::readIds(filer, m_holders);
}

Kova::ErrorStatus OxaDbGeo::dwgOutFields(KoDbDwgFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbEntity::dwgOutFields(filer))
        return es;
    filer->writeInt16(kGeoVersion);
    oxadb::FieldOut io{filer};
    const_cast<OxaDbGeo*>(this)->fileFields(io);
    if (Kova::ErrorStatus es = io.status())
        return es;
    return oxadb::writeIds(filer, m_holders);
}

Kova::ErrorStatus OxaDbGeo::dxfOutFields(KoDbDxfFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbEntity::dxfOutFields(filer))
        return es;
    // The anchor and the holders are not among these groups; dwgOutFields files them.
    filer->writePoint3d(10, m_location);
    filer->writeVector3d(11, m_direction);
    return filer->writeDouble(40, m_width);
}
