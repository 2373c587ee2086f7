/*
 * Drives the filter that finds the face under the cursor for the dynamic UCS, using probe entities
 * whose faces are known. A test adds slabs with addSlab, sends picks through pick and reads the
 * outcome from recorded. Picks that should record a face must run inside duringCommand, since
 * outside a command none is recorded. The recorded face lives in the drawing's data and stays
 * there from one pick to the next, so the order of picks within a test matters.
 */
#include "../App/ReactSession.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbEntity.h"
#include "OxaDynamicUcsData.h"
#include "OxaGsMarkerInfoMap.h"
#include "OxaStreamKova.h"
#include "Utils/OxaEdDynamicUCSSubSelectFilter.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbHatch.h"
#include "ed/select/KoEdSelection.h"
#include "ed/jig/KoEdView.h"
#include "kodb.h"
#include "ed/select/KoDbFullSubentPath.h"
#include "gi/KoGiViewport.h"
#include "gi/KoGiWorldDraw.h"

#include <algorithm>
#include <vector>

// A slab 10 by 10 between two heights, drawn as its two horizontal faces, bottom first.
class SlabProbe : public OxaDbEntity {
    KORX_DECLARE(SlabProbe);

    void draw(OxaStreamKova* stream) override
    {
        // The drawing order decides the face index, so the bottom face is 0 and the top face is 1.
        // The checks on faceIndex and on the subentity index rely on this order.
        for (double z : {bottom, top})
            stream->polygon({{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}});
    }
    bool participatesInDynamicUCS() const override { return takesPart; }

    double bottom = 0;
    double top = 2;
    // When false, the filter must refuse the slab for a dynamic UCS pick although its geometry is
    // hit.
    bool takesPart = true;
};
KORX_DEFINE_CREATABLE(SlabProbe, OxaDbEntity, L"SLAB_PROBE", L"DynamicUcsProbes")

namespace {

// A hatch that fills the square from (0,0) to (4,4).
class FilledHatch : public KoDbHatch {
public:
    bool worldDraw(KoGiWorldDraw* wd) override
    {
        const KoGePoint3d square[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
        wd->geometry().polygon(4, square);
        return true;
    }
};

class DynamicUcsTest : public ReactSession {
protected:
    void SetUp() override
    {
        ReactSession::SetUp();
        if (HasFatalFailure())
            return;
        // The test framework skips the test body after a fatal failure in SetUp, so no test runs
        // without the standard configurations.
        ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db()), Kova::eOk);
    }
    KoDbObjectId addSlab(double bottom, double top, bool takesPart = true)
    {
        auto* slab = new SlabProbe;
        slab->bottom = bottom;
        slab->top = top;
        slab->takesPart = takesPart;
        return appendEntity(db()->currentSpaceId(), slab);
    }
    OxaEdDynamicUCSSubSelectFilter* filter() const { return data()->subSelectFilter(); }
    // A pick for the dynamic UCS at (5, 5) looking down, as the host makes it.
    bool pick(const KoDbObjectId& id, long flags = OxaEdDynamicUCSSubSelectFilter::kDynamicUcsPick,
              KoGePoint3d at = {5, 5, 0}) const
    {
        // The 2 identifies the viewport and comes back as windowId in the recorded data.
        KoGiViewport viewport(kohost::currentView(), 2);
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
        return filter()->selectEntity(at, KoGeVector3d::kZAxis, KoGeVector3d::kXAxis, 1, 1, flags, &viewport,
                                      e.object());
    }
    // Runs the body inside a command, as the host's dynamic UCS only picks then.
    void duringCommand(std::function<void()> body)
    {
        // The body runs before this function returns, so it may capture the caller's locals by
        // reference. Removing the command afterwards lets a test call this helper again with the
        // same command name.
        defineCommand(L"DUCSPROBE", std::move(body));
        kohost::runCommandLine(L"DUCSPROBE");
        koedCommandStack()->removeCmd(L"REACTPROBES", L"DUCSPROBE");
    }
    // Returns a reference to the live data, so each call shows the result of the latest pick.
    const OxaDynamicUcsData& recorded() const { return *baseData()->dynamicUcsData(); }
};

