/*
 * Exercises the string class and its helpers: texts loaded by module and number, message
 * formatting, editing, splitting, unique lists and numbered names. The tests share only the module
 * name, whose strings must already be registered when they run. Failed loads and lookups are
 * checked for what they leave in the output as well as for their result.
 */
#include "OxaRmCString.h"
#include "OxaRmCStringArray.h"
#include "OxaRmStrings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const wchar_t* kMod = L"OxaTest70";

TEST(OxaRmStrings, NumberedStringsLoadFromTheEmbeddedFile)
{
    ASSERT_TRUE(OxaRm::isModuleRegistered(kMod));
    OxaRmCString s(kMod, 100, true);
    EXPECT_EQ(s, L"Plain text");
    EXPECT_EQ(OxaRmCString(kMod, 102), L"Line one\nLine two\t(tab) \\ done");

    // The string starts with text so that the check after the failed load shows it was cleared,
    // not merely left alone.
    OxaRmCString missing(L"keep");
    EXPECT_FALSE(missing.LoadString(kMod, 999));
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_FALSE(missing.LoadString(L"NoSuchModule", 100));
    EXPECT_TRUE(OxaRmCString(L"NoSuchModule", 100).IsEmpty());
}

TEST(OxaRmStrings, MalformedLinesAreReportedAndSkipped)
{
    std::vector<OxaRm::StringFileError> errors;
    auto m = OxaRm::parseStrings("1\tone\nx2\tbad\n\n# note\n3 no tab\n1\tagain\n4\t\xC3\xA4\r\n", &errors);
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1], L"one");
    EXPECT_EQ(m[4], L"\u00e4");
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].line, 2);
    EXPECT_EQ(errors[1].line, 5);
    EXPECT_EQ(errors[2].line, 6); // the duplicate keeps the first text
}

TEST(OxaRmCString, FormatMessageInsertsArgumentsByNumber)
{
    OxaRmCString s;
    ASSERT_TRUE(s.FormatMessage(kMod, 101, L"W-12", L"A-WALL"));
    EXPECT_EQ(s, L"Wall W-12 on layer A-WALL");
    ASSERT_TRUE(s.FormatMessage(kMod, 103, 3, 7, L"x%sy", 12.345));
    EXPECT_EQ(s, L"3 of 7: x%sy at 12.35%"); // user text is never a format
    ASSERT_TRUE(s.FormatMessage(kMod, 104, L"one", L"two"));
    EXPECT_EQ(s, L"two before one, one again");
    // A percent pair in an argument is the user's text, not the message's escape.
    ASSERT_TRUE(s.FormatMessage(kMod, 101, L"50%%_A", L"%%%"));
    EXPECT_EQ(s, L"Wall 50%%_A on layer %%%");
    ASSERT_TRUE(s.FormatMessage(kMod, 103, 1, 2, L"%%", 0.5));
    EXPECT_EQ(s, L"1 of 2: %% at 0.50%");
    // Read from the left, %% gives one percent sign, %1 inserts the two of the argument untouched,
    // and the last %% gives one more: four in all.
    ASSERT_TRUE(s.FormatMessageText(L"%%%1%%", L"%%"));
    EXPECT_EQ(s, L"%%%%");
    EXPECT_FALSE(s.FormatMessage(kMod, 12345, L"x"));
    EXPECT_TRUE(s.IsEmpty());
}

TEST(OxaRmCString, FormatTakesWideStrings)
{
    OxaRmCString s;
    s.Format(L"%s_%d", L"Ebene", 3);
    EXPECT_EQ(s, L"Ebene_3");
    s.Format(L"~%d", -4);
    EXPECT_EQ(s, L"~-4");
    s.AppendFormat(L" %.2f", 1.005);
    EXPECT_EQ(s.Left(3), L"~-4");
}

