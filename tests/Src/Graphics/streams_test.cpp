/*
 * Checks the stream that draws on screen, the temporary polyline and the stream that finds the
 * curve nearest a pick point. Whatever the first two draw is recorded in one global list of
 * vectors, which the fixture empties before each test and the tests then read in drawing order.
 * The closest-curve stream is made with its pick point, is fed curves, and keeps the best result
 * so far in its members. User coordinate system and view are session state, so a test sets them
 * before it makes the stream that should work under them.
 */
#include "BlockDamage.h"
#include "../Utils/UtilsFixture.h"
#include "Graphics/OxaStreamClosestCurve.h"
#include "Graphics/OxaStreamGrDraw.h"
#include "Graphics/OxaTemporaryGrDraw.h"
#include "OxaTol.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbHatch.h"
#include "db/entities/KoDbMText.h"
#include "ed/jig/KoEdView.h"
#include "ed/jig/KoGiTransientManager.h"
#include "gi/KoGiWorldDraw.h"
#include "rx/KoRxClass.h"
#include "rx/KoRxDictionary.h"
#include "rx/KoRxSystem.h"

#include <cmath>
#include <memory>

namespace {

using kohost::grDrawVectors;

// A user coordinate system moved to (10, 20, 0) and turned a quarter about Z.
KoGeMatrix3d turnedUcs()
{
    // The new X axis is the world Y and the new Y axis is the world -X, so (1, 2, 3) becomes (10 -
    // 2, 20 + 1, 3) = (8, 21, 3).
    KoGeMatrix3d m;
    m.setCoordSystem({10, 20, 0}, KoGeVector3d::kYAxis, -KoGeVector3d::kXAxis, KoGeVector3d::kZAxis);
    return m;
}

// Changes the current view of the session, so it has to come before the stream that is to project
// along it is constructed.
void lookAlong(const KoGeVector3d& dir)
{
    kohost::KoGiViewFrame v = kohost::currentView();
    v.setFromDirection({0, 0, 0}, dir, 0, 100, 100);
    kohost::setCurrentView(v);
}

// Kinds the closest-curve search leaves out, drawn as one line so that streaming them would show.
template <class Base>
class LinedEntity : public Base {
public:
    LinedEntity(KoGePoint3d a, KoGePoint3d b) : m_a(a), m_b(b) {}
    bool worldDraw(KoGiWorldDraw* wd) override
    {
        // The line bypasses the normal drawing of the base kind, so the entity yields a segment
        // without any hatch or text content being set up.
        const KoGePoint3d pts[2] = {m_a, m_b};
        wd->geometry().polyline(2, pts, nullptr, -1);
        return true;
    }

private:
    KoGePoint3d m_a, m_b;
};

class StreamTest : public StartedUtilsSession {
protected:
    void SetUp() override
    {
        StartedUtilsSession::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be asked for
        // here before going on.
        if (HasFatalFailure())
            return;
        // The recorded vectors outlive a test; leftovers would upset the exact counts below.
        kohost::clearGrDraw();
    }
    KoDbObjectId addEntity(KoDbEntity* entity) { return appendEntity(db()->currentSpaceId(), entity); }
};

// ---- drawing stream ----

TEST_F(StreamTest, GrDrawInkAndHighlightFollowTheTopOfTheirStacks)
{
    OxaStreamGrDraw s(db());
    s.pushColor(3);
    s.streamWcs(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
    s.pushXor(true);
    s.pushHighlight(true);
    s.streamWcs(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 1, 0));
    // Highlight stays on while the ink goes back to the pushed colour: the two stacks are
    // independent.
    s.pushXor(false); // only the top counts
    s.streamWcs(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 2, 0));
    s.popXor();
    s.popHighlight();
    // One push stands against three pops, and the surplus ones have no effect.
    s.popHighlight(); // the first entry stays
    s.popHighlight();
    s.streamWcs(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 3, 0));

    struct Expect {
        int color;
        bool highlight;
    };
    // Exclusive-or ink is recorded as colour -1 in place of the pushed 3. The last vector is -1
    // again because popXor uncovered the earlier true entry.
    const Expect expected[] = {{3, false}, {-1, true}, {3, true}, {-1, false}};
    ASSERT_EQ(grDrawVectors().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(grDrawVectors()[i].color, expected[i].color) << i;
        EXPECT_EQ(grDrawVectors()[i].highlight, expected[i].highlight) << i;
    }
    // Exclusive-or ink: the same vector again takes it away.
    s.popXor();
    s.pushXor(true);
    s.streamWcs(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 3, 0));
    // Four vectors were recorded; the repeated one cancels its twin instead of becoming the fifth.
    EXPECT_EQ(grDrawVectors().size(), 3u);
}

