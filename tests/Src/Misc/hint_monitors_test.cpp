// The input-point monitors that sibling modules attach to their point prompts: the trim-by-line
// preview and the construction-line hint.
#include "../App/ReactSession.h"

#include "Misc/OxaConstructionLineMonitor.h"
#include "Misc/OxaTrimByLineMonitor.h"
#include "OxaRmCString.h"
#include "db/KoDbDatabase.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"
#include "ed/select/KoEdInputPointManager.h"
#include "gi/KoGiRecorder.h"

#include <algorithm>
#include <vector>

namespace {

using Kind = kohost::KoGiPrimitiveKind;

// Each test attaches a monitor by constructing it, moves the cursor, and then reads what the
// monitor drew and said from the input point manager. Graphics and tooltips are those of the
// latest move, so they are checked before the cursor moves again.
class HintMonitorsTest : public ReactSession {
protected:
    static KoEdInputPointManager* manager() { return kohost::inputPointManager(); }
    static void moveTo(double x, double y) { kohost::cursorMoved(KoGePoint3d(x, y, 0)); }
    // Picks the primitives of one kind out of the last graphics. The pointers lead into the
    // manager's own list, so they are to be read before the next moveTo and fetched again after
    // it.
    static std::vector<const kohost::KoGiPrimitive*> drawn(Kind kind)
    {
        std::vector<const kohost::KoGiPrimitive*> out;
        for (const kohost::KoGiPrimitive& p : manager()->lastMonitorGraphics())
            if (p.kind == kind)
                out.push_back(&p);
        return out;
    }
    // Compares addresses only and does not look into the monitor.
    static bool monitorAttached(const KoEdInputPointMonitor* m)
    {
        const auto& all = manager()->monitors();
        return std::find(all.begin(), all.end(), m) != all.end();
    }
    KoDbObjectId line(double x0, double y0, double x1, double y1)
    {
        return appendEntity(db()->modelSpaceId(), new KoDbLine(KoGePoint3d(x0, y0, 0), KoGePoint3d(x1, y1, 0)));
    }
};

TEST_F(HintMonitorsTest, TrimPreviewShowsTheSideOfTheCursorInPlaneCoordinates)
{
    // The plane's origin lies at world (10, 0); the trim line runs up its y axis.
    const KoGeMatrix3d worldToPlane = KoGeMatrix3d::translation(KoGeVector3d(-10, 0, 0));
    KoArray<KoGeCurve2d*> left, right;
    // The curves are given in plane coordinates and handed over with the arrays: the monitor
    // deletes them and sets the entries to null. The arrays must outlive the monitor, which is why
    // it sits in an inner scope.
    left.append(new KoGeLineSeg2d(KoGePoint2d(-5, 0), KoGePoint2d(-1, 0)));
    right.append(new KoGeLineSeg2d(KoGePoint2d(1, 0), KoGePoint2d(5, 0)));
    right.append(new KoGeCircArc2d(KoGePoint2d(3, 3), 1.0));
    {
        OxaTrimByLineMonitor monitor(KoGeLine2d(KoGePoint2d(0, 0), KoGeVector2d(0, 1)), worldToPlane, &left, &right);
        EXPECT_TRUE(monitorAttached(&monitor));
        // Attaching raises the forced pick count by one and detaching lowers it again, so the
        // count shows whether the two stay paired.
        EXPECT_EQ(manager()->forcedPickCount(), 1);

        // World x 5 is -5 in the plane. Seen along the line's direction (0,1), that is on the
        // left.
        moveTo(5, 0);
        EXPECT_TRUE(monitor.m_bLeftSide);
        auto xlines = drawn(Kind::Xline);
        ASSERT_EQ(xlines.size(), 1u);
        // The line's x of 0 in the plane becomes 10 in the world. Applying the transform twice
        // would give 20.
        EXPECT_NEAR(xlines[0]->points[0].x, 10, 1e-9) << "the line lands in world coordinates once";
        auto lines = drawn(Kind::Polyline);
        ASSERT_EQ(lines.size(), 1u);
        // The left segment from -5 to -1 is drawn from 5 to 9 in the world.
        EXPECT_NEAR(lines[0]->points.front().x, 5, 1e-9);
        EXPECT_NEAR(lines[0]->points.back().x, 9, 1e-9);
        EXPECT_EQ(lines[0]->traits.color, 1);
        ASSERT_EQ(manager()->lastTooltips().size(), 1u);
        EXPECT_EQ(manager()->lastTooltips()[0], std::wstring(OxaRmCString(L"OxaCore70", 11253)));

        // World x 15 is 5 in the plane, on the right. The large y shows that only the side counts,
        // not how near the cursor is to the curves.
        moveTo(15, 40);
        EXPECT_FALSE(monitor.m_bLeftSide);
        // One segment and one arc are the two curves of the right side; the left segment from the
        // previous move is gone.
        EXPECT_EQ(drawn(Kind::Polyline).size(), 1u);
        EXPECT_EQ(drawn(Kind::Arc).size(), 1u);
    }
    EXPECT_FALSE(monitorAttached(nullptr));
    EXPECT_EQ(manager()->forcedPickCount(), 0);
    EXPECT_EQ(left[0], nullptr) << "the monitor deleted the curves and left no dangling pointer";
    EXPECT_EQ(right[1], nullptr);
}

TEST_F(HintMonitorsTest, TrimPreviewWithoutCurvesStillShowsLineAndTooltip)
{
    KoArray<KoGeCurve2d*> none;
    // Both sides may share one array here because it holds nothing to delete.
    OxaTrimByLineMonitor monitor(KoGeLine2d(KoGePoint2d(0, 0), KoGeVector2d(1, 0)), KoGeMatrix3d::kIdentity, &none,
                                 &none);
    // The line runs along +x, so a negative y lies on its right.
    moveTo(3, -2);
    EXPECT_FALSE(monitor.m_bLeftSide);
    EXPECT_EQ(drawn(Kind::Xline).size(), 1u);
    EXPECT_TRUE(drawn(Kind::Polyline).empty());
    EXPECT_EQ(manager()->lastTooltips().size(), 1u);
}

TEST_F(HintMonitorsTest, ConstructionLineFollowsTheNearestSegmentOrArc)
{
    // This line's id is kept because the monitor is told to ignore it; the other entities may give
    // hints.
    const KoDbObjectId ignoredLine = line(0, 20, 10, 20);
    line(0, 0, 10, 0);
    appendEntity(db()->modelSpaceId(), new KoDbCircle(KoGePoint3d(30, 0, 0), KoGeVector3d::kZAxis, 3));
    const KoDbObjectId block = addBlock(L"L");
    // The line is stored in block coordinates. Inserted at (50,0), it runs from (50,0) to (50,4)
    // in the world, and those are the points the monitor has to report.
    appendEntity(block, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 4, 0)));
    appendEntity(db()->modelSpaceId(), new KoDbBlockReference(KoGePoint3d(50, 0, 0), block));
    KoArray<KoDbObjectId> ignored;
    ignored.append(ignoredLine);
    OxaConstructionLineMonitor monitor(L"Along this line", ignored);

    moveTo(5, 0);
    EXPECT_EQ(monitor.m_resultKind, OxaConstructionLineMonitor::kLine);
    EXPECT_EQ(monitor.m_lineFirst, KoGePoint3d(0, 0, 0));
    EXPECT_EQ(monitor.m_lineSecond, KoGePoint3d(10, 0, 0));
    ASSERT_EQ(drawn(Kind::Xline).size(), 1u);
    EXPECT_EQ(drawn(Kind::Xline)[0]->traits.color, 1) << "no XLINE layer in the drawing";
    ASSERT_EQ(manager()->lastTooltips().size(), 1u);
    EXPECT_EQ(manager()->lastTooltips()[0], L"Along this line");

    // (33,0) lies on the circle of radius 3 about (30,0). The cursor must be on the outline, not
    // at the centre.
    moveTo(33, 0);
    EXPECT_EQ(monitor.m_resultKind, OxaConstructionLineMonitor::kCircle);
    EXPECT_NEAR(monitor.m_circleRadius, 3, 1e-9);
    EXPECT_EQ(drawn(Kind::Arc).size(), 1u);

    moveTo(50, 2);
    EXPECT_EQ(monitor.m_resultKind, OxaConstructionLineMonitor::kLine) << "the line inside the reference";
    // The points come back in world coordinates: x 50 is the insertion point plus the block's 0.
    EXPECT_NEAR(monitor.m_lineFirst.x, 50, 1e-9);
    EXPECT_NEAR(monitor.m_lineSecond.y, 4, 1e-9);

    // The cursor is on the ignored line. The result of the previous move must be cleared too, not
    // just left undrawn.
    moveTo(5, 20);
    EXPECT_EQ(monitor.m_resultKind, OxaConstructionLineMonitor::kNone) << "an ignored entity gives no hint";
    EXPECT_TRUE(drawn(Kind::Xline).empty());
    EXPECT_TRUE(manager()->lastTooltips().empty());
    // Going back to a line first gives the monitor a result, so the next move proves that empty
    // space clears it.
    moveTo(5, 0);
    moveTo(80, 80);
    EXPECT_EQ(monitor.m_resultKind, OxaConstructionLineMonitor::kNone) << "nothing under the cursor";
}

