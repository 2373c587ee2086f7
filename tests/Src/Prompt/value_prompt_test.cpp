// The newer family's value prompts driven through the command line: each reply kind with the
// status, the value and the lines printed.
#include "Prompt/OxaUiPrAngle.h"
#include "Prompt/OxaUiPrDist.h"
#include "Prompt/OxaUiPrDouble.h"
#include "Prompt/OxaUiPrInt.h"
#include "Prompt/OxaUiPrKeyWord.h"
#include "Prompt/OxaUiPrPoint.h"
#include "Prompt/OxaUiPrString.h"
#include "ModuleSession.h"
#include "Utils/OxauVariables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Replies = std::vector<std::wstring>;

class ValuePromptTest : public ModuleSession {
protected:
    // Angles are typed and shown in degrees but held in radians; deg(90) is about 1.5708.
    double deg(double d) const { return d * std::numbers::pi / 180.0; }
};

TEST_F(ValuePromptTest, DistanceWithDefaultAnswersEveryReplyKind)
{
    struct Case {
        Replies replies;
        bool allowModeless;
        OxaUiPr::Status status;
        // Compared for eOk alone; the 0.0 in the other rows is a filler and says nothing about
        // what value() returns.
        double value;
        // The global keyword is expected whichever form was typed: "b", "Breite" and "_Width" all
        // give "Width".
        const wchar_t* picked;
        int firstLines; // "\nLength <2.5000>: " printed
        int retryLines; // "\rLength <2.5000>: " printed
    } cases[] = {
        {{L"4"}, false, OxaUiPr::eOk, 4.0, L"", 1, 0},
        {{L""}, false, OxaUiPr::eOk, 2.5, L"", 1, 0},
        {{L"b"}, false, OxaUiPr::eKeyWord, 0.0, L"Width", 1, 0},
        {{L"Breite"}, false, OxaUiPr::eKeyWord, 0.0, L"Width", 1, 0},
        {{L"_Width"}, false, OxaUiPr::eKeyWord, 0.0, L"Width", 1, 0},
        {{L"^C"}, false, OxaUiPr::eCancel, 0.0, L"", 1, 0},
        {{L"~modeless", L"3"}, false, OxaUiPr::eOk, 3.0, L"", 1, 1},
        {{L"~modeless", L"~modeless", L""}, false, OxaUiPr::eOk, 2.5, L"", 1, 2},
        {{L"~modeless"}, true, OxaUiPr::eModeless, 0.0, L"", 1, 0},
        // Type 3 refuses zero and negative values in the host, which asks again.
        {{L"-1", L"0", L"6"}, false, OxaUiPr::eOk, 6.0, L"", 3, 0},
        {{}, false, OxaUiPr::eCancel, 0.0, L"", 1, 0},
    };
    // A new prompt for each row, since a picked keyword would otherwise stay on from the row
    // before.
    for (const Case& c : cases) {
        OxaUiPrDistDef p(L"Length", L"Breite _ Width", OxaUiPrDist::kPositive, 2.5, nullptr);
        // Decides what an interruption does: allowed, it ends the prompt with eModeless; not
        // allowed, the prompt asks again.
        p.m_allowModeless = c.allowModeless;
        replies(c.replies);
        // The row without replies stands for the end of the input, and front() on an empty vector
        // is undefined, so it gets a label of its own.
        std::wstring what = c.replies.empty() ? L"(end)" : c.replies.front();
        EXPECT_EQ(p.go(), c.status) << what;
        if (c.status == OxaUiPr::eOk) {
            EXPECT_DOUBLE_EQ(p.value(), c.value) << what;
        }
        EXPECT_STREQ(p.keyWordPicked(), c.picked) << what;
        // The two counts separate the reasons for asking again. The host's refusal starts a new
        // line, so -1, 0, 6 gives 3 and 0; an interruption returns to the same line, so two of
        // them and Enter give 1 and 2.
        EXPECT_EQ(occurrences(L"\nLength <2.5000>: "), c.firstLines) << what;
        EXPECT_EQ(occurrences(L"\rLength <2.5000>: "), c.retryLines) << what;
    }
}

