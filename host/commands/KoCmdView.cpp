// _MSPACE and _PSPACE move between a layout's paper and its floating viewports;
// REGEN draws the current space again and brings the drawing's extents up to date;
// ZOOM and VPOINT set the current viewport's view.
#include "KoCmdView.h"

#include "KoCmdSupport.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdIo.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEdViewports.h"
#include "ed/jig/KoEdView.h"
#include "ed/jig/KoGiTransientManager.h"
#include "ed/KoEdInput.h"
#include "gi/KoGiRecorder.h"

#include <algorithm>
#include <utility>
#include <vector>
#include <cmath>

namespace kohost {

namespace {

// In a layout (TILEMODE 0); otherwise the command is refused.
KoDbDatabase* layoutDrawing()
{
    // Null means the user has already been told why, so callers just return.
    KoDbDatabase* db = currentDrawing();
    if (db && db->tilemode()) {
        hostWrite(L"\n** Command not allowed in Model Tab **\n");
        markCommandCancelled();
        return nullptr;
    }
    return db;
}

} // namespace

namespace {

// The viewports of the drawing's current layout, in drawing order, with their numbers.
std::vector<std::pair<KoDbObjectId, int>> layoutViewports(KoDbDatabase* db)
{
    std::vector<std::pair<KoDbObjectId, int>> out;
    // The layout on screen, which need not be the first paper layout.
    KoDbObjectPointer<KoDbBlockTableRecord> layout(db->currentSpaceId(), KoDb::kForRead);
    // A layout that cannot be opened gives an empty list, which callers treat as having no such
    // viewport.
    if (layout.openStatus() != Kova::eOk)
        return out;
    for (KoDbObjectId id : layout->entityIds()) {
        // The class is checked on the id, so that objects other than viewports are not opened.
        if (id.isErased() || !id.objectClass() || !id.objectClass()->isDerivedFrom(KoDbViewport::desc()))
            continue;
        KoDbObjectPointer<KoDbViewport> vp(id, KoDb::kForRead);
        if (vp.openStatus() == Kova::eOk)
            out.emplace_back(id, vp->number());
    }
    return out;
}

} // namespace

void cmdMspace()
{
    KoDbDatabase* db = layoutDrawing();
    if (!db)
        return;
    // Number 1 is the layout's paper; higher numbers are its floating viewports.
    if (currentViewportNumber() > 1) {
        hostWrite(L"\nAlready in model space.\n");
        return;
    }
    // A negative number means there is no viewport to work in.
    const int number = viewportToWorkIn();
    if (number < 0) {
        hostWrite(L"\nThere are no active model space viewports.\n");
        return;
    }
    setSysvarInt(L"CVPORT", number);
}

void cmdPspace()
{
    KoDbDatabase* db = layoutDrawing();
    if (!db)
        return;
    if (currentViewportNumber() == 1) {
        hostWrite(L"\nAlready in paper space.\n");
        return;
    }
    // This comes before CVPORT changes, while the floating viewport being left is still the
    // current one.
    rememberViewportWorkedIn();
    setSysvarInt(L"CVPORT", 1);
}

namespace {

// The box depends on the current view, so a caller that turns the view must set it before asking
// here.
KoGeExtents3d drawnExtents(KoDbDatabase* db)
{
    return shownExtents(db, drawingSpaceId(db), currentView(), currentViewportNumber());
}

// Shows the box from a to b (world points) in the current view, keeping its direction and twist.
void zoomTo(const KoGePoint3d& a, const KoGePoint3d& b)
{
    // The box is measured in eye coordinates, so its width and height are those seen on screen,
    // twist included. The larger need sets the height: a box 20 wide and 5 high on an 800 by 400
    // screen has aspect 2, so the height is max(5, 20 / 2) = 10 and the width 20.
    KoGiViewFrame view = currentView();
    KoGeMatrix3d toEye = view.worldToEye();
    KoGePoint3d ea = KoGePoint3d(a).transformBy(toEye), eb = KoGePoint3d(b).transformBy(toEye);
    double w = std::fabs(eb.x - ea.x), h = std::fabs(eb.y - ea.y);
    double aspect = view.screenHeight() > 0 ? double(view.screenWidth()) / view.screenHeight() : 1.0;
    // The small minimum keeps the view from shrinking to nothing when both corners coincide.
    double height = std::max({h, w / aspect, 1e-6});
    KoGePoint3d centre((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    view.setFromDirection(centre, view.viewDirection(), view.twist(), height * aspect, height);
    setCurrentView(view);
}

// A floating viewport looks from dir at the whole model, fitted to its size.
Kova::ErrorStatus turnFloatingViewport(KoDbDatabase* db, int number, const KoGeVector3d& dir)
{
    KoDbObjectPointer<KoDbViewport> vp(koedViewportIdFromNumber(number), KoDb::kForWrite);
    if (vp.openStatus() != Kova::eOk)
        return vp.openStatus();
    KoGiViewFrame view;
    // This frame serves to measure along dir; its unit size is not passed on to the viewport.
    view.setFromDirection(KoGePoint3d::kOrigin, dir, 0.0, 1.0, 1.0);
    KoGeExtents3d ext = shownExtents(db, db->modelSpaceId(), view, number);
    // The direction is set even when the model shows nothing; the target and height then stay as
    // they were.
    vp->setViewDirection(dir);
    if (!ext.isValid())
        return Kova::eOk;
    KoGePoint3d centre;
    double w, h;
    seenBox(ext, view, centre, w, h);
    vp->setViewTarget(centre);
    // The target is already the middle of the box, so the view needs no further offset from it.
    vp->setViewCenter(KoGePoint2d(0, 0));
    const double aspect = vp->height() > 0 ? vp->width() / vp->height() : 1.0;
    // In a viewport 200 by 100 a box seen 30 wide and 10 high needs a height of max(10, 30 / 2) =
    // 15, which makes the visible width 30.
    vp->setViewHeight(std::max({h, w / aspect, 1e-6}));
    return Kova::eOk;
}

// The current viewport (the model's, or a floating one worked in) looks from dir at the whole
// drawing, as after ZOOM Extents.
void lookFrom(KoDbDatabase* db, int number, const KoGeVector3d& dir, const wchar_t* who)
{
    // The turned view is set first because drawnExtents measures in the current view. The box
    // found that way is then fitted, and the view is set a second time. Twist goes back to 0,
    // unlike in zoomTo. When the drawing shows nothing, the first setting stands: new direction,
    // old target and size.
    KoGiViewFrame view = currentView();
    view.setFromDirection(view.target(), dir, 0.0, view.fieldWidth(), view.fieldHeight());
    setCurrentView(view);
    // In a layout the viewport object has to be turned as well as the view on screen. If that
    // fails, the fitting is skipped, but the view has already been turned.
    if (!db->tilemode()) {
        if (Kova::ErrorStatus es = turnFloatingViewport(db, number, dir)) {
            reportFailure(who, es);
            return;
        }
    }
    KoGeExtents3d ext = drawnExtents(db);
    if (ext.isValid()) {
        KoGePoint3d centre;
        double w, h;
        seenBox(ext, view, centre, w, h);
        const double aspect = view.screenHeight() > 0 ? double(view.screenWidth()) / view.screenHeight() : 1.0;
        const double height = std::max({h, w / aspect, 1e-6});
        view.setFromDirection(centre, dir, 0.0, height * aspect, height);
        setCurrentView(view);
    }
}

// The drawing and viewport a view command turns; false, said, when the paper of a layout is current.
bool turnableView(KoDbDatabase*& db, int& number)
{
    // db and number are both filled in when this returns true; after false the caller has nothing
    // left to report.
    db = currentDrawing();
    if (!db)
        return false;
    number = currentViewportNumber();
    if (!db->tilemode() && number == 1) {
        hostWrite(L"\nThe paper of a layout is seen from above only: turn a floating viewport (MSPACE).\n");
        return false;
    }
    return true;
}

} // namespace

void cmdVpoint()
{
    KoDbDatabase* db = nullptr;
    int number = 0;
    if (!turnableView(db, number))
        return;
    // Directions are typed and shown in the current UCS, so the present one is brought into it for
    // the prompt and the answer is taken back to world coordinates at the end.
    const KoGeMatrix3d ucs = ucsToWorld();
    const KoGeVector3d current = ucs.inverse() * currentView().viewDirection();
    KoGeVector3d dir;
    std::wstring option;
    koedInitGet(0, L"Rotate");
    kods_point p{};
    int rc = koedGetPoint(nullptr,
                          (L"\nSpecify a view point or [Rotate] <" + lengthText(current.x) + L"," +
                           lengthText(current.y) + L"," + lengthText(current.z) + L">: ")
                              .c_str(),
                          p);
    // Rotate is the one keyword offered, so its text need not be read. The defaults are the
    // present direction as two angles: 1,1,1 gives 45 degrees in the plane and about 35.26 above
    // it.
    if (rc == KoRes::kKeyword) {
        const double inPlane = std::atan2(current.y, current.x);
        const double fromPlane = std::atan2(current.z, std::hypot(current.x, current.y));
        double a = inPlane, b = fromPlane;
        int ra = koedGetOrient(nullptr, (L"\nEnter angle in XY plane from X axis <" + angleText(inPlane) + L">: ").c_str(), &a);
        if (ra != KoRes::kNorm && ra != KoRes::kNone)
            return;
        int rb = koedGetOrient(nullptr, (L"\nEnter angle from XY plane <" + angleText(fromPlane) + L">: ").c_str(), &b);
        if (rb != KoRes::kNorm && rb != KoRes::kNone)
            return;
        // Enter takes the default again, whatever the request left in the variable.
        if (ra == KoRes::kNone)
            a = inPlane;
        if (rb == KoRes::kNone)
            b = fromPlane;
        // The two angles become a vector of length 1: 0 in the plane and 90 degrees from it give
        // 0,0,1, a view from above.
        dir.set(std::cos(b) * std::cos(a), std::cos(b) * std::sin(a), std::sin(b));
    } else if (rc == KoRes::kNorm) {
        dir.set(p[0], p[1], p[2]);
    } else {
        // Any other result, Enter included, leaves the view unchanged.
        return;
    }
    // A zero vector has no direction and could not be normalised below.
    if (dir.isZeroLength()) {
        hostWrite(L"\nA view point must lie away from the origin.\n");
        return;
    }
    lookFrom(db, number, (ucs * dir).normal(), L"VPOINT");
}

void cmdView()
{
    KoDbDatabase* db = nullptr;
    int number = 0;
    if (!turnableView(db, number))
        return;
    std::wstring option;
    if (askKeyword(L"\nEnter an option [Orthographic]: ", L"Orthographic", option) != KoAsk::kValue)
        return;
    // A named side and the direction the viewer looks from. These are world directions and, unlike
    // VPOINT's input, do not pass through the UCS.
    struct Side {
        const wchar_t* name;
        KoGeVector3d from;
    };
    // The names must match the keywords of the request below, since the chosen keyword is compared
    // with them.
    static const Side sides[] = {{L"Top", {0, 0, 1}},   {L"Bottom", {0, 0, -1}}, {L"Front", {0, -1, 0}},
                                 {L"Back", {0, 1, 0}},  {L"Left", {-1, 0, 0}},   {L"Right", {1, 0, 0}}};
    std::wstring side;
    const KoAsk a = askKeyword(L"\nEnter an option [Top/Bottom/Front/Back/Left/Right] <Top>: ",
                               L"Top Bottom Front Back Left Right", side);
    if (a == KoAsk::kStop)
        return;
    if (a == KoAsk::kNone)
        side = L"Top";
    for (const Side& s : sides)
        if (side == s.name)
            lookFrom(db, number, s.from, L"-VIEW");
}

void cmdRegen()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    hostWrite(L"\nRegenerating model.\n");
    clearGrDraw(); // the drawing is drawn afresh: temporary vectors go
    KoGeExtents3d ext = drawnExtents(db);
    // The header's extents describe the model, so they are left alone when the current space is a
    // layout's paper or nothing shows.
    if (ext.isValid() && drawingSpaceId(db) == db->modelSpaceId()) {
        db->setHeaderVar(L"EXTMIN", ext.minPoint());
        db->setHeaderVar(L"EXTMAX", ext.maxPoint());
    }
}

void cmdZoom()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    koedInitGet(0, L"All Extents Window");
    kods_point p1{}, p2{};
    // A point given here is already the first corner of a window; the Window keyword merely asks
    // for that corner separately.
    int rc = koedGetPoint(nullptr, L"\nSpecify corner of window or [All/Extents/Window]: ", p1);
    if (rc == KoRes::kKeyword) {
        wchar_t kw[32] = {};
        koedGetInput(kw, 32);
        // All and Extents do the same: both fit what the current space shows.
        if (std::wstring(kw) != L"Window") {
            KoGeExtents3d ext = drawnExtents(db);
            if (!ext.isValid()) {
                hostWrite(L"\nThe drawing shows nothing to zoom to.\n");
                return;
            }
            zoomTo(ext.minPoint(), ext.maxPoint());
            return;
        }
        rc = koedGetPoint(nullptr, L"\nSpecify first corner: ", p1);
    }
    if (rc != KoRes::kNorm)
        return;
    // The first corner is passed on as typed, in the UCS; both corners are converted to world
    // coordinates just before zooming.
    if (koedGetCorner(p1, L"\nSpecify opposite corner: ", p2) != KoRes::kNorm)
        return;
    zoomTo(fromUcs(p1), fromUcs(p2));
}

} // namespace kohost