TEST_F(DynamicUcsTest, TheFilterServesTheAddOnObjectsOfItsDocument)
{
    ASSERT_NE(filter(), nullptr);
    const auto& filters = doc()->inputPointManager()->subSelectFilters();
    EXPECT_NE(std::find(filters.begin(), filters.end(), filter()), filters.end());
    KoArray<KoRxClass*> classes;
    EXPECT_EQ(filter()->subSelectClassList(classes), Kova::eOk);
    ASSERT_EQ(classes.length(), 1);
    EXPECT_EQ(classes[0], OxaDbEntity::desc());
    {
        // A filter registers itself with the document when built and withdraws when destroyed. The
        // list is held by reference, so its size goes from 1 to 2 and back to 1 at the end of the
        // block.
        OxaEdDynamicUCSSubSelectFilter second(doc());
        EXPECT_EQ(filters.size(), 2u);
    }
    EXPECT_EQ(filters.size(), 1u);
}

TEST_F(DynamicUcsTest, OtherPicksAreTheHostsOwnHitTest)
{
    const KoDbObjectId slab = addSlab(0, 2);
    const KoDbObjectId hatch = appendEntity(db()->currentSpaceId(), new FilledHatch);
    duringCommand([&] {
        // Without the dynamic UCS flag only the geometry counts. The point (5,5) lies inside the
        // 10 by 10 slab and (20,20) outside it. The hatch is hit at height 7 because the ray runs
        // along Z, but it ends at 4, so (5,5) misses it.
        EXPECT_TRUE(pick(slab, 0)) << "inside its filled faces";
        EXPECT_FALSE(pick(slab, 0, {20, 20, 0}));
        EXPECT_TRUE(pick(hatch, 0, {2, 2, 7}));
        EXPECT_FALSE(pick(hatch, 0, {5, 5, 0}));
        // While a component selection runs, even a pick with the dynamic UCS flag is a plain hit
        // test: it succeeds but records no face. The switch is set on the class, not on an object
        // of this test, so it has to be turned off again.
        OxaGsMarkerInfoMap::setComponentSelectionActive(true);
        EXPECT_TRUE(pick(slab)) << "a component selection runs";
        OxaGsMarkerInfoMap::setComponentSelectionActive(false);
    });
    EXPECT_TRUE(recorded().entityId().isNull()) << "no face recorded";
    // The host picks add-on objects through the filter, and still sees the part under the cursor.
    kods_name name;
    kods_point at;
    // One reply serves each of the two selection calls. The first point hits nothing, and the
    // second hits only the slab, since the hatch does not reach (5,5).
    answer({L"20,20", L"5,5"});
    EXPECT_EQ(koedEntSel(L"Object", name, at), KoRes::kError) << "nothing there";
    ASSERT_EQ(koedEntSel(L"Object", name, at), KoRes::kNorm);
    KoDbObjectId picked;
    ASSERT_EQ(kodbGetObjectId(picked, name), Kova::eOk);
    EXPECT_EQ(picked, slab);
}

