/*
 * Checks the stream that redraws lines and arcs as hand-sketched polylines. A stream is given a
 * database and a list, takes its settings, and appends new entities to that list for each curve
 * streamed into it; the test then reads the vertices back from the list. Strokes vary from one to
 * the next, so the checks mostly state limits and order rather than exact points, and several
 * tests draw many strokes to sample them. The entities belong to whoever owns the list, so the
 * fixture or the test itself deletes them.
 */
#include "../Utils/UtilsFixture.h"
#include "Graphics/OxaStreamNapkin.h"
#include "OxaDbUtils.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbPolyline.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGePlane.h"
#include "rx/KoRxClass.h"
#include "rx/KoRxDictionary.h"
#include "rx/KoRxSystem.h"

#include <cmath>
#include <vector>

namespace {

// Owns the entities that the streams append to the shared list, so a test body can stop at a
// failed assertion without leaking them.
class NapkinTest : public StartedUtilsSession {
protected:
    void TearDown() override
    {
        // The entities go first, while the session they were made in is still running.
        for (KoDbEntity* e : m_ents)
            delete e;
        StartedUtilsSession::TearDown();
    }

    // Streams in the test bodies hold a pointer to this list; being locals, they are gone before
    // TearDown empties it of live entities.
    KoArray<KoDbEntity*> m_ents;
};

// Gives an empty list for anything but a polyline, which the size assertions of the callers then
// report.
std::vector<KoGePoint3d> vertices(KoDbEntity* e)
{
    std::vector<KoGePoint3d> out;
    auto* pl = KoDbPolyline::cast(e);
    if (!pl)
        return out;
    for (unsigned int i = 0; i < pl->numVerts(); ++i) {
        KoGePoint3d p;
        pl->getPointAt(i, p);
        out.push_back(p);
    }
    return out;
}

// Signed distance along and distance aside of p from the line through a towards b.
void along(const KoGePoint3d& p, const KoGePoint3d& a, const KoGePoint3d& b, double& t, double& aside)
{
    // The points a and b must differ, since the direction comes from normalising b - a. From (2,3)
    // towards (2,13), the point (2.1, 2.5) gives t = -0.5, which is before the start, and aside =
    // 0.1.
    const KoGeVector3d d = (b - a).normal();
    t = (p - a).dotProduct(d);
    aside = ((p - a) - d * t).length();
}

TEST_F(NapkinTest, WithoutAListNothingIsMade)
{
    OxaStreamNapkin s;
    s.streamWcs(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0));
    // With no list to append to, streaming a line is harmless and ents() reads as empty.
    EXPECT_TRUE(s.ents().isEmpty());
    KoRxClass* cls = KoRxClass::cast(korxClassDictionary()->at(L"OxaStreamNapkin"));
    ASSERT_NE(cls, nullptr);
    // The class is registered and can be found, but its create() gives null.
    EXPECT_EQ(cls->create(), nullptr) << "cannot be made by name";
}

TEST_F(NapkinTest, ShortCurvesAreCopiedLongerOnesSketched)
{
    // Relies on the settings a new stream starts with: a minimum length of 1 and one stroke for
    // each curve.
    OxaStreamNapkin s(db(), &m_ents);
    s.streamWcs(KoGePoint3d(0, 0, 0), KoGePoint3d(0.5, 0, 0));
    s.streamArcWcs(KoGeCircArc3d({0, 0, 0}, KoGeVector3d::kZAxis, 0.1)); // 0.63 around
    s.streamWcs(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)); // exactly the minimum length
    ASSERT_EQ(m_ents.length(), 3);
    auto* line = KoDbLine::cast(m_ents[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->endPoint().isEqualTo({0.5, 0, 0}));
    EXPECT_NE(KoDbCircle::cast(m_ents[1]), nullptr);
    // Only curves strictly shorter than the minimum are copied, so a length of exactly 1 is
    // already sketched.
    EXPECT_NE(KoDbPolyline::cast(m_ents[2]), nullptr);
    EXPECT_EQ(s.ents().length(), 3);
}

