// The prompt core: keyword strings into menu items, the texts handed to the host, and the
// active popup menu around an older-family prompt.
#include "Prompt/OxaUiMenu.h"
#include "Prompt/OxaUiPrompt.h"
#include "Prompt/OxaUiPromptImp.h"
#include "Prompt/OxaUiPromptKeyWord.h"
#include "ModuleSession.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Items = std::vector<std::pair<std::wstring, std::wstring>>;

// Flattens a menu into (local, global) pairs in item order, the same order as Case::items, so one
// comparison covers count, order and pairing.
Items itemsOf(const OxaUiMenu& m)
{
    Items out;
    for (int i = 0; i < m.size(); ++i)
        out.emplace_back(m.itemLocalKeyWordMenuMessage(i).str(), m.itemGlobalKeyWord(i).str());
    return out;
}

class PromptCoreTest : public ModuleSession {};

TEST_F(PromptCoreTest, KeywordStringsBecomeLocalGlobalPairs)
{
    // Unequal lists are cut to the shorter one: "P Q R _ X Y" loses R, and "P _ X Y Z" keeps only
    // P/X. Without "_" each word is its own global, so "X Y" comes back as "X Y _ X Y".
    struct Case {
        const wchar_t* keywords;
        Items items;
        const wchar_t* hostString;
    } cases[] = {
        {L"P Q _ X Y", {{L"P", L"X"}, {L"Q", L"Y"}}, L"P Q _ X Y"},
        {L"X Y", {{L"X", L"X"}, {L"Y", L"Y"}}, L"X Y _ X Y"},
        {L"P Q R _ X Y", {{L"P", L"X"}, {L"Q", L"Y"}}, L"P Q _ X Y"},
        {L"P _ X Y Z", {{L"P", L"X"}}, L"P _ X"},
        {L"", {}, L""},
        // Two blanks give an empty word, kept as an item; the host string skips it.
        {L"A  B", {{L"A", L"A"}, {L"", L""}, {L"B", L"B"}}, L"A B _ A B"},
        // An empty local word drops its global too, or the host would pair B with Y.
        {L"A  B _ X Y Z", {{L"A", L"X"}, {L"", L"Y"}, {L"B", L"Z"}}, L"A B _ X Z"},
    };
    for (const Case& c : cases) {
        OxaUiPromptImp imp;
        imp.setMessage(L"Pick");
        imp.setKeyWords(c.keywords);
        EXPECT_EQ(itemsOf(imp.menu()), c.items) << c.keywords;
        EXPECT_STREQ(imp.keyWords(), c.hostString) << c.keywords;
        // Keyword-string items are never listed in the message.
        EXPECT_STREQ(imp.message(), L"Pick") << c.keywords;
        for (int i = 0; i < imp.menu().size(); ++i)
            EXPECT_EQ(imp.menu().itemFlags(i), OxaUiPrompt::kNotInMessage);
    }
}

// The direct entry C goes as well as A and B: a new keyword string starts the menu afresh instead
// of merging with what is there.
TEST_F(PromptCoreTest, SetKeyWordsReplacesEveryItem)
{
    OxaUiPromptImp imp;
    imp.setKeyWords(L"A B");
    imp.menu().addKeyWord(L"C|Cee|Cee text", 0);
    imp.setKeyWords(L"Z");
    EXPECT_EQ(itemsOf(imp.menu()), (Items{{L"Z", L"Z"}}));
    imp.initKeyWords();
    EXPECT_TRUE(imp.menu().isEmpty());
    EXPECT_STREQ(imp.keyWords(), L"");
}

// The index counts from 0 and may lie outside the list: with two keywords, 2, 7 and -1 give an
// empty string and no failure.
TEST_F(PromptCoreTest, ActiveEntryIsTheNthGlobalKeyword)
{
    OxaUiPromptImp imp;
    imp.setKeyWords(L"P Q _ X Y");
    const std::pair<int, const wchar_t*> cases[] = {{0, L"X"}, {1, L"Y"}, {2, L""}, {-1, L""}, {7, L""}};
    for (auto [index, global] : cases)
        EXPECT_EQ(imp.keyWordActiveEntry(index), global) << index;
    OxaUiPromptImp none;
    EXPECT_EQ(none.keyWordActiveEntry(0), L"");
}

// The menu holds A/X, an empty word/Y and B/Z, while the host is given "A B _ X Z". An index from
// the host therefore has to skip the empty item: entry 1 is Z, although menu item 1 carries Y.
TEST_F(PromptCoreTest, AKeywordWithAnEmptyPartnerStillAnswersItsOwnGlobal)
{
    OxaUiPromptImp imp;
    imp.setKeyWords(L"A  B _ X Y Z");
    EXPECT_EQ(imp.keyWordActiveEntry(1), L"Z") << "the drag's second keyword is B";
    OxaUiPromptKeyWord ask(L"Pick", L"A  B _ X Y Z");
    replies({L"B"});
    EXPECT_EQ(ask.getKeyWord(), OxaUiPr::eOk);
    EXPECT_STREQ(ask.keyWordPicked(), L"Z");
}

