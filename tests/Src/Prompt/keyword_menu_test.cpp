// Keyword menus: the host keyword string, the message list and the item lookups built from
// the same items, and the active menu of the popup manager.
#include "Prompt/OxaUiMenu.h"
#include "Prompt/OxaUiPrKeyWord.h"
#include "ModuleSession.h"
#include "ap/KoApDocState.h"
#include "ap/KoApDocument.h"
#include "osx/CMenu.h"
#include "win/CWnd.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

// Fills menus with items that are at once typed keywords, message texts and popup entries, and
// checks that the views agree. An item's text splits at the bars into local keyword, menu text and
// message text, and its flags decide where it appears. Lookups turn a keyword into an index,
// createMenu() turns the items into a popup with command ids, and execMenuCmd() leads from an id
// back to the item, so it works only after a build. The popup manager keeps a pointer to one
// active menu, which has to outlive its registration.
class KeywordMenuTest : public ModuleSession {};

TEST_F(KeywordMenuTest, HostKeywordStringSkipsItemsThatAreNoKeywordEntries)
{
    OxaUiMenu m;
    m.addItem(L"P", L"X", 0);
    m.addItem(L"Q", L"Y", 0);
    EXPECT_EQ(m.keyWords(), L"P Q _ X Y");
    m.disableKeyWord(L"Y");
    // Disabling removes the local keyword together with its global partner, so both halves of the
    // string stay equally long.
    EXPECT_EQ(m.keyWords(), L"P _ X");
    m.enableKeyWord(L"Y");
    m.addSeparator();
    m.pushSubMenu(L"|More options");
    m.addItem(L"Rot|Rotate|rotate", L"Rotate", OxaUiPrompt::kNotInPopup);
    m.popSubMenu();
    m.addEscape(L"|Cancel");
    EXPECT_EQ(m.keyWords(), L"P Q Rot _ X Y Rotate");
    // The message takes the third part of an item's text, "rotate", where the keyword string takes
    // the first, "Rot". Being kept out of the popup affects neither.
    EXPECT_EQ(m.keyWordsMessage(), L"P/Q/rotate");
}

TEST_F(KeywordMenuTest, HostKeywordStringKeepsLocalAndGlobalKeywordsPaired)
{
    // The host pairs the lists by position: an item missing one keyword must not shift the rest.
    OxaUiMenu noGlobal;
    noGlobal.addItem(L"A", L"", 0);
    noGlobal.addItem(L"B", L"Y", 0);
    // The missing global keyword is filled in with the local one, A with A, so that B still meets
    // Y.
    EXPECT_EQ(noGlobal.keyWords(), L"A B _ A Y");
    OxaUiMenu noLocal;
    noLocal.addItem(L"|Only a menu text", L"X", 0);
    noLocal.addItem(L"B", L"Y", 0);
    // A missing local keyword is not filled in; the item is dropped from both halves.
    EXPECT_EQ(noLocal.keyWords(), L"B _ Y");
    OxaUiMenu onlyGlobals;
    onlyGlobals.addItem(L"", L"X", 0);
    EXPECT_EQ(onlyGlobals.keyWords(), L" _");
}

TEST_F(KeywordMenuTest, MenusWithoutKeywordEntries)
{
    OxaUiMenu none;
    EXPECT_EQ(none.keyWords(), L"");
    EXPECT_TRUE(none.isEmptyMenu());

    OxaUiMenu structure;
    structure.addSeparator();
    structure.pushSubMenu(L"Sub");
    structure.popSubMenu();
    // With items but no keyword among them the string is the bare separator, whereas a menu
    // without items gives an empty string.
    EXPECT_EQ(structure.keyWords(), L" _");
    EXPECT_EQ(structure.keyWordsMessage(), L"");
    EXPECT_FALSE(structure.isEmptyMenu());

    OxaUiMenu hidden;
    hidden.addItem(L"A", L"A", OxaUiPrompt::kNotInPopup);
    hidden.popSubMenu();
    // Emptiness is judged by what the popup would show. An item kept out of it and a stray submenu
    // end do not count, though the keyword can still be typed.
    EXPECT_TRUE(hidden.isEmptyMenu());
    EXPECT_EQ(hidden.keyWords(), L"A _ A");
}

