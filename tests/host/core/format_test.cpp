/*
 * Checks the conversions formatWide accepts, and that a format it can't use gives an empty string
 * instead of partial text.
 */
#include "KoFormat.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(KoFormat, WideConventionsOfTheHostsPrintf)
{
    EXPECT_EQ(kohost::formatWide(L"%s|%c|%5.2f|%%", L"Wand", L'\u00e4', 3.14159), L"Wand|\u00e4| 3.14|%");
    EXPECT_EQ(kohost::formatWide(L"%S|%hs|%C", "narrow", "also", 'n'), L"narrow|also|n");
    EXPECT_EQ(kohost::formatWide(L"%I64d|%ls|%03d", static_cast<long long>(INT64_C(9000000000)), L"wide", 7),
              L"9000000000|wide|007");
    // Passed along with each bad format, %n among them, and has to stay 0: nothing is stored
    // through it.
    int written = 0;
    for (const wchar_t* bad : {L"%n", L"100%", L"%y", static_cast<const wchar_t*>(nullptr)}) {
        EXPECT_EQ(kohost::formatWide(bad, &written), L"") << (bad ? bad : L"(null)");
    }
    EXPECT_EQ(written, 0);
}

} // namespace
