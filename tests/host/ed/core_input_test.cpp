/*
 * Feeds queued lines to the command-line requests and checks the status, value and log text each
 * one produces. A request reads lines until one is acceptable: 5100 comes with a value, 5000
 * answers an empty line, -5005 reports a keyword and -5002 a cancel or the end of the input.
 * Refused lines are used up and the prompt is asked again, so many cases queue a bad line followed
 * by a good one or by ^C. Settings made with koedInitGet must come just before the request they
 * are meant for. Later tests watch the same traffic from outside, through an observer and through
 * a replacement input source.
 */
#include "HostSession.h"

#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdFileDialog.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdIo.h"
#include "ed/KoutPrintf.h"
#include "ed/KoEdSysVars.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

using Input = HostSession;

// One row of the table: the lines to type, the koedInitGet settings and the expected result. The
// value counts only when the status is 5100; in other rows it is a filler.
struct IntCase {
    std::vector<std::wstring> lines;
    int bits;
    const wchar_t* keywords;
    int status;
    int value;
};

TEST_F(Input, IntegerRequestsGiveEveryResult)
{
    // In the row refused three times, 40000 is a whole number and still not accepted, so the range
    // of an integer request ends below it.
    const IntCase cases[] = {
        {{L"42"}, 0, nullptr, 5100, 42},
        {{L" -7 "}, 0, nullptr, 5100, -7},
        {{L""}, 0, nullptr, 5000, 0},
        {{L"^C"}, 0, nullptr, -5002, 0},
        {{}, 0, nullptr, -5002, 0},                     // the input ends
        {{L"~modeless"}, 0, nullptr, 5027, 0},
        {{L"x", L"3.5", L"40000", L"5"}, 0, nullptr, 5100, 5}, // refused three times
        {{L"", L"2"}, 1, nullptr, 5100, 2},            // empty refused
        {{L"0", L"2"}, 2, nullptr, 5100, 2},           // zero refused
        {{L"-1", L"0"}, 4, nullptr, 5100, 0},          // negative refused
        {{L"sides"}, 0, L"Sides Center", -5005, 0},
        {{L"whatever"}, 128, L"Sides", -5005, 0},      // any text is a keyword reply
    };
    for (const IntCase& c : cases) {
        // A new queue for each row keeps unread lines of one case from answering the next.
        input() = kohost::KoEdQueueInput(c.lines);
        koedInitGet(c.bits, c.keywords);
        int v = 0;
        EXPECT_EQ(koedGetInt(L"\nNumber: ", &v), c.status) << testing::PrintToString(c.lines);
        if (c.status == 5100) {
            EXPECT_EQ(v, c.value) << testing::PrintToString(c.lines);
        }
        // An empty queue proves that the refused lines were read too: the row with x, 3.5, 40000
        // and 5 must use up all four.
        EXPECT_EQ(input().pending(), 0u) << testing::PrintToString(c.lines);
    }
}

TEST_F(Input, RefusalIsPrintedAndThePromptAskedAgain)
{
    answer({L"abc", L"4"});
    int v = 0;
    ASSERT_EQ(koedGetInt(L"\nHow many: ", &v), 5100);
    EXPECT_EQ(v, 4);
    const std::wstring& out = log();
    // Each search starts where the previous text was found, so the three checks prove the order as
    // well as the presence. The log holds the typed answer right after its prompt.
    size_t first = out.find(L"How many: abc");
    size_t refusal = out.find(L"Requires an integer", first);
    size_t again = out.find(L"How many: 4", refusal);
    EXPECT_NE(first, std::wstring::npos) << testing::PrintToString(out);
    EXPECT_NE(refusal, std::wstring::npos) << testing::PrintToString(out);
    EXPECT_NE(again, std::wstring::npos) << testing::PrintToString(out);
}

TEST_F(Input, InitGetAppliesToTheNextRequestOnly)
{
    answer({L"", L""});
    koedInitGet(1, nullptr);
    double v = 0;
    // The refused empty line is followed by another empty one: still refused, then the input ends.
    EXPECT_EQ(koedGetReal(L"R: ", &v), -5002);
    // No koedInitGet precedes this request, so the same empty line that was refused above now
    // gives 5000.
    answer({L""});
    EXPECT_EQ(koedGetReal(L"R: ", &v), 5000);
}

