// Coordinates of the current view under a turned UCS and a twisted view, and the sizes of a
// pixel, a point marker and a line weight on screen.
#include "UtilsFixture.h"
#include "OxaBaseUcs.h"
#include "Utils/OxauCoordinates.h"
#include "db/KoDbDatabase.h"
#include "ed/KoEdCommandLine.h"
#include "ed/jig/KoEdView.h"
#include "kodb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each test starts by placing the UCS and the view through one of the two helpers, or by leaving
// the session's own in place, because the conversions under test take both from the host's current
// state.
class CoordinatesTest : public UtilsSession {
protected:
    // A UCS turned a quarter about z and lifted, and a view from above-right twisted by 0.4.
    void turnUcsAndView()
    {
        // gtest's ASSERT leaves just this helper, not the test that called it; if the UCS were
        // refused, the view below would stay as it was and the test would run on with it.
        KoGeMatrix3d ucs;
        ucs.setCoordSystem({10, 5, 2}, KoGeVector3d::kYAxis, -KoGeVector3d::kXAxis, KoGeVector3d::kZAxis);
        ASSERT_EQ(koedSetCurrentUCS(ucs), Kova::eOk);
        kohost::KoGiViewFrame view = kohost::currentView();
        view.setFromDirection({3, 4, 0}, KoGeVector3d(1, 2, 3), 0.4, 80, 60);
        kohost::setCurrentView(view);
    }

    static void setView(double fieldHeight, int screenW, int screenH, double twist = 0.0)
    {
        // Starting from the current view keeps whatever the two setters don't touch. The field
        // height serves for both field sizes, so the pixel tests have one number to divide by the
        // screen height.
        kohost::KoGiViewFrame view = kohost::currentView();
        view.setFromDirection({0, 0, 0}, KoGeVector3d::kZAxis, twist, fieldHeight, fieldHeight);
        view.setScreenSize(screenW, screenH);
        kohost::setCurrentView(view);
    }
};

TEST_F(CoordinatesTest, DisplayUserAndWorldPointsRoundTrip)
{
    // With the UCS moved and turned and the view tilted and twisted, no two of the three systems
    // coincide, so a conversion that mixed them up would not pass by luck.
    turnUcsAndView();
    for (const KoGePoint2d d : {KoGePoint2d(0, 0), KoGePoint2d(7.5, -3), KoGePoint2d(-20, 11)}) {
        // World and user points are worked out separately from the same display point and then
        // taken back. A round trip alone would miss an error that both directions share, so the
        // last check in the loop ties the two results together.
        const KoGePoint3d world = Oxau::dcsToWcs(d);
        const KoGePoint3d user = Oxau::dcsToUcs(d);
        EXPECT_TRUE(Oxau::wcsToDcs(world).isEqualTo(d)) << d.x << "," << d.y;
        EXPECT_TRUE(Oxau::ucsToDcs(user).isEqualTo(d)) << d.x << "," << d.y;
        // Both name the same place.
        EXPECT_TRUE(Oxa::ucsToWcs(user).isEqualTo(world, KoGeTol(1e-9, 1e-9)));
    }
    // The display origin is the view target, whatever the UCS.
    EXPECT_TRUE(Oxau::dcsToWcs({0, 0}).isEqualTo({3, 4, 0}, KoGeTol(1e-9, 1e-9)));
}

TEST_F(CoordinatesTest, ViewDirectionInUserAndWorldCoordinates)
{
    turnUcsAndView();
    // The view was set with the unnormalised (1, 2, 3), while the functions return a unit vector.
    const KoGeVector3d world = KoGeVector3d(1, 2, 3).normal();
    EXPECT_TRUE(Oxau::viewDirWcs().isEqualTo(world));
    EXPECT_TRUE(Oxau::viewDirForCurrentViewport().isEqualTo(world));
    // The UCS x axis is world y: in user coordinates the direction is (2, -1, 3).
    EXPECT_TRUE(Oxau::viewDirUcs().isEqualTo(KoGeVector3d(2, -1, 3).normal()));
}

TEST_F(CoordinatesTest, DisplayFrameMatchesTheViewAndStaysOrthonormal)
{
    // The display frame has to agree with dcsToWcs in its axes but not in its origin, which is why
    // the two are compared separately.
    turnUcsAndView();
    KoGeMatrix3d frame;
    // The point passed in does not end up as the frame's origin: (100, 100, 100) goes in, and the
    // matrix still has its origin at zero.
    Oxau::getDcsToWcsOriginMatrix(frame, {100, 100, 100});
    KoGePoint3d origin;
    KoGeVector3d x, y, z;
    frame.getCoordSystem(origin, x, y, z);
    EXPECT_TRUE(origin.isEqualTo(KoGePoint3d::kOrigin));
    // The frame's axes are the display axes the host converts with.
    const KoGePoint3d o = Oxau::dcsToWcs({0, 0});
    // Subtracting the image of the display origin cancels the view target (3, 4, 0), which leaves
    // the bare axis direction to compare with the frame.
    EXPECT_TRUE((Oxau::dcsToWcs({1, 0}) - o).isEqualTo(x, KoGeTol(1e-9, 1e-9)));
    EXPECT_TRUE((Oxau::dcsToWcs({0, 1}) - o).isEqualTo(y, KoGeTol(1e-9, 1e-9)));
    EXPECT_TRUE(z.isEqualTo(KoGeVector3d(1, 2, 3).normal()));

    // A twist of exactly a quarter turn is the case where one of sine and cosine is nearly zero,
    // so axes derived from them are most easily degenerate or flipped. Length, right angle and
    // handedness are therefore checked one by one.
    setView(100, 1024, 768, M_PI / 2);
    Oxau::getDcsToWcsOriginMatrix(frame, KoGePoint3d::kOrigin);
    frame.getCoordSystem(origin, x, y, z);
    EXPECT_NEAR(x.length(), 1.0, 1e-12);
    EXPECT_NEAR(y.length(), 1.0, 1e-12);
    EXPECT_NEAR(x.dotProduct(y), 0.0, 1e-12);
    // x cross y must give z and not its opposite, which would mean a mirrored frame.
    EXPECT_TRUE(x.crossProduct(y).isEqualTo(z));
    const KoGePoint3d o2 = Oxau::dcsToWcs({0, 0});
    EXPECT_TRUE((Oxau::dcsToWcs({1, 0}) - o2).isEqualTo(x, KoGeTol(1e-9, 1e-9)));
}

