// The user coordinate system and the orbit of the view at the command line.
#include "KoCmdUcs.h"

#include "KoCmdSupport.h"
#include "KoHost.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "db/KoDbEntity.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdInputParser.h"
#include "ed/KoEdIo.h"
#include "ed/jig/KoEdView.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ed/select/KoEdSelection.h"
#include "kodb.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace kohost {

namespace {

// The coordinate systems a document used before, for Previous.
struct UcsHistory : KoHostArea {
    std::vector<KoGeMatrix3d> before;
};

UcsHistory& history()
{
    KoApDocument* doc = curDoc();
    return doc ? doc->area<UcsHistory>() : KoHost::instance().area<UcsHistory>();
}

bool setUcs(const KoGeMatrix3d& ucs, bool remember = true)
{
    KoGeMatrix3d old;
    koedGetCurrentUCS(old);
    if (Kova::ErrorStatus es = koedSetCurrentUCS(ucs)) {
        reportFailure(L"UCS", es);
        return false;
    }
    if (remember)
        history().before.push_back(old);
    return true;
}

KoGeMatrix3d axesAt(const KoGePoint3d& origin, KoGeVector3d x, KoGeVector3d y)
{
    x = x.normal();
    KoGeVector3d z = x.crossProduct(y).normal();
    y = z.crossProduct(x);
    KoGeMatrix3d m;
    m.setCoordSystem(origin, x, y, z);
    return m;
}

// A rigid copy of an object's coordinate system: its axes made unit, keeping their plane.
bool objectUcs(KoDbObjectId id, KoGeMatrix3d& out)
{
    KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
    if (ent.openStatus() != Kova::eOk)
        return false;
    KoGeMatrix3d ecs;
    ent->getEcs(ecs);
    KoGePoint3d o;
    KoGeVector3d x, y, z;
    ecs.getCoordSystem(o, x, y, z);
    if (x.isZeroLength() || y.isZeroLength() || x.crossProduct(y).isZeroLength())
        return false;
    out = axesAt(o, x, y);
    return true;
}

} // namespace

void cmdUcs()
{
    if (!currentDrawing())
        return;
    std::wstring option;
    KoAsk a = askKeyword(L"\nEnter an option [World/Origin/3point/OBject/Previous/View] <World>: ",
                         L"World Origin 3point OBject Previous View", option);
    if (a == KoAsk::kStop)
        return;
    KoGeMatrix3d current;
    koedGetCurrentUCS(current);
    if (a == KoAsk::kNone || option == L"World") {
        setUcs(KoGeMatrix3d::kIdentity);
    } else if (option == L"Origin") {
        KoGePoint3d o;
        if (askPoint(L"\nSpecify new origin point <0,0,0>: ", o) == KoAsk::kStop)
            return;
        KoGePoint3d oldOrigin;
        KoGeVector3d x, y, z;
        current.getCoordSystem(oldOrigin, x, y, z);
        setUcs(axesAt(o, x, y));
    } else if (option == L"3point") {
        KoGePoint3d o, px, py;
        if (askPoint(L"\nSpecify new origin point: ", o) != KoAsk::kValue ||
            askPoint(L"\nSpecify point on positive portion of X-axis: ", px, &o) != KoAsk::kValue ||
            askPoint(L"\nSpecify point on positive-Y portion of the UCS XY plane: ", py, &o) != KoAsk::kValue)
            return;
        KoGeVector3d x = px - o, y = py - o;
        if (x.isZeroLength() || x.crossProduct(y).isZeroLength()) {
            hostWrite(L"\nThe three points must not lie on one line.\n");
            return;
        }
        setUcs(axesAt(o, x, y));
    } else if (option == L"OBject") {
        kods_name en{};
        kods_point pt{};
        int rc;
        while ((rc = koedEntSel(L"\nSelect object to align UCS: ", en, pt)) == KoRes::kError) {
        } // nothing there: asked again
        if (rc != KoRes::kNorm)
            return;
        KoDbObjectId id;
        KoGeMatrix3d ucs;
        if (kodbGetObjectId(id, en) != Kova::eOk || !objectUcs(id, ucs)) {
            hostWrite(L"\nThe object has no coordinate system to align with.\n");
            return;
        }
        setUcs(ucs);
    } else if (option == L"Previous") {
        auto& before = history().before;
        if (before.empty()) {
            hostWrite(L"\nThere is no previous UCS.\n");
            return;
        }
        KoGeMatrix3d prev = before.back();
        before.pop_back();
        setUcs(prev, false);
    } else if (option == L"View") {
        KoGePoint3d o;
        KoGeVector3d x, y, z;
        current.getCoordSystem(o, x, y, z);
        const KoGeMatrix3d eye = currentView().eyeToWorld();
        setUcs(axesAt(o, eye * KoGeVector3d::kXAxis, eye * KoGeVector3d::kYAxis));
    }
}

