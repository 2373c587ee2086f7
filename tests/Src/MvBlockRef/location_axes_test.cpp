// The axis cross a multi-view block reference shows through its location while a grip of it
// is hovered or dragged.
#include "GripSession.h"

#include "MvBlockRef/OxaGripAdditionalGraphicsMvBlockRefLocation.h"
#include "OxaDbGeo.h"
#include "OxaDbMvBlock.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"

#include <numbers>

namespace {

// Draws the axis cross into a recording stream and compares the end points with values worked out
// by hand, then checks that other entities are refused. The location is taken by init from an open
// entity; draw is called after that entity is closed, and updateLocation moves the cross without a
// second init.
class LocationAxes : public GripSession {};

TEST_F(LocationAxes, TwentyUnitsOnEachAxisThroughTheLocationWhateverTheScale)
{
    const double quarter = std::numbers::pi / 2;
    auto* ref = new OxaDbMvBlockRef(KoDbObjectId(), {3, 4, 0}, quarter, 50);
    const KoDbObjectId id = appendEntity(db()->modelSpaceId(), ref);
    OxaGripAdditionalGraphicsMvBlockRefLocation axes;
    {
        KoDbObjectPointer<OxaDbEntity> e(id, KoDb::kForRead);
        ASSERT_EQ(axes.init(e.object()), Kova::eOk);
    }
    axes.draw(id, &stream);
    ASSERT_EQ(stream.lines.size(), 3u);
    auto near = [](const KoGePoint3d& a, const KoGePoint3d& b) { return a.distanceTo(b) < 1e-9; };
    // Turned a quarter: its X runs along the world's Y.
    EXPECT_TRUE(near(stream.lines[0].from, {3, -6, 0}) && near(stream.lines[0].to, {3, 14, 0}));
    // The turned Y axis points along the world's -X, so the line starts at 3 + 10 = 13 and ends at
    // 3 - 10 = -7. The scale of 50 plays no part.
    EXPECT_TRUE(near(stream.lines[1].from, {13, 4, 0}) && near(stream.lines[1].to, {-7, 4, 0}));
    EXPECT_TRUE(near(stream.lines[2].from, {3, 4, -10}) && near(stream.lines[2].to, {3, 4, 10}));
    for (const GuideLine& l : stream.lines) {
        EXPECT_EQ(l.color, 254);
        EXPECT_FALSE(l.linetype.isNull()) << "the grip graphics linetype";
    }
    EXPECT_TRUE(stream.isBalanced());

    axes.setDrawnStatus(KoDbGripOperations::kHoverGrip, true);
    // A new location also clears the mark that the cross was already drawn, so the next hover
    // draws it again.
    axes.updateLocation({0, 0, 1});
    EXPECT_FALSE(axes.isDrawn(KoDbGripOperations::kHoverGrip));
    // The stream collects lines across draws; without this there would be six.
    stream.lines.clear();
    axes.draw(id, &stream);
    ASSERT_EQ(stream.lines.size(), 3u);
    EXPECT_TRUE(near(stream.lines[2].from, {0, 0, -9}));
}

TEST_F(LocationAxes, OnlyMultiViewBlockReferencesHaveThem)
{
    const KoDbObjectId geo = appendEntity(db()->modelSpaceId(), new OxaDbGeoSymbol());
    OxaGripAdditionalGraphicsMvBlockRefLocation axes;
    KoDbObjectPointer<OxaDbEntity> e(geo, KoDb::kForRead);
    EXPECT_EQ(axes.init(e.object()), Kova::eWrongObjectType);
    // Null gets the same answer as an entity of the wrong class, so a caller need not tell them
    // apart.
    EXPECT_EQ(axes.init(nullptr), Kova::eWrongObjectType);
}

} // namespace
