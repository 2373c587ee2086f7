/*
 * Turns the host's requests to draw, explode and measure an entity into streaming through the
 * display configuration of its drawing. draw goes through a display manager, while viewportDraw
 * and explode share streamForView, which sets the view direction and configuration around the
 * streaming. worldDraw draws nothing and drawRepresentation is empty, so visible geometry comes
 * from the overrides of derived classes. Extents are not computed from fields but taken from a
 * recorded drawing of the entity.
 */
#include "OxaDbEntity.h"
#include "OxaScaleInfo.h"

#include "OxaGsMarkerInfoMap.h"

#include "OxaBaseServices.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbFiling.h"
#include "OxaDispRepMgr.h"
#include "OxaStreamKoGi.h"
#include "OxaStreamObjExplode.h"
#include "db/KoDbExtents.h"
#include "gi/KoGiRecorder.h"
#include "gi/KoGiWorldDraw.h"

#include <cmath>

KORX_DEFINE(OxaDbEntity, KoDbEntity)

Kova::ErrorStatus OxaDbEntity::scaleBy(const OxaScaleInfo& info)
{
    // A scale meant for sizes only succeeds without changing anything here; any other scale is an
    // ordinary transformation.
    return info.sizesOnly() ? Kova::eOk : transformBy(info.matrix());
}

namespace {

constexpr std::int16_t kEntityVersion = 1;

// Draws the entity in a view with the manager of its drawing (a passing one without the
// base services).
void drawWithManager(OxaDbEntity* ent, OxaStreamKova* stream)
{
    // An entity not yet in a database is drawn with the database of the stream.
    KoDbDatabase* db = ent->database() ? ent->database() : stream->database();
    OxaBaseServices* services = OxaBaseServices::service();
    if (OxaDispRepMgr* mgr = services && db ? services->dispRepMgr(db) : nullptr) {
        mgr->drawViews(stream);
        return;
    }
    OxaDispRepMgr passing(db);
    passing.drawViews(stream);
}

// Streams the entity for one view: the view's configuration is opened for the time.
void streamForView(OxaDbEntity* ent, OxaStreamKova& stream, const KoGeVector3d& viewDir,
                   KoDbObjectId viewport)
{
    KoDbDatabase* db = ent->database();
    KoDbObjectId configId;
    // Without a database configId stays null, and the stream is given a null configuration.
    if (db) {
        OxaBaseServices* services = OxaBaseServices::service();
        OxaDispRepMgr* mgr = services ? services->dispRepMgr(db) : nullptr;
        configId = mgr ? mgr->viewConfigIdFor(viewport) : OxaDispRepMgr(db).viewConfigIdFor(viewport);
    }
    OxaDbDispRepConfig* config = nullptr;
    // A configuration that does not open counts as none, so the entity is still streamed and
    // nothing is closed afterwards.
    if (!configId.isNull() && OxaDbDispRepConfig::open(config, configId, KoDb::kForRead) != Kova::eOk)
        config = nullptr;
    stream.pushViewDir(viewDir);
    stream.pushViewParams(config);
    stream.stream(ent);
    stream.popViewParams();
    stream.popViewDir();
    // Closed only after popViewParams, since the stream works with the pointer until then.
    if (config)
        config->close();
}

} // namespace

OxaDbEntity::~OxaDbEntity() = default;

// Gives the scale factor of a matrix that only moves, turns about Z and scales evenly, otherwise
// 0. A turn about Z with scale 2 gives 2; scales of 2, 2 and 3 give 0, because z is longer than x.
// A mirror in X gives 0 too: x = (-1,0,0) and y = (0,1,0) have a cross product with z = -1.
double OxaDbEntity::uprightUniformScale(const KoGeMatrix3d& m)
{
    const KoGeVector3d x = m * KoGeVector3d::kXAxis, y = m * KoGeVector3d::kYAxis, z = m * KoGeVector3d::kZAxis;
    const double s = x.length();
    // Written as !(s > 0) so that NaN is refused along with zero.
    if (!(s > 0) || !std::isfinite(s))
        return 0;
    // Tolerances follow the size of the matrix: lengths are compared within 1e-9 * s, dot products
    // within that times s, as they grow with the square of the scale.
    const double tol = 1e-9 * s;
    const bool uniform = std::fabs(y.length() - s) <= tol && std::fabs(z.length() - s) <= tol;
    const bool square = std::fabs(x.dotProduct(y)) <= tol * s && std::fabs(x.dotProduct(z)) <= tol * s &&
                        std::fabs(y.dotProduct(z)) <= tol * s;
    // Upright: Z stays Z (up stays up); with that, a mirror shows as x, y turning the wrong way.
    const bool upright = std::fabs(z.x) <= tol && std::fabs(z.y) <= tol && z.z > 0;
    const bool turning = x.crossProduct(y).z > 0;
    return uniform && square && upright && turning ? s : 0;
}

