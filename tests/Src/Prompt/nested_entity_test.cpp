// The nested-entity prompt: picks into block references, the path and transforms of the
// result, the owner of a picked attribute, block references allowed, the level chosen from
// the numbered containers, and the container list of a pick through a viewport.
#include "Prompt/OxaUiPrNestedEntity.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/entities/KoDbAttribute.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbViewport.h"
#include "sel_fixture.h"

namespace {

using S = OxaUiPr::Status;

class NestedEntityTest : public SelPromptSession {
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

TEST_F(NestedEntityTest, TopLevelAndNestedObjects)
{
    OxaUiPrNestedEntity prompt(L"Pick", L"");
    replies({L"5,10"});
    ASSERT_EQ(prompt.go(), S::eOk);
    EXPECT_EQ(prompt.objectId(), door);
    EXPECT_TRUE(prompt.blockRefPath().isEmpty());
    EXPECT_EQ(prompt.entityLocation(), 0);
    EXPECT_TRUE(prompt.modelToWorldTransform().isEqualTo(KoGeMatrix3d::kIdentity));

    replies({L"105,50"});
    ASSERT_EQ(prompt.go(), S::eOk);
    EXPECT_EQ(prompt.objectId(), nestedDoor);
    EXPECT_EQ(prompt.blockRefPath(), (KoDbObjectIdArray{outerRef, innerRef}));
    EXPECT_EQ(prompt.entityLocation(), 1);
    EXPECT_TRUE((prompt.modelToWorldTransform() * KoGePoint3d(0, 0, 0)).isEqualTo(KoGePoint3d(100, 50, 0)));
    EXPECT_TRUE((prompt.worldToModelTransform() * KoGePoint3d(100, 50, 0)).isEqualTo(KoGePoint3d::kOrigin));
    EXPECT_TRUE(prompt.pickPoint().isEqualTo(KoGePoint3d(105, 50, 0)));
}

TEST_F(NestedEntityTest, WrongClassAsksAgainAndPathsDoNotCarryOver)
{
    OxaUiPrNestedEntity prompt(L"Pick a wall", L"");
    prompt.addAllowedClass(PrTestWall::desc());
    replies({L"105,50", L"50,50", L"5,0"});
    ASSERT_EQ(prompt.go(), S::eOk);
    EXPECT_EQ(prompt.objectId(), wall);
    EXPECT_TRUE(prompt.blockRefPath().isEmpty());
    EXPECT_EQ(moduleMessages(), (std::vector<std::wstring>{L"11840:PrTestWall", L"11818"}));
    // An empty pick ends with cancel, or none when allowed; the path of a failed turn is empty.
    replies({L""});
    EXPECT_EQ(prompt.go(), S::eCancel);
    prompt.setAllowNone(true);
    replies({L""});
    EXPECT_EQ(prompt.go(), S::eNone);
    EXPECT_TRUE(prompt.blockRefPath().isEmpty());
}

TEST_F(NestedEntityTest, BlockReferencesAllowedGiveTheOutermost)
{
    OxaUiPrNestedEntity prompt(L"Pick", L"");
    EXPECT_FALSE(prompt.blockReferencesAllowed());
    prompt.addAllowedClass(KoDbBlockReference::desc(), true);
    EXPECT_TRUE(prompt.blockReferencesAllowed());
    replies({L"105,50"});
    ASSERT_EQ(prompt.go(), S::eOk);
    EXPECT_EQ(prompt.objectId(), outerRef);
    EXPECT_TRUE(prompt.blockRefPath().isEmpty());
    // The transform is the one of the object returned: the reference lies in model space.
    EXPECT_TRUE(prompt.modelToWorldTransform().isEqualTo(KoGeMatrix3d::kIdentity));
}

TEST_F(NestedEntityTest, LevelChosenFromTheNumberedContainers)
{
    for (const std::wstring answer : {L"", L"1", L"3", L"7"}) {
        SCOPED_TRACE(answer);
        OxaUiPrNestedEntity prompt(L"Pick", L"");
        prompt.setPromptForSpecificWhenNested(true);
        replies({L"105,50", answer});
        const S st = prompt.go();
        // The list: both references, then the object; a plain object's default is the
        // innermost reference (2).
        const std::vector<std::wstring> lines = {L"11754:1|BlockReference|Outer", L"11754:2|BlockReference|Inner",
                                                 L"11755:3|PrTestDoor"};
        std::vector<std::wstring> got = moduleMessages();
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(std::vector<std::wstring>(got.begin(), got.begin() + 3), lines);
        EXPECT_EQ(occurrences(L"<2>: "), 1);
        if (answer.empty()) {
            EXPECT_EQ(st, S::eOk);
            EXPECT_EQ(prompt.objectId(), innerRef);
            EXPECT_EQ(prompt.blockRefPath(), KoDbObjectIdArray{outerRef});
            EXPECT_TRUE((prompt.modelToWorldTransform() * KoGePoint3d::kOrigin).isEqualTo(KoGePoint3d(100, 0, 0)));
        } else if (answer == L"1") {
            EXPECT_EQ(st, S::eOk);
            EXPECT_EQ(prompt.objectId(), outerRef);
            EXPECT_TRUE(prompt.blockRefPath().isEmpty());
        } else if (answer == L"3") {
            EXPECT_EQ(st, S::eOk);
            EXPECT_EQ(prompt.objectId(), nestedDoor);
            EXPECT_EQ(prompt.blockRefPath(), (KoDbObjectIdArray{outerRef, innerRef}));
        } else {
            EXPECT_EQ(st, S::eCancel);
            EXPECT_EQ(got.back(), L"11772");
        }
    }
}

TEST_F(NestedEntityTest, PickedAttributeStandsForItsReference)
{
    // An attribute on the model-space reference, as text at (200, 200).
    auto* att = new KoDbAttribute;
    att->setTag(L"NO");
    att->setTextString(L"A1");
    att->setPosition({200, 200, 0});
    att->setHeight(5.0);
    {
        KoDbObjectPointer<KoDbBlockReference> ref(outerRef, KoDb::kForWrite);
        ASSERT_EQ(ref->appendAttribute(att), Kova::eOk);
        att->close();
    }
    OxaUiPrNestedEntity prompt(L"Pick", L"");
    replies({L"202,202"});
    ASSERT_EQ(prompt.go(), S::eOk);
    EXPECT_EQ(prompt.objectId(), outerRef);
    // The reference is not its own container.
    EXPECT_TRUE(prompt.blockRefPath().isEmpty());
}

TEST_F(NestedEntityTest, ObjectOfAnotherDrawingIsLocationTwo)
{
    // This host shows no contents of external references, so the other drawing is made the
    // working one after a nested pick.
    OxaUiPrNestedEntity prompt(L"Pick", L"");
    replies({L"105,50"});
    ASSERT_EQ(prompt.go(), S::eOk);
    EXPECT_EQ(prompt.entityLocation(), 1);
    KoDbDatabase other;
    KoDbDatabase* before = kodbHostApplicationServices()->workingDatabase();
    kodbHostApplicationServices()->setWorkingDatabase(&other);
    EXPECT_EQ(prompt.entityLocation(), 2);
    kodbHostApplicationServices()->setWorkingDatabase(before);
}

TEST_F(NestedEntityTest, ViewportOfATransSpatialPickLeavesThePath)
{
    auto* vp = new KoDbViewport;
    const KoDbObjectId viewport = appendEntity(db()->currentSpaceId(), vp);
    // Innermost first, as the host gives them.
    resbuf* list = nullptr;
    resbuf** tail = &list;
    for (const KoDbObjectId& id : {innerRef, outerRef, viewport}) {
        *tail = koutNewRb(KoRt::kEName);
        kodbGetKodsName((*tail)->resval.rlname, id);
        tail = &(*tail)->rbnext;
    }
    *tail = koutNewRb(KoRt::kShort); // entries of another type end the containers
    OxaUiPrNestedEntity prompt(L"Pick", L"");
    KoDbObjectIdArray path;
    prompt.convertContainerStackToBlockRefPathArray(list, path);
    EXPECT_EQ(path, (KoDbObjectIdArray{viewport, outerRef, innerRef}));
    EXPECT_FALSE(prompt.wasTransspatiallySelected());
    prompt.setAllowTransspatial(true);
    prompt.convertContainerStackToBlockRefPathArray(list, path);
    EXPECT_EQ(path, (KoDbObjectIdArray{outerRef, innerRef}));
    EXPECT_TRUE(prompt.wasTransspatiallySelected());
    EXPECT_EQ(prompt.idOfVPPickedThrough(), viewport);
    koutRelRb(list);
}

} // namespace
