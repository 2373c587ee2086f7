// Grips of the pick-first set, GRIPLIST and the grip edit commands.
#include "ed/KoEdGrips.h"

#include "KoCmdSupport.h"
#include "KoFormat.h"
#include "KoHost.h"
#include "KoResbuf.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "commands/KoHostCommands.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbTransactionManager.h"
#include "db/entities/KoDbArc.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbMText.h"
#include "db/entities/KoDbPoint.h"
#include "db/entities/KoDbPolyline.h"
#include "db/entities/KoDbText.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdInputParser.h"
#include "ed/KoEdIo.h"
#include "ed/KoEdSysVars.h"
#include "ed/jig/KoEdView.h"
#include "ed/jig/KoGiTransientManager.h"
#include "gi/KoGiWorldDraw.h"
#include "ed/select/KoEdSelection.h"
#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePlane.h"
#include "rx/KoRxDynamicLinker.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <optional>

KORX_DEFINE(KoDbGripPointsPE, KoRxObject)

Kova::ErrorStatus KoDbGripPointsPE::getGripPoints(const KoDbEntity*, double, int, const KoGeVector3d&,
                                                  std::vector<std::unique_ptr<KoEdGripData>>&) const
{
    // The base class adds no grips and reports success, so an extension that does not override
    // this leaves its objects without grips.
    return Kova::eOk;
}

KoEdGripData::~KoEdGripData() = default;

// Called when the grip turns hot. A result of eNotApplicable tells cmdGripEdit that the click
// already did the work; other failures refuse the drag.
Kova::ErrorStatus KoEdGripData::beginDrag()
{
    // Starts the cursor on the grip, so no direction is left over from an earlier drag and
    // typeValue refuses a number until the cursor has moved.
    m_cursor = m_point;
    return Kova::eOk;
}

// Records the cursor for typeValue and returns the point where the edit would land. An override
// may return another point, and callers use the returned one.
KoGePoint3d KoEdGripData::drag(const KoGePoint3d& cursor)
{
    m_cursor = cursor;
    return cursor;
}

// A typed number is a distance from the grip toward the cursor, as a CAD host takes it.
Kova::ErrorStatus KoEdGripData::typeValue(double value, KoGePoint3d& at)
{
    const KoGeVector3d toward = m_cursor - m_point;
    // Without a direction the distance has no meaning, and normalizing a zero vector would give no
    // usable one.
    if (toward.isZeroLength() || !std::isfinite(value))
        return Kova::eInvalidInput;
    // With the grip at (0,0,0), the cursor at (3,4,0) and a value of 10, the direction is
    // (0.6,0.8,0) and the point (6,8,0). A negative value goes away from the cursor.
    at = m_point + toward.normal() * value;
    return Kova::eOk;
}

