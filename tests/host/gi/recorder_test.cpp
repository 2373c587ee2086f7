/*
 * Feeds drawables to KoGiRecorder and checks the primitives it stores. A TestDrawable takes its
 * behaviour from the attributes, world and viewport lambdas that a test assigns. The recorder
 * calls these from rec.draw(), and a lambda can draw another drawable through the geometry it is
 * given. Primitives land in recording() in the order they were emitted, so a child's primitives
 * sit between those its parent emits before and after drawing it. The malformed-input test also
 * writes straight to the recorder's own geometry, without a drawable.
 */
#include "TestDrawable.h"

#include "../ge/GeExpect.h"
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using kohost::KoGiPrimitiveKind;
using kohost::KoGiRecorder;

namespace {

constexpr double pi = std::numbers::pi;

TEST(GiRecorder, NestedDrawableLandsThroughTheModelTransforms)
{
    // The child draws a unit segment, a circle and a text in its own system.
    TestDrawable child;
    child.world = [](KoGiWorldDraw* wd) {
        const KoGePoint3d seg[2] = {{0, 0, 0}, {1, 0, 0}};
        wd->geometry().polyline(2, seg);
        wd->geometry().circle({0, 0, 0}, 0.5, KoGeVector3d::kZAxis);
        wd->geometry().text({1, 0, 0}, KoGeVector3d::kZAxis, KoGeVector3d::kXAxis, 0.25, 1.0, 0.0, L"AB");
        return true;
    };
    // The parent places it twice: moved, then moved, turned a quarter and doubled.
    TestDrawable parent;
    parent.world = [&](KoGiWorldDraw* wd) {
        KoGiWorldGeometry& g = wd->geometry();
        g.pushModelTransform(KoGeMatrix3d::translation({10, 0, 0}));
        g.draw(&child);
        // Transforms nest: the top of the stack works inside the move pushed before it. The
        // child's (1,0,0) is doubled to (2,0,0), turned to (0,2,0), then moved to (10,2,0).
        g.pushModelTransform(KoGeMatrix3d::rotation(pi / 2, KoGeVector3d::kZAxis) * KoGeMatrix3d::scaling(2));
        g.draw(&child);
        KoGeMatrix3d m;
        g.getModelToWorldTransform(m);
        EXPECT_TRUE(samePoint(m * KoGePoint3d(1, 0, 0), {10, 2, 0}));
        g.popModelTransform();
        g.popModelTransform();
        return true;
    };
    KoGiRecorder rec;
    rec.draw(&parent);
    EXPECT_EQ(rec.transformDepth(), 0);
    const kohost::KoGiRecording& r = rec.recording();
    // Two draws of a three-primitive child: 0 to 2 are only moved, 3 to 5 are also turned and
    // doubled. The assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(r.size(), 6u);

    EXPECT_TRUE(samePoint(r[0].points[0], {10, 0, 0}));
    EXPECT_TRUE(samePoint(r[0].points[1], {11, 0, 0}));
    EXPECT_EQ(r[0].drawable, &child);
    EXPECT_EQ(r[0].depth, 1);

    // Even scaling keeps a circle a circle, so it stays an Arc, with radius 0.5 * 2 = 1.
    EXPECT_EQ(r[4].kind, KoGiPrimitiveKind::Arc);
    EXPECT_TRUE(samePoint(r[4].arc.center(), {10, 0, 0}));
    EXPECT_NEAR(r[4].arc.radius(), 1.0, 1e-12);
    EXPECT_TRUE(samePoint(r[3].points[1], {10, 2, 0}));

    const kohost::KoGiTextData& t = r[5].text;
    EXPECT_TRUE(samePoint(t.position, {10, 2, 0}));
    // The text's +x direction turns with the quarter rotation to +y, and its height becomes 0.25 *
    // 2 = 0.5. The width factor is a ratio, so even scaling leaves it at 1.
    EXPECT_TRUE(t.direction.isEqualTo(KoGeVector3d::kYAxis));
    EXPECT_NEAR(t.height, 0.5, 1e-12);
    EXPECT_NEAR(t.widthFactor, 1.0, 1e-12);
    EXPECT_EQ(t.string, L"AB");
}

TEST(GiRecorder, UnevenScalingTurnsCirclesIntoOutlines)
{
    KoGiRecorder rec;
    rec.setDeviation(1e-3);
    TestDrawable d;
    d.world = [](KoGiWorldDraw* wd) {
        // Stretching x alone turns the unit circle into an ellipse with half axes 3 and 1, which a
        // centre and one radius cannot describe.
        wd->geometry().pushModelTransform(KoGeScale3d(3, 1, 1).matrix());
        wd->geometry().circle({0, 0, 0}, 1, KoGeVector3d::kZAxis);
        wd->geometry().circularArc({0, 0, 0}, 1, KoGeVector3d::kZAxis, KoGeVector3d::kXAxis, pi / 2,
                                   kKoGiArcSector);
        // The pop is forgotten: the recorder cleans up after the drawable.
        return true;
    };
    rec.draw(&d);
    EXPECT_EQ(rec.transformDepth(), 0);
    const auto& r = rec.recording();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kind, KoGiPrimitiveKind::Polygon);
    // A loose lower bound: chords between 16 even points stray 1 - cos(pi/16), about 0.019, from a
    // unit circle, far above the 1e-3 set as deviation.
    ASSERT_GT(r[0].points.size(), 16u);
    // The vertices must lie on the ellipse itself; only the chords between them may leave it.
    for (const KoGePoint3d& p : r[0].points)
        EXPECT_NEAR(p.x * p.x / 9 + p.y * p.y, 1.0, 1e-9);
    EXPECT_EQ(r[1].kind, KoGiPrimitiveKind::Polygon);
    // The sector's outline runs from the arc's start, (1,0,0) stretched to (3,0,0), to its end
    // (0,1,0), and then to the centre as the last point. The start is not repeated to close it.
    EXPECT_TRUE(samePoint(r[1].points.front(), {3, 0, 0}));
    EXPECT_TRUE(samePoint(r[1].points[r[1].points.size() - 2], {0, 1, 0}));
    EXPECT_TRUE(samePoint(r[1].points.back(), {0, 0, 0}));
}

