/*
 * Checks the string class's formatting, searching, slicing and case handling, comparing each
 * result with a literal, and then its use as a caseless map key.
 */
#include <gtest/gtest.h>

#include <map>

#include "KoText.h"
#include "win/CStdStr.h"

TEST(CStdStrTest, FormatFollowsTheLayersWideConventions)
{
    struct Case {
        const wchar_t* expected;
        CStdStr got;
    };
    auto fmt = [](const wchar_t* f, auto... args) {
        CStdStr s;
        s.Format(f, args...);
        return s;
    };
    // In these wide formats %s takes a wide string and %S a narrow one. -3.5 under %5.2f fills its
    // five places exactly, while 7 under %3d gets two spaces.
    const Case cases[] = {
        {L"Preferences\\OxaCore70", fmt(L"%s\\%s", L"Preferences", L"OxaCore70")},
        {L"narrow wide", fmt(L"%S %s", "narrow", L"wide")},
        {L"[  7|-3.50|0x1f]", fmt(L"[%3d|%5.2f|%#x]", 7, -3.5, 31)},
        {L"100% \u00e9", fmt(L"100%% %c", L'\u00e9')},
        {L"9000000000", fmt(L"%I64d", static_cast<long long>(9000000000LL))},
        {L"", fmt(nullptr)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
    CStdStr big;
    big.Format(L"%s", std::wstring(5000, L'x').c_str());
    EXPECT_EQ(big.GetLength(), 5000) << "long results grow the buffer";
}

TEST(CStdStrTest, EditingAndCaselessOrder)
{
    CStdStr s = L"  Layer-Name  ";
    // Trim changes s itself, so the later positions count from the trimmed text: the hyphen is at
    // 5, not 7.
    EXPECT_EQ(s.Trim(), L"Layer-Name");
    EXPECT_EQ(s.Find(L'-'), 5);
    EXPECT_EQ(s.Find(L"Name"), 6);
    EXPECT_EQ(s.Find(L"none"), -1);
    EXPECT_EQ(s.Left(5), L"Layer");
    EXPECT_EQ(s.Mid(6), L"Name");
    EXPECT_EQ(s.Mid(20), L"");
    EXPECT_EQ(s.Right(4), L"Name");
    EXPECT_EQ(s.Right(40), s);
    EXPECT_EQ(s.CompareNoCase(L"LAYER-NAME"), 0);
    EXPECT_LT(CStdStr(L"abc").CompareNoCase(L"ABD"), 0);
    CStdStr r = L"a-b-c";
    // Inserted text is not searched again, so two hyphens give a count of 2.
    EXPECT_EQ(r.Replace(L"-", L"--"), 2);
    EXPECT_EQ(r, L"a--b--c");
    EXPECT_EQ(CStdStr(L"Wall2").MakeUpper(), L"WALL2");
    EXPECT_EQ(CStdStr(L"Wall2").MakeLower(), L"wall2");

    CStdMap<CStdStr, int, CStdStrNoCaseLess> m;
    m[L"Walls"] = 1;
    // This is the same key to the caseless order, so it overwrites the 1.
    m[L"WALLS"] = 2;
    m[L"doors"] = 3;
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m.begin()->first, L"doors");
    EXPECT_EQ(m[L"walls"], 2);
}