TEST_F(NapkinTest, ALongLineOvershootsItsEndsAndWandersWithinTheLimits)
{
    // Format 1 below 15 minimum lengths: steps up to 0.75, 0.1 aside.
    OxaStreamNapkin s(db(), &m_ents);
    // The arguments are the step length, the sideways wobble, the minimum length, the number of
    // strokes and whether the ends overshoot.
    ASSERT_EQ(s.setParams(1.0, 1.0, 1.0, 20, true), Kova::eOk);
    const KoGePoint3d a(2, 3, 0), b(2, 13, 0);
    s.streamWcs(a, b);
    // Twenty strokes of the same line give the varying points many chances to break a limit.
    ASSERT_EQ(m_ents.length(), 20);
    for (KoDbEntity* e : m_ents) {
        const std::vector<KoGePoint3d> v = vertices(e);
        // The least stroke has four vertices: overshoot, start, end, overshoot.
        ASSERT_GE(v.size(), 4u);
        double t, aside;
        along(v.front(), a, b, t, aside);
        EXPECT_LE(t, 0.0);
        EXPECT_GE(t, -0.75);
        EXPECT_LE(aside, 0.1 + 1e-9);
        along(v[1], a, b, t, aside);
        EXPECT_TRUE(v[1].isEqualTo(a)) << "the start itself follows the overshoot";
        along(v.back(), a, b, t, aside);
        EXPECT_GE(t, 10.0);
        EXPECT_LE(t, 10.75);
        EXPECT_LE(aside, 0.1 + 1e-9);
        EXPECT_TRUE(v[v.size() - 2].isEqualTo(b));
        // Covers just the walk between the start and the end. Writing i + 2 < size avoids a
        // subtraction on an unsigned size, and with four vertices the loop does not run.
        for (size_t i = 2; i + 2 < v.size(); ++i) {
            along(v[i], a, b, t, aside);
            EXPECT_LE(aside, 0.1 + 1e-9);
            EXPECT_GE(t, 0.0);
            EXPECT_LE(t, 10.0);
            // The first walked point has the start itself before it, so steps are compared from
            // the second one on.
            if (i > 2) {
                double prev, unused;
                along(v[i - 1], a, b, prev, unused);
                EXPECT_GT(t - prev, -1e-9) << "the walk goes forward";
                EXPECT_LE(t - prev, 0.75 + 1e-9);
            }
        }
        auto* pl = KoDbPolyline::cast(e);
        EXPECT_TRUE(pl->normal().isParallelTo(KoGeVector3d::kZAxis));
        double w0, w1;
        // The pen comes down with no width and widens along the first segment.
        pl->getWidthsAt(0, w0, w1);
        EXPECT_EQ(w0, 0.0);
        EXPECT_LE(w1, 0.1);
    }
    EXPECT_NE(vertices(m_ents[0]), vertices(m_ents[1])) << "each stroke is drawn anew";
}

TEST_F(NapkinTest, WithoutJitterTheStrokeStartsAndEndsOnTheLine)
{
    OxaStreamNapkin s(db(), &m_ents);
    s.setParams(1.0, 1.0, 1.0, 5, false);
    // The direction (6, 8) is not parallel to an axis and z is 4, so a wobble taken out of the
    // line's plane would show up in z.
    const KoGePoint3d a(0, 0, 4), b(6, 8, 4); // 10 long
    s.streamWcs(a, b);
    ASSERT_EQ(m_ents.length(), 5);
    for (KoDbEntity* e : m_ents) {
        const std::vector<KoGePoint3d> v = vertices(e);
        // Without the overshoots the start and the end are the only vertices that must be there.
        ASSERT_GE(v.size(), 2u);
        EXPECT_TRUE(v.front().isEqualTo(a));
        EXPECT_TRUE(v.back().isEqualTo(b));
        for (const KoGePoint3d& p : v)
            EXPECT_NEAR(p.z, 4.0, 1e-9) << "sideways stays in the line's plane";
    }
}

