/*
 * Drives the host's text menu with queued input lines and checks the id that show() returns and
 * the list it writes to the log. Each test builds its menu first, since items can be added only
 * after createContextMenu(), then queues the answers, then shows it. An id of 0 means that nothing
 * was chosen.
 */
#include "KoHost.h"
#include "KoText.h"
#include "ed/KoEdIo.h"
#include "vuhost.h"

#include <gtest/gtest.h>

namespace {

struct MenuTest : ::testing::Test {
    void SetUp() override { kohost::KoHost::reset(); }
    void TearDown() override { kohost::KoHost::reset(); }
    void answers(std::vector<std::wstring> lines)
    {
        kohost::setDefaultInput(std::make_unique<kohost::KoEdQueueInput>(std::move(lines)));
    }
    VuHostMenu menu;
    void build()
    {
        // Creating the menu again drops the old items, which lets one test call build() repeatedly
        // and still have three.
        ASSERT_TRUE(menu.createContextMenu());
        ASSERT_TRUE(menu.appendItem(VuHostMenuItem(100, L"Alpha", false, true, 0, nullptr)));
        ASSERT_TRUE(menu.appendItem(VuHostMenuItem(200, L"Beta", false, true, 0, nullptr)));
        ASSERT_TRUE(menu.appendItem(VuHostMenuItem(300, L"Gamma", false, false, 0, nullptr)));
    }
};

TEST_F(MenuTest, AnswersGiveTheChosenIdOrNothing)
{
    // A bare number is a position counted from 1, while ~dialog takes an item id, so "2" and
    // "~dialog 200" would both mean Beta. A refused line uses up one answer and the menu asks
    // again: "9" and "x" fail, then "1" gives 100.
    struct Case {
        std::vector<std::wstring> lines;
        unsigned int id;
    } cases[] = {
        {{L"2"}, 200},
        {{L"~dialog 100"}, 100},
        {{L""}, 0},
        {{L"^C"}, 0},
        {{}, 0},                             // end of input
        {{L"9", L"x", L"1"}, 100},           // refused, asked again
        {{L"3", L"~dialog 300", L"2"}, 200}, // unavailable item refused
    };
    for (const Case& c : cases) {
        build();
        answers(c.lines);
        EXPECT_EQ(menu.show(10, 20, nullptr, true), c.id)
            << (c.lines.empty() ? "" : kohost::toUtf8(c.lines[0]));
    }
}

TEST_F(MenuTest, ListsItemsWithTheirCheckMarks)
{
    build();
    // With the third argument true the first is a position counted from 0, so 1 is Beta; without
    // it, as further down, the first is an item id.
    EXPECT_TRUE(menu.checkItem(1, true, true));
    EXPECT_FALSE(menu.checkItem(7, true, true));
    EXPECT_TRUE(menu.itemAt(1)->isChecked());
    answers({L""});
    kohost::clearOutputLog();
    menu.show(0, 0);
    const std::wstring& log = kohost::outputLog();
    EXPECT_NE(log.find(L"1. Alpha\n"), std::wstring::npos);
    EXPECT_NE(log.find(L"2. [x] Beta\n"), std::wstring::npos);
    EXPECT_NE(log.find(L"3. Gamma (unavailable)\n"), std::wstring::npos);
    EXPECT_TRUE(menu.checkItem(200, false));
    EXPECT_FALSE(menu.itemAt(1)->isChecked());
}

TEST_F(MenuTest, RecreatingDropsItemsAndAppendNeedsAMenu)
{
    VuHostMenu fresh;
    EXPECT_FALSE(fresh.appendItem(VuHostMenuItem(1, L"x")));
    EXPECT_EQ(fresh.show(0, 0), 0u);
    build();
    EXPECT_EQ(menu.getMenuItemID(0), 100u);
    EXPECT_EQ(menu.getMenuItemID(3), 0u);
    EXPECT_EQ(menu.getMenuItemID(-1), 0u);
    ASSERT_TRUE(menu.createContextMenu());
    EXPECT_EQ(menu.getMenuItemCount(), 0);
}

TEST_F(MenuTest, ChoosingASubMenuItemShowsTheSubMenu)
{
    VuHostMenu sub;
    sub.createContextMenu();
    sub.appendItem(VuHostMenuItem(501, L"Inner"));
    menu.createContextMenu();
    menu.appendItem(VuHostMenuItem(500, L"More", false, true, 0, &sub));
    // The first 1 picks More and opens the submenu, the second picks Inner there, so the result is
    // 501 and not 500.
    answers({L"1", L"1"});
    EXPECT_EQ(menu.show(0, 0), 501u);
}

} // namespace