namespace kohost {

namespace {

using Grips = std::vector<std::unique_ptr<KoEdGripData>>;

// A grip of a host entity: which of the entity's points it is.
class KoEdPlainGrip : public KoEdGripData {
public:
    KoEdPlainGrip(const KoGePoint3d& p, const wchar_t* kind, int index) : KoEdGripData(p, kind), m_index(index) {}
    Kova::ErrorStatus stretch(KoDbEntity* entity, const KoGePoint3d& to) override;

private:
    // Its meaning depends on the entity's type. getGripPoints hands the number out and stretch
    // reads it back, so the two must change together.
    int m_index;
};

Kova::ErrorStatus moveBy(KoDbEntity* e, const KoGeVector3d& d)
{
    return e->transformBy(KoGeMatrix3d::translation(d));
}

// The angle of p about an arc's centre, in the arc's plane.
double angleOnArc(const KoDbArc* arc, const KoGePoint3d& p)
{
    // Both points go through the inverse of the arc's coordinate system, so the angle is right for
    // an arc in a tilted plane too. With the centre at local (2,2) and p at (2,5), atan2(3,0)
    // gives a quarter turn.
    KoGeMatrix3d ecs;
    arc->getEcs(ecs);
    const KoGePoint3d local = ecs.inverse() * p;
    const KoGePoint3d c = ecs.inverse() * arc->center();
    return std::atan2(local.y - c.y, local.x - c.x);
}

Kova::ErrorStatus KoEdPlainGrip::stretch(KoDbEntity* e, const KoGePoint3d& to)
{
    // The displacement is measured from the grip's original point, not from the last cursor
    // position, so it is the whole shift of the edit.
    const KoGeVector3d d = to - m_point;
    if (auto* line = KoDbLine::cast(e)) {
        // Index 0 is the start and 2 the end; the middle grip, 1, moves the whole line.
        if (m_index == 0)
            return line->setStartPoint(to);
        if (m_index == 2)
            return line->setEndPoint(to);
        return moveBy(e, d);
    }
    if (auto* arc = KoDbArc::cast(e)) {
        // The end grips change only their angle, the middle grip changes the radius about a fixed
        // centre, and the centre grip moves the arc.
        switch (m_index) {
        case 0:
            return arc->setStartAngle(angleOnArc(arc, to));
        case 1:
            // Landing exactly on the centre would give a radius of 0, so it is refused and the arc
            // keeps its size.
            return arc->center().distanceTo(to) > 0 ? arc->setRadius(arc->center().distanceTo(to)) : Kova::eInvalidInput;
        case 2:
            return arc->setEndAngle(angleOnArc(arc, to));
        default:
            return moveBy(e, d);
        }
    }
    if (auto* circle = KoDbCircle::cast(e)) {
        if (m_index == 0)
            return moveBy(e, d);
        // Any quadrant grip sets the radius to the distance from the centre, whichever of the four
        // it is.
        const double r = circle->center().distanceTo(to);
        return r > 0 ? circle->setRadius(r) : Kova::eInvalidInput;
    }
    if (auto* pl = KoDbPolyline::cast(e)) {
        KoGeMatrix3d ecs;
        pl->getEcs(ecs);
        const KoGeMatrix3d toLocal = ecs.inverse();
        const unsigned n = pl->numVerts();
        // Moves one vertex by d. The point is read in world coordinates but stored as a 2D point
        // of the polyline's plane, so the sum is converted back and its local z dropped: a drag
        // out of the plane is flattened into it.
        auto shift = [&](unsigned i) {
            KoGePoint3d w;
            if (pl->getPointAt(i, w) != Kova::eOk)
                return Kova::eInvalidIndex;
            const KoGePoint3d local = toLocal * (w + d);
            return pl->setPointAt(i, KoGePoint2d(local.x, local.y));
        };
        // Even numbers are vertices, odd ones the middles of the segments after them.
        const unsigned v = static_cast<unsigned>(m_index / 2);
        // Index 4 is vertex 2 and moves that vertex alone.
        if (m_index % 2 == 0)
            return shift(v);
        // A middle grip moves both ends of its segment by the same amount, which keeps its length
        // and direction. In a closed polyline of 3 vertices, index 5 moves vertex 2 and then
        // vertex (2+1) % 3 = 0.
        Kova::ErrorStatus es = shift(v);
        return es == Kova::eOk ? shift((v + 1) % n) : es;
    }
    return moveBy(e, d);
}

// Supplies the grips of the host's own entity types. The kind text is for display; the index is
// what decides how KoEdPlainGrip::stretch treats the entity.
class KoDbHostGripPointsPE : public KoDbGripPointsPE {
public:
    Kova::ErrorStatus getGripPoints(const KoDbEntity* e, double, int, const KoGeVector3d&, Grips& grips) const override
    {
        auto add = [&](const KoGePoint3d& p, const wchar_t* kind, int index) {
            grips.push_back(std::make_unique<KoEdPlainGrip>(p, kind, index));
        };
        if (auto* line = KoDbLine::cast(e)) {
            add(line->startPoint(), L"end", 0);
            add(line->startPoint() + (line->endPoint() - line->startPoint()) * 0.5, L"mid", 1);
            add(line->endPoint(), L"end", 2);
        } else if (auto* arc = KoDbArc::cast(e)) {
            // The points are found by parameter, at the start, halfway and at the end. For
            // parameters 0 to 180 degrees they lie at 0, 90 and 180.
            double s = 0, t = 0;
            KoGePoint3d p;
            arc->getStartParam(s);
            arc->getEndParam(t);
            for (int k = 0; k < 3; ++k)
                if (arc->getPointAtParam(s + (t - s) * k / 2, p) == Kova::eOk)
                    add(p, k == 1 ? L"mid" : L"end", k);
            add(arc->center(), L"center", 3);
        } else if (auto* circle = KoDbCircle::cast(e)) {
            add(circle->center(), L"center", 0);
            // Quadrants sit at quarters of the parameter range and take the indices 1 to 4, as 0
            // is the centre.
            double s = 0, t = 0;
            KoGePoint3d p;
            circle->getStartParam(s);
            circle->getEndParam(t);
            for (int q = 0; q < 4; ++q)
                if (circle->getPointAtParam(s + (t - s) * q / 4, p) == Kova::eOk)
                    add(p, L"quadrant", q + 1);
        } else if (auto* pl = KoDbPolyline::cast(e)) {
            const unsigned n = pl->numVerts();
            // Vertex i has index 2i and the middle of the segment after it 2i+1, so the index
            // tells the segment even where some middle grips are left out.
            for (unsigned i = 0; i < n; ++i) {
                KoGePoint3d p, q;
                pl->getPointAt(i, p);
                add(p, L"vertex", static_cast<int>(2 * i));
                double bulge = 0;
                pl->getBulgeAt(i, bulge);
                const bool last = i + 1 == n;
                // No middle grip follows the last vertex of an open polyline, a lone vertex, or an
                // arc segment, whose chord midpoint would not lie on the curve.
                if ((last && !pl->isClosed()) || n < 2 || bulge != 0)
                    continue;
                // The segment after the last vertex of a closed polyline runs back to vertex 0.
                pl->getPointAt(last ? 0 : i + 1, q);
                add(p + (q - p) * 0.5, L"mid", static_cast<int>(2 * i + 1));
            }
        } else if (auto* text = KoDbText::cast(e)) {
            add(text->position(), L"insertion", 0);
        } else if (auto* mtext = KoDbMText::cast(e)) {
            add(mtext->location(), L"insertion", 0);
        } else if (auto* ref = KoDbBlockReference::cast(e)) {
            add(ref->position(), L"insertion", 0);
        } else if (auto* point = KoDbPoint::cast(e)) {
            add(point->position(), L"node", 0);
        }
        // A type without a branch above yields no grips and still counts as success.
        return Kova::eOk;
    }
};

// ---- what is shown ----

void endHover();

// A hovered grip may be a module's: it ends before the module's code goes.
class KoEdGripUnloadWatch : public KoRxDLinkerReactor {
public:
    void rxAppWillBeUnloaded(const wchar_t*) override { endHover(); }
};

// The session's grip state, reached through ga(): the hover at the command prompt, and the edit
// that editGrip sets up and cmdGripEdit reads.
struct GripArea : KoHostArea {
    ~GripArea() override
    {
        // The dynamic linker is touched only while the host exists and is not shutting down.
        // Otherwise the reactor is left alone, as the linker may no longer be there.
        if (watching && KoHost::exists() && !KoHost::shuttingDown())
            korxDynamicLinker()->removeReactor(&unloadWatch);
    }
    std::unique_ptr<KoDbHostGripPointsPE> pe;
    KoEdGripUnloadWatch unloadWatch;
    bool watching = false;
    // The grip under the resting cursor at Command: (its number), and the grips it belongs to.
    int hovered = 0;
    // Kept for as long as the hover lasts, because these objects own the grip that must later be
    // told that the hover ended.
    std::vector<KoEdShownGrip> hoveredGrips;
    // The edit in progress.
    std::vector<KoEdShownGrip>* grips = nullptr;
    // 0-based index into *grips, unlike hovered, which counts from 1 and uses 0 for none.
    size_t hot = 0;
    // The Mode the next grip command runs in; the space bar advances it before that command ends.
    int mode = 0;
    // Set by cmdGripEdit when it left for the next mode, and cleared by editGrip before each run.
    bool stepped = false;
};

GripArea& ga() { return KoHost::instance().area<GripArea>(); }

std::vector<KoDbObjectId> pickFirstIds()
{
    resbuf* set = nullptr;
    std::vector<KoDbObjectId> ids;
    if (koedSSGetFirst(&set, nullptr) == KoRes::kNorm && set) {
        // The ids are taken out before the list is released, since the selection's name lives in
        // that list.
        ids = takeSelectionIds(set->resval.rlname);
        koutRelRb(set);
    }
    return ids;
}

// Formats a world point in the user's coordinate system, matching the coordinates that
// parsePointUcs accepts.
std::wstring pointText(const KoGePoint3d& world)
{
    kods_point u;
    toUcs(world, u);
    return lengthText(u[0]) + L"," + lengthText(u[1]) + L"," + lengthText(u[2]);
}

// The grip within GRIPSIZE pixels of the point on screen; 0 for none, else its number.
size_t gripAt(const std::vector<KoEdShownGrip>& grips, const KoGePoint3d& world)
{
    const KoGeMatrix3d toScreen = worldToDisplay();
    const KoGePoint3d at = toScreen * world;
    // Half the width of the pick square, in display units. With GRIPSIZE 5 and a pixel size of 0.1
    // it is 0.5, so a grip is hit up to 0.5 away on either axis.
    const double box = sysvarInt(L"GRIPSIZE", 5) * pixelSize();
    for (size_t i = 0; i < grips.size(); ++i) {
        // Compares x and y on the display only, so depth along the view does not matter. Where
        // grips overlap, the first in the list wins, not the nearest.
        const KoGePoint3d g = toScreen * grips[i].data->point();
        if (std::abs(g.x - at.x) <= box && std::abs(g.y - at.y) <= box)
            return i + 1;
    }
    return 0;
}

// Tells the hovered grip that the hover is over, then drops the whole set. The call must come
// before the clear, which destroys the grip; with nothing hovered it only resets.
void endHover()
{
    GripArea& a = ga();
    if (a.hovered > 0 && static_cast<size_t>(a.hovered) <= a.hoveredGrips.size())
        a.hoveredGrips[static_cast<size_t>(a.hovered) - 1].data->endHover();
    a.hovered = 0;
    a.hoveredGrips.clear();
}

void writeLines(const wchar_t* label, const std::vector<std::wstring>& lines)
{
    for (const std::wstring& l : lines)
        hostWrite(std::wstring(L"\n") + label + L": " + l);
    if (!lines.empty())
        hostWrite(L"\n");
}

// ---- the edit ----

// The hot grip's dimensions on screen while it is dragged.
class KoEdGripDimensionsShown : public KoGiDrawable {
public:
    // Registers this very object with the transient manager. Without a manager, or when it
    // refuses, m_shown stays false and the later calls do nothing.
    explicit KoEdGripDimensionsShown(KoEdGripData* grip) : m_grip(grip)
    {
        if (KoGiTransientManager* tm = kogiGetTransientManager())
            m_shown = tm->addTransient(this, kKoGiDirectShortTerm, 0, KoArray<int>());
    }
    // Takes the drawable off the screen before it dies, since the manager was given its address.
    ~KoEdGripDimensionsShown() override
    {
        if (m_shown)
            if (KoGiTransientManager* tm = kogiGetTransientManager())
                tm->eraseTransient(this, KoArray<int>());
    }
    // A copy would share m_shown without having been registered itself, and its destructor would
    // then erase a transient that was never added.
    KoEdGripDimensionsShown(const KoEdGripDimensionsShown&) = delete;
    KoEdGripDimensionsShown& operator=(const KoEdGripDimensionsShown&) = delete;
    void update()
    {
        if (m_shown)
            if (KoGiTransientManager* tm = kogiGetTransientManager())
                tm->updateTransient(this, KoArray<int>());
    }
    bool isPersistent() const override { return false; }
    void setGsNode(KoGsNode* node) override { m_node = node; }
    KoGsNode* gsNode() const override { return m_node; }

protected:
    std::uint32_t subSetAttributes(KoGiDrawableTraits*) override { return 0; }
    bool subWorldDraw(KoGiWorldDraw* wd) override
    {
        // The grip draws its own dimensions at each redraw, so update() only has to ask for a new
        // one after the drag changes.
        m_grip->drawDimensions(wd);
        return true;
    }
    void subViewportDraw(KoGiViewportDraw*) override {}

private:
    // Not owned: the grip belongs to the list being edited and must outlive this object.
    KoEdGripData* m_grip;
    KoGsNode* m_node = nullptr;
    bool m_shown = false;
};

// The order is also the order in which the space bar steps, and it indexes the three tables below.
// kModes is the count, so a new mode needs an entry in each table.
enum Mode { kStretch, kMove, kRotate, kScale, kMirror, kModes };
constexpr const wchar_t* kModeCommand[kModes] = {L"GRIP_STRETCH", L"GRIP_MOVE", L"GRIP_ROTATE", L"GRIP_SCALE",
                                                 L"GRIP_MIRROR"};
constexpr const wchar_t* kModeTitle[kModes] = {L"STRETCH", L"MOVE", L"ROTATE", L"SCALE", L"MIRROR"};
constexpr const wchar_t* kModeAsk[kModes] = {L"stretch point", L"move point", L"rotation angle", L"scale factor",
                                             L"second point"};

// Where the drag stands: the grip's point for a stretch, else the transform of the selection.
struct Drag {
    KoEdGripData* grip = nullptr;
    Mode mode = kStretch;
    KoGePoint3d base;
    // Empty until a cursor move, a point or an accepted number sets it; Enter then has nothing to
    // land unless value is set.
    std::optional<KoGePoint3d> at;  // the point the edit lands on
    // Takes precedence over at in transformOf, which is why a later cursor move or point clears
    // it.
    std::optional<double> value;    // a typed angle (radians) or factor
    // The last lines printed, kept so that showFeedback prints again only when they differ.
    std::vector<std::wstring> shownDimensions;
    std::wstring shownBadge;
};

// The unit vector that rotation and mirroring use as their axis; a view without a direction falls
// back to the world z axis.
KoGeVector3d viewDir()
{
    KoGeVector3d d = currentView().viewDirection();
    return d.isZeroLength() ? KoGeVector3d(0, 0, 1) : d.normal();
}

// The transform the other modes apply to the whole selection; false when it is degenerate.
bool transformOf(const Drag& d, KoGeMatrix3d& m)
{
    // Rotation and mirroring work in the plane of the screen, so the same drag gives another
    // result in another view.
    const KoGeVector3d normal = viewDir();
    switch (d.mode) {
    case kMove:
        if (!d.at)
            return false;
        m = KoGeMatrix3d::translation(*d.at - d.base);
        return true;
    case kRotate: {
        double angle = 0;
        if (d.value) {
            angle = *d.value;
        } else if (d.at && !(*d.at - d.base).isZeroLength()) {
            // Angles count from the world x axis projected onto the view plane. When the view
            // looks straight along x that projection vanishes, and a perpendicular of the normal
            // stands in.
            KoGeVector3d ref = KoGeVector3d(1, 0, 0).orthoProject(normal);
            if (ref.isZeroLength())
                ref = normal.perpVector();
            // Only the part of the drag in the view plane counts. In a top view with the base at
            // the origin, a cursor at (0,5,0) gives a quarter turn.
            angle = ref.angleTo((*d.at - d.base).orthoProject(normal), normal);
        } else {
            return false;
        }
        m = KoGeMatrix3d::rotation(angle, normal, d.base);
        return true;
    }
    case kScale: {
        // Without a typed factor, the distance from the base is the factor itself: a cursor 2.5
        // units away scales by 2.5.
        const double f = d.value ? *d.value : d.at ? d.base.distanceTo(*d.at) : 0.0;
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // factors.
        if (!(f > 0) || !std::isfinite(f))
            return false;
        m = KoGeMatrix3d::scaling(f, d.base);
        return true;
    }
    case kMirror: {
        if (!d.at || (*d.at - d.base).isZeroLength())
            return false;
        // The mirror plane holds the line from base to cursor and the view direction. In a top
        // view with the base at the origin and the cursor at (1,0,0), the product is (0,-1,0), so
        // (2,3,0) lands on (2,-3,0).
        const KoGeVector3d across = (*d.at - d.base).crossProduct(normal);
        // A drag straight along the view direction shows as a point on screen and defines no
        // mirror line.
        if (across.isZeroLength())
            return false;
        m = KoGeMatrix3d::mirroring(KoGePlane(d.base, across.normal()));
        return true;
    }
    default:
        return false;
    }
}

// Prints what changed on screen: the grip's dimensions, and its badge the first time it shows.
void showFeedback(Drag& d, KoEdGripDimensionsShown* onScreen = nullptr)
{
    // Dimensions and badges come from the hot grip, which takes part in the edit only during a
    // stretch.
    if (d.mode != kStretch)
        return;
    std::vector<std::wstring> dims = d.grip->dimensions();
    if (dims != d.shownDimensions) {
        d.shownDimensions = dims;
        writeLines(L"Dimension", dims);
    }
    if (onScreen)
        onScreen->update();
    std::wstring badge = d.grip->badge();
    // A badge that disappears is recorded too, without a message, so that it is announced again
    // when it comes back.
    if (badge != d.shownBadge) {
        d.shownBadge = badge;
        if (!badge.empty())
            hostWrite(L"\nBadge: " + badge + L"\n");
    }
}

bool parsePointUcs(const std::wstring& text, KoGePoint3d& world)
{
    double last[3], p[3];
    lastPointUcs(last);
    // The parser works in the user's coordinate system with the last point and ELEVATION as
    // context, so the result is turned into world coordinates afterwards. On false, world is
    // untouched.
    if (!KoEdInputParser::parsePoint(text, last, sysvarReal(L"ELEVATION", 0.0), p))
        return false;
    world = ucsToWorld() * KoGePoint3d(p[0], p[1], p[2]);
    return true;
}

// A typed number: a length for a stretch or a move, an angle for a rotation, a factor for a scale.
bool typed(Drag& d, const std::wstring& text)
{
    double v = 0;
    // False from here on means the text is no number for this mode, and the caller asks again. A
    // number that is refused still returns true, as its message has been written.
    if (d.mode == kStretch && d.grip->valueIsAngle()) {
        if (!KoEdInputParser::parseAngle(text, v))
            return false;
    } else if (d.mode == kRotate) {
        if (!KoEdInputParser::parseAngle(text, v))
            return false;
        d.value = v;
        return true;
    } else if (!KoEdInputParser::parseDistance(text, v)) {
        return false;
    }
    if (d.mode == kScale) {
        if (v > 0)
            d.value = v;
        else
            hostWrite(L"\nThe value was refused: a scale factor must be above 0.\n");
        return true;
    }
    KoGePoint3d at;
    // In a stretch the grip itself turns the number into a point, so a grip can give its value
    // another meaning or refuse it.
    Kova::ErrorStatus es = d.mode == kStretch ? d.grip->typeValue(v, at) : Kova::eOk;
    if (d.mode != kStretch) {
        // The other modes put the point v units from the base toward the last cursor position.
        // With the base at (0,0,0), the cursor at (0,2,0) and 5 typed, it is (0,5,0). Without a
        // cursor move there is no direction and the value is refused.
        const KoGeVector3d toward = (d.at ? *d.at : d.base) - d.base;
        es = toward.isZeroLength() ? Kova::eInvalidInput : Kova::eOk;
        if (es == Kova::eOk)
            at = d.base + toward.normal() * v;
    }
    if (es == Kova::eOk) {
        d.at = at;
        if (d.mode == kStretch)
            hostWrite(L"\nGrip: " + pointText(at) + L"\n");
    } else if (es == Kova::eNotApplicable)
        hostWrite(L"\nThe grip takes no typed value.\n");
    else
        hostWrite(L"\nThe value was refused (" + std::wstring(kovaErrorStatusText(es)) + L").\n");
    return true;
}

// The edit lands: the hot grip's object stretches, or the selection takes the transform.
void apply(Drag& d, const std::vector<KoEdShownGrip>& grips, const KoDbObjectId& hotEntity)
{
    if (d.mode == kStretch) {
        if (!d.at)
            return;
        // The object is opened for writing only now, not during the drag, so that transparent
        // commands and monitors do not find it held open.
        KoDbObjectPointer<KoDbEntity> e(hotEntity, KoDb::kForWrite);
        if (e.openStatus() != Kova::eOk) {
            reportFailure(L"The grip's object could not be changed", e.openStatus());
            return;
        }
        if (Kova::ErrorStatus es = d.grip->stretch(e.object(), *d.at))
            reportFailure(L"The stretch was refused", es);
        return;
    }
    KoGeMatrix3d m;
    if (!transformOf(d, m)) {
        hostWrite(L"\nNothing to do: the edit is degenerate.\n");
        return;
    }
    std::vector<KoDbObjectId> done;
    for (const KoEdShownGrip& g : grips) {
        // An object has an entry for each of its grips, so a line appears three times; without
        // this check it would be moved three times.
        if (std::find(done.begin(), done.end(), g.entity) != done.end())
            continue;
        done.push_back(g.entity);
        KoDbObjectPointer<KoDbEntity> e(g.entity, KoDb::kForWrite);
        // One object that cannot be opened or changed does not stop the others.
        if (e.openStatus() != Kova::eOk || e->transformBy(m) != Kova::eOk)
            hostWrite(L"\nAn object of the selection could not be changed.\n");
    }
}

// One grip edit command: reads the drag until a point, Enter, eXit, the space bar or ^C.
void cmdGripEdit()
{
    GripArea& a = ga();
    // The command does nothing unless editGrip has set up the list, for instance when its name is
    // typed at the prompt.
    if (!a.grips || a.hot >= a.grips->size()) {
        hostWrite(L"\nNo grip is hot: pick a grip of the selection first.\n");
        return;
    }
    std::vector<KoEdShownGrip>& grips = *a.grips;
    const KoDbObjectId hotEntity = grips[a.hot].entity;
    // A grip may change its object before the edit lands (a click, a typed value its object takes
    // itself): a cancelled edit takes all of it back, however the command is left.
    class EditTransaction {
    public:
        explicit EditTransaction(KoApDocument* doc)
            : m_doc(doc), m_db(doc ? doc->database() : nullptr), m_tm(m_db ? m_db->transactionManager() : nullptr),
              m_exceptions(std::uncaught_exceptions())
        {
            // The depth is recorded only when a transaction really started; 0 later means there is
            // nothing to end.
            if (m_tm && m_tm->startTransaction())
                m_depth = m_tm->numActiveTransactions();
        }
        // What ending the edit throws on a normal way out reaches the caller; while the command's
        // own exception unwinds it, what taking the edit back throws gives way to that one.
        ~EditTransaction() noexcept(false)
        {
            // Nothing to take back in a drawing the edit closed.
            if (m_depth == 0 || !kodocManager()->isOpen(m_doc) || m_doc->database() != m_db ||
                m_tm->numActiveTransactions() != m_depth)
                return;
            // Compares with the count taken at construction, so an edit begun while another
            // exception was already unwinding is still ended normally.
            if (std::uncaught_exceptions() > m_exceptions) {
                try {
                    m_tm->abortTransaction();
                } catch (...) {
                }
            } else if (m_cancelled) {
                m_tm->abortTransaction();
            } else {
                m_tm->endTransaction();
            }
        }
        EditTransaction(const EditTransaction&) = delete;
        EditTransaction& operator=(const EditTransaction&) = delete;
        void cancel() { m_cancelled = true; }

    private:
        KoApDocument* m_doc;
        KoDbDatabase* m_db;
        KoDbTransactionManager* m_tm;
        int m_exceptions;
        int m_depth = 0;
        bool m_cancelled = false;
    } transaction(curDoc());
    // Declared after the transaction, so everything below is destroyed first and the transaction
    // ends last.
    Drag d;
    d.grip = grips[a.hot].data.get();
    d.mode = static_cast<Mode>(a.mode);
    // The grip's point is the base of the move, rotation, scale and mirror line. It stays the same
    // for each mode the space bar steps to.
    d.base = d.grip->point();
    if (d.mode == kStretch) {
        const Kova::ErrorStatus es = d.grip->beginDrag();
        // Leaving here does not cancel the transaction, so what the grip changed in its object is
        // kept. endDrag is not called, since no drag began.
        if (es == Kova::eNotApplicable) {
            hostWrite(L"\nThe grip acted on its object.\n"); // a click was all it takes
            return;
        }
        if (es != Kova::eOk) {
            reportFailure(L"The grip cannot be dragged", es);
            return;
        }
    }
    // The drag's dimensions show as the grip turns hot.
    std::optional<KoEdGripDimensionsShown> onScreen;
    if (d.mode == kStretch)
        onScreen.emplace(d.grip);
    showFeedback(d, onScreen ? &*onScreen : nullptr);
    bool landed = false;
    const KoEdInputParser parser(L"eXit");
    const std::wstring prompt = std::wstring(L"\n** ") + kModeTitle[d.mode] + L" **\nSpecify " + kModeAsk[d.mode] +
                                L" or [eXit]: ";
    std::wstring shown = prompt;
    // Marks the requests for input as part of a grip edit, for as long as hintScope lives.
    KoEdRequestHint hint;
    hint.gripEdit = true;
    KoEdRequestHintScope hintScope(std::move(hint));
    while (true) {
        std::wstring line;
        // No answer at all is treated like a cancel: the loop ends and the transaction is taken
        // back.
        if (!readAnswer(shown, line)) {
            markCommandCancelled();
            transaction.cancel();
            break;
        }
        // Restores the full prompt, since an event in the previous round may have emptied it.
        shown = prompt;
        const KoEdInputParser::Line l = parser.classify(line);
        if (l.kind == KoEdInputParser::Kind::kCancel) {
            markCommandCancelled();
            transaction.cancel();
            break;
        }
        if (l.kind == KoEdInputParser::Kind::kKeyword)
            break;
        if (l.kind == KoEdInputParser::Kind::kEmpty) {
            // Enter accepts the last cursor position or typed value. With neither, the command
            // ends and nothing is applied.
            landed = d.at.has_value() || d.value.has_value();
            break;
        }
        if (l.kind == KoEdInputParser::Kind::kEvent) {
            const std::wstring& name = l.event.name;
            const std::wstring key = toUpper(l.event.args);
            if (name == L"move") {
                KoGePoint3d cursor;
                dispatchInputEvent(l.event); // point monitors see the cursor as well
                if (!parsePointUcs(l.event.args, cursor)) {
                    hostWrite(L"\nA cursor move needs a point.\n");
                    continue;
                }
                // The newer input wins: a value typed earlier would otherwise hide the cursor in
                // transformOf.
                d.value.reset();
                // A stretch stores what the grip returns, which may differ from the cursor; the
                // other modes take the cursor as it is.
                d.at = d.mode == kStretch ? d.grip->drag(cursor) : cursor;
                showFeedback(d, onScreen ? &*onScreen : nullptr);
            } else if (name == L"key" && key == L"TAB") {
                if (d.mode == kStretch && d.grip->nextDimension())
                    showFeedback(d, onScreen ? &*onScreen : nullptr);
                else
                    hostWrite(L"\nNo other dimension to go to.\n");
            } else if (name == L"key" && key == L"SPACE") {
                // Steps to the next mode and wraps from mirror, 4, back to stretch, 0. The command
                // then ends without landing, and the loop in editGrip starts the next one.
                a.mode = (d.mode + 1) % kModes;
                a.stepped = true;
                break;
            } else if (!dispatchInputEvent(l.event)) {
                hostWrite(L"\nNothing takes the event \"" + name + L"\" here.\n");
            }
            // The next read comes without a prompt, so a stream of cursor moves does not repeat it
            // each time.
            shown.clear();
            continue;
        }
        // "'NAME" runs a transparent command (TRANSIENTS, a PLOT of the drag), then the edit goes on.
        if (l.text.size() > 1 && l.text[0] == L'\'') {
            std::wstring name = l.text.substr(1);
            // Leading "_" and "." are dropped before the lookup, so "'_.TRANSIENTS" finds
            // TRANSIENTS.
            while (!name.empty() && (name[0] == L'_' || name[0] == L'.'))
                name.erase(0, 1);
            KoEdCommandStack* stack = koedCommandStack();
            // A local name is tried first and a global one only when that finds nothing.
            KoEdCommand* cmd = stack->lookupLocalCmd(name.c_str());
            if (!cmd)
                cmd = stack->lookupGlobalCmd(name.c_str());
            // Only a command flagged transparent may run inside the edit; any other name is
            // reported and the prompt repeated.
            if (cmd && (cmd->commandFlags() & Kova::kTransparent)) {
                runCommand(cmd, true);
                hostWrite(L"\nResuming " + std::wstring(kModeCommand[d.mode]) + L".");
                continue;
            }
            hostWrite(L"\nNo transparent command \"" + name + L"\".\n");
            continue;
        }
        KoGePoint3d p;
        // Points are tried before numbers, so only text that is no point reaches typed().
        if (parsePointUcs(l.text, p)) {
            d.value.reset();
            d.at = d.mode == kStretch ? d.grip->drag(p) : p;
            // Unlike a cursor move, a given point ends the edit at once.
            landed = true;
            break;
        }
        if (!typed(d, l.text)) {
            hostWrite(L"\nPoint, number or keyword required.\n");
            continue;
        }
        showFeedback(d, onScreen ? &*onScreen : nullptr);
        // In a stretch a typed value sets the landing point and the loop goes on, so that Enter,
        // or another value, can follow. In the other modes the value ends the edit.
        if (d.mode != kStretch) {
            landed = true;
            break;
        }
    }
    if (landed)
        apply(d, grips, hotEntity);
    // Comes after apply, so the grip still holds its drag state while the object changes. The
    // argument is true when the edit did not land.
    if (d.mode == kStretch)
        d.grip->endDrag(!landed);
}

// Runs the grip edit of grip `hot` (0-based), mode after mode while the space bar steps them.
void editGrip(std::vector<KoEdShownGrip>& grips, size_t hot)
{
    KoApDocument* doc = curDoc();
    if (!doc)
        return;
    // The hover ends first, so that the grip is not told of a drag while a hover is still open on
    // it.
    endHover();
    // The grip turns hot under the host's own lock, as a CAD host takes it for grip edits.
    if (kodocManager()->lockDocument(doc, KoAp::kWrite, L"#GRIP_EDIT", L"#GRIP_EDIT", false) != Kova::eOk) {
        hostWrite(L"\n*The drawing is locked: the grip cannot be edited.*\n");
        return;
    }
    // Undoes the setup on every way out, exceptions included. The lock is released only if the
    // document is still open, as a command run during the edit may have closed it.
    struct Unlock {
        KoApDocument* doc;
        ~Unlock()
        {
            if (kodocManager()->isOpen(doc))
                kodocManager()->unlockDocument(doc);
            // The list belongs to the caller and dies soon after; a pointer left here would let a
            // later grip command reach freed grips.
            ga().grips = nullptr;
        }
    } unlock{doc};
    GripArea& a = ga();
    a.grips = &grips;
    a.hot = hot;
    a.mode = kStretch;
    do {
        // Cleared before every run, so that the loop goes on only if this very command was left by
        // the space bar.
        a.stepped = false;
        // Each mode runs as a command of its own, looked up by name. A missing command or a failed
        // run ends the whole edit.
        KoEdCommand* cmd = koedCommandStack()->lookupGlobalCmd(kModeCommand[a.mode]);
        if (!cmd || runCommand(cmd, false) != Kova::eOk)
            break;
    } while (a.stepped && kodocManager()->isOpen(doc));
}

void cmdGriplist()
{
    if (!currentDrawing())
        return;
    if (sysvarInt(L"PICKFIRST", 1) == 0 || sysvarInt(L"GRIPS", 1) == 0) {
        hostWrite(L"\nGrips are not shown (PICKFIRST or GRIPS is 0).\n");
        return;
    }
    // The grips are computed afresh, in the order that the "grip" event uses, so a number printed
    // here picks the same grip while the selection stays the same.
    const std::vector<KoEdShownGrip> grips = selectionGrips();
    if (grips.empty()) {
        hostWrite(L"\nNo grips: the selection is empty or its objects have none.\n");
        return;
    }
    for (size_t i = 0; i < grips.size(); ++i) {
        const KoEdShownGrip& g = grips[i];
        KoRxClass* cls = g.entity.objectClass();
        hostWrite(formatWide(L"\n%3d  #%s  %s  %s  %s", static_cast<int>(i + 1), g.entity.handle().ascii().c_str(),
                             cls && cls->name() ? cls->name() : L"?", g.data->kind().c_str(),
                             pointText(g.data->point()).c_str()));
    }
    hostWrite(L"\n");
}

} // namespace

// Builds new grips at every call and hands them to the caller, who owns them. An object that
// cannot be opened, has no extension or fails to give its grips is passed over.
std::vector<KoEdShownGrip> selectionGrips()
{
    std::vector<KoEdShownGrip> shown;
    if (sysvarInt(L"PICKFIRST", 1) == 0 || sysvarInt(L"GRIPS", 1) == 0)
        return shown;
    const double pixel = pixelSize();
    const int size = sysvarInt(L"GRIPSIZE", 5);
    for (const KoDbObjectId& id : pickFirstIds()) {
        // Open for reading only while its grips are gathered; the stored id lets apply open the
        // object again for writing.
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
        if (e.openStatus() != Kova::eOk)
            continue;
        // Asks the object for the extension, so a class with its own supplies its own grips
        // instead of the host's.
        auto* pe = KoDbGripPointsPE::cast(e->queryX(KoDbGripPointsPE::desc()));
        if (!pe)
            continue;
        Grips grips;
        if (pe->getGripPoints(e.object(), pixel, size, viewDir(), grips) != Kova::eOk)
            continue;
        // Null entries are skipped, and grip numbers count only what is shown.
        for (auto& g : grips)
            if (g)
                shown.push_back(KoEdShownGrip{id, std::move(g)});
    }
    return shown;
}

void endGripHover() { endHover(); }

// True means that the text picked a grip and an edit was run; false leaves the text to the caller,
// having done nothing with it.
bool gripAtCommandPrompt(const std::wstring& text)
{
    KoGePoint3d p;
    if (text.empty() || text[0] == L'#' || !parsePointUcs(text, p))
        return false;
    std::vector<KoEdShownGrip> grips = selectionGrips();
    const size_t n = gripAt(grips, p);
    if (n == 0)
        return false;
    // The local list lives until the edit is over, as the grip commands reach it through a
    // pointer. gripAt counts from 1 and editGrip from 0.
    editGrip(grips, n - 1);
    return true;
}

// True means that the event was used up. A "grip" event is used up even when it names no grip, as
// the message has been written.
bool gripEventAtCommandPrompt(const std::wstring& name, const std::wstring& args)
{
    if (name == L"grip") {
        std::vector<KoEdShownGrip> grips = selectionGrips();
        int n = 0;
        KoGePoint3d p;
        size_t which = 0;
        // A whole number within the list picks by number, so "2" is the second grip; other text,
        // or a number out of range, is tried as a point, so "2,3" picks by position.
        if (KoEdInputParser::parseInteger(args, n) && n > 0 && static_cast<size_t>(n) <= grips.size())
            which = static_cast<size_t>(n);
        else if (parsePointUcs(args, p))
            which = gripAt(grips, p);
        if (which == 0) {
            hostWrite(L"\nNo grip \"" + args + L"\" in the selection.\n");
            return true;
        }
        editGrip(grips, which - 1);
        return true;
    }
    if (name != L"move")
        return false;
    KoGePoint3d p;
    if (!parsePointUcs(args, p))
        return false;
    std::vector<KoEdShownGrip> grips = selectionGrips();
    const size_t n = gripAt(grips, p);
    GripArea& a = ga();
    // Nothing changes while the cursor rests on the same grip number or stays off all grips, so
    // the hover is announced once.
    if (static_cast<int>(n) == a.hovered)
        return false;
    // The old hover ends before the new set replaces it, since the replacement destroys the old
    // grips.
    endHover();
    if (n == 0)
        return false;
    // The set moves into the area to outlive this call. From here on the grip must be reached
    // through hoveredGrips, as the local list has given it up.
    a.hoveredGrips = std::move(grips);
    a.hovered = static_cast<int>(n);
    KoEdGripData* g = a.hoveredGrips[n - 1].data.get();
    hostWrite(formatWide(L"\nGrip %d hovered.", static_cast<int>(n)));
    const std::wstring tip = g->toolTip();
    if (!tip.empty())
        hostWrite(L"\nTooltip: " + tip);
    hostWrite(L"\n");
    writeLines(L"Dimension", g->hover());
    return false; // the move goes on to the other observers of the cursor
}

// The extension and the reactor are added once, however often this runs; the commands are
// registered on every call.
void registerGripCommands()
{
    GripArea& a = ga();
    if (!a.pe) {
        a.pe = std::make_unique<KoDbHostGripPointsPE>();
        // Attached to the base entity class, so that derived entities without an extension of
        // their own find it. The class gets a bare pointer while the area keeps ownership.
        KoDbEntity::desc()->addX(KoDbGripPointsPE::desc(), a.pe.get());
    }
    if (!a.watching) {
        korxDynamicLinker()->addReactor(&a.unloadWatch);
        a.watching = true;
    }
    KoEdCommandStack* stack = koedCommandStack();
    stack->addCommand(kHostCommandGroup, L"GRIPLIST", L"GRIPLIST", Kova::kModal, cmdGriplist);
    // All five modes share one function, which tells them apart by the mode in the area and not by
    // the command's name.
    for (const wchar_t* name : kModeCommand)
        stack->addCommand(kHostCommandGroup, name, name, Kova::kModal, cmdGripEdit);
}

} // namespace kohost
