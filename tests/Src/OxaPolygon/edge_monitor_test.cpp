// Picking polygon edges to hide or show them: the monitor shows the edges by colour, toggles
// them on its copy of the outline and gives the polygon the result only when committed.
#include "ModuleSession.h"

#include "OxaDbPolygon.h"
#include "OxaGeProfile.h"
#include "OxaPolygon/OxaPolygonProfileEdgeMonitor.h"
#include "OxaPolygon/OxaUiPromptPickPolygonEdge.h"
#include "Prompt/OxaUiJigForPromptDynamic.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "ed/select/KoEdInputPointManager.h"
#include "gi/KoGiRecorder.h"

#include <algorithm>

namespace {

using Kind = kohost::KoGiPrimitiveKind;

// Each test works on one rectangle stored in the drawing and gives the monitor world points.
// visibilityOf() reads the edge flags from the stored polygon, while colours() reads what the
// monitor drew at the cursor, so a test can tell a toggle that is still pending from one that was
// committed.
class EdgeMonitor : public ModuleSession {
protected:
    // A 4 x 2 rectangle placed at (10, 0), its own +X along the world's +Y.
    KoDbObjectId polygon()
    {
        auto* p = new OxaDbPolygon();
        KoGeMatrix3d m;
        // A profile point (u, v) lands on world (10 - v, u), so a world point (x, y) is (y, 10 -
        // x) of the polygon: (9, 2) becomes (2, 1). The rectangle covers world X 8 to 10 and Y 0
        // to 4.
        m.setCoordSystem({10, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
        p->setPlacement(m);
        OxaGeProfile outline;
        // The vertex order fixes the edge indices the tests rely on: 0 along v = 0, 1 along u = 4,
        // 2 along v = 2 and 3 along u = 0.
        outline.addRing(new OxaGeRing(KoGePoint2dArray{{0, 0}, {4, 0}, {4, 2}, {0, 2}}));
        p->setBaseProfile(outline);
        return appendEntity(db()->modelSpaceId(), p);
    }
    std::vector<bool> visibilityOf(const KoDbObjectId& id)
    {
        KoDbObjectPointer<OxaDbPolygon> p(id, KoDb::kForRead);
        std::vector<bool> out;
        const OxaGeRing* ring = p->baseProfilePtr()->ringAt(0);
        for (int i = 0; i < ring->numCurves(); ++i)
            out.push_back(ring->isSegmentVisible(i));
        return out;
    }
    static std::vector<int> colours()
    {
        std::vector<int> out;
        // The drawing has one polyline for each edge, in ring order, so position i of the result
        // is the colour of edge i. Send a cursor event after a toggle before reading this.
        for (const kohost::KoGiPrimitive& p : kohost::inputPointManager()->lastMonitorGraphics())
            if (p.kind == Kind::Polyline)
                out.push_back(p.traits.color);
        return out;
    }
};

TEST_F(EdgeMonitor, TogglesTheNearestEdgeOnTheCopyAndCommitsOnlyWhenAsked)
{
    const KoDbObjectId id = polygon();
    OxaPolygonProfileEdgeMonitor monitor(id);
    // The monitor holds one forced pick for as long as it lives; the next test checks that the
    // count is back at 0 once it is gone.
    EXPECT_EQ(kohost::inputPointManager()->forcedPickCount(), 1);
    kohost::cursorMoved({9, 2, 0});
    // Colour 3 marks a visible edge and colour 1 a hidden one.
    EXPECT_EQ(colours(), (std::vector<int>{3, 3, 3, 3}));

    // World (9, 2) is (2, 1) of the polygon, as near to edge 0 as to edge 2: the earlier one.
    monitor.modifyVisibilityOfSegment({9, 2, 0}, true);
    // World (8.5, 4.5) is (4.5, 1.5): nearest edge 1, from (4, 0) to (4, 2).
    monitor.modifyVisibilityOfSegment({8.5, 4.5, 0}, true);
    EXPECT_TRUE(numbers().empty());
    // The flag true hides and false shows. Edge 1 was hidden by the call before, so this one
    // changes nothing and only reports 11588; showing an edge that is visible already reports
    // 11587.
    monitor.modifyVisibilityOfSegment({8.5, 4.5, 0}, true);
    EXPECT_EQ(numbers(), std::vector<int>{11588}) << "hidden already";
    // World (9, -0.5) is (-0.5, 1): nearest edge 3, which is visible.
    monitor.modifyVisibilityOfSegment({9, -0.5, 0}, false);
    EXPECT_EQ(numbers(), (std::vector<int>{11588, 11587}));
    kohost::cursorMovedAgain();
    EXPECT_EQ(colours(), (std::vector<int>{1, 1, 3, 3}));
    EXPECT_EQ(visibilityOf(id), (std::vector<bool>{true, true, true, true})) << "nothing reaches the drawing yet";

    // Edge 0 is shown again, which leaves edge 1 as the only hidden one, so the commit has to
    // write the final state of the copy and not every edge that was ever touched.
    monitor.modifyVisibilityOfSegment({9, 2, 0}, false);
    monitor.commitChanges();
    EXPECT_EQ(visibilityOf(id), (std::vector<bool>{true, false, true, true}));
}

TEST_F(EdgeMonitor, DiscardedToggleAndAPolygonThatDoesNotOpen)
{
    const KoDbObjectId id = polygon();
    {
        // The block ends the monitor without commitChanges(), so the hidden edge 0 goes with its
        // copy.
        OxaPolygonProfileEdgeMonitor monitor(id);
        monitor.modifyVisibilityOfSegment({9, 2, 0}, true);
    }
    EXPECT_EQ(visibilityOf(id), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(kohost::inputPointManager()->forcedPickCount(), 0);
    EXPECT_TRUE(kohost::inputPointManager()->monitors().empty());

    const KoDbObjectId line = appendEntity(db()->modelSpaceId(), new OxaDbGeoSymbol());
    // Two ways of failing to open: a null id, and a valid id of an object that is no polygon,
    // whatever the variable is called.
    for (const KoDbObjectId& wrong : {KoDbObjectId(), line}) {
        OxaPolygonProfileEdgeMonitor monitor(wrong);
        EXPECT_EQ(monitor.profile(), nullptr);
        kohost::cursorMoved({9, 2, 0});
        EXPECT_TRUE(kohost::inputPointManager()->lastMonitorGraphics().empty());
        // With no profile to work on, toggling and committing must both pass quietly: no crash and
        // no message number.
        monitor.modifyVisibilityOfSegment({9, 2, 0}, true);
        monitor.commitChanges();
        EXPECT_TRUE(numbers().empty());
    }
}

TEST_F(EdgeMonitor, PickPromptTakesThePointWithTheSelectionCursor)
{
    OxaUiPromptPickPolygonEdge prompt(OxaRmCString(L"Pick an edge"));
    EXPECT_EQ(prompt.pointPrompt().userInputControls(), 642);
    ASSERT_NE(prompt.pointPrompt().jig(), nullptr);
    EXPECT_EQ(prompt.pointPrompt().jig()->userInputCursor(), 8);
    answer({L"3,4"});
    prompt.go();
    EXPECT_TRUE(prompt.pickedPoint() == KoGePoint3d(3, 4, 0));
    EXPECT_NE(log().find(L"Pick an edge"), std::wstring::npos);
    OxaUiPromptPointDynamic other(L"", L"", &prompt);
    other.setPoint({7, 7, 0});
    // onOk() still returns 1 for a foreign prompt, so the return value does not tell whether the
    // point was taken; only pickedPoint() does.
    EXPECT_EQ(prompt.onOk(&other), 1);
    EXPECT_TRUE(prompt.pickedPoint() == KoGePoint3d(3, 4, 0)) << "another prompt's point is not taken";
}

} // namespace
