// The entity prompt: its pick loop through the host's scripted input, and its rollover
// highlighting of the objects it would take.
#include "Prompt/OxaUiPrEntity.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ed/select/KoEdSelection.h"
#include "sel_fixture.h"

#include <algorithm>
#include <functional>

namespace {

// Fixture on the shared sample drawing. In the replies below the point 5,0 hits the wall, 5,5 the
// curtain wall (a class derived from the wall's), 5,10 the door and 5,20 the wall on the locked
// layer "Fixed", so a test may pick by id or by coordinates.
class EntityPromptTest : public SelPromptSession {
public:
    void SetUp() override
    {
        SelPromptSession::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function, so without this
        // check the samples would be added to a session that never came up.
        if (HasFatalFailure())
            return;
        addSampleObjects();
    }
};

TEST_F(EntityPromptTest, PicksUntilAnAllowedObjectOrAnEnd)
{
    using Setup = std::function<void(OxaUiPrEntity&)>;
    // The inner lambda copies exact because it runs later, inside the case loop, when the call to
    // walls() has long returned.
    auto walls = [](bool exact) { return [exact](OxaUiPrEntity& p) { p.addAllowedClass(PrTestWall::desc(), exact); }; };
    struct Case {
        const char* name;
        Setup setup;
        std::vector<std::wstring> replies; // handles of the members below are put in by name
        OxaUiPr::Status status;
        // A pointer to member, so one table row can name a fixture object and the loop reads its
        // id through this.
        KoDbObjectId SelPromptSession::*picked; // null: objectId() stays null
        std::vector<std::wstring> messages;
        // Told apart by the character before the text: a fresh prompt starts with \n, a repeat on
        // the same line with \r. A refused or missed pick counts as a fresh prompt; the modeless
        // reply gives the repeat.
        int firstPrompts, rePrompts;
    };
    // Expected messages read "number:arguments". In the exact class case the curtain wall is
    // refused with 11840 and the class name, the prompt is printed a second time and the wall ends
    // it: one message, two first prompts. An empty status list of messages means the run must
    // print none of the module's own.
    const std::vector<Case> cases = {
        {"no class: anything", [](OxaUiPrEntity&) {}, {L"door"}, OxaUiPr::eOk, &SelPromptSession::door, {}, 1, 0},
        {"derived class taken", walls(false), {L"curtain"}, OxaUiPr::eOk, &SelPromptSession::curtain, {}, 1, 0},
        {"exact class refuses derived", walls(true), {L"curtain", L"wall"}, OxaUiPr::eOk, &SelPromptSession::wall,
         {L"11840:PrTestWall"}, 2, 0},
        {"all allowed names",
         [](OxaUiPrEntity& p) {
             // The exact flag belongs to the one class, not to the prompt. The message lists both
             // classes in the order they were added.
             p.addAllowedClass(PrTestWall::desc(), true);
             p.addAllowedClass(PrTestDoor::desc());
         },
         {L"shape", L"^C"}, OxaUiPr::eCancel, nullptr, {L"11840:PrTestWall, PrTestDoor"}, 2, 0},
        {"host classes by their display names",
         [](OxaUiPrEntity& p) {
             // Host classes appear in the message as Line and Circle, not by their class names as
             // the module's test classes do.
             p.addAllowedClass(KoDbLine::desc());
             p.addAllowedClass(KoDbCircle::desc());
         },
         {L"door", L"^C"}, OxaUiPr::eCancel, nullptr, {L"11840:Line, Circle"}, 2, 0},
        {"short message",
         [](OxaUiPrEntity& p) {
             p.addAllowedClass(PrTestWall::desc());
             // The short message is a different one, 12035, and carries no class names.
             p.setUseShortErrorMessage(true);
         },
         {L"door", L"wall"}, OxaUiPr::eOk, &SelPromptSession::wall, {L"12035"}, 2, 0},
        {"missed pick asks again", [](OxaUiPrEntity&) {}, {L"50,50", L"#FFFFF", L"shape"}, OxaUiPr::eOk,
         &SelPromptSession::shape, {L"11818", L"11818"}, 3, 0},
        {"empty pick ends", [](OxaUiPrEntity&) {}, {L""}, OxaUiPr::eCancel, nullptr, {}, 1, 0},
        {"empty pick with allow none", [](OxaUiPrEntity& p) { p.setAllowNone(true); }, {L""}, OxaUiPr::eNone,
         nullptr, {}, 1, 0},
        {"modeless asks again on the line", [](OxaUiPrEntity&) {}, {L"~modeless", L"50,50", L"wall"},
         OxaUiPr::eOk, &SelPromptSession::wall, {L"11818"}, 2, 1},
        {"modeless allowed ends",
         [](OxaUiPrEntity& p) { p.m_allowModeless = true; }, {L"~modeless"}, OxaUiPr::eModeless, nullptr, {}, 1, 0},
        {"locked layer not refused by default", walls(false), {L"lockedWall"}, OxaUiPr::eOk,
         &SelPromptSession::lockedWall, {}, 1, 0},
        {"cancel", [](OxaUiPrEntity&) {}, {L"^C"}, OxaUiPr::eCancel, nullptr, {}, 1, 0},
    };
    // Replies found in this list become picks of that object; all others, such as 50,50 or ^C, go
    // to the host as typed.
    const std::vector<std::pair<std::wstring, KoDbObjectId>> names = {
        {L"wall", wall}, {L"curtain", curtain}, {L"door", door}, {L"shape", shape}, {L"lockedWall", lockedWall}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by all cases, so it is emptied here for the counts below to cover one
        // run only.
        clearLog();
        for (const std::wstring& r : c.replies) {
            auto named = std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == r; });
            input().push(named != names.end() ? pick(named->second) : r);
        }
        OxaUiPrEntity prompt(L"Select a wall", nullptr);
        c.setup(prompt);
        EXPECT_EQ(prompt.go(), c.status);
        // A null member pointer must not be applied to this, hence the test before it; such cases
        // expect a null id.
        EXPECT_EQ(prompt.objectId(), c.picked ? this->*c.picked : KoDbObjectId());
        EXPECT_EQ(moduleMessages(), c.messages);
        EXPECT_EQ(occurrences(L"\nSelect a wall: "), c.firstPrompts);
        EXPECT_EQ(occurrences(L"\rSelect a wall: "), c.rePrompts);
        // Holds for each way a run can end, cancel and keyword-free picks alike: no selection
        // filter of the prompt stays behind on the document.
        EXPECT_TRUE(kohost::selectionFilters(doc()).empty());
    }
}

