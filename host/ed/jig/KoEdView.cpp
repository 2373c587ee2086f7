/*
 * Keeps the user coordinate system and one view frame per viewport number for each document, with
 * a spare set for when no document is open. Reads go through viewOf, which creates a default view
 * on demand. Writes go through storeView, which also informs the graphics view and the reactors.
 * The first call of docView builds a host-wide area that points the view variables and the
 * graphics system at these stored views. The viewport number comes from the CVPORT variable, and
 * the koed functions near the end expose this state to callers.
 */
#include "ed/jig/KoEdView.h"

#include "KoHost.h"
#include "ap/KoApDocManager.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEditor.h"
#include "ed/jig/KoEdJig.h"
#include "db/KoDbViewportTable.h"
#include "db/entities/KoDbViewport.h"
#include "kodb.h"
#include "kogs.h"

#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace kohost {

namespace {

KoGiViewFrame newView()
{
    KoGiViewFrame f;
    f.setScreenSize(1024, 768);
    f.setFromDirection(KoGePoint3d::kOrigin, KoGeVector3d::kZAxis, 0.0, 100.0 * 1024 / 768, 100.0);
    return f;
}

struct DocView : KoHostArea {
    KoGeMatrix3d ucs;
    // Keyed by viewport number and filled on demand by viewOf. A std::map leaves its other entries
    // in place when one is added, so references handed out by viewOf survive later insertions.
    std::map<int, KoGiViewFrame> views;
    // Per layout (its block): the floating viewport model space was last worked in through.
    std::map<KoDbObjectId, KoDbObjectId> lastWorkedIn;
};

struct ViewArea : KoHostArea {
    ViewArea();
    DocView noDocument; // views when no document is open
};

ViewArea& viewArea()
{
    return KoHost::instance().area<ViewArea>();
}

DocView& docView();

// The viewports of a layout, in their numbering order (1: the paper-space one).
KoDbObjectIdArray layoutViewports()
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    // Tiled model space has no layout viewports, so callers get an empty array there, as they do
    // when a block or layout cannot be opened.
    if (!db || db->tilemode())
        return KoDbObjectIdArray();
    KoDbObjectPointer<KoDbBlockTableRecord> space(db->currentSpaceId(), KoDb::kForRead);
    if (space.openStatus() != Kova::eOk)
        return KoDbObjectIdArray();
    KoDbObjectPointer<KoDbLayout> layout(space->getLayoutId(), KoDb::kForRead);
    return layout.openStatus() == Kova::eOk ? layout->getViewportArray() : KoDbObjectIdArray();
}

// The current viewport, those that were given a view, and the viewports of the layout.
bool viewportExists(int vp)
{
    if (vp <= 0)
        return false;
    // The last test takes layout numbers to run from 1 to the array's length: with three
    // viewports, 1 to 3 pass and 4 passes only if it is current or has a stored view. The graphics
    // callbacks ask this first, because viewOf would otherwise create a view for whatever number
    // they send.
    return vp == currentViewportNumber() || docView().views.count(vp) || vp <= layoutViewports().length();
}

DocView& docView()
{
    ViewArea& a = viewArea(); // the variables follow the views from now on
    KoApDocManager* dm = kodocManager();
    KoApDocument* doc = dm ? dm->curDocument() : nullptr;
    return doc ? doc->area<DocView>() : a.noDocument;
}

KoSysVarValue pointValue(double x, double y, double z)
{
    KoSysVarValue v;
    v.pt[0] = x, v.pt[1] = y, v.pt[2] = z;
    return v;
}

