// Transforms, extents and explosion of the plain entities.
#include "KoHost.h"
#include "db/KoDbExtents.h"
#include "db/KoDbMemoryFiler.h"
#include "db/entities/KoDb3dPolyline.h"
#include "db/entities/KoDbArc.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbEllipse.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbMText.h"
#include "db/entities/KoDbPolyline.h"
#include "db/entities/KoDbText.h"
#include "ge/KoGeMatrix3d.h"

#include "entity_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

namespace {

using namespace entitytest;

// Checks plain entities against values worked out by hand: their boxes, transforms, exploded
// pieces, crossings and polyline vertex widths. The box cases are rows of a table, and each row
// holds a factory instead of an entity, so the test body can reset the host first and build the
// entity afterwards. The other tests build what they need in place, on the stack or behind a
// unique_ptr, and no entity here joins a database. Pieces that explode hands back belong to the
// test, which deletes them itself.
struct ExtentsCase {
    const char* name;
    std::function<KoDbEntity*()> make;
    KoGePoint3d lo, hi;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExtentsCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ExtentsCase& c, std::ostream* os)
{
    *os << c.name;
}

class Extents : public ::testing::TestWithParam<ExtentsCase> {};

TEST_P(Extents, BoxHugsTheGeometry)
{
    kohost::KoHost::reset();
    // The factory gives up ownership of a bare pointer, and the unique_ptr frees the entity even
    // when an assertion below leaves the test early.
    std::unique_ptr<KoDbEntity> e(GetParam().make());
    KoDbExtents ext;
    ASSERT_EQ(e->getGeomExtents(ext), Kova::eOk);
    expectNear(ext.minPoint(), GetParam().lo);
    expectNear(ext.maxPoint(), GetParam().hi);
}

KoDbPolyline* bulgedPolyline()
{
    // 0,0 to 4,0 as a half circle, counter-clockwise: it bulges below.
    auto* p = new KoDbPolyline();
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means 4 * atan(1) = 180
    // degrees. The chord is 4 long, so the radius is 2 and the lowest point is 2,-2, which is
    // where the box of this polyline ends.
    p->addVertexAt(0, KoGePoint2d(0, 0), 1);
    p->addVertexAt(1, KoGePoint2d(4, 0));
    return p;
}

// The tilted circle has its normal along x, so its box is flat in x and runs from 0 to 2 in y and
// z. Case names contain spaces, which gtest does not accept in test names, hence the name
// generator at the end.
INSTANTIATE_TEST_SUITE_P(
    Entities, Extents,
    ::testing::Values(
        // An arc from 45 to 135 degrees reaches the top of its circle only.
        ExtentsCase{
            "arc",
            [] { return new KoDbArc(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 1), 2, kPi / 4, 3 * kPi / 4); },
            {-std::sqrt(2.0), std::sqrt(2.0), 0},
            {std::sqrt(2.0), 2, 0}},
        ExtentsCase{"circle in a tilted plane",
                    [] { return new KoDbCircle(KoGePoint3d(1, 1, 1), KoGeVector3d(1, 0, 0), 1); },
                    {1, 0, 0},
                    {1, 2, 2}},
        ExtentsCase{"ellipse turned 90 degrees",
                    [] {
                        // The major axis is given as a half length of 3 along y. The ratio 0.5
                        // makes the minor one 1.5 along x, so a box that ignored the axis
                        // direction would come out 3 wide and 1.5 high on each side.
                        return new KoDbEllipse(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 1),
                                               KoGeVector3d(0, 3, 0), 0.5);
                    },
                    {-1.5, -3, 0},
                    {1.5, 3, 0}},
        ExtentsCase{"polyline with a bulge", [] { return bulgedPolyline(); }, {0, -2, 0}, {4, 0, 0}}),
    [](const auto& info) { return underscored(info.param.name); });