// Nothing is trimmed first, so a leading blank ends the keyword at once and " X" yields an empty
// string.
TEST_F(PromptCoreTest, PureKeyWordStopsAtBlankCommaOrBar)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"X|menu text", L"X"}, {L"X,Y", L"X"},       {L" X", L""},
        {L"Exit now", L"Exit"}, {L"Whole", L"Whole"}, {L"", L""},
    };
    for (auto [text, pure] : cases)
        EXPECT_EQ(OxaUiPromptImp::pureKeyWord(text), pure) << text;
}

// Undo comes from the keyword string and so stays out of the brackets, yet it is still offered to
// the host. For direct entries the first field is the keyword and the third is the text listed in
// the message.
TEST_F(PromptCoreTest, DirectMessageEntriesShowThroughTheOptionMessage)
{
    OxaUiPromptImp imp;
    imp.setMessage(L"Select wall");
    imp.setKeyWords(L"Undo");
    imp.menu().addKeyWord(L"Flip|Flip side|Flip", 0);
    imp.menu().addKeyWord(L"Join|Join walls|Join walls", 0);
    EXPECT_STREQ(imp.message(), L"Select wall [Flip/Join walls]");
    // Only keyword entries count: a disabled message entry leaves the list.
    imp.menu().disableKeyWord(L"Join");
    // Disabling takes Join out of both the message and the host string.
    EXPECT_STREQ(imp.message(), L"Select wall [Flip]");
    EXPECT_STREQ(imp.keyWords(), L"Undo Flip _ Undo Flip");
}

// Records the active popup menu while it runs, and may run a nested prompt.
class RecordingPrompt : public OxaUiPrompt {
public:
    // The nested prompt is borrowed, not owned, and has to outlive go().
    RecordingPrompt(const wchar_t* kw, OxaUiPr::Status result, RecordingPrompt* nested = nullptr)
        : OxaUiPrompt(L"Pick", kw), m_result(result), m_nested(nested)
    {
    }
    OxaUiPr::Status go() override
    {
        seen = OxaUiPopupMenuManager::m_pActiveMenu;
        // Nesting goes through goWithPopupMenu, so the inner call installs its own menu and must
        // put this prompt's menu back before the second reading.
        if (m_nested)
            OxaUiPromptImp::goWithPopupMenu(*m_nested);
        seenAfterNested = OxaUiPopupMenuManager::m_pActiveMenu;
        return m_result;
    }
    OxaUiMenu* seen = nullptr;
    OxaUiMenu* seenAfterNested = nullptr;

private:
    OxaUiPr::Status m_result;
    RecordingPrompt* m_nested;
};

TEST_F(PromptCoreTest, GoWithPopupMenuRestoresTheMenuBeforeWhateverGoReturns)
{
    OxaUiMenu outside;
    // A cancel or a keyword must restore the menu just as an accepted answer does, so each status
    // gets its own pass, starting again from the outside menu.
    for (OxaUiPr::Status st : {OxaUiPr::eCancel, OxaUiPr::eKeyWord, OxaUiPr::eOk}) {
        OxaUiPopupMenuManager::setPopupMenu(&outside);
        RecordingPrompt inner(L"I", OxaUiPr::eOk);
        RecordingPrompt outer(L"O", st, &inner);
        EXPECT_EQ(OxaUiPromptImp::goWithPopupMenu(outer), st);
        EXPECT_EQ(outer.seen, &outer.menu());
        EXPECT_EQ(inner.seen, &inner.menu());
        EXPECT_EQ(outer.seenAfterNested, &outer.menu());
        EXPECT_EQ(OxaUiPopupMenuManager::m_pActiveMenu, &outside);
    }
    // The manager's pointer is static and outside is a local, so it is cleared before outside goes
    // out of scope.
    OxaUiPopupMenuManager::setPopupMenu(nullptr);
}

// The base go() asks nothing and answers eCancel; derived prompts override it. The message is
// rebuilt from the menu on request, so an entry added later shows up in it.
TEST_F(PromptCoreTest, OlderPromptBaseKeepsMessageKeywordsAndPickedKeyword)
{
    OxaUiPrompt p(L"Choose", L"Oui Non _ Yes No");
    EXPECT_EQ(p.go(), OxaUiPr::eCancel);
    EXPECT_EQ(p.keyWords(), L"Oui Non _ Yes No");
    EXPECT_EQ(p.message(), L"Choose");
    EXPECT_STREQ(p.keyWordPicked(), L"");
    p.menu().addKeyWord(L"Auto|Automatic|auto", 0);
    EXPECT_EQ(p.message(), L"Choose [auto]");
}

} // namespace
