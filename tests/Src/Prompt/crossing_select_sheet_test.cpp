// The nested crossing selection sheet: a rectangle dragged in the UCS selects, as a crossing
// window, the allowed objects directly and inside the block references it crosses.
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "Prompt/OxaUiPrNestedEntCrossingSelect.h"
#include "db/entities/KoDbBlockReference.h"
#include "sel_fixture.h"

namespace {

using S = OxaUiPr::Status;

class CrossingSelectTest : public SelPromptSession {
public:
    void SetUp() override
    {
        SelPromptSession::SetUp();
        if (HasFatalFailure())
            return;
        addSampleObjects();
        addNestedDoor();
    }
};

TEST_F(CrossingSelectTest, DirectObjectsAndTheContentsOfCrossedReferences)
{
    // A door block referenced at (200, 10), with the door from (0, 0) to (10, 0) inside.
    const KoDbObjectId doorBlock = addBlock(L"Door block");
    auto* d = new PrTestDoor;
    d->from = {0, 0, 0};
    d->to = {10, 0, 0};
    d->setDatabaseDefaults(db());
    const KoDbObjectId blockDoor = appendEntity(doorBlock, d);
    const KoDbObjectId doorRef = appendEntity(db()->currentSpaceId(), new KoDbBlockReference({200, 10, 0}, doorBlock));

    OxaUiPrNestedEntCrossingSelect sheet(PrTestDoor::desc());
    // Over the sample door (y 10) and the door block's reference, not the nested door at y 50.
    replies({L"-1,9", L"215,11"});
    ASSERT_EQ(sheet.go(), S::eOk);
    EXPECT_EQ(occurrences(L"Specify first corner of the crossing window: "), 1);
    const auto& r = sheet.result();
    ASSERT_EQ(r.size(), 2u) << "the wall at y 0 and the curtain wall at y 5 are not doors";
    ASSERT_TRUE(r.count(door));
    EXPECT_FALSE(r.at(door).first);
    ASSERT_TRUE(r.count(blockDoor));
    EXPECT_TRUE(r.at(blockDoor).first);
    EXPECT_TRUE((r.at(blockDoor).second * KoGePoint3d::kOrigin).isEqualTo(KoGePoint3d(200, 10, 0)));
    EXPECT_FALSE(r.count(doorRef));
}

// An earlier pick-first set does not replace the window the user just dragged.
TEST_F(CrossingSelectTest, TheWindowWinsOverAnEarlierPickfirstSet)
{
    OxaCoreServices::service()->getDocumentData(doc())->m_pickFirstIds = KoDbObjectIdArray{curtain};
    OxaUiPrNestedEntCrossingSelect sheet(PrTestWall::desc());
    replies({L"-1,-1", L"11,1"});
    ASSERT_EQ(sheet.go(), S::eOk);
    EXPECT_EQ(sheet.result().size(), 1u);
    EXPECT_TRUE(sheet.result().count(wall));
    EXPECT_FALSE(sheet.result().count(curtain)) << "the curtain wall lies outside the window";
}

TEST_F(CrossingSelectTest, AllowedReferenceIsTakenWhole)
{
    // The class allowed is the block reference itself: its contents are not walked.
    OxaUiPrNestedEntCrossingSelect sheet(KoDbBlockReference::desc());
    replies({L"95,45", L"115,55"});
    ASSERT_EQ(sheet.go(), S::eOk);
    ASSERT_EQ(sheet.result().size(), 1u);
    EXPECT_TRUE(sheet.result().count(outerRef));
    EXPECT_FALSE(sheet.result().at(outerRef).first);
}

TEST_F(CrossingSelectTest, FirstCornerGivenAndCancel)
{
    OxaUiPrNestedEntCrossingSelect sheet(OxaRmCString(L"Other corner"), KoGePoint2d(-1, -1), PrTestWall::desc());
    replies({L"11,1"});
    ASSERT_EQ(sheet.go(), S::eOk);
    EXPECT_EQ(occurrences(L"\nOther corner: "), 1);
    EXPECT_EQ(sheet.result().size(), 1u);
    EXPECT_TRUE(sheet.result().count(wall));

    OxaUiPrNestedEntCrossingSelect cancelled(PrTestWall::desc());
    replies({L"-1,-1", L"^C"});
    EXPECT_EQ(cancelled.go(), S::eCancel);
    EXPECT_TRUE(cancelled.result().empty());
    cancelled.clearAllowedClass(PrTestWall::desc());
    EXPECT_FALSE(cancelled.isClassAllowed(wall));
}

} // namespace