TEST(EntityTransform, ArcKeepsItsSweepUnderRotationAndMirror)
{
    kohost::KoHost::reset();
    KoDbArc arc(KoGePoint3d(1, 0, 0), KoGeVector3d(0, 0, 1), 1, 0, kPi / 2);
    KoGePoint3d s0, e0;
    // The turn is about the origin and not about the arc's centre, so the centre moves too, from
    // 1,0 to 0,1. The start 2,0 goes to 0,2 and the end 1,1 goes to -1,1.
    ASSERT_EQ(arc.transformBy(KoGeMatrix3d::rotation(kPi / 2, KoGeVector3d(0, 0, 1))), Kova::eOk);
    arc.getStartPoint(s0);
    arc.getEndPoint(e0);
    expectNear(s0, {0, 2, 0});
    expectNear(e0, {-1, 1, 0});
    // Mirrored in the YZ plane the ends swap sides but stay its ends.
    ASSERT_EQ(
        arc.transformBy(KoGeMatrix3d::mirroring(KoGePlane(KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0)))),
        Kova::eOk);
    arc.getStartPoint(s0);
    arc.getEndPoint(e0);
    expectNear(s0, {0, 2, 0});
    expectNear(e0, {1, 1, 0});
    // After the mirror the centre is 0,1 and the arc runs clockwise from 0,2 to 1,1 as seen from
    // +z. Read counter-clockwise about the old normal, the same two ends would span 270 degrees,
    // so this check catches a normal that was not turned over with the arc.
    EXPECT_NEAR(arc.totalAngle(), kPi / 2, 1e-12);
}

TEST(EntityTransform, CirclesRefuseStretchingEllipsesTakeIt)
{
    kohost::KoHost::reset();
    // A default matrix is the identity, so changing one diagonal cell gives a stretch along a
    // single axis.
    KoGeMatrix3d stretch;
    stretch(0, 0) = 2; // x doubled
    KoDbCircle c(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 1), 1);
    EXPECT_EQ(c.transformBy(stretch), Kova::eCannotScaleNonUniformly);
    // A refused transform must leave the circle as it was.
    EXPECT_EQ(c.radius(), 1);

    // Ratio 1 makes this a quarter of a unit circle. Doubling x gives half axes 2 and 1, hence the
    // ratio 0.5, and the quarter still runs from the major axis to the minor one.
    KoDbEllipse e(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 1), KoGeVector3d(1, 0, 0), 1, 0, kPi / 2);
    ASSERT_EQ(e.transformBy(stretch), Kova::eOk);
    EXPECT_NEAR(e.majorAxis().length(), 2, 1e-12);
    EXPECT_NEAR(e.radiusRatio(), 0.5, 1e-12);
    KoGePoint3d s, end;
    e.getStartPoint(s);
    e.getEndPoint(end);
    expectNear(s, {2, 0, 0});
    expectNear(end, {0, 1, 0});
    // A stretch that turns the axes: the image's axes are found again.
    KoDbEllipse f(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 1), KoGeVector3d(2, 0, 0), 0.5);
    KoGeMatrix3d shear;
    // The half axes 2,0 and 0,1 are carried to 2,0 and 1,1. Their dot product is 2, so they are no
    // longer perpendicular and cannot serve as the axes of the result.
    shear(0, 1) = 1; // x += y
    ASSERT_EQ(f.transformBy(shear), Kova::eOk);
    EXPECT_NEAR(f.majorAxis().dotProduct(f.minorAxis()), 0, 1e-9);
    // The point tested is the image of parameter 0.3 on the old ellipse. Only the status is
    // checked, because the new axes lie elsewhere and the same point may have another parameter.
    double t;
    // Every point of the sheared ellipse lies on the new one.
    EXPECT_EQ(f.getParamAtPoint(KoGePoint3d(2 * std::cos(0.3) + std::sin(0.3), std::sin(0.3), 0), t),
              Kova::eOk);
}

