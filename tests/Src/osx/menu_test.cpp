/*
 * Drives popup menus through a command-line host: a test queues answer lines, tracks the menu,
 * then compares the returned number and the logged text. Positions count from one in tracking,
 * check marks and text lookup alike, and tracking answers a position rather than an item id.
 * Answers must be queued before the tracking call that consumes them, and where the listing is
 * searched, the log is cleared first so that earlier output cannot satisfy the search.
 */
#include "HostSession.h"

#include "KoText.h"
#include "osx/CMenu.h"

#include <string>
#include <vector>

namespace {

class PlatformMenu : public HostSession {
protected:
    // A popup with A (id 100) and B (id 200).
    void buildAB(CMenu& menu)
    {
        // A failed ASSERT returns from this helper only, so the calling test would go on with a
        // partly built menu.
        ASSERT_TRUE(menu.CreatePopupMenu());
        ASSERT_TRUE(menu.AppendMenu(MF_STRING, 100, L"A"));
        ASSERT_TRUE(menu.AppendMenu(MF_STRING, 200, L"B"));
    }
};

TEST_F(PlatformMenu, TrackingAnswersThePositionOfTheChosenItem)
{
    // The lines are consumed by one tracking call. With two items, "7" names none, so the menu
    // asks again and "1" gives position 1.
    struct Case {
        std::vector<std::wstring> lines;
        int result;
    } cases[] = {
        {{L"2"}, 2},                              // by number on the command line
        {{L"~dialog 200"}, 2},                    // by item id
        {{L"~dialog 100"}, 1}, {{L""}, 0},        // dismissed
        {{L"^C"}, 0},          {{L"7", L"1"}, 1}, // no such item: asked again
    };
    for (const Case& c : cases) {
        CMenu menu;
        buildAB(menu);
        for (const std::wstring& l : c.lines)
            input().push(l);
        clearLog();
        EXPECT_EQ(menu.TrackPopupMenuEx(0x1A2, 5, 5, nullptr, nullptr), c.result)
            << kohost::toUtf8(c.lines[0]);
        EXPECT_NE(log().find(L"1. A\n"), std::wstring::npos);
        EXPECT_NE(log().find(L"2. B\n"), std::wstring::npos);
    }
}

TEST_F(PlatformMenu, LongMenusAnswerTheWholePosition)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    for (int i = 1; i <= 300; ++i)
        ASSERT_TRUE(menu.AppendMenu(MF_STRING, 1000 + i, (L"Item " + std::to_wstring(i)).c_str()));
    // Ids run from 1001 to 1300, so id 1129 is position 129. Both expected results exceed 127 and
    // would turn negative if narrowed to a signed byte.
    answer({L"200", L"~dialog 1129"});
    EXPECT_EQ(menu.TrackPopupMenuEx(0, 0, 0, nullptr, nullptr), 200);
    EXPECT_EQ(menu.TrackPopupMenuEx(0, 0, 0, nullptr, nullptr), 129);
}

