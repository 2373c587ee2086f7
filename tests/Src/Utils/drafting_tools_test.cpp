/*
 * Checks how the parameter bag of a drafting tool gets, keeps and copies a rectangular boundary.
 * The tests queue corner points or a cancel with answer, then call getRectangleBoundaryIfEmpty,
 * which reads those replies, so the replies must be queued first. Its result is 0 when the tool
 * can go on, 1 when the command type gets no rectangle and 2 when the user cancels. The number of
 * times the prompt text appears in the output tells whether a question was asked at all.
 */
#include "OxaGeProfile.h"
#include "UtilsFixture.h"
#include "Utils/OxaUiDraftingTools.h"
#include "ed/jig/KoEdView.h"
#include "ge/KoGeCurve2d.h"
#include "ge/KoGeMatrix3d.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Type = OxaUiDraftingTools::LineworkCommandType;

class DraftingToolsTest : public StartedUtilsSession {
protected:
    KoDbObjectIdArray lines(int count)
    {
        KoDbObjectIdArray ids;
        for (int i = 0; i < count; ++i)
            ids.append(addLine({0, double(i), 0}, {5, double(i), 0}));
        return ids;
    }
};

// The corners of a one-ring profile, in ring order.
std::vector<KoGePoint2d> cornersOf(const OxaGeProfile* profile)
{
    // A null profile or one with several rings gives an empty list, so the size assertion in the
    // caller fails before any corner is looked at.
    std::vector<KoGePoint2d> out;
    if (!profile || profile->numRings() != 1)
        return out;
    const OxaGeRing* ring = profile->ringAt(0);
    for (int i = 0; i < ring->numCurves(); ++i) {
        KoGeInterval range;
        ring->curveAt(i)->getInterval(range);
        // Neighbouring curves of a ring share an end point, so taking only the start of each curve
        // lists every corner once. A rectangle of four curves gives four points.
        out.push_back(ring->curveAt(i)->evalPoint(range.lowerBound()));
    }
    return out;
}

TEST_F(DraftingToolsTest, NoRectangleIsAskedWhenTheToolHasWhatItNeeds)
{
    // Boundary objects are present here, so the result is 0 without a prompt. The second bag has
    // none, but its command type 1 asks for no rectangle and gives 1. Neither call may leave the
    // prompt in the output.
    OxaUiDraftingToolCmdParams withLinework(lines(1), lines(2), Type{});
    EXPECT_EQ(withLinework.getRectangleBoundaryIfEmpty(), 0);
    OxaUiDraftingToolCmdParams noBoundary(lines(1), KoDbObjectIdArray(), static_cast<Type>(1));
    EXPECT_EQ(noBoundary.getRectangleBoundaryIfEmpty(), 1);
    EXPECT_EQ(occurrences(moduleText(11933, L"")), 0u) << "nothing was asked";
    EXPECT_EQ(withLinework.boundaryMatrix(), nullptr);
    EXPECT_EQ(withLinework.lineworkClass(), KoDbLine::desc());
    OxaUiDraftingToolMenuParams menu(lines(2), OxaUiDraftingTools::MenuItem{});
    EXPECT_EQ(menu.commonClass(), KoDbLine::desc());
}