TEST_F(Input, PointsAbsoluteRelativeAndPolarSetLastPoint)
{
    // The order of the rows matters, because a leading @ counts from the point the previous row
    // left. From 10,20 the entry @5,5 gives 15,25, and @10<90 then goes 10 straight up to 15,35. A
    // lone @ repeats the last point, while 2<0 without @ is measured from the origin.
    struct Case {
        std::wstring line;
        double x, y, z;
    } cases[] = {
        {L"10,20", 10, 20, 0},
        {L"@5,5", 15, 25, 0},
        {L"@10<90", 15, 35, 0},
        {L"1,2,3", 1, 2, 3},
        {L"@", 1, 2, 3},
        {L"@1,1,1", 2, 3, 4},
        {L"2<0", 2, 0, 0},
    };
    for (const Case& c : cases) {
        answer({c.line});
        kods_point p{};
        ASSERT_EQ(koedGetPoint(nullptr, L"Point: ", p), 5100) << testing::PrintToString(c.line);
        EXPECT_NEAR(p[0], c.x, 1e-9) << testing::PrintToString(c.line);
        EXPECT_NEAR(p[1], c.y, 1e-9) << testing::PrintToString(c.line);
        EXPECT_NEAR(p[2], c.z, 1e-9) << testing::PrintToString(c.line);
        resbuf last{};
        ASSERT_EQ(koedGetVar(L"LASTPOINT", &last), 5100);
        EXPECT_EQ(last.restype, KoRt::kPoint3d);
        EXPECT_NEAR(last.resval.rpoint[0], c.x, 1e-9);
        EXPECT_NEAR(last.resval.rpoint[1], c.y, 1e-9);
    }
    // The ^C behind each malformed text ends the request once that text is refused. Had the text
    // been taken as a point, the status would be 5100 instead of -5002.
    for (const wchar_t* bad : {L"1", L"1,2,3,4", L"a,b", L"@<", L"1,,2"}) {
        answer({bad, L"^C"});
        kods_point p{};
        EXPECT_EQ(koedGetPoint(nullptr, L"Point: ", p), -5002) << testing::PrintToString(std::wstring(bad));
    }
}

TEST_F(Input, CornerNeedsItsBasePoint)
{
    kods_point base{1, 1, 0}, p{};
    answer({L"4,5"});
    EXPECT_EQ(koedGetCorner(base, L"Other corner: ", p), 5100);
    EXPECT_DOUBLE_EQ(p[0], 4);
    // Without a base point the request fails with -5001; no answer is queued for it.
    EXPECT_EQ(koedGetCorner(nullptr, L"Other corner: ", p), -5001);
}

TEST_F(Input, DistanceIsANumberOrTwoPoints)
{
    double d = 0;
    answer({L"12.5"});
    EXPECT_EQ(koedGetDist(nullptr, L"Distance: ", &d), 5100);
    EXPECT_DOUBLE_EQ(d, 12.5);
    answer({L"0,0", L"3,4"});
    EXPECT_EQ(koedGetDist(nullptr, L"Distance: ", &d), 5100);
    EXPECT_DOUBLE_EQ(d, 5);
    // With a base point one answer is enough: from 1,1 to 4,5 is 3 across and 4 up, so the
    // distance is 5.
    kods_point base{1, 1, 0};
    answer({L"4,5"});
    EXPECT_EQ(koedGetDist(base, L"Distance: ", &d), 5100);
    EXPECT_DOUBLE_EQ(d, 5);
    // The points differ by 2 in z alone, so the distance in the plane is 0.
    answer({L"0,0,0", L"0,0,2"});
    koedInitGet(64, nullptr); // in the plane only
    EXPECT_EQ(koedGetDist(nullptr, L"Distance: ", &d), 5100);
    EXPECT_DOUBLE_EQ(d, 0);
    // A cancel at the second point cancels the distance.
    answer({L"0,0", L"^C"});
    EXPECT_EQ(koedGetDist(nullptr, L"Distance: ", &d), -5002);
}