// Each segment gives one polyline for each stroke. Three points make two segments, or three when
// closed, so two strokes of the closed triangle give 6. Zero strokes or zero points give none,
// even when closed.
TEST_F(NapkinTest, StrokeCountsAndPointListsDecideHowManyPolylines)
{
    struct Case {
        int strokes;
        int points;
        bool closed;
        int expected;
    };
    const KoGePoint3d pts[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    for (const Case& c : {Case{3, 2, false, 3}, Case{0, 2, false, 0}, Case{1, 3, false, 2}, Case{1, 3, true, 3},
                          Case{2, 3, true, 6}, Case{1, 0, true, 0}}) {
        // A fresh list for each case keeps the counts apart; its entities are not in m_ents and
        // are therefore deleted here.
        KoArray<KoDbEntity*> ents;
        OxaStreamNapkin s(db(), &ents);
        s.setParams(1.0, 1.0, 1.0, c.strokes, true);
        s.streamWcs(pts, c.points, c.closed, OxaStreamKova::kPolyline, nullptr);
        EXPECT_EQ(ents.length(), c.expected) << c.strokes << " " << c.points << " " << c.closed;
        for (KoDbEntity* e : ents) {
            EXPECT_NE(KoDbPolyline::cast(e), nullptr);
            delete e;
        }
    }
}

TEST_F(NapkinTest, AFullCircleIsWalkedAllRoundInItsPlane)
{
    OxaStreamNapkin s(db(), &m_ents);
    // A tilted normal, so that a walk laid out in the world XY plane would fail the distance
    // check.
    const KoGeVector3d n = KoGeVector3d(0, 1, 1).normal();
    const KoGePoint3d centre(5, 5, 5);
    s.streamArcWcs(KoGeCircArc3d(centre, n, 3)); // 18.8 long: X = 1, Y = 1 (format 1 does not apply)
    ASSERT_EQ(m_ents.length(), 1);
    const std::vector<KoGePoint3d> v = vertices(m_ents[0]);
    ASSERT_GE(v.size(), 8u);
    const KoGePlane plane(centre, n);
    KoGeVector3d x, y;
    // The stream may start anywhere on the circle, so the angles are measured in a frame built
    // here: x is perpendicular to n, and y completes the right-handed pair.
    KoGeContext::gOrthoVector(n, x);
    x.normalize();
    y = n.crossProduct(x);
    bool quadrant[4] = {};
    for (const KoGePoint3d& p : v) {
        EXPECT_NEAR(plane.distanceTo(p), 0.0, 1e-9);
        EXPECT_LE(std::abs(p.distanceTo(centre) - 3.0), 1.0 + 1e-9);
        const double angle = std::atan2((p - centre).dotProduct(y), (p - centre).dotProduct(x));
        // Adding pi shifts the angle to 0 to 2 pi, and dividing by a quarter turn gives the
        // quadrant. An angle of exactly pi would give 4, which the remainder brings back to 0.
        quadrant[static_cast<int>(std::floor((angle + M_PI) / (M_PI / 2))) % 4] = true;
    }
    for (bool q : quadrant)
        EXPECT_TRUE(q);
    EXPECT_TRUE(KoDbPolyline::cast(m_ents[0])->normal().isParallelTo(n));
}

TEST_F(NapkinTest, AnArcOvershootsBehindItsStart)
{
    OxaStreamNapkin s(db(), &m_ents);
    // Hardly any wobble, so the signs checked below come from the overshoot along the sweep.
    s.setParams(1.0, 0.001, 1.0, 10, true);
    s.setLineFormat(7);
    // A quarter from (10,0) to (0,10), radius 10, starting at angle 0.
    KoGeCircArc3d arc({0, 0, 0}, KoGeVector3d::kZAxis, KoGeVector3d::kXAxis, 10, 0, M_PI / 2);
    s.streamArcWcs(arc);
    ASSERT_EQ(m_ents.length(), 10);
    for (KoDbEntity* e : m_ents) {
        const std::vector<KoGePoint3d> v = vertices(e);
        // The sweep leaves (10, 0) towards positive y, so a point behind the start has a y of zero
        // or less.
        EXPECT_LE(v.front().y, 1e-9) << "behind the start, against the sweep";
        EXPECT_LE(v.back().x, 1e-9) << "past the end";
        EXPECT_TRUE(v[1].isEqualTo({10, 0, 0}));
    }
}

TEST_F(NapkinTest, TheShortCurveRuleOnlyForFormatsZeroToTwo)
{
    // No wobble of its own: only the rule gives the walk sideways room.
    for (int format : {0, 1, 2, 7}) {
        KoArray<KoDbEntity*> ents;
        OxaStreamNapkin s(db(), &ents);
        // The overshoot is off as well, so a sideways offset can only come from the walk.
        s.setParams(1.0, 0.0, 1.0, 1, false);
        s.setLineFormat(format);
        s.streamWcs(KoGePoint3d(0, 0, 0), KoGePoint3d(5, 0, 0));
        ASSERT_EQ(ents.length(), 1);
        double most = 0;
        // The line lies on the X axis, so the y of a vertex is its whole sideways offset.
        for (const KoGePoint3d& p : vertices(ents[0]))
            most = std::max(most, std::abs(p.y));
        // For the length of 5 these are 0.5, 1 and 1.5 percent. Format 7 has no entry, so it must
        // be handled before the array is indexed.
        const double limit[] = {0.025, 0.05, 0.075};
        if (format == 7)
            EXPECT_EQ(most, 0.0);
        else {
            EXPECT_GT(most, 0.0) << format;
            EXPECT_LE(most, limit[format] + 1e-12) << format;
        }
        delete ents[0];
    }
}

TEST_F(NapkinTest, WalksWithoutAStepEnd)
{
    OxaStreamNapkin s(db(), &m_ents);
    // A step of zero could never reach the end, so the walk adds no points of its own.
    s.setParams(0.0, 1.0, 1.0, 1, true);
    s.streamWcs(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0));
    ASSERT_EQ(m_ents.length(), 1);
    EXPECT_EQ(vertices(m_ents[0]).size(), 4u) << "start overshoot, start, end, end overshoot";
    s.setParams(1e-6, 1.0, 1.0, 1, false);
    s.setLineFormat(7);
    // Steps of at most 1e-6 over a length of 1e6 would need 1e12 points or more; the stroke has to
    // stop at a bounded number.
    s.streamWcs(KoGePoint3d(0, 0, 0), KoGePoint3d(1e6, 0, 0));
    ASSERT_EQ(m_ents.length(), 2);
    EXPECT_LE(vertices(m_ents[1]).size(), 70000u);
}

