/*
 * Runs the drags that place located objects and block references, and checks where each object
 * lands and how it is turned. Replies are queued with answer() before a drag starts; a "~move"
 * reply moves the cursor, and the others give a point, an angle, a keyword or a cancel. Three
 * tests first switch to a user coordinate system turned by 30 degrees, where an angle is shown in
 * that system but stored about world Z. There a typed 45 must be stored as 75.
 */
#include "OxaBaseUcs.h"
#include "OxaDbGeo.h"
#include "UtilsFixture.h"
#include "Utils/OxaEdGeoLocateJig.h"
#include "db/entities/KoDbBlockReference.h"
#include "ed/jig/KoEdView.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kDeg = M_PI / 180;

// A user coordinate system turned 30 degrees about Z around (10, 0, 0).
KoGeMatrix3d turnedUcs()
{
    KoGeMatrix3d m;
    // The X and Y axes are unit vectors at right angles, so the matrix turns and moves but does
    // not scale or mirror.
    m.setCoordSystem({10, 0, 0}, KoGeVector3d(std::cos(30 * kDeg), std::sin(30 * kDeg), 0),
                     KoGeVector3d(-std::sin(30 * kDeg), std::cos(30 * kDeg), 0), KoGeVector3d::kZAxis);
    return m;
}

// Keeps what the host saw of a drag: each sampler status and how often update changed the object.
template <class Jig>
class Watched : public Jig {
public:
    using Jig::Jig;
    KoEdJig::DragStatus sampler() override
    {
        // Kept as an int so that a test can compare the whole run with plain numbers, and cast
        // back for the drag that called.
        statuses.push_back(Jig::sampler());
        return static_cast<KoEdJig::DragStatus>(statuses.back());
    }
    bool update() override
    {
        const bool changed = Jig::update();
        updates += changed;
        return changed;
    }
    std::vector<int> statuses;
    int updates = 0;
};

class PlacementTest : public StartedUtilsSession {
protected:
    // A block holding one line from its origin to (1, 1).
    KoDbObjectId unitBlock()
    {
        // The block is made on first use and shared by the references of one test; gtest builds a
        // new fixture object for the next test.
        if (m_block.isNull()) {
            m_block = addBlock(L"MARK");
            appendEntity(m_block, new KoDbLine({0, 0, 0}, {1, 1, 0}));
        }
        return m_block;
    }

private:
    KoDbObjectId m_block;
};

TEST_F(PlacementTest, LocateDragFollowsTheCursorAndIgnoresStillSamples)
{
    OxaDbGeo geo;
    Watched<OxaEdGeoLocateJig> jig(&geo);
    EXPECT_EQ(std::wstring(jig.dispPrompt()), moduleText(11702, L""));
    answer({L"~move 5,5", L"~move 5,5", L"~move 6,5", L"7,8"});
    EXPECT_EQ(jig.drag(), KoEdJig::kNormal);
    // The second move repeats 5,5, so its sample gives -6 and no update counts as a change. That
    // leaves three changes out of four samples, the typed point included.
    EXPECT_EQ(jig.statuses, (std::vector<int>{0, -6, 0, 0}));
    EXPECT_EQ(jig.updates, 3);
    EXPECT_TRUE(geo.location().isEqualTo({7, 8, 0}));
    EXPECT_EQ(jig.entity(), &geo);
    EXPECT_EQ(jig.userInputControls(), 0x80);
    jig.setUseOrtho(true);
    answer({L"^C"});
    EXPECT_EQ(jig.drag(), KoEdJig::kCancel);
    // Asking for ortho adds the lowest bit to the 0x80 seen before.
    EXPECT_EQ(jig.userInputControls(), 0x81);
    EXPECT_TRUE(geo.location().isEqualTo({7, 8, 0})) << "a cancel keeps the last place";
}

TEST_F(PlacementTest, DragsStoreRotationsInTheObjectsOwnSystem)
{
    // In the world system nothing is taken off.
    {
        // Building the jig is the step under test; no drag runs. With the world system the offset
        // is zero and 0.5 must stay 0.5.
        KoDbBlockReference ref({0, 0, 0}, unitBlock());
        ref.setRotation(0.5);
        OxaEdBlockRefRotateJig jig(&ref, KoGePoint3d::kOrigin);
        EXPECT_DOUBLE_EQ(ref.rotation(), 0.5);
    }
    ASSERT_EQ(koedSetCurrentUCS(turnedUcs()), Kova::eOk);
    // The offset is what is added to a stored angle to get the shown one: 75 stored is shown as
    // 45.
    EXPECT_NEAR(Oxa::getEcsXAxisRotationFromUcsXAxis(), -30 * kDeg, 1e-12);
    // A new object at rotation 0 lies along the UCS X axis once a drag is built on it.
    OxaDbGeo geo;
    OxaEdGeoLocateJig locate(&geo);
    EXPECT_TRUE(geo.direction().isEqualTo(KoGeVector3d(std::cos(30 * kDeg), std::sin(30 * kDeg), 0)));
    KoDbBlockReference ref({0, 0, 0}, unitBlock());
    OxaEdBlocRefLocateJig refLocate(&ref);
    EXPECT_NEAR(ref.rotation(), 30 * kDeg, 1e-12);
    // An angle shown in the UCS is stored turned by the offset.
    OxaDbGeo turned;
    OxaEdGeoRotateJig rotate(&turned, KoGePoint3d::kOrigin);
    answer({L"45"});
    EXPECT_EQ(rotate.drag(), KoEdJig::kNormal);
    EXPECT_NEAR(turned.rotation(), 75 * kDeg, 1e-9);
}

