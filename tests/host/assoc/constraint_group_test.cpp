// The constraint group of a space's plane: its nodes, its filing and the constraint commands
// that fill it.
#include "HostSession.h"

#include "assoc/KoConstraintSelectionCallback.h"
#include "assoc/KoDbAssoc2dConstraintGroup.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdCommandLine.h"

#include <vector>

namespace {

// Gives the tests lines in model space and the constraint group of its XY plane. Both are handed
// out as ids, so each test decides how and for how long to open them.
class ConstraintGroupTest : public HostSession {
protected:
    KoDbObjectId line(double x0, double y0, double x1, double y1)
    {
        return appendEntity(db()->modelSpaceId(), new KoDbLine(KoGePoint3d(x0, y0, 0), KoGePoint3d(x1, y1, 0)));
    }
    // Drops the status of the lookup: when there is no group and create is false, the id returned
    // is still null, and that is how callers tell.
    static KoDbObjectId group(KoDbDatabase* d, bool create)
    {
        KoDbObjectId id;
        kodbGetConstraintGroup(d, d->modelSpaceId(), KoGePlane::kXYPlane, create, id);
        return id;
    }
    // Lists the constraint types in the group's own order. Without a group the null id does not
    // open, and the result is empty rather than a failure.
    static std::vector<KoGeomConstraint::GeomConstraintType> kinds(KoDbDatabase* d)
    {
        std::vector<KoGeomConstraint::GeomConstraintType> out;
        KoDbObjectPointer<KoDbAssoc2dConstraintGroup> g(group(d, false), KoDb::kForRead);
        std::vector<KoGeomConstraint*> all;
        if (g.openStatus() == Kova::eOk)
            g->getConstraints(all);
        for (KoGeomConstraint* c : all)
            out.push_back(c->constraintType());
        return out;
    }
};

// Records what the commands tell about their picks.
struct Recorder : KoConstraintSelectionCallback {
    // Notes the type and the flags. In the tests below Coincident, which picks vertices, comes
    // with flags 1, and Horizontal, which picks edges, with 0.
    void inputPoint(const KoGePoint3d&, ConstraintType type, unsigned int flags) override
    {
        events.push_back(L"point " + std::to_wstring(type) + L"/" + std::to_wstring(flags));
    }
    // Can turn a pick down through accept. The refusal is used up at once, so the command's next
    // try gets through; the refused pick is recorded as well.
    void aboutToSelect(ConstraintType, const KoDbFullSubentPath& path, bool& accept) override
    {
        accept = refuseFirst ? false : true;
        refuseFirst = false;
        events.push_back(L"about " + std::to_wstring(path.subentId().index()));
    }
    // Notes the kind and index of the part: 3:2 is vertex 2 of a line, 2:1 its edge. A refused
    // pick never gets here.
    void selectedObject(const KoGePoint3d&, const KoDbFullSubentPath& path) override
    {
        events.push_back(L"picked " + std::to_wstring(path.subentId().type()) + L":" +
                         std::to_wstring(path.subentId().index()));
    }
    std::vector<std::wstring> events;
    bool refuseFirst = false;
};

TEST_F(ConstraintGroupTest, NodesKeepTheirIdsAndGeometriesGoWithTheirLastConstraint)
{
    KoDbObjectId a = line(0, 0, 10, 0), b = line(0, 5, 10, 5);
    EXPECT_EQ(group(db(), false), KoDbObjectId()) << "none until made";
    KoDbObjectPointer<KoDbAssoc2dConstraintGroup> g(group(db(), true), KoDb::kForWrite);
    ASSERT_EQ(g.openStatus(), Kova::eOk);
    KoArray<KoDbFullSubentPath> two, one;
    two.append(KoDbFullSubentPath(a, KoDb::kEdgeSubentType, 1));
    two.append(KoDbFullSubentPath(b, KoDb::kEdgeSubentType, 1));
    one.append(two[0]);
    KoGeomConstraint *parallel = nullptr, *fix = nullptr;
    // Parallel relates two parts, so a single one is refused.
    EXPECT_EQ(g->addGeometricalConstraint(KoGeomConstraint::kParallel, one), Kova::eInvalidInput);
    EXPECT_EQ(g->addGeometricalConstraint(KoGeomConstraint::kParallel, two, &parallel), Kova::eOk);
    EXPECT_EQ(g->addGeometricalConstraint(KoGeomConstraint::kFix, one, &fix), Kova::eOk);
    ASSERT_TRUE(parallel && fix);
    EXPECT_EQ(parallel->geometryNodeIds()[0], fix->geometryNodeIds()[0]) << "one node per part";
    // The ids are copied out now because the parallel constraint is deleted next and can't be
    // asked for them afterwards.
    const unsigned fixId = fix->nodeId(), shared = fix->geometryNodeIds()[0], other = parallel->geometryNodeIds()[1];

    EXPECT_EQ(g->deleteConstraint(parallel), Kova::eOk);
    EXPECT_EQ(g->getGroupNodePtr(other), nullptr) << "held by nothing any more";
    EXPECT_NE(g->getGroupNodePtr(shared), nullptr) << "still held by the Fix";
    EXPECT_EQ(g->getGroupNodePtr(fixId), fix);
    EXPECT_EQ(g->deleteConstraint(parallel), Kova::eInvalidInput);
}

TEST_F(ConstraintGroupTest, GroupsAreFiledWithTheDrawing)
{
    KoDbObjectId a = line(0, 0, 10, 0), b = line(0, 5, 10, 5);
    {
        // The inner scope closes the group, open for write here, before the drawing is saved.
        KoDbObjectPointer<KoDbAssoc2dConstraintGroup> g(group(db(), true), KoDb::kForWrite);
        KoArray<KoDbFullSubentPath> two;
        // An edge and a vertex, so that the file has to keep the kind of each part as well as its
        // index.
        two.append(KoDbFullSubentPath(a, KoDb::kEdgeSubentType, 1));
        two.append(KoDbFullSubentPath(b, KoDb::kVertexSubentType, 2));
        ASSERT_EQ(g->addGeometricalConstraint(KoGeomConstraint::kLinearDim, two, nullptr, 12.5), Kova::eOk);
    }
    const std::wstring path = (tempDir("constraints") / "c.dwg").wstring();
    ASSERT_EQ(db()->saveAs(path.c_str()), Kova::eOk);

    KoDbDatabase copy(false, true);
    ASSERT_EQ(copy.readDwgFile(path.c_str()), Kova::eOk);
    // Looked up with create false, so a group is found only if it came in with the file. Declared
    // after copy, it is closed before that database goes away.
    KoDbObjectPointer<KoDbAssoc2dConstraintGroup> g(group(&copy, false), KoDb::kForRead);
    ASSERT_EQ(g.openStatus(), Kova::eOk);
    std::vector<KoGeomConstraint*> all;
    g->getConstraints(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->constraintType(), KoGeomConstraint::kLinearDim);
    EXPECT_DOUBLE_EQ(all[0]->value(), 12.5);
    // Index 1 is the second part given, vertex 2 of line b.
    auto* held = dynamic_cast<KoConstrainedGeometry*>(g->getGroupNodePtr(all[0]->geometryNodeIds()[1]));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->subentPath().subentId(), KoDbSubentId(KoDb::kVertexSubentType, 2));
    // The path has to lead to the line read into the copy, not to the one in the drawing that was
    // saved.
    EXPECT_EQ(held->subentPath().objectIds().last().database(), &copy);
}