TEST(GiRecorder, TraitsAreCarriedPerPrimitive)
{
    const KoGePoint3d seg[2] = {{0, 0, 0}, {1, 1, 0}};
    TestDrawable child;
    child.attributes = [](KoGiDrawableTraits* t) {
        t->setColor(5);
        t->setLineWeight(KoDb::kLnWt050);
        return kKoGiDrawableIsAnEntity;
    };
    // The comma operator discards polyline's result and returns true, which marks the world draw
    // as finished.
    child.world = [&](KoGiWorldDraw* wd) { return wd->geometry().polyline(2, seg), true; };
    TestDrawable hidden;
    hidden.attributes = [](KoGiDrawableTraits*) { return kKoGiDrawableIsInvisible; };
    // The hidden drawable still has something to draw, so if its invisible flag were ignored the
    // count of five below would become six.
    hidden.world = [&](KoGiWorldDraw* wd) { return wd->geometry().polyline(2, seg), true; };

    TestDrawable parent;
    parent.attributes = [](KoGiDrawableTraits* t) {
        t->setColor(1);
        return kKoGiDrawableNone;
    };
    parent.world = [&](KoGiWorldDraw* wd) {
        KoGiSubEntityTraits& t = wd->subEntityTraits();
        // The traits set in the attributes callback are already in force when the world draw
        // starts.
        EXPECT_EQ(t.color(), 1);
        wd->geometry().polyline(2, seg);
        KoCmColor orange;
        orange.setRGB(255, 128, 0);
        // Changes made during the draw affect later primitives only. The line already emitted must
        // keep colour 1 and the null marker, so a recorded primitive cannot share the live traits.
        t.setTrueColor(orange);
        t.setSelectionMarker(7);
        t.setFillType(kKoGiFillAlways);
        t.setTransparency(100);
        wd->geometry().polygon(2, seg);
        wd->geometry().draw(&child);
        wd->geometry().draw(&hidden);
        wd->geometry().polyline(2, seg); // back to the parent's traits
        t.setColor(3);                   // an index replaces the true colour
        wd->geometry().polyline(2, seg);
        return true;
    };
    KoGiRecorder rec;
    rec.draw(&parent);
    const auto& r = rec.recording();
    // In order: the parent's first line, its polygon, the child's line, and the parent's two last
    // lines.
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].traits.color, 1);
    EXPECT_EQ(r[0].traits.trueColor.colorIndex(), 1);
    EXPECT_EQ(r[0].traits.selectionMarker, kKoGsNullMarker);

    EXPECT_TRUE(r[1].traits.trueColor.isByColor());
    EXPECT_EQ(r[1].traits.trueColor.red(), 255);
    EXPECT_EQ(r[1].traits.trueColor.green(), 128);
    EXPECT_EQ(r[1].traits.selectionMarker, 7);
    EXPECT_EQ(r[1].traits.fillType, kKoGiFillAlways);
    EXPECT_EQ(r[1].traits.transparency, 100);

    EXPECT_EQ(r[2].traits.color, 5);
    EXPECT_EQ(r[2].traits.lineWeight, KoDb::kLnWt050);
    EXPECT_EQ(r[2].drawable, &child);

    // The child set its own colour and lineweight in between. Equal traits here show that drawing
    // a nested drawable restores all that the parent had set, not just the colour.
    EXPECT_EQ(r[3].traits, r[1].traits);
    EXPECT_EQ(r[3].drawable, &parent);
    EXPECT_EQ(r[4].traits.color, 3);
    EXPECT_FALSE(r[4].traits.trueColor.isByColor());
    EXPECT_EQ(r[4].traits.trueColor.colorIndex(), 3);
}