TEST_F(DynamicUcsTest, AFaceIsRecordedOnlyWhileACommandRuns)
{
    const KoDbObjectId slab = addSlab(0, 2);
    // The same pick succeeds a few lines below inside a command, so the running command is the
    // only difference.
    EXPECT_FALSE(pick(slab));
    EXPECT_TRUE(recorded().entityId().isNull());

    // Lies in the same place as the first slab, so its refusal comes from the flag and not from a
    // missed ray.
    const KoDbObjectId aside = addSlab(0, 2, false);
    duringCommand([&] {
        EXPECT_FALSE(pick(aside)) << "does not take part";
        EXPECT_TRUE(pick(slab));
    });
    EXPECT_EQ(recorded().entityId(), slab);
    EXPECT_EQ(recorded().faceIndex(), 1) << "the top face, nearest the viewer";
    // The distance is measured from the pick point towards the viewer: the point is at height 0
    // and the top face at 2, which gives 2. A larger value means nearer to the viewer.
    EXPECT_NEAR(recorded().along(), 2.0, 1e-9);
    EXPECT_TRUE(recorded().pickPoint().isEqualTo({5, 5, 0}));
    EXPECT_EQ(recorded().windowId(), 2);
    ASSERT_NE(recorded().body(), nullptr);
    EXPECT_EQ(recorded().body()->numFaces(), 2);

    KoArray<KoDbFullSubentPath> paths;
    KoDbObjectPointer<KoDbEntity> e(slab, KoDb::kForRead);
    // At the recorded point the filter returns the face as a subentity path, with the same index 1
    // as the recorded face.
    ASSERT_EQ(filter()->subSelectEntity({5, 5, 0}, KoGeVector3d::kZAxis, KoGeVector3d::kXAxis, 1, 1, 0, false, false,
                                        false, nullptr, e.object(), paths),
              Kova::eOk);
    ASSERT_EQ(paths.length(), 1);
    EXPECT_EQ(paths[0].subentId().type(), KoDb::kFaceSubentType);
    EXPECT_EQ(paths[0].subentId().index(), 1);
    EXPECT_TRUE(filter()->reSubSelectEntity(e.object(), paths));
    EXPECT_EQ(paths.length(), 1);

    KoDbObjectPointer<KoDbEntity> other(aside, KoDb::kForRead);
    // A refused entity adds no path, so the array still holds the single one from the call before.
    EXPECT_NE(filter()->subSelectEntity({5, 5, 0}, KoGeVector3d::kZAxis, KoGeVector3d::kXAxis, 1, 1, 0, false,
                                        false, false, nullptr, other.object(), paths),
              Kova::eOk);
    EXPECT_EQ(paths.length(), 1);
}

// Compares the heights of the top faces at one pick point. The middle slab is recorded at 2, the
// lower one at -4 is refused, the middle one at an equal 2 is accepted again, and the higher one
// at 5 takes over.
TEST_F(DynamicUcsTest, AtTheSamePointOnlyAFaceAsNearTheViewerReplacesTheRecordedOne)
{
    const KoDbObjectId middle = addSlab(0, 2);
    const KoDbObjectId lower = addSlab(-6, -4);
    const KoDbObjectId higher = addSlab(3, 5);
    const KoDbObjectId missed = addSlab(0, 2);
    duringCommand([&] {
        EXPECT_TRUE(pick(middle));
        EXPECT_FALSE(pick(lower));
        EXPECT_EQ(recorded().entityId(), middle);
        EXPECT_TRUE(pick(middle)) << "as near";
        EXPECT_TRUE(pick(higher));
        EXPECT_EQ(recorded().entityId(), higher);
        // Moving the point by half a unit makes this a new pick, so the comparison starts afresh
        // and the lower slab is recorded although 5 was recorded before.
        EXPECT_TRUE(pick(lower, OxaEdDynamicUCSSubSelectFilter::kDynamicUcsPick, {5, 5.5, 0})) << "another pick";
        EXPECT_FALSE(pick(missed, OxaEdDynamicUCSSubSelectFilter::kDynamicUcsPick, {20, 20, 0})) << "the ray misses";
        // The higher slab is hidden only after its successful pick, to prepare the check after
        // this command.
        KoDbObjectPointer<KoDbEntity> e(higher, KoDb::kForWrite);
        e->setVisibility(KoDb::kInvisible);
    });
    EXPECT_EQ(recorded().entityId(), lower);
    // At this point the lower slab is recorded at -4, so the higher one at 5 would win on
    // distance. It is refused because it is now invisible.
    duringCommand([&] { EXPECT_FALSE(pick(higher, OxaEdDynamicUCSSubSelectFilter::kDynamicUcsPick, {5, 5.5, 0})); });
}

} // namespace
