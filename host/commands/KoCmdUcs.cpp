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

void cmdOrbit()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    KoGiViewFrame view = currentView();
    KoGeVector3d dir = view.viewDirection().normal();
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
    };
    bool moved = false, dragging = false;
    double lastX = 0, lastY = 0;
    const KoEdInputParser none;
    KoEdOwnRequest own; // the orbit reads the cursor's moves itself
    for (;;) {
        KoEdInputParser::Line l;
        if (!readRequestLine(L"\nTurn by angles (around,up in degrees), drag with ~move, or Enter to end: ", none, l) ||
            l.kind == KoEdInputParser::Kind::kCancel) {
            markCommandCancelled();
            return; // the view stays as it was
        }
        if (l.kind == KoEdInputParser::Kind::kEmpty)
            break;
        double p[3], origin[3] = {0, 0, 0};
        if (l.kind == KoEdInputParser::Kind::kEvent && l.event.name == L"move" &&
            KoEdInputParser::parsePoint(l.event.args, origin, 0.0, p)) {
            // A drag across the whole view turns half a circle.
            if (dragging) {
                const double w = std::max(view.fieldWidth(), 1e-9), h = std::max(view.fieldHeight(), 1e-9);
                turn(-(p[0] - lastX) / w * 180.0, (p[1] - lastY) / h * 180.0);
                moved = true;
            }
            dragging = true;
            lastX = p[0], lastY = p[1];
            continue;
        }
        if (l.kind == KoEdInputParser::Kind::kText && KoEdInputParser::parsePoint(l.text, origin, 0.0, p)) {
            turn(p[0], p[1]);
            moved = true;
            continue;
        }
        refuseReply(L"Expects two angles \"around,up\", a ~move drag or an empty line.");
    }
    if (!moved)
        return;
    view.setFromDirection(view.target(), dir, 0.0, view.fieldWidth(), view.fieldHeight());
    setCurrentView(view);
}

} // namespace kohost