TEST_F(ValuePromptTest, DistanceDefaultTextAndTrailingBlank)
{
    // The given text replaces the formatted number in the brackets, while Enter still yields the
    // number 1.0. The blank at the end of the message is not doubled before the bracket.
    OxaUiPrDistDef given(L"Offset ", nullptr, OxaUiPrDist::kAnyDist, 1.0, L"one unit");
    replies({L""});
    EXPECT_EQ(given.go(), OxaUiPr::eOk);
    EXPECT_EQ(occurrences(L"\nOffset <one unit>: "), 1);
    EXPECT_DOUBLE_EQ(given.value(), 1.0);

    // Even with no message the blank before the bracket is printed.
    OxaUiPrDistDef empty(L"", nullptr, OxaUiPrDist::kAnyDist, 1.0, L"x");
    replies({L""});
    empty.go();
    EXPECT_EQ(occurrences(L"\n <x>: "), 1);
}

TEST_F(ValuePromptTest, DistanceChecksRefuseWithTheirMessageAndAskAgain)
{
    struct Case {
        OxaUiPrDist::DistType type;
        double a, b;    // range, or the limit in a
        bool safeGuard; // safeguard range [0, 100] in use
        Replies replies;
        double value;
        // One number for each refused reply, in order: 11 and 0.5 both miss the range 1 to 10,
        // hence 11881 twice, and the bound 10 itself is accepted.
        std::vector<int> refusals;
        // Arguments of the last refusal. A limit of 0 has a message of its own without arguments
        // (11879, 11880); another limit is named in it with four decimals.
        std::vector<std::wstring> args;
    } cases[] = {
        {OxaUiPrDist::kNotBelow, 0, 0, false, {L"-1", L"2"}, 2, {11879}, {}},
        {OxaUiPrDist::kNotBelow, 1, 0, false, {L"0.5", L"1"}, 1, {11877}, {L"1.0000"}},
        {OxaUiPrDist::kNotAbove, 0, 0, false, {L"1", L"-1"}, -1, {11880}, {}},
        {OxaUiPrDist::kNotAbove, 2, 0, false, {L"3", L"2"}, 2, {11878}, {L"2.0000"}},
        {OxaUiPrDist::kInRange,
         1,
         10,
         false,
         {L"11", L"0.5", L"10"},
         10,
         {11881, 11881},
         {L"1.0000", L"10.0000"}},
        {OxaUiPrDist::kInRange, 1, 200, true, {L"150", L"50"}, 50, {11883}, {L"0.0000", L"100.0000"}},
        {OxaUiPrDist::kAnyDist, 0, 0, true, {L"-3", L"100"}, 100, {11883}, {L"0.0000", L"100.0000"}},
        {OxaUiPrDist::kAnyDist, 0, 0, false, {L"150"}, 150, {}, {}},
    };
    for (const Case& c : cases) {
        OxaUiPrDist p(L"Length", nullptr, c.type);
        // The limit is set for kAnyDist too, where it has no effect: 150 is accepted although the
        // limit is 0.
        if (c.type == OxaUiPrDist::kInRange)
            p.setRange(c.a, c.b);
        else
            p.setLimit(c.a);
        // The safeguard range is set in every row, and the flag alone puts it to use. It comes on
        // top of the type's own check: 150 lies within 1 to 200 but outside 0 to 100, so it is
        // refused with 11883.
        p.setSafeGuardRange(0, 100);
        p.setUseSafeGuard(c.safeGuard);
        replies(c.replies);
        EXPECT_EQ(p.go(), OxaUiPr::eOk) << c.replies.front();
        EXPECT_DOUBLE_EQ(p.value(), c.value) << c.replies.front();
        EXPECT_EQ(numbers(), c.refusals) << c.replies.front();
        // Guarded because back() needs at least one element, and the last row expects no refusal.
        if (!c.refusals.empty()) {
            EXPECT_EQ(argsOf(c.refusals.back()), c.args) << c.replies.front();
        }
        // A refused value asks again on a new line.
        EXPECT_EQ(occurrences(L"\nLength: "), static_cast<int>(c.replies.size())) << c.replies.front();
    }
}

