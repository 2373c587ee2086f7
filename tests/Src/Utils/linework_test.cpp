// Linework as curves of its plane, and custom grid lines made from selected linework.
#include "OxaBaseUtils.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbLayoutGrid2d.h"
#include "RefusingReactor.h"
#include "Utils/OxaUiUtils.h"
#include "Utils/OxauLinework.h"
#include "UtilsFixture.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbArc.h"
#include "db/entities/KoDbCircle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The fixture owns the curves in m_curves, which are held as untyped pointers. A test that fills
// the array twice has to free the first batch itself.
class LineworkTest : public StartedUtilsSession {
protected:
    void SetUp() override
    {
        StartedUtilsSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db()), Kova::eOk);
    }
    void TearDown() override
    {
        // Runs after a failed ASSERT as well, so the curves are freed on that path too, before the
        // session itself is taken down.
        Oxau::deleteCurves(m_curves);
        StartedUtilsSession::TearDown();
    }
    KoDbObjectId addCircle(KoGePoint3d c, double r)
    {
        auto* e = new KoDbCircle(c, KoGeVector3d::kZAxis, r);
        e->setDatabaseDefaults(db());
        return appendEntity(db()->currentSpaceId(), e);
    }
    KoDbObjectId addArc(KoGePoint3d c, double r, double a0, double a1)
    {
        auto* e = new KoDbArc(c, KoGeVector3d::kZAxis, r, a0, a1);
        e->setDatabaseDefaults(db());
        return appendEntity(db()->currentSpaceId(), e);
    }
    int kinds(int& lines, int& arcs) const
    {
        // Sets both counts and returns the total, so one call checks all three. A curve that is
        // not a circular arc is counted as a line.
        lines = arcs = 0;
        for (void* c : m_curves)
            (static_cast<KoGeCurve2d*>(c)->type() == KoGe::kCircArc2d ? arcs : lines) += 1;
        return m_curves.length();
    }
    // Looks in the current space, the same one the line, arc and circle helpers of this fixture
    // append to.
    std::vector<KoDbObjectId> gridsInModelSpace() { return entitiesOf(db()->currentSpaceId(), OxaDbLayoutGrid2d::desc()); }
    KoGeVoidPointerArray m_curves;
};

TEST_F(LineworkTest, PlaneFromTheLinework)
{
    KoDbObjectIdArray ids;
    KoGeMatrix3d toPlane;
    ids.append(addLine({0, 0, 5}, {10, 0, 5}));
    EXPECT_EQ(OxaUiUtils::getLineworkGeometry(ids, m_curves, toPlane, true), 3) << "one line spans no plane";
    EXPECT_EQ(m_curves.length(), 0);

    // Parallel lines alone span no plane either: the arc gives the third point.
    ids.append(addLine({0, 2, 5}, {10, 2, 5}));
    ids.append(addLine({0, 4, 5}, {10, 4, 5}));
    ids.append(addArc({5, 8, 5}, 2, 0, kPi));
    ASSERT_EQ(OxaUiUtils::getLineworkGeometry(ids, m_curves, toPlane, true), 0);
    int lines = 0, arcs = 0;
    EXPECT_EQ(kinds(lines, arcs), 4);
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(arcs, 1);
    // The points are two line ends and the top of the arc, whose centre at y 8 plus radius 2 gives
    // y 10. Each has world z 5 and must come out at z 0 in the plane.
    for (const KoGePoint3d& p : {KoGePoint3d(0, 0, 5), KoGePoint3d(10, 4, 5), KoGePoint3d(5, 10, 5)})
        EXPECT_NEAR((toPlane * p).z, 0, 1e-9);
    // The inverse leads from the plane back to the world, so the image of its Z axis is the
    // plane's normal. A negative determinant would mean a mirrored frame, in which arcs run the
    // other way round.
    const KoGeMatrix3d toWorld = toPlane.inverse();
    EXPECT_GT((toWorld * KoGeVector3d::kZAxis).z, 0.999) << "the normal looks up";
    EXPECT_GT(toWorld.det(), 0) << "a frame that does not mirror";
}