TEST_F(PlacementTest, PlacingLocatesThenRotatesTakingTheOffsetOffOnce)
{
    ASSERT_EQ(koedSetCurrentUCS(turnedUcs()), Kova::eOk);
    struct Case {
        std::wstring angle;
        double stored; // degrees about world Z
    };
    for (const Case& c : {Case{L"", 30}, Case{L"45", 75}}) {
        OxaDbGeo geo;
        // The locate drag uses the first two replies and the rotate drag the third.
        answer({L"~move 1,1", L"2,3", c.angle});
        EXPECT_TRUE(oxaPlaceByDefaultJig(&geo, false)) << c.stored;
        // The typed point is in the user system. Turned by 30 degrees and moved by 10 in X, (2, 3)
        // becomes about (10.23, 3.60) in the world.
        EXPECT_TRUE(geo.location().isEqualTo(turnedUcs() * KoGePoint3d(2, 3, 0)));
        // An empty reply keeps the shown 0, stored as 30, and 45 is stored as 75. Applying the
        // offset twice would give 60 and 105.
        EXPECT_NEAR(geo.rotation(), c.stored * kDeg, 1e-9);
    }
    OxaDbGeo cancelled;
    // The loop above has already logged rotate prompts, so the log is emptied before counting
    // them.
    clearLog();
    answer({L"^C"});
    EXPECT_FALSE(oxaPlaceByDefaultJig(&cancelled, false));
    EXPECT_EQ(occurrences(moduleText(11703, L"")), 0u) << "no rotate drag after a cancel";
}

// Under a turned UCS the default angle is the rotation as shown, and a move followed by Enter
// gives it back: the offset is taken off once.
TEST_F(PlacementTest, UnderATurnedUcsEnterAfterAMoveKeepsTheShownRotation)
{
    ASSERT_EQ(koedSetCurrentUCS(turnedUcs()), Kova::eOk);
    {
        OxaDbGeo geo;
        OxaEdGeoRotateJig rotate(&geo, KoGePoint3d::kOrigin);
        rotate.setPrompt(L"Turn");
        // The object is stored at 30 degrees by now, which the prompt shows as 0 in the turned
        // system.
        EXPECT_EQ(std::wstring(rotate.dispPrompt()), L"\nTurn <0>: ");
        // Enter after the move takes the default from the prompt and not the angle the cursor last
        // showed.
        answer({L"~move 0,5", L""});
        EXPECT_EQ(rotate.drag(), KoEdJig::kNormal);
        EXPECT_NEAR(geo.rotation(), 30 * kDeg, 1e-9);
    }
    {
        OxaDbGeo geo;
        answer({L"~move 1,1", L"2,3", L"~move 5,9", L""});
        EXPECT_TRUE(oxaPlaceByDefaultJig(&geo, false));
        EXPECT_NEAR(geo.rotation(), 30 * kDeg, 1e-9);
    }
    {
        KoDbBlockReference ref({0, 0, 0}, unitBlock());
        OxaEdBlocRefLocateJig jig(&ref);
        answer({L"3,4", L"Rotate"});
        EXPECT_EQ(jig.drag(), KoEdJig::kNormal);
        // Each call to drag goes on with the next replies on the same jig. The first ended at the
        // point, and this one reads the keyword and returns 3.
        EXPECT_EQ(jig.drag(), 3);
        answer({L"~move 3,9", L""});
        EXPECT_EQ(jig.drag(), KoEdJig::kNormal);
        EXPECT_NEAR(ref.rotation(), 30 * kDeg, 1e-9);
    }
}