TEST_F(Input, AnglesFromNumbersAndPoints)
{
    // Typed angles are in degrees and results in radians. Given points, the angle is the direction
    // from the first, or from the base, to the second.
    double a = 0;
    answer({L"90"});
    EXPECT_EQ(koedGetOrient(nullptr, L"Angle: ", &a), 5100);
    EXPECT_NEAR(a, kPi / 2, 1e-12);
    kods_point base{0, 0, 0};
    answer({L"-1,0"});
    EXPECT_EQ(koedGetOrient(base, L"Angle: ", &a), 5100);
    EXPECT_NEAR(a, kPi, 1e-12);
    // Straight down comes back as 3π/2 and not as -π/2: results run counterclockwise from zero.
    answer({L"0,0", L"0,-5"});
    EXPECT_EQ(koedGetOrient(nullptr, L"Angle: ", &a), 5100);
    EXPECT_NEAR(a, 3 * kPi / 2, 1e-12);

    // With the base angle at north the two requests differ by it.
    resbuf rb{};
    rb.restype = KoRt::kReal;
    rb.resval.rreal = kPi / 2;
    ASSERT_EQ(koedSetVar(L"ANGBASE", &rb), 5100);
    // A typed 0 means the direction of ANGBASE. koedGetOrient adds the base and gives π/2, while
    // koedGetAngle gives the angle relative to the base, which is 0.
    answer({L"0", L"0"});
    EXPECT_EQ(koedGetOrient(nullptr, L"Angle: ", &a), 5100);
    EXPECT_NEAR(a, kPi / 2, 1e-12);
    EXPECT_EQ(koedGetAngle(nullptr, L"Angle: ", &a), 5100);
    EXPECT_NEAR(a, 0, 1e-12);
}

TEST_F(Input, KeywordsByWordOrCapitalsAndTheGlobalForm)
{
    // The capitals of a keyword are its abbreviation, whatever the case typed: lt stands for
    // LType, but LA is not enough for Layer, whose only capital is L. Names after the lone
    // underscore are the global forms, matched by position, so Non reports No. A typed leading
    // underscore looks among the global names.
    struct Case {
        const wchar_t* keywords;
        std::wstring typed;
        int status;
        const wchar_t* global;
    } cases[] = {
        {L"Yes No", L"yes", -5005, L"Yes"},
        {L"Yes No", L"N", -5005, L"No"},
        {L"eXit Undo", L"x", -5005, L"eXit"},
        {L"LType Layer", L"lt", -5005, L"LType"},
        {L"LType Layer", L"LA", 5100, nullptr},        // not an abbreviation: refused, then the number
        {L"Oui Non _ Yes No", L"non", -5005, L"No"},
        {L"Oui Non _ Yes No", L"_Yes", -5005, L"Yes"},
        {L"Oui Non _ Yes No", L"_Oui", 5100, nullptr}, // the global form names globals only
        {L"List ? _ List ?", L"?", -5005, L"?"},
        {L" _ ", L"x", 5100, nullptr},
    };
    for (const Case& c : cases) {
        // The spare 1 answers the request in rows where the typed text is refused, which is why
        // those rows expect 5100.
        answer({c.typed, L"1"});
        koedInitGet(0, c.keywords);
        int v = 0;
        EXPECT_EQ(koedGetInt(L"Option: ", &v), c.status) << testing::PrintToString(c.typed);
        if (c.status == -5005) {
            wchar_t kw[512];
            ASSERT_EQ(koedGetInput(kw), 5100);
            EXPECT_EQ(std::wstring(kw), c.global) << testing::PrintToString(c.typed);
            // A keyword reply ends the request with the spare 1 still unread, so it is dropped
            // here.
            input() = kohost::KoEdQueueInput();
        }
    }
}

