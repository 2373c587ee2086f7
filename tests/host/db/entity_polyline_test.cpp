// Old-style polylines whose vertices are entities of their own.
#include "KoHost.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDb2dPolyline.h"
#include "db/entities/KoDb2dVertex.h"
#include "db/entities/KoDb3dPolyline.h"
#include "db/entities/KoDb3dPolylineVertex.h"
#include "db/entities/KoDbArc.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbSequenceEnd.h"

#include "entity_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace entitytest;

// Puts old-style polylines into a fresh database and checks that their vertices and sequence end
// live and die with them. Each test appends a polyline through the helper, which closes it, and
// then opens it again by id in the mode it needs. Vertices are objects of their own, reached
// through the iterator, the chain of owned objects or their ids, and the curve's parameters follow
// whatever vertices remain.
class PolylineInDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host is reset before the database is made, so each test starts from a new state.
        kohost::KoHost::reset();
        db = std::make_unique<KoDbDatabase>();
    }

    KoDbObjectId append(KoDbEntity* e)
    {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(ms->appendKoDbEntity(id, e), Kova::eOk);
        // The entity is still open after it is appended. It has to be closed here, or the tests
        // could not open it by its id.
        e->close();
        return id;
    }

    std::unique_ptr<KoDbDatabase> db;
};

TEST_F(PolylineInDatabase, VerticesJoinTheDatabaseWithTheirPolyline)
{
    // 0,0 -> 4,0 -> (half circle, bulge 1) -> 4,4, at elevation 2.
    KoGePoint3dArray pts{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
    KoGeDoubleArray bulges{0, 1, 0};
    KoDbObjectId id = append(new KoDb2dPolyline(KoDb::k2dSimplePoly, pts, 2, false, 0, 0, &bulges));

    KoDbObjectPointer<KoDb2dPolyline> pl(id, KoDb::kForRead);
    ASSERT_EQ(pl.openStatus(), Kova::eOk);
    std::unique_ptr<KoDbObjectIterator> it(pl->vertexIterator());
    int n = 0;
    for (; !it->done(); it->step(), ++n) {
        KoDbObjectPointer<KoDb2dVertex> v(it->objectId(), KoDb::kForRead);
        ASSERT_EQ(v.openStatus(), Kova::eOk);
        EXPECT_EQ(v->ownerId(), id);
        // The points were given at z = 0, and the polyline's elevation of 2 is added when a vertex
        // position is asked for.
        expectNear(pl->vertexPosition(*v.object()), {pts[n].x, pts[n].y, 2});
    }
    // The iterator stops before the sequence end, which is owned by the polyline too but is no
    // vertex.
    EXPECT_EQ(n, 3);
    KoDbObjectPointer<KoDbSequenceEnd> end(pl->sequenceEndId(), KoDb::kForRead);
    ASSERT_EQ(end.openStatus(), Kova::eOk);
    EXPECT_EQ(end->ownerId(), id);

    double e, d;
    KoGePoint3d p;
    pl->getEndParam(e);
    EXPECT_EQ(e, 2);
    // Parameters count segments, so three vertices end at 2, and 1.5 is halfway along the arc. Its
    // centre is 4,2 and its radius 2, which gives 6,2.
    pl->getPointAtParam(1.5, p);
    expectNear(p, {6, 2, 2});
    pl->getDistAtParam(e, d);
    // The straight side is 4 long and the half circle of radius 2 adds 2 * pi.
    EXPECT_NEAR(d, 4 + 2 * kPi, 1e-9);

    KoRxObjectArray parts;
    ASSERT_EQ(pl->explode(parts), Kova::eOk);
    ASSERT_EQ(parts.length(), 2);
    EXPECT_TRUE(KoDbLine::cast(parts[0]));
    EXPECT_TRUE(KoDbArc::cast(parts[1]));
    for (KoRxObject* o : parts)
        delete o;
}

TEST_F(PolylineInDatabase, TransformMovesTheVerticesAndEraseTakesThem)
{
    KoGePoint3dArray pts{{0, 0, 0}, {1, 2, 3}};
    KoDbObjectId id = append(new KoDb3dPolyline(KoDb::k3dSimplePoly, pts));
    KoDbObjectId first, end;
    {
        KoDbObjectPointer<KoDb3dPolyline> pl(id, KoDb::kForWrite);
        ASSERT_EQ(pl->transformBy(KoGeMatrix3d::translation(KoGeVector3d(10, 0, 0))), Kova::eOk);
        std::unique_ptr<KoDbObjectIterator> it(pl->vertexIterator());
        // Both ids are noted before the erase, so that the objects can still be asked about
        // afterwards.
        first = it->objectId();
        end = pl->sequenceEndId();
        KoGePoint3d s, e;
        pl->getStartPoint(s);
        pl->getEndPoint(e);
        expectNear(s, {10, 0, 0});
        expectNear(e, {11, 2, 3});
        ASSERT_EQ(pl->erase(), Kova::eOk);
    }
    EXPECT_TRUE(first.isErased());
    EXPECT_TRUE(end.isErased());
    // A vertex erased alone leaves the chain and the curve.
    KoGePoint3dArray three{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    KoDbObjectId other = append(new KoDb3dPolyline(KoDb::k3dSimplePoly, three));
    KoDbObjectPointer<KoDb3dPolyline> pl(other, KoDb::kForRead);
    std::vector<KoDbObjectId> chain;
    ASSERT_TRUE(kohost::ownedChain(pl.object(), chain));
    // Three vertices and the sequence end, so index 2 below is the last vertex.
    ASSERT_EQ(chain.size(), 4u);
    {
        KoDbObjectPointer<KoDb3dPolylineVertex> last(chain[2], KoDb::kForWrite);
        ASSERT_EQ(last->erase(), Kova::eOk);
    }
    ASSERT_TRUE(kohost::ownedChain(pl.object(), chain));
    // The list is filled afresh and not added to: two vertices and the sequence end, which leaves
    // one segment and an end parameter of 1.
    EXPECT_EQ(chain.size(), 3u);
    double e;
    pl->getEndParam(e);
    EXPECT_EQ(e, 1);
}

TEST_F(PolylineInDatabase, VertexAppendedLaterIsOwnedAtOnce)
{
    KoDbObjectId id = append(new KoDb3dPolyline());
    KoDbObjectPointer<KoDb3dPolyline> pl(id, KoDb::kForWrite);
    KoDbObjectId vid;
    auto* v = new KoDb3dPolylineVertex(KoGePoint3d(5, 5, 5));
    // The polyline is already in the database, so the vertex gets its id and its owner in this
    // call and not when the polyline is closed.
    ASSERT_EQ(pl->appendVertex(vid, v), Kova::eOk);
    EXPECT_FALSE(vid.isNull());
    EXPECT_EQ(v->ownerId(), id);
    // The vertex comes back open, and the test has to close it.
    v->close();
    EXPECT_EQ(pl->appendVertex(static_cast<KoDb3dPolylineVertex*>(nullptr)), Kova::eNullObjectPointer);
    KoGePoint3d s;
    pl->getStartPoint(s);
    expectNear(s, {5, 5, 5});
}

} // namespace
