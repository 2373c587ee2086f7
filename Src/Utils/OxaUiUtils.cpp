/*
 * Turns selected entities into plane curves and those curves into lines of a custom grid. The
 * entities are streamed through the display configuration of the current viewport, a plane is
 * taken from the caller or worked out from three points of the result, and the curves are
 * expressed in it. The grid routine puts its questions to the user first, then builds the
 * geometry, then changes the drawing, and erases the source linework last. A grid handed to it is
 * closed or deleted before it returns.
 */
#include "Utils/OxaUiUtils.h"

#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbLayoutGrid2d.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaDispRepMgr.h"
#include "OxaStreamCurves.h"
#include "OxaTol.h"
#include "OxaUnit.h"
#include "OxaUnitVar.h"
#include "Prompt/OxaKeywordArray.h"
#include "Prompt/OxaUiPrEntitySet.h"
#include "Prompt/OxaUiPromptDist.h"
#include "Utils/OxauCommon.h"
#include "Utils/OxauDialogs.h"
#include "Utils/OxauLinework.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGePlane.h"

namespace {

constexpr unsigned int kMsgNoLabel = 13501;
constexpr unsigned int kMsgLabelExtension = 13502;
constexpr unsigned int kMsgSelectLinework = 13504;
constexpr unsigned int kMsgEraseLinework = 13505;
// A keyword is one word: the global name joins its words.
constexpr const wchar_t* kNoLabelKeyword = L"No_label";

bool differ(const KoGePoint3d& a, const KoGePoint3d& b)
{
    return !a.isEqualTo(b);
}

bool offLine(const KoGeLine3d& line, const KoGePoint3d& p)
{
    return !line.isOn(p);
}

// Three points that span the plane of the linework: from the lines first, then the arcs.
bool spanningPoints(const OxaStreamCurves& stream, KoGePoint3d& p0, KoGePoint3d& p1, KoGePoint3d& p2)
{
    bool haveLine = false;
    KoGeVector3d dir;
    KoGeLine3d line;
    for (const KoGeLineSeg3d& seg : stream.lineSegments()) {
        if (seg.length(0, 1) <= OxaTol::sLoose)
            continue;
        if (!haveLine) {
            p0 = seg.startPoint();
            p1 = seg.endPoint();
            dir = p1 - p0;
            line.set(p0, p1);
            haveLine = true;
            continue;
        }
        KoGeInterval range;
        seg.getInterval(range);
        // A point inside the segment, since an end may be shared with the first line and so lie on
        // it. For a range of 0 to 1 the parameter is 1 / 3.13, about 0.32.
        const KoGePoint3d p = seg.evalPoint((range.lowerBound() + range.upperBound()) / 3.13);
        // Parallel segments do not count, even when offset from the first: linework of parallel
        // lines alone spans nothing here.
        if (differ(p, p0) && differ(p, p1) && !seg.direction().isParallelTo(dir) && offLine(line, p)) {
            p2 = p;
            return true;
        }
    }
    for (const KoGeCircArc3d& arc : stream.arcs()) {
        const KoGePoint3d s = arc.startPoint(), e = arc.endPoint(), m = Oxa::midpoint(arc);
        if (haveLine) {
            for (const KoGePoint3d& p : {s, e, m})
                if (offLine(line, p)) {
                    p2 = p;
                    return true;
                }
            continue;
        }
        KoGeInterval range;
        arc.getInterval(range);
        // A third of the way along the arc.
        const KoGePoint3d t = arc.evalPoint(range.lowerBound() + (range.upperBound() - range.lowerBound()) / 3.0);
        // The end point is not used here because it coincides with the start on a full circle.
        // There the range 0 to 2 pi puts t at 120 degrees, apart from both the start and the
        // middle.
        if (differ(s, t) && differ(s, m) && differ(m, t)) {
            p0 = s;
            p1 = m;
            p2 = t;
            return true;
        }
        p0 = s;
        p1 = m;
        line.set(p0, p1);
        dir = p1 - p0;
        haveLine = differ(p0, p1);
    }
    return false;
}

// The world-to-plane matrix of the plane through the points, its normal up where it can be,
// with a right-handed frame.
KoGeMatrix3d planeMatrix(const KoGePoint3d& p0, const KoGePoint3d& p1, const KoGePoint3d& p2)
{
    KoGeVector3d x = (p1 - p0).normal();
    KoGeVector3d n = x.crossProduct(p2 - p0).normal();
    // Turning x and n together is a half turn about y, so the frame stays right-handed. With p0
    // (0,0,0), p1 (1,0,0) and p2 (0,-1,0), n comes out as (0,0,-1); after the turn x is (-1,0,0),
    // n is (0,0,1) and y is (0,-1,0).
    if (n.z < 0) {
        x.negate();
        n.negate();
    }
    const KoGeVector3d y = n.crossProduct(x);
    KoGeMatrix3d frame;
    frame.setCoordSystem(p0, x, y, n);
    return frame.inverse();
}

// A grid that never went into a drawing is the caller's to lose: it is deleted.
void closeOrDelete(OxaDbLayoutGrid2d* grid)
{
    if (grid->objectId().isNull())
        delete grid;
    else
        grid->close();
}

} // namespace

