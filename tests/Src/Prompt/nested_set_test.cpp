// The nested entity set: nested picks through its own selection filter, duplicates, removal,
// class and collector tests, the top-most block, crossing windows and the pick-first set.
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "OxaEntityCollectorFilter.h"
#include "Prompt/OxaUiPrNestedEntitySet.h"
#include "db/entities/KoDbBlockReference.h"
#include "ed/jig/KoEdView.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ed/select/KoEdSelection.h"
#include "sel_fixture.h"

#include <stdexcept>

namespace {

using S = OxaUiPr::Status;

// Counts how many of its kind live.
struct CountedData : OxaEntityCollectorData {
    static int alive;
    CountedData() { ++alive; }
    ~CountedData() override { --alive; }
};
int CountedData::alive = 0;

// Keeps the entities it is told to, attaching data to each it keeps.
struct Collector : OxaEntityCollectorFilter {
    bool keep = true;
    int asked = 0;
    bool isKeeper(const KoDbEntity*, OxaEntityCollectorData*& data, const void*) override
    {
        ++asked;
        if (keep)
            data = new CountedData;
        return keep;
    }
};

class NestedSetTest : public SelPromptSession {
public:
    void SetUp() override
    {
        SelPromptSession::SetUp();
        if (HasFatalFailure())
            return;
        addSampleObjects();
        addNestedDoor();
        CountedData::alive = 0;
    }
    static std::vector<std::pair<KoDbObjectId, KoDbObjectIdArray>> results(const OxaUiPrNestedEntitySet& p)
    {
        std::vector<std::pair<KoDbObjectId, KoDbObjectIdArray>> out;
        for (const auto& e : p.idAndBlockRefPathContainer())
            out.emplace_back(e.id, e.path);
        return out;
    }
};

TEST_F(NestedSetTest, NestedPicksWithTheirPathsOnce)
{
    OxaUiPrNestedEntitySet prompt(L"Select", L"");
    // The same nested door twice, then a top-level door.
    replies({L"105,50", L"105,50", L"5,10", L""});
    ASSERT_EQ(prompt.go(), S::eOk);
    const auto got = results(prompt);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair(nestedDoor, KoDbObjectIdArray{outerRef, innerRef}));
    EXPECT_EQ(got[1], std::make_pair(door, KoDbObjectIdArray{}));
    EXPECT_EQ(prompt.entityLocation(0), 1);
    EXPECT_EQ(prompt.entityLocation(1), 0);
    EXPECT_EQ(prompt.entityLocation(7), 0);
    EXPECT_TRUE((prompt.modelToWorldTransform(0) * KoGePoint3d::kOrigin).isEqualTo(KoGePoint3d(100, 50, 0)));
    EXPECT_TRUE(prompt.modelToWorldTransform(1).isEqualTo(KoGeMatrix3d::kIdentity));
    EXPECT_TRUE((prompt.worldToModelTransform(0) * KoGePoint3d(100, 50, 0)).isEqualTo(KoGePoint3d::kOrigin));
    EXPECT_FALSE(prompt.wasTransspatiallySelected(0));
    // Highlighted along the full path; the filter is detached afterwards.
    ASSERT_FALSE(kohost::selectionHighlights().empty());
    EXPECT_EQ(kohost::selectionHighlights().front().objectIds(), (KoDbObjectIdArray{outerRef, innerRef, nestedDoor}));
    EXPECT_TRUE(kohost::selectionFilters().empty());
    EXPECT_FALSE(kohost::allowDuplicateSelection(doc()));
}

TEST_F(NestedSetTest, RemovingDropsTheMatchingResultAndItsData)
{
    Collector collector;
    OxaUiPrNestedEntitySet prompt(L"Select", L"");
    prompt.appendFilter(&collector);
    prompt.appendFilter(&collector);
    EXPECT_EQ(prompt.collectorFilters().size(), 1u);
    replies({L"105,50", L"5,10", L"R", L"105,50", L""});
    ASSERT_EQ(prompt.go(), S::eOk);
    EXPECT_EQ(results(prompt), (std::vector<std::pair<KoDbObjectId, KoDbObjectIdArray>>{{door, {}}}));
    ASSERT_EQ(prompt.dataBucketVector().size(), 1u);
    EXPECT_EQ(prompt.dataBucketVector()[0].size(), 1u);
    EXPECT_EQ(CountedData::alive, 1);
}

TEST_F(NestedSetTest, ClassAndCollectorTestsRefuseCandidates)
{
    {
        // A nested door is no wall: nothing joins.
        OxaUiPrNestedEntitySet prompt(L"Select", L"");
        prompt.addAllowedClass(PrTestWall::desc());
        EXPECT_EQ(prompt.addAllowedClass(PrTestWall::desc()), Kova::eDuplicateKey);
        EXPECT_EQ(prompt.addAllowedClass(nullptr), Kova::eInvalidInput);
        replies({L"105,50", L""});
        EXPECT_EQ(prompt.go(), S::eNone);
        EXPECT_TRUE(results(prompt).empty());
    }
    // The first filter keeps with data, the second refuses: the data goes, the candidate too.
    Collector keeps, refuses;
    refuses.keep = false;
    OxaUiPrNestedEntitySet prompt(L"Select", L"");
    prompt.appendFilter(&keeps);
    prompt.appendFilter(&refuses);
    replies({L"105,50", L""});
    EXPECT_EQ(prompt.go(), S::eNone);
    EXPECT_EQ(keeps.asked, 1);
    EXPECT_EQ(refuses.asked, 1);
    EXPECT_EQ(CountedData::alive, 0);
}