TEST_F(KeywordMenuTest, EntryKindsFollowTheFlags)
{
    // In these rows an entry that is no keyword is in no message either; kNotInMessage is the one
    // flag that separates the two.
    struct Case {
        unsigned int flags;
        bool keyword, message;
    } cases[] = {
        {0, true, true},
        {OxaUiPrompt::kNotInPopup | OxaUiPrompt::kChecked, true, true},
        {OxaUiPrompt::kNotInMessage, true, false},
        {OxaUiPrompt::kDisabled, false, false},
        {OxaUiPrompt::kSubMenuBegin, false, false},
        {OxaUiPrompt::kSubMenuEnd, false, false},
        {OxaUiPrompt::kSeparator, false, false},
        {OxaUiPrompt::kEscape, false, false},
        {16 | 32, true, true},
    };
    for (const Case& c : cases) {
        OxaUiMenu m;
        m.addItem(L"K", L"K", c.flags);
        EXPECT_EQ(m.isKeyWordEntry(0), c.keyword) << c.flags;
        EXPECT_EQ(m.isMessageEntry(0), c.message) << c.flags;
    }
}

TEST_F(KeywordMenuTest, ItemTextPartsFallBackToThePureLocalKeyword)
{
    // Missing parts fall back to the local keyword cut at its first blank or comma. "Opt,ion" thus
    // gives "Opt" for menu and message, while the local keyword keeps its comma. In "|Full title"
    // the local part is empty, and so is the message that falls back to it.
    struct Case {
        const wchar_t* text;
        const wchar_t* local;
        const wchar_t* menuText;
        const wchar_t* messageText;
    } cases[] = {
        {L"Width|Set width|width", L"Width", L"Set width", L"width"},
        {L"Width|Set width", L"Width", L"Set width", L"Width"},
        {L"Width", L"Width", L"Width", L"Width"},
        {L"Close window", L"Close", L"Close", L"Close"},
        {L"Opt,ion", L"Opt,ion", L"Opt", L"Opt"},
        {L"|Full title", L"", L"Full title", L""},
        {L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OxaUiMenu::extractLocalKeyWord(c.text), c.local) << c.text;
        EXPECT_EQ(OxaUiMenu::extractMenuEntry(c.text), c.menuText) << c.text;
        EXPECT_EQ(OxaUiMenu::extractMessageEntry(c.text), c.messageText) << c.text;
    }
    EXPECT_EQ(OxaUiMenu::extractLocalKeyWord(nullptr), L"");
}

TEST_F(KeywordMenuTest, KeyWordIndexPrefersGlobalKeywordsAndReducesToThePureKeyword)
{
    OxaUiMenu m;
    // The keywords are crossed on purpose: "Width" is global in item 0 and local in item 1. The
    // result 0 shows that a global match wins, and "Size" accordingly leads to item 1.
    m.addItem(L"Size", L"Width", 0);
    m.addItem(L"Width", L"Size", 0);
    m.addSeparator();
    EXPECT_EQ(m.keyWordIndex(L"Width"), 0);
    EXPECT_EQ(m.keyWordIndex(L"Size|menu|message"), 1);
    EXPECT_EQ(m.keyWordIndex(L"width"), -1);
    EXPECT_EQ(m.keyWordIndex(L"Other"), -1);
    // An empty word must not find the separator.
    EXPECT_EQ(m.keyWordIndex(L""), -1);
    m.checkKeyWord(L"Size");
    EXPECT_EQ(m.itemFlags(1), OxaUiPrompt::kChecked);
    m.uncheckKeyWord(L"Size");
    // An unknown keyword is ignored. Both items' flags are then combined, so a mark left on either
    // of them would show.
    m.checkKeyWord(L"Missing");
    EXPECT_EQ(m.itemFlags(0) | m.itemFlags(1), 0u);
}