TEST_F(ValuePromptTest, EmptyRepliesOfPlainPrompts)
{
    // Allow none lets the host take the empty reply, which still ends the distance with 0.
    OxaUiPrDist dist(L"Length", nullptr, OxaUiPrDist::kAnyDist);
    dist.setAllowNone(true);
    replies({L""});
    // Compare the point prompt below, which ends the same empty reply with eNone.
    EXPECT_EQ(dist.go(), OxaUiPr::eCancel);
    EXPECT_EQ(occurrences(L"\nLength: "), 1);

    // Without it the host refuses the empty reply and asks again.
    OxaUiPrDist strict(L"Length", nullptr, OxaUiPrDist::kAnyDist);
    replies({L"", L"7"});
    EXPECT_EQ(strict.go(), OxaUiPr::eOk);
    EXPECT_DOUBLE_EQ(strict.value(), 7.0);
    // One line for the refused empty reply and one for the 7.
    EXPECT_EQ(occurrences(L"\nLength: "), 2);

    OxaUiPrPoint pt(L"Point", nullptr);
    pt.setAllowNone(true);
    replies({L""});
    EXPECT_EQ(pt.go(), OxaUiPr::eNone);
}

TEST_F(ValuePromptTest, IntegersWithRangeAndDefault)
{
    struct Case {
        bool withDefault;
        Replies replies;
        OxaUiPr::Status status;
        int value;
        std::vector<int> refusals;
    } cases[] = {
        {false, {L"1"}, OxaUiPr::eOk, 1, {}},
        {false, {L"10"}, OxaUiPr::eOk, 10, {}},
        {false, {L"11", L"5"}, OxaUiPr::eOk, 5, {11882}},
        {false, {L"C"}, OxaUiPr::eKeyWord, 0, {}},
        {false, {L"~modeless", L"2"}, OxaUiPr::eOk, 2, {}},
        {true, {L""}, OxaUiPr::eOk, 9, {}},
        {true, {L"0", L"3"}, OxaUiPr::eOk, 3, {11882}},
        {true, {L"^C"}, OxaUiPr::eCancel, 0, {}},
    };
    for (const Case& c : cases) {
        // Both prompts are built, but the range and the replies go to the chosen one only.
        OxaUiPrIntDef def(L"Count", L"Center", OxaUiPrInt::kInRange, 9);
        OxaUiPrInt plain(L"Count", L"Center", OxaUiPrInt::kInRange);
        // The conditional binds a base reference to the derived object without copying it, so go()
        // still has to answer Enter with the default 9 when called through the base class.
        OxaUiPrInt& p = c.withDefault ? def : plain;
        // Both ends belong to the range: 1 and 10 are accepted, 0 and 11 are refused with 11882.
        p.setRange(1, 10);
        replies(c.replies);
        EXPECT_EQ(p.go(), c.status) << c.replies.front();
        if (c.status == OxaUiPr::eOk) {
            EXPECT_EQ(p.value(), c.value) << c.replies.front();
        }
        EXPECT_EQ(numbers(), c.refusals) << c.replies.front();
        if (!c.refusals.empty()) {
            EXPECT_EQ(argsOf(11882), (std::vector<std::wstring>{L"1", L"10"}));
        }
        const wchar_t* first = c.withDefault ? L"\nCount <9>: " : L"\nCount: ";
        // At least once, because a refused value may print the line again.
        EXPECT_GE(occurrences(first), 1) << c.replies.front();
    }
    // A default prompt interrupted asks again on the same line.
    OxaUiPrIntDef def(L"Count", nullptr, OxaUiPrInt::kAnyInt, 4);
    replies({L"~modeless", L""});
    EXPECT_EQ(def.go(), OxaUiPr::eOk);
    EXPECT_EQ(occurrences(L"\rCount <4>: "), 1);
}