TEST(EntityTransform, PolylineKeepsBulgesAndScalesWidths)
{
    kohost::KoHost::reset();
    std::unique_ptr<KoDbPolyline> p(bulgedPolyline());
    p->setWidthsAt(0, 1, 1);
    // The right-hand factor acts first: the lift by 5 is then doubled to 10. In the other order
    // the elevation would be 5. The radius of the half circle grows from 2 to 4, which gives the
    // lower edge at -4.
    ASSERT_EQ(p->transformBy(KoGeMatrix3d::scaling(2) * KoGeMatrix3d::translation(KoGeVector3d(0, 0, 5))),
              Kova::eOk);
    EXPECT_NEAR(p->elevation(), 10, 1e-12);
    KoDbExtents ext;
    p->getGeomExtents(ext);
    expectNear(ext.minPoint(), {0, -4, 10});
    expectNear(ext.maxPoint(), {8, 0, 10});
    double s, e;
    p->getWidthsAt(0, s, e);
    EXPECT_EQ(s, 2);
    // Stretching y alone would turn the half circle into half an ellipse, which a bulge cannot
    // describe, so the polyline has to refuse.
    KoGeMatrix3d stretch;
    stretch(1, 1) = 3;
    EXPECT_EQ(p->transformBy(stretch), Kova::eCannotScaleNonUniformly);
}

TEST(EntityExplode, PolylineGivesLinesAndArcsWithItsProperties)
{
    kohost::KoHost::reset();
    KoDbPolyline p;
    p.addVertexAt(0, KoGePoint2d(0, 0));
    // A bulge belongs to the segment that leaves its vertex, so this one shapes the side from 4,0
    // to 4,4.
    p.addVertexAt(1, KoGePoint2d(4, 0), 1);
    p.addVertexAt(2, KoGePoint2d(4, 4));
    p.addVertexAt(3, KoGePoint2d(4, 4)); // zero-length segment: dropped
    // Closing adds a segment from the last vertex back to the first. That makes four segments, and
    // three pieces remain once the zero-length one is dropped.
    p.setClosed(true);
    p.setColorIndex(3);
    KoRxObjectArray parts;
    ASSERT_EQ(p.explode(parts), Kova::eOk);
    ASSERT_EQ(parts.length(), 3);
    auto* l0 = KoDbLine::cast(parts[0]);
    auto* a1 = KoDbArc::cast(parts[1]);
    auto* l2 = KoDbLine::cast(parts[2]);
    ASSERT_TRUE(l0 && a1 && l2);
    expectNear(l0->endPoint(), {4, 0, 0});
    expectNear(a1->center(), {4, 2, 0});
    EXPECT_NEAR(a1->radius(), 2, 1e-12);
    // The half circle bulges to the right of 4,0 -> 4,4.
    KoGePoint3d mid;
    // An arc's parameter is its angle, so 90 degrees past the start is the middle of this 180
    // degree arc. The point tells the arc from its mirror image, which has the same ends, centre
    // and radius.
    a1->getPointAtParam(a1->startAngle() + kPi / 2, mid);
    expectNear(mid, {6, 2, 0});
    expectNear(l2->startPoint(), {4, 4, 0});
    expectNear(l2->endPoint(), {0, 0, 0});
    for (KoRxObject* o : parts) {
        // Each piece carries the colour of the polyline it came from.
        EXPECT_EQ(KoDbEntity::cast(o)->colorIndex(), 3);
        delete o;
    }
}

TEST(EntityExplode, MultilineTextGivesOneTextPerLine)
{
    kohost::KoHost::reset();
    KoDbMText m;
    m.setLocation(KoGePoint3d(0, 10, 0));
    m.setTextHeight(1);
    // The braces and the font code are formatting and must not show up in the pieces, while \P
    // starts a new line. The change of font inside the first line must not split it into two
    // texts.
    m.setContents(L"{\\fArial;first} line\\Psecond");
    KoRxObjectArray parts;
    ASSERT_EQ(m.explode(parts), Kova::eOk);
    ASSERT_EQ(parts.length(), 2);
    auto* t0 = KoDbText::cast(parts[0]);
    auto* t1 = KoDbText::cast(parts[1]);
    ASSERT_TRUE(t0 && t1);
    EXPECT_EQ(t0->textString(), L"first line");
    EXPECT_EQ(t1->textString(), L"second");
    // Top-left attachment: the first baseline one height below the top.
    expectNear(t0->position(), {0, 9, 0});
    EXPECT_LT(t1->position().y, t0->position().y);
    for (KoRxObject* o : parts)
        delete o;
}

