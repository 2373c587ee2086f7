// Position dimensions: the chain of coordinate legs from the origin to the grip in each order,
// typed coordinates that reach their own set value, legs that follow a drag and the legs drawn
// as lines.
#include "NodeStringSession.h"

#include "EditDimensions/OxaEditDimensionLength.h"
#include "EditDimensions/OxaGripDimensionsPosition.h"
#include "OxaEditDimension.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"

#include <memory>

namespace {

using Set = OxaGripDimensionsPosition;
const KoGeVector3d kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);
const KoGePoint3d kO(0, 0, 0);

// The three set values are made once per test and shared by every position set the test builds.
// Each call to spatial or planar replaces the previous set, so a pointer returned by an earlier
// call must not be used after a later one.
class PositionDimensions : public GripSession {
protected:
    void SetUp() override
    {
        GripSession::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the set values would be built on a session that is not ready.
        if (HasFatalFailure())
            return;
        for (auto& v : values)
            v.reset(new OxaGripDimSetValue(&grip));
    }
    // The order is a plain int so that a table can also pass a number such as 9, which is expected
    // to give the same legs as order 0.
    Set* spatial(const KoGePoint3d& at, int order, double offset = 1.0, const KoGeVector3d& view = kZ)
    {
        grip.setBasePoint(at);
        // Base and proposed point start equal, so the set begins undragged; a test that wants a
        // drag moves the proposed point afterwards.
        grip.setProposedPoint(at);
        set.reset(new Set(&grip, values[0], values[1], values[2], kO, kX, kY, kZ, view, offset,
                          static_cast<Set::displayOrder>(order)));
        return set.get();
    }
    // The planar constructor takes two set values and no view direction, and a flag picks which of
    // X and Y leads, so values[2] stays unused here.
    Set* planar(const KoGePoint3d& at, bool yFirst, double offset = 1.0)
    {
        grip.setBasePoint(at);
        grip.setProposedPoint(at);
        set.reset(new Set(&grip, values[0], values[1], kO, kX, kY, kZ, offset, yFirst));
        return set.get();
    }

    OxaRefPtr<OxaGripDimSetValue> values[3];
    // Declared after values, so it is destroyed before them and the set goes while the fixture
    // still holds its references.
    std::unique_ptr<Set> set;
    // Requests append to this array, so a test that counts the entries of a second set has to
    // empty it first with setLogicalLength(0).
    KoArray<KoDbDimData*> dims;
};

TEST_F(PositionDimensions, LegsChainFromTheOriginInEachOrder)
{
    // Three different non-zero coordinates, so a leg built on the wrong axis or joined in the
    // wrong order cannot match by chance.
    const KoGePoint3d q(2, 3, 4);
    // The corners of the box between origin and grip: one point on each axis, and qp, the grip
    // dropped onto the XY plane.
    const KoGePoint3d ax(2, 0, 0), by(0, 3, 0), cz(0, 0, 4), qp(2, 3, 0);
    // Each leg starts where the one before it ends. Order 3 goes Z, X, Y: (0,0,0) to (0,0,4), on
    // to (2,0,4), then to (2,3,4). The X and Y legs are offset away from the rectangle they span:
    // with X before Y, X lies at y = 0 and moves to -Y while Y lies at x = 2 and moves to +X; with
    // Y first both sides reverse.
    struct Case {
        int order;
        KoGePoint3d x1, x2, y1, y2, z1, z2;
        KoGeVector3d xOff, yOff, zOff, zNormal;
        bool zFirstSuppressed;
    } cases[] = {
        {0, kO, ax, ax, qp, qp, q, -kY, kX, kX, -kY, true},
        {1, by, qp, kO, by, qp, q, kY, -kX, kY, -kX, true},
        {2, kO, ax, ax + (q - qp), q, ax, ax + (q - qp), -kY, kX, -kY, kX, true},
        {3, cz, cz + (ax - kO), cz + (ax - kO), q, kO, cz, -kY, kX, -kY, kX, false},
        {4, by + (q - qp), q, kO, by, by, by + (q - qp), kY, -kX, -kX, kY, true},
        {5, cz + (by - kO), q, cz, cz + (by - kO), kO, cz, kY, -kX, -kX, kY, false},
        {9, kO, ax, ax, qp, qp, q, -kY, kX, kX, -kY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order);
        Set::TData3D r;
        spatial(q, c.order)->computeDimensionsXYZ(r);
        EXPECT_EQ(r.xStart, c.x1);
        EXPECT_EQ(r.xEnd, c.x2);
        EXPECT_EQ(r.yStart, c.y1);
        EXPECT_EQ(r.yEnd, c.y2);
        EXPECT_EQ(r.zStart, c.z1);
        EXPECT_EQ(r.zEnd, c.z2);
        EXPECT_EQ(r.xOffsetDir, c.xOff);
        EXPECT_EQ(r.yOffsetDir, c.yOff);
        EXPECT_EQ(r.zOffsetDir, c.zOff);
        EXPECT_EQ(r.zNormal, c.zNormal);
        // Just one extension line of the Z leg is suppressed. It is the first one, except in
        // orders 3 and 5, where Z leads the chain and the second is suppressed instead.
        EXPECT_EQ(r.zSuppressFirst, c.zFirstSuppressed);
        EXPECT_EQ(r.zSuppressSecond, !c.zFirstSuppressed);
    }
    EXPECT_STREQ(Set::desc()->myParent()->name(), L"OxaGripDimensions");
}