TEST_F(ValuePromptTest, TypeBitsReachTheHost)
{
    // Zero and negative refusals are the host's: it asks again without a message of ours.
    OxaUiPrInt nonZero(L"N", nullptr, OxaUiPrInt::kNonZero);
    // Zero is refused and -2 accepted: this type rules out zero, not negative values.
    replies({L"0", L"-2"});
    EXPECT_EQ(nonZero.go(), OxaUiPr::eOk);
    EXPECT_EQ(nonZero.value(), -2);

    OxaUiPrDouble positive(L"R", nullptr, OxaUiPrDouble::kPositive);
    replies({L"-1", L"0", L"0.25"});
    EXPECT_EQ(positive.go(), OxaUiPr::eOk);
    EXPECT_DOUBLE_EQ(positive.value(), 0.25);
    // One line for each reply: -1 and 0 are sent back, 0.25 is taken.
    EXPECT_EQ(occurrences(L"\nR: "), 3);

    // Angle type 1: zero and the empty reply refused (bits 2 and 1).
    OxaUiPrAngle angle(L"Angle", nullptr, OxaUiPrAngle::kNonZero);
    replies({L"0", L"", L"90"});
    EXPECT_EQ(angle.go(), OxaUiPr::eOk);
    // Compared with a tolerance, as the typed degrees were converted to radians on the way.
    EXPECT_NEAR(angle.value(), deg(90), 1e-12);
    EXPECT_EQ(occurrences(L"\nAngle: "), 3);
    // No message of the module appears, which shows that the refusals came from the host.
    EXPECT_TRUE(numbers().empty());
}

TEST_F(ValuePromptTest, RealsAndAnglesCheckTheirRanges)
{
    OxaUiPrDoubleDef real(L"Scale", nullptr, OxaUiPrDouble::kInRange, 1.5);
    real.setRange(1, 2);
    // 3 is outside 1 to 2 and is refused; Enter then takes the default 1.5 instead of the refused
    // value.
    replies({L"3", L""});
    EXPECT_EQ(real.go(), OxaUiPr::eOk);
    EXPECT_DOUBLE_EQ(real.value(), 1.5);
    EXPECT_EQ(numbers(), std::vector<int>{11881});
    EXPECT_EQ(occurrences(L"\nScale <1.5000>: "), 2);

    OxaUiPrDouble guarded(L"Factor", nullptr, OxaUiPrDouble::kAnyDouble);
    guarded.setSafeGuardRange(-1, 1);
    guarded.setUseSafeGuard(true);
    // 5 is outside the safeguard range -1 to 1. The type itself sets no bound, so this check alone
    // refuses it.
    replies({L"5", L"0.5"});
    EXPECT_EQ(guarded.go(), OxaUiPr::eOk);
    EXPECT_EQ(numbers(), std::vector<int>{11883});

    OxaUiPrAngleDef angle(L"Rotation", nullptr, OxaUiPrAngle::kInRange, deg(45));
    // The range is given in radians, yet the refusal below names its ends as 0 and 90 and the
    // prompt line shows the default as 45.
    angle.setRange(0, deg(90));
    replies({L"120", L""});
    EXPECT_EQ(angle.go(), OxaUiPr::eOk);
    EXPECT_NEAR(angle.value(), deg(45), 1e-12);
    EXPECT_EQ(numbers(), std::vector<int>{11881});
    EXPECT_EQ(argsOf(11881), (std::vector<std::wstring>{L"0", L"90"}));
    EXPECT_EQ(occurrences(L"\nRotation <45>: "), 2);

    // With a base point the reply may be a point: 0,5 lies straight above the origin, which gives
    // 90 degrees.
    OxaUiPrAngle plain(L"Direction", nullptr, OxaUiPrAngle::kAnyAngle, KoGePoint3d(0, 0, 0));
    replies({L"0,5"});
    EXPECT_EQ(plain.go(), OxaUiPr::eOk);
    EXPECT_NEAR(plain.value(), deg(90), 1e-12);
}

