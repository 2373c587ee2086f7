/*
 * Finds the straight segment or arc nearest to the cursor among the entities under it and draws
 * the matching construction line or circle as a hint. On a cursor move, monitorInputPoint collects
 * the picked ids and the nested ones, lets streamEntityAndFindClosestSegment break the entities
 * into segments and arcs, then draws what the result fields hold. The caller shares those fields:
 * m_resultKind tells whether the line or the circle fields count. manualSelect replaces the cursor
 * search: it detaches the monitor first, then fills the same line fields from two prompted points.
 */
#include "Misc/OxaConstructionLineMonitor.h"

#include "App/OxaCoreApp.h"
#include "Misc/OxaMonitorHintLayer.h"
#include "OxaBaseServices.h"
#include "OxaBaseUcs.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDispRepMgr.h"
#include "OxaRxClassDecorator.h"
#include "OxaStreamCurves.h"
#include "OxaStreamKoGi.h"
#include "OxaTol.h"
#include "Prompt/OxaUiPromptPoint.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"
#include "gi/KoGiWorldDraw.h"

#include <limits>

// No maker function is passed, because the class has no default constructor: both constructors
// need a tooltip.
OXACORE_RX_DEFINE(OxaConstructionLineMonitor, KoEdInputPointMonitor, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaConstructionLineMonitor(L"OxaConstructionLineMonitor", L"KoEdInputPointMonitor",
                                                            &OxaConstructionLineMonitor::rxInit,
                                                            &OxaConstructionLineMonitor::desc, &_hdllInstance, -1,
                                                            -1);

namespace {

KoDbDatabase* workingDatabase()
{
    KoDbHostApplicationServices* services = kodbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

// A block reference streams only the entities inside it that the filter lists; nesting
// deeper than this is taken for a cycle.
constexpr int kMaxNesting = 16;

// With an empty filter, or for anything but a block reference, the entity is streamed whole.
// Otherwise the block's contents are walked: inner references are entered whether or not the
// filter lists them, since a listed entity may sit deeper, while other entities are streamed only
// when listed. If the filter holds one line of a handle block placed inside a door block, just
// that line is streamed, under both transforms.
void streamFiltered(OxaStreamCurves& stream, KoDbEntity* entity, const KoArray<KoDbObjectId>& filter, int depth)
{
    auto* ref = KoDbBlockReference::cast(entity);
    if (!ref || filter.isEmpty()) {
        stream.stream(entity, true);
        return;
    }
    if (depth >= kMaxNesting)
        return;
    KoDbObjectPointer<KoDbBlockTableRecord> block(ref->blockTableRecord(), KoDb::kForRead);
    if (block.openStatus() != Kova::eOk)
        return;
    // The contents are in block coordinates, so the transform must be in force while they are
    // streamed for distances to the cursor to mean anything. The returns above come before the
    // push, which keeps pushes and pops in balance.
    stream.pushXform(ref->blockTransform());
    for (const KoDbObjectId& id : KoDbObjectIdArray(block->entityIds())) {
        KoDbObjectPointer<KoDbEntity> inner(id, KoDb::kForRead);
        if (inner.openStatus() != Kova::eOk)
            continue;
        if (KoDbBlockReference::cast(inner.object()))
            streamFiltered(stream, inner, filter, depth + 1);
        else if (filter.contains(id))
            stream.stream(inner, true);
    }
    stream.popXform();
}

} // namespace

OxaConstructionLineMonitor::OxaConstructionLineMonitor(const OxaRmCString& tooltip, const KoArray<KoDbObjectId>& ignored)
    : m_ignored(ignored), m_tooltip(tooltip)
{
    // Forced pick turned on here is turned off again by manualSelect or, if that did not run, by
    // the destructor.
    if (m_attached.attach(this))
        m_attached.manager()->turnOnForcedPick();
    OxaMonitorHintLayer::refreshLayerKeyStyle(workingDatabase());
}

OxaConstructionLineMonitor::OxaConstructionLineMonitor(const OxaRmCString& tooltip)
    : OxaConstructionLineMonitor(tooltip, KoArray<KoDbObjectId>())
{
}

OxaConstructionLineMonitor::~OxaConstructionLineMonitor()
{
    // manualSelect clears this flag when it detaches, so the release is not done a second time
    // here.
    if (!m_attachedToDocument)
        return;
    if (KoEdInputPointManager* m = m_attached.manager())
        m->turnOffForcedPick();
    m_attached.detach(this);
}

Kova::ErrorStatus OxaConstructionLineMonitor::monitorInputPoint(const KoEdInputPoint& input,
                                                                KoEdInputPointMonitorResult& output)
{
    KoGiViewportDraw* vd = input.drawContext();
    if (!vd)
        return Kova::eOk;
    if (input.pickedEntities().isEmpty()) {
        // Away from any entity the last find is forgotten, whereas a call without a draw context
        // leaves it in place.
        m_resultKind = kNone;
        return Kova::eOk;
    }
    KoArray<KoDbObjectId> nested;
    // Only a path of more than one id reaches into a block. If no path does, the filter stays
    // empty and the picked entities count as a whole.
    for (const KoDbObjectIdArray& path : input.nestedPickedEntities())
        if (path.length() > 1)
            nested.append(path.last());
    streamEntityAndFindClosestSegment(input.pickedEntities(), nested, input.rawPoint());
    if (m_resultKind == kNone)
        return Kova::eOk;

    KoDbDatabase* db = workingDatabase();
    OxaStreamKoGi stream(db, vd, &vd->geometry());
    stream.setResolveByLayerTraits(true);
    const KoDbObjectId layer = OxaMonitorHintLayer::layerId(db);
    if (!layer.isNull()) {
        stream.pushLayer(layer);
        stream.pushColor(256);
        stream.pushLinetype(db->byLayerLinetype());
    } else {
        stream.pushColor(1);
    }
    if (m_resultKind == kCircle)
        stream.circle(m_circleCenter, m_circleRadius, m_circleNormal);
    else
        stream.streamXlineWcs(m_lineFirst, m_lineSecond);
    stream.popColor();
    // Layer and linetype were pushed only when the hint layer exists; the colour was pushed either
    // way.
    if (!layer.isNull()) {
        stream.popLayer();
        stream.popLinetype();
    }
    output.setAdditionalTooltipString(m_tooltip);
    m_lastCursor = input.rawPoint();
    return Kova::eOk;
}

void OxaConstructionLineMonitor::streamEntityAndFindClosestSegment(const KoArray<KoDbObjectId>& ids,
                                                                   const KoArray<KoDbObjectId>& nestedFilter,
                                                                   const KoGePoint3d& pickPoint)
{
    KoDbDatabase* db = workingDatabase();
    OxaBaseServices* hub = OxaBaseServices::service();
    OxaDispRepMgr* reps = hub ? hub->dispRepMgr(db) : nullptr;
    if (!reps)
        return;
    // A drawing without display configurations draws with the defaults; a configuration that
    // is there but does not open leaves the result as it was.
    const KoDbObjectId configId = reps->viewConfigIdForCurrentVport();
    OxaDbDispRepConfig* config = nullptr;
    if (!configId.isNull() && OxaDbDispRepConfig::open(config, configId, KoDb::kForRead) != Kova::eOk)
        return;
    OxaStreamCurves stream(db);
    stream.pushViewParams(config);
    for (const KoDbObjectId& id : ids) {
        if (m_ignored.contains(id))
            continue;
        KoDbObjectPointer<KoDbEntity> entity(id, KoDb::kForRead);
        if (entity.openStatus() == Kova::eOk)
            streamFiltered(stream, entity, nestedFilter, 0);
    }
    stream.popViewParams();
    // The configuration is needed only while streaming; config is null when the drawing has none.
    if (config)
        config->close();

    // The nearer of the nearest segment and the nearest arc.
    double bestSegment = std::numeric_limits<double>::max(), bestArc = bestSegment;
    const KoGeLineSeg3d* segment = nullptr;
    const KoGeCircArc3d* arc = nullptr;
    for (const KoGeLineSeg3d& s : stream.lineSegments())
        if (double d = pickPoint.distanceTo(s.closestPointTo(pickPoint)); d < bestSegment) {
            bestSegment = d;
            segment = &s;
        }
    for (const KoGeCircArc3d& a : stream.arcs())
        if (double d = pickPoint.distanceTo(a.closestPointTo(pickPoint)); d < bestArc) {
            bestArc = d;
            arc = &a;
        }
    // A tie goes to the segment: with both at 2.0 the result is the line, with the segment at 5.0
    // and the arc at 3.0 it is the circle.
    if (segment && (!arc || bestSegment <= bestArc)) {
        const KoGeVector3d along = segment->endPoint() - segment->startPoint();
        // A nearest segment along the UCS z axis ends the search with no result when
        // m_skipVertical is set; there is no falling back to an arc or to the next segment.
        if (m_skipVertical && along.isParallelTo(Oxa::getUcsZAxis(db))) {
            m_resultKind = kNone;
            return;
        }
        m_lineFirst = segment->startPoint();
        m_lineSecond = segment->endPoint();
        if (!m_lineFirst.isEqualTo(m_lineSecond))
            m_resultKind = kLine;
    } else if (arc) {
        m_circleCenter = arc->center();
        m_circleNormal = arc->normal();
        m_circleRadius = arc->radius();
        if (m_circleRadius > OxaTol::sLoose)
            m_resultKind = kCircle;
    } else {
        m_resultKind = kNone;
    }
}

bool OxaConstructionLineMonitor::manualSelect()
{
    if (m_attachedToDocument) {
        m_attachedToDocument = false;
        if (KoEdInputPointManager* m = m_attached.manager())
            m->turnOffForcedPick();
        m_attached.detach(this);
    }
    OxaRmCString first(GetOxaCoreAppName(), 11254), second(GetOxaCoreAppName(), 11255);
    OxaUiPromptPoint firstPrompt(first, nullptr);
    firstPrompt.m_allowNone = true;
    if (firstPrompt.getPoint() != OxaUiPr::eOk)
        return false;
    m_lineFirst = Oxa::ucsToWcs(firstPrompt.m_value);
    // The base point is passed on in UCS coordinates, as it was prompted; only the result fields
    // are in world coordinates.
    OxaUiPromptPoint secondPrompt(second, nullptr, firstPrompt.m_value);
    secondPrompt.m_allowNone = true;
    // m_lineFirst is already overwritten at this point, while the kind and the second point are
    // not, so the fields count as a prompted line only after a true return.
    if (secondPrompt.getPoint() != OxaUiPr::eOk)
        return false;
    m_lineSecond = Oxa::ucsToWcs(secondPrompt.m_value);
    m_resultKind = kLine;
    return true;
}
