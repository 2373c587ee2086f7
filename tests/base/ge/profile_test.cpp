// Closed areas found in loose linework, point tests and offsets of areas.
#include "OxaGeProfile.h"
#include "OxaStreamCurves.h"
#include "db/entities/KoDbPolyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Owns the curves handed to the area search.
struct Linework {
    KoGeVoidPointerArray curves;
    ~Linework()
    {
        for (void* c : curves)
            delete static_cast<KoGeCurve2d*>(c);
    }
    Linework& line(double x1, double y1, double x2, double y2)
    {
        curves.append(new KoGeLineSeg2d(KoGePoint2d(x1, y1), KoGePoint2d(x2, y2)));
        return *this;
    }
    Linework& box(double x, double y, double w, double h)
    {
        return line(x, y, x + w, y).line(x + w, y, x + w, y + h).line(x + w, y + h, x, y + h).line(x, y + h, x, y);
    }
    // A circle as two half arcs through three points each.
    Linework& circle(double cx, double cy, double r)
    {
        curves.append(new KoGeCircArc2d(KoGePoint2d(cx + r, cy), KoGePoint2d(cx, cy + r), KoGePoint2d(cx - r, cy)));
        curves.append(new KoGeCircArc2d(KoGePoint2d(cx - r, cy), KoGePoint2d(cx, cy - r), KoGePoint2d(cx + r, cy)));
        return *this;
    }
};

struct Areas {
    std::vector<OxaGeProfile*> list;
    ~Areas()
    {
        for (OxaGeProfile* p : list)
            delete p;
    }
    std::vector<double> sizes() const
    {
        std::vector<double> s;
        for (const OxaGeProfile* p : list)
            s.push_back(p->area());
        return s;
    }
};

void expectSizes(const std::vector<double>& got, const std::vector<double>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6) << "area " << i;
}