TEST_F(ValuePromptTest, PointsBecomeLastPointAndCornersAreTaken)
{
    OxaUiPrPoint p(L"Start", L"Close");
    replies({L"3,4"});
    EXPECT_EQ(p.go(), OxaUiPr::eOk);
    EXPECT_EQ(p.value(), KoGePoint3d(3, 4, 0));
    KoGePoint3d last;
    // An accepted point is also written to the host's variable, where later relative input can
    // start from it.
    ASSERT_EQ(Oxau::getSysVar(L"LASTPOINT", last), Kova::eOk);
    EXPECT_EQ(last, KoGePoint3d(3, 4, 0));

    OxaUiPrPoint rel(L"Next", nullptr, KoGePoint3d(3, 4, 0));
    // Relative to 3,4, so adding 1,1 gives 4,5.
    replies({L"@1,1"});
    EXPECT_EQ(rel.go(), OxaUiPr::eOk);
    EXPECT_EQ(rel.value(), KoGePoint3d(4, 5, 0));

    OxaUiPrPoint kw(L"Start", L"Close");
    replies({L"c"});
    EXPECT_EQ(kw.go(), OxaUiPr::eKeyWord);
    EXPECT_TRUE(kw.isKeyWordPicked(L"Close"));

    OxaUiPrCorner corner(L"Other corner", nullptr, KoGePoint3d(0, 0, 0));
    // The corner prompt does not allow none, so the empty reply is refused and the line is printed
    // a second time.
    replies({L"", L"5,6"});
    EXPECT_EQ(corner.go(), OxaUiPr::eOk);
    EXPECT_EQ(corner.value(), KoGePoint3d(5, 6, 0));
    EXPECT_EQ(occurrences(L"\nOther corner: "), 2);
}

TEST_F(ValuePromptTest, KeywordPromptsAnswerTheGlobalKeywordAsTheirValue)
{
    struct Case {
        bool withDefault;
        bool allowNone;
        Replies replies;
        OxaUiPr::Status status;
        const wchar_t* picked;
    } cases[] = {
        {false, false, {L"R"}, OxaUiPr::eOk, L"Right"},
        {false, false, {L"links"}, OxaUiPr::eOk, L"Left"},
        {false, true, {L""}, OxaUiPr::eNone, L""},
        {false, false, {L"", L"Rechts"}, OxaUiPr::eOk, L"Right"},
        {false, false, {L"up", L"^C"}, OxaUiPr::eCancel, L""},
        {true, false, {L""}, OxaUiPr::eOk, L"Left"},
        {true, false, {L"r"}, OxaUiPr::eOk, L"Right"},
        {true, false, {L"~modeless", L""}, OxaUiPr::eOk, L"Left"},
    };
    for (const Case& c : cases) {
        // The default is given twice: the global "Left" is what value() returns, the local "Links"
        // is what the brackets show.
        OxaUiPrKeyWordDef def(L"Side", L"Links Rechts _ Left Right", L"Left", L"Links");
        OxaUiPrKeyWord plain(L"Side", L"Links Rechts _ Left Right");
        OxaUiPrKeyWord& p = c.withDefault ? def : plain;
        // Without it the empty reply of a plain prompt is asked again; with a default, Enter
        // yields the default even though none is not allowed.
        p.setAllowNone(c.allowNone);
        replies(c.replies);
        // A keyword is the value of this prompt, so picking one ends it with eOk and not with the
        // eKeyWord of the number prompts. "up" matches no keyword and is asked again, until ^C
        // ends the row.
        EXPECT_EQ(p.go(), c.status) << c.replies.front();
        EXPECT_STREQ(p.value(), c.picked) << c.replies.front();
    }
    OxaUiPrKeyWordDef def(L"Side", L"Links Rechts _ Left Right", L"Left", L"Links");
    replies({L""});
    def.go();
    EXPECT_EQ(occurrences(L"\nSide <Links>: "), 1);
}