TEST(EntityText, JustifiedTextFollowsItsAlignmentPoint)
{
    kohost::KoHost::reset();
    KoDbText t(KoGePoint3d(0, 0, 0), L"ABCD", 1);
    // The mode has to be set before the alignment point, because left-justified text refuses one,
    // as the end of this test shows.
    ASSERT_EQ(t.setHorizontalMode(KoDb::kTextRight), Kova::eOk);
    ASSERT_EQ(t.setAlignmentPoint(KoGePoint3d(10, 0, 0)), Kova::eOk);
    // Four characters of 0.6 x height end at the alignment point.
    expectNear(t.position(), {10 - 2.4, 0, 0});
    // The text turns about its alignment point, which stays at 10,0. The start of the text, 2.4 to
    // the left before, ends up 2.4 below.
    t.setRotation(kPi / 2);
    expectNear(t.position(), {10, -2.4, 0});
    KoDbText left(KoGePoint3d(1, 1, 0), L"x");
    EXPECT_EQ(left.setAlignmentPoint(KoGePoint3d(5, 5, 0)), Kova::eNotApplicable);
}

} // namespace

namespace {

std::unique_ptr<KoDbPolyline> polylineThrough(const std::vector<KoGePoint2d>& pts)
{
    auto p = std::make_unique<KoDbPolyline>();
    // The index equals the number of vertices so far, so each call appends. Bulge and both widths
    // are given as 0, which keeps the default widths out of it.
    for (unsigned i = 0; i < pts.size(); ++i)
        p->addVertexAt(i, pts[i], 0, 0, 0);
    return p;
}

} // namespace

