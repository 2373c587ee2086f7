// The selection-set prompt and the pick-first set: what the document's data recorded of
// the host's pick-first set is taken when it passes the prompt's tests.
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "Prompt/OxaUiPrEntitySet.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"
#include "sel_fixture.h"

#include <set>

namespace {

class PickfirstPromptTest : public SelPromptSession {
public:
    void SetUp() override
    {
        SelPromptSession::SetUp();
        if (HasFatalFailure())
            return;
        addSampleObjects();
    }
    // Selects before the command: the host's pick-first set, and its record in the document's
    // data as the module's editor reactor keeps it.
    void preselect(const KoDbObjectIdArray& ids)
    {
        // Both places are filled because they are read by different sides: the prompt takes the
        // ids from the document's data, and pickfirstCount() asks the host.
        kods_name ss = {0, 0};
        // Makes an empty set, to which the loop adds. With no ids the empty set still replaces an
        // earlier pick-first set.
        koedSSAdd(nullptr, nullptr, ss);
        for (int i = 0; i < ids.length(); ++i) {
            kods_name e;
            ASSERT_EQ(kodbGetKodsName(e, ids[i]), Kova::eOk);
            koedSSAdd(e, ss, ss);
        }
        koedSSSetFirst(ss, nullptr);
        koedSSFree(ss);
        OxaDocumentDataOxaCore* data = OxaCoreServices::service()->getDocumentData(doc());
        ASSERT_NE(data, nullptr);
        data->m_pickFirstIds = ids;
    }
    static int pickfirstCount()
    {
        // Stays null when the host has no pick-first set, and the count is then 0. Otherwise the
        // set name sits inside the list, so the set is freed before the list that carries it.
        resbuf* set = nullptr;
        koedSSGetFirst(nullptr, &set);
        std::int32_t n = 0;
        if (set) {
            koedSSLength(set->resval.rlname, &n);
            koedSSFree(set->resval.rlname);
            koutRelRb(set);
        }
        return n;
    }
};

// A pick-first set that keeps at least one object after the tests answers the prompt without a
// question. If none is left, or the set is disallowed, the user selects.
TEST_F(PickfirstPromptTest, TakesThePickfirstSetWhenItYieldsObjects)
{
    struct Case {
        const char* name;
        std::vector<KoDbObjectId SelPromptSession::*> preselected;
        // These go straight to the prompt's setters: walls and their derived classes only, nothing
        // on locked layers, ignore the pick-first set, and leave the host's set as it is.
        bool wallsOnly, lockedLayers, disallow, skipReset;
        std::vector<std::wstring> replies; // for the interactive selection
        std::vector<KoDbObjectId SelPromptSession::*> selected;
        std::vector<std::wstring> messages;
        bool asked;          // the interactive selection ran
        int pickfirstAfter;  // objects left in the host's pick-first set
    };
    using S = SelPromptSession;
    // In the first case the door fails the class test and the locked wall the layer test, each
    // with its own message, and the wall is taken without asking. With door and shape both
    // refused, 11886 carries the count 2 and the pick at "5,0" supplies the wall. The host's set
    // ends up empty unless skipReset is on: the two objects of the disallowed set then stay.
    const std::vector<Case> cases = {
        {"refused ones counted, the rest taken",
         {&S::wall, &S::door, &S::lockedWall}, true, true, false, false, {}, {&S::wall},
         {L"11888", L"11889"}, false, 0},
        {"exact classes after expansion", {&S::curtain, &S::shape}, true, false, false, false, {}, {&S::curtain},
         {L"11888"}, false, 0},
        {"all refused: the user selects", {&S::door, &S::shape}, true, false, false, false, {L"5,0", L""},
         {&S::wall}, {L"11886:2", L"11884"}, true, 0},
        {"locked layers only refused when asked", {&S::lockedWall}, true, false, false, false, {}, {&S::lockedWall},
         {}, false, 0},
        {"disallowed", {&S::door}, false, false, true, false, {L"5,0", L""}, {&S::wall}, {}, true, 0},
        {"disallowed, left alone", {&S::door, &S::shape}, false, false, true, true, {L"5,0", L""}, {&S::wall}, {},
         true, 2},
        {"taken, left alone", {&S::door}, false, false, false, true, {}, {&S::door}, {}, false, 1},
        {"none preselected", {}, false, false, false, false, {L"5,10", L""}, {&S::door}, {}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KoDbObjectIdArray ids;
        for (auto m : c.preselected)
            ids.append(this->*m);
        // Made anew for each case, since a run may have emptied the set, and ahead of clearLog()
        // so that its output does not count.
        preselect(ids);
        clearLog();
        queue(c.replies);
        OxaUiPrEntitySet prompt(L"Select walls", nullptr);
        if (c.wallsOnly)
            prompt.addAllowedClass(PrTestWall::desc());
        prompt.setFilterLockedLayers(c.lockedLayers);
        prompt.setDisallowPickfirstSet(c.disallow);
        prompt.setSkipFullReset(c.skipReset);
        EXPECT_EQ(prompt.go(), OxaUiPr::eOk);
        EXPECT_EQ(asSet(prompt.set()), samples(c.selected));
        EXPECT_EQ(moduleMessages(), c.messages);
        // The prompt text is printed only by the interactive selection, so finding it tells
        // whether the user was asked.
        EXPECT_EQ(log().find(L"\nSelect walls: ") != std::wstring::npos, c.asked);
        EXPECT_EQ(pickfirstCount(), c.pickfirstAfter);
        EXPECT_EQ(input().pending(), 0u);
    }
}

TEST_F(PickfirstPromptTest, OnlyTheWorkSetCountsWhileEditingInPlaceWhenAsked)
{
    // The clone is the only member of the work set; wall and door were never checked out.
    const KoDbObjectId clone = checkOutDoor();
    struct Case {
        bool workSetOnly;
        std::set<KoDbObjectId> selected;
        std::vector<std::wstring> messages;
    } cases[] = {
        {false, {clone, wall, door}, {}},
        {true, {clone}, {L"11917:2"}},
    };
    for (const Case& c : cases) {
        // Repeated for each case because the run before used up the preselection.
        preselect({clone, wall, door});
        clearLog();
        OxaUiPrEntitySet prompt(L"Select", nullptr);
        ASSERT_EQ(prompt.setFilterEntitiesNotInWorkSet(c.workSetOnly), Kova::eOk);
        EXPECT_EQ(prompt.go(), OxaUiPr::eOk);
        EXPECT_EQ(asSet(prompt.set()), c.selected);
        EXPECT_EQ(moduleMessages(), c.messages);
    }
    // With a single object refused the message is 11916 without a count, where two refused gave
    // 11917 with the count 2.
    preselect({wall, clone});
    clearLog();
    OxaUiPrEntitySet prompt(L"Select", nullptr);
    prompt.setFilterEntitiesNotInWorkSet(true);
    EXPECT_EQ(prompt.go(), OxaUiPr::eOk);
    EXPECT_EQ(moduleMessages(), std::vector<std::wstring>{L"11916"});

    // The interactive selection keeps to the work set too.
    answer({L"ALL", L""});
    // The first run spent the preselection, so the same prompt now asks. "ALL" offers the samples
    // as well, and only the clone passes.
    EXPECT_EQ(prompt.go(), OxaUiPr::eOk);
    EXPECT_EQ(asSet(prompt.set()), std::set<KoDbObjectId>{clone});
}

TEST_F(PickfirstPromptTest, ASingleObjectPickfirstTestRefusesSeveral)
{
    OxaUiPrEntitySet prompt;
    preselect({wall, door});
    // The argument asks for a single object. Two are refused as a whole, not cut down to one, and
    // the host's set is emptied as well.
    EXPECT_FALSE(prompt.verifyPickfirstSet(true));
    EXPECT_EQ(moduleMessages(), std::vector<std::wstring>{L"11890"});
    EXPECT_EQ(pickfirstCount(), 0);

    preselect({door});
    // Called without go(): an accepted object goes directly into the prompt's set, and the earlier
    // refusal does not stand in the way.
    EXPECT_TRUE(prompt.verifyPickfirstSet(true));
    EXPECT_EQ(asSet(prompt.set()), std::set<KoDbObjectId>{door});
}

} // namespace
