// The rectangle sheet: two corners through one dragged point prompt, the rubber rectangle,
// the option keywords of the first prompt, and the four world corners in the UCS at the
// elevation or on the screen.
#include "ModuleSession.h"
#include "Prompt/OxaUiPromptRectangle.h"
#include "db/KoDbDatabase.h"
#include "db/entities/KoDbPolyline.h"
#include "ed/jig/KoEdView.h"
#include "koed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using S = OxaUiPr::Status;

class RectangleSheetTest : public ModuleSession {
protected:
    static bool near(const KoGePoint3d& a, const KoGePoint3d& b) { return a.distanceTo(b) < 1e-9; }
    static std::vector<KoGePoint3d> corners(const OxaUiPromptRectangle& r)
    {
        return std::vector<KoGePoint3d>(r.worldCorners().begin(), r.worldCorners().end());
    }
};

TEST_F(RectangleSheetTest, UcsCornersAtTheElevation)
{
    // A UCS turned a quarter about z, at (10, 0, 0), and an elevation of 10.
    KoGeMatrix3d ucs;
    ucs.setCoordSystem({10, 0, 0}, KoGeVector3d::kYAxis, -KoGeVector3d::kXAxis, KoGeVector3d::kZAxis);
    ASSERT_EQ(koedSetCurrentUCS(ucs), Kova::eOk);
    ASSERT_EQ(db()->setElevation(10.0), Kova::eOk);
    OxaUiPromptRectangle sheet(OxaUiPromptRectangle::kUcs);
    replies({L"5,1", L"~move 3,3", L"2,4"});
    EXPECT_EQ(sheet.go(), S::eOk);
    // Order (xmin, ymin), (xmax, ymax), (xmax, ymin), (xmin, ymax) in the UCS, raised to z 10.
    const KoGePoint3d expected[] = {{2, 1, 10}, {5, 4, 10}, {5, 1, 10}, {2, 4, 10}};
    const auto got = corners(sheet);
    ASSERT_EQ(got.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(near(got[static_cast<size_t>(i)], ucs * expected[i])) << i;
    KoGePoint3d center;
    ASSERT_TRUE(sheet.getRectangCenter(center));
    EXPECT_TRUE(near(center, KoGePoint3d(3.5, 2.5, 0)));
    EXPECT_EQ(occurrences(L"Specify first corner: "), 1);
    EXPECT_EQ(occurrences(L"Specify opposite corner: "), 1);
    // The last redraw's rubber rectangle stays until the sheet goes.
    ASSERT_NE(sheet.rubberRectangle(), nullptr);
    EXPECT_EQ(sheet.rubberRectangle()->numVerts(), 4u);
    EXPECT_TRUE(sheet.rubberRectangle()->isClosed());
}

TEST_F(RectangleSheetTest, RubberRectangleOnlyOnceTheFirstCornerExists)
{
    {
        OxaUiPromptRectangle sheet(OxaUiPromptRectangle::kUcs);
        replies({L"~move 3,3", L"~move 4,4", L"^C"});
        EXPECT_EQ(sheet.go(), S::eCancel);
        EXPECT_EQ(sheet.rubberRectangle(), nullptr);
        EXPECT_EQ(sheet.countCornerPnts(), 0);
    }
    OxaUiPromptRectangle sheet(OxaUiPromptRectangle::kUcs);
    replies({L"1,1", L"~move 3,3", L"^C"});
    EXPECT_EQ(sheet.go(), S::eCancel);
    ASSERT_NE(sheet.rubberRectangle(), nullptr);
    EXPECT_EQ(sheet.rubberRectangle()->numVerts(), 4u);
    EXPECT_TRUE(sheet.worldCorners().isEmpty());
    // The corner drag does not take an empty reply: the host asks again.
    OxaUiPromptRectangle none(OxaUiPromptRectangle::kUcs);
    replies({L"", L"^C"});
    EXPECT_EQ(none.go(), S::eCancel);
    EXPECT_EQ(occurrences(L"Specify first corner: "), 2);
}

TEST_F(RectangleSheetTest, SecondCornerOnTheFirstIsAskedAgain)
{
    // Also after a redraw put the dragged second corner there.
    OxaUiPromptRectangle sheet(OxaUiPromptRectangle::kUcs);
    replies({L"1,1", L"~move 1,1", L"1,1", L"3,2"});
    EXPECT_EQ(sheet.go(), S::eOk);
    EXPECT_EQ(occurrences(L"Specify opposite corner: "), 2);
    const auto got = corners(sheet);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_TRUE(near(got[0], {1, 1, 0}));
    EXPECT_TRUE(near(got[1], {3, 2, 0}));
    // A second go() goes on from the corners taken: a new opposite corner replaces the old.
    replies({L"0,5"});
    EXPECT_EQ(sheet.go(), S::eOk);
    EXPECT_TRUE(near(corners(sheet)[0], {0, 1, 0}));
    EXPECT_TRUE(near(corners(sheet)[1], {1, 5, 0}));
}

TEST_F(RectangleSheetTest, OptionKeywordsOnTheFirstPromptOnly)
{
    OxaUiPromptRectangle sheet(OxaRmCString(L"First"), OxaRmCString(L"Second"), OxaUiPromptRectangle::kUcs);
    sheet.optionKeywords().append(L"Center", L"Center");
    sheet.optionKeywords().append(L"Square", L"Square");
    sheet.setPromptKeywords();
    // A keyword asks the first corner again; then the second prompt offers nothing.
    replies({L"c", L"0,0", L"sq", L"2,2"});
    EXPECT_EQ(sheet.go(), S::eOk);
    EXPECT_EQ(occurrences(L"First or [Center/Square]: "), 2);
    EXPECT_EQ(occurrences(L"Second: "), 2);
    EXPECT_EQ(sheet.worldCorners().length(), 4);
}

TEST_F(RectangleSheetTest, DisplaySpaceFollowsTheTwistedScreen)
{
    const double twist = std::numbers::pi / 6;
    kohost::KoGiViewFrame view = kohost::currentView();
    view.setFromDirection(KoGePoint3d::kOrigin, KoGeVector3d::kZAxis, twist, 100, 100);
    kohost::setCurrentView(view);
    OxaUiPromptRectangle sheet(OxaUiPromptRectangle::kDisplay);
    replies({L"0,0", L"4,2"});
    ASSERT_EQ(sheet.go(), S::eOk);
    const auto c = corners(sheet);
    ASSERT_EQ(c.size(), 4u);
    auto flat = [](KoGePoint3d p) { return KoGePoint3d(p.x, p.y, 0); };
    // The picked points are opposite corners; the edges run along the screen's axes.
    bool first = false, second = false;
    for (const KoGePoint3d& p : c) {
        first = first || near(flat(p), {0, 0, 0});
        second = second || near(flat(p), {4, 2, 0});
    }
    EXPECT_TRUE(first && second);
    const KoGeVector3d edge = c[2] - c[0];
    const KoGeVector3d screenX(std::cos(twist), -std::sin(twist), 0);
    EXPECT_GT(edge.length(), 1.0);
    EXPECT_NEAR(std::fabs(edge.normal().dotProduct(screenX)), 1.0, 1e-9);
    EXPECT_NEAR((c[3] - c[0]).dotProduct(edge), 0.0, 1e-9);
}

TEST_F(RectangleSheetTest, CornerOperations)
{
    OxaUiPromptRectangle sheet(OxaUiPromptRectangle::kUcs);
    KoGePoint2d p;
    EXPECT_FALSE(sheet.getFirstPnt(p));
    EXPECT_FALSE(sheet.updateSecondCorner({1, 1}));
    EXPECT_EQ(sheet.appendCorner({0, 0}, 0.0), 1);
    EXPECT_EQ(sheet.appendCorner({0.5, 0}, 1.0), 1); // not farther than the minimum
    EXPECT_EQ(sheet.appendCorner({2, 0}, 1.0), 2);
    EXPECT_EQ(sheet.appendCorner({9, 9}, 0.0), 2);
    EXPECT_TRUE(sheet.updateSecondCorner({3, 3}));
    ASSERT_TRUE(sheet.getSecondPnt(p));
    EXPECT_EQ(p, KoGePoint2d(3, 3));
    EXPECT_EQ(OxaUiPromptRectangle::appendVertex(nullptr, 1, 1), Kova::eNullObjectPointer);
    EXPECT_FALSE(OxaUiPromptRectangle::plineIsValid(nullptr));
    EXPECT_EQ(sheet.addRectangleVertex(1, 2), 1);
    EXPECT_FALSE(OxaUiPromptRectangle::plineIsValid(sheet.rubberRectangle()));
    sheet.createRectangle();
    EXPECT_TRUE(OxaUiPromptRectangle::plineIsValid(sheet.rubberRectangle()));
    KoGePoint2d v;
    sheet.rubberRectangle()->getPointAt(1, v);
    EXPECT_EQ(v, KoGePoint2d(3, 0));
}

} // namespace