TEST_F(LineworkTest, CircleHalvesAndUprightPlanes)
{
    KoDbObjectIdArray ids;
    ids.append(addCircle({3, 3, 0}, 1));
    KoGeMatrix3d identity;
    ASSERT_EQ(OxaUiUtils::getLineworkGeometry(ids, m_curves, identity, false), 0);
    int lines = 0, arcs = 0;
    EXPECT_EQ(kinds(lines, arcs), 2) << "a circle gives its two halves";
    EXPECT_EQ(arcs, 2);
    // Frees the two halves before the array is used again, so that the 3 curves expected below are
    // the upright lines alone.
    Oxau::deleteCurves(m_curves);

    // A rectangle standing in the XZ plane.
    KoDbObjectIdArray upright;
    // Three sides of a 4 by 3 rectangle at y 7 are enough to fix the plane. The point tested
    // below, (2, 7, 1.5), is the middle of the rectangle and lies on none of the lines, so it
    // checks the plane and not just the curves.
    upright.append(addLine({0, 7, 0}, {4, 7, 0}));
    upright.append(addLine({4, 7, 0}, {4, 7, 3}));
    upright.append(addLine({4, 7, 3}, {0, 7, 3}));
    KoGeMatrix3d toPlane;
    ASSERT_EQ(OxaUiUtils::getLineworkGeometry(upright, m_curves, toPlane, true), 0);
    EXPECT_NEAR((toPlane * KoGePoint3d(2, 7, 1.5)).z, 0, 1e-9);
    EXPECT_EQ(m_curves.length(), 3);
}

TEST_F(LineworkTest, NewGridFromLinework)
{
    const KoDbObjectId a = addLine({0, 0, 2}, {10, 0, 2});
    const KoDbObjectId b = addLine({0, 5, 2}, {10, 5, 2});
    addArc({5, 5, 2}, 5, 0, kPi);
    auto* grid = new OxaDbLayoutGrid2d;
    KoDbObjectId gridId;
    double extension = 0;
    KoArray<OxaGeCustomGridSegment*> segments;
    // The replies are used in the order of the questions: ALL selects, the empty one ends the
    // selection, 250 is the extension and Y agrees to erase the linework.
    answer({L"ALL", L"", L"250", L"Y"});
    // The call takes the grid over and closes it, so from here on the test reaches it through
    // gridId and not through the pointer.
    ASSERT_EQ(OxaUiUtils::addLineworkToCustomGridAndClose(grid, gridId, extension, &segments), 0);
    EXPECT_DOUBLE_EQ(extension, 250);
    ASSERT_FALSE(gridId.isNull());
    EXPECT_EQ(segments.length(), 3);
    {
        KoDbObjectPointer<OxaDbLayoutGrid2d> made(gridId, KoDb::kForRead);
        ASSERT_EQ(made.openStatus(), Kova::eOk);
        const OxaDbLayoutGrid2d* g = made.object();
        EXPECT_EQ(g->customGrid()->numSegments(), 3);
        KoGeMatrix3d ecs;
        made->getEcs(ecs);
        // The grid's own origin must land at z 2, the height at which the lines and the arc were
        // drawn.
        EXPECT_NEAR((ecs * KoGePoint3d(0, 0, 0)).z, 2, 1e-9) << "placed in the linework's plane";
    }
    EXPECT_TRUE(a.isErased() && b.isErased()) << "the linework was erased after the grid lines were made";
}

// A new grid a reactor refuses by a throw as it joins the drawing: the throw reaches the caller, the
// grid is freed (the sanitizers' leak check holds that) with no segment of it left in the list, and
// the linework stays.
TEST_F(LineworkTest, AGridARefusedAppendGivesBackIsFreed)
{
    RefusingReactor refusing;
    refusing.refuse(OxaDbLayoutGrid2d::desc());
    const KoDbObjectId a = addLine({0, 0, 0}, {10, 0, 0});
    addLine({0, 5, 0}, {10, 5, 0});
    addArc({5, 5, 0}, 5, 0, kPi);
    KoDbObjectId gridId;
    double extension = 0;
    KoArray<OxaGeCustomGridSegment*> segments;
    answer({L"ALL", L"", L"250", L"Y"});
    db()->addReactor(&refusing);
    // The grid is created inside the call and the test keeps no pointer to it, so freeing it after
    // the throw falls to the called function.
    EXPECT_THROW(
        OxaUiUtils::addLineworkToCustomGridAndClose(new OxaDbLayoutGrid2d, gridId, extension, &segments),
        std::runtime_error);
    // The reactor lives on this function's stack and has to be taken off the database before it
    // goes out of scope. EXPECT_THROW does not leave the function on failure, so this line is
    // reached either way.
    db()->removeReactor(&refusing);
    EXPECT_TRUE(segments.isEmpty()) << "the list keeps segments of a grid that is gone";
    EXPECT_TRUE(gridsInModelSpace().empty());
    EXPECT_FALSE(a.isErased());
}