Kova::ErrorStatus OxaDbEntity::getInsertCoordSystem(KoGeMatrix3d& ics) const
{
    ics = KoGeMatrix3d::kIdentity;
    return Kova::eOk;
}

void OxaDbEntity::draw(OxaStreamKova* stream)
{
    if (stream)
        drawWithManager(this, stream);
}

void OxaDbEntity::drawRepresentation(OxaStreamKova*, OxaDispRepKind) {}

bool OxaDbEntity::worldDraw(KoGiWorldDraw*)
{
    return false;
}

void OxaDbEntity::viewportDraw(KoGiViewportDraw* vd)
{
    if (!vd)
        return;
    OxaStreamKoGi stream(database(), vd, &vd->geometry());
    // Drawn inside a reference, the entity is seen from the view's direction as it lies in
    // the reference's block.
    KoGeMatrix3d worldToModel;
    vd->geometry().getWorldToModelTransform(worldToModel);
    streamForView(this, stream, worldToModel * vd->viewport().viewDir(), vd->viewportObjectId());
}

Kova::ErrorStatus OxaDbEntity::explode(KoRxObjectArray& entitySet) const
{
    assertReadEnabled();
    OxaEntityPtrArray made;
    OxaStreamObjExplode stream(database(), &made, nullptr);
    // Exploding takes the look from above, with a null viewport id. The cast is there because
    // streaming takes a non-const entity.
    streamForView(const_cast<OxaDbEntity*>(this), stream, KoGeVector3d::kZAxis, KoDbObjectId());
    stream.applyRecordedProperties(database());
    for (KoDbEntity* e : made)
        entitySet.append(e);
    // entitySet has the pointers now, so made gives up its list of them.
    made.setLogicalLength(0);
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbEntity::getGeomExtents(KoDbExtents& ext) const
{
    assertReadEnabled();
    kohost::KoGiRecorder rec(kKoGiStandardDisplay, database());
    rec.draw(const_cast<OxaDbEntity*>(this));
    const KoGeExtents3d box = kohost::extentsOf(rec.recording());
    // Without a valid box ext is left as the caller passed it.
    if (!box.isValid())
        return Kova::eInvalidExtents;
    ext.addPoint(box.minPoint());
    ext.addPoint(box.maxPoint());
    return Kova::eOk;
}

OXADB_VERSION_FILING(OxaDbEntity, KoDbEntity, kEntityVersion)

Kova::ErrorStatus OxaDbEntity::dxfOutFields(KoDbDxfFiler* filer) const
{
    return KoDbEntity::dxfOutFields(filer);
}

void OxaDbEntity::getSelectedComponentGsMarkersForHighligting(std::vector<KoGsMarker>& markers) const
{
    // Cleared first, so an entity without a marker tree gives an empty list and not the caller's
    // old markers.
    markers.clear();
    if (const OxaGsMarkerInfoTree* tree = OxaGsMarkerInfoMap::gsMarkerInfoTreeForObjectId(objectId(), false))
        markers = tree->selectedComponents();
}

void OxaDbEntity::highlightGsMarkers(const std::vector<KoGsMarker>& markers) const
{
    for (KoGsMarker marker : markers)
        highlight(KoDbFullSubentPath(objectId(), KoDb::kClassSubentType, marker));
}

void OxaDbEntity::unhighlightGsMarkers(const std::vector<KoGsMarker>& markers) const
{
    // Builds the same path as highlightGsMarkers, so the same markers must be passed to undo a
    // highlight.
    for (KoGsMarker marker : markers)
        unhighlight(KoDbFullSubentPath(objectId(), KoDb::kClassSubentType, marker));
}

Kova::ErrorStatus OxaDbEntity::getDescription(std::wstring& text) const
{
    assertReadEnabled();
    text.clear();
    return Kova::eOk;
}