TEST_F(Input, KeywordRequestGivesTheGlobalKeyword)
{
    wchar_t kw[512] = L"";
    // The first answer matches nothing and is refused; o is the abbreviation of Oui, whose global
    // partner is Yes.
    answer({L"maybe", L"o"});
    koedInitGet(0, L"Oui Non _ Yes No");
    EXPECT_EQ(koedGetKword(L"Sure? ", kw), 5100);
    EXPECT_EQ(std::wstring(kw), L"Yes");
    EXPECT_NE(log().find(L"Invalid option keyword"), std::wstring::npos);
    answer({L""});
    koedInitGet(0, L"Yes No");
    EXPECT_EQ(koedGetKword(L"Sure? ", kw), 5000);
    // Without keywords there is nothing to ask.
    EXPECT_EQ(koedGetKword(L"Sure? ", kw), -5001);
}

TEST_F(Input, StringsWithAndWithoutBlanks)
{
    wchar_t s[512];
    answer({L"two words"});
    EXPECT_EQ(koedGetString(1, L"Text: ", s), 5100);
    EXPECT_EQ(std::wstring(s), L"two words");
    // A blank ends the text; what follows answers the next request.
    answer({L"first second"});
    EXPECT_EQ(koedGetString(0, L"Name: ", s), 5100);
    EXPECT_EQ(std::wstring(s), L"first");
    EXPECT_EQ(koedGetString(0, L"Name: ", s), 5100);
    EXPECT_EQ(std::wstring(s), L"second");
    // For a string request an empty line is a valid answer: 5100 with empty text, where a number
    // request gives 5000.
    answer({L""});
    EXPECT_EQ(koedGetString(1, L"Text: ", s), 5100);
    EXPECT_EQ(std::wstring(s), L"");
    // Four characters include the terminator, so toolong is refused whole rather than cut, and the
    // next line is read.
    wchar_t tiny[4];
    answer({L"toolong", L"ok"});
    EXPECT_EQ(koedGetString(1, L"Text: ", tiny, 4), 5100);
    EXPECT_EQ(std::wstring(tiny), L"ok");
}

TEST_F(Input, ObserversSeeEventsAndRequests)
{
    // Writes each call down as text so that the whole sequence can be compared at once. The result
    // of inputEvent tells the host whether the event was handled; here only move is.
    struct Watch : kohost::KoEdInputObserver {
        std::vector<std::wstring> seen;
        void beginRequest(kohost::KoEdRequest, const wchar_t* prompt, const double*) override
        {
            seen.push_back(L"begin " + std::wstring(prompt));
        }
        void endRequest(kohost::KoEdRequest, int status, const resbuf* v, const wchar_t*) override
        {
            seen.push_back(L"end " + std::to_wstring(status) + (v ? L" value" : L""));
        }
        bool inputEvent(const kohost::KoEdEvent& e) override
        {
            seen.push_back(L"event " + e.name + L" " + e.args);
            return e.name == L"move";
        }
    } watch;
    kohost::addInputObserver(&watch);
    answer({L"~move 1,2", L"~dialog 7", L"3,4"});
    kods_point p{};
    EXPECT_EQ(koedGetPoint(nullptr, L"P: ", p), 5100);
    // The observer is a local object, so it is taken off before it goes out of scope.
    kohost::removeInputObserver(&watch);
    // There is one begin and one end, although the refused dialog event came between them.
    EXPECT_EQ(watch.seen, (std::vector<std::wstring>{L"begin P: ", L"event move 1,2", L"event dialog 7",
                                                     L"end 5100 value"}));
    EXPECT_NE(log().find(L"Invalid input"), std::wstring::npos); // the unhandled event was refused
}

} // namespace

namespace {

TEST_F(Input, LimitsAreCheckedWhenLimcheckIsOn)
{
    resbuf on{};
    on.restype = KoRt::kShort;
    on.resval.rint = 1;
    ASSERT_EQ(koedSetVar(L"LIMCHECK", &on), 5100);
    resbuf lim{};
    ASSERT_EQ(koedGetVar(L"LIMMAX", &lim), 5100);
    // The point lies one unit to the right of the upper limit, worked out from LIMMAX so that the
    // test does not depend on the drawing's size.
    std::wstring outside = std::to_wstring(lim.resval.rpoint[0] + 1) + L",0";
    kods_point p{};
    answer({outside, L"1,1"});
    EXPECT_EQ(koedGetPoint(nullptr, L"P: ", p), 5100);
    EXPECT_DOUBLE_EQ(p[0], 1);
    EXPECT_NE(log().find(L"outside the drawing limits"), std::wstring::npos);
    answer({outside});
    // Bit 8 lifts the limits check for this request, so the point refused above is now accepted.
    koedInitGet(8, nullptr);
    EXPECT_EQ(koedGetPoint(nullptr, L"P: ", p), 5100);
    EXPECT_DOUBLE_EQ(p[0], lim.resval.rpoint[0] + 1);
}

} // namespace