TEST_F(DraftingToolsTest, ARectangleBecomesTheBoundaryInTheUcs)
{
    KoGeMatrix3d ucs;
    // The origin lies at (10,0), the X axis points along world Y and the Y axis along world -X.
    // The UCS point (4,3) is therefore (7,4) in world coordinates, so the corners checked below
    // can only match if the profile is stored in UCS coordinates and the matrix separately.
    ucs.setCoordSystem({10, 0, 0}, KoGeVector3d::kYAxis, -KoGeVector3d::kXAxis, KoGeVector3d::kZAxis);
    ASSERT_EQ(koedSetCurrentUCS(ucs), Kova::eOk);
    OxaUiDraftingToolCmdParams bag(lines(1), KoDbObjectIdArray(), Type{});
    // The upper right corner comes first, so the ring has to be put in order whatever the pick
    // order. The sides are 3 and 2, hence the area of 6, and the signed area must be positive.
    answer({L"4,3", L"1,1"});
    ASSERT_EQ(bag.getRectangleBoundaryIfEmpty(), 0);
    EXPECT_EQ(occurrences(moduleText(11933, L"")), 1u);
    ASSERT_NE(bag.boundaryMatrix(), nullptr);
    EXPECT_TRUE(bag.boundaryMatrix()->isEqualTo(ucs));
    const std::vector<KoGePoint2d> corners = cornersOf(bag.boundaryProfile());
    ASSERT_EQ(corners.size(), 4u);
    // Each expected corner must occur exactly once within tolerance. The start corner and the
    // order in the ring are left open.
    for (const KoGePoint2d& p : {KoGePoint2d(1, 1), KoGePoint2d(1, 3), KoGePoint2d(4, 3), KoGePoint2d(4, 1)})
        EXPECT_EQ(std::count_if(corners.begin(), corners.end(), [&](const KoGePoint2d& c) { return c.isEqualTo(p); }), 1)
            << p.x << "," << p.y;
    EXPECT_NEAR(bag.boundaryProfile()->area(), 6.0, 1e-9);
    EXPECT_GT(bag.boundaryProfile()->ringAt(0)->signedArea(), 0) << "oriented as an outer ring";
}

TEST_F(DraftingToolsTest, ACancelledRectangleKeepsTheBoundaryThatWasThere)
{
    OxaUiDraftingToolCmdParams bag(lines(1), KoDbObjectIdArray(), Type{});
    answer({L"^C"});
    EXPECT_EQ(bag.getRectangleBoundaryIfEmpty(), 2);
    // After a cancel on the first corner there is still no profile, but the matrix is the identity
    // rather than null.
    EXPECT_EQ(bag.boundaryProfile(), nullptr);
    ASSERT_NE(bag.boundaryMatrix(), nullptr);
    EXPECT_TRUE(bag.boundaryMatrix()->isEqualTo(KoGeMatrix3d::kIdentity));

    answer({L"0,0", L"2,2"});
    ASSERT_EQ(bag.getRectangleBoundaryIfEmpty(), 0);
    // The bag has a profile by now but still no boundary objects, so it asks again, and the area
    // goes from 4 to 25.
    answer({L"0,0", L"5,5"});
    ASSERT_EQ(bag.getRectangleBoundaryIfEmpty(), 0);
    EXPECT_NEAR(bag.boundaryProfile()->area(), 25.0, 1e-9) << "the new rectangle replaced the old";
    // The cancel comes at the second corner, when one point has already been given. The 5 by 5
    // boundary must survive that as well.
    answer({L"1,1", L"^C"});
    EXPECT_EQ(bag.getRectangleBoundaryIfEmpty(), 2);
    ASSERT_NE(bag.boundaryProfile(), nullptr);
    EXPECT_NEAR(bag.boundaryProfile()->area(), 25.0, 1e-9);
}

TEST_F(DraftingToolsTest, ACopyOwnsItsOwnBoundary)
{
    auto bag = std::make_unique<OxaUiDraftingToolCmdParams>(lines(2), KoDbObjectIdArray(), Type{});
    answer({L"0,0", L"3,2"});
    ASSERT_EQ(bag->getRectangleBoundaryIfEmpty(), 0);
    const OxaUiDraftingToolCmdParams copy(*bag);
    ASSERT_NE(copy.boundaryProfile(), nullptr);
    EXPECT_NE(copy.boundaryProfile(), bag->boundaryProfile());
    EXPECT_NE(copy.boundaryMatrix(), bag->boundaryMatrix());
    EXPECT_EQ(copy.objects().length(), 2);
    EXPECT_EQ(copy.objectsClass(), KoDbLine::desc());
    // The original is destroyed before the copy's profile is read. A copy that shared the pointer
    // would now read freed memory, so this checks ownership beyond the pointer comparisons above.
    bag.reset();
    EXPECT_NEAR(copy.boundaryProfile()->area(), 6.0, 1e-9);
}

} // namespace