TEST(GiRecorder, ViewportDrawFollowsAnUnfinishedWorldDraw)
{
    KoGiRecorder rec(kKoGiShadedDisplay);
    kohost::KoGiViewFrame side;
    side.setFromDirection({0, 0, 0}, {1, 0, 0}, 0.0, 10, 10);
    rec.setView(side, 2);
    int viewportDraws = 0;
    TestDrawable d;
    d.world = [](KoGiWorldDraw* wd) {
        EXPECT_EQ(wd->regenType(), kKoGiShadedDisplay);
        // Returning false leaves the world draw unfinished, and that is what makes the recorder go
        // on to the viewport draw.
        return false;
    };
    d.viewport = [&](KoGiViewportDraw* vd) {
        ++viewportDraws;
        EXPECT_TRUE(vd->viewport().viewDir().isEqualTo(KoGeVector3d::kXAxis));
        EXPECT_EQ(vd->viewport().viewportId(), 2);
        EXPECT_TRUE(vd->isValidId(2));
        // Something facing the viewer: in eye coordinates, mapped back to the model.
        KoGeMatrix3d eyeToModel;
        vd->viewport().getEyeToModelTransform(eyeToModel);
        const KoGePoint3d tri[3] = {eyeToModel * KoGePoint3d(0, 0, 0), eyeToModel * KoGePoint3d(1, 0, 0),
                                    eyeToModel * KoGePoint3d(0, 1, 0)};
        vd->geometry().polygon(3, tri);
    };
    rec.draw(&d);
    EXPECT_EQ(viewportDraws, 1);
    ASSERT_EQ(rec.recording().size(), 1u);
    const auto& p = rec.recording()[0].points;
    // Seen along +x, the eye's x axis is world +y (the arbitrary-axis rule) and up is +z.
    EXPECT_TRUE(samePoint(p[1], {0, 1, 0}));
    EXPECT_TRUE(samePoint(p[2], {0, 0, 1}));

    // A finished world draw gets no viewport draw.
    d.world = [](KoGiWorldDraw*) { return true; };
    // The viewport lambda is still assigned, so a wrong call would raise the count to 2.
    rec.draw(&d);
    EXPECT_EQ(viewportDraws, 1);
}

TEST(GiRecorder, MalformedInputRecordsNothing)
{
    KoGiRecorder rec;
    const KoGePoint3d pts[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // A face list holds a vertex count followed by that many indexes. This one announces four but
    // has only three entries left.
    const std::int32_t pastTheEnd[] = {4, 0, 1, 2};
    // Index 9 does not exist among the four points.
    const std::int32_t badIndex[] = {3, 0, 1, 9};
    // The second face has a negative count, which is accepted: its three indexes follow as usual,
    // and all eight entries are kept.
    const std::int32_t good[] = {3, 0, 1, 2, -3, 0, 2, 3};
    KoGiWorldGeometry& g = rec.worldDraw()->geometry();
    g.shell(4, pts, 4, pastTheEnd);
    g.shell(4, pts, 4, badIndex);
    g.polyline(0, pts);
    g.polyline(3, nullptr);
    g.circle({0, 0, 0}, 0, KoGeVector3d::kZAxis);
    g.circle({0, 0, 0}, {1, 1, 0}, {2, 2, 0}); // collinear
    g.text({0, 0, 0}, KoGeVector3d::kZAxis, KoGeVector3d::kZAxis, 1, 1, 0,
           L"x"); // direction along the normal
    // Two equal points give the line no direction.
    g.xline({1, 1, 1}, {1, 1, 1});
    g.mesh(2, 0, pts);
    g.draw(nullptr);
    EXPECT_TRUE(rec.recording().empty());
    g.popModelTransform(); // unbalanced pop is ignored
    EXPECT_EQ(rec.transformDepth(), 0);

    // The same recorder goes on working after the rejected calls. Nothing was stored before this,
    // so the shell is primitive 0, the mesh 1 and the arc 2.
    g.shell(4, pts, 8, good);
    g.mesh(2, 2, pts);
    // A three-point arc through points in a row is the path through them.
    g.circularArc({0, 0, 0}, {1, 1, 0}, {3, 3, 0});
    ASSERT_EQ(rec.recording().size(), 3u);
    EXPECT_EQ(rec.recording()[2].kind, KoGiPrimitiveKind::Polyline);
    EXPECT_EQ(rec.recording()[2].points.size(), 3u);
    EXPECT_EQ(rec.recording()[0].faces.size(), 8u);
    EXPECT_EQ(rec.recording()[1].rows, 2u);

    // A drawable that draws itself is drawn once instead of overflowing.
    TestDrawable loop;
    int calls = 0;
    // The lambda captures the drawable by reference and draws it again from inside its own draw.
    // The recorder has to notice that it is still being drawn, or the recursion would never end.
    loop.world = [&](KoGiWorldDraw* wd) {
        ++calls;
        wd->geometry().draw(&loop);
        return true;
    };
    rec.draw(&loop);
    EXPECT_EQ(calls, 1);

    // Once aborted, primitives report it and nested drawables are skipped.
    rec.setRegenAbort(true);
    EXPECT_TRUE(rec.worldDraw()->regenAbort());
    EXPECT_TRUE(g.polyline(2, pts));
}

} // namespace