TEST(OxaRmCString, EditingFunctions)
{
    OxaRmCString s(L"a/b/c/");
    // The limit of 2 leaves the third slash, which the next call without a limit replaces.
    EXPECT_EQ(s.Replace(L"/", L"\\", 2), 2);
    EXPECT_EQ(s, L"a\\b\\c/");
    EXPECT_EQ(s.Replace(L"/", L"\\"), 1);
    s.removeBackslash();
    EXPECT_EQ(s, L"a\\b\\c");
    // A lone backslash is kept, unlike a trailing one after other text.
    EXPECT_EQ(OxaRmCString(L"\\").removeBackslash(), L"\\");

    OxaRmCString r(L"x y  z ");
    // Two spaces go, counted from the left: the one after x and the first of the pair after y.
    EXPECT_EQ(r.Remove(L' ', 2), 2);
    EXPECT_EQ(r, L"xy z ");
    EXPECT_EQ(r.TrimRight(), L"xy z");
    EXPECT_EQ(OxaRmCString(L"\t pad \n").Trim(), L"pad");
    EXPECT_EQ(OxaRmCString(L"Layer").CompareNoCase(L"LAYER"), 0);
    EXPECT_LT(OxaRmCString(L"Lay").CompareNoCase(L"LAYER"), 0);
    EXPECT_EQ(OxaRmCString(L"abc").Mid(1, 99), L"bc");
    EXPECT_EQ(OxaRmCString(L"abc").Right(5), L"abc");
    EXPECT_EQ(OxaRmCString(L'-', 3), L"---");
    EXPECT_EQ(OxaRmCString(L"abc").Find(L'c', 9), -1);
}

TEST(OxaRmCString, ExtractDelimitedItems)
{
    // An empty item between delimiters, or an empty text at index 0, is found; an index past the
    // end or below zero is not. In both cases the stale output must be overwritten.
    struct Case {
        const wchar_t* text;
        const wchar_t* delim;
        int index;
        bool ok;
        const wchar_t* item;
    } cases[] = {
        {L"Yes/No/Cancel", L"/", 0, true, L"Yes"},  {L"Yes/No/Cancel", L"/", 2, true, L"Cancel"},
        {L"Yes/No/Cancel", L"/", 3, false, L""},    {L"a//b", L"/", 1, true, L""},
        {L"", L"/", 0, true, L""},                  {L"one", L"/", 1, false, L""},
        {L"k1 _ g1", L" _ ", 1, true, L"g1"},       {L"x", L"/", -1, false, L""},
    };
    for (const Case& c : cases) {
        OxaRmCString item(L"stale");
        EXPECT_EQ(OxaRmCString(c.text).extract(item, c.index, c.delim), c.ok) << c.text << " " << c.index;
        EXPECT_EQ(item, c.item) << c.text << " " << c.index;
    }
}

TEST(OxaRmCStringArray, UniqueAddsAndLookups)
{
    OxaRmCStringArray a;
    EXPECT_EQ(a.addUnique(L"Wall"), 0);
    EXPECT_EQ(a.addUnique(L"WALL", true), 0);
    EXPECT_EQ(a.addUnique(L"WALL", false), 1);
    EXPECT_TRUE(a.contains(L"wall", true));
    EXPECT_FALSE(a.contains(L"wall", false));
    // The count may exceed what is there: five are asked for and the two present go.
    a.RemoveAt(0, 5);
    EXPECT_TRUE(a.IsEmpty());
}

TEST(OxaIncrementingString, CandidatesUntilTheLimit)
{
    // The bare name comes first, then numbers from 2 up to the limit of 3, after which next fails.
    OxaIncrementingString inc(L"Door", 0, 2, 3);
    OxaRmCString s;
    ASSERT_TRUE(inc.next(s));
    EXPECT_EQ(s, L"Door");
    ASSERT_TRUE(inc.next(s));
    EXPECT_EQ(s, L"Door2");
    ASSERT_TRUE(inc.next(s));
    EXPECT_EQ(s, L"Door3");
    EXPECT_FALSE(inc.next(s));
    EXPECT_EQ(OxaIncrementingString(L"Door", 2).candidate(1), L"Door (2)");
}

} // namespace
