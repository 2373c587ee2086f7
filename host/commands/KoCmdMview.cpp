// LAYOUT makes a layout current (Model or a paper layout); MVIEW adds a floating viewport
// to the current paper layout showing the whole model.
#include "KoCmdMview.h"

#include "KoCmdSupport.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbLayout.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdIo.h"
#include "ed/KoEdSysVars.h"
#include "ed/jig/KoEdView.h"
#include "gi/KoGiViewFrame.h"

#include <algorithm>
#include <cmath>

namespace kohost {

// Enter at the first prompt leaves option empty, which is treated as Set because just "?" is
// tested for.
void cmdLayout()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    KoDbLayoutManager* lm = kodbLayoutManager();
    std::wstring option;
    KoAsk a = askKeyword(L"\nEnter layout option [?/Set] <Set>: ", L"? Set", option);
    if (a == KoAsk::kStop)
        return;
    if (option == L"?") {
        writeLayoutNames(db);
        return;
    }
    const std::wstring current = lm->findActiveLayout(true, db);
    std::wstring name;
    a = askText(L"\nEnter layout to make current <" + current + L">: ", name);
    // Enter at the name prompt keeps the layout that is current already, so nothing is set and no
    // reactor runs.
    if (a == KoAsk::kStop || a == KoAsk::kNone)
        return;
    // Checked first so that an unknown name gets a clear message and CTAB is not touched.
    if (lm->findLayoutNamed(name.c_str(), db).isNull()) {
        hostWrite(L"\nThe drawing has no layout \"" + name + L"\".\n");
        return;
    }
    // As setting CTAB does, so that reactors hear the same either way.
    resbuf rb{};
    rb.restype = KoRt::kStr;
    // The resbuf borrows the buffer of name, which outlives the call; the cast is there because
    // the field is not const.
    rb.resval.rstring = const_cast<wchar_t*>(name.c_str());
    if (koedSetVar(L"CTAB", &rb) != KoRes::kNorm)
        reportFailure(L"LAYOUT", Kova::eInvalidInput);
}

namespace {

// The model as a plan view sees it.
KoGeExtents3d modelExtents(KoDbDatabase* db)
{
    KoGiViewFrame plan;
    plan.setFromDirection(KoGePoint3d::kOrigin, KoGeVector3d::kZAxis, 0.0, 1.0, 1.0);
    return shownExtents(db, db->modelSpaceId(), plan, 2);
}

// Builds a plan viewport and hands it to the paper block. On success the viewport is closed and
// the caller goes on with id; on failure it is deleted here, as the database has not taken it.
Kova::ErrorStatus appendViewport(KoDbBlockTableRecord* paper, const KoGePoint3d& centre, double w, double h,
                                 const KoGePoint2d& viewCentre, double viewHeight, KoDbObjectId& id)
{
    auto* vp = new KoDbViewport();
    vp->setCenterPoint(centre);
    vp->setWidth(w);
    vp->setHeight(h);
    vp->setViewTarget(KoGePoint3d::kOrigin);
    vp->setViewDirection(KoGeVector3d::kZAxis);
    vp->setViewCenter(viewCentre);
    vp->setViewHeight(viewHeight);
    vp->setDatabaseDefaults(paper->database());
    if (Kova::ErrorStatus es = paper->appendKoDbEntity(id, vp)) {
        delete vp;
        return es;
    }
    // Turned on after the append, when the viewport already belongs to the layout's block.
    vp->setOn();
    vp->close();
    return Kova::eOk;
}

// A floating viewport on the current layout; the first viewport of a layout is its page, so a
// layout without one gets it first.
Kova::ErrorStatus appendFloatingViewport(KoDbDatabase* db, const KoGePoint3d& centre, double w, double h,
                                         const KoGePoint2d& viewCentre, double viewHeight, KoDbObjectId& id)
{
    KoDbObjectPointer<KoDbBlockTableRecord> paper(db->currentSpaceId(), KoDb::kForWrite);
    if (paper.openStatus() != Kova::eOk)
        return paper.openStatus();
    // The page viewport gets the same centre and size, with a view centred on that spot and a view
    // height equal to h, so it shows the paper at 1:1. The second append overwrites id, so the
    // caller receives the floating viewport.
    if (db->paperSpaceVportId().isNull())
        if (Kova::ErrorStatus es = appendViewport(paper.object(), centre, w, h, KoGePoint2d(centre.x, centre.y), h, id))
            return es;
    return appendViewport(paper.object(), centre, w, h, viewCentre, viewHeight, id);
}

// The current drawing when a paper layout is current; null (the command refused) on the model tab.
KoDbDatabase* paperLayoutDrawing()
{
    // Null also comes back when there is no drawing, but the message and the cancelled mark belong
    // to the model tab alone.
    KoDbDatabase* db = currentDrawing();
    if (db && db->tilemode()) {
        hostWrite(L"\n** Command not allowed in Model Tab **\n");
        markCommandCancelled();
        return nullptr;
    }
    return db;
}

} // namespace