// A source that edits keys learns, for each line, what the request takes.
struct HintRecorder : kohost::KoEdInputSource {
    kohost::KoEdQueueInput answers;
    std::vector<kohost::KoEdRequestHint> seen;
    bool readLine(std::wstring& line) override
    {
        // The hint is taken before the line is read, while the request is still waiting, so there
        // is one entry for each line asked for.
        seen.push_back(kohost::currentRequestHint());
        return answers.readLine(line);
    }
};

TEST_F(Input, RequestsTellTheSourceWhereBlanksBelongAndWhatCompletes)
{
    auto owned = std::make_unique<HintRecorder>();
    // The document takes over the source in the next step, and this reference is then the way to
    // reach the recorder.
    HintRecorder& rec = *owned;
    curDoc()->setInputSource(std::move(owned));
    // The first four lines answer the four requests below in turn; QUIT is left for the command
    // loop and ends it.
    for (const wchar_t* l : {L"a b", L"name", L"D", L"C:/a folder/x.dwg", L"QUIT"})
        rec.answers.push(l);
    wchar_t s[64];
    ASSERT_EQ(koedGetString(1, L"Text: ", s), 5100);
    ASSERT_EQ(koedGetString(0, L"Name: ", s), 5100);
    koedInitGet(0, L"Diameter Radius");
    double r;
    ASSERT_EQ(koedGetReal(L"Radius [Diameter/Radius]: ", &r), KoRes::kKeyword);
    resbuf* file = nullptr;
    ASSERT_EQ(koedGetFileNavDialog(L"Drawing", L"", L"dwg", L"", 1, &file), 5100);
    koutRelRb(file);
    kohost::runCommandLoop();
    // Exactly five reads: none of the answers was refused and the loop asked for nothing after
    // QUIT.
    ASSERT_EQ(rec.seen.size(), 5u);
    EXPECT_TRUE(rec.seen[0].blanks);
    EXPECT_FALSE(rec.seen[1].blanks);
    EXPECT_EQ(rec.seen[2].keywords, (std::vector<std::wstring>{L"Diameter", L"Radius"}));
    EXPECT_FALSE(rec.seen[2].blanks || rec.seen[2].commandPrompt);
    EXPECT_TRUE(rec.seen[3].blanks);
    EXPECT_TRUE(rec.seen[4].commandPrompt);
    EXPECT_FALSE(rec.seen[4].blanks);
    EXPECT_TRUE(rec.seen[4].keywords.empty());
    // Nothing is left set once the requests are over.
    EXPECT_FALSE(kohost::currentRequestHint().commandPrompt || kohost::currentRequestHint().blanks);
}

TEST_F(Input, CancelAtTheCommandPromptRunsNothingAndEnterRepeatsNamesAsTyped)
{
    EXPECT_EQ(kohost::lastCommandLine(), L"");
    EXPECT_EQ(kohost::runCommandLine(L"^C"), Kova::eOk);
    EXPECT_NE(log().find(L"*Cancel*"), std::wstring::npos);
    // This search has to come before FROB is typed, since it shows that a cancel is not looked up
    // as a command name.
    EXPECT_EQ(log().find(L"Unknown command"), std::wstring::npos);
    EXPECT_EQ(kohost::runCommandLine(L"FROB"), Kova::eKeyNotFound);
    EXPECT_EQ(kohost::lastCommandLine(), L""); // unknown names are not repeated
    // These answer the prompts of the circle command. The name is then remembered with its
    // underscore, just as it was typed.
    answer({L"0,0", L"1"});
    EXPECT_EQ(kohost::runCommandLine(L"_CIRCLE"), Kova::eOk);
    EXPECT_EQ(kohost::lastCommandLine(), L"_CIRCLE");
}