// A circle below the size limit still fills in m_circleRadius, so a caller has to look at
// m_resultKind before using the radius.
TEST_F(HintMonitorsTest, SmallArcsAreNoCircles)
{
    appendEntity(db()->modelSpaceId(), new KoDbCircle(KoGePoint3d(20, 0, 0), KoGeVector3d::kZAxis, 1e-9));
    OxaConstructionLineMonitor monitor(L"");
    moveTo(20, 0);
    EXPECT_NEAR(monitor.m_circleRadius, 1e-9, 1e-12) << "found";
    EXPECT_NE(monitor.m_resultKind, OxaConstructionLineMonitor::kCircle) << "but not offered";
}

TEST_F(HintMonitorsTest, ManualLineByTwoPointsDetachesOnce)
{
    // Made on the heap so that the test decides when the destructor runs, after manualSelect() has
    // already detached the monitor.
    auto* monitor = new OxaConstructionLineMonitor(L"");
    EXPECT_EQ(manager()->forcedPickCount(), 1);
    // The answers must be queued before manualSelect() asks for them. The second is relative to
    // the first: (1,2) + (3,0) is (4,2).
    answer({L"1,2", L"@3,0"});
    EXPECT_TRUE(monitor->manualSelect());
    EXPECT_EQ(monitor->m_resultKind, OxaConstructionLineMonitor::kLine);
    EXPECT_EQ(monitor->m_lineFirst, KoGePoint3d(1, 2, 0));
    EXPECT_EQ(monitor->m_lineSecond, KoGePoint3d(4, 2, 0));
    // Picking by hand ends the hovering: the monitor detaches itself and gives back its forced
    // pick. The destructor must then leave both alone, or the count would drop below 0.
    EXPECT_FALSE(monitorAttached(monitor));
    EXPECT_EQ(manager()->forcedPickCount(), 0);
    delete monitor;
    EXPECT_EQ(manager()->forcedPickCount(), 0) << "not detached a second time";

    OxaConstructionLineMonitor again(L"");
    // The empty second answer ends the prompt. The first point is already stored by then, so
    // m_lineFirst alone does not tell that a line was chosen; the return value and m_resultKind
    // do.
    answer({L"1,2", L""});
    EXPECT_FALSE(again.manualSelect()) << "no second point";
    EXPECT_EQ(again.m_lineFirst, KoGePoint3d(1, 2, 0));
    EXPECT_EQ(again.m_resultKind, OxaConstructionLineMonitor::kNone);
}

} // namespace