TEST_F(StreamTest, GrDrawPutsWorldGeometryWhereItIsUnderAUserCoordinateSystem)
{
    // Any system other than the world one would do; this one both moves and turns, so neither part
    // of the conversion can be missed.
    ASSERT_EQ(koedSetCurrentUCS(turnedUcs()), Kova::eOk);
    const KoGePoint3d a(1, 2, 3), b(4, 5, 6);

    OxaStreamGrDraw unset;
    unset.streamWcs(a, b);
    ASSERT_EQ(grDrawVectors().size(), 1u);
    // Without a drawing the points are handed over unconverted, so they land in user coordinates.
    EXPECT_TRUE(grDrawVectors()[0].from.isEqualTo(turnedUcs() * a));

    // Setting the drawing later has to work like passing it to the constructor, hence the two
    // streams side by side.
    unset.setDatabase(db());
    unset.streamWcs(a, b);
    OxaStreamGrDraw withDb(db(), nullptr);
    withDb.streamWcs(a, b);
    ASSERT_EQ(grDrawVectors().size(), 3u);
    // Starts at 1 because vector 0 is the unconverted one.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(grDrawVectors()[i].from.isEqualTo(a)) << i;
        EXPECT_TRUE(grDrawVectors()[i].to.isEqualTo(b)) << i;
    }
}

TEST_F(StreamTest, GrDrawShowsAStreamedCircleAsChordsOnIt)
{
    KoDbCircle circle({5, 5, 0}, KoGeVector3d::kZAxis, 2);
    // No colour is pushed here, so the 4 expected below can only come from the entity.
    circle.setColorIndex(4);
    OxaStreamGrDraw s(db());
    ASSERT_EQ(s.stream(&circle), Kova::eOk);
    ASSERT_GE(grDrawVectors().size(), 16u);
    for (const auto& v : grDrawVectors()) {
        // Both ends of a chord lie on the circle, while its middle lies slightly inside, so only
        // the ends are measured.
        EXPECT_NEAR(v.from.distanceTo({5, 5, 0}), 2.0, 1e-9);
        EXPECT_NEAR(v.to.distanceTo({5, 5, 0}), 2.0, 1e-9);
        EXPECT_EQ(v.color, 4);
    }
    EXPECT_TRUE(grDrawVectors().back().to.isEqualTo(grDrawVectors().front().from)) << "closed";
}

TEST_F(StreamTest, StreamClassesAreMadeByTheClassDictionary)
{
    for (const wchar_t* name : {L"OxaStreamGrDraw", L"OxaStreamClosestCurve"}) {
        KoRxClass* cls = KoRxClass::cast(korxClassDictionary()->at(name));
        ASSERT_NE(cls, nullptr);
        EXPECT_TRUE(cls->isDerivedFrom(OxaStreamKova::desc()));
        // The caller owns what create() returns.
        std::unique_ptr<KoRxObject> made(cls->create());
        ASSERT_NE(made, nullptr);
        // Comparing the exact class catches a create() that makes an object of a base class.
        EXPECT_EQ(made->isA(), cls);
    }
}

// ---- temporary polyline ----

TEST_F(StreamTest, TemporaryPolylineDrawsFromEachPointToTheNext)
{
    // Covers no point, a single point and a real chain: a polyline needs two points before
    // anything is drawn.
    for (int count : {0, 1, 3}) {
        // Emptied on each pass, as the fixture does it only once for the whole test.
        kohost::clearGrDraw();
        OxaTemporaryGrDraw t;
        t.m_highlight = 1;
        for (int i = 0; i < count; ++i)
            t.m_points.append(KoGePoint3d(i, i * i, 0));
        t.draw(6);
        // Without the condition a count of 0 would turn -1 into a huge unsigned size.
        ASSERT_EQ(grDrawVectors().size(), static_cast<size_t>(count > 1 ? count - 1 : 0)) << count;
        for (size_t i = 0; i < grDrawVectors().size(); ++i) {
            EXPECT_TRUE(grDrawVectors()[i].from.isEqualTo(t.m_points[static_cast<int>(i)]));
            EXPECT_TRUE(grDrawVectors()[i].to.isEqualTo(t.m_points[static_cast<int>(i) + 1]));
            EXPECT_EQ(grDrawVectors()[i].color, 6);
            EXPECT_TRUE(grDrawVectors()[i].highlight);
        }
    }
}

// ---- closest curve ----

