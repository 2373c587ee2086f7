// The older family's object prompts: one picked object of allowed classes, the subentity
// variant that does not ask here, and a selection that keeps the allowed objects once each.
#include "Prompt/OxaUiPromptEntity.h"
#include "sel_fixture.h"

#include <algorithm>

namespace {

using S = OxaUiPr::Status;

class OlderEntityPromptTest : public SelPromptSession {
public:
    void SetUp() override
    {
        SelPromptSession::SetUp();
        if (HasFatalFailure())
            return;
        addSampleObjects();
    }
    // The replies, with object names put in as picks by handle.
    void say(const std::vector<std::wstring>& lines)
    {
        std::vector<std::wstring> out;
        const std::vector<std::pair<std::wstring, KoDbObjectId>> names = {
            {L"wall", wall}, {L"curtain", curtain}, {L"door", door}, {L"shape", shape}};
        for (const std::wstring& r : lines) {
            auto named = std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == r; });
            out.push_back(named != names.end() ? pick(named->second) : r);
        }
        replies(out);
    }
};

TEST_F(OlderEntityPromptTest, EntityPromptPicksAnAllowedObject)
{
    struct Case {
        const char* what;
        KoRxClass* cls;
        bool allowNone;
        std::vector<std::wstring> replies; // "" after a wrong pick closes the alert
        S status;
        KoDbObjectId SelPromptSession::*picked;
        int alerts, missed;
    } cases[] = {
        {"any class", nullptr, false, {L"door"}, S::eOk, &SelPromptSession::door, 0, 0},
        {"derived class", PrTestWall::desc(), false, {L"curtain"}, S::eOk, &SelPromptSession::curtain, 0, 0},
        {"wrong class, then Enter", PrTestWall::desc(), false, {L"door", L"", L""}, S::eCancel, nullptr, 1, 0},
        {"wrong class, then Enter with allow none", PrTestWall::desc(), true, {L"door", L"", L""}, S::eNone,
         nullptr, 1, 0},
        {"missed pick asks again", nullptr, false, {L"50,50", L"shape"}, S::eOk, &SelPromptSession::shape, 0, 1},
        {"cancel", nullptr, true, {L"^C"}, S::eCancel, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OxaUiPromptEntity prompt(L"Pick one", L"", c.cls);
        prompt.m_allowNone = c.allowNone;
        say(c.replies);
        EXPECT_EQ(prompt.go(), c.status);
        EXPECT_EQ(prompt.m_objectId, c.picked ? this->*c.picked : KoDbObjectId());
        EXPECT_EQ(occurrences(L"Choose a button"), c.alerts);
        const std::vector<int> printed = numbers();
        EXPECT_EQ(static_cast<int>(std::count(printed.begin(), printed.end(), 11818)), c.missed);
        if (c.alerts) { // the alert names the allowed class
            EXPECT_EQ(occurrences(L"PrTestWall"), 1);
        }
    }
}

TEST_F(OlderEntityPromptTest, EntityPromptKeywordsAndOpen)
{
    OxaUiPromptEntity prompt(L"Pick one", L"Undo", PrTestShape::desc());
    say({L"u"});
    EXPECT_EQ(prompt.getEntity(), S::eKeyWord);
    EXPECT_TRUE(prompt.isKeyWordPicked(L"Undo"));
    EXPECT_EQ(prompt.open(KoDb::kForRead), nullptr);
    say({L"5,10"});
    EXPECT_EQ(prompt.go(), S::eOk);
    EXPECT_TRUE(prompt.m_pickPoint.isEqualTo(KoGePoint3d(5, 10, 0)));
    KoDbEntity* e = prompt.open(KoDb::kForRead);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->objectId(), door);
    e->close();
}

TEST_F(OlderEntityPromptTest, SubentityPromptDoesNotAsk)
{
    OxaUiPromptSubentity prompt(L"Pick a part", L"", nullptr);
    prompt.setFilterType(3);
    say({L"door"});
    EXPECT_EQ(prompt.go(), S::eCancel);
    EXPECT_EQ(occurrences(L"Pick a part"), 0);
    EXPECT_EQ(prompt.marker(0), -1);
    EXPECT_EQ(prompt.marker(-4), -1);
}

TEST_F(OlderEntityPromptTest, SelectionKeepsAllowedObjectsOnce)
{
    struct Case {
        const char* what;
        KoRxClass* cls;
        std::vector<std::wstring> replies;
        S status;
        std::vector<KoDbObjectId SelPromptSession::*> kept;
        int asked;
    } cases[] = {
        // Two windows over the wall: kept once, in the set's order; the door is refused.
        {"twice selected", PrTestWall::desc(), {L"W -1,-1 11,1", L"W -1,-1 11,11", L""}, S::eOk,
         {&SelPromptSession::wall, &SelPromptSession::curtain}, 1},
        {"nothing allowed, then cancel", PrTestWall::desc(), {L"door", L"", L"^C"}, S::eCancel, {}, 2},
        {"nothing allowed, then Enter", PrTestWall::desc(), {L"door", L"", L""}, S::eNone, {}, 2},
        {"no class keeps all", nullptr, {L"door", L"shape", L""}, S::eOk,
         {&SelPromptSession::door, &SelPromptSession::shape}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OxaUiPromptSelectEnt prompt(L"Select walls", L"", c.cls);
        say(c.replies);
        EXPECT_EQ(prompt.go(), c.status);
        std::vector<KoDbObjectId> expected;
        for (auto m : c.kept)
            expected.push_back(this->*m);
        const KoArray<KoDbObjectId> got = prompt.objectIds();
        EXPECT_EQ(std::vector<KoDbObjectId>(got.begin(), got.end()), expected);
        EXPECT_EQ(occurrences(L"\nSelect walls: "), c.asked);
    }
    // setAllowedClass replaces the list.
    OxaUiPromptSelectEnt doors(L"Select doors", L"", PrTestWall::desc());
    doors.setAllowedClass(PrTestDoor::desc());
    say({L"door", L""});
    EXPECT_EQ(doors.go(), S::eOk);
    EXPECT_EQ(doors.objectIds().length(), 1);
}

} // namespace