TEST_F(CoordinatesTest, ElevationRaisesTheUcs)
{
    turnUcsAndView();
    // The elevation is stored in the drawing, apart from the UCS, so the UCS matrix itself still
    // has its origin at z 2.
    ASSERT_EQ(db()->setElevation(7.0), Kova::eOk);
    EXPECT_DOUBLE_EQ(Oxau::getCurrentElevation(), 7.0);
    // The z of a world point in the UCS, whose origin lies at z 2.
    EXPECT_NEAR(Oxau::getCurrentElevation({1, 1, 5}), 3.0, 1e-12);
    KoGeMatrix3d mat;
    Oxau::getUcsToWcsOffsetByElevation(mat);
    // User point (1, 0, 0) goes one unit along world y from the origin (10, 5, 2) to (10, 6, 2);
    // the elevation 7 along the UCS z axis then makes it (10, 6, 9).
    EXPECT_TRUE((mat * KoGePoint3d(1, 0, 0)).isEqualTo({10, 6, 9}));
}

TEST_F(CoordinatesTest, ViewportInfoInTiledModelSpace)
{
    // Both outputs start with values that would be wrong answers, so a call that left them
    // untouched would fail: the id has to be cleared and the number overwritten.
    KoDbObjectId id = db()->paperSpaceVportId();
    int number = 99;
    Oxau::getCurrentViewportInfo(id, number);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(number, kohost::currentViewportNumber());
    EXPECT_GT(number, 0);
}

TEST_F(CoordinatesTest, InALayoutThePaperSpaceViewportAndElevationCount)
{
    // The layout needs a viewport entity of its own before it is made current.
    auto* paper = new KoDbViewport;
    paper->setDatabaseDefaults(db());
    appendEntity(db()->paperSpaceId(), paper);
    ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(L"Layout1", db()), Kova::eOk);
    koedCommand(KoRt::kStr, L"_PSPACE", 0);
    // The two elevations differ so that the result tells which one was read: 3 is the paper space
    // value, 7 the model space one.
    ASSERT_EQ(db()->setElevation(7.0), Kova::eOk);
    ASSERT_EQ(db()->setPelevation(3.0), Kova::eOk);

    KoDbObjectId id;
    int number = -5;
    Oxau::getCurrentViewportInfo(id, number);
    EXPECT_EQ(id, db()->paperSpaceVportId());
    EXPECT_EQ(number, 0);
    EXPECT_DOUBLE_EQ(Oxau::getCurrentElevation(), 3.0);
    // In paper space the point makes no difference: its z of 40 is ignored and the paper elevation
    // comes back.
    EXPECT_DOUBLE_EQ(Oxau::getCurrentElevation({1, 1, 40}), 3.0);
    KoGeMatrix3d mat;
    Oxau::getUcsToWcsOffsetByElevation(mat, db());
    EXPECT_TRUE((mat * KoGePoint3d::kOrigin).isEqualTo({0, 0, 3}));
}

TEST_F(CoordinatesTest, PixelSize)
{
    // The size is the field height over the screen height, with the latter raised to at least 10:
    // 200 / 10 = 20, where the real 5 pixels would have given 40.
    setView(200, 1000, 5);
    EXPECT_DOUBLE_EQ(Oxau::pixelSize(), 20.0) << "a screen height below 10 pixels counts as 10";
    setView(60, 1024, 768);
    EXPECT_DOUBLE_EQ(Oxau::pixelSize(), 60.0 / 768);
}

TEST_F(CoordinatesTest, PointMarkerSize)
{
    setView(100, 1024, 768);
    // A positive setting is the size itself. A negative one gives half that percentage of the
    // field height, here 100: -10 gives 5 and -100 gives 50. Zero gives 2.5, the same as -5 would
    // by that rule.
    const struct {
        double setting, size;
    } cases[] = {{3.0, 3.0}, {0.0, 2.5}, {-10.0, 5.0}, {-100.0, 50.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Oxau::pointMarkerSize(nullptr, c.setting), c.size) << c.setting;
}

TEST_F(CoordinatesTest, LineWeightInPixels)
{
    // Results stay within 1 to 23. Zero and negative weights, tiny or negative scales and NaN end
    // at 1, and huge input ends at 23 without overflowing. Weights 25 and 26 mark the step from
    // one pixel to two at scale 10.
    const struct {
        int weight;
        double scale;
        int pixels;
    } cases[] = {
        {0, 10.0, 1},    {-3, 10.0, 1},  {25, 10.0, 1},  {26, 10.0, 2},  {211, 10.0, 21},
        {211, 2.9, 4},   {211, 30.0, 23}, {211, 0.5, 1}, {211, -4.0, 1},
        {211, std::numeric_limits<double>::quiet_NaN(), 1}, {2000000000, 1e300, 23},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Oxau::convertLWToPixel(c.weight, c.scale), c.pixels) << c.weight << " at " << c.scale;
    EXPECT_EQ(Oxau::getLineWeightScale(), 10.0);
}

} // namespace