using namespace kohost;

Kova::ErrorStatus koedMspace()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return Kova::eNoDatabase;
    if (db->tilemode())
        return Kova::eNotApplicable;
    // Working in a floating viewport already counts as success here, where the command prints a
    // message instead.
    if (currentViewportNumber() > 1)
        return Kova::eOk;
    const int number = viewportToWorkIn();
    if (number < 0)
        return Kova::eNotApplicable;
    setSysvarInt(L"CVPORT", number);
    return Kova::eOk;
}

Kova::ErrorStatus koedPspace()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return Kova::eNoDatabase;
    if (db->tilemode())
        return Kova::eNotApplicable;
    rememberViewportWorkedIn();
    setSysvarInt(L"CVPORT", 1);
    return Kova::eOk;
}

// The viewport must belong to the current layout of the current drawing and have a number above 0;
// otherwise the current viewport stays as it is and a status says so.
Kova::ErrorStatus koedSetCurrentVPort(const KoDbViewport* vp)
{
    KoDbDatabase* db = currentDrawing();
    if (!vp || !db)
        return Kova::eNullObjectPointer;
    if (db->tilemode() || vp->database() != db)
        return Kova::eNotApplicable;
    for (const auto& [id, number] : layoutViewports(db))
        if (id == vp->objectId() && number > 0) {
            setSysvarInt(L"CVPORT", number);
            return Kova::eOk;
        }
    return Kova::eNotApplicable;
}