// A collector that throws mid-selection leaves neither the filter, forced picking nor duplicate
// selection switched on in the document.
TEST_F(NestedSetTest, AThrowingCollectorLeavesTheDocumentAsItWas)
{
    struct Throwing : OxaEntityCollectorFilter {
        bool isKeeper(const KoDbEntity*, OxaEntityCollectorData*&, const void*) override
        {
            throw std::runtime_error("collector failed");
        }
    } throwing;
    KoEdInputPointManager* manager = kohost::inputPointManager(doc());
    ASSERT_NE(manager, nullptr);
    const int forced = manager->forcedPickCount();
    const size_t reactors = manager->reactors().size();
    {
        OxaUiPrNestedEntitySet prompt(L"Select", L"");
        prompt.appendFilter(&throwing);
        replies({L"105,50", L""});
        EXPECT_THROW(prompt.go(), std::runtime_error);
    }
    EXPECT_EQ(manager->forcedPickCount(), forced);
    EXPECT_EQ(manager->reactors().size(), reactors);
    EXPECT_FALSE(kohost::allowDuplicateSelection(doc()));
}

TEST_F(NestedSetTest, TopMostBlockWhenBlockReferencesAreAllowed)
{
    OxaUiPrNestedEntitySet prompt(L"Select", L"");
    prompt.addAllowedClass(KoDbBlockReference::desc());
    prompt.setAutoSelectTopMostBlock(true);
    EXPECT_TRUE(prompt.blockReferencesAllowed());
    replies({L"105,50", L""});
    ASSERT_EQ(prompt.go(), S::eOk);
    EXPECT_EQ(results(prompt), (std::vector<std::pair<KoDbObjectId, KoDbObjectIdArray>>{{outerRef, {}}}));
    EXPECT_EQ(OxaUiPrNestedEntitySet::indexOfTopMostNonXref({door, outerRef}), 1);
    EXPECT_EQ(OxaUiPrNestedEntitySet::indexOfTopMostNonXref({door}), -1);
}

TEST_F(NestedSetTest, CrossingWindowsSelectWithoutAsking)
{
    OxaUiPrNestedEntitySet prompt(L"Select", L"");
    EXPECT_EQ(prompt.setUseCrossingWindow(true, {1, 1, 0}, {1, 1, 0}), Kova::eInvalidInput);
    EXPECT_FALSE(prompt.useCrossingWindow());
    ASSERT_EQ(prompt.setUseCrossingWindow(true, {-1, -1, 0}, {11, 11, 0}), Kova::eOk);
    replies({});
    ASSERT_EQ(prompt.go(), S::eOk);
    EXPECT_EQ(results(prompt).size(), 3u); // wall, curtain wall, door
    EXPECT_EQ(occurrences(L"Select"), 0);

    // The whole view: the sample objects from y 0 to 20, not the reference at x 100.
    kohost::KoGiViewFrame view = kohost::currentView();
    view.setFromDirection({5, 10, 0}, KoGeVector3d::kZAxis, 0.0, 30, 30);
    kohost::setCurrentView(view);
    OxaUiPrNestedEntitySet whole(L"Select", L"");
    ASSERT_EQ(whole.setUseCurrentViewport(true), Kova::eOk);
    replies({});
    ASSERT_EQ(whole.go(), S::eOk);
    const auto got = results(whole);
    EXPECT_EQ(got.size(), 5u);
    for (const auto& r : got)
        EXPECT_NE(r.first, outerRef);
}

TEST_F(NestedSetTest, KeywordsAndThePickfirstSet)
{
    OxaUiPrNestedEntitySet prompt(L"Select", L"Undo");
    replies({L"u"});
    EXPECT_EQ(prompt.go(), S::eKeyWord);
    EXPECT_TRUE(prompt.isKeyWordPicked(L"Undo"));

    // Objects selected beforehand: taken at top level, the refused ones counted.
    OxaCoreServices::service()->getDocumentData(doc())->m_pickFirstIds = KoDbObjectIdArray{wall, door};
    OxaUiPrNestedEntitySet walls(L"Select", L"");
    walls.addAllowedClass(PrTestWall::desc());
    replies({});
    ASSERT_EQ(walls.go(), S::eOk);
    EXPECT_EQ(results(walls), (std::vector<std::pair<KoDbObjectId, KoDbObjectIdArray>>{{wall, {}}}));
    EXPECT_EQ(walls.entityLocation(0), 0);
    EXPECT_EQ(moduleMessages(), std::vector<std::wstring>{L"11888"});
}

} // namespace