TEST_F(StreamTest, NothingStreamedLeavesNoClosestCurve)
{
    OxaStreamClosestCurve s(db(), {0, 0, 0});
    EXPECT_EQ(s.m_closestKind, OxaStreamClosestCurve::kNone);
    // Infinity as the starting distance lets the first curve streamed win, however far away it is.
    EXPECT_EQ(s.closestSegDistance(), OxaTol::sInfinity);
    OxaStreamClosestCurve unset;
    EXPECT_TRUE(unset.m_projPlane.normal().isParallelTo(KoGeVector3d::kZAxis));
}

TEST_F(StreamTest, SegmentsAreMeasuredAcrossTheViewArcsWhereTheyAre)
{
    OxaStreamClosestCurve s(db(), {5, 5, 0});
    // In the top view a segment high above the pick point lies on it.
    s.streamWcs(KoGePoint3d(0, 5, 10), KoGePoint3d(10, 5, 10));
    EXPECT_EQ(s.m_closestKind, OxaStreamClosestCurve::kSegment);
    EXPECT_NEAR(s.closestSegDistance(), 0.0, 1e-12);
    EXPECT_TRUE(s.m_closestSeg.startPoint().isEqualTo({0, 5, 10})) << "kept as streamed";

    // An arc is not projected: one 3 above the point is 3 away and loses.
    OxaStreamClosestCurve t(db(), {5, 5, 0});
    // Height is ignored for segments: the difference in z of 10 drops out and only 7 - 5 = 2
    // remains.
    t.streamWcs(KoGePoint3d(0, 7, 10), KoGePoint3d(10, 7, 10)); // 2 aside
    // The nearest point of this circle is 1 aside and 3 up, so the distance is sqrt(1 + 9) = 3.16
    // and the segment at 2 stays ahead.
    t.streamArcWcs(KoGeCircArc3d({5, 5, 3}, KoGeVector3d::kZAxis, 1)); // ~3.16
    EXPECT_EQ(t.m_closestKind, OxaStreamClosestCurve::kSegment);
    t.streamArcWcs(KoGeCircArc3d({5, 5, 0}, KoGeVector3d::kZAxis, 1)); // 1
    EXPECT_EQ(t.m_closestKind, OxaStreamClosestCurve::kArc);
    // Despite its name this gives the distance of the winning curve, here the arc; the member read
    // next belongs to segments alone.
    EXPECT_NEAR(t.closestSegDistance(), 1.0, 1e-9);
    EXPECT_NEAR(t.m_closestSegDist, 2.0, 1e-9) << "the nearest segment is still kept";
    // At 0.5 this segment beats both the kept segment at 2 and the arc at 1, so the kind changes
    // back.
    t.streamWcs(KoGePoint3d(0, 5.5, 0), KoGePoint3d(10, 5.5, 0));
    EXPECT_EQ(t.m_closestKind, OxaStreamClosestCurve::kSegment);
    EXPECT_NEAR(t.closestSegDistance(), 0.5, 1e-9);
}

TEST_F(StreamTest, ProjectionFollowsTheViewDirection)
{
    // Looking along X, the projection removes the X distance of 40 between the segment and the
    // pick point.
    lookAlong(KoGeVector3d::kXAxis);
    OxaStreamClosestCurve s(db(), {0, 5, 5});
    // Seen from the side, a segment far behind along X covers the point.
    s.streamWcs(KoGePoint3d(40, 0, 5), KoGePoint3d(40, 10, 5));
    EXPECT_NEAR(s.closestSegDistance(), 0.0, 1e-9);
    // In the top view it is flattened onto z = 0; the pick point is taken as it is.
    lookAlong(KoGeVector3d::kZAxis);
    OxaStreamClosestCurve top(db(), {0, 5, 5});
    top.streamWcs(KoGePoint3d(40, 0, 5), KoGePoint3d(40, 10, 5));
    // The nearest point is (40, 5, 0) against the pick point (0, 5, 5): 40 apart in x and 5 in z,
    // because only the segment was flattened.
    EXPECT_NEAR(top.closestSegDistance(), std::hypot(40.0, 5.0), 1e-9);
}

// All three curves are exactly 2 from the pick point, so a later curve has to be strictly nearer
// to take over.
TEST_F(StreamTest, TiesStayWithTheCurveStreamedFirst)
{
    OxaStreamClosestCurve s(db(), {0, 0, 0});
    s.streamArcWcs(KoGeCircArc3d({0, 0, 0}, KoGeVector3d::kZAxis, 2));
    s.streamWcs(KoGePoint3d(-5, 2, 0), KoGePoint3d(5, 2, 0));
    EXPECT_EQ(s.m_closestKind, OxaStreamClosestCurve::kArc);
    s.streamWcs(KoGePoint3d(-5, -2, 0), KoGePoint3d(5, -2, 0));
    // The first segment lost to the arc overall but was still kept as the nearest segment; the
    // second ties with it and is dropped.
    EXPECT_TRUE(s.m_closestSeg.startPoint().isEqualTo({-5, 2, 0})) << "an equal segment does not replace";
}