// From now on the view variables read the views kept here; until this area exists the
// table's defaults are those of a new view.
ViewArea::ViewArea()
{
    // Redefines an existing variable with a new read function and leaves the rest of its
    // definition as it was. A name missing from the table is skipped.
    auto hook = [](const wchar_t* name, std::function<KoSysVarValue()> read) {
        if (const KoSysVarDef* d = sysvars().find(name)) {
            KoSysVarDef def = *d;
            KoSysVarValue initial = def.initial;
            // While the host ends, the views may be gone already.
            def.read = [read = std::move(read), initial] {
                return KoHost::shuttingDown() ? initial : read();
            };
            sysvars().define(std::move(def));
        }
    };
    // A direction takes just the rotation of the inverse UCS, while the point in VIEWCTR also
    // takes its origin shift. With an unrotated UCS at (10,0,0), a target at world (10,0,0) reads
    // as (0,0,0), and the view direction is unchanged.
    hook(L"VIEWDIR", [] {
        KoGeVector3d d = ucsToWorld().inverse() * currentView().viewDirection();
        return pointValue(d.x, d.y, d.z);
    });
    hook(L"VIEWCTR", [] {
        KoGePoint3d c = ucsToWorld().inverse() * currentView().target();
        return pointValue(c.x, c.y, c.z);
    });
    hook(L"VIEWSIZE", [] {
        KoSysVarValue v;
        v.r = currentView().fieldHeight();
        return v;
    });
    hook(L"VIEWTWIST", [] {
        KoSysVarValue v;
        v.r = currentView().twist();
        return v;
    });
    hook(L"SCREENSIZE",
         [] { return pointValue(currentView().screenWidth(), currentView().screenHeight(), 0); });
    // The graphics system reads and stores view parameters through the editor's views.
    KoGsManager* gs = kogsGetGsManager();
    gs->setParametersSource([](int vp, KoGiViewFrame& frame) {
        if (KoHost::shuttingDown() || !viewportExists(vp))
            return false;
        frame = viewOf(vp);
        return true;
    });
    // Goes through storeView instead of writing the map, so a view changed from the graphics side
    // raises the same notifications as one changed by the editor.
    gs->setParametersSink([](int vp, const KoGiViewFrame& frame, bool) {
        if (KoHost::shuttingDown() || !viewportExists(vp))
            return false;
        storeView(vp, frame);
        return true;
    });
    hook(L"WORLDUCS", [] {
        KoSysVarValue v;
        v.i = ucsToWorld().isEqualTo(KoGeMatrix3d::kIdentity) ? 1 : 0;
        return v;
    });
}

// Accepts a matrix that just rotates and moves: unit axes, mutually perpendicular, right-handed,
// with a bottom row of 0 0 0 1, all lengths and products within 1e-9. A scale by 2 fails on the
// axis length, and a mirrored Z axis fails on the cross product. Such a matrix can be inverted,
// which the conversions from world to UCS depend on.
bool isRigid(const KoGeMatrix3d& m)
{
    KoGePoint3d o;
    KoGeVector3d x, y, z;
    m.getCoordSystem(o, x, y, z);
    const double tol = 1e-9;
    auto unit = [&](const KoGeVector3d& v) { return std::fabs(v.length() - 1.0) < tol; };
    return unit(x) && unit(y) && unit(z) && std::fabs(x.dotProduct(y)) < tol &&
           std::fabs(y.dotProduct(z)) < tol && std::fabs(z.dotProduct(x)) < tol &&
           x.crossProduct(y).isCodirectionalTo(z) && std::fabs(m(3, 0)) < tol && std::fabs(m(3, 1)) < tol &&
           std::fabs(m(3, 2)) < tol && std::fabs(m(3, 3) - 1.0) < tol;
}

} // namespace

KoGeMatrix3d ucsToWorld()
{
    return docView().ucs;
}

void lastPointUcs(double out[3])
{
    KoSysVarValue v;
    // After a failed lookup the value is reset, so the caller gets the point of a fresh
    // KoSysVarValue and not something half filled.
    if (!sysvars().value(L"LASTPOINT", v))
        v = KoSysVarValue();
    for (int i = 0; i < 3; ++i)
        out[i] = v.pt[i];
}

int currentViewportNumber()
{
    // The fallback of 2 is the lowest number that the layout functions below accept as a viewport
    // to work in.
    return sysvarInt(L"CVPORT", 2);
}

// A read can add an entry: an unknown number gets the default view, and from then on
// viewportExists accepts it. The reference is to the stored frame itself, so a later storeView for
// the same number changes what the holder sees.
const KoGiViewFrame& viewOf(int vp)
{
    auto& views = docView().views;
    auto it = views.find(vp);
    if (it == views.end())
        it = views.emplace(vp, newView()).first;
    return it->second;
}

