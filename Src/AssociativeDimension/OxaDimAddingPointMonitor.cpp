/*
 * Draws the conceptual curves of the objects under the cursor as filled bands, and keeps the flag
 * that tells whether a nested pick took an object. monitorInputPoint collects the object ids,
 * drawTemporaryGraphics asks each object's extension for its curves, and drawThickCurve fills the
 * area between two offsets of a curve. The two classes meet in the current document's context: the
 * monitor draws only while dimensioningConceptualCurves is set, and beginNentsel clears it.
 */
#include "AssociativeDimension/OxaDimAddingPointMonitor.h"

#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "AssociativeDimension/OxaAssocDimAddingContext.h"
#include "OxaDbAssocDimPE.h"
#include "OxaDbGeo.h"
#include "OxaDispComp.h"
#include "OxaGeCurveUtils.h"
#include "OxaGeProfile.h"
#include "OxaRmCString.h"
#include "OxaRxClassDecorator.h"
#include "OxaStreamKoGi.h"
#include "Utils/OxauCoordinates.h"
#include "ap/KoApDocManager.h"
#include "assoc/KoDbPointRef.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoEdCommandStack.h"
#include "ge/KoGeCurve2d.h"
#include "gi/KoGiWorldDraw.h"

#include <memory>

OXACORE_RX_DEFINE(OxaDimAddingPointMonitor, KoEdInputPointMonitor, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaDimAddingPointMonitor(L"OxaDimAddingPointMonitor", L"KoEdInputPointMonitor",
                                                          &OxaDimAddingPointMonitor::rxInit,
                                                          &OxaDimAddingPointMonitor::desc, &_hdllInstance, -1, -1);

namespace {

KoDbDatabase* workingDatabase()
{
    KoDbHostApplicationServices* services = kodbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

bool isPickingDimensionCommand(KoEdCommand* cmd)
{
    if (!cmd)
        return false;
    // The comparison below is exact, so the name is put in upper case and the listed names must
    // stay in upper case.
    const OxaRmCString name = OxaRmCString(cmd->globalName()).MakeUpper();
    for (const wchar_t* dim : {L"DIMALIGNED", L"DIMLINEAR", L"DIMARC", L"DIMANGULAR", L"DIMRADIUS", L"DIMDIAMETER",
                               L"DIMREASSOCIATE", L"DIMCONTINUE", L"DIMJOGGED", L"DIMBASELINE"})
        if (name == dim)
            return true;
    return false;
}

} // namespace

Kova::ErrorStatus OxaDimAddingPointMonitor::monitorInputPoint(const KoEdInputPoint& input, KoEdInputPointMonitorResult&)
{
    if (!input.drawContext() || !curDoc())
        return Kova::eOk;
    OxaCoreServices* hub = OxaCoreServices::service();
    OxaDocumentDataOxaCore* data = hub ? hub->getDocumentData(curDoc()) : nullptr;
    OxaAssocDimAddingContext* context = data ? data->assocDimAddingContext() : nullptr;
    if (!context || !context->dimensioningConceptualCurves)
        return Kova::eOk;
    KoGiViewportDraw* vd = input.drawContext();
    OxaStreamKoGi stream(workingDatabase(), vd, &vd->geometry());
    for (const KoDbObjectId& id : input.pickedEntities())
        drawTemporaryGraphics(stream, id);
    for (const KoDbObjectIdArray& path : input.nestedPickedEntities()) {
        if (path.isEmpty())
            continue;
        // The last id of the path is the object to draw. The transform computed from the whole
        // path is pushed around it, so that the curves land where the nested object is displayed;
        // the pop must follow before the next path.
        KoGeMatrix3d xform;
        KoDbPointRef::calcTransform(path, xform);
        stream.pushXform(xform);
        drawTemporaryGraphics(stream, path.last());
        stream.popXform();
    }
    return Kova::eOk;
}

KoGeCurve2d* OxaDimAddingPointMonitor::getOffsetCurve(const KoGeCurve2d* curve, double distance)
{
    if (!curve)
        return nullptr;
    // The offset is computed on a 3D copy in the XY plane and turned back into 2D. Both 3D curves
    // are freed here; only the 2D result passes to the caller.
    std::unique_ptr<KoGeCurve3d> curve3d(Oxa::get3dCurveFrom2d(curve));
    KoGeCurve3d* offset = nullptr;
    if (!curve3d || Oxa::getOffsetCurve(curve3d.get(), offset, distance, KoGeVector3d::kZAxis) != Kova::eOk)
        return nullptr;
    std::unique_ptr<KoGeCurve3d> owned(offset);
    return owned ? Oxa::get2dCurveFrom3d(owned.get()) : nullptr;
}

void OxaDimAddingPointMonitor::drawThickCurve(OxaStreamKoGi& stream, const KoGeCurve2d* curve, double width)
{
    // Half the width goes to each side: a width of 2 gives offsets of -1 and 1, a band centred on
    // the curve.
    std::unique_ptr<KoGeCurve2d> inner(getOffsetCurve(curve, -0.5 * width));
    std::unique_ptr<KoGeCurve2d> outer(getOffsetCurve(curve, 0.5 * width));
    if (!inner || !outer)
        return;
    KoGePoint2d innerStart, innerEnd, outerStart, outerEnd;
    // A curve without a start or an end cannot be closed into a ring, so nothing is drawn for it.
    if (!inner->hasStartPoint(innerStart) || !inner->hasEndPoint(innerEnd) || !outer->hasStartPoint(outerStart) ||
        !outer->hasEndPoint(outerEnd))
        return;
    auto* ring = new OxaGeRing();
    // The four pieces must join end to start. For a line from (0,0) to (10,0) and a width of 2
    // they run (0,-1) to (10,-1), up to (10,1), back to (0,1) and down to (0,-1). Without
    // reversing the outer curve its piece would start at (0,1) and leave a gap. Copies are
    // appended because the originals are deleted on return.
    ring->appendCurve(inner->copy());
    ring->appendCurve(new KoGeLineSeg2d(innerEnd, outerEnd));
    outer->reverseParam();
    ring->appendCurve(outer->copy());
    ring->appendCurve(new KoGeLineSeg2d(outerStart, innerStart));
    ring->setVoid(false);
    OxaGeProfile profile;
    profile.addRing(ring);

    KoDbDatabase* db = stream.database();
    OxaDispCompHatch hatch;
    hatch.initializeStandardsAndDefaults(db);
    hatch.setHatchType(3);
    KoCmColor red;
    red.setRGB(255, 0, 0);
    hatch.setColor(red);

    const KoDbObjectId continuous = db ? db->continuousLinetype() : KoDbObjectId();
    // Without a database there is no linetype to push. The pop below repeats the same test, which
    // keeps the stream's stack balanced.
    if (!continuous.isNull())
        stream.pushLinetype(continuous);
    stream.pushColor(1);
    stream.streamHatch(profile, &hatch, KoGeMatrix3d::kIdentity);
    stream.popColor();
    if (!continuous.isNull())
        stream.popLinetype();
}

void OxaDimAddingPointMonitor::drawTemporaryGraphics(OxaStreamKoGi& stream, const KoDbObjectId& id)
{
    KoDbObjectPointer<OxaDbGeo> geo(id, KoDb::kForRead);
    if (geo.openStatus() != Kova::eOk)
        return;
    // The extension is looked up by the general class, and the cast keeps only the product's own
    // kind; other objects are skipped.
    auto* pe = dynamic_cast<OxaDbAssocDimPE*>(geo->queryX(KoDbDimAssocPE::desc()));
    if (!pe)
        return;
    // The size of a pixel scales the band: at 0.5 a pixel it is 1.0 wide, with offsets of 0.5 to
    // either side.
    const double width = 2 * Oxau::pixelSize();
    KoArray<KoGeCurve2d*> curves;
    pe->getConceptualCurves(geo, curves);
    KoGeMatrix3d ecs;
    geo->getEcs(ecs);
    // The curves belong to this method once they are handed over, so each is deleted after it is
    // drawn.
    for (KoGeCurve2d* curve : curves) {
        stream.pushXform(ecs);
        drawThickCurve(stream, curve, width);
        stream.popXform();
        delete curve;
    }
}

void OxaEdDimInputContextReactor::beginNentsel(const wchar_t*, bool, int, const wchar_t*)
{
    if (OxaAssocDimAddingContext* context = OxaAssocDimAddingContext::currentAssocDimAddingContext()) {
        context->objectSelectedByDim = true;
        // If TAB is still held, its next key-down finds the flag clear, counts as a first one and
        // sets it again.
        context->dimensioningConceptualCurves = false;
    }
}

void OxaEdDimInputContextReactor::endNentsel(int returnStatus, const KoDbObjectId&, const KoGePoint3d&,
                                             const KoGeMatrix3d&, const resbuf*, const wchar_t*)
{
    // With this status the flag set by beginNentsel stays; any other status takes it back.
    if (returnStatus == 5100)
        return;
    if (OxaAssocDimAddingContext* context = OxaAssocDimAddingContext::currentAssocDimAddingContext())
        context->objectSelectedByDim = false;
}

void OxaEdDimInputContextReactor::registerContextReactor(KoEdCommand* cmd)
{
    // The cast picks the input-context base for the attachment, which takes point monitors as
    // well.
    if (isPickingDimensionCommand(cmd))
        m_attached.attach(static_cast<KoEdInputContextReactor*>(this));
}

void OxaEdDimInputContextReactor::unRegisterContextReactor(KoEdCommand* cmd)
{
    if (!isPickingDimensionCommand(cmd))
        return;
    m_attached.detach(static_cast<KoEdInputContextReactor*>(this));
    // endNentsel can leave the flag set, so it is cleared when the reactor comes off.
    if (OxaAssocDimAddingContext* context = OxaAssocDimAddingContext::currentAssocDimAddingContext())
        context->objectSelectedByDim = false;
}