// toPlane is an input unless derivePlane is set; then it is overwritten once three spanning points
// are found. New curves are appended to the array, and entities that cannot be opened are skipped.
int OxaUiUtils::getLineworkGeometry(const KoDbObjectIdArray& ids, KoGeVoidPointerArray& curves,
                                    KoGeMatrix3d& toPlane, bool derivePlane)
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    OxaBaseServices* base = OxaBaseServices::service();
    OxaDispRepMgr* mgr = base && db ? base->dispRepMgr(db) : nullptr;
    if (!mgr)
        return 3;
    OxaStreamCurves stream(db);
    stream.setIgnoreHatch(false);
    OxaDbDispRepConfig* config = nullptr;
    if (Kova::ErrorStatus es = OxaDbDispRepConfig::open(config, mgr->viewConfigIdForCurrentVport(), KoDb::kForRead)) {
        Oxa::rxErrorMsg(es);
        return 3;
    }
    stream.pushViewParams(config);
    for (const KoDbObjectId& id : ids) {
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        if (ent.openStatus() == Kova::eOk)
            stream.stream(ent.object(), true);
    }
    stream.popViewParams();
    config->close();

    if (derivePlane) {
        KoGePoint3d p0, p1, p2;
        if (!spanningPoints(stream, p0, p1, p2))
            return 3;
        toPlane = planeMatrix(p0, p1, p2);
    }
    const int before = curves.length();
    Oxau::appendPlaneCurves(stream, toPlane, curves);
    return curves.length() > before || curves.length() > 0 ? 0 : 3;
}