TEST_F(EntityPromptTest, RefusesObjectsOnLockedLayersWhenAsked)
{
    OxaUiPrEntity prompt(L"Select a wall", nullptr);
    ASSERT_EQ(prompt.setFilterLockedLayers(true), Kova::eOk);
    // The locked wall is refused first, then the point 2,0 falls on the plain wall.
    answer({pick(lockedWall), L"2,0"});
    ASSERT_EQ(prompt.go(), OxaUiPr::eOk);
    EXPECT_EQ(prompt.objectId(), wall);
    // The point comes from the accepted reply, not from the refused one.
    EXPECT_DOUBLE_EQ(prompt.pickPoint().x, 2.0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].module, L"OxaBase70"); // the base library's locked-layer notice
    EXPECT_EQ(messages()[0].args, std::vector<std::wstring>{L"Fixed"});
}

TEST_F(EntityPromptTest, APickThatCannotBeOpenedEndsWithItsStatus)
{
    // Holds the wall open for write until the test ends, so the prompt cannot open the object it
    // is given.
    KoDbObjectPointer<KoDbEntity> busy(wall, KoDb::kForWrite);
    ASSERT_EQ(busy.openStatus(), Kova::eOk);
    OxaUiPrEntity prompt(L"Select a wall", nullptr);
    // The door is a valid answer that must not be reached: it shows whether the prompt asks again
    // after the failed open.
    answer({pick(wall), pick(door)});
    EXPECT_EQ(prompt.go(), OxaUiPr::eCancel);
    EXPECT_TRUE(prompt.objectId().isNull());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].module, L"OxaBase70"); // the status's text and number
    // The door's pick is still queued, so the prompt stopped at the first one.
    EXPECT_EQ(input().pending(), 1u);
}