TEST_F(NapkinTest, NewEntitiesTakeTheDrawingPropertiesInForce)
{
    KoDbObjectId walls;
    ASSERT_EQ(Oxa::addNewLayer(L"Walls", db(), walls), Kova::eOk);
    KoDbLine source({0, 0, 0}, {5, 0, 0});
    // The source stays out of the database but takes its defaults, so its linetype remains by
    // layer.
    source.setDatabaseDefaults(db());
    ASSERT_EQ(source.setLayer(walls), Kova::eOk);
    source.setColorIndex(3);
    source.setLineWeight(KoDb::kLnWt050);
    source.setLinetypeScale(2.5);
    source.setPlotStyleName(L"Thick");

    OxaStreamNapkin s(db(), &m_ents);
    ASSERT_EQ(s.stream(&source), Kova::eOk);
    // Names that the drawing does not contain: the new entity falls back to layer zero and the
    // continuous linetype instead of failing.
    OxaStreamProperties missing;
    missing.layer = L"Nowhere";
    missing.linetype = L"Nothing";
    s.pushProperties(missing);
    // At 0.5 long this line is copied rather than sketched, so the test covers the properties on
    // both paths.
    s.streamWcs(KoGePoint3d(0, 0, 0), KoGePoint3d(0.5, 0, 0));
    s.popProperties();
    ASSERT_EQ(m_ents.length(), 2);
    KoDbEntity* sketched = m_ents[0];
    EXPECT_EQ(sketched->layerId(), walls);
    EXPECT_EQ(sketched->colorIndex(), 3);
    EXPECT_EQ(sketched->lineWeight(), KoDb::kLnWt050);
    EXPECT_EQ(sketched->linetypeScale(), 2.5);
    EXPECT_EQ(sketched->plotStyleName(), L"Thick");
    EXPECT_EQ(sketched->linetypeId(), db()->byLayerLinetype());
    EXPECT_EQ(m_ents[1]->layerId(), db()->layerZero());
    EXPECT_EQ(m_ents[1]->linetypeId(), db()->continuousLinetype());
}

} // namespace
