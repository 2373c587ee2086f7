/*
 * Runs the interactive commands that change or copy entities: prompts gather points, picks and
 * numbers, the geometry is worked out, and entities are then opened for write to take the result.
 * No state passes between commands. Trimming and extending share one picking loop and one crossing
 * test, and differ in the callback that decides which end moves. New entities go through two
 * helpers that take ownership of the pointer: appendPiece also copies properties onto a freshly
 * built entity, while appendBeside expects a copy that has them. Both helpers open the source
 * entity themselves, so a caller must not still hold it open for write.
 */
#include "KoCmdModify.h"

#include "KoCmdSupport.h"
#include "KoResbuf.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbExtents.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbArc.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdIo.h"
#include "ed/select/KoEdSelection.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGeTol.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace kohost {

namespace {

// An upright box in the plan. The tests read lo as the smaller and hi as the larger coordinate on
// both axes, so whoever fills it must sort the corners first. Points on the border count as
// inside, and z plays no part.
struct Window {
    KoGePoint3d lo, hi;
    bool holds(const KoGePoint3d& p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
};

// Returns the ids of what a crossing selection between two corners finds. The corners are
// converted with toUcs before koedSSGet gets them, and a selection that fails or finds nothing
// gives an empty vector.
std::vector<KoDbObjectId> crossing(const KoGePoint3d& a, const KoGePoint3d& b)
{
    kods_point p1, p2;
    toUcs(a, p1);
    toUcs(b, p2);
    kods_name ss{};
    if (koedSSGet(L"_C", p1, p2, nullptr, ss) != KoRes::kNorm)
        return {};
    return takeSelectionIds(ss);
}

// The edges the user selects: their lines' ends, in the plan.
std::vector<std::pair<KoGePoint3d, KoGePoint3d>> selectEdges(const wchar_t* prompt)
{
    hostWrite(prompt);
    kods_name ss{};
    std::vector<std::pair<KoGePoint3d, KoGePoint3d>> edges;
    if (koedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != KoRes::kNorm)
        return edges;
    for (const KoDbObjectId& id : takeSelectionIds(ss)) {
        // The pointer is typed to lines, so another kind of entity fails to open and drops out of
        // the edges without a message.
        KoDbObjectPointer<KoDbLine> l(id, KoDb::kForRead);
        if (l.openStatus() == Kova::eOk)
            edges.emplace_back(l->startPoint(), l->endPoint());
    }
    return edges;
}

// Where along the line from a to b (its parameter, 0 at a and 1 at b) the edge crosses it in
// the plan; extendLine takes the line beyond its ends. False when they do not cross.
bool crossingParam(const KoGePoint3d& a, const KoGePoint3d& b, const std::pair<KoGePoint3d, KoGePoint3d>& edge,
                   bool extendLine, double& t)
{
    // Solves a + t * r = edge.first + u * s with plan cross products. With a (0,0), b (10,0) and
    // an edge from (4,-1) to (4,1), denom is 10 * 2 = 20, t is 8 / 20 = 0.4 and u is 10 / 20 =
    // 0.5, so they cross at x = 4.
    const double rx = b.x - a.x, ry = b.y - a.y;
    const double sx = edge.second.x - edge.first.x, sy = edge.second.y - edge.first.y;
    const double denom = rx * sy - ry * sx;
    // Parallel lines have no single crossing and would divide by zero below. This also covers a
    // line or edge of no length in the plan, and a line tested against itself when it was selected
    // as an edge too.
    if (std::fabs(denom) < 1e-12)
        return false;
    const double qx = edge.first.x - a.x, qy = edge.first.y - a.y;
    t = (qx * sy - qy * sx) / denom;
    const double u = (qx * ry - qy * rx) / denom;
    constexpr double eps = 1e-12;
    // The edge is bounded by its own ends even when extendLine is set; only the picked line may be
    // taken further.
    if (u < -eps || u > 1 + eps)
        return false;
    return extendLine || (t >= -eps && t <= 1 + eps);
}

// The line picked for a trim or an extension, with where along it the pick lies; false when the
// user is done.
bool pickLine(const wchar_t* prompt, KoDbObjectId& id, double& pickT, KoGePoint3d& a, KoGePoint3d& b)
{
    kods_name en{};
    kods_point pick{};
    // Enter, cancel and a pick that hits nothing end the picking alike, because anything but kNorm
    // returns false.
    if (koedEntSel(prompt, en, pick) != KoRes::kNorm || kodbGetObjectId(id, en) != Kova::eOk)
        return false;
    KoDbObjectPointer<KoDbLine> l(id, KoDb::kForRead);
    if (l.openStatus() != Kova::eOk) {
        hostWrite(L"\nOnly lines can be trimmed or extended.\n");
        // A null id with a true result means "wrong kind of object, ask again"; forEachPickedLine
        // skips the callback for it and prompts once more.
        id.setNull();
        return true;
    }
    a = l->startPoint();
    b = l->endPoint();
    const KoGePoint3d p = fromUcs(pick);
    const KoGeVector3d d = b - a;
    // Projects the pick onto the line, so it need not lie exactly on it: for a line from (0,0) to
    // (10,0), a pick at (7,0.2) gives 70 / 100 = 0.7. A line of no length gets 0 instead of a
    // division by zero.
    pickT = d.lengthSqrd() > 0 ? (p - a).dotProduct(d) / d.lengthSqrd() : 0;
    return true;
}

using Edges = std::vector<std::pair<KoGePoint3d, KoGePoint3d>>;
using PickedLine = std::function<void(const Edges&, const KoDbObjectId&, double pickT, const KoGePoint3d& a,
                                      const KoGePoint3d& b)>;

// Asks for the edges, then for lines until the user is done: each line picked goes to fn with
// its ends and where along it the pick lies.
void forEachPickedLine(const wchar_t* edgesPrompt, const wchar_t* linePrompt, const PickedLine& fn)
{
    if (!currentDrawing())
        return;
    // The edge ends are copied once, before the loop, and each pick is tested against these same
    // values.
    const Edges edges = selectEdges(edgesPrompt);
    if (edges.empty())
        return;
    for (;;) {
        KoDbObjectId id;
        double pickT = 0;
        KoGePoint3d a, b;
        if (!pickLine(linePrompt, id, pickT, a, b))
            return;
        if (!id.isNull())
            fn(edges, id, pickT, a, b);
    }
}

// A piece of the curve, added beside it as an entity of its own with its properties; the
// drawing takes the piece, or it is deleted.
void appendPiece(const KoDbObjectId& curveId, KoDbEntity* piece)
{
    // Takes ownership of piece whatever happens. The curve is opened for read, so a caller that
    // has it open for write must close it first, or the open fails and the piece is deleted.
    KoDbObjectPointer<KoDbEntity> l(curveId, KoDb::kForRead);
    if (l.openStatus() != Kova::eOk) {
        delete piece;
        return;
    }
    const KoDbObjectId owner = l->ownerId();
    piece->setPropertiesFrom(l.object());
    l.close();
    KoDbObjectPointer<KoDbBlockTableRecord> block(owner, KoDb::kForWrite);
    // Until the append succeeds the database does not own the piece, so it is deleted here; after
    // that it must be closed and not deleted.
    if (block.openStatus() != Kova::eOk || block->appendKoDbEntity(piece) != Kova::eOk) {
        delete piece;
        return;
    }
    piece->close();
}

} // namespace

// Lines are stretched end by end, while other entities either move whole or stay. The entities are
// found before the base point is asked for, so an empty window ends the command early.
void cmdStretch()
{
    if (!currentDrawing())
        return;
    KoGePoint3d c1, c2, from, to;
    if (askPoint(L"\nSpecify first corner of the crossing window: ", c1) != KoAsk::kValue ||
        askPoint(L"\nSpecify opposite corner: ", c2, &c1) != KoAsk::kValue)
        return;
    // The corners may be picked in either order; sorting them gives Window the lower and upper
    // bounds it relies on.
    const Window w{KoGePoint3d(std::min(c1.x, c2.x), std::min(c1.y, c2.y), 0),
                   KoGePoint3d(std::max(c1.x, c2.x), std::max(c1.y, c2.y), 0)};
    const std::vector<KoDbObjectId> ids = crossing(c1, c2);
    if (ids.empty()) {
        hostWrite(L"\nNothing found to stretch.\n");
        return;
    }
    if (askPoint(L"\nSpecify base point: ", from) != KoAsk::kValue ||
        askPoint(L"\nSpecify second point: ", to, &from) != KoAsk::kValue)
        return;
    const KoGeVector3d move = to - from;
    const KoGeMatrix3d shift = KoGeMatrix3d::translation(move);
    for (const KoDbObjectId& id : ids) {
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        if (ent.openStatus() != Kova::eOk)
            continue;
        if (auto* line = KoDbLine::cast(ent.object())) {
            // The ends inside the window decide what moves. With a window from x = 0 to 5 and a
            // move of 2 along x, a line from x = 3 to 10 becomes one from 5 to 10. A line that
            // merely passes through, with both ends outside, is left alone although the crossing
            // selection found it.
            const bool s = w.holds(line->startPoint()), e = w.holds(line->endPoint());
            if (!s && !e)
                continue;
            // Entities are opened for read and upgraded once it is known that they change, so the
            // untouched ones are not opened for write.
            if (ent->upgradeOpen() != Kova::eOk)
                continue;
            if (s && e) {
                line->transformBy(shift);
            } else if (s) {
                line->setStartPoint(line->startPoint() + move);
            } else {
                line->setEndPoint(line->endPoint() + move);
            }
            continue;
        }
        // Anything else moves when the window holds all of it.
        KoDbExtents ext;
        // The crossing selection also returns entities that are partly outside; those, and ones
        // whose extents cannot be had, stay where they are.
        if (ent->getGeomExtents(ext) != Kova::eOk || !w.holds(ext.minPoint()) || !w.holds(ext.maxPoint()))
            continue;
        if (ent->upgradeOpen() == Kova::eOk)
            ent->transformBy(shift);
    }
}

// Both points are brought onto the curve and put in order along it, then one of three cases
// applies: the gap touches the start, touches the end, or lies between and splits the curve in
// two.
void cmdBreak()
{
    if (!currentDrawing())
        return;
    kods_name en{};
    kods_point pick{};
    if (koedEntSel(L"\nSelect a line or an arc to break: ", en, pick) != KoRes::kNorm)
        return;
    KoDbObjectId id;
    if (kodbGetObjectId(id, en) != Kova::eOk)
        return;
    KoGePoint3d p1, p2;
    if (askPoint(L"\nSpecify first break point: ", p1) != KoAsk::kValue ||
        askPoint(L"\nSpecify second break point: ", p2, &p1) != KoAsk::kValue)
        return;
    KoDbObjectPointer<KoDbCurve> curve(id, KoDb::kForWrite);
    auto* line = KoDbLine::cast(curve.object());
    auto* arc = KoDbArc::cast(curve.object());
    if (curve.openStatus() != Kova::eOk || (!line && !arc)) {
        hostWrite(L"\nOnly lines and arcs can be broken.\n");
        return;
    }
    KoGePoint3d start, end, a, b;
    curve->getStartPoint(start);
    curve->getEndPoint(end);
    // The points asked for may lie off the curve. The nearest points on it are used instead, which
    // also gives getParamAtPoint a point on the curve to work from.
    curve->getClosestPointTo(p1, a);
    curve->getClosestPointTo(p2, b);
    double ta = 0, tb = 0;
    curve->getParamAtPoint(a, ta);
    curve->getParamAtPoint(b, tb);
    // From here on a comes before b along the curve, whichever was picked first. On a line from x
    // = 0 to 10, picks at 7 and then 3 leave a at 3 and b at 7, so the pieces kept are 0 to 3 and
    // 7 to 10.
    if (ta > tb) {
        std::swap(ta, tb);
        std::swap(a, b);
    }
    const double tol = KoGeContext::gTol.equalPoint();
    const bool atStart = a.distanceTo(start) <= tol, atEnd = b.distanceTo(end) <= tol;
    // Refuses a gap of no length, and also one reaching from end to end, which would leave no
    // curve to keep.
    if (b.distanceTo(a) <= tol || (atStart && atEnd)) {
        hostWrite(L"\nThe break points take nothing out of the curve.\n");
        return;
    }
    // The parameters of an arc are its angles.
    auto keepFrom = [&](const KoGePoint3d& p, double t) { line ? line->setStartPoint(p) : arc->setStartAngle(t); };
    auto keepTo = [&](const KoGePoint3d& p, double t) { line ? line->setEndPoint(p) : arc->setEndAngle(t); };
    // A gap that begins at the start just shortens the curve from that side, so no second piece is
    // built.
    if (atStart) {
        keepFrom(b, tb);
        return;
    }
    if (atEnd) {
        keepTo(a, ta);
        return;
    }
    // The curve keeps the piece before the gap; the piece after it becomes a curve of its own,
    // added once the curve has changed.
    KoDbEntity* rest = line ? static_cast<KoDbEntity*>(new KoDbLine(b, end))
                            : new KoDbArc(arc->center(), arc->normal(), arc->radius(), tb, arc->endAngle());
    // Must follow the building of rest, which reads the arc's end angle; shortening the arc first
    // would give the second piece the wrong end.
    keepTo(a, ta);
    // Releases the write open so that appendPiece can open the same curve for read to get its
    // owner and properties.
    curve.close();
    appendPiece(id, rest);
}

// Takes out the stretch around the pick, between the nearest cuts on its two sides. Cuts at 0.2,
// 0.4 and 0.9 with a pick at 0.5 remove 0.4 to 0.9: the line keeps 0 to 0.4 and a new line covers
// 0.9 to 1.
void cmdTrim()
{
    forEachPickedLine(L"\nSelect cutting edges:\n", L"\nSelect a line to trim: ",
                      [](const Edges& edges, const KoDbObjectId& id, double pickT, const KoGePoint3d& a,
                         const KoGePoint3d& b) {
                          // The cuts on either side of the pick.
                          double lo = -1, hi = 2;
                          // lo and hi begin outside the range 0 to 1, so a side without a cut
                          // keeps its -1 or 2 and fails the cutBefore or cutAfter test.
                          for (const auto& edge : edges) {
                              double t = 0;
                              if (!crossingParam(a, b, edge, false, t))
                                  continue;
                              if (t < pickT && t > lo)
                                  lo = t;
                              if (t > pickT && t < hi)
                                  hi = t;
                          }
                          // A cut that falls on an end of the line does not count, since trimming
                          // to it would take away nothing there or leave a line of no length.
                          const bool cutBefore = lo > 1e-9, cutAfter = hi < 1 - 1e-9;
                          if (!cutBefore && !cutAfter) {
                              hostWrite(L"\nThe line does not cross a cutting edge.\n");
                              return;
                          }
                          // One of these points is meaningless when its side has no cut; the
                          // branches below use a point only where its flag is set.
                          const KoGePoint3d pLo = a + (b - a) * lo, pHi = a + (b - a) * hi;
                          // A cut in two: the piece beyond joins the drawing first, then the line
                          // keeps the piece before it.
                          if (cutBefore && cutAfter)
                              appendPiece(id, new KoDbLine(pHi, b));
                          // Opened for write after appendPiece has finished, because that call
                          // reads the same line for its owner and properties.
                          KoDbObjectPointer<KoDbLine> l(id, KoDb::kForWrite);
                          if (l.openStatus() != Kova::eOk)
                              return;
                          if (cutBefore)
                              l->setEndPoint(pLo);
                          else
                              l->setStartPoint(pHi);
                      });
}

// The half of the line in which the pick lies chooses the end to move; the other end stays put.
void cmdExtend()
{
    forEachPickedLine(L"\nSelect boundary edges:\n", L"\nSelect a line to extend: ",
                      [](const Edges& edges, const KoDbObjectId& id, double pickT, const KoGePoint3d& a,
                         const KoGePoint3d& b) {
                          const bool atEnd = pickT >= 0.5;
                          // The start value is farther out than a real crossing is expected to be,
                          // so the first one ahead replaces it: the smallest t wins past the end,
                          // the largest below 0 before the start.
                          double best = atEnd ? 1e300 : -1e300;
                          bool found = false;
                          for (const auto& edge : edges) {
                              double t = 0;
                              if (!crossingParam(a, b, edge, true, t))
                                  continue;
                              // Crossings on the line itself or at its end are passed over, so a
                              // line already touching a boundary goes on to the next. For a line
                              // from x = 0 to 10 picked near its end, edges at 15 and 20 give t =
                              // 1.5 and 2, and the end moves to 15.
                              if (atEnd ? (t > 1 + 1e-9 && t < best) : (t < -1e-9 && t > best)) {
                                  best = t;
                                  found = true;
                              }
                          }
                          if (!found) {
                              hostWrite(L"\nNo boundary edge lies ahead of the line.\n");
                              return;
                          }
                          KoDbObjectPointer<KoDbLine> l(id, KoDb::kForWrite);
                          if (l.openStatus() != Kova::eOk)
                              return;
                          const KoGePoint3d to = a + (b - a) * best;
                          if (atEnd)
                              l->setEndPoint(to);
                          else
                              l->setStartPoint(to);
                      });
}

namespace {

// A copy joins the space of the object it copies, keeping the object's properties.
bool appendBeside(KoDbObjectId original, KoDbEntity* copy)
{
    // Stays null when the original cannot be opened; the open of the space then fails and is
    // reported below.
    KoDbObjectId owner;
    {
        KoDbObjectPointer<KoDbEntity> e(original, KoDb::kForRead);
        if (e.openStatus() == Kova::eOk)
            owner = e->ownerId();
    }
    KoDbObjectPointer<KoDbBlockTableRecord> space(owner, KoDb::kForWrite);
    Kova::ErrorStatus es = space.openStatus();
    if (es == Kova::eOk)
        es = space->appendKoDbEntity(copy);
    if (es != Kova::eOk) {
        // The copy belongs to this function from the call on: it is deleted on failure and closed
        // after a successful append, so the caller must not touch it again.
        delete copy;
        reportFailure(L"The copy could not be added", es);
        return false;
    }
    copy->close();
    return true;
}

// The copy of a line, circle or arc at distance d on the side of `side`; null for other objects
// and for a circle or arc too small to shrink by d.
KoDbEntity* offsetCopy(const KoDbEntity* ent, double d, const KoGePoint3d& side, const wchar_t*& why)
{
    // The message is set before the first return, so a caller that gets null has text to print.
    why = L"Only lines, circles and arcs can be offset.";
    if (const auto* line = KoDbLine::cast(ent)) {
        // Turning the direction by 90 degrees gives the normal, which is flipped if it points away
        // from side. For a line from (0,0) to (10,0) and side (3,-5), the normal (0,1) has product
        // -5 and becomes (0,-1); with d = 2 the copy lies at y = -2.
        KoGeVector3d along = line->endPoint() - line->startPoint();
        KoGeVector3d across(-along.y, along.x, 0);
        if (across.isZeroLength())
            return nullptr;
        across = across.normal();
        if ((side - line->startPoint()).dotProduct(across) < 0)
            across = -across;
        KoDbEntity* copy = nullptr;
        if (ent->getTransformedCopy(KoGeMatrix3d::translation(across * d), copy) != Kova::eOk)
            return nullptr;
        return copy;
    }
    KoGePoint3d centre;
    double r;
    if (const auto* c = KoDbCircle::cast(ent))
        centre = c->center(), r = c->radius();
    else if (const auto* a = KoDbArc::cast(ent))
        centre = a->center(), r = a->radius();
    else
        return nullptr;
    // A side point outside the circle grows it, one inside or on it shrinks it. With r = 5 and d =
    // 2, a point 8 from the centre gives 7 and a point 3 away gives 3; with d = 6 the inner result
    // is -1 and is refused.
    const double to = side.distanceTo(centre) > r ? r + d : r - d;
    if (!(to > 0)) {
        why = L"The offset distance is larger than the radius on that side.";
        return nullptr;
    }
    // Cloning keeps the properties, the centre and an arc's angles, leaving just the radius to
    // change.
    auto* copy = KoDbEntity::cast(ent->clone());
    if (!copy)
        return nullptr;
    if (auto* c = KoDbCircle::cast(copy))
        c->setRadius(to);
    else if (auto* a = KoDbArc::cast(copy))
        a->setRadius(to);
    return copy;
}

} // namespace

// One distance serves for the whole run, and objects are offset one after another until a prompt
// is left unanswered. An object that cannot be offset prints the reason and the loop goes on.
void cmdOffset()
{
    if (!currentDrawing())
        return;
    double d = 0;
    // Zero and negative input is refused because offsetCopy takes the direction from the side
    // point and needs d as a plain positive length.
    if (askDistance(L"\nSpecify offset distance: ", d, nullptr, KoRsg::kNoZero | KoRsg::kNoNeg) != KoAsk::kValue)
        return;
    for (;;) {
        kods_name en{};
        kods_point pt{};
        int rc = koedEntSel(L"\nSelect object to offset or <exit>: ", en, pt);
        if (rc != KoRes::kNorm)
            return;
        KoDbObjectId id;
        kodbGetObjectId(id, en);
        KoGePoint3d side;
        if (askPoint(L"\nSpecify point on side to offset: ", side) != KoAsk::kValue)
            return;
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        if (ent.openStatus() != Kova::eOk)
            continue;
        const wchar_t* why = nullptr;
        KoDbEntity* copy = offsetCopy(ent.object(), d, side, why);
        // Closed before the append, since appendBeside opens the same entity again by its id.
        ent.close();
        if (!copy) {
            hostWrite(std::wstring(L"\n") + why + L"\n");
            continue;
        }
        appendBeside(id, copy);
    }
}

// Both kinds of array are reduced to a list of transforms, and one loop at the end applies each of
// them to each selected object. The originals fill the first place, so they get no transform.
void cmdArray()
{
    if (!currentDrawing())
        return;
    kods_name ss{};
    if (koedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != KoRes::kNorm)
        return;
    std::vector<KoDbObjectId> ids = takeSelectionIds(ss);
    std::wstring kind;
    KoAsk a = askKeyword(L"\nEnter the type of array [Rectangular/Polar] <Rectangular>: ", L"Rectangular Polar", kind);
    if (a == KoAsk::kStop)
        return;
    std::vector<KoGeMatrix3d> places; // one per copy
    auto count = [](const wchar_t* prompt, int& n) {
        // koedInitGet holds for the next input call only, so it is repeated inside the lambda for
        // rows and for columns.
        koedInitGet(KoRsg::kNoZero | KoRsg::kNoNeg, nullptr);
        int rc = koedGetInt(prompt, &n);
        if (rc == KoRes::kNone)
            n = 1;
        return rc == KoRes::kNorm || rc == KoRes::kNone;
    };
    if (a == KoAsk::kNone || kind == L"Rectangular") {
        int rows = 1, cols = 1;
        if (!count(L"\nEnter the number of rows (---) <1>: ", rows) ||
            !count(L"\nEnter the number of columns (|||) <1>: ", cols))
            return;
        double dy = 0, dx = 0;
        // Asked only when there is more than one row. Negative distances are let through and build
        // the array downwards, or to the left in the case of columns.
        if (rows > 1 && askDistance(L"\nEnter the distance between rows: ", dy, nullptr, KoRsg::kNoZero) != KoAsk::kValue)
            return;
        if (cols > 1 && askDistance(L"\nSpecify the distance between columns: ", dx, nullptr, KoRsg::kNoZero) != KoAsk::kValue)
            return;
        // Row 0, column 0 is where the originals stand, so 3 rows and 4 columns give 11
        // transforms; 1 by 1 gives none.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (r || c)
                    places.push_back(KoGeMatrix3d::translation(KoGeVector3d(c * dx, r * dy, 0)));
    } else {
        KoGePoint3d centre;
        if (askPoint(L"\nSpecify center point of array: ", centre) != KoAsk::kValue)
            return;
        int items = 0;
        // There is no default number of items, so kNoNull turns Enter away. The number includes
        // the originals.
        koedInitGet(KoRsg::kNoZero | KoRsg::kNoNeg | KoRsg::kNoNull, nullptr);
        if (koedGetInt(L"\nEnter the number of items in the array: ", &items) != KoRes::kNorm)
            return;
        // Degrees as a number: a full turn must not read as no turn at all.
        double degrees = 360;
        int rc = koedGetReal(L"\nSpecify the angle to fill (+=ccw, -=cw) <360>: ", &degrees);
        if (rc == KoRes::kNone)
            degrees = 360;
        else if (rc != KoRes::kNorm)
            return;
        // No koedInitGet precedes the angle prompt, so zero is checked here by hand; the negated
        // comparison also turns away a value that is not a number.
        if (!(std::fabs(degrees) > 0) || std::fabs(degrees) > 360) {
            hostWrite(L"\nThe angle to fill lies between -360 and 360, not 0.\n");
            return;
        }
        const double fill = degrees * std::numbers::pi / 180;
        // A full circle places the last item one step before the first.
        const bool full = std::fabs(std::fabs(fill) - 2 * std::numbers::pi) < 1e-9;
        // Six items over 360 degrees are 60 apart, because a seventh would land on the first. Five
        // items over 180 degrees are 45 apart, with the last one at the full 180. A single item
        // skips the division by items - 1.
        const double step = items > 1 ? fill / (full ? items : items - 1) : 0;
        for (int i = 1; i < items; ++i)
            places.push_back(KoGeMatrix3d::rotation(i * step, KoGeVector3d::kZAxis, centre));
    }
    int made = 0;
    for (const KoGeMatrix3d& m : places)
        for (KoDbObjectId id : ids) {
            KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
            KoDbEntity* copy = nullptr;
            if (ent.openStatus() != Kova::eOk || ent->getTransformedCopy(m, copy) != Kova::eOk || !copy)
                continue;
            ent.close();
            if (appendBeside(id, copy))
                ++made;
        }
    // Counts the copies that really joined the drawing; objects that could not be opened,
    // transformed or appended are left out.
    hostWrite(L"\n" + std::to_wstring(made) + L" copies made.\n");
}

} // namespace kohost
