/*
 * Matches texts against wildcard patterns, where 5100 means a match and any other result means
 * none. A table covers the pattern characters one by one, and further tests cover null arguments
 * and very long input.
 */
#include "ed/KoutWcMatch.h"

#include <gtest/gtest.h>

namespace {

// Rows that leave out the last member compare with case, since ignoreCase defaults to false.
struct WcCase {
    const wchar_t* text;
    const wchar_t* pattern;
    bool match;
    bool ignoreCase = false;
};

TEST(KoutWcMatch, PatternTable)
{
    // A backquote makes the next character literal, so A`,B is one pattern and not two
    // alternatives. A ~ or [ standing alone matches itself. The last row has no B in its text, so
    // a matcher that tried every split of the A's among the stars would take far too long to say
    // no.
    const WcCase cases[] = {
        {L"WALL", L"WALL", true},
        {L"WALL", L"wall", false},
        {L"WALL", L"wall", true, true},
        {L"A-WALL-EXT", L"A-*", true},
        {L"A-WALL-EXT", L"*EXT", true},
        {L"A-WALL-EXT", L"*WALL*", true},
        {L"", L"*", true},
        {L"AB", L"A?", true},
        {L"A", L"A?", false},
        {L"L12", L"L##", true},
        {L"L1X", L"L##", false},
        {L"X9", L"@#", true},
        {L"99", L"@#", false},
        {L"A-B", L"A.B", true},
        {L"AxB", L"A.B", false},
        {L"DOOR", L"~DOOR", false},
        {L"WINDOW", L"~DOOR", true},
        {L"B", L"[ABC]", true},
        {L"D", L"[ABC]", false},
        {L"D", L"[~ABC]", true},
        {L"M", L"[A-Z]", true},
        {L"m", L"[A-Z]", false},
        {L"m", L"[A-Z]", true, true},
        {L"DOOR", L"WALL,DOOR", true},
        {L"ROOF", L"WALL,DOOR", false},
        {L"A*B", L"A`*B", true},
        {L"AxB", L"A`*B", false},
        {L"A,B", L"A`,B", true},
        {L"#1", L"`#1", true},
        {L"~", L"~", true},
        {L"[", L"[", true},
        {L"ABCDEFGHIJKLMNOPQRSTUVWXYZ", L"*A*B*C*D*E*F*G*H*I*J*K*L*M*N*O*P*Q*R*S*T*U*V*W*X*Y*Z*", true},
        {L"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", L"*A*A*A*A*A*A*A*A*A*A*A*A*B", false},
    };
    for (const WcCase& c : cases) {
        int rc = koutWcMatchEx(c.text, c.pattern, c.ignoreCase);
        // Only match or no match is compared, so the table does not fix which code a failure
        // returns.
        EXPECT_EQ(rc == 5100, c.match) << "text '" << testing::PrintToString(std::wstring(c.text)) << "' pattern "
                                       << testing::PrintToString(std::wstring(c.pattern));
    }
}

TEST(KoutWcMatch, PlainFormIsCaseSensitiveAndNullIsNoMatch)
{
    EXPECT_EQ(koutWcMatch(L"Wall", L"W*"), 5100);
    EXPECT_NE(koutWcMatch(L"wall", L"W*"), 5100);
    EXPECT_NE(koutWcMatch(nullptr, L"*"), 5100);
    EXPECT_NE(koutWcMatch(L"x", nullptr), 5100);
}

// Names and texts typed or read from files can be as long as they like: matching them takes
// neither stack nor memory in proportion to their length.
TEST(KoutWcMatch, LongTextsAndPatternsMatchWithoutExhaustingTheStack)
{
    // One level of recursion per character would go 100000 calls deep here.
    const std::wstring text(100000, L'A');
    const std::wstring textB = text + L"B";
    const std::wstring longPattern(100000, L'?');
    EXPECT_EQ(koutWcMatch(text.c_str(), L"*"), 5100);
    EXPECT_EQ(koutWcMatch(text.c_str(), L"A*A"), 5100);
    EXPECT_NE(koutWcMatch(text.c_str(), L"*B"), 5100);
    EXPECT_EQ(koutWcMatch(textB.c_str(), L"*A*B"), 5100);
    EXPECT_EQ(koutWcMatch(text.c_str(), longPattern.c_str()), 5100);
    // The text is one character longer than the pattern, so the B is left over. The next line adds
    // [AB] to take it, and the last one lets the star take one character instead.
    EXPECT_NE(koutWcMatch(textB.c_str(), longPattern.c_str()), 5100);
    EXPECT_EQ(koutWcMatch(textB.c_str(), (longPattern + L"[AB]").c_str()), 5100);
    EXPECT_EQ(koutWcMatch(textB.c_str(), (L"*" + longPattern).c_str()), 5100);
}

} // namespace