TEST_F(KeywordMenuTest, IndexesOutsideTheItemsReadEmptyAndChangeNothing)
{
    OxaUiMenu m;
    m.addKeyWord(L"A", 0);
    // One below the first item, one just past the last, and one far outside.
    for (int bad : {-1, 1, 100}) {
        EXPECT_EQ(m.itemFlags(bad), 0u);
        EXPECT_EQ(m.itemGlobalKeyWord(bad), L"");
        EXPECT_EQ(m.itemLocalKeyWordMenuMessage(bad), L"");
        EXPECT_FALSE(m.isKeyWordEntry(bad));
        m.addFlags(bad, OxaUiPrompt::kDisabled);
        m.delFlags(bad, 0xFFFFFFFFu);
    }
    EXPECT_EQ(m.size(), 1);
    EXPECT_EQ(m.itemFlags(0), 0u);
    EXPECT_EQ(m.itemGlobalKeyWord(0), L"A");
}

TEST_F(KeywordMenuTest, AddMenuCopiesItemsInOrderAndCopiesAreIndependent)
{
    OxaUiMenu a;
    a.addItem(L"A", L"GA", OxaUiPrompt::kChecked);
    a.addSeparator();
    OxaUiMenu b;
    b.addItem(L"B", L"GB", 0);
    b.addMenu(&a);
    b.addMenu(nullptr);
    EXPECT_EQ(b.size(), 3);
    EXPECT_EQ(b.itemGlobalKeyWord(1), L"GA");
    EXPECT_EQ(b.itemFlags(1), OxaUiPrompt::kChecked);
    EXPECT_EQ(b.itemFlags(2), OxaUiPrompt::kSeparator);
    // Adding a menu to itself copies the three items present at the start, giving six; a loop that
    // followed the growing list would not end.
    b.addMenu(&b);
    EXPECT_EQ(b.size(), 6);
    EXPECT_EQ(b.keyWords(), L"B A B A _ GB GA GB GA");

    OxaUiMenu c;
    c = a;
    c.empty();
    // The assignment copied the items, so emptying the copy leaves the two in the source.
    EXPECT_TRUE(c.isEmpty());
    EXPECT_EQ(a.size(), 2);
}

TEST_F(KeywordMenuTest, PopupManagerKnowsTheActiveMenu)
{
    EXPECT_FALSE(OxaUiPopupMenuManager::isPopupMenuActive());
    OxaUiMenu hiddenOnly;
    hiddenOnly.addItem(L"A", L"A", OxaUiPrompt::kNotInPopup);
    // The call returns the menu that was active before, null at first. This one is registered all
    // the same, as the next call hands it back, but it does not count as active because it has
    // nothing to show.
    EXPECT_EQ(OxaUiPopupMenuManager::setPopupMenu(&hiddenOnly), nullptr);
    EXPECT_FALSE(OxaUiPopupMenuManager::isPopupMenuActive());
    OxaUiMenu shown;
    shown.addItem(L"B", L"B", 0);
    EXPECT_EQ(OxaUiPopupMenuManager::setPopupMenu(&shown), &hiddenOnly);
    EXPECT_TRUE(OxaUiPopupMenuManager::isPopupMenuActive());
    // Clearing the registration also matters for what follows: the menus are local and the manager
    // would otherwise keep a pointer to one that is gone.
    EXPECT_EQ(OxaUiPopupMenuManager::setPopupMenu(nullptr), &shown);
}

// Positions are counted from 1 here, and a separator reads as an empty text. The count comes from
// the caller and takes in separators and submenu titles.
std::vector<std::wstring> texts(const CMenu& menu, int count)
{
    std::vector<std::wstring> out;
    for (int i = 1; i <= count; ++i) {
        CStdStr t;
        menu.GetMenuString(static_cast<UINT>(i), t, MF_BYPOSITION);
        out.push_back(t);
    }
    return out;
}

TEST_F(KeywordMenuTest, PopupCountsCommandIdsOverEveryItem)
{
    OxaUiMenu m;
    m.addItem(L"Left|Turn left|left", L"Left", 0);
    m.addSeparator();
    m.addItem(L"Right|Turn right", L"Right", OxaUiPrompt::kChecked);
    m.addItem(L"Quiet", L"Quiet", OxaUiPrompt::kNotInPopup);
    m.addEscape(L"|Cancel the command");
    // The caller owns the built popup. Ids are the base plus the item's place counted from 1, with
    // separator and unshown item using up a number: Left 10001, separator 10002, Right 10003,
    // Quiet 10004, escape 10005.
    std::unique_ptr<CMenu> popup(m.createMenu(10000));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(m.firstCmdId(), 10000);
    EXPECT_EQ(texts(*popup, 4),
              (std::vector<std::wstring>{L"Turn left", L"", L"Turn right", L"Cancel the command"}));
    // The host answers by id: the second keyword carries 10003, the escape 10005.
    const std::pair<const wchar_t*, int> picks[] = {{L"~dialog 10003", 3}, {L"~dialog 10005", 4}, {L"", 0}};
    for (auto [reply, position] : picks) {
        answer({reply});
        // Returned is the position in the popup, not the id: Quiet is not shown, so 10005 stands
        // at position 4. An empty answer picks nothing and gives 0.
        EXPECT_EQ(popup->TrackPopupMenuEx(TPM_RETURNCMD, 0, 0, nullptr, nullptr), position) << reply;
    }
}