TEST(ProfileAreas, EnvelopeFirstThenEverySmallestArea)
{
    struct Case {
        const char* what;
        void (*build)(Linework&);
        std::vector<double> sizes;
    };
    const Case cases[] = {
        {"a circle alone", [](Linework& l) { l.circle(0, 0, 2); }, {4 * kPi, 4 * kPi}},
        {"a square halved by its diagonal", [](Linework& l) { l.box(0, 0, 10, 10).line(0, 0, 10, 10); },
         {100, 50, 50}},
        {"two squares crossing each other", [](Linework& l) { l.box(0, 0, 10, 10).box(5, 5, 10, 10); },
         {175, 75, 25, 75}},
        {"a line across a circle", [](Linework& l) { l.circle(0, 0, 1).line(-2, 0, 2, 0); },
         {kPi, kPi / 2, kPi / 2}},
        {"a spur and a stray line bound nothing", [](Linework& l) { l.box(0, 0, 10, 10).line(5, 5, 5, 10).line(20, 0, 30, 0); },
         {100, 100}},
        {"the same square twice", [](Linework& l) { l.box(0, 0, 10, 10).box(0, 0, 10, 10); }, {100, 100}},
        {"two separate squares", [](Linework& l) { l.box(0, 0, 1, 1).box(5, 0, 2, 2); }, {5, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Linework l;
        c.build(l);
        Areas a;
        ASSERT_EQ(OxaGeProfile::findAllAreas(l.curves, 0, 0, 0, a.list), Kova::eOk);
        std::vector<double> got = a.sizes();
        // The smallest areas come in no promised order.
        std::sort(got.begin() + 1, got.end());
        std::vector<double> want = c.sizes;
        std::sort(want.begin() + 1, want.end());
        expectSizes(got, want);
    }
}

TEST(ProfileAreas, GroupInsideAnAreaIsItsVoid)
{
    Linework l;
    l.box(0, 0, 10, 10).box(3, 3, 4, 4);
    Areas a;
    ASSERT_EQ(OxaGeProfile::findAllAreas(l.curves, 0, 0, 0, a.list), Kova::eOk);
    ASSERT_EQ(a.list.size(), 3u);
    EXPECT_NEAR(a.list[0]->area(), 100, 1e-9) << "the envelope holds everything";
    EXPECT_EQ(a.list[0]->numRings(), 1);
    const OxaGeProfile* frame = a.list[1]->numRings() == 2 ? a.list[1] : a.list[2];
    const OxaGeProfile* inner = frame == a.list[1] ? a.list[2] : a.list[1];
    EXPECT_NEAR(frame->area(), 84, 1e-9);
    EXPECT_NEAR(inner->area(), 16, 1e-9);
    EXPECT_EQ(frame->pointInProfile(KoGePoint2d(1, 1)), 0);
    EXPECT_EQ(frame->pointInProfile(KoGePoint2d(5, 5)), 1) << "the void is not part of the frame";
    EXPECT_EQ(inner->pointInProfile(KoGePoint2d(5, 5)), 0);
    EXPECT_EQ(a.list[0]->pointInProfile(KoGePoint2d(11, 5)), 1);

    OxaGeProfile copy(*frame);
    copy.removeVoidRings();
    EXPECT_NEAR(copy.area(), 100, 1e-9);
}

TEST(ProfileAreas, GapsCloseWithinTheTolerance)
{
    Linework l;
    l.line(0, 0, 10, 0).line(10, 0, 10, 10).line(10, 10, 0, 10).line(0, 10, 0, 0.05);
    Areas none;
    EXPECT_EQ(OxaGeProfile::findAllAreas(l.curves, 0, 0, 0, none.list), Kova::eInvalidInput);
    EXPECT_TRUE(none.list.empty());
    EXPECT_EQ(OxaGeProfile::findAllAreas(l.curves, 0, 0, 0.01, none.list), Kova::eInvalidInput)
        << "a gap wider than the tolerance stays open";
    Areas closed;
    ASSERT_EQ(OxaGeProfile::findAllAreas(l.curves, 0, 0, 0.1, closed.list), Kova::eOk);
    expectSizes(closed.sizes(), {100, 100});
}

TEST(ProfileAreas, DegenerateInputEnclosesNothing)
{
    Linework l;
    l.line(0, 0, 0, 0).line(1, 1, 2, 2);
    l.curves.append(nullptr);
    Areas a;
    EXPECT_EQ(OxaGeProfile::findAllAreas(l.curves, 0, 0, 0, a.list), Kova::eInvalidInput);
    OxaGeProfile* envelope = nullptr;
    EXPECT_EQ(OxaGeProfile::createEnvelopeOfCurves(l.curves, envelope), Kova::eInvalidInput);
    EXPECT_EQ(envelope, nullptr);
}

TEST(ProfileAreas, EnvelopeIsTheOutlineOfTheGroups)
{
    Linework l;
    l.box(0, 0, 10, 10).line(5, 0, 5, 10).circle(20, 0, 1);
    OxaGeProfile* envelope = nullptr;
    ASSERT_EQ(OxaGeProfile::createEnvelopeOfCurves(l.curves, envelope), Kova::eOk);
    std::unique_ptr<OxaGeProfile> owned(envelope);
    EXPECT_EQ(envelope->numRings(), 2);
    EXPECT_NEAR(envelope->area(), 100 + kPi, 1e-9);
    for (int i = 0; i < envelope->numRings(); ++i)
        EXPECT_GT(envelope->ringAt(i)->signedArea(), 0) << "outlines run counter-clockwise";
}

TEST(ProfileOffset, MovesEveryBoundaryAwayFromTheArea)
{
    OxaGeProfile square;
    KoGePoint2dArray corners;
    corners.append(KoGePoint2d(0, 0));
    corners.append(KoGePoint2d(0, 10)); // clockwise: the offset orients it first
    corners.append(KoGePoint2d(10, 10));
    corners.append(KoGePoint2d(10, 0));
    square.addRing(new OxaGeRing(corners));
    std::unique_ptr<OxaGeProfile> inside(square.offsetUniform(-1, false, true));
    ASSERT_TRUE(inside);
    EXPECT_NEAR(inside->area(), 64, 1e-9);
    EXPECT_EQ(inside->pointInProfile(KoGePoint2d(1.5, 1.5)), 0);
    EXPECT_EQ(inside->pointInProfile(KoGePoint2d(0.5, 5)), 1);
    std::unique_ptr<OxaGeProfile> outside(square.offsetUniform(1, false, true));
    ASSERT_TRUE(outside);
    EXPECT_NEAR(outside->area(), 144, 1e-9) << "corners are mitred";
    EXPECT_EQ(square.offsetUniform(-6, false, true), nullptr) << "nothing is left of a square shrunk past its middle";

    Linework l;
    l.circle(0, 0, 5).box(-1, -1, 2, 2);
    Areas a;
    ASSERT_EQ(OxaGeProfile::findAllAreas(l.curves, 0, 0, 0, a.list), Kova::eOk);
    const OxaGeProfile* ringArea = a.list[1]->numRings() == 2 ? a.list[1] : a.list[2];
    std::unique_ptr<OxaGeProfile> thinner(ringArea->offsetUniform(-0.5, false, true));
    ASSERT_TRUE(thinner);
    EXPECT_NEAR(thinner->area(), kPi * 4.5 * 4.5 - 9, 1e-6) << "the circle shrinks and the square void grows";
}

TEST(ProfileFromEntity, ClosedPolylineWithBulgeInItsPlane)
{
    KoDbPolyline pline;
    pline.addVertexAt(0, KoGePoint2d(0, 0), 1.0);
    pline.addVertexAt(1, KoGePoint2d(4, 0));
    pline.addVertexAt(2, KoGePoint2d(4, 4));
    pline.addVertexAt(3, KoGePoint2d(0, 4));
    pline.setElevation(3);
    OxaGeProfile* profile = nullptr;
    KoGeMatrix3d toWorld;
    EXPECT_EQ(OxaGeProfile::createFromEntity(&pline, profile, toWorld), Kova::eInvalidInput) << "open";
    pline.setClosed(true);
    ASSERT_EQ(OxaGeProfile::createFromEntity(&pline, profile, toWorld), Kova::eOk);
    std::unique_ptr<OxaGeProfile> owned(profile);
    // The bulge turns left from (0,0) to (4,0): the half circle bulges below the square.
    EXPECT_NEAR(profile->area(), 16 + 2 * kPi, 1e-9);
    EXPECT_EQ(profile->pointInProfile(KoGePoint2d(2, -1.5)), 0);
    EXPECT_NEAR((toWorld * KoGePoint3d(0, 0, 0)).z, 3, 1e-12);

    // Streamed under its matrix, the curves lie in the polyline's plane.
    OxaStreamCurves stream(nullptr);
    stream.pushXform(toWorld);
    profile->streamAsCurves(stream);
    stream.popXform();
    EXPECT_EQ(stream.lineSegments().size(), 3u);
    ASSERT_EQ(stream.arcs().size(), 1u);
    EXPECT_NEAR(stream.arcs()[0].center().z, 3, 1e-12);
    EXPECT_NEAR(stream.arcs()[0].radius(), 2, 1e-12);
}

} // namespace
