/*
 * Turns selected linework into closed areas and lets the user point into one of them.
 * promptForClosedBoundary collects the curves as displayed, has the areas found, and then runs a
 * point prompt while a monitor object lives. On input events the monitor looks up the area under
 * the cursor and draws a preview of it. The same lookup, findProfile, decides the final answer, so
 * preview and result follow one rule. Areas are held in user coordinates, while cursor points come
 * in, and drawing goes out, in world coordinates.
 */
#include "Utils/OxaPointMonitorBoundaryDetect.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseServices.h"
#include "OxaBaseUcs.h"
#include "OxaBaseUtils.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDispRepMgr.h"
#include "OxaGeProfile.h"
#include "OxaRxClassDecorator.h"
#include "OxaStreamCurves.h"
#include "OxaStreamKoGi.h"
#include "Prompt/OxaUiPrEntitySet.h"
#include "Prompt/OxaUiPrPoint.h"
#include "Utils/OxauCommon.h"
#include "Utils/OxauCoordinates.h"
#include "Utils/OxauLinework.h"
#include "Utils/OxauVariables.h"
#include "Utils/OxauInputPoints.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "gi/KoGiWorldDraw.h"

OXACORE_RX_DEFINE(OxaPointMonitorBoundaryDetect, KoEdInputPointMonitor, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaPointMonitorBoundaryDetect(
    L"OxaPointMonitorBoundaryDetect", L"KoEdInputPointMonitor", &OxaPointMonitorBoundaryDetect::rxInit,
    &OxaPointMonitorBoundaryDetect::desc, &_hdllInstance, -1, -1);

namespace {

KoGePoint2d toUcs2d(const KoGeMatrix3d& wcsToUcs, const KoGePoint3d& p)
{
    // The z value is dropped after the transform, so a point above the user plane falls straight
    // down onto it.
    const KoGePoint3d q = wcsToUcs * p;
    return {q.x, q.y};
}

// The linework of the entities as the current view shows it, as lines and arcs in the plane of
// the user coordinate system. The caller deletes the curves.
bool collectCurves(KoDbDatabase* db, const KoDbObjectIdArray& ids, KoGeVoidPointerArray& curves)
{
    OxaBaseServices* base = OxaBaseServices::service();
    OxaDispRepMgr* mgr = base ? base->dispRepMgr(db) : nullptr;
    if (!mgr)
        return false;
    OxaStreamCurves stream(db);
    OxaDbDispRepConfig* config = nullptr;
    if (Kova::ErrorStatus es = OxaDbDispRepConfig::open(config, mgr->viewConfigIdForCurrentVport(), KoDb::kForRead)) {
        Oxa::rxErrorMsg(es);
        return false;
    }
    // The configuration has to stay open until popViewParams, since the stream works with its
    // parameters while the entities are streamed.
    stream.pushViewParams(config);
    for (const KoDbObjectId& id : ids) {
        KoDbEntity* ent = nullptr;
        // An entity that cannot be opened is left out; the others still count.
        if (kodbOpenObject(ent, id, KoDb::kForRead) != Kova::eOk)
            continue;
        OxaGeProfile* profile = nullptr;
        KoGeMatrix3d planeToWorld;
        // An entity that can be expressed as a profile contributes the profile's curves, placed by
        // planeToWorld. Any other entity is streamed as it is. The profile is this function's to
        // delete.
        if (OxaGeProfile::createFromEntity(ent, profile, planeToWorld) == Kova::eOk) {
            stream.pushXform(planeToWorld);
            profile->streamAsCurves(stream);
            stream.popXform();
            delete profile;
        } else {
            stream.stream(ent);
        }
        ent->close();
    }
    stream.popViewParams();
    config->close();

    Oxau::appendPlaneCurves(stream, Oxa::getWcsToUcsMatrix(db), curves);
    return true;
}

} // namespace

OxaPointMonitorBoundaryDetect::OxaPointMonitorBoundaryDetect()
    : m_noBoundaryTip(L"No boundary detected"), m_offset(2 * Oxau::pixelSize()),
      m_wcsToUcs(Oxa::getWcsToUcsMatrix(kodbHostApplicationServices()->workingDatabase())),
      m_ucsToWcs(Oxa::getUcsToWcsMatrix(kodbHostApplicationServices()->workingDatabase()))
{
    activate();
}

OxaPointMonitorBoundaryDetect::~OxaPointMonitorBoundaryDetect()
{
    // Leaves the input point manager first, so that no callback can come for a monitor whose
    // preview is gone.
    deactivate();
    delete m_preview;
}

void OxaPointMonitorBoundaryDetect::activate()
{
    if (m_active)
        return;
    // Keeps the result of the registration, so a failed one is not removed later and can be tried
    // again.
    m_active = Oxau::addPickingPointMonitor(this);
}

void OxaPointMonitorBoundaryDetect::deactivate()
{
    if (!m_active)
        return;
    // From the document it joined, whichever is current now.
    Oxau::removePickingPointMonitor(this);
    m_active = false;
}

OxaGeProfile* OxaPointMonitorBoundaryDetect::findProfile(const KoGePoint2d& point)
{
    m_fellBack = false;
    if (!m_profiles || m_profiles->empty())
        return nullptr;
    // A result of 0 from pointInProfile counts as a hit, and the first hit in list order wins.
    // Index 0 is skipped here because it serves as the fall-back below.
    for (size_t i = 1; i < m_profiles->size(); ++i)
        if ((*m_profiles)[i]->pointInProfile(point) == 0)
            return (*m_profiles)[i];
    if (!m_fallBack)
        return nullptr;
    m_fellBack = true;
    return m_profiles->front();
}

Kova::ErrorStatus OxaPointMonitorBoundaryDetect::monitorInputPoint(const KoEdInputPoint& input,
                                                                   KoEdInputPointMonitorResult& output)
{
    if (!input.drawContext() || !m_profiles || m_profiles->empty())
        return Kova::eOk;
    OxaGeProfile* found = findProfile(toUcs2d(m_wcsToUcs, input.rawPoint()));
    if (!found) {
        // Forgetting the current area makes the preview get built again when the cursor returns to
        // that same area.
        m_current = nullptr;
        Oxau::deleteAndClear(m_preview);
        output.setAdditionalTooltipString(m_noBoundaryTip.GetString());
        return Kova::eOk;
    }
    // The preview is rebuilt when the area changes, not on every cursor move within it.
    if (found != m_current) {
        m_current = found;
        Oxau::deleteAndClear(m_preview);
        // With a pixel size of 0.5, m_offset is 1.0: a found area is offset by -1.0 and the
        // fall-back area by +1.0. If the offset yields nothing, a plain copy is shown. Either way
        // the preview is a separate object, so removing voids leaves the candidate area untouched.
        m_preview = found->offsetUniform(m_fellBack ? m_offset : -m_offset, false, true);
        if (!m_preview)
            m_preview = found->clone();
        if (m_removeVoids)
            m_preview->removeVoidRings();
    }
    if (m_preview) {
        OxaStreamKoGi stream(kodbHostApplicationServices()->workingDatabase(), input.drawContext(),
                             &input.drawContext()->geometry());
        // The preview is in user coordinates and the draw context takes world coordinates. The
        // pops below undo the pushes in reverse order.
        stream.pushXform(m_ucsToWcs);
        stream.pushColor(1);
        m_preview->streamAsCurves(stream);
        stream.popColor();
        stream.popXform();
    }
    return Kova::eOk;
}

namespace Oxau {

int promptForClosedBoundary(OxaGeProfile*& area, const OxaRmCString& selectMessage, const OxaRmCString& pointMessage,
                            bool fallBack, bool& fellBack)
{
    OxaUiPrEntitySet select(selectMessage.GetString(), L"");
    select.m_allowModeless = true;
    select.setSkipFullReset(true);
    const OxaUiPr::Status selected = select.go();
    if (selected != OxaUiPr::eOk)
        return selected;
    const KoDbObjectIdArray ids = select.set();
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();

    KoGeVoidPointerArray curves;
    if (!collectCurves(db, ids, curves)) {
        // Curves may have been appended before the failure, and they belong to this function.
        Oxau::deleteCurves(curves);
        return 0;
    }
    OxaGeProfile* envelope = nullptr;
    if (OxaGeProfile::createEnvelopeOfCurves(curves, envelope) == Kova::eOk && envelope) {
        // The outline joins the curves as copies: the envelope is deleted right after, and
        // deleteCurves later frees everything in the array.
        for (int r = 0; r < envelope->numRings(); ++r)
            for (int c = 0; c < envelope->ringAt(r)->numCurves(); ++c)
                curves.append(envelope->ringAt(r)->curveAt(c)->copy());
    }
    delete envelope;
    double gapTolerance = 0.0;
    // If the variable cannot be read, the search runs with no gap tolerance.
    if (getSysVar(L"HPGAPTOL", gapTolerance) != Kova::eOk)
        gapTolerance = 0.0;
    std::vector<OxaGeProfile*> areas;
    OxaGeProfile::findAllAreas(curves, 0.0, 0.0, gapTolerance, areas);
    Oxau::deleteCurves(curves);
    if (areas.empty())
        return 0;

    OxaGeProfile* chosen = nullptr;
    OxaUiPr::Status status;
    {
        // The monitor keeps bare pointers to the list and to the area last shown, so this block
        // must end before the areas are deleted below.
        OxaPointMonitorBoundaryDetect monitor;
        monitor.setFallBack(fallBack);
        // With a single area in the list and fallBack off, no point can be accepted, because that
        // area is only the fall-back.
        monitor.setPossibleProfiles(&areas);
        OxaUiPrPoint point(pointMessage.GetString(), L"");
        point.m_allowModeless = true;
        status = point.go();
        if (status == OxaUiPr::eOk) {
            // The area of the point accepted (in user coordinates): where the cursor was when
            // it was picked, and also right for a point typed without moving the cursor.
            chosen = monitor.findProfile(KoGePoint2d(point.value().x, point.value().y));
            // Must be read after findProfile, which sets it anew at each call. The caller's
            // variable is left alone when no point was accepted.
            fellBack = monitor.fellBack();
        }
    }
    // When the prompt was cancelled chosen is null, so every area is deleted. Otherwise the chosen
    // one survives and passes to the caller.
    for (OxaGeProfile* p : areas)
        if (p != chosen)
            delete p;
    if (status == OxaUiPr::eOk) {
        if (!chosen)
            return 0;
        area = chosen;
    }
    return status;
}

} // namespace Oxau