void cmdMview()
{
    KoDbDatabase* db = paperLayoutDrawing();
    if (!db)
        return;
    KoGePoint3d a, b;
    if (askPoint(L"\nSpecify first corner of viewport: ", a) != KoAsk::kValue)
        return;
    kods_point p1{}, p2{};
    // koedGetCorner works in UCS coordinates, so the first corner is converted on the way in and
    // the second on the way out.
    toUcs(a, p1);
    if (askResult(koedGetCorner(p1, L"\nSpecify opposite corner: ", p2)) != KoAsk::kValue)
        return;
    b = fromUcs(p2);
    const double w = std::fabs(b.x - a.x), h = std::fabs(b.y - a.y);
    // The negated comparisons also catch values that are not numbers. A zero width would divide by
    // zero in the view height below.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
        hostWrite(L"\nThe viewport needs two corners apart in X and Y.\n");
        return;
    }
    const KoGePoint3d centre((a.x + b.x) / 2, (a.y + b.y) / 2, 0);

    KoGePoint2d viewCentre(0, 0);
    // With an empty model the view stays at the origin, and a view height equal to the viewport's
    // height means 1:1.
    double viewHeight = h;
    KoGeExtents3d ext = modelExtents(db);
    if (ext.isValid()) {
        const KoGePoint3d lo = ext.minPoint(), hi = ext.maxPoint();
        viewCentre.set((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
        // Takes the larger of the model's height and the height its width needs at the viewport's
        // proportions. A model of 100 by 20 in a viewport 4 wide and 2 high gives max(20, 100 * 2
        // / 4) = 50, which shows 100 across. The small floor keeps a flat or single-point model
        // from giving a view of no height.
        viewHeight = std::max({hi.y - lo.y, (hi.x - lo.x) * h / w, 1e-6});
    }

    KoDbObjectId id;
    if (Kova::ErrorStatus es = appendFloatingViewport(db, centre, w, h, viewCentre, viewHeight, id))
        reportFailure(L"MVIEW", es);
}

// Asks for a centre and a scale in place of two corners; the viewport's size follows from the
// model as seen from the chosen side.
void cmdPlaceview()
{
    KoDbDatabase* db = paperLayoutDrawing();
    if (!db)
        return;
    std::wstring side;
    KoAsk a = askKeyword(L"\nEnter view [Plan/Front/Back/Left/Right] <Plan>: ", L"Plan Front Back Left Right", side);
    if (a == KoAsk::kStop)
        return;
    // Plan and Enter both keep this direction. The vector points from the model towards the
    // viewer, so Front looks from negative Y.
    KoGeVector3d dir = KoGeVector3d::kZAxis;
    if (side == L"Front")
        dir = -KoGeVector3d::kYAxis;
    else if (side == L"Back")
        dir = KoGeVector3d::kYAxis;
    else if (side == L"Left")
        dir = -KoGeVector3d::kXAxis;
    else if (side == L"Right")
        dir = KoGeVector3d::kXAxis;
    KoGePoint3d centre;
    if (askPoint(L"\nSpecify the view's center: ", centre) != KoAsk::kValue)
        return;
    // Paper units per model unit: 1:50 is 0.02.
    double scale = 0;
    // Zero must be refused here: the size is multiplied by the scale and the view height is
    // divided by it.
    koedInitGet(KoRsg::kNoZero | KoRsg::kNoNeg | KoRsg::kNoNull, nullptr);
    if (koedGetReal(L"\nEnter the view's scale (paper units per model unit): ", &scale) != KoRes::kNorm)
        return;
    KoGiViewFrame view;
    view.setFromDirection(KoGePoint3d::kOrigin, dir, 0.0, 1.0, 1.0);
    KoGeExtents3d ext = shownExtents(db, db->modelSpaceId(), view, 2);
    if (!ext.isValid()) {
        hostWrite(L"\nThe model shows nothing to place.\n");
        return;
    }
    // The viewport is as large as the model seen from that side, at that scale.
    KoGePoint3d target;
    double seenW, seenH;
    seenBox(ext, view, target, seenW, seenH);
    // A model seen 200 wide at scale 0.02 needs a viewport 4 wide. Dividing h by scale below gives
    // the seen height back, so the view fits the viewport at that scale.
    const double w = std::max(seenW, 1e-6) * scale, h = std::max(seenH, 1e-6) * scale;
    KoDbObjectId id;
    if (Kova::ErrorStatus es = appendFloatingViewport(db, centre, w, h, KoGePoint2d(0, 0), h / scale, id)) {
        reportFailure(L"PLACEVIEW", es);
        return;
    }
    // appendFloatingViewport sets up a plan view aimed at the origin and closes it, so the
    // viewport is opened again by id to get its real direction, target and scale.
    KoDbObjectPointer<KoDbViewport> vp(id, KoDb::kForWrite);
    if (vp.openStatus() == Kova::eOk) {
        vp->setViewDirection(dir);
        vp->setViewTarget(target);
        vp->setCustomScale(scale);
    }
    hostWrite(L"\nPlaced the " + (side.empty() ? std::wstring(L"Plan") : side) + L" view.\n");
}

} // namespace kohost