int OxaUiUtils::addLineworkToCustomGridAndClose(OxaDbLayoutGrid2d* grid, KoDbObjectId& gridId,
                                                double& labelExtension, KoArray<OxaGeCustomGridSegment*>* segments)
{
    if (!grid)
        return 3;
    const bool inDrawing = !grid->objectId().isNull();
    KoGeMatrix3d toPlane;
    if (inDrawing) {
        // A grid in the drawing keeps its own coordinate system: the inverse of its ECS takes
        // world points into it, and no plane is derived from the linework.
        KoGeMatrix3d ecs;
        grid->getEcs(ecs);
        toPlane = ecs.inverse();
        grid->highlight();
    }
    OxaUiPrEntitySet select(OxaRmCString(Oxau::resModule(), kMsgSelectLinework).GetString(), L"");
    select.setFilterLockedLayers(true);
    const OxaUiPr::Status selected = select.go();
    // Comes before the status test so that a cancelled selection does not leave the grid
    // highlighted.
    if (inDrawing)
        grid->unhighlight();
    if (selected != OxaUiPr::eOk) {
        closeOrDelete(grid);
        return 3;
    }
    const KoDbObjectIdArray linework = select.set();

    if (segments) {
        // 48 inches or 1200 millimetres is offered. Only the answer 3 carries a length; "no label"
        // (2) sets -1 and goes on, a cancel (0) sets -1 and gives up.
        const int got = getLabelExtension(48.0, 1200.0, labelExtension);
        if (got != 3)
            labelExtension = -1.0;
        if (got == 0) {
            closeOrDelete(grid);
            return 0;
        }
    }
    bool erase = false;
    if (Oxau::yesNoPromptDef(OxaRmCString(Oxau::resModule(), kMsgEraseLinework).GetString(), erase, false) != 3) {
        closeOrDelete(grid);
        return 0;
    }

    KoGeVoidPointerArray curves;
    if (getLineworkGeometry(linework, curves, toPlane, !inDrawing) != 0) {
        Oxau::deleteCurves(curves);
        closeOrDelete(grid);
        return 3;
    }
    // Write access is asked for only when there are curves to add, so a refusal leaves the grid as
    // it was.
    if (inDrawing && grid->upgradeOpen() != Kova::eOk) {
        Oxau::deleteCurves(curves);
        closeOrDelete(grid);
        return 3;
    }
    OxaGeCustomGrid* custom = grid->customGrid();
    for (void* c : curves) {
        auto* segment = new OxaGeCustomGridSegment(*static_cast<const KoGeCurve2d*>(c));
        custom->appendSegment(segment);
        if (segments)
            segments->append(segment);
    }
    Oxau::deleteCurves(curves);
    // Repeats dropped by the grid leave the list too.
    if (custom->updateSegments() > 0 && segments) {
        // updateSegments stands first in the condition, so it runs without a list too. A dropped
        // segment may no longer exist, so pointers are compared and never followed. If 5 were
        // listed and 2 dropped, the 3 still found in the grid remain.
        KoArray<OxaGeCustomGridSegment*> kept;
        for (OxaGeCustomGridSegment* s : *segments)
            for (int i = 0; i < custom->numSegments(); ++i)
                if (custom->segmentAt(i) == s)
                    kept.append(s);
        *segments = kept;
    }
    if (!inDrawing) {
        // toPlane leads from world to plane, and placing the grid needs the way back.
        grid->setPlacement(toPlane.inverse());
        // A grid the space refuses, by a status or a reactor's throw, is freed with its segments;
        // one that joined before a throw is the drawing's, and is closed.
        const auto refused = [&] {
            if (!grid->objectId().isNull())
                return closeOrDelete(grid);
            // The segments go with the grid, so the list is emptied first and the caller is left
            // no dangling pointers.
            if (segments)
                segments->setLogicalLength(0);
            delete grid;
        };
        Kova::ErrorStatus es = Kova::eOk;
        try {
            es = Oxa::addToCurrentSpace(grid, gridId);
        } catch (...) {
            refused();
            throw;
        }
        if (es != Kova::eOk) {
            refused();
            return 3;
        }
    }
    grid->close();
    if (erase)
        for (const KoDbObjectId& id : linework) {
            // Reached only after the grid has taken the lines, so a failure above leaves the
            // linework in place.
            KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForWrite);
            if (ent.openStatus() == Kova::eOk)
                ent->erase();
        }
    return 0;
}

int OxaUiUtils::addLineworkToCustomGridAndClose(OxaDbLayoutGrid2d* grid, KoDbObjectId& gridId)
{
    double unused = -1.0;
    return addLineworkToCustomGridAndClose(grid, gridId, unused, nullptr);
}

int getLabelExtension(double imperialDefault, double metricDefault, double& extension)
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    // Stands when there is no database or its setup cannot be read, which makes the metric default
    // apply.
    auto unit = OxaUnit::kMillimeters;
    OxaDbVarsDwgSetup* setup = nullptr;
    if (db && OxaDbVarsDwgSetup::get(setup, KoDb::kForRead, db) == Kova::eOk) {
        unit = static_cast<OxaUnit::BuiltinUnits>(setup->linearUnit());
        setup->close();
    }
    const bool imperial = OxaUnit::isImperial(unit);
    const OxaUnitVar given(imperial ? imperialDefault : metricDefault,
                           OxaUnitType(imperial ? OxaUnit::kInches : OxaUnit::kMillimeters));
    // The default is converted to the drawing unit before it is offered: 48 inches reads 4 in a
    // drawing in feet, 1200 millimetres reads 1.2 in one in metres.
    double def = given.GetValue();
    given.ConvertTo(unit, def);

    OxaKeywordArray keywords(Oxau::resModule());
    keywords.append(kMsgNoLabel, kNoLabelKeyword, kMsgNoLabel);
    OxaRmCString keywordList;
    keywords.makeKeywordList(keywordList);
    OxaRmCString prompt;
    prompt.FormatMessage(Oxau::resModule(), kMsgLabelExtension, OxaRmCString(Oxau::resModule(), kMsgNoLabel).GetString());
    // Only positive distances are taken, so the -1 the grid routine uses for no label cannot be a
    // typed length.
    OxaUiPromptDistDef ask(prompt.GetString(), keywordList.GetString(), OxaUiPromptDist::kPositive, def);
    switch (ask.go()) {
    case OxaUiPr::eOk:
        extension = ask.m_value;
        return 3;
    case OxaUiPr::eKeyWord:
        return 2;
    default:
        return 0;
    }
}