TEST_F(EntityPromptTest, KeywordsEndThePickAndResultsOfEarlierPicksStay)
{
    // Local names stand before the underscore, global ones after it. The capital X in eXit makes x
    // enough to type, and the prompt reports the global name, Exit.
    OxaUiPrEntity prompt(L"Select a wall", L"Undo eXit _ Undo Exit");
    answer({L"5,0"});
    ASSERT_EQ(prompt.go(), OxaUiPr::eOk);
    const KoGePoint3d point = prompt.pickPoint();
    // The same prompt object runs again. Neither a keyword nor a cancel clears the object and
    // point of the first run, so a caller must look at the status before using them.
    answer({L"x"});
    ASSERT_EQ(prompt.go(), OxaUiPr::eKeyWord);
    EXPECT_STREQ(prompt.keyWordPicked(), L"Exit");
    EXPECT_EQ(prompt.objectId(), wall);
    EXPECT_EQ(prompt.pickPoint(), point);
    answer({L"^C"});
    EXPECT_EQ(prompt.go(), OxaUiPr::eCancel);
    EXPECT_EQ(prompt.objectId(), wall);
}

TEST_F(EntityPromptTest, AllowedClassesAreListedOnce)
{
    OxaUiPrEntity prompt(L"Select", nullptr);
    EXPECT_EQ(prompt.addAllowedClass(PrTestWall::desc()), Kova::eOk);
    // The class alone is the key: a differing exact flag does not make a new entry, nor does it
    // alter the first one.
    EXPECT_EQ(prompt.addAllowedClass(PrTestWall::desc(), true), Kova::eDuplicateKey);
    EXPECT_EQ(prompt.addAllowedClass(nullptr), Kova::eInvalidInput);
    // The second add changed nothing: a curtain wall (derived) is still taken.
    answer({pick(curtain)});
    EXPECT_EQ(prompt.go(), OxaUiPr::eOk);
    EXPECT_TRUE(moduleMessages().empty());
}

// Moving the cursor without picking is enough to set the highlight, and it follows the same class
// and layer rules as a pick.
TEST_F(EntityPromptTest, TheRolloverHighlightsOnlyWhatThePromptWouldTake)
{
    struct Case {
        const char* name;
        bool wallsOnly, lockedLayers;
        std::wstring cursor;
        KoDbObjectId SelPromptSession::*highlighted; // null: nothing
    } cases[] = {
        {"any class", false, false, L"5,10", &SelPromptSession::door},
        {"allowed class", true, false, L"5,0", &SelPromptSession::wall},
        {"derived class", true, false, L"5,5", &SelPromptSession::curtain},
        {"other class", true, false, L"5,10", nullptr},
        {"locked layer allowed", true, false, L"5,20", &SelPromptSession::lockedWall},
        {"locked layer filtered", true, true, L"5,20", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OxaUiPrEntity prompt(L"Select", nullptr);
        if (c.wallsOnly)
            prompt.addAllowedClass(PrTestWall::desc());
        prompt.setFilterLockedLayers(c.lockedLayers);
        // The move sets the highlight and the cancel then ends the run, since a move alone is no
        // answer.
        answer({L"~move " + c.cursor, L"^C"});
        ASSERT_EQ(prompt.go(), OxaUiPr::eCancel);
        // Read after go() has returned: the host still holds the path from the last move.
        const KoDbObjectIdArray& path = kohost::rolloverHighlight().objectIds();
        if (c.highlighted) {
            ASSERT_EQ(path.length(), 1);
            EXPECT_EQ(path.last(), this->*c.highlighted);
        } else {
            EXPECT_TRUE(path.isEmpty());
        }
    }
    // Called directly: an empty path stays as it is, a refused object is taken off.
    OxaUiPrEntity prompt(L"Select", nullptr);
    // Only doors are allowed from here on, which makes the wall's path below one to refuse.
    prompt.addAllowedClass(PrTestDoor::desc());
    KoDbFullSubentPath empty;
    KoDbFullSubentPath highlight(wall, KoDb::kNullSubentType, 0);
    EXPECT_EQ(prompt.ssgetRolloverFilter(empty, empty), Kova::eOk);
    // Refusal shows in the path, which is emptied in place; the same object serves as both
    // arguments.
    prompt.ssgetRolloverFilter(highlight, highlight);
    EXPECT_TRUE(highlight.objectIds().isEmpty());
}

} // namespace