TEST_F(PositionDimensions, OffsetSidesFollowTheSignsOfTheCoordinates)
{
    // The side of the X leg depends on the sign of y and the side of the Y leg on the sign of x.
    // At (-2,3,1) only the Y leg changes side, to -X; at (2,-3,1) only the X leg does, to +Y.
    struct Case {
        KoGePoint3d at;
        KoGeVector3d view;
        KoGeVector3d xOff, yOff, zNormal;
    } cases[] = {
        // On the origin both coordinates count as not negative.
        {kO, kZ, -kY, kX, -kY},
        {KoGePoint3d(-2, 3, 1), kZ, -kY, -kX, -kY},
        {KoGePoint3d(2, -3, 1), kZ, kY, kX, kY},
        // The Z dimension's plane turns to the viewer.
        {KoGePoint3d(2, -3, 1), -kY, kY, kX, -kY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        Set::TData3D r;
        // In the last case the Z normal would be +Y as in the case before, but against the view -Y
        // that gives a dot product of -1, so it is expected reversed. Seen along Z the product is
        // 0 and the normal keeps its direction.
        spatial(c.at, Set::kXYZ, 1.0, c.view)->computeDimensionsXYZ(r);
        EXPECT_EQ(r.xOffsetDir, c.xOff);
        EXPECT_EQ(r.yOffsetDir, c.yOff);
        EXPECT_EQ(r.zNormal, c.zNormal) << r.zNormal.x << " " << r.zNormal.y << " " << r.zNormal.z << " view " << c.view.y;
    }
    // A view from below turns the normal of the X and Y dimensions.
    EXPECT_EQ(spatial(kO, Set::kXYZ, 1.0, -kZ)->normal(), -kZ);
}

TEST_F(PositionDimensions, HotLegsAreEditableEachWithItsOwnSetValue)
{
    Set* s = spatial(KoGePoint3d(2, 3, 4), Set::kXYZ);
    s->getHotDimensions(KoDbObjectId(), 0.5, dims);
    ASSERT_EQ(dims.length(), 3);
    // The accessors give null until getHotDimensions has built the legs, so they are read after
    // that call.
    OxaEditDimensionLength* legs[] = {s->xDimension(), s->yDimension(), s->zDimension()};
    const double lengths[] = {2, 3, 4};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dims[i], legs[i]->dimension());
        EXPECT_TRUE(dims[i]->isEditable());
        EXPECT_EQ(dims[i]->isFocal(), i == 0) << "the X leg takes the focus";
        // The link runs both ways: the dimension data carries its set value, and the set value
        // knows its leg. Both directions have to match for a typed number to reach the right
        // coordinate.
        EXPECT_EQ(dims[i]->appData(), values[i].get());
        EXPECT_EQ(values[i]->hotDimension(), legs[i]);
        EXPECT_EQ(legs[i]->measurement(), lengths[i]);
        EXPECT_EQ(legs[i]->spacingScale(), 0.5);
    }
    EXPECT_EQ(suppressOf(s->zDimension()), std::make_pair(true, false));

    // A typed Y coordinate moves the grip along Y only.
    const KoGeVector3d moved = OxaEditDimension::dimValueCallback(dims[1], nullptr, 5.0, KoGeVector3d(0, 0, 0));
    // The callback answers with a displacement, not a position: 5 typed over a measured 3 gives 2
    // along Y, and nothing along X or Z.
    EXPECT_EQ(moved, KoGeVector3d(0, 2, 0));

    s->getHotDimensions(KoDbObjectId(), 0.5, dims);
    EXPECT_EQ(dims.length(), 3) << "the legs are kept and appended once";

    s->setDimensionInvisible(true);
    for (OxaEditDimensionLength* d : legs)
        EXPECT_TRUE(d->dimension()->isInvisible());

    // The legs are deleted here, so the pointers in legs[] must not be followed from now on; the
    // checks below go through the accessors and the set values.
    s->cleanUp();
    EXPECT_EQ(s->xDimension(), nullptr);
    for (auto& v : values)
        EXPECT_EQ(v->hotDimension(), nullptr) << "no set value keeps a deleted leg";
}