// The order matters: compare with the old view, announce the coming change, store, pass the frame
// to the graphics view, then announce the change as done. Reactors therefore still read the old
// values in the first notice and the new ones in the second.
void storeView(int vp, const KoGiViewFrame& view)
{
    // The view variables of the current viewport change with it: reactors hear which.
    std::vector<const wchar_t*> changed;
    if (vp == currentViewportNumber()) {
        // This refers to the stored frame, so the comparisons have to come before the assignment
        // to the map below. If nothing was stored yet, the new view is compared with the default
        // one.
        const KoGiViewFrame& before = viewOf(vp);
        if (!before.viewDirection().isEqualTo(view.viewDirection()))
            changed.push_back(L"VIEWDIR");
        if (!before.target().isEqualTo(view.target()))
            changed.push_back(L"VIEWCTR");
        if (before.fieldHeight() != view.fieldHeight())
            changed.push_back(L"VIEWSIZE");
        if (before.twist() != view.twist())
            changed.push_back(L"VIEWTWIST");
    }
    for (const wchar_t* name : changed)
        fireSysVarWillChange(name);
    docView().views[vp] = view;
    // There may be no graphics view for this number. The stored frame is then enough, as
    // currentGsView hands it over when it asks for one.
    if (KoGsView* gs = kogsGetGsView(vp, false))
        gs->setFrame(view);
    for (const wchar_t* name : changed)
        fireSysVarChanged(name, true);
    // Sent even when no variable was listed above, for example when just the screen size differs.
    // The current number is read again because the reactors have run in between.
    if (vp == currentViewportNumber())
        fireEditor([](KoEditorReactor* r) { r->viewChanged(); });
}

// The current viewport comes first and is not repeated. In a layout with viewports 1, 2 and 3,
// current 3 gives {3, 2} and current 1 gives {1}.
std::vector<int> viewportsOfCurrentSpace()
{
    const int current = currentViewportNumber();
    std::vector<int> out{current};
    if (current < 2)
        return out; // tiled model space has one view; paper space is seen through its own
    for (KoDbObjectId id : layoutViewports()) {
        KoDbObjectPointer<KoDbViewport> vp(id, KoDb::kForRead);
        // An entry that cannot be opened gets -1 and so fails the test for 2 or more.
        const int n = vp.openStatus() == Kova::eOk ? vp->number() : -1;
        if (n >= 2 && n != current)
            out.push_back(n);
    }
    return out;
}

// In tiled model space the number is ignored and the result is the *Active record of the viewport
// table, which is not a viewport entity. In a layout the object with that number is looked up. The
// id is null if nothing matches.
KoDbObjectId viewportObjectOf(int viewportNumber)
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    if (!db)
        return KoDbObjectId();
    if (db->tilemode()) {
        KoDbObjectPointer<KoDbViewportTable> table(db->viewportTableId(), KoDb::kForRead);
        KoDbObjectId active;
        if (table.openStatus() != Kova::eOk || table->getAt(L"*Active", active) != Kova::eOk)
            active.setNull();
        return active;
    }
    for (KoDbObjectId id : layoutViewports()) {
        KoDbObjectPointer<KoDbViewport> vp(id, KoDb::kForRead);
        if (vp.openStatus() == Kova::eOk && vp->number() == viewportNumber)
            return id;
    }
    return KoDbObjectId();
}

void rememberViewportWorkedIn()
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    const int number = currentViewportNumber();
    if (!db || db->tilemode() || number < 2)
        return;
    const KoDbObjectId vp = viewportObjectOf(number);
    // A null id is not stored, so an earlier remembered viewport stays in place.
    if (!vp.isNull())
        docView().lastWorkedIn[db->currentSpaceId()] = vp;
}

// Prefers the remembered viewport if it is still in the layout with a number of 2 or more,
// otherwise takes the first such one in layout order. With 2, 3 and 4 usable and 3 remembered the
// answer is 3; once 3 is switched off it is 2. The result is -1 in tiled model space or when none
// qualifies.
int viewportToWorkIn()
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    if (!db || db->tilemode())
        return -1;
    int first = -1;
    const auto last = docView().lastWorkedIn.find(db->currentSpaceId());
    for (KoDbObjectId id : layoutViewports()) {
        KoDbObjectPointer<KoDbViewport> vp(id, KoDb::kForRead);
        // Off, or the paper's own: not a viewport to work in.
        if (vp.openStatus() != Kova::eOk || vp->number() < 2)
            continue;
        if (last != docView().lastWorkedIn.end() && last->second == id)
            return vp->number();
        if (first < 0)
            first = vp->number();
    }
    return first;
}