TEST_F(PlacementTest, BlockReferenceKeywordsFlipRotateAndEndTheDrag)
{
    // Flips mirror about the line through the last point along world X or Y.
    struct Case {
        const wchar_t* keyword;
        int status;
        KoGePoint3d corner; // where the block's (1,1) lands
    };
    for (const Case& c : {Case{L"Xflip", 1, {6, 4, 0}}, Case{L"Yflip", 2, {4, 6, 0}}}) {
        KoDbBlockReference ref({0, 0, 0}, unitBlock());
        OxaEdBlocRefLocateJig jig(&ref);
        answer({L"~move 5,5", c.keyword});
        EXPECT_EQ(jig.drag(), c.status) << c.keyword;
        // With the block at (5, 5) its corner is at (6, 6). Mirroring about the line y = 5 gives
        // (6, 4) and about x = 5 gives (4, 6), while the insertion point lies on both lines and
        // stays.
        EXPECT_TRUE((ref.blockTransform() * KoGePoint3d(1, 1, 0)).isEqualTo(c.corner)) << c.keyword;
        EXPECT_TRUE(ref.position().isEqualTo({5, 5, 0}));
    }
    // Rotate switches the same drag to angle input; Base_point leaves no input at all.
    KoDbBlockReference ref({0, 0, 0}, unitBlock());
    OxaEdBlocRefLocateJig jig(&ref);
    answer({L"3,4", L"Rotate"});
    EXPECT_EQ(jig.drag(), KoEdJig::kNormal);
    EXPECT_EQ(jig.drag(), 3);
    EXPECT_EQ(jig.mode(), OxaEdBlocRefLocateJig::kRotate);
    answer({L"~move 3,6", L"90"});
    EXPECT_EQ(jig.drag(), KoEdJig::kNormal);
    EXPECT_NEAR(ref.rotation(), 90 * kDeg, 1e-9);
    EXPECT_EQ(jig.userInputControls(), 0x283);
    answer({L"", L"Base_point"});
    // The reference stands at 90 degrees from the drag before, so a result of 0 shows that the
    // angle the jig began with is used, not the latest one.
    EXPECT_EQ(jig.drag(), KoEdJig::kNormal) << "empty input restores the initial angle";
    EXPECT_NEAR(ref.rotation(), 0.0, 1e-9);
    EXPECT_EQ(jig.drag(), 4);
    // After Base_point the jig takes no input, so this drag ends at once with no reply queued for
    // it.
    EXPECT_EQ(jig.drag(), KoEdJig::kOther);
}

TEST_F(PlacementTest, PlacingABlockReferenceOffersTheFlipsOnlyWhenAsked)
{
    KoDbBlockReference ref({0, 0, 0}, unitBlock());
    // The keyword is refused with a message and the same drag asks again, taking 1,1 as the point.
    // The 0 then answers the rotate drag.
    answer({L"Rotate", L"1,1", L"0"});
    EXPECT_TRUE(oxaPlaceByDefaultBlockRefJig(&ref, false, true)) << "Rotate is no keyword here";
    EXPECT_NE(log().find(L"A point is required"), std::wstring::npos);

    KoDbBlockReference flipped({0, 0, 0}, unitBlock());
    answer({L"~move 2,2", L"Yflip"});
    // A flip ends the placing with false, yet the flip itself stays: with the block at (2, 2) the
    // corner moves from (3, 3) to (1, 3).
    EXPECT_FALSE(oxaPlaceByDefaultBlockRefJig(&flipped, false, true));
    EXPECT_TRUE((flipped.blockTransform() * KoGePoint3d(1, 1, 0)).isEqualTo({1, 3, 0}));

    KoDbBlockReference plain({0, 0, 0}, unitBlock());
    clearLog();
    // With the last argument false Xflip is refused as Rotate was above, and the placing runs on
    // to the end.
    answer({L"Xflip", L"4,4", L"0"});
    EXPECT_TRUE(oxaPlaceByDefaultBlockRefJig(&plain, true, false));
    EXPECT_TRUE(plain.position().isEqualTo({4, 4, 0}));
    EXPECT_NE(log().find(L"A point is required"), std::wstring::npos);
}

TEST_F(PlacementTest, RotatePromptShowsTheLastAngle)
{
    KoDbBlockReference ref({0, 0, 0}, unitBlock());
    ref.setRotation(90 * kDeg);
    OxaEdBlockRefRotateJig jig(&ref, KoGePoint3d::kOrigin);
    jig.setPrompt(L"Turn");
    EXPECT_EQ(std::wstring(jig.dispPrompt()), L"\nTurn <90>: ");
    jig.setPrompt(nullptr);
    EXPECT_EQ(std::wstring(jig.dispPrompt()), L"");
    // Seen from the origin, (0, 5) lies at 90 degrees, the angle the reference already has, so the
    // move brings no change for the cancel to undo.
    answer({L"~move 0,5", L"^C"});
    EXPECT_EQ(jig.drag(), KoEdJig::kCancel);
    EXPECT_NEAR(ref.rotation(), 90 * kDeg, 1e-9) << "the move to 90 degrees changed nothing";
}

} // namespace