TEST_F(PositionDimensions, PlanarFormHasTwoLegsAndSkipsTheZLeg)
{
    // The grip lies 5 above the plane, yet the chain runs (0,0,0), (0,3,0), (2,3,0): the height is
    // dropped before the legs are placed.
    Set* s = planar(KoGePoint3d(2, 3, 5), true);
    EXPECT_TRUE(s->isPlanar());
    EXPECT_EQ(s->order(), Set::kYXZ);
    s->getHotDimensions(KoDbObjectId(), 0.0, dims);
    ASSERT_EQ(dims.length(), 2);
    EXPECT_EQ(s->zDimension(), nullptr);
    EXPECT_EQ(s->yDimension()->startPoint(), kO) << "Y first";
    EXPECT_EQ(s->xDimension()->endPoint(), KoGePoint3d(2, 3, 0)) << "the grip projected onto the plane";
    EXPECT_TRUE(dims[0]->isFocal());
    EXPECT_FALSE(dims[1]->isFocal());
    // Set values belong to an axis and not to a place in the chain, so Y keeps values[1] even when
    // it is the first leg.
    EXPECT_EQ(values[1]->hotDimension(), s->yDimension());
}

TEST_F(PositionDimensions, HoverShowsTheLegsOnce)
{
    Set* s = spatial(KoGePoint3d(2, 3, 4), Set::kZXY);
    // Set before the request, so that the new hover legs could pick the flag up; the spatial form
    // does not, while the planar form below does.
    s->setDimensionInvisible(true);
    s->getHoverDimensions(KoDbObjectId(), 0.0, dims);
    ASSERT_EQ(dims.length(), 3);
    // hoverDimension is indexed by axis, so 2 is the Z leg although it comes first in this chain.
    EXPECT_EQ(s->hoverDimension(2)->startPoint(), kO) << "Z first";
    EXPECT_EQ(suppressOf(s->hoverDimension(2)), std::make_pair(false, true));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(dims[i]->isEditable());
        EXPECT_FALSE(dims[i]->isInvisible()) << "the spatial hover leaves the invisible bit alone";
        EXPECT_EQ(dims[i]->appData(), nullptr);
    }
    // Hover legs are kept apart from the hot ones, so a hover request leaves the hot accessors
    // null.
    EXPECT_EQ(s->xDimension(), nullptr);

    // The planar hover moves every leg point by the offset to the side the leg stands on.
    dims.setLogicalLength(0);
    Set* p = planar(KoGePoint3d(2, 3, 0), false, 2.0);
    p->setDimensionInvisible(true);
    p->getHoverDimensions(KoDbObjectId(), 0.0, dims);
    ASSERT_EQ(dims.length(), 2);
    // With an offset of 2 the X leg, (0,0) to (2,0), drops to y = -2, and the Y leg, (2,0) to
    // (2,3), moves out to x = 4.
    EXPECT_EQ(p->hoverDimension(0)->startPoint(), KoGePoint3d(0, -2, 0));
    EXPECT_EQ(p->hoverDimension(0)->endPoint(), KoGePoint3d(2, -2, 0));
    EXPECT_EQ(p->hoverDimension(1)->startPoint(), KoGePoint3d(4, 0, 0));
    EXPECT_EQ(p->hoverDimension(1)->endPoint(), KoGePoint3d(4, 3, 0));
    EXPECT_TRUE(dims[0]->isInvisible());

    p->setHoverDimension(false);
    // A fresh array, because dims still holds the two legs of the earlier request.
    KoArray<KoDbDimData*> none;
    p->getHoverDimensions(KoDbObjectId(), 0.0, none);
    EXPECT_EQ(none.length(), 0);
}

