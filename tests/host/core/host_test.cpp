/*
 * Checks that the host makes an area when it is first asked for, hands out the same one until
 * reset() and destroys the newest first, and that status numbers match their names. The areas
 * report their destruction to a shared list, which the test empties before it starts.
 */
#include "KoHost.h"
#include "KoStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_events;

struct FirstArea : kohost::KoHostArea {
    ~FirstArea() override { g_events.push_back("first"); }
    int value = 0;
};
struct SecondArea : kohost::KoHostArea {
    ~SecondArea() override { g_events.push_back("second"); }
};

TEST(KoHost, AreasAreCreatedOnceAndDestroyedNewestFirst)
{
    g_events.clear();
    auto& h = kohost::KoHost::instance();
    h.area<FirstArea>().value = 7;
    h.area<SecondArea>();
    EXPECT_EQ(h.area<FirstArea>().value, 7);
    kohost::KoHost::reset();
    EXPECT_EQ(g_events, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(kohost::KoHost::instance().area<FirstArea>().value, 0);
    // Drops the area the line above made, so that later tests don't find it.
    kohost::KoHost::reset();
}

TEST(KoStatus, NumbersAndNamesAgree)
{
    EXPECT_EQ(Kova::eWasOpenForWrite, 83);
    EXPECT_EQ(Kova::eOnLockedLayer, 87);
    EXPECT_EQ(std::wstring(Kova::statusName(Kova::eKeyNotFound)), L"eKeyNotFound");
    EXPECT_EQ(std::wstring(Kova::statusName(static_cast<Kova::ErrorStatus>(9999))), L"eUnknownStatus");
}

} // namespace