Kova::ErrorStatus koedSetCurrentVPort(int number)
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return Kova::eNullObjectPointer;
    // In the Model tab nothing is switched: the call succeeds for the number that is already
    // current and refuses others.
    if (db->tilemode())
        return number == kohost::currentViewportNumber() ? Kova::eOk : Kova::eInvalidInput;
    KoDbObjectPointer<KoDbViewport> vp(koedViewportIdFromNumber(number), KoDb::kForRead);
    if (vp.openStatus() != Kova::eOk)
        return Kova::eInvalidInput;
    // The overload for a viewport object makes the remaining checks and the switch.
    return koedSetCurrentVPort(vp.object());
}

// Looks only through the current layout. The id is null without a drawing, in the Model tab or
// when no viewport has the number, so callers must check it or the result of opening it.
KoDbObjectId koedViewportIdFromNumber(int number)
{
    KoDbDatabase* db = currentDrawing();
    if (!db || db->tilemode())
        return KoDbObjectId();
    for (const auto& [id, n] : layoutViewports(db))
        if (n == number)
            return id;
    return KoDbObjectId();
}

// Runs the REGEN command for a caller that expects a request code; kError means there was no
// drawing.
int pql_regen()
{
    if (!currentDrawing())
        return KoRes::kError;
    cmdRegen();
    return KoRes::kNorm;
}