TEST_F(KeywordMenuTest, PickedPopupCommandsTypeTheGlobalKeywordOrCancel)
{
    OxaUiMenu m;
    m.addItem(L"Links|Nach links", L"Left", 0);
    m.addSeparator();
    m.addItem(L"Rechts", L"Right", OxaUiPrompt::kDisabled);
    m.addEscape(L"|Abbrechen");
    m.addItem(L"Leer", L"", 0);
    // Nothing was built yet: no command id is known.
    EXPECT_FALSE(m.execMenuCmd(10001));
    std::unique_ptr<CMenu> popup(m.createMenu(10000));
    struct Case {
        unsigned int id;
        bool done;
    } cases[] = {{10001, true},  {10002, false}, {10003, false}, {10005, false},
                 {10000, false}, {10006, false}, {0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(m.execMenuCmd(c.id), c.done) << c.id;
    // One entry after seven calls: the refused ids queued nothing. The underscore marks the
    // keyword as global, so it is understood whatever the local keywords are.
    ASSERT_EQ(doc()->state().queued, std::deque<std::wstring>{L"_Left"});
    // What was typed answers a prompt of the same keywords with the item's keyword.
    OxaUiPrKeyWord ask(L"Direction", m.keyWords());
    replies({doc()->state().queued.front()});
    EXPECT_EQ(ask.go(), OxaUiPr::eOk);
    EXPECT_STREQ(ask.value(), L"Left");
    doc()->state().queued.clear();
    // The escape item cancels the command that runs.
    doc()->state().commands.push_back(kohost::KoApRunningCommand{L"TESTCMD"});
    EXPECT_TRUE(m.execMenuCmd(10004));
    EXPECT_TRUE(doc()->state().commands.back().cancelled);
    doc()->state().commands.clear();

    // Through the manager, the active menu answers.
    EXPECT_FALSE(OxaUiPopupMenuManager::execPopupMenuCmd(10001));
    OxaUiPopupMenuManager::setPopupMenu(&m);
    EXPECT_TRUE(OxaUiPopupMenuManager::execPopupMenuCmd(10001));
    EXPECT_TRUE(OxaUiPopupMenuManager::showPopupMenu(nullptr, CPoint(5, 5)));
    EXPECT_EQ(m.firstCmdId(), 10000);
    // Must come before the end of the test, because m is a local object.
    OxaUiPopupMenuManager::setPopupMenu(nullptr);
    EXPECT_FALSE(OxaUiPopupMenuManager::showPopupMenu(nullptr, CPoint(5, 5)));
}

TEST_F(KeywordMenuTest, SubmenusCloseAtTheirEndOrAtTheEndOfTheBuild)
{
    OxaUiMenu m;
    m.addItem(L"A", L"A", 0);
    m.pushSubMenu(L"|Arrange");
    m.addItem(L"B", L"B", 0);
    m.popSubMenu();
    m.popSubMenu(); // an end without a begin does nothing
    // This submenu is never popped, so C belongs to it and not to the top level; building the
    // popup closes it.
    m.pushSubMenu(L"Open more");
    m.addItem(L"C", L"C", 0);
    std::unique_ptr<CMenu> popup(m.createMenu(0));
    ASSERT_NE(popup, nullptr);
    // Each submenu shows in its parent under its title (a title without a bar up to its blank).
    EXPECT_EQ(texts(*popup, 3), (std::vector<std::wstring>{L"A", L"Arrange", L"Open"}));
}

} // namespace
