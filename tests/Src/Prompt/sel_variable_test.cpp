// The selection-set prompt with an upper bound: the pick-first set and the interactive
// selection refused when they hold too many objects, and the filter keyword.
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "Prompt/OxaUiPrVariableEntitySet.h"
#include "ed/select/KoEdSelection.h"
#include "sel_fixture.h"

namespace {

using S = OxaUiPr::Status;
using P = SelPromptSession;

class VariableSetTest : public SelPromptSession {
public:
    void SetUp() override
    {
        SelPromptSession::SetUp();
        if (HasFatalFailure())
            return;
        addSampleObjects();
    }
    void preselect(const std::vector<KoDbObjectId P::*>& members)
    {
        kods_name ss = {0, 0};
        koedSSAdd(nullptr, nullptr, ss);
        KoDbObjectIdArray ids;
        for (auto m : members) {
            kods_name e;
            ASSERT_EQ(kodbGetKodsName(e, this->*m), Kova::eOk);
            koedSSAdd(e, ss, ss);
            ids.append(this->*m);
        }
        koedSSSetFirst(ss, nullptr);
        koedSSFree(ss);
        OxaCoreServices::service()->getDocumentData(doc())->m_pickFirstIds = ids;
    }
};

TEST_F(VariableSetTest, UpperBoundOnPickfirstAndSelection)
{
    struct Case {
        const char* what;
        std::int32_t max;
        std::vector<KoDbObjectId P::*> preselected;
        std::vector<std::wstring> replies;
        S status;
        std::vector<KoDbObjectId P::*> set;
        std::vector<std::wstring> messages;
    } cases[] = {
        {"pick-first over the bound: selected instead", 1, {&P::wall, &P::door}, {L"5,10", L""}, S::eOk,
         {&P::door}, {L"11890"}},
        {"no bound takes every pick-first object", -1, {&P::wall, &P::door, &P::shape}, {}, S::eOk,
         {&P::wall, &P::door, &P::shape}, {}},
        {"pick-first within the bound", 2, {&P::wall, &P::door}, {}, S::eOk, {&P::wall, &P::door}, {}},
        // Refused, not asked again; the refused objects stay in set().
        {"selection over the bound", 2, {}, {L"W -1,-1 11,11", L""}, S::eCancel,
         {&P::wall, &P::curtain, &P::door}, {L"11930"}},
        {"empty selection", 2, {}, {L""}, S::eNone, {}, {}},
        {"cancel", 2, {}, {L"^C"}, S::eCancel, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        preselect(c.preselected);
        OxaUiPrVariableEntitySet prompt(L"Select up to some", c.max);
        replies(c.replies);
        EXPECT_EQ(prompt.go(), c.status);
        KoDbObjectIdArray expected;
        for (auto m : c.set)
            expected.append(this->*m);
        EXPECT_EQ(prompt.set(), expected);
        EXPECT_EQ(moduleMessages(), c.messages);
        // The host asks again after each pick.
        EXPECT_EQ(occurrences(L"\nSelect up to some: ") > 0, !c.replies.empty());
    }
}

TEST_F(VariableSetTest, PickfirstRefusalsAreCounted)
{
    // The locked wall and the door are refused; no work-set test here.
    preselect({&P::wall, &P::door, &P::lockedWall});
    OxaUiPrVariableEntitySet prompt(L"Walls", 3);
    prompt.addAllowedClass(PrTestWall::desc());
    prompt.setFilterLockedLayers(true);
    replies({});
    EXPECT_EQ(prompt.go(), S::eOk);
    EXPECT_EQ(prompt.set(), KoDbObjectIdArray{wall});
    EXPECT_EQ(moduleMessages(), (std::vector<std::wstring>{L"11888", L"11889"}));
}

TEST_F(VariableSetTest, FilterKeywordPrintsTheFilterAndSelectionGoesOn)
{
    OxaUiPrVariableEntitySet prompt(L"Walls", -1);
    prompt.addAllowedClass(PrTestWall::desc(), true);
    replies({L"fi", L"5,0", L""});
    EXPECT_EQ(prompt.go(), S::eOk);
    EXPECT_EQ(prompt.set(), KoDbObjectIdArray{wall});
    EXPECT_EQ(numbers(), (std::vector<int>{11776, 11777, 11774}));
    EXPECT_EQ(occurrences(L"(PrTestWall)"), 1);
    EXPECT_EQ(*prompt.keyWordPicked(), L'\0');
    EXPECT_EQ(OxaUiPrVariableEntitySet::m_currentPromptObj, nullptr);
}

TEST_F(VariableSetTest, SelectionOfOnlyRefusedClassesGivesCancel)
{
    // A class without a DXF name cannot be filtered by the host: the door gets through the
    // selection and is taken out afterwards, leaving nothing.
    OxaUiPrVariableEntitySet prompt(L"Sketches", 2);
    prompt.addAllowedClass(PrTestSketch::desc());
    replies({L"5,10", L""});
    EXPECT_EQ(prompt.go(), S::eCancel);
    EXPECT_TRUE(prompt.set().isEmpty());
}

} // namespace
