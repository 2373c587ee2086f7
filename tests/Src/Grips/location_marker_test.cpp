// The axis cross a grip draws at its location: its arms and the traits they are drawn with.
#include "GripSession.h"

#include "Grips/OxaGripAdditionalGraphicsLocationStandardMarker.h"
#include "OxaGripUtils.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbObjectPointer.h"
#include "ed/jig/KoEdView.h"

#include <memory>

namespace {

using Marker = OxaGripAdditionalGraphicsLocationStandardMarker;

class LocationMarker : public GripSession {
protected:
    void setViewSize(double height)
    {
        kohost::KoGiViewFrame v = kohost::currentView();
        v.setFromDirection({0, 0, 0}, KoGeVector3d(0, 0, 1), 0, height * 4 / 3, height);
        kohost::setCurrentView(v);
    }
};

TEST_F(LocationMarker, DashesFollowTheViewSizeAndTheGripsDrawing)
{
    setViewSize(200);
    // A grip of an object of another drawing takes that drawing's linetype scale.
    auto other = std::make_unique<KoDbDatabase>(true, false);
    ASSERT_EQ(other->setLtscale(2), Kova::eOk);
    ASSERT_EQ(db()->setLtscale(4), Kova::eOk);
    OxaGrip inOther(other->continuousLinetype());
    EXPECT_DOUBLE_EQ(Marker(&inOther, nullptr).linetypeScale(), 200 * 0.05 / 2);
    // Without a drawing of its own, the working drawing's.
    OxaGrip loose;
    EXPECT_DOUBLE_EQ(Marker(&loose, nullptr).linetypeScale(), 200 * 0.05 / 4);
    EXPECT_DOUBLE_EQ(Marker(nullptr, nullptr).linetypeScale(), 200 * 0.05 / 4);
    // No drawing at all leaves the view's share unchanged.
    EXPECT_DOUBLE_EQ(OxaGripGraphicsTraits::linetypeScaleFor(nullptr), 10.0);
}

TEST_F(LocationMarker, DrawsTwoArmsWithTheGripGraphicsTraits)
{
    setViewSize(100);
    OxaGrip g(db()->continuousLinetype());
    Marker marker(&g, nullptr);
    marker.update({1, 2, 3}, {2, 0, 0}, {0, 0.5, 0}, {0, 0, 7});
    EXPECT_TRUE(marker.zDirection().isEqualTo({0, 0, 7}));
    marker.draw(&stream, KoDbGripOperations::kDragImageGrip, 1.5);
    ASSERT_EQ(stream.lines.size(), 2u);
    // Half arms of 5 x size along the axes as given: non-unit axes scale the arms.
    EXPECT_TRUE(stream.hasLine({-14, 2, 3}, {16, 2, 3}));
    EXPECT_TRUE(stream.hasLine({1, -1.75, 3}, {1, 5.75, 3}));
    EXPECT_TRUE(stream.isBalanced());

    // The dashed grip linetype, added to the drawing once and found again after.
    const KoDbObjectId ltype = Oxa::getGripGraphicsLTypeID(OxaGripUtils::AddnGraphics);
    EXPECT_EQ(Oxa::getGripGraphicsLTypeID(OxaGripUtils::AddnGraphics), ltype);
    ASSERT_FALSE(ltype.isNull());
    EXPECT_NE(ltype, db()->continuousLinetype());
    KoDbObjectPointer<KoDbLinetypeTableRecord> rec(ltype, KoDb::kForRead);
    ASSERT_EQ(rec.openStatus(), Kova::eOk);
    EXPECT_GT(rec->numDashes(), 1);
    for (const GuideLine& l : stream.lines) {
        EXPECT_EQ(l.color, 254);
        EXPECT_EQ(l.linetype, ltype);
        EXPECT_DOUBLE_EQ(l.linetypeScale, 100 * 0.05 / db()->ltscale());
        EXPECT_EQ(l.lineWeight, 5);
    }
    // What was in force before comes back.
    EXPECT_TRUE(stream.pushedLinetype().isNull());
    EXPECT_EQ(stream.lineWeight(), OxaStreamProperties().lineWeight);

    stream.lines.clear();
    marker.draw(&stream, KoDbGripOperations::kHoverGrip, 0);
    ASSERT_EQ(stream.lines.size(), 2u);
    for (const GuideLine& l : stream.lines) {
        EXPECT_TRUE(l.from.isEqualTo({1, 2, 3}));
        EXPECT_TRUE(l.to.isEqualTo({1, 2, 3}));
    }
}

} // namespace