TEST_F(PositionDimensions, LegsFollowTheDragAndTurnToTheirSide)
{
    // In the first case x turns negative, which sends the Y and Z legs to -X, while the X leg
    // follows the sign of y and stays at -Y.
    struct Case {
        int order;
        KoGePoint3d to;
        KoGeVector3d xSide, ySide, zSide;
    } cases[] = {
        {Set::kXYZ, KoGePoint3d(-2, 3, 4), -kY, -kX, -kX},
        {Set::kYXZ, KoGePoint3d(2, 3, 4), kY, -kX, kY},
        {Set::kZXY, KoGePoint3d(2, -3, 4), -kY, kX, -kY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order);
        dims.setLogicalLength(0);
        Set* s = spatial(KoGePoint3d(1, 1, 1), c.order);
        s->getHotDimensions(KoDbObjectId(), 0.0, dims);
        // Only the proposed point moves. The legs still measure from the origin and not from the
        // base point, so a drag from x = 1 to x = -2 reads -2 and not -3.
        grip.setProposedPoint(c.to);
        s->updateDimensions(nullptr, &dims);
        // Signed along the axes.
        EXPECT_EQ(s->xDimension()->measurement(), c.to.x);
        EXPECT_EQ(s->yDimension()->measurement(), c.to.y);
        EXPECT_EQ(s->zDimension()->measurement(), c.to.z);
        EXPECT_EQ(s->xDimension()->offsetDir(), c.xSide);
        EXPECT_EQ(s->yDimension()->offsetDir(), c.ySide);
        EXPECT_EQ(s->zDimension()->offsetDir(), c.zSide);
    }

    // Without hot legs there is nothing to follow.
    Set* p = planar(KoGePoint3d(1, 1, 0), false);
    grip.setProposedPoint(KoGePoint3d(4, 4, 0));
    // An update before any hot request has to cope with missing legs and must not create them.
    p->updateDimensions(nullptr, &dims);
    EXPECT_EQ(p->xDimension(), nullptr);
    p->getHotDimensions(KoDbObjectId(), 0.0, dims);
    p->updateDimensions(nullptr, &dims);
    EXPECT_EQ(p->xDimension()->endPoint(), KoGePoint3d(4, 0, 0));
    EXPECT_EQ(p->yDimension()->measurement(), 4.0);
}

TEST_F(PositionDimensions, DrawsTheLegsOfTheProposedPoint)
{
    Set* s = spatial(kO, Set::kXYZ);
    // Drawing works from the proposed point alone; no hot or hover legs are requested anywhere in
    // this test.
    grip.setProposedPoint(KoGePoint3d(2, 0, 4));
    s->draw(&stream);
    // ASSERT and not EXPECT, since lines[0] is read below.
    ASSERT_EQ(stream.lines.size(), 2u) << "the zero Y leg is left out";
    EXPECT_TRUE(stream.hasLine(kO, KoGePoint3d(2, 0, 0)));
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(2, 0, 0), KoGePoint3d(2, 0, 4)));
    EXPECT_EQ(stream.lines[0].color, OxaGripDimensions::kGraphicsColor);

    stream.lines.clear();
    grip.setProposedPoint(kO);
    s->draw(&stream);
    EXPECT_TRUE(stream.lines.empty()) << "on the origin every leg is zero";

    stream.lines.clear();
    Set* p = planar(kO, false);
    grip.setProposedPoint(KoGePoint3d(2, 3, 5));
    p->draw(&stream);
    // Two legs on the plane plus the projection line from the grip at height 5.
    ASSERT_EQ(stream.lines.size(), 3u);
    EXPECT_TRUE(stream.hasLine(KoGePoint3d(2, 3, 5), KoGePoint3d(2, 3, 0))) << "down to the plane first";

    stream.lines.clear();
    grip.setProposedPoint(KoGePoint3d(2, 3, 0));
    p->draw(&stream);
    EXPECT_EQ(stream.lines.size(), 2u) << "a point on the plane has no projection line";

    stream.lines.clear();
    // The point still has two non-zero legs, so an empty stream can only come from this switch.
    p->setDisplayDimGraphics(false);
    p->draw(&stream);
    EXPECT_TRUE(stream.lines.empty());
}

} // namespace