TEST_F(ValuePromptTest, StringPromptsTakeTextAndNoKeywords)
{
    struct Case {
        bool allowSpaces;
        const wchar_t* def; // null: no default
        const wchar_t* reply;
        const wchar_t* value;
        const wchar_t* line;
    } cases[] = {
        {true, nullptr, L"two words", L"two words", L"\nName: "},
        {true, nullptr, L"", L"", L"\nName: "},
        {true, L"Wall", L"", L"Wall", L"\nName <Wall>: "},
        {true, L"Wall", L"Door", L"Door", L"\nName <Wall>: "},
    };
    for (const Case& c : cases) {
        // Built for the rows without a default too, where an empty text stands in so that the
        // constructor gets no null pointer; the plain prompt is the one that runs.
        OxaUiPrStringDef def(L"Name", c.def ? c.def : L"", c.allowSpaces);
        OxaUiPrString plain(L"Name", c.allowSpaces);
        OxaUiPrString& p = c.def ? def : plain;
        replies({c.reply});
        // An empty text is a valid answer here: even without a default, Enter ends with eOk and
        // not with eNone.
        EXPECT_EQ(p.go(), OxaUiPr::eOk) << c.reply;
        EXPECT_EQ(p.value(), c.value) << c.reply;
        EXPECT_EQ(occurrences(c.line), 1) << c.reply;
    }
    // Without spaces a blank ends the text; the rest answers the next request.
    OxaUiPrString word(L"Name", false);
    OxaUiPrString rest(L"More", false);
    // One reply feeds both prompts, so nothing may be queued between the two calls: the first
    // takes "two" and leaves "words" for the second.
    replies({L"two words"});
    EXPECT_EQ(word.go(), OxaUiPr::eOk);
    EXPECT_EQ(rest.go(), OxaUiPr::eOk);
    EXPECT_EQ(word.value(), L"two");
    EXPECT_EQ(rest.value(), L"words");

    OxaUiPrString s(L"Name", true);
    // Refused with status 2 and without any effect: the keyword list stays empty, as the next
    // check shows.
    EXPECT_EQ(s.setKeyWords(L"A B"), static_cast<Kova::ErrorStatus>(2));
    EXPECT_EQ(s.keyWords(), L"");
    EXPECT_STREQ(s.keyWordPicked(), L"");
    // No keyword picked is not the same as the empty keyword picked, even though keyWordPicked
    // returns an empty string.
    EXPECT_FALSE(s.isKeyWordPicked(L""));
    replies({L"^C"});
    EXPECT_EQ(s.go(), OxaUiPr::eCancel);
}

TEST_F(ValuePromptTest, RepliesLongerThanTheirRoomAreRefusedNotCut)
{
    // Longer than a reply may be. It must be refused as a whole and asked again, because a
    // shortened text would pass for what was typed.
    const std::wstring huge(600, L'x');
    OxaUiPrString text(L"Name", true);
    replies({huge, L"short"});
    EXPECT_EQ(text.go(), OxaUiPr::eOk);
    EXPECT_EQ(text.value(), L"short");
    EXPECT_EQ(occurrences(L"\nName: "), 2);

    OxaUiPrStringDef def(L"Name", L"Hall", true);
    // The refused reply does not count as empty: the default comes from the Enter that follows.
    replies({huge, L""});
    EXPECT_EQ(def.go(), OxaUiPr::eOk);
    EXPECT_EQ(def.value(), L"Hall");

    // A keyword as long as the room allows still comes back whole.
    const std::wstring longWord(500, L'K');
    OxaUiPrKeyWord kw(L"Option", longWord.c_str());
    replies({longWord});
    EXPECT_EQ(kw.go(), OxaUiPr::eOk);
    EXPECT_EQ(std::wstring(kw.value()), longWord);
}

TEST_F(ValuePromptTest, PickedKeywordMatchesByPureKeywordExactly)
{
    OxaUiPrInt p(L"Count", nullptr, OxaUiPrInt::kAnyInt);
    EXPECT_EQ(p.keyWords(), L"");
    EXPECT_EQ(p.setKeyWords(L"Undo"), Kova::eOk);
    // The abbreviation is completed, so the picked keyword is "Undo" and not the typed "u".
    replies({L"u"});
    ASSERT_EQ(p.go(), OxaUiPr::eKeyWord);
    // The argument is a list of alternatives separated by bars, and one equal entry is enough. The
    // comparison respects case and takes no beginnings, so "undo" and "Und" fail below.
    EXPECT_TRUE(p.isKeyWordPicked(L"Undo|Undo last|undo"));
    EXPECT_FALSE(p.isKeyWordPicked(L"undo"));
    EXPECT_FALSE(p.isKeyWordPicked(L"Und"));
    // The message may be changed between two runs of the same prompt; the next line printed
    // already uses it.
    EXPECT_EQ(p.setMessage(L"Number"), Kova::eOk);
    replies({L"2"});
    EXPECT_EQ(p.go(), OxaUiPr::eOk);
    EXPECT_EQ(occurrences(L"\nNumber: "), 1);
    // The keyword of an earlier reply stays until the next keyword reply.
    EXPECT_STREQ(p.keyWordPicked(), L"Undo");
}

} // namespace
