// LAYOUT switches between the model and a paper layout; MVIEW adds a floating viewport fitted to the model.
#include "commands_fixture.h"

#include "db/entities/KoDbViewport.h"
#include "db/KoDbLayout.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEdViewports.h"

#include <cmath>

namespace {

// One case: the two corners as typed at MVIEW, the size on paper they enclose, and the view height
// expected from it.
struct Frame {
    const wchar_t* first;
    const wchar_t* second;
    double width, height;
    double viewHeight; // the model (0..400 by 0..320) fitted into the frame
};

class MviewFrames : public CommandSession, public ::testing::WithParamInterface<Frame> {};

// Lists a space's live viewports in the block's order, so the page's own comes first and the
// floating ones follow as they were made. The class is read from the id, without opening the
// entity.
std::vector<KoDbObjectId> viewports(KoDbObjectId space)
{
    std::vector<KoDbObjectId> ids;
    KoDbObjectPointer<KoDbBlockTableRecord> b(space, KoDb::kForRead);
    for (KoDbObjectId id : b->entityIds())
        if (!id.isErased() && id.objectClass()->isDerivedFrom(KoDbViewport::desc()))
            ids.push_back(id);
    return ids;
}

} // namespace

TEST_P(MviewFrames, ShowsTheModelCentredAndFitted)
{
    const Frame& f = GetParam();
    // The line and the circle span 0..400 by 0..320, as the circle's top is at 300 + 20. Their
    // middle is (200,160), the view centre expected below.
    run(L"LINE", {L"0,0", L"400,100", L""});
    run(L"CIRCLE", {L"100,300", L"20"});
    // Making HIDDEN also makes it the current layer, so the far circle lands on it. Layer 0 is
    // made current again before HIDDEN goes off.
    run(L"LAYER", {L"M", L"HIDDEN", L""});
    run(L"CIRCLE", {L"5000,5000", L"10"});
    run(L"LAYER", {L"S", L"0", L"OFF", L"HIDDEN", L""}); // left out of the extents

    run(L"LAYOUT", {L"Set", L"Layout1"});
    ASSERT_FALSE(db()->tilemode());
    EXPECT_EQ(kohost::sysvarInt(L"CVPORT", 0), 1) << "a layout opens on its paper";
    ASSERT_EQ(run(L"MVIEW", {f.first, f.second}), Kova::eOk);

    std::vector<KoDbObjectId> vps = viewports(db()->paperSpaceId());
    ASSERT_EQ(vps.size(), 2u) << "the layout's page, then the floating viewport";
    KoDbObjectPointer<KoDbViewport> vp(vps[1], KoDb::kForRead);
    ASSERT_EQ(vp.openStatus(), Kova::eOk);
    EXPECT_TRUE(vp->isOn());
    EXPECT_EQ(vp->number(), 2);
    // Both frames have this middle: (10+210)/2 and (60+160)/2 are 110, (10+110)/2 and (-40+160)/2
    // are 60.
    EXPECT_TRUE(vp->centerPoint().isEqualTo(KoGePoint3d(110, 60, 0)));
    EXPECT_DOUBLE_EQ(vp->width(), f.width);
    EXPECT_DOUBLE_EQ(vp->height(), f.height);
    EXPECT_TRUE(vp->viewCenter().isEqualTo(KoGePoint2d(200, 160)));
    // At a height of 320 the 200 by 100 frame shows 640 across, more than the 400 needed. The 100
    // by 200 frame is half as wide as high, so 400 across takes a height of 800.
    EXPECT_NEAR(vp->viewHeight(), f.viewHeight, 1e-9);
    EXPECT_TRUE(vp->viewDirection().isParallelTo(KoGeVector3d::kZAxis));
    vp.close();

    // A second one is just another floating viewport.
    run(L"MVIEW", {L"300,300", L"400,400"});
    vps = viewports(db()->paperSpaceId());
    ASSERT_EQ(vps.size(), 3u);
    KoDbObjectPointer<KoDbViewport> next(vps[2], KoDb::kForRead);
    EXPECT_EQ(next->number(), 3);
}

INSTANTIATE_TEST_SUITE_P(Viewports, MviewFrames,
                         ::testing::Values(Frame{L"10,10", L"210,110", 200, 100, 320},  // the model's height fills it
                                           Frame{L"60,-40", L"160,160", 100, 200, 800})); // its width does

TEST_F(CommandSession, MviewNeedsAPaperLayoutAndAFrame)
{
    run(L"LINE", {L"0,0", L"10,10", L""});
    clearLog();
    run(L"MVIEW", {L"0,0", L"10,10"});
    EXPECT_NE(log().find(L"not allowed in Model Tab"), std::wstring::npos);
    EXPECT_TRUE(viewports(db()->modelSpaceId()).empty());
    EXPECT_TRUE(viewports(db()->paperSpaceId()).empty());

    clearLog();
    run(L"LAYOUT", {L"?"});
    EXPECT_NE(log().find(L"Layouts: \"Model\" \"Layout1\""), std::wstring::npos) << log();
    run(L"LAYOUT", {L"Set", L"Nowhere"});
    EXPECT_NE(log().find(L"no layout \"Nowhere\""), std::wstring::npos);
    EXPECT_TRUE(db()->tilemode());

    run(L"LAYOUT", {L"Set", L"Layout1"});
    clearLog();
    // Both corners have x = 5, so the frame has no width.
    run(L"MVIEW", {L"5,5", L"5,50"});
    EXPECT_NE(log().find(L"apart in X and Y"), std::wstring::npos);
    // After the refusal not even the page's viewport is in the paper space, while a successful
    // MVIEW leaves two there.
    EXPECT_TRUE(viewports(db()->paperSpaceId()).empty());

    run(L"LAYOUT", {L"Set", L"Model"});
    EXPECT_TRUE(db()->tilemode());
    EXPECT_EQ(kohost::sysvarInt(L"CVPORT", 0), 2);
}

// The viewports worked in are those of the layout on screen, not of the first paper layout.
TEST_F(CommandSession, ASecondLayoutIsWorkedInThroughItsOwnViewports)
{
    run(L"LINE", {L"0,0", L"10,10", L""});
    KoDbObjectId layoutId, sheet;
    // Gives back the layout and its block; viewports() needs the block.
    ASSERT_EQ(kodbLayoutManager()->createLayout(L"Sheet", layoutId, sheet, db()), Kova::eOk);
    run(L"LAYOUT", {L"Set", L"Sheet"});
    ASSERT_EQ(run(L"MVIEW", {L"10,10", L"110,110"}), Kova::eOk);
    const std::vector<KoDbObjectId> vps = viewports(sheet);
    ASSERT_EQ(vps.size(), 2u) << log();
    EXPECT_TRUE(viewports(db()->paperSpaceId()).empty()) << "Layout1 is not the one on screen";
    clearLog();
    run(L"MSPACE");
    EXPECT_EQ(kohost::sysvarInt(L"CVPORT", 0), 2) << log();
    // Number 2 is looked up among the viewports of Sheet, the layout on screen; index 0 is its
    // page.
    EXPECT_EQ(koedViewportIdFromNumber(2), vps[1]);
}