// Coordinates whose products overflow a double (a damaged drawing's) cross where they meet, and
// never give a point of no number.
TEST(EntityIntersect, FarOutLinesCrossWhereTheyMeet)
{
    // At a scale of 1e228 a product of two coordinates is about 1e456, far above the largest
    // double of about 1.8e308, and a difference of two such infinities is not a number. The last
    // row repeats the slanted one at scale 1, so an ordinary failure can be told from an overflow.
    const struct {
        const char* name;
        double scale;
        KoGePoint3d a0, a1, b0, b1, at;
    } cases[] = {
        {"square", 1e228, {1, 0, 0}, {1, 2, 0}, {0, 1, 0}, {2, 1, 0}, {1, 1, 0}},
        {"slanted", 1e228, {0, 0, 0}, {4, 2, 0}, {0, 2, 0}, {4, 0, 0}, {2, 1, 0}},
        {"near the largest double", 1e307, {-1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {0, 0, 0}},
        {"ordinary", 1, {0, 0, 0}, {4, 2, 0}, {0, 2, 0}, {4, 0, 0}, {2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto far = [&](const KoGePoint3d& p) { return KoGePoint3d(p.x * c.scale, p.y * c.scale, p.z * c.scale); };
        KoDbLine a(far(c.a0), far(c.a1)), b(far(c.b0), far(c.b1));
        KoGePoint3dArray points;
        ASSERT_EQ(a.intersectWith(&b, KoDb::kOnBothOperands, points), Kova::eOk);
        ASSERT_EQ(points.length(), 1);
        const KoGePoint3d want = far(c.at);
        // The tolerance grows with the scale, since neighbouring doubles near 1e228 are themselves
        // some 1e212 apart. A coordinate that is not a number fails as well, because it compares
        // false with everything.
        EXPECT_LE(std::fabs(points[0].x - want.x), 1e-9 * c.scale);
        EXPECT_LE(std::fabs(points[0].y - want.y), 1e-9 * c.scale);
    }
}

// Thousands of crossings, many at chord ends shared by two chords, each found once.
TEST(EntityIntersect, ACombCrossesALineOncePerToothSide)
{
    const int teeth = 20000;
    std::vector<KoGePoint2d> zigzag;
    // Even points lie at -1 and odd ones at 1, half a unit apart. That gives 2 * teeth chords over
    // x from 0 to teeth, and one upper tip per tooth.
    for (int i = 0; i <= 2 * teeth; ++i)
        zigzag.emplace_back(i * 0.5, i % 2 ? 1.0 : -1.0);
    const std::unique_ptr<KoDbPolyline> comb = polylineThrough(zigzag);
    const struct {
        const char* name;
        double y;
        int crossings;
    } cases[] = {
        {"through the middle", 0.0, 2 * teeth},
        {"through the tips", 1.0, teeth},
        {"past the tips", 1.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The line reaches one unit past the comb on both sides, so its own ends never decide a
        // crossing.
        KoDbLine line(KoGePoint3d(-1, c.y, 0), KoGePoint3d(teeth + 1, c.y, 0));
        KoGePoint3dArray points;
        ASSERT_EQ(comb->intersectWith(&line, KoDb::kOnBothOperands, points), Kova::eOk);
        // At the height of the tips each crossing is the end of two chords, so without merging the
        // count would be 2 * teeth instead of teeth.
        ASSERT_EQ(points.length(), c.crossings);
        // In the comb's order, one per tooth side or tip.
        for (int i = 1; i < points.length(); ++i)
            ASSERT_GT(points[i].x - points[i - 1].x, 0.2) << i;
    }
}

namespace {

// The widths a vertex added with default widths at index takes.
std::pair<double, double> defaultWidthsAt(KoDbPolyline& p, unsigned index)
{
    // The vertex stays in the polyline, so each call makes it one longer and shifts the vertices
    // from index on; the indices in the test below count on that. The factor -1.0 makes the
    // product a double, where negating the unsigned index would wrap around.
    EXPECT_EQ(p.addVertexAt(index, KoGePoint2d(index, -1.0 * index)), Kova::eOk);
    double s = -1, e = -1;
    EXPECT_EQ(p.getWidthsAt(index, s, e), Kova::eOk);
    return {s, e};
}

using Widths = std::pair<double, double>;

} // namespace

// A vertex added without widths takes the polyline's constant width while it has one, and 0 when
// its widths differ, whatever changed them last.
TEST(PolylineVertices, ADefaultWidthIsTheConstantWidthWhileThereIsOne)
{
    kohost::KoHost::reset();
    KoDbPolyline p;
    EXPECT_EQ(defaultWidthsAt(p, 0), Widths(0, 0));
    ASSERT_EQ(p.setConstantWidth(2), Kova::eOk);
    EXPECT_EQ(defaultWidthsAt(p, 1), Widths(2, 2));
    EXPECT_EQ(defaultWidthsAt(p, 0), Widths(2, 2));
    // A vertex of its own widths, given or set, ends the constant width; setting them back or
    // removing that vertex restores it.
    ASSERT_EQ(p.addVertexAt(3, KoGePoint2d(9, 9), 0, 2, 3), Kova::eOk);
    double w = -1;
    EXPECT_NE(p.getConstantWidth(w), Kova::eOk);
    EXPECT_EQ(defaultWidthsAt(p, 4), Widths(0, 0));
    // Both have to go. The vertex at 4 took width 0 and would by itself keep the widths from being
    // equal. Removing the higher index first leaves index 3 valid.
    ASSERT_EQ(p.removeVertexAt(4), Kova::eOk);
    ASSERT_EQ(p.removeVertexAt(3), Kova::eOk);
    EXPECT_EQ(defaultWidthsAt(p, 3), Widths(2, 2));
    ASSERT_EQ(p.setWidthsAt(1, 2, 7), Kova::eOk);
    EXPECT_EQ(defaultWidthsAt(p, 0), Widths(0, 0));
    // The vertex just added at the front has width 0 and has pushed the changed one to index 2.
    // Removing it ends the first difference and brings the changed vertex back to index 1.
    ASSERT_EQ(p.removeVertexAt(0), Kova::eOk);
    ASSERT_EQ(p.setWidthsAt(1, 2, 2), Kova::eOk);
    EXPECT_EQ(defaultWidthsAt(p, 2), Widths(2, 2));
    // A scale scales the constant width with the rest.
    ASSERT_EQ(p.transformBy(KoGeMatrix3d::scaling(3)), Kova::eOk);
    EXPECT_EQ(defaultWidthsAt(p, 5), Widths(6, 6));
    ASSERT_EQ(p.getConstantWidth(w), Kova::eOk);
    EXPECT_EQ(w, 6);

    // Fields read in replace the widths whole, either way.
    KoDbPolyline mixed, alsoMixed;
    for (KoDbPolyline* m : {&mixed, &alsoMixed}) {
        ASSERT_EQ(m->addVertexAt(0, KoGePoint2d(0, 0), 0, 1, 4), Kova::eOk);
        ASSERT_EQ(m->addVertexAt(1, KoGePoint2d(1, 0)), Kova::eOk);
    }
    // The order of the pairs matters: p is written out while it still has its constant width of 6,
    // and only then overwritten with the mixed widths.
    for (auto [from, into, expected] : {std::tuple{&p, &alsoMixed, Widths(6, 6)}, std::tuple{&mixed, &p, Widths(0, 0)}}) {
        kohost::KoDbMemoryFiler f(nullptr, KoDb::kCopyFiler);
        ASSERT_EQ(from->dwgOutFields(&f), Kova::eOk);
        // The same filer is written and then read, so it has to go back to its start in between.
        f.rewind();
        ASSERT_EQ(into->dwgInFields(&f), Kova::eOk);
        EXPECT_EQ(defaultWidthsAt(*into, into->numVerts()), expected);
    }
}

// Vertices added one after another keep their order, bulges and widths, however many.
TEST(PolylineVertices, ManyAddedVerticesKeepTheirOrderBulgesAndWidths)
{
    kohost::KoHost::reset();
    constexpr unsigned kCount = 20000;
    for (double width : {0.0, 1.5}) {
        SCOPED_TRACE(width);
        KoDbPolyline p;
        // Only the first vertex names its widths. Those after it are added without any and must
        // pick up its width as the constant one.
        ASSERT_EQ(p.addVertexAt(0, KoGePoint2d(0, 0), 0, width, width), Kova::eOk);
        for (unsigned i = 1; i < kCount; ++i)
            ASSERT_EQ(p.addVertexAt(i, KoGePoint2d(i, i % 7), (i % 3) * 0.25), Kova::eOk);
        // One in the middle of widths of its own, and one after it that takes none.
        ASSERT_EQ(p.addVertexAt(kCount / 2, KoGePoint2d(-1, -1), 0.5, 3, 4), Kova::eOk);
        ASSERT_EQ(p.addVertexAt(kCount + 1, KoGePoint2d(-2, -2)), Kova::eOk);
        ASSERT_EQ(p.numVerts(), kCount + 2);
        for (unsigned i = 0; i < kCount + 2; ++i) {
            const unsigned was = i < kCount / 2 ? i : i - 1; // index before the middle one came
            KoGePoint2d pt;
            double bulge = 0, s = 0, e = 0;
            ASSERT_EQ(p.getPointAt(i, pt), Kova::eOk);
            ASSERT_EQ(p.getBulgeAt(i, bulge), Kova::eOk);
            ASSERT_EQ(p.getWidthsAt(i, s, e), Kova::eOk);
            if (i == kCount / 2) {
                EXPECT_EQ(pt, KoGePoint2d(-1, -1));
                EXPECT_EQ(bulge, 0.5);
                EXPECT_EQ(Widths(s, e), Widths(3, 4));
            } else if (i == kCount + 1) {
                EXPECT_EQ(pt, KoGePoint2d(-2, -2));
                EXPECT_EQ(Widths(s, e), Widths(0, 0));
            } else {
                ASSERT_EQ(pt, KoGePoint2d(was, was % 7)) << i;
                // The bulges 0, 0.25 and 0.5 are exact in binary, so they can be compared for
                // equality. They repeat every 3 vertices and the heights every 7, so a value that
                // slipped to a neighbour shows up.
                ASSERT_EQ(bulge, (was % 3) * 0.25) << i;
                ASSERT_EQ(Widths(s, e), Widths(width, width)) << i;
            }
        }
    }
}
