// The selection-set prompt: its class filter, the pick-first set, the interactive selection
// with keywords, and the classification filter, driven through the host's scripted input.
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "OxaDbClassificationSystemDef.h"
#include "Prompt/OxaUiPrEntitySet.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"
#include "sel_fixture.h"

#include <set>
#include <stdexcept>

namespace {

// Adds the sample objects before each test, so the ids wall, curtain, door, shape and lockedWall
// are valid from the first line of a test body.
class EntitySetPromptTest : public SelPromptSession {
public:
    void SetUp() override
    {
        SelPromptSession::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure is looked up
        // here before objects are added to a drawing that may not exist.
        if (HasFatalFailure())
            return;
        addSampleObjects();
    }
};

TEST_F(EntitySetPromptTest, TheClassFilterNamesTheAllowedClassesAndTheirDerivedOnes)
{
    // The bool beside a class is its exact flag: true admits that class alone, false also what
    // derives from it. In the third case the wall brings in the curtain wall, whose name follows
    // both classes that were added by hand, so the order is wall, door, curtain wall.
    struct Case {
        const char* name;
        std::vector<std::pair<KoRxClass*, bool>> allowed;
        std::vector<std::wstring> filter; // empty: no filter list at all
    } cases[] = {
        {"none", {}, {}},
        {"exact", {{PrTestWall::desc(), true}}, {L"-4 <or", L"0 PRTESTWALL", L"-4 or>"}},
        {"with derived, allowed first",
         {{PrTestWall::desc(), false}, {PrTestDoor::desc(), true}},
         {L"-4 <or", L"0 PRTESTWALL", L"0 PRTESTDOOR", L"0 PRTESTCURTAINWALL", L"-4 or>"}},
        {"each once", {{PrTestWall::desc(), false}, {PrTestCurtainWall::desc(), true}},
         {L"-4 <or", L"0 PRTESTWALL", L"0 PRTESTCURTAINWALL", L"-4 or>"}},
        // The host could not select the sketches through a filter: the classes are checked after.
        {"a class without a DXF name: no filter", {{PrTestShape::desc(), false}, {PrTestWall::desc(), false}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh prompt for each case, as allowed classes add up on a prompt.
        OxaUiPrEntitySet prompt(L"Select", nullptr);
        for (const auto& [cls, exact] : c.allowed)
            ASSERT_EQ(prompt.addAllowedClass(cls, exact), Kova::eOk);
        // Works out the full class list from the added classes, so it comes after the last
        // addAllowedClass() and before the list is used.
        prompt.getAllowableClassTypes();
        resbuf* filter = prompt.buildSelSetFilter();
        EXPECT_EQ(texts(filter), c.filter);
        // The caller owns the filter list and releases it. In the cases without a filter both
        // texts() and this call get null.
        koutRelRb(filter);
    }
    OxaUiPrEntitySet prompt;
    EXPECT_EQ(prompt.addAllowedClass(PrTestWall::desc()), Kova::eOk);
    // The class alone is the key: the differing exact flag does not make this a new entry. The
    // first entry stands, which is why the curtain wall is still accepted below.
    EXPECT_EQ(prompt.addAllowedClass(PrTestWall::desc(), true), Kova::eDuplicateKey);
    EXPECT_EQ(prompt.addAllowedClass(nullptr), Kova::eInvalidInput);
    prompt.getAllowableClassTypes();
    EXPECT_TRUE(prompt.isCorrectClassType(PrTestCurtainWall::desc()));
    EXPECT_FALSE(prompt.isCorrectClassType(PrTestDoor::desc()));
}

// The locked-layer setting shows as the argument of 11777. 11775 is expected only while no class
// is allowed; with classes, a line for each of them is printed instead.
TEST_F(EntitySetPromptTest, DisplaysItsFilter)
{
    OxaUiPrEntitySet prompt;
    prompt.getAllowableClassTypes();
    prompt.displaySelSetFilter();
    EXPECT_EQ(moduleMessages(), (std::vector<std::wstring>{L"11776", L"11777:No", L"11774", L"11775"}));

    // Without this the second comparison would also see the four messages of the first display.
    clearLog();
    prompt.addAllowedClass(PrTestWall::desc());
    prompt.setFilterLockedLayers(true);
    // The class added since the first display enters the list only through this call.
    prompt.getAllowableClassTypes();
    prompt.displaySelSetFilter();
    EXPECT_EQ(moduleMessages(), (std::vector<std::wstring>{L"11776", L"11777:Yes", L"11774"}));
    // The class lines carry no message number, so moduleMessages() misses them and the raw log is
    // searched. The first names are padded to one width, which lines up the names in parentheses.
    EXPECT_NE(log().find(L"\n    PrTestWall                       (PrTestWall)"), std::wstring::npos) << kohost::toUtf8(log());
    EXPECT_NE(log().find(L"\n    PrTestCurtainWall                (PrTestCurtainWall)\n"), std::wstring::npos);
}

// Runs go() from the prompt text to the result for each way a selection can end; an empty reply
// finishes the selection.
TEST_F(EntitySetPromptTest, SelectsInteractivelyThroughItsFilter)
{
    struct Case {
        const char* name;
        bool wallsOnly, lockedLayers;
        // Points are picks in the drawing: the wall lies on y = 0 and the door on y = 10, both
        // from x = 0 to 10. So "5,10" hits the door, which a walls-only prompt refuses, and "5,0"
        // hits the wall.
        std::vector<std::wstring> replies;
        OxaUiPr::Status status;
        // Members rather than ids, resolved by samples() on the running fixture.
        std::vector<KoDbObjectId SelPromptSession::*> selected;
    } cases[] = {
        {"no class filter", false, false, {L"ALL", L""}, OxaUiPr::eOk,
         {&SelPromptSession::wall, &SelPromptSession::curtain, &SelPromptSession::door,
          &SelPromptSession::shape, &SelPromptSession::lockedWall}},
        {"walls and what derives from them", true, false, {L"ALL", L""}, OxaUiPr::eOk,
         {&SelPromptSession::wall, &SelPromptSession::curtain, &SelPromptSession::lockedWall}},
        {"not on locked layers", true, true, {L"ALL", L""}, OxaUiPr::eOk,
         {&SelPromptSession::wall, &SelPromptSession::curtain}},
        {"picks that the filter refuses", true, false, {L"5,10", L"5,0", L""}, OxaUiPr::eOk,
         {&SelPromptSession::wall}},
        {"nothing selected", true, false, {L"5,10", L""}, OxaUiPr::eNone, {}},
        {"empty reply", false, false, {L""}, OxaUiPr::eNone, {}},
        {"cancel", false, false, {L"5,0", L"^C"}, OxaUiPr::eCancel, {}},
        {"modeless interruption selects again", false, false, {L"~modeless", L"5,0", L""}, OxaUiPr::eOk,
         {&SelPromptSession::wall}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        queue(c.replies);
        OxaUiPrEntitySet prompt(L"Select walls", nullptr);
        if (c.wallsOnly)
            prompt.addAllowedClass(PrTestWall::desc());
        prompt.setFilterLockedLayers(c.lockedLayers);
        EXPECT_EQ(prompt.go(), c.status);
        // Anything but eOk must leave the set empty: in the cancel case the wall had already been
        // picked and is dropped again.
        EXPECT_EQ(asSet(prompt.set()), samples(c.selected));
        // The prompt itself adds the line break in front and the colon behind the text it was
        // given.
        EXPECT_NE(log().find(L"\nSelect walls: "), std::wstring::npos);
        EXPECT_EQ(OxaUiPrEntitySet::currentPromptObj(), nullptr);
        // A reply left over would mean that the prompt ended too early, and it would be read by
        // the next case.
        EXPECT_EQ(input().pending(), 0u);
    }
}

// A filter by DXF name cannot admit the sketch, so "ALL" gathers every object and the class test
// on the result has to drop the samples.
TEST_F(EntitySetPromptTest, ClassesWithoutADxfNameAreStillSelectable)
{
    const KoDbObjectId sketch = add<PrTestSketch>({0, 30, 0}, {10, 30, 0});
    OxaUiPrEntitySet prompt(L"Select sketches", nullptr);
    prompt.addAllowedClass(PrTestSketch::desc());
    answer({L"ALL", L""});
    ASSERT_EQ(prompt.go(), OxaUiPr::eOk);
    EXPECT_EQ(asSet(prompt.set()), std::set<KoDbObjectId>{sketch});
}

// Allowed classes with and without a DXF name: the same objects whether picked now or before.
TEST_F(EntitySetPromptTest, MixedClassesSelectTheSameInteractivelyAndFromThePickfirstSet)
{
    const KoDbObjectId sketch = add<PrTestSketch>({0, 30, 0}, {10, 30, 0});
    // The locked wall belongs here because filtering by locked layers is left off.
    const std::set<KoDbObjectId> expected{sketch, wall, curtain, lockedWall};
    for (const bool pickfirst : {false, true}) {
        SCOPED_TRACE(pickfirst);
        OxaUiPrEntitySet prompt(L"Select", nullptr);
        ASSERT_EQ(prompt.addAllowedClass(PrTestSketch::desc()), Kova::eOk);
        ASSERT_EQ(prompt.addAllowedClass(PrTestWall::desc()), Kova::eOk);
        // The recorded ids are set directly and no reply is queued, so this run succeeds only
        // without asking. Door and shape are in the list to show that the class test applies here
        // too; the other run meets them through "ALL".
        if (pickfirst)
            OxaCoreServices::service()->getDocumentData(doc())->m_pickFirstIds =
                KoDbObjectIdArray{sketch, wall, curtain, lockedWall, door, shape};
        else
            answer({L"ALL", L""});
        ASSERT_EQ(prompt.go(), OxaUiPr::eOk);
        EXPECT_EQ(asSet(prompt.set()), expected);
    }
}

TEST_F(EntitySetPromptTest, AModelessInterruptionEndsOnlyWhereAllowed)
{
    OxaUiPrEntitySet prompt(L"Select walls", nullptr);
    // With this flag the interruption ends go(); without it the prompt selects again, as in the
    // modeless case of the interactive test.
    prompt.m_allowModeless = true;
    answer({L"~modeless"});
    EXPECT_EQ(prompt.go(), OxaUiPr::eModeless);
    EXPECT_TRUE(prompt.set().isEmpty());
}

TEST_F(EntitySetPromptTest, AKeywordDuringTheSelectionEndsItWithTheKeyword)
{
    KoEdSSCallback before = nullptr, after = nullptr;
    // The keyword callback is a setting of the host, not of the prompt, so whatever was installed
    // before must be back after go().
    koedSSGetKwordCallbackPtr(&before);
    OxaUiPrEntitySet prompt(L"Select walls", L"Display Undo _ Display Undo");
    // The wall is picked first, then "d" is enough to choose Display. The keyword wins and the
    // pick is discarded.
    answer({L"5,0", L"d"});
    ASSERT_EQ(prompt.go(), OxaUiPr::eKeyWord);
    EXPECT_STREQ(prompt.keyWordPicked(), L"Display");
    EXPECT_TRUE(prompt.set().isEmpty());
    EXPECT_EQ(OxaUiPrEntitySet::currentPromptObj(), nullptr);
    koedSSGetKwordCallbackPtr(&after);
    EXPECT_EQ(after, before);

    // The next run starts without the keyword.
    answer({L"5,0", L""});
    // The same prompt runs again, so go() has to clear the keyword of the last run before it
    // selects.
    ASSERT_EQ(prompt.go(), OxaUiPr::eOk);
    EXPECT_STREQ(prompt.keyWordPicked(), L"");
    EXPECT_EQ(asSet(prompt.set()), std::set<KoDbObjectId>{wall});
}

// The callback is static and finds its prompt through currentPromptObj(). With no prompt set, or
// with an empty or null keyword, it answers null and records nothing.
TEST_F(EntitySetPromptTest, TheKeywordCallbackAnswersOnlyForARunningPrompt)
{
    EXPECT_EQ(OxaUiPrEntitySet::keywordCallback(L"Display"), nullptr);
    OxaUiPrEntitySet prompt;
    // Does by hand what go() does for the time of the selection.
    OxaUiPrEntitySet::setCurrentPromptObj(&prompt);
    EXPECT_EQ(OxaUiPrEntitySet::keywordCallback(L""), nullptr);
    EXPECT_EQ(OxaUiPrEntitySet::keywordCallback(nullptr), nullptr);
    // The answer is one short value of -1 with nothing linked behind it. It belongs to the caller,
    // which releases it below.
    resbuf* rb = OxaUiPrEntitySet::keywordCallback(L"Display");
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->restype, KoRt::kShort);
    EXPECT_EQ(rb->resval.rint, -1);
    EXPECT_EQ(rb->rbnext, nullptr);
    EXPECT_STREQ(prompt.keyWordPicked(), L"Display");
    koutRelRb(rb);
    // The prompt is a local object; a pointer left behind would outlive it and reach later tests.
    OxaUiPrEntitySet::setCurrentPromptObj(nullptr);
}

// A selection filter of the document that fails while the selection runs.
class ThrowingFilter : public KoEdSSGetFilter {
public:
    OxaUiPrEntitySet* seen = nullptr;
    void ssgetAddFilter(int, KoEdSelectionSetService&, const KoArray<KoDbObjectId>&,
                        const KoArray<KoDbObjectId>&) override
    {
        // Recorded before the throw, so the test can tell that the prompt was current at the
        // moment of failure.
        seen = OxaUiPrEntitySet::currentPromptObj();
        throw std::runtime_error("filter failed");
    }
};

// The exception passes through go(), so the current prompt and the keyword callback must be put
// back during unwinding and not only on a normal return.
TEST_F(EntitySetPromptTest, TheRunningPromptIsSetOnlyForTheSelectionEvenWhenItThrows)
{
    ThrowingFilter filter;
    ASSERT_EQ(addSSgetFilterInputContextReactor(doc(), &filter), Kova::eOk);
    KoEdSSCallback before = nullptr, after = nullptr;
    koedSSGetKwordCallbackPtr(&before);
    OxaUiPrEntitySet prompt(L"Select walls", L"Display");
    // No closing empty reply is needed, as the first pick already runs the filter and ends the
    // selection.
    answer({L"5,0"});
    EXPECT_THROW(prompt.go(), std::runtime_error);
    EXPECT_EQ(filter.seen, &prompt);
    EXPECT_EQ(OxaUiPrEntitySet::currentPromptObj(), nullptr);
    koedSSGetKwordCallbackPtr(&after);
    EXPECT_EQ(after, before);
    // The document holds a pointer to a local filter, so the registration has to go before the
    // filter does.
    removeSSgetFilterInputContextReactor(doc(), &filter);
}

TEST_F(EntitySetPromptTest, ClassificationsNarrowTheSelection)
{
    // Two classification definitions: any objects of the drawing serve.
    const KoDbObjectId structural = add<PrTestShape>({50, 50, 0}, {51, 50, 0});
    const KoDbObjectId finish = add<PrTestShape>({50, 60, 0}, {51, 60, 0});
    // With only structural allowed, one match is enough: the wall has just that one, the curtain
    // wall has it beside finish, the door has only finish, and the shape has none.
    ASSERT_EQ(OxaDbClassificationSystemDef::setClassifications(wall, {structural}), Kova::eOk);
    ASSERT_EQ(OxaDbClassificationSystemDef::setClassifications(curtain, {finish, structural}), Kova::eOk);
    ASSERT_EQ(OxaDbClassificationSystemDef::setClassifications(door, {finish}), Kova::eOk);

    // One object dropped gives 11918 without a count, as for the door in the first case. Two
    // dropped give 11919 with the count 2, and since nothing is left the status is eNone. When all
    // are kept there is no message.
    struct Case {
        std::vector<std::wstring> replies;
        OxaUiPr::Status status;
        std::set<KoDbObjectId> kept;
        std::vector<std::wstring> messages;
    } cases[] = {
        {{pick(wall), pick(curtain), pick(door), L""}, OxaUiPr::eOk, {wall, curtain}, {L"11918"}},
        {{pick(door), pick(shape), L""}, OxaUiPr::eNone, {}, {L"11919:2"}},
        {{pick(wall), L""}, OxaUiPr::eOk, {wall}, {}},
    };
    for (const Case& c : cases) {
        clearLog();
        queue(c.replies);
        OxaUiPrEntitySet prompt(L"Select", nullptr);
        const OxaClassificationArray allowed = {structural};
        EXPECT_EQ(prompt.addAllowedClassifications(&allowed), Kova::eOk);
        // Adding the same definition twice is reported as a duplicate, while a null array is
        // accepted and changes nothing: the filter still holds in the run below.
        EXPECT_EQ(prompt.addAllowedClassifications(&allowed), Kova::eDuplicateKey);
        EXPECT_EQ(prompt.addAllowedClassifications(nullptr), Kova::eOk);
        EXPECT_EQ(prompt.go(), c.status);
        EXPECT_EQ(asSet(prompt.set()), c.kept);
        EXPECT_EQ(moduleMessages(), c.messages);
    }
}


TEST_F(EntitySetPromptTest, LockedLayersWithoutAWorkingDrawingSayNoDrawing)
{
    OxaUiPrEntitySet prompt(L"Select objects: ", nullptr);
    prompt.setFilterLockedLayers(true);
    kodbHostApplicationServices()->setWorkingDatabase(nullptr);
    const Kova::ErrorStatus es = prompt.getLockedLayers();
    // Put back before the checks, so the rest of the test and its teardown have a working drawing
    // again; the result was kept in es for that.
    kodbHostApplicationServices()->setWorkingDatabase(db());
    EXPECT_EQ(es, Kova::eExplodeBeforeTransform);
    // The same prompt succeeds now, so the failed call leaves nothing behind that blocks a later
    // one.
    EXPECT_EQ(prompt.getLockedLayers(), Kova::eOk);
}

} // namespace