namespace {

enum class Tool { kOrbit, kZoom, kPan };

// Reads the turns, zooms or pans of one navigation tool into view until an empty line; false
// when cancelled. Typed values and ~move drags are in view units: a drag across the whole view
// turns half a circle, a drag up the whole view zooms in twice, a pan drags the drawing along.
bool navigate(Tool tool, KoGiViewFrame& view, bool& moved)
{
    KoGeVector3d dir = view.viewDirection().normal();
    KoGePoint3d target = view.target();
    double width = view.fieldWidth(), height = view.fieldHeight();
    const double deg = std::numbers::pi / 180.0;
    // Turns the view about the world's Z axis, then up or down about the view's horizontal.
    auto turn = [&](double around, double up) {
        dir = KoGeMatrix3d::rotation(around * deg, KoGeVector3d::kZAxis) * dir;
        KoGeVector3d side = KoGeVector3d::kZAxis.crossProduct(dir);
        if (side.isZeroLength())
            side = KoGeVector3d::kXAxis;
        KoGeVector3d tilted = KoGeMatrix3d::rotation(-up * deg, side.normal()) * dir;
        if (!tilted.isZeroLength())
            dir = tilted.normal();
        moved = true;
    };
    auto zoom = [&](double factor) {
        if (!(factor > 0.0) || !std::isfinite(factor))
            return false;
        width /= factor;
        height /= factor;
        moved = true;
        return true;
    };
    // The drawing moves by (dx, dy) on screen: the view's target the other way.
    auto pan = [&](double dx, double dy) {
        target -= view.eyeToWorld() * KoGeVector3d(dx, dy, 0);
        moved = true;
    };
    const wchar_t* prompt = tool == Tool::kOrbit ? L"\nTurn by angles (around,up in degrees), drag with ~move, or Enter to end: "
                            : tool == Tool::kZoom ? L"\nZoom by a factor, drag with ~move (up enlarges), or Enter to end: "
                                                  : L"\nPan by a displacement dx,dy, drag with ~move, or Enter to end: ";
    const wchar_t* refusal = tool == Tool::kOrbit ? L"Expects two angles \"around,up\", a ~move drag or an empty line."
                             : tool == Tool::kZoom ? L"Expects a factor above 0, a ~move drag or an empty line."
                                                   : L"Expects a displacement \"dx,dy\", a ~move drag or an empty line.";
    bool dragging = false;
    double lastX = 0, lastY = 0;
    const KoEdInputParser none;
    KoEdOwnRequest own; // the tool reads the cursor's moves itself
    for (;;) {
        KoEdInputParser::Line l;
        if (!readRequestLine(prompt, none, l) || l.kind == KoEdInputParser::Kind::kCancel)
            return false;
        if (l.kind == KoEdInputParser::Kind::kEmpty) {
            if (moved)
                view.setFromDirection(target, dir, tool == Tool::kOrbit ? 0.0 : view.twist(), width, height);
            return true;
        }
        double p[3], origin[3] = {0, 0, 0};
        if (l.kind == KoEdInputParser::Kind::kEvent && l.event.name == L"move" &&
            KoEdInputParser::parsePoint(l.event.args, origin, 0.0, p)) {
            if (dragging) {
                const double w = std::max(width, 1e-9), h = std::max(height, 1e-9);
                const double dx = p[0] - lastX, dy = p[1] - lastY;
                if (tool == Tool::kOrbit)
                    turn(-dx / w * 180.0, dy / h * 180.0);
                else if (tool == Tool::kZoom)
                    zoom(std::pow(2.0, dy / h));
                else
                    pan(dx, dy);
            }
            dragging = true;
            lastX = p[0], lastY = p[1];
            continue;
        }
        if (l.kind == KoEdInputParser::Kind::kText) {
            double f = 0;
            if (tool == Tool::kZoom && KoEdInputParser::parseReal(l.text, f) && zoom(f))
                continue;
            if (tool != Tool::kZoom && KoEdInputParser::parsePoint(l.text, origin, 0.0, p)) {
                tool == Tool::kOrbit ? turn(p[0], p[1]) : pan(p[0], p[1]);
                continue;
            }
        }
        refuseReply(refusal);
    }
}

// Runs one tool after another (as next() names them, until it gives none) on a copy of the
// current view and sets the view once at the end, so that ^C leaves it as it was and
// viewChanged comes once.
template <class Next> void navigateView(Next next)
{
    if (!currentDrawing())
        return;
    KoGiViewFrame view = currentView();
    bool moved = false;
    Tool tool = Tool::kOrbit;
    while (next(tool)) {
        if (!navigate(tool, view, moved)) {
            markCommandCancelled();
            return; // the view stays as it was
        }
    }
    if (moved)
        setCurrentView(view);
}

void navigateOnce(Tool only)
{
    bool done = false;
    navigateView([&](Tool& tool) {
        tool = only;
        return !std::exchange(done, true);
    });
}

} // namespace

void cmdOrbit()
{
    navigateOnce(Tool::kOrbit);
}

void cmd3dZoom()
{
    navigateOnce(Tool::kZoom);
}

void cmdNavSWheel()
{
    // The wheel's tools, one after another, until it is closed with Enter.
    navigateView([](Tool& tool) {
        std::wstring kw;
        if (askKeyword(L"\nEnter a wheel tool [Orbit/Zoom/Pan] <close>: ", L"Orbit Zoom Pan", kw) != KoAsk::kValue)
            return false;
        tool = kw == L"Orbit" ? Tool::kOrbit : kw == L"Zoom" ? Tool::kZoom : Tool::kPan;
        return true;
    });
}

} // namespace kohost