const KoGiViewFrame& currentView()
{
    return viewOf(currentViewportNumber());
}

KoGsView* currentGsView()
{
    const KoGiViewFrame& view = currentView(); // the editor's views first, so the new view takes them
    KoGsView* gs = kogsGetGsView(currentViewportNumber(), true);
    if (gs)
        gs->setFrame(view);
    return gs;
}

void setCurrentView(const KoGiViewFrame& view)
{
    storeView(currentViewportNumber(), view);
}

KoGeMatrix3d worldToDisplay()
{
    return currentView().worldToEye();
}

// Drawing units covered by one pixel, measured vertically. The default view gives 100 / 768, about
// 0.13. A screen without height yields 1.0 instead of a division by zero.
double pixelSize()
{
    const KoGiViewFrame& v = currentView();
    return v.screenHeight() > 0 ? v.fieldHeight() / v.screenHeight() : 1.0;
}

} // namespace kohost

using namespace kohost;

Kova::ErrorStatus koedGetCurrentUCS(KoGeMatrix3d& mat)
{
    mat = ucsToWorld();
    return Kova::eOk;
}

Kova::ErrorStatus koedSetCurrentUCS(const KoGeMatrix3d& mat)
{
    // A refused matrix leaves the previous UCS in force.
    if (!isRigid(mat))
        return Kova::eBadUCS;
    docView().ucs = mat;
    return Kova::eOk;
}

namespace {

// The matrix from coordinate system `code` to world; false for an unknown code.
bool toWorldOf(const resbuf* rb, KoGeMatrix3d& m)
{
    if (!rb || rb->restype != KoRt::kShort)
        return false;
    // Code 0 is world, 1 the current UCS, and 2 and 3 both mean the display of the current view.
    // worldToDisplay goes the other way, hence the inverse.
    switch (rb->resval.rint) {
    case 0:
        m = KoGeMatrix3d::kIdentity;
        return true;
    case 1:
        m = ucsToWorld();
        return true;
    case 2:
    case 3:
        m = worldToDisplay().inverse();
        return true;
    default:
        return false;
    }
}

} // namespace

KoDbObjectId koedGetCurViewportObjectId()
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    if (!db)
        return KoDbObjectId();
    // Tiled model space has no viewport object: its view is a viewport-table record
    // (koedActiveViewportId), and callers open what this returns as a viewport entity.
    if (db->tilemode())
        return KoDbObjectId();
    return viewportObjectOf(currentViewportNumber());
}

KoDbObjectId koedGetSelectionServiceVportId()
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    // An id comes back just while model space is worked in through a layout viewport: tiled mode
    // is off, yet the current space is model space.
    if (!db || db->tilemode() || db->currentSpaceId() != db->modelSpaceId())
        return KoDbObjectId();
    return koedGetCurViewportObjectId();
}

int koedTrans(const kods_point pt, const resbuf* from, const resbuf* to, int disp, kods_point result)
{
    KoGeMatrix3d a, b;
    if (!pt || !result || !toWorldOf(from, a) || !toWorldOf(to, b))
        return KoRes::kError;
    // Goes from the source system to world and from there to the target. With a UCS at (5,0,0),
    // the UCS point (1,0,0) becomes (6,0,0) in world. With disp set it is treated as a
    // displacement and stays (1,0,0).
    KoGeMatrix3d m = b.inverse() * a;
    if (disp) {
        // The input is read completely before anything is written, so pt and result may be the
        // same array.
        KoGeVector3d v = m * KoGeVector3d(pt[0], pt[1], pt[2]);
        result[0] = v.x, result[1] = v.y, result[2] = v.z;
    } else {
        KoGePoint3d p = m * KoGePoint3d(pt[0], pt[1], pt[2]);
        result[0] = p.x, result[1] = p.y, result[2] = p.z;
    }
    return KoRes::kNorm;
}

int koedIsDragging()
{
    return kohost::isDragging() ? 1 : 0;
}

void koedUpdateDisplay()
{
    kogsGetGsManager()->updateViews();
}