TEST_F(ConstraintGroupTest, CommandsPickPartsThroughTheCallback)
{
    line(0, 0, 10, 0);
    line(0, 5, 10, 5);
    line(20, 0, 20, 10);
    Recorder rec;
    // The recorder is a local registered by address, so it is unregistered before the test ends.
    koedRegisterConstraintSelectionCallback(&rec);
    // 9,0 is on the first line, nearer its end at (10,0), which is vertex 2. 1,5 is on the second,
    // nearer its start at (0,5), vertex 1.
    answer({L"Coincident", L"9,0", L"1,5"});
    ASSERT_EQ(kohost::runCommandLine(L"GEOMCONSTRAINT"), Kova::eOk);
    EXPECT_EQ(rec.events, (std::vector<std::wstring>{L"point 0/1", L"about 2", L"picked 3:2", L"point 0/1",
                                                     L"about 1", L"picked 3:1"}))
        << "vertex picks take the nearer end";

    rec.events.clear();
    rec.refuseFirst = true;
    // The pick at 5,0 is refused and the next answer, 5,5, is taken instead. Both "about 1" events
    // name edge 1, but of different lines, and the constraint goes to the second.
    answer({L"5,0", L"5,5"});
    ASSERT_EQ(kohost::runCommandLine(L"gcHorizontal"), Kova::eOk);
    EXPECT_EQ(rec.events, (std::vector<std::wstring>{L"point 6/0", L"about 1", L"point 6/0", L"about 1",
                                                     L"picked 2:1"}))
        << "a refused pick is asked again";
    koedUnregisterConstraintSelectionCallback(&rec);
    EXPECT_EQ(kohost::constraintSelectionCallback(), nullptr);

    answer({L"ALL", L""});
    ASSERT_EQ(kohost::runCommandLine(L"AUTOCONSTRAIN"), Kova::eOk);
    // Coincident and the first Horizontal are from the commands above. The other three are from
    // AUTOCONSTRAIN and match the drawing's two horizontal lines and one vertical.
    EXPECT_EQ(kinds(db()), (std::vector<KoGeomConstraint::GeomConstraintType>{
                               KoGeomConstraint::kCoincident, KoGeomConstraint::kHorizontal,
                               KoGeomConstraint::kHorizontal, KoGeomConstraint::kHorizontal,
                               KoGeomConstraint::kVertical}));
}

} // namespace
