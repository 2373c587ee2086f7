/*
 * Checks what is computed from a finished recording: extentsOf gives its box, hitTest the
 * primitive nearest to a pick, and projectToView its outlines in pixels. The last two look through
 * a KoGiViewFrame, whose mapping between world, eye and device coordinates has tests of its own.
 * Recordings come from record(), which draws with no transform pushed by itself, so expected
 * values follow directly from the coordinates in each lambda. A frame gets its field from
 * setFromDirection or setView, and the tests that work in pixels then give it a screen size.
 */
#include "TestDrawable.h"

#include "../ge/GeExpect.h"
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using kohost::KoGiRecorder;
using kohost::KoGiRecording;
using kohost::KoGiViewFrame;

namespace {

constexpr double pi = std::numbers::pi;

// Runs the lambda on a fresh recorder's own geometry and traits, without a drawable, and returns
// the recording by value because the recorder ends with the function.
KoGiRecording record(const std::function<void(KoGiWorldGeometry&, KoGiSubEntityTraits&)>& draw)
{
    KoGiRecorder rec;
    draw(rec.worldDraw()->geometry(), rec.worldDraw()->subEntityTraits());
    return rec.takeRecording();
}

// Looks straight down z at the origin. With the defaults, 100 units span 1000 pixels: 10 pixels
// per unit, with the origin at pixel (500,500).
KoGiViewFrame planView(double size = 100, int pixels = 1000)
{
    KoGiViewFrame v;
    v.setFromDirection({0, 0, 0}, KoGeVector3d::kZAxis, 0.0, size, size);
    v.setScreenSize(pixels, pixels);
    return v;
}

TEST(GiExtents, PrimitiveBoxes)
{
    struct Case {
        const char* name;
        std::function<void(KoGiWorldGeometry&, KoGiSubEntityTraits&)> draw;
        KoGePoint3d min, max;
    };
    const std::vector<Case> cases = {
        {"polyline",
         [](KoGiWorldGeometry& g, KoGiSubEntityTraits&) {
             const KoGePoint3d p[3] = {{1, 5, 0}, {-2, 3, 4}, {0, 0, -1}};
             g.polyline(3, p);
         },
         {-2, 0, -1},
         {1, 5, 4}},
        {"circle, exact",
         [](KoGiWorldGeometry& g, KoGiSubEntityTraits&) {
             g.circle({1, 1, 1}, 2, KoGeVector3d::kZAxis);
         },
         {-1, -1, 1},
         {3, 3, 1}},
        {"tilted circle",
         [](KoGiWorldGeometry& g, KoGiSubEntityTraits&) {
             // Along an axis, a circle reaches r * sqrt(1 - n * n), where n is that component of
             // the unit normal. Here the normal is (0.707, 0, 0.707), giving sqrt(0.5) in x and z
             // and the full radius in y.
             g.circle({0, 0, 0}, 1, KoGeVector3d(1, 0, 1));
         },
         {-std::sqrt(0.5), -1, -std::sqrt(0.5)},
         {std::sqrt(0.5), 1, std::sqrt(0.5)}},
        {"quarter arc",
         [](KoGiWorldGeometry& g, KoGiSubEntityTraits&) {
             // The arc runs from 45 to 135 degrees, and both ends are at y = sqrt(0.5). The top of
             // the box, y = 1, comes from the 90 degree point between them, so a box of the end
             // points alone would be too low.
             g.circularArc({0, 0, 0}, 1, KoGeVector3d::kZAxis, {1, 1, 0}, pi / 2);
         },
         {-std::sqrt(0.5), std::sqrt(0.5), 0},
         {std::sqrt(0.5), 1, 0}},
        {"sector reaches the centre",
         [](KoGiWorldGeometry& g, KoGiSubEntityTraits&) {
             // The arc runs from 90 to 135 degrees and stays above y = 5.7. Only the sector's
             // centre brings the box down to y = 5.
             g.circularArc({5, 5, 0}, 1, KoGeVector3d::kZAxis, KoGeVector3d::kYAxis, pi / 4, kKoGiArcSector);
         },
         {5 - std::sqrt(0.5), 5, 0},
         {5, 6, 0}},
        {"text box",
         [](KoGiWorldGeometry& g, KoGiSubEntityTraits&) {
             // The text box counts 0.6 of the height per character: 4 * 0.6 * 2 * 0.5 = 2.4, so x
             // runs from 1 to 3.4, and y from 2 to 4.
             g.text({1, 2, 0}, KoGeVector3d::kZAxis, KoGeVector3d::kXAxis, 2, 0.5, 0, L"ABCD");
         },
         {1, 2, 0},
         {1 + 4 * 0.6 * 2 * 0.5, 4, 0}},
        {"xlines do not count",
         [](KoGiWorldGeometry& g, KoGiSubEntityTraits&) {
             g.xline({0, 0, 0}, {1, 1, 0});
             g.ray({0, 0, 0}, {1, 0, 0});
             // A single point is a legal polyline, and its box is valid although it has no size.
             const KoGePoint3d p[1] = {{7, 8, 9}};
             g.polyline(1, p);
         },
         {7, 8, 9},
         {7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KoGeExtents3d ext = kohost::extentsOf(record(c.draw));
        ASSERT_TRUE(ext.isValid());
        EXPECT_TRUE(samePoint(ext.minPoint(), c.min));
        EXPECT_TRUE(samePoint(ext.maxPoint(), c.max));
    }
    // An empty recording gives an invalid box rather than one at the origin.
    EXPECT_FALSE(kohost::extentsOf({}).isValid());
}

TEST(GiHitTest, NearAndFar)
{
    const KoGiRecording rec = record([](KoGiWorldGeometry& g, KoGiSubEntityTraits& t) {
        const KoGePoint3d seg[2] = {{0, 0, 0}, {10, 0, 0}};
        g.polyline(2, seg);                            // 0
        g.circle({30, 0, 0}, 5, KoGeVector3d::kZAxis); // 1
        const KoGePoint3d square[4] = {{0, 20, 0}, {10, 20, 0}, {10, 30, 0}, {0, 30, 0}};
        g.polygon(4, square); // 2: outline only
        // Fill is a trait and applies to what is drawn after it, so the square above stays an
        // outline and the next one is filled.
        t.setFillType(kKoGiFillAlways);
        const KoGePoint3d filled[4] = {{20, 20, 0}, {40, 20, 0}, {40, 40, 0}, {20, 40, 0}};
        g.polygon(4, filled); // 3
        t.setFillType(kKoGiFillNever);
        g.text({0, -20, 0}, KoGeVector3d::kZAxis, KoGeVector3d::kXAxis, 2, 1, 0, L"HELLO"); // 4
    });
    const KoGiViewFrame view = planView();
    // The index names the nearest primitive even when it is too far away to count; hit tells
    // whether it lies within the aperture.
    struct Case {
        KoGePoint3d pick;
        int index;
        double distance;
        bool hit;
    };
    // The pick (-3,4) is measured to the segment's start at (0,0), not to its endless line: sqrt(9
    // + 16) = 5, where the line would give 4.
    const std::vector<Case> cases = {
        {{5, 0.2, 0}, 0, 0.2, true},  {{5, 0.2, 50}, 0, 0.2, true}, // depth does not matter in a plan view
        {{-3, 4, 0}, 0, 5.0, false},                                // beyond the end
        {{30, 5.3, 0}, 1, 0.3, true}, {{30, 0, 0}, 1, 5.0, false},  // the centre of a circle is not on it
        {{5, 25, 0}, 2, 5.0, false}, // inside an unfilled square: its edges are far
        {{30, 30, 0}, 3, 0.0, true}, // inside a filled one
        {{3, -19, 0}, 4, 0.0, true}, // inside the text box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pick.x << "," << c.pick.y);
        // Aperture and distance are in drawing units, not pixels: a pick 0.2 off the segment
        // reports 0.2, although that is 2 pixels in this view.
        const kohost::KoGiHit h = kohost::hitTest(rec, c.pick, view, 0.5);
        EXPECT_EQ(h.index, c.index);
        EXPECT_NEAR(h.distance, c.distance, 2e-3);
        EXPECT_EQ(h.hit, c.hit);
    }
    const kohost::KoGiHit none = kohost::hitTest({}, {0, 0, 0}, view, 1);
    EXPECT_FALSE(none.hit);
    EXPECT_EQ(none.index, -1);

    // Seen from the side (+x), the segment on the x axis shrinks to a point;
    // a pick above it measures the height.
    KoGiViewFrame side;
    side.setFromDirection({0, 0, 0}, KoGeVector3d::kXAxis, 0.0, 100, 100);
    side.setScreenSize(1000, 1000);
    // The pick's x of 500 lies along the viewing direction and adds nothing. The circle, seen
    // edge-on, is also 0.3 away, so the expected index is the earlier of two equally near
    // primitives.
    const kohost::KoGiHit h = kohost::hitTest(rec, {500, 0, 0.3}, side, 0.5);
    EXPECT_EQ(h.index, 0);
    EXPECT_NEAR(h.distance, 0.3, 1e-3);
}

TEST(GiView, FramesFollowTheArbitraryAxisRuleAndTwist)
{
    struct Case {
        KoGeVector3d dir;
        double twist;
    };
    // The last direction is almost straight down. The arbitrary-axis rule switches its reference
    // axis when x and y are both below 1/64, and 0.001 falls inside that limit while the other
    // tilted directions do not.
    const std::vector<Case> cases = {{{0, 0, 1}, 0},   {{0, 0, 1}, pi / 6}, {{1, 1, 1}, 0},
                                     {{1, 1, 1}, 1.0}, {{0, -1, 0}, -0.5},  {{0.001, 0, -1}, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twist);
        KoGiViewFrame v;
        v.setFromDirection({3, 4, 5}, c.dir, c.twist, 20, 10);
        const KoGeVector3d d = c.dir.normal();
        // The expected x axis is built apart from the frame: the direction's perpendicular vector,
        // turned about the direction by minus the twist.
        KoGeVector3d x = d.perpVector().normal();
        x.rotateBy(-c.twist, d);
        const KoGeMatrix3d e2w = v.eyeToWorld();
        EXPECT_TRUE((e2w * KoGeVector3d::kXAxis).isEqualTo(x, KoGeTol(1e-9, 1e-9)));
        EXPECT_TRUE((e2w * KoGeVector3d::kYAxis).isEqualTo(d.crossProduct(x), KoGeTol(1e-9, 1e-9)));
        EXPECT_TRUE(v.viewDirection().isEqualTo(d, KoGeTol(1e-9, 1e-9)));
        EXPECT_TRUE((v.worldToEye() * e2w).isEqualTo(KoGeMatrix3d::kIdentity, KoGeTol(1e-9, 1e-9)));
        double tw = v.twist();
        // Brings negative twists into the range from 0 to 2 pi, for example -0.5 to about 5.783.
        double expected = std::fmod(c.twist + 2 * pi, 2 * pi);
        // Comparing through the cosine makes 0 and 2 pi equal, so rounding on either side of a
        // full turn does not fail the test.
        EXPECT_NEAR(std::cos(tw - expected), 1.0, 1e-9);
        EXPECT_TRUE(samePoint(v.worldToEye() * KoGePoint3d(3, 4, 5), {0, 0, 0}));
    }
}

TEST(GiView, DeviceCoordinatesAndPerspective)
{
    KoGiViewFrame v;
    v.setFromDirection({10, 10, 0}, KoGeVector3d::kZAxis, 0.0, 40, 20);
    v.setScreenSize(400, 200);
    KoGePoint3d d;
    ASSERT_TRUE(v.project({10, 10, 7}, d));
    EXPECT_TRUE(samePoint({d.x, d.y, 0}, {200, 100, 0}));
    // This is 20 units left of the target and 10 above it, half the field each way. Device y
    // therefore grows downwards from the upper left corner.
    ASSERT_TRUE(v.project({-10, 20, 0}, d)); // upper left corner of the field
    EXPECT_TRUE(samePoint({d.x, d.y, 0}, {0, 0, 0}));
    KoGePoint2d ppu;
    v.pixelsPerUnit({0, 0, 0}, ppu, true);
    EXPECT_NEAR(ppu.x, 10, 1e-12);
    EXPECT_NEAR(ppu.y, 10, 1e-12);

    // Camera 10 above the target: things half way to it look twice as big;
    // behind the camera nothing shows.
    KoGiViewFrame p;
    // The field of 10 units holds at the target's distance, where 100 pixels give 10 per unit.
    // There x = 1 lands on pixel 60; at half the distance it lands on 70, twice as far from the
    // centre.
    p.setView({0, 0, 10}, {0, 0, 0}, KoGeVector3d::kYAxis, 10, 10, true);
    p.setScreenSize(100, 100);
    KoGePoint3d near, far;
    ASSERT_TRUE(p.project({1, 0, 5}, near));
    ASSERT_TRUE(p.project({1, 0, 0}, far));
    EXPECT_NEAR(near.x - 50, 2 * (far.x - 50), 1e-9);
    EXPECT_FALSE(p.project({0, 0, 11}, near));
    // With true, the scale is taken at the point's own depth, half way to the camera: 20 pixels
    // per unit. With false it stays at the field's plain 10.
    p.pixelsPerUnit({0, 0, 5}, ppu, true);
    EXPECT_NEAR(ppu.x, 20, 1e-9);
    p.pixelsPerUnit({0, 0, 5}, ppu, false);
    EXPECT_NEAR(ppu.x, 10, 1e-9);

    // A parallel up vector is replaced rather than giving a broken frame.
    KoGiViewFrame odd;
    odd.setView({0, 0, 10}, {0, 0, 0}, KoGeVector3d::kZAxis, 1, 1);
    EXPECT_TRUE(odd.upVector().isUnitLength());
    EXPECT_TRUE(odd.upVector().isPerpendicularTo(KoGeVector3d::kZAxis));

    // A field without size falls back to one unit instead of dividing by zero.
    odd.setView({0, 0, 10}, {0, 0, 0}, KoGeVector3d::kYAxis, 0, -3);
    EXPECT_EQ(odd.fieldWidth(), 1.0);
    EXPECT_EQ(odd.fieldHeight(), 1.0);
}

TEST(GiProjection, OutlinesInPixels)
{
    const KoGiRecording rec = record([](KoGiWorldGeometry& g, KoGiSubEntityTraits& t) {
        t.setColor(2);
        g.circle({0, 0, 0}, 10, KoGeVector3d::kZAxis);
        g.xline({0, 0, 0}, {1, 1, 0});
        g.ray({0, 0, 0}, {-1, 0, 0});
        g.text({0, 0, 0}, KoGeVector3d::kZAxis, KoGeVector3d::kYAxis, 5, 1, 0, L"Up");
        const KoGePoint3d far[2] = {{1000, 1000, 0}, {1001, 1000, 0}};
        g.polyline(2, far); // off screen, still projected
    });
    const KoGiViewFrame view = planView(100, 1000);
    const auto out = kohost::projectToView(rec, view, 0.25);
    ASSERT_EQ(out.size(), 5u);
    // Circle: closed, every vertex 100 px from the centre, chords within 0.25 px.
    ASSERT_EQ(out[0].paths.size(), 1u);
    EXPECT_TRUE(out[0].closed);
    EXPECT_FALSE(out[0].filled);
    EXPECT_EQ(out[0].source->traits.color, 2);
    const auto& ring = out[0].paths[0];
    for (std::size_t i = 0; i < ring.size(); ++i) {
        EXPECT_NEAR(ring[i].distanceTo({500, 500}), 100, 1e-9);
        // The index wraps round so that the closing chord, from the last vertex to the first, is
        // checked too.
        const KoGePoint2d& next = ring[(i + 1) % ring.size()];
        const KoGePoint2d mid((ring[i].x + next.x) / 2, (ring[i].y + next.y) / 2);
        // A chord is farthest from its circle at its middle. With a radius of 100 pixels, the gap
        // 100 * (1 - cos(pi/n)) stays within 0.25 from 45 even segments on.
        EXPECT_LE(100 - mid.distanceTo({500, 500}), 0.25);
    }
    // The xline crosses the whole screen, corner to corner; the ray half of it.
    ASSERT_EQ(out[1].paths.size(), 1u);
    // Endless lines are cut to the screen, 1000 pixels square. The diagonal through the centre is
    // 1000 * sqrt(2) long, and the ray runs 500 pixels from the centre to the left edge.
    EXPECT_NEAR(out[1].paths[0][0].distanceTo(out[1].paths[0][1]), 1000 * std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(out[2].paths[0][0].distanceTo(out[2].paths[0][1]), 500, 1e-6);
    // Text along +y reads upwards on screen.
    EXPECT_TRUE(out[3].isText);
    // The angle is counted anticlockwise as seen, although device y runs down; otherwise upward
    // text would give -pi/2. The height is 5 units at 10 pixels each.
    EXPECT_NEAR(out[3].textAngle, pi / 2, 1e-9);
    EXPECT_NEAR(out[3].textHeight, 50, 1e-9);
    EXPECT_EQ(out[3].textString, L"Up");
}

} // namespace
