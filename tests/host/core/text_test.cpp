/*
 * Checks the conversion between wide text and UTF-8, comparison without case, and prompts answered
 * from a queue, which are logged with their answers.
 */
#include "KoHost.h"
#include "KoText.h"
#include "ed/KoEdIo.h"

#include <gtest/gtest.h>

namespace {

TEST(KoText, Utf8RoundTripAndInvalidBytes)
{
    // These characters take two, three and four bytes in UTF-8.
    const std::wstring w = L"Wand \u00e4 \u20ac \U0001F600";
    EXPECT_EQ(kohost::fromUtf8(kohost::toUtf8(w)), w);
    // Truncated and stray continuation bytes become replacement characters.
    EXPECT_EQ(kohost::fromUtf8("a\xE2\x82"), L"a\xFFFD\xFFFD");
    EXPECT_EQ(kohost::fromUtf8("\x80z"), L"\xFFFDz");
    EXPECT_EQ(kohost::fromUtf8("\xC0\xAF"), L"\xFFFD"); // overlong
    EXPECT_TRUE(kohost::equalsNoCase(L"Layer0", L"LAYER0"));
    EXPECT_FALSE(kohost::equalsNoCase(L"Layer0", L"Layer01"));
    // Beyond ASCII, whatever the program's locale.
    EXPECT_EQ(kohost::toUpper(L"\u00e9tage \u00fcber \u0161"), L"\u00c9TAGE \u00dcBER \u0160");
    // The sharp s has no one-letter capital here and matches only itself.
    EXPECT_TRUE(kohost::equalsNoCase(L"Stra\u00dfe-\u00e4", L"STRA\u00dfE-\u00c4"));
}

TEST(KoEdIo, AnswersAreReadFromTheQueueAndLogged)
{
    // An empty string is an answer too; only the third prompt finds the queue used up and fails.
    // Its prompt is still logged, but without the line end an answer adds.
    kohost::setDefaultInput(std::make_unique<kohost::KoEdQueueInput>(std::vector<std::wstring>{L"12", L""}));
    std::wstring line;
    ASSERT_TRUE(kohost::readAnswer(L"\nWidth: ", line));
    EXPECT_EQ(line, L"12");
    ASSERT_TRUE(kohost::readAnswer(L"\nDepth: ", line));
    EXPECT_EQ(line, L"");
    EXPECT_FALSE(kohost::readAnswer(L"\nHeight: ", line));
    EXPECT_EQ(kohost::outputLog(), L"\nWidth: 12\n\nDepth: \n\nHeight: ");
    kohost::KoHost::reset();
    EXPECT_EQ(kohost::outputLog(), L"");
}

} // namespace