// A throw that cuts the adding short once the grid joined the drawing, as its space closes: the
// throw reaches the caller and the grid stays the drawing's, closed.
TEST_F(LineworkTest, AGridAThrowCutsShortAfterItJoinedStaysTheDrawingsAndIsClosed)
{
    RefusingReactor refusing;
    addLine({0, 0, 0}, {10, 0, 0});
    addLine({0, 5, 0}, {10, 5, 0});
    addArc({5, 5, 0}, 5, 0, kPi);
    KoDbObjectId gridId;
    // Without the extension argument there is one question fewer, and N answers the one about
    // erasing.
    answer({L"ALL", L"", L"N"});
    db()->addReactor(&refusing);
    // Armed only after the linework is drawn, because appending the lines and the arc modifies the
    // same block table record and would set off the throw too early.
    refusing.throwOnModified(KoDbBlockTableRecord::desc());
    EXPECT_THROW(OxaUiUtils::addLineworkToCustomGridAndClose(new OxaDbLayoutGrid2d, gridId), std::runtime_error);
    db()->removeReactor(&refusing);
    // The grid is looked up in the space itself, since the throw cut the call short and gridId is
    // not relied on.
    const std::vector<KoDbObjectId> grids = gridsInModelSpace();
    ASSERT_EQ(grids.size(), 1u) << "the space lists the grid that joined it";
    // Opening for write fails while an object is still open elsewhere, so success here shows that
    // the grid was closed on the way out.
    KoDbObjectPointer<OxaDbLayoutGrid2d> grid(grids[0], KoDb::kForWrite);
    ASSERT_EQ(grid.openStatus(), Kova::eOk) << "the grid is there, and closed";
    EXPECT_GT(grid->customGrid()->numSegments(), 0);
}

TEST_F(LineworkTest, GivenUpGridsAreClosedOrDeleted)
{
    const KoDbObjectId a = addLine({0, 0, 0}, {10, 0, 0});
    addLine({0, 5, 0}, {10, 5, 0});
    addArc({5, 5, 0}, 5, 0, kPi);
    // Only the cancelled selection returns 3 and leaves the extension at 0. A cancel at a later
    // question returns 0 and sets the extension to -1, so the result alone does not tell a
    // finished run from one given up.
    const struct {
        const char* what;
        std::initializer_list<std::wstring> replies;
        int result;
        double extension;
    } cases[] = {
        {"selection cancelled", {L"^C"}, 3, 0},
        {"label cancelled", {L"ALL", L"", L"^C"}, 0, -1},
        {"erase question cancelled", {L"ALL", L"", L"NL", L"^C"}, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KoDbObjectId gridId;
        double extension = 0;
        KoArray<OxaGeCustomGridSegment*> segments;
        answer(c.replies);
        EXPECT_EQ(OxaUiUtils::addLineworkToCustomGridAndClose(new OxaDbLayoutGrid2d, gridId, extension, &segments),
                  c.result);
        EXPECT_DOUBLE_EQ(extension, c.extension);
        EXPECT_TRUE(gridId.isNull());
        EXPECT_TRUE(gridsInModelSpace().empty());
        // The linework has to survive each case, because the next one selects it again with ALL.
        EXPECT_FALSE(a.isErased());
    }

    // A grid of the drawing takes the linework in its own coordinates and stays.
    auto* grid = new OxaDbLayoutGrid2d;
    KoGeMatrix3d shift;
    shift.setToTranslation(KoGeVector3d(100, 0, 0));
    grid->setPlacement(shift);
    KoDbObjectId gridId;
    ASSERT_EQ(Oxa::addToCurrentSpace(grid, gridId, db()), Kova::eOk);
    grid->close();
    OxaDbLayoutGrid2d* open = nullptr;
    // The grid is handed over open for read, although the call goes on to add segments to it.
    ASSERT_EQ(kodbOpenObject(open, gridId, KoDb::kForRead), Kova::eOk);
    KoDbObjectId unchanged;
    answer({L"ALL", L"", L"N"});
    EXPECT_EQ(OxaUiUtils::addLineworkToCustomGridAndClose(open, unchanged), 0);
    // The id is filled in for a grid the call itself adds to the drawing. This one was there
    // before, so the id stays null.
    EXPECT_TRUE(unchanged.isNull());
    KoDbObjectPointer<OxaDbLayoutGrid2d> after(gridId, KoDb::kForRead);
    ASSERT_EQ(after.openStatus(), Kova::eOk);
    const OxaGeCustomGrid* custom = static_cast<const OxaDbLayoutGrid2d*>(after.object())->customGrid();
    ASSERT_EQ(custom->numSegments(), 3) << "the grid itself is no linework: it is not picked up";
    // World x runs from 0 to 10 and the grid is shifted by 100, so in its coordinates x runs from
    // -100 to -90. The tolerance of 10 accepts either end of a curve as its start; without the
    // shift the value would be at most 10.
    KoGePoint2d start = custom->segmentAt(0)->curve()->evalPoint(0);
    EXPECT_NEAR(std::fabs(start.x), 100, 10.0) << "in the grid's coordinates";
    EXPECT_FALSE(a.isErased());
}

} // namespace