TEST_F(PlatformMenu, CheckMarksFollowTheOneBasedPosition)
{
    CMenu menu;
    buildAB(menu);
    // MF_CHECKED comes back although B was unchecked until now, and also for positions 0 and 3
    // below, so the result tells neither the earlier state nor success.
    EXPECT_EQ(menu.CheckMenuItem(2, MF_CHECKED), static_cast<UINT>(MF_CHECKED));
    answer({L""});
    clearLog();
    menu.TrackPopupMenuEx(0, 0, 0, nullptr, nullptr);
    EXPECT_NE(log().find(L"1. A\n"), std::wstring::npos);
    EXPECT_NE(log().find(L"2. [x] B\n"), std::wstring::npos);

    EXPECT_EQ(menu.CheckMenuItem(2, MF_UNCHECKED), static_cast<UINT>(MF_CHECKED));
    // Positions that name no item change nothing.
    EXPECT_EQ(menu.CheckMenuItem(0, MF_CHECKED), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(menu.CheckMenuItem(3, MF_CHECKED), static_cast<UINT>(MF_CHECKED));
    answer({L""});
    clearLog();
    menu.TrackPopupMenuEx(0, 0, 0, nullptr, nullptr);
    EXPECT_EQ(log().find(L"[x]"), std::wstring::npos);
}

TEST_F(PlatformMenu, ItemTextsAreReadByPositionWithinBounds)
{
    CMenu menu;
    buildAB(menu);
    CStdStr text;
    // The result is the length of the text in characters: 1 here, 2 for "Cc" in a later test.
    EXPECT_EQ(menu.GetMenuString(1, text, MF_BYPOSITION), 1);
    EXPECT_EQ(text, L"A");
    EXPECT_EQ(menu.GetMenuString(2, text, MF_BYPOSITION), 1);
    EXPECT_EQ(text, L"B");
    // Zero lies just below the first position, 3 just past the last, and 0xFFFFFFFF would read as
    // -1 if converted to a signed index.
    for (UINT outside : {0u, 3u, 0xFFFFFFFFu}) {
        // Preset so that the empty check proves the failed call clears the text.
        text = L"left over";
        EXPECT_EQ(menu.GetMenuString(outside, text, MF_BYPOSITION), 0) << outside;
        EXPECT_TRUE(text.IsEmpty());
    }
}

TEST_F(PlatformMenu, ASecondPopupDiscardsTheFirst)
{
    CMenu menu;
    buildAB(menu);
    ASSERT_TRUE(menu.CreatePopupMenu());
    CStdStr text;
    EXPECT_EQ(menu.GetMenuString(1, text, MF_BYPOSITION), 0);
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 300, L"Cc"));
    EXPECT_EQ(menu.GetMenuString(1, text, MF_BYPOSITION), 2);
    EXPECT_EQ(text, L"Cc");
    answer({L"~dialog 300"});
    EXPECT_EQ(menu.TrackPopupMenuEx(0, 0, 0, nullptr, nullptr), 1);
}

TEST_F(PlatformMenu, NothingWorksBeforeThePopupIsCreated)
{
    CMenu menu;
    CStdStr text = L"x";
    EXPECT_FALSE(menu.AppendMenu(MF_STRING, 1, L"A"));
    EXPECT_EQ(menu.CheckMenuItem(1, MF_CHECKED), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(menu.GetMenuString(1, text, MF_BYPOSITION), 0);
    // -1 keeps a menu without a popup apart from a dismissed one, which answers 0.
    EXPECT_EQ(menu.TrackPopupMenuEx(0, 0, 0, nullptr, nullptr), -1);
}

// Callers that walk a menu's items see a menu they cannot read and copy nothing.
TEST_F(PlatformMenu, OtherOperationsFailWithoutChangingTheMenu)
{
    OxaRmCMenu menu;
    buildAB(menu);
    wchar_t buffer[8] = L"keep";
    MENUITEMINFO info{};
    EXPECT_EQ(menu.GetMenuItemCount(), -1);
    EXPECT_EQ(menu.GetMenuItemID(0), 0xFFFFFFFFu);
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION), 0xFFFFFFFFu);
    EXPECT_EQ(menu.EnableMenuItem(0, MF_BYPOSITION | MF_GRAYED), 0xFFFFFFFFu);
    // Position 1 exists, yet this overload fails and leaves the buffer alone, while the CStdStr
    // overload reads the same menu below.
    EXPECT_EQ(menu.GetMenuString(1, buffer, 8, MF_BYPOSITION), -1);
    EXPECT_STREQ(buffer, L"keep");
    EXPECT_FALSE(menu.GetMenuItemInfo(0, &info, TRUE));
    EXPECT_FALSE(menu.InsertMenu(0, MF_BYPOSITION, 5, L"X"));
    EXPECT_FALSE(menu.ModifyMenu(0, MF_BYPOSITION, 5, L"X"));
    EXPECT_FALSE(menu.RemoveMenu(0, MF_BYPOSITION));
    EXPECT_FALSE(menu.DeleteMenu(0, MF_BYPOSITION));
    EXPECT_FALSE(menu.TrackPopupMenu(0, 0, 0, nullptr));
    EXPECT_FALSE(menu.LoadMenu(L"OxaCore70", L"MENU", TRUE));
    EXPECT_FALSE(menu.LoadMenu(L"OxaCore70", 100u, TRUE));
    EXPECT_EQ(menu.GetSubMenu(0), nullptr);
    EXPECT_EQ(menu.Detach(), nullptr);
    EXPECT_EQ(CMenu::FromHandle(nullptr), nullptr);

    CStdStr text;
    EXPECT_EQ(menu.GetMenuString(2, text, MF_BYPOSITION), 1);
    EXPECT_EQ(text, L"B");
    answer({L"2"});
    EXPECT_EQ(menu.TrackPopupMenuEx(0, 0, 0, nullptr, nullptr), 2);
}

} // namespace
