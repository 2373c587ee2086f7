// Leaders: their path, their sizes from the dimension style, their filing, and the crossings
// of entities with each other.
#include "file_sample.h"

#include "db/KoDbDimStyleTable.h"
#include "db/entities/KoDbLeader.h"

#include "entity_support.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace filetest;
using entitytest::expectNear;

// Builds leaders from lists of points and checks the path they run along, the arrow size they get
// from a dimension style, their way through a drawing file and their crossings with other
// entities. A leader from the helper belongs to the test until it is appended to model space; the
// tests that never append one hold it in a unique_ptr. Styles go straight into the fixture's
// database and are passed on by id, so a leader can use one before it joins the database itself.
class LeaderTest : public FileTest {
protected:
    KoDbLeader* leader(std::initializer_list<KoGePoint3d> points)
    {
        auto* l = new KoDbLeader();
        // ASSERT macros need a function that returns void, so a refused vertex is only recorded
        // here and the leader is handed back all the same.
        for (const KoGePoint3d& p : points)
            EXPECT_EQ(l->appendVertex(p), Kova::eOk);
        return l;
    }
    // The record gets nothing but its arrow length, so sizes measured with it can be traced to
    // that one number.
    KoDbObjectId dimStyle(const wchar_t* name, double arrow)
    {
        auto* rec = new KoDbDimStyleTableRecord();
        rec->setDimasz(arrow);
        return addRecord<KoDbDimStyleTable>(db, rec, name);
    }
};

TEST_F(LeaderTest, VerticesLieInItsPlaneAndASplinePassesThroughThem)
{
    std::unique_ptr<KoDbLeader> l(new KoDbLeader());
    // The plane is level at z = 4. Each vertex is dropped onto it, so 0,0,0 and 5,5,9 both end up
    // at height 4.
    ASSERT_EQ(l->setPlane(KoGePlane(KoGePoint3d(0, 0, 4), KoGeVector3d::kXAxis, KoGeVector3d::kYAxis)), Kova::eOk);
    l->appendVertex(KoGePoint3d(0, 0, 0));
    l->appendVertex(KoGePoint3d(5, 5, 9));
    l->appendVertex(KoGePoint3d(10, 0, 4));
    expectNear(l->vertexAt(1), KoGePoint3d(5, 5, 4));
    // With three vertices the valid indices are 0 to 2; one past the end is refused and does not
    // append.
    EXPECT_EQ(l->setVertexAt(3, KoGePoint3d(0, 0, 0)), Kova::eInvalidInput);
    EXPECT_EQ(l->pathPoints().size(), 3u) << "a straight leader runs from vertex to vertex";

    l->setToSplineLeader();
    const std::vector<KoGePoint3d> path = l->pathPoints();
    ASSERT_GT(path.size(), 3u);
    expectNear(path.front(), KoGePoint3d(0, 0, 4));
    expectNear(path.back(), KoGePoint3d(10, 0, 4));
    // The curve must go through the middle vertex and not merely be drawn towards it.
    EXPECT_TRUE(std::any_of(path.begin(), path.end(), [](const KoGePoint3d& p) { return p.isEqualTo({5, 5, 4}); }));
    double end = 0;
    ASSERT_EQ(l->getEndParam(end), Kova::eOk);
    // Each chord is hypot(5, 5), about 7.07, so the bound is about 14.14. The end parameter is
    // compared as a length along the path.
    EXPECT_GT(end, 2 * std::hypot(5.0, 5.0)) << "the smooth path is longer than its chords";
}

TEST_F(LeaderTest, TheArrowIsSizedByTheStyleAndTheScaleOverride)
{
    const KoDbObjectId big = dimStyle(L"Big", 4);
    KoDbLeader* l = leader({{0, 0, 0}, {10, 0, 0}});
    EXPECT_EQ(l->setDimensionStyle(db->layerZero()), Kova::eInvalidInput) << "a layer is no dimension style";
    ASSERT_EQ(l->setDimensionStyle(big), Kova::eOk);
    EXPECT_DOUBLE_EQ(l->arrowSize(), 4);
    EXPECT_EQ(l->setDimscale(0), Kova::eInvalidInput);
    ASSERT_EQ(l->setDimscale(0.5), Kova::eOk);
    // The style's arrow of 4 times the override of 0.5. The refused scale of 0 before it has left
    // no trace.
    EXPECT_DOUBLE_EQ(l->arrowSize(), 2);
    KoDbExtents ext;
    ASSERT_EQ(l->getGeomExtents(ext), Kova::eOk);
    // The leader runs along x, so all the height of its box comes from the arrowhead: 2 / 6 to
    // each side, 2 / 3 together.
    EXPECT_NEAR(ext.maxPoint().y - ext.minPoint().y, 2.0 / 3, 1e-9) << "the arrowhead is a sixth of its length to each side";
    const KoDbObjectId id = append(db->modelSpaceId(), l, db);
    KoDbObjectPointer<KoDbLeader> kept(id, KoDb::kForRead);
    EXPECT_EQ(kept->dimensionStyle(), big) << "the drawing's defaults keep a style already given";
}