TEST_F(StreamTest, HatchesAndMultilineTextAreSkippedWhileTheSwitchesAreOn)
{
    LinedEntity<KoDbHatch> hatch({-1, 0, 0}, {1, 0, 0});
    LinedEntity<KoDbMText> text({-1, 0, 0}, {1, 0, 0});
    // The template registers no class of its own, so the cast, and with it the skipping, still
    // sees the base kind.
    ASSERT_NE(KoDbHatch::cast(&hatch), nullptr);
    // The casts give both pointers one type, which the braced list needs.
    for (KoDbEntity* e : {static_cast<KoDbEntity*>(&hatch), static_cast<KoDbEntity*>(&text)}) {
        OxaStreamClosestCurve s(db(), {0, 0, 0});
        s.stream(e);
        EXPECT_EQ(s.m_closestKind, OxaStreamClosestCurve::kNone);
        // Both switches go off on the same stream, and the same entity now counts.
        s.m_skipHatches = s.m_skipMText = false;
        s.stream(e);
        EXPECT_EQ(s.m_closestKind, OxaStreamClosestCurve::kSegment);
    }
}

// The pick point is (5, 0, 0), under the middle of the lines, so each distance is simply the y at
// which a line appears.
TEST_F(StreamTest, TheFilterReachesIntoBlockReferences)
{
    const KoDbObjectId a = addLine({0, 3, 0}, {10, 3, 0});
    const KoDbObjectId b = addLine({0, 4, 0}, {10, 4, 0});
    const KoDbObjectId c = addLine({0, 0.5, 0}, {10, 0.5, 0}); // nearest, not in the filter
    // INNER's line shows 0.25 from the pick point, through a reference inside OUTER's reference.
    const KoDbObjectId inner = addBlock(L"INNER");
    const KoDbObjectId innerLine = appendEntity(inner, new KoDbLine({0, 0, 0}, {10, 0, 0}));
    const KoDbObjectId outer = addBlock(L"OUTER");
    const KoDbObjectId outerLine = appendEntity(outer, new KoDbLine({0, 1, 0}, {10, 1, 0}));
    appendEntity(outer, new KoDbBlockReference({0, 0.125, 0}, inner));
    // Holds itself: the database refuses that, so it is made behind its back.
    forceBlockOfReference(appendEntity(outer, new KoDbBlockReference({0, 0, 0}, inner)), outer);
    // Moves the block by 0.125. INNER's line is moved by the same amount again inside OUTER, so it
    // shows at 0.25, and OUTER's own line shows at 1 + 0.125 = 1.125.
    const KoDbObjectId ref = addEntity(new KoDbBlockReference({0, 0.125, 0}, outer));

    // Streams the given entities through a new stream with the given filter and returns the
    // nearest distance, so one call does not influence the next.
    const auto closest = [&](std::initializer_list<KoDbObjectId> ids, std::initializer_list<KoDbObjectId> streamed) {
        KoDbObjectIdArray filter;
        for (const KoDbObjectId& id : ids)
            filter.append(id);
        OxaStreamClosestCurve s(db(), {5, 0, 0});
        s.setNestedEntityFilter(filter);
        filter.setLogicalLength(0); // the stream keeps its own copy
        for (const KoDbObjectId& id : streamed) {
            // Opened for reading just for this pass and closed again when the pointer leaves the
            // scope.
            KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
            s.stream(e.object(), false);
        }
        // What was pushed on entering a reference must be popped again, also when the block that
        // holds itself is met.
        EXPECT_TRUE(s.isBalanced());
        return s.closestSegDistance();
    };
    EXPECT_NEAR(closest({a, b}, {a, b, c}), 3.0, 1e-9);
    EXPECT_NEAR(closest({a, b}, {a, b, c, ref}), 3.0, 1e-9) << "what the reference shows is filtered too";
    // The filter names only the line inside the block, not the reference, so references have to be
    // entered even when they are not listed themselves. The line c at 0.5 stays out.
    EXPECT_NEAR(closest({a, innerLine}, {a, c, ref}), 0.25, 1e-9) << "nested twice, placed by both references";
    EXPECT_NEAR(closest({a, outerLine}, {a, c, ref}), 1.125, 1e-9);
    EXPECT_NEAR(closest({}, {a, ref}), 0.25, 1e-9) << "without a filter everything counts";
}

} // namespace