TEST_F(LeaderTest, SurvivesTheDrawingFileWithEveryField)
{
    const KoDbObjectId arch = dimStyle(L"Arch", 3);
    KoDbLeader* l = leader({{0, 0, 0}, {4, 3, 0}, {8, 3, 0}});
    l->setDimensionStyle(arch);
    l->setToSplineLeader();
    // An override of 1 changes no size, so only the flag read back below can show that it was
    // filed.
    l->setDimscale(1.0);
    const KoDbObjectId id = append(db->modelSpaceId(), l, db);
    ASSERT_EQ(db->saveAs(path("leader.dwg").c_str()), Kova::eOk);
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(path("leader.dwg").c_str()), Kova::eOk);
    KoDbObjectId again;
    // An object id holds only within its own database. The handle is what the file keeps, so the
    // leader is looked up again by that.
    ASSERT_EQ(back.getObjectId(again, false, id.handle()), Kova::eOk);
    KoDbObjectPointer<KoDbLeader> r(again, KoDb::kForRead);
    ASSERT_EQ(r.openStatus(), Kova::eOk);
    ASSERT_EQ(r->numVertices(), 3);
    expectNear(r->vertexAt(1), KoGePoint3d(4, 3, 0));
    EXPECT_TRUE(r->isSplined());
    EXPECT_TRUE(r->hasDimscaleOverride());
    // The style is opened in the database read back and compared by name, because the id in arch
    // belongs to the first one.
    KoDbObjectPointer<KoDbDimStyleTableRecord> style(r->dimensionStyle(), KoDb::kForRead);
    ASSERT_EQ(style.openStatus(), Kova::eOk);
    std::wstring name;
    style->getName(name);
    EXPECT_EQ(name, L"Arch");
}

// One entity to cross with a leader from 0,0,0 to 10,0,0, and the points where they meet, in no
// particular order.
struct CrossingCase {
    const char* name;
    std::function<KoDbEntity*()> other;
    std::vector<KoGePoint3d> expected;
};

TEST_F(LeaderTest, CrossesOtherEntitiesWhereTheirOutlinesMeet)
{
    // The circle about 5,0 with radius 2 cuts the x axis at 3 and 7. The line apart would meet the
    // leader only if extended, and the line above passes over it at z = 1, so both give nothing.
    const std::vector<CrossingCase> cases = {
        {"circle twice", [] { return new KoDbCircle(KoGePoint3d(5, 0, 0), KoGeVector3d::kZAxis, 2); },
         {{3, 0, 0}, {7, 0, 0}}},
        {"line once", [] { return new KoDbLine(KoGePoint3d(6, -1, 0), KoGePoint3d(6, 1, 0)); }, {{6, 0, 0}}},
        {"line apart", [] { return new KoDbLine(KoGePoint3d(6, 1, 0), KoGePoint3d(6, 2, 0)); }, {}},
        {"line above", [] { return new KoDbLine(KoGePoint3d(6, -1, 1), KoGePoint3d(6, 1, 1)); }, {}},
    };
    // A long arrow's head would cross as well; a short one stays clear of these.
    const KoDbObjectId tiny = dimStyle(L"Tiny", 0.01);
    for (const CrossingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KoDbLeader> l(leader({{0, 0, 0}, {10, 0, 0}}));
        l->setDimensionStyle(tiny);
        std::unique_ptr<KoDbEntity> other(c.other());
        KoGePoint3dArray points;
        ASSERT_EQ(l->intersectWith(other.get(), KoDb::kOnBothOperands, points), Kova::eOk);
        // The exact count goes first, since the search below would not notice a surplus point.
        ASSERT_EQ(points.length(), static_cast<int>(c.expected.size()));
        for (const KoGePoint3d& e : c.expected)
            EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const KoGePoint3d& p) { return p.distanceTo(e) < 1e-3; }))
                << e.x;
    }
    std::unique_ptr<KoDbLeader> l(leader({{0, 0, 0}, {10, 0, 0}}));
    KoGePoint3dArray points;
    EXPECT_EQ(l->intersectWith(nullptr, KoDb::kOnBothOperands, points), Kova::eNullEntityPointer);
    KoDbLine line(KoGePoint3d(20, -1, 0), KoGePoint3d(20, 1, 0));
    // Extending an operand is answered with an error, so a caller can tell it from finding no
    // crossing.
    EXPECT_EQ(l->intersectWith(&line, KoDb::kExtendThis, points), Kova::eNotImplementedYet);
}

} // namespace
