/*
 * Drives picks, selection sets and input-point events with scripted answers over three segments,
 * and checks what was selected, what was reported and who was told. Fixture ids stand in the case
 * tables as pointers to members, resolved when a row is checked. Answers are queued before the
 * call that reads them, and counting reactors are registered on the document's input point manager
 * and removed before they leave scope, unless their document closes first. Later tests run
 * commands that take their selection through selectCommand(), which reports back through two
 * globals.
 */
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEditor.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ed/select/KoEdSelection.h"
#include "sel_fixture.h"

#include <functional>
#include <memory>
#include <utility>

// Defines the class parts that the fixture header declares, so it must appear in just one source
// file of the program. The name TESTSEGMENT is what the "TESTSEG*" filter matches.
KORX_DEFINE_CREATABLE(SelTestSegment, KoDbEntity, L"TESTSEGMENT", L"SelTests")

namespace {

class PickTest : public SelSession {
public:
    // Public because the tests form pointers such as &PickTest::low; from a derived test class,
    // C++ does not allow that for a protected member.
    KoDbObjectId low, high, crossing;
    void SetUp() override
    {
        SelSession::SetUp();
        if (HasFatalFailure())
            return;
        // low runs along y = 0 and high along y = 5, while crossing runs along x = 5 from y = -2
        // to y = 8 and meets both. high has colour 1, which lets the colour filters tell it apart.
        low = addSegment({0, 0, 0}, {10, 0, 0});
        high = addSegment({0, 5, 0}, {10, 5, 0}, 1);
        crossing = addSegment({5, -2, 0}, {5, 8, 0}, 3); // drawn last: on top where it crosses
    }
};

TEST_F(PickTest, EntSelPicksTheTopmostObjectOrSaysWhyNot)
{
    // Three pixels of 100/768 units make about 0.39, so a pick 0.2 off the line still hits. (2,2)
    // lies 2 units from low and 3 from both crossing and high, so it finds nothing.
    struct Case {
        std::wstring answer;
        int status;
        int errnoValue; // -1: not checked
        KoDbObjectId PickTest::*expected;
    } cases[] = {
        {L"2,0", KoRes::kNorm, -1, &PickTest::low},
        {L"2,0.2", KoRes::kNorm, -1, &PickTest::low}, // inside the pick box (3 pixels of 100/768)
        {L"5,0", KoRes::kNorm, -1, &PickTest::crossing},
        {L"8,5", KoRes::kNorm, -1, &PickTest::high},
        {L"2,2", KoRes::kError, 7, nullptr},
        {L"", KoRes::kError, 52, nullptr},
        {L"^C", KoRes::kCancel, -1, nullptr},
    };
    for (const Case& c : cases) {
        answer({c.answer});
        kods_name e = {0, 0};
        kods_point p;
        int rc = koedEntSel(L"\nPick: ", e, p);
        EXPECT_EQ(rc, c.status) << kohost::toUtf8(c.answer);
        if (c.expected) {
            EXPECT_EQ(idOf(e), this->*c.expected) << kohost::toUtf8(c.answer);
        }
        // A miss and an empty answer both return kError; ERRNO is what tells them apart, with 7
        // for the miss and 52 for the empty answer.
        if (c.errnoValue >= 0) {
            EXPECT_EQ(kohost::sysvarInt(L"ERRNO", -1), c.errnoValue) << kohost::toUtf8(c.answer);
        }
    }
}

TEST_F(PickTest, EntSelTakesHandlesKeywordsAndUserCoordinates)
{
    // A "#" followed by a handle names the object directly, without a point. A handle that belongs
    // to no object is an error.
    answer({L"#" + handleOf(high)});
    kods_name e;
    kods_point p;
    ASSERT_EQ(koedEntSel(nullptr, e, p), KoRes::kNorm);
    EXPECT_EQ(idOf(e), high);
    answer({L"#FFFFF"});
    EXPECT_EQ(koedEntSel(nullptr, e, p), KoRes::kError);

    // The keywords apply to the request that follows. The names after "_" are the ones reported
    // back: "x" matches the capital in "eXit" and comes back as "Exit".
    koedInitGet(0, L"Undo eXit _ Undo Exit");
    answer({L"x"});
    ASSERT_EQ(koedEntSel(nullptr, e, p), KoRes::kKeyword);
    wchar_t kw[512];
    koedGetInput(kw, 512);
    EXPECT_EQ(std::wstring(kw), L"Exit");

    // A UCS moved up by 5: the typed point (2,0) is the world point (2,5).
    ASSERT_EQ(koedSetCurrentUCS(KoGeMatrix3d::translation({0, 5, 0})), Kova::eOk);
    answer({L"2,0"});
    ASSERT_EQ(koedEntSel(nullptr, e, p), KoRes::kNorm);
    EXPECT_EQ(idOf(e), high);
    EXPECT_DOUBLE_EQ(p[1], 0.0); // the pick point comes back in the UCS
}

TEST_F(PickTest, InteractiveSelectionTakesEveryInputForm)
{
    using Ids = std::set<KoDbObjectId>;
    struct Case {
        std::vector<std::wstring> lines;
        int status;
        std::vector<KoDbObjectId PickTest::*> expected;
    } cases[] = {
        {{L"ALL", L""}, KoRes::kNorm, {&PickTest::low, &PickTest::high, &PickTest::crossing}},
        {{L"W -1,-1 11,1", L""}, KoRes::kNorm, {&PickTest::low}},
        {{L"C -1,-1 11,1", L""}, KoRes::kNorm, {&PickTest::low, &PickTest::crossing}},
        {{L"L", L""}, KoRes::kNorm, {&PickTest::crossing}},
        {{L"2,0", L"8,5", L""}, KoRes::kNorm, {&PickTest::low, &PickTest::high}},
        {{L"2,0", L"2,0", L""}, KoRes::kNorm, {&PickTest::low}}, // picked twice, kept once
        {{L"ALL", L"R", L"8,5", L"A", L"8,5", L"R", L"2,0", L""},
         KoRes::kNorm,
         {&PickTest::high, &PickTest::crossing}},
        {{L"#" + handleOf(high), L""}, KoRes::kNorm, {&PickTest::high}},
        {{L"W", L"-1,-1", L"11,1", L""}, KoRes::kNorm, {&PickTest::low}}, // corners asked one by one
        {{L"C", L"-1,-1", L"11,1", L""}, KoRes::kNorm, {&PickTest::low, &PickTest::crossing}},
        {{L"W", L"here", L"2,0", L""}, KoRes::kNorm, {&PickTest::low}},
        {{L"W", L"-1,-1", L"^C"}, KoRes::kCancel, {}},
        {{L"what", L"W 1", L"2,0", L""}, KoRes::kNorm, {&PickTest::low}}, // refused, asked again
        {{L"~move 2,0", L"2,0", L""}, KoRes::kNorm, {&PickTest::low}},
        {{L"2,2", L""}, KoRes::kError, {}},
        {{L""}, KoRes::kError, {}},
        {{L"ALL", L"^C"}, KoRes::kCancel, {}},
        {{L"ALL"}, KoRes::kCancel, {}}, // the input ends
        {{L"~modeless"}, KoRes::kModeless, {}},
    };
    for (const Case& c : cases) {
        for (const std::wstring& l : c.lines)
            input().push(l);
        kods_name ss;
        int rc = koedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
        std::string what = c.lines.empty() ? "" : kohost::toUtf8(c.lines[0]);
        ASSERT_EQ(rc, c.status) << what;
        // A line left unread would answer the request of the next row and make that one fail for
        // the wrong reason.
        EXPECT_EQ(input().pending(), 0u) << what;
        // Without kNorm there is no set to read or free.
        if (rc != KoRes::kNorm)
            continue;
        Ids want;
        for (auto m : c.expected)
            want.insert(this->*m);
        EXPECT_EQ(members(ss), want) << what;
        koedSSFree(ss);
    }
}

TEST_F(PickTest, ModesSelectWithoutAsking)
{
    const double a[3] = {-1, -1, 0}, b[3] = {11, 1, 0}, pick[3] = {8, 5, 0};
    // The triangle (-1,-1), (11,1), (8,5) cuts low between x = 0.5 and 5, cuts crossing between y
    // = 0 and 3, and touches high at its tip. No segment lies wholly inside, so "_CP" finds three
    // and "_WP" none.
    resbuf* polygon = koutBuildList(KoRt::kPoint3d, a, KoRt::kPoint3d, b, KoRt::kPoint3d, pick, 0);
    // The fence runs along y = 6 from x = 4 to 6, above high, and so meets crossing alone.
    const double f1[3] = {4, 6, 0}, f2[3] = {6, 6, 0};
    resbuf* fence = koutBuildList(KoRt::kPoint3d, f1, KoRt::kPoint3d, f2, 0);
    struct Case {
        const wchar_t* mode;
        const void* pt1;
        const void* pt2;
        std::vector<KoDbObjectId PickTest::*> expected;
    } cases[] = {
        {L"_W", a, b, {&PickTest::low}},
        {L"_C", a, b, {&PickTest::low, &PickTest::crossing}},
        {L"_B", b, a, {&PickTest::low, &PickTest::crossing}}, // right to left: crossing
        {L"_B", a, b, {&PickTest::low}},
        {L"_X", nullptr, nullptr, {&PickTest::low, &PickTest::high, &PickTest::crossing}},
        {L"_A", nullptr, nullptr, {&PickTest::low, &PickTest::high, &PickTest::crossing}},
        {L"_L", nullptr, nullptr, {&PickTest::crossing}},
        {nullptr, pick, nullptr, {&PickTest::high}},
        {L"_CP", polygon, nullptr, {&PickTest::low, &PickTest::high, &PickTest::crossing}},
        {L"_WP", polygon, nullptr, {}},
        {L"_F", fence, nullptr, {&PickTest::crossing}},
    };
    for (const Case& c : cases) {
        kods_name ss;
        int rc = koedSSGet(c.mode, c.pt1, c.pt2, nullptr, ss);
        std::string what = kohost::toUtf8(c.mode ? c.mode : L"point");
        // An empty list of expected members stands for an error, because a selection that finds
        // nothing returns kError and no set.
        if (c.expected.empty()) {
            EXPECT_EQ(rc, KoRes::kError) << what;
            continue;
        }
        ASSERT_EQ(rc, KoRes::kNorm) << what;
        std::set<KoDbObjectId> want;
        for (auto m : c.expected)
            want.insert(this->*m);
        EXPECT_EQ(members(ss), want) << what;
        koedSSFree(ss);
    }
    // Released after the loop, since the polygon is shared by two rows.
    koutRelRb(polygon);
    koutRelRb(fence);

    kods_name ss;
    // Three requests that cannot be met: an unknown mode, a window without its second corner, and
    // a pick-first set that does not exist.
    EXPECT_EQ(koedSSGet(L"_Q", nullptr, nullptr, nullptr, ss), KoRes::kError);
    EXPECT_EQ(koedSSGet(L"_W", a, nullptr, nullptr, ss), KoRes::kError);
    EXPECT_EQ(koedSSGet(L"_I", nullptr, nullptr, nullptr, ss), KoRes::kError); // no pick-first set
}

TEST_F(PickTest, FiltersNarrowEverySelection)
{
    resbuf* red = koutBuildList(62, 1, 0);
    // Two conditions side by side must both hold: the colour is not 1, and the class name starts
    // with TESTSEG. That leaves low and crossing.
    resbuf* notRed = koutBuildList(-4, L"<not", 62, 1, -4, L"not>", KoRt::kDxf0, L"TESTSEG*", 0);
    resbuf* bad = koutBuildList(-4, L"<or", 62, 1, 0);
    kods_name ss;
    ASSERT_EQ(koedSSGet(L"_X", nullptr, nullptr, red, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss), std::set<KoDbObjectId>{high});
    ASSERT_EQ(koedSSGet(L"_X", nullptr, nullptr, notRed, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss), (std::set<KoDbObjectId>{low, crossing}));
    answer({L"ALL", L""});
    ASSERT_EQ(koedSSGet(nullptr, nullptr, nullptr, red, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss), std::set<KoDbObjectId>{high});
    // low is found, but its colour is not 1, so the selection stays empty and ends as an error.
    answer({L"2,0", L""}); // the pick finds a segment that the filter refuses
    EXPECT_EQ(koedSSGet(nullptr, nullptr, nullptr, red, ss), KoRes::kError);
    // The "<or" group is not closed. A filter that does not compile fails the request and does not
    // count as no filter.
    EXPECT_EQ(koedSSGet(L"_X", nullptr, nullptr, bad, ss), KoRes::kError);
    koutRelRb(red);
    koutRelRb(notRed);
    koutRelRb(bad);
}

TEST_F(PickTest, PreviousAndSingleSelections)
{
    kods_name ss;
    answer({L"2,0", L"8,5", L""});
    ASSERT_EQ(koedSSGet(nullptr, nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    // The last successful selection is remembered; "_P" fetches it without asking, and "P" takes
    // it during an interactive selection.
    ASSERT_EQ(koedSSGet(L"_P", nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss), (std::set<KoDbObjectId>{low, high}));
    answer({L"P", L""});
    ASSERT_EQ(koedSSGet(nullptr, nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss).size(), 2u);

    // A miss does not end a single selection. (8,5) then takes high and ends it, so (2,0) stays in
    // the queue, which the pending count confirms.
    answer({L"2,2", L"8,5", L"2,0"}); // the first pick misses; the second ends the selection
    ASSERT_EQ(koedSSGet(L"_:S", nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss), std::set<KoDbObjectId>{high});
    EXPECT_EQ(input().pending(), 1u);

    answer({L"ALL", L"2,0"}); // points only
    input().push(L"");
    // This mode takes points only, so ALL is refused and the pick on low answers the request.
    ASSERT_EQ(koedSSGet(L"_+.:S", nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss), std::set<KoDbObjectId>{low});
}

// The single-object mode that also takes the last object ("+L+.:S"): "L" answers it, other
// methods stay refused, and a pick still works.
TEST_F(PickTest, SingleSelectionWithLastAllowedTakesL)
{
    kods_name ss;
    // crossing was added last, so "L" finds it. It ends the selection at once, with no empty line
    // needed.
    answer({L"L"});
    ASSERT_EQ(koedSSGet(L"_+L+.:S", nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss), std::set<KoDbObjectId>{crossing});
    EXPECT_EQ(input().pending(), 0u);

    // ALL and P are passed over even though +L is set, and the pick on low is the first answer
    // that counts.
    answer({L"ALL", L"P", L"2,0"});
    ASSERT_EQ(koedSSGet(L"_+L+.:S", nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss), std::set<KoDbObjectId>{low});

    answer({L"L", L"2,0"}); // without +L, points only
    ASSERT_EQ(koedSSGet(L"_+.:S", nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss), std::set<KoDbObjectId>{low});
}

// The callbacks are plain functions without a context argument, so what they hear is collected in
// a global, which the test clears before each use.
std::vector<std::wstring> g_keywords;
// Returning null lets the selection go on. For Stop it returns a list holding kShort -1, which
// ends the selection with what has been picked so far.
resbuf* endOnStop(const wchar_t* kw)
{
    g_keywords.push_back(kw);
    if (std::wstring(kw) == L"Stop")
        return koutBuildList(KoRt::kShort, -1, 0);
    return nullptr;
}

TEST_F(PickTest, KeywordCallbacksMayEndTheSelection)
{
    g_keywords.clear();
    koedSSSetKwordCallbackPtr(endOnStop);
    koedSSSetOtherCallbackPtr(endOnStop);
    kods_name ss;
    // low is picked first, "go" is reported as "Go" and changes nothing, and "s" is completed to
    // "Stop", which ends the request with low selected. No empty line is needed.
    answer({L"2,0", L"go", L"s"});
    ASSERT_EQ(koedSSGet(L"_:K", nullptr, L"Go Stop", nullptr, ss), KoRes::kNorm);
    EXPECT_EQ(g_keywords, (std::vector<std::wstring>{L"Go", L"Stop"}));
    EXPECT_EQ(members(ss), std::set<KoDbObjectId>{low});

    g_keywords.clear();
    // With ":?" text that is no selection method goes to the other callback just as it was typed.
    // Stop ends the request before anything is picked, so the result is an error.
    answer({L"anything", L"Stop"});
    EXPECT_EQ(koedSSGet(L"_:?", nullptr, nullptr, nullptr, ss), KoRes::kError); // ended with nothing selected
    EXPECT_EQ(g_keywords, (std::vector<std::wstring>{L"anything", L"Stop"}));
}

struct PickFirstWatcher : KoEditorReactor {
    int changes = 0;
    void pickfirstModified() override { ++changes; }
};

TEST_F(PickTest, PickFirstSetIsKeptPerDocumentAndAnnounced)
{
    PickFirstWatcher w;
    koedEditor()->addReactor(&w);
    kods_name e, set;
    kodbGetKodsName(e, high);
    // A null second argument creates a new set that holds the one entity.
    koedSSAdd(e, nullptr, set);
    ASSERT_EQ(koedSSSetFirst(set, nullptr), KoRes::kNorm);
    EXPECT_EQ(w.changes, 1);
    koedSSSetFirst(set, nullptr); // unchanged: not announced again
    EXPECT_EQ(w.changes, 1);

    resbuf* first = nullptr;
    // The set and the buffer that carries its name are released separately, as below: first the
    // set, then the list.
    ASSERT_EQ(koedSSGetFirst(nullptr, &first), KoRes::kNorm);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(members(first->resval.rlname), std::set<KoDbObjectId>{high});
    koedSSFree(first->resval.rlname);
    koutRelRb(first);

    kods_name ss;
    ASSERT_EQ(koedSSGet(L"_I", nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss), std::set<KoDbObjectId>{high});

    // Passing null clears the pick-first set, and that counts as one more change.
    ASSERT_EQ(koedSSSetFirst(nullptr, nullptr), KoRes::kNorm);
    EXPECT_EQ(w.changes, 2);
    ASSERT_EQ(koedSSGetFirst(nullptr, &first), KoRes::kNorm);
    EXPECT_EQ(first, nullptr);
    // The watcher lives on the stack, so it has to be unregistered before the test returns.
    koedEditor()->removeReactor(&w);
}

// Refuses red objects and counts what it sees.
struct NoRed : KoEdSSGetFilter {
    // lastCount starts at -1, which an ended selection cannot leave behind, since even an empty
    // one gives 0.
    int begins = 0, ends = 0, lastCount = -1, failed = 0;
    void beginSSGet(const wchar_t*, int, const wchar_t*, const wchar_t*, const KoArray<KoGePoint3d>&,
                    const resbuf*) override
    {
        ++begins;
    }
    void endSSGet(int, const KoArray<KoDbObjectId>& ss) override
    {
        ++ends;
        lastCount = ss.length();
    }
    void ssgetAddFilter(int, KoEdSelectionSetService& service, const KoArray<KoDbObjectId>&,
                        const KoArray<KoDbObjectId>& candidates) override
    {
        // The index goes to the service and into candidates alike, so the loop relies on remove()
        // not renumbering the candidates that follow.
        for (int i = 0; i < candidates.length(); ++i) {
            KoDbObjectPointer<KoDbEntity> e(candidates[i], KoDb::kForRead);
            resbuf* desc = nullptr;
            EXPECT_EQ(service.ssNameX(i, desc), Kova::eOk);
            EXPECT_NE(desc, nullptr);
            koutRelRb(desc);
            if (e.openStatus() == Kova::eOk && e->colorIndex() == 1)
                service.remove(i);
            else
                EXPECT_EQ(service.highlight(i, KoDbFullSubentPath(candidates[i], KoDbSubentId())), Kova::eOk);
        }
    }
    void ssgetAddFailed(int, int, KoEdSelectionSetService&, const KoArray<KoDbObjectId>&,
                        const resbuf*) override
    {
        // Counts candidates that were found but did not make it into the set.
        ++failed;
    }
};

TEST_F(PickTest, SelectionFiltersOfTheDocumentRefuseCandidates)
{
    NoRed f;
    ASSERT_EQ(addSSgetFilterInputContextReactor(doc(), &f), Kova::eOk);
    // The same filter cannot be registered twice for a document; otherwise it would hear events
    // twice and the counts below would be off.
    EXPECT_EQ(addSSgetFilterInputContextReactor(doc(), &f), Kova::eDuplicateKey);
    kods_name ss;
    ASSERT_EQ(koedSSGet(L"_X", nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss), (std::set<KoDbObjectId>{low, crossing}));
    EXPECT_EQ(f.begins, 1);
    EXPECT_EQ(f.ends, 1);
    EXPECT_EQ(f.lastCount, 2);
    // high was removed before it could be highlighted, so low and crossing are left, in that
    // order.
    ASSERT_EQ(kohost::selectionHighlights().size(), 2u);
    EXPECT_EQ(kohost::selectionHighlights()[1].objectIds().first(), crossing);
    // The pick finds high, the filter refuses it and is told of the failure. Nothing is left when
    // the empty line ends the request.
    answer({L"8,5", L""});
    EXPECT_EQ(koedSSGet(nullptr, nullptr, nullptr, nullptr, ss), KoRes::kError);
    EXPECT_EQ(f.failed, 1);
    ASSERT_EQ(removeSSgetFilterInputContextReactor(doc(), &f), Kova::eOk);
    ASSERT_EQ(koedSSGet(L"_X", nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss).size(), 3u);
}

// Copies the ids out during the call, so that the tests can look at them after the input point is
// gone. The tooltip lets a test see that a monitor's output reaches the host.
struct Watch : KoEdInputPointMonitor {
    std::vector<std::vector<KoDbObjectId>> seen;
    Kova::ErrorStatus monitorInputPoint(const KoEdInputPoint& in, KoEdInputPointMonitorResult& out) override
    {
        std::vector<KoDbObjectId> ids;
        for (int i = 0; i < in.pickedEntities().length(); ++i)
            ids.push_back(in.pickedEntities()[i]);
        seen.push_back(ids);
        out.setAdditionalTooltipString(L"tip");
        return Kova::eOk;
    }
};

struct PointEvents : KoEdInputContextReactor {
    std::vector<int> ends;
    int begins = 0;
    void beginGetPoint(const KoGePoint3d*, const wchar_t*, int, const wchar_t*) override { ++begins; }
    void endGetPoint(int status, const KoGePoint3d&, const wchar_t*&) override { ends.push_back(status); }
};

// Of two input-context reactors, the first removes the second and frees it, or removes itself,
// as a point is asked for: the one removed hears neither the rest of that event nor the end.
TEST_F(PickTest, AnInputContextReactorRemovedWhileARequestBeginsIsNotToldIt)
{
    struct Leaver : KoEdInputContextReactor {
        std::wstring name;
        std::vector<std::wstring>* heard = nullptr;
        std::function<void()> leave;
        void beginGetPoint(const KoGePoint3d*, const wchar_t*, int, const wchar_t*) override
        {
            heard->push_back(name + L" begin");
            // Emptying the function before running it makes it run once, and the local copy stays
            // alive while it does its work.
            if (auto run = std::exchange(leave, nullptr))
                run();
        }
        void endGetPoint(int, const KoGePoint3d&, const wchar_t*&) override { heard->push_back(name + L" end"); }
    };
    using Heard = std::vector<std::wstring>;
    KoEdInputPointManager* m = doc()->inputPointManager();
    ASSERT_NE(m, nullptr);
    for (const bool itself : {false, true}) {
        Heard heard;
        // Held by pointer so that the second reactor can really be freed during the event, and not
        // merely taken off the list.
        std::unique_ptr<Leaver> rs[2] = {std::make_unique<Leaver>(), std::make_unique<Leaver>()};
        for (int i = 0; i < 2; ++i) {
            rs[i]->name = L"r" + std::to_wstring(i);
            rs[i]->heard = &heard;
            ASSERT_EQ(m->addInputContextReactor(rs[i].get()), Kova::eOk);
        }
        rs[0]->leave = [&] {
            m->removeInputContextReactor(rs[itself ? 0 : 1].get());
            if (!itself)
                rs[1].reset(); // told after this, it would be a freed one
        };
        answer({L"1,1"});
        kods_point p;
        ASSERT_EQ(koedGetPoint(nullptr, L"\nPoint: ", p), KoRes::kNorm);
        // When r0 removes itself, r1 still hears both events and r0 hears no end. When r0 removes
        // r1, r1 hears nothing at all and r0 hears both.
        EXPECT_EQ(heard, (itself ? Heard{L"r0 begin", L"r1 begin", L"r1 end"} : Heard{L"r0 begin", L"r0 end"}))
            << "itself " << itself;
        // A reactor that was freed during the event has left a null pointer and is skipped.
        for (const auto& r : rs)
            if (r)
                m->removeInputContextReactor(r.get());
    }
}

// A monitor and a selection filter that count what they hear and, the first time, run what they are given.
struct CountingMonitor : KoEdInputPointMonitor {
    int told = 0;
    std::function<void()> leave;
    Kova::ErrorStatus monitorInputPoint(const KoEdInputPoint&, KoEdInputPointMonitorResult&) override
    {
        ++told;
        if (auto run = std::exchange(leave, nullptr))
            run();
        return Kova::eOk;
    }
};

struct CountingFilter : KoEdSSGetFilter {
    int told = 0;
    std::function<void()> leave;
    void ssgetAddFilter(int, KoEdSelectionSetService&, const KoArray<KoDbObjectId>&,
                        const KoArray<KoDbObjectId>&) override
    {
        hear();
    }
    void ssgetAddFailed(int, int, KoEdSelectionSetService&, const KoArray<KoDbObjectId>&,
                        const resbuf*) override
    {
        hear();
    }
    // Both callbacks come here, so told counts a refused candidate as well as an offered one.
    void hear()
    {
        ++told;
        if (auto run = std::exchange(leave, nullptr))
            run();
    }
};

// A point monitor or a selection filter that removes the next one as it is told: the one removed
// (perhaps freed with it) is not told that event.
TEST_F(PickTest, AMonitorOrSelectionFilterRemovedWhileAnEventIsToldIsNotToldIt)
{
    KoEdInputPointManager* m = doc()->inputPointManager();
    ASSERT_NE(m, nullptr);
    CountingMonitor monitors[2];
    for (CountingMonitor& mon : monitors)
        ASSERT_EQ(m->addPointMonitor(&mon), Kova::eOk);
    // The first monitor takes the second off the list while that list is being told, so the second
    // count has to stay at 0.
    monitors[0].leave = [&] { m->removePointMonitor(&monitors[1]); };
    ASSERT_EQ(kohost::runCommandLine(L"~move 2,0"), Kova::eOk);
    EXPECT_EQ(monitors[0].told, 1);
    EXPECT_EQ(monitors[1].told, 0);
    m->removePointMonitor(&monitors[0]);

    CountingFilter filters[2];
    for (CountingFilter& f : filters)
        ASSERT_EQ(addSSgetFilterInputContextReactor(doc(), &f), Kova::eOk);
    filters[0].leave = [&] { removeSSgetFilterInputContextReactor(doc(), &filters[1]); };
    kods_name ss;
    ASSERT_EQ(koedSSGet(L"_X", nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    // The filters count and refuse nothing, so the selection still takes the three segments.
    EXPECT_EQ(members(ss).size(), 3u);
    EXPECT_EQ(filters[0].told, 1);
    EXPECT_EQ(filters[1].told, 0);
    removeSSgetFilterInputContextReactor(doc(), &filters[0]);
}

// A point monitor or a selection filter that closes its document as it is told: the others still
// hear that event, and the document closes once they have. The close freed the list being walked.
TEST_F(PickTest, AMonitorOrSelectionFilterThatClosesItsDocumentLetsTheOthersHearTheEventFirst)
{
    KoApDocManager* dm = kodocManager();
    ASSERT_EQ(dm->appContextNewDocument(nullptr), Kova::eOk);
    // The new document is the current one, so the command line and the selection below act on it
    // and not on the fixture's own document.
    KoApDocument* closing = curDoc();
    CountingMonitor monitors[2];
    for (CountingMonitor& mon : monitors)
        ASSERT_EQ(closing->inputPointManager()->addPointMonitor(&mon), Kova::eOk);
    monitors[0].leave = [&] { dm->closeDocument(closing); };
    ASSERT_EQ(kohost::runCommandLine(L"~move 2,0"), Kova::eOk);
    EXPECT_EQ(monitors[0].told, 1);
    // Removing a monitor silences it at once, but closing the document does not: the second
    // monitor still hears the event.
    EXPECT_EQ(monitors[1].told, 1);
    EXPECT_FALSE(dm->isOpen(closing));

    ASSERT_EQ(dm->appContextNewDocument(nullptr), Kova::eOk);
    closing = curDoc();
    CountingFilter filters[2];
    for (CountingFilter& f : filters)
        ASSERT_EQ(addSSgetFilterInputContextReactor(closing, &f), Kova::eOk);
    filters[0].leave = [&] { dm->closeDocument(closing); };
    kods_name ss;
    // The result is not checked, because the document that the selection belongs to is closed as
    // part of it.
    koedSSGet(L"_X", nullptr, nullptr, nullptr, ss);
    EXPECT_EQ(filters[0].told, 1);
    EXPECT_EQ(filters[1].told, 1);
    EXPECT_FALSE(dm->isOpen(closing));
    // With both extra documents closed, the fixture's document is current again, as TearDown and
    // later tests would expect to find it.
    EXPECT_EQ(curDoc(), doc());
}

TEST_F(PickTest, CursorMovesReachMonitorsWithTheObjectsUnderTheCursor)
{
    Watch w;
    PointEvents ev;
    KoEdInputPointManager* m = doc()->inputPointManager();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->addPointMonitor(&w), Kova::eOk);
    ASSERT_EQ(m->addInputContextReactor(&ev), Kova::eOk);
    answer({L"~move 5,0", L"~move 30,30", L"1,1"});
    kods_point p;
    ASSERT_EQ(koedGetPoint(nullptr, L"\nPoint: ", p), KoRes::kNorm);
    // Two moves make two reports; the typed answer (1,1) is not a cursor move and adds none.
    ASSERT_EQ(w.seen.size(), 2u);
    // The topmost object comes first: at (5,0) that is crossing, which was drawn after low.
    EXPECT_EQ(w.seen[0], (std::vector<KoDbObjectId>{crossing, low}));
    EXPECT_TRUE(w.seen[1].empty());
    EXPECT_EQ(m->lastTooltips(), std::vector<std::wstring>{L"tip"});
    EXPECT_EQ(ev.begins, 1);
    EXPECT_EQ(ev.ends, std::vector<int>{KoRes::kNorm});

    // The pick at the same point adds no report of its own, so the move alone brings the count
    // from two to three.
    answer({L"~move 8,5", L"8,5", L""}); // selections report their moves too
    kods_name ss;
    ASSERT_EQ(koedSSGet(nullptr, nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    ASSERT_EQ(w.seen.size(), 3u);
    EXPECT_EQ(w.seen[2], std::vector<KoDbObjectId>{high});

    // At Command: as well; what the monitors say under the cursor is shown, a line each.
    clearLog();
    ASSERT_EQ(kohost::runCommandLine(L"~move 2,0"), Kova::eOk);
    ASSERT_EQ(w.seen.size(), 4u);
    EXPECT_EQ(w.seen[3], std::vector<KoDbObjectId>{low});
    EXPECT_NE(log().find(L"\nTooltip: tip\n"), std::wstring::npos) << kohost::toUtf8(log());
    // An unknown word after "~" is reported as invalid input.
    EXPECT_EQ(kohost::runCommandLine(L"~frob"), Kova::eInvalidInput);

    ASSERT_EQ(m->removePointMonitor(&w), Kova::eOk);
    // Removing a monitor a second time gives an error code and does no more.
    EXPECT_EQ(m->removePointMonitor(&w), Kova::eKeyNotFound);
    m->removeInputContextReactor(&ev);
}

} // namespace

namespace {

// Highlights nothing over red objects, and records what it was asked.
struct Rollover : KoEdSSGetFilter3 {
    std::vector<KoDbObjectId> asked;
    std::vector<std::int64_t> markers;
    Kova::ErrorStatus ssgetRolloverFilter(const KoDbFullSubentPath& path,
                                          KoDbFullSubentPath& highlight) override
    {
        // The last id in the path is the object under the cursor itself; any ids before it would
        // be the containers around it.
        asked.push_back(path.objectIds().last());
        KoDbObjectPointer<KoDbEntity> e(path.objectIds().last(), KoDb::kForRead);
        // An empty path means that nothing is to be highlighted. Other objects keep the path the
        // host filled in.
        if (e.openStatus() == Kova::eOk && e->colorIndex() == 1)
            highlight = KoDbFullSubentPath();
        return Kova::eOk;
    }
    void ssgetRolloverResult(const KoDbFullSubentPath& highlight, std::int64_t marker) override
    {
        // Writes -1 for a suppressed highlight, so that it stands apart from the marker 1 that the
        // segments draw with.
        markers.push_back(highlight.objectIds().isEmpty() ? -1 : marker);
    }
};

TEST_F(PickTest, RolloverFiltersSeeWhatTheCursorPassesOver)
{
    Rollover r;
    ASSERT_EQ(addSSgetFilterInputContextReactor(doc(), &r), Kova::eOk);
    // The first move asks about low and highlights marker 1. (30,30) has nothing to ask about. The
    // move to (8,5) asks about high, whose colour 1 clears the highlight. The final pick is not a
    // move and asks nothing.
    answer({L"~move 2,0", L"~move 30,30", L"~move 8,5", L"2,0"});
    kods_name e;
    kods_point p;
    ASSERT_EQ(koedEntSel(nullptr, e, p), KoRes::kNorm);
    EXPECT_EQ(r.asked, (std::vector<KoDbObjectId>{low, high}));
    EXPECT_EQ(r.markers, (std::vector<std::int64_t>{1, -1}));
    removeSSgetFilterInputContextReactor(doc(), &r);
}

TEST_F(PickTest, ModeOptionsRefuseLockedLayersAndOtherSpaces)
{
    KoDbLayerTable* lt = nullptr;
    ASSERT_EQ(db()->getLayerTable(lt, KoDb::kForWrite), Kova::eOk);
    auto* locked = new KoDbLayerTableRecord;
    locked->setName(L"Locked");
    locked->setIsLocked(true);
    KoDbObjectId lockedId;
    ASSERT_EQ(lt->add(lockedId, locked), Kova::eOk);
    // The record and the table are closed before the layer's id is given to a segment.
    locked->close();
    lt->close();
    {
        KoDbObjectPointer<KoDbEntity> e(high, KoDb::kForWrite);
        ASSERT_EQ(e->setLayer(lockedId), Kova::eOk);
    }
    // One segment in paper space: "_X" sees it, current-space selections do not.
    KoDbObjectId paper;
    {
        auto* s = new SelTestSegment;
        s->setDatabaseDefaults(db());
        KoDbObjectPointer<KoDbBlockTableRecord> ps(db()->paperSpaceId(), KoDb::kForWrite);
        ASSERT_EQ(ps->appendKoDbEntity(paper, s), Kova::eOk);
        s->close();
    }
    kods_name ss;
    ASSERT_EQ(koedSSGet(L"_X", nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss), (std::set<KoDbObjectId>{low, high, crossing, paper}));
    // ":L" leaves out high on its locked layer, and ":C" leaves out the segment in paper space.
    ASSERT_EQ(koedSSGet(L"_X:L:C", nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss), (std::set<KoDbObjectId>{low, crossing}));
    answer({L"ALL", L""});
    ASSERT_EQ(koedSSGet(L"_:L", nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss), (std::set<KoDbObjectId>{low, crossing}));
    // "-A" and "-W" take ALL and the window away. Both lines are refused with a message, and the
    // pick on low is what remains.
    answer({L"ALL", L"W 0,0 1,1", L"2,0", L""}); // keywords left out of the mode are refused
    ASSERT_EQ(koedSSGet(L"_-A-W", nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss), std::set<KoDbObjectId>{low});
    EXPECT_NE(log().find(L"*Invalid selection*"), std::wstring::npos);
}

} // namespace

namespace {

// Commands are plain functions without arguments or a result, so selectCommand() reports through
// these globals.
std::set<KoDbObjectId> g_selected;
int g_status = 0;
// Adds to g_selected without clearing it, so a test empties it before running the command. After a
// failed selection just the status changes.
void selectCommand()
{
    kods_name ss;
    g_status = koedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    if (g_status == KoRes::kNorm) {
        std::int32_t n = 0;
        koedSSLength(ss, &n);
        for (std::int32_t i = 0; i < n; ++i) {
            kods_name e;
            koedSSName(ss, i, e);
            KoDbObjectId id;
            kodbGetObjectId(id, e);
            g_selected.insert(id);
        }
        koedSSFree(ss);
    }
}

TEST_F(PickTest, CommandsThatUsePickFirstGetItWithoutAsking)
{
    // Kova::kUsePickSet is what lets the command's selection take the pick-first set; ASK is
    // registered without it and goes by its answers.
    ASSERT_EQ(koedCommandStack()->addCommand(L"SELTESTS", L"TAKEFIRST", L"TAKEFIRST", Kova::kUsePickSet,
                                             selectCommand),
              Kova::eOk);
    ASSERT_EQ(koedCommandStack()->addCommand(L"SELTESTS", L"ASK", L"ASK", 0, selectCommand), Kova::eOk);
    kods_name e, set;
    kodbGetKodsName(e, crossing);
    koedSSAdd(e, nullptr, set);
    koedSSSetFirst(set, nullptr);

    g_selected.clear();
    // No answers are queued, so a prompt here would run out of input and end as a cancel.
    ASSERT_EQ(kohost::runCommandLine(L"TAKEFIRST"), Kova::eOk);
    EXPECT_EQ(g_status, KoRes::kNorm);
    EXPECT_EQ(g_selected, std::set<KoDbObjectId>{crossing});

    g_selected.clear();
    answer({L"2,0", L""});
    ASSERT_EQ(kohost::runCommandLine(L"ASK"), Kova::eOk);
    EXPECT_EQ(g_selected, std::set<KoDbObjectId>{low});
}

// Unless the pick-first set is kept, the command that takes it empties it.
TEST_F(PickTest, APickFirstSetThatIsNotKeptGoesWithTheCommandThatTakesIt)
{
    ASSERT_EQ(koedCommandStack()->addCommand(L"SELTESTS", L"TAKEFIRST", L"TAKEFIRST", Kova::kUsePickSet,
                                             selectCommand),
              Kova::eOk);
    // Returns 0 when there is no pick-first set, and otherwise frees both the set and its buffer
    // before giving the count.
    auto pickFirstSize = [] {
        resbuf* first = nullptr;
        std::int32_t n = 0;
        if (koedSSGetFirst(nullptr, &first) == KoRes::kNorm && first) {
            koedSSLength(first->resval.rlname, &n);
            koedSSFree(first->resval.rlname);
            koutRelRb(first);
        }
        return n;
    };
    kods_name e, set;
    kodbGetKodsName(e, crossing);
    koedSSAdd(e, nullptr, set);
    ASSERT_FALSE(koedGetKeepPickfirstSelectionSet()) << "emptied unless told to keep it";
    // The pass with false comes last, which also puts the setting back to the default that was
    // just checked.
    for (bool keep : {true, false}) {
        koedSetKeepPickfirstSelectionSet(keep);
        // The same set is handed in on both passes, so emptying the pick-first set must leave the
        // caller's own set intact.
        koedSSSetFirst(set, nullptr);
        g_selected.clear();
        ASSERT_EQ(kohost::runCommandLine(L"TAKEFIRST"), Kova::eOk);
        EXPECT_EQ(g_selected, std::set<KoDbObjectId>{crossing});
        EXPECT_EQ(pickFirstSize(), keep ? 1 : 0) << keep;
    }
    koedSSFree(set);
}

// A person selects at Command: first; the command then takes the selection without asking.
TEST_F(PickTest, PicksAtTheCommandPromptMakeThePickFirstSetThatCommandsTake)
{
    ASSERT_EQ(koedCommandStack()->addCommand(L"SELTESTS", L"TAKEFIRST", L"TAKEFIRST", Kova::kUsePickSet,
                                             selectCommand),
              Kova::eOk);
    // Returns a copy of the ids and frees what it fetched, so that calling it does not disturb the
    // state under test.
    auto firstIds = [] {
        std::set<KoDbObjectId> ids;
        resbuf* first = nullptr;
        if (koedSSGetFirst(nullptr, &first) == KoRes::kNorm && first) {
            ids = members(first->resval.rlname);
            koedSSFree(first->resval.rlname);
            koutRelRb(first);
        }
        return ids;
    };
    // Each line typed at Command: adds to the same set: low, then high by its handle, then low
    // again, which is already there.
    ASSERT_EQ(kohost::runCommandLine(L"2,0"), Kova::eOk);
    ASSERT_EQ(kohost::runCommandLine(L"#" + handleOf(high)), Kova::eOk);
    ASSERT_EQ(kohost::runCommandLine(L"2,0"), Kova::eOk); // picked again, kept once
    EXPECT_EQ(firstIds(), (std::set<KoDbObjectId>{low, high}));
    EXPECT_NE(log().find(L"1 found, 2 selected"), std::wstring::npos);
    g_selected.clear();
    ASSERT_EQ(kohost::runCommandLine(L"TAKEFIRST"), Kova::eOk);
    EXPECT_EQ(g_selected, (std::set<KoDbObjectId>{low, high}));
    EXPECT_TRUE(firstIds().empty()) << "the command took it";

    // A window, then a cancel at Command: empties the set.
    ASSERT_EQ(kohost::runCommandLine(L"C -1,-1 11,1"), Kova::eOk);
    EXPECT_EQ(firstIds(), (std::set<KoDbObjectId>{low, crossing}));
    ASSERT_EQ(kohost::runCommandLine(L"^C"), Kova::eOk);
    EXPECT_TRUE(firstIds().empty());
    EXPECT_EQ(kohost::runCommandLine(L"#FFFFFF"), Kova::eKeyNotFound) << "no such object: no pick";

    // Objects erased meanwhile leave the set; with none left the command asks.
    ASSERT_EQ(kohost::runCommandLine(L"2,0"), Kova::eOk);
    {
        // The inner block closes the segment again before the command looks at the set.
        KoDbObjectPointer<KoDbEntity> e(low, KoDb::kForWrite);
        ASSERT_EQ(e->erase(), Kova::eOk);
    }
    g_selected.clear();
    // With low erased the set is empty, so the command has to ask. The pending count of 0 confirms
    // that it read these answers.
    answer({L"8,5", L""});
    ASSERT_EQ(kohost::runCommandLine(L"TAKEFIRST"), Kova::eOk);
    EXPECT_EQ(g_selected, std::set<KoDbObjectId>{high});
    EXPECT_EQ(input().pending(), 0u);
}

TEST_F(PickTest, PromptsOfTheCallerAndMonitorsOfTheOlderForm)
{
    // With ":$" the first point argument carries two prompts instead: one for adding and one shown
    // after R.
    const wchar_t* prompts[2] = {L"\nPick walls: ", L"\nDrop walls: "};
    answer({L"ALL", L"R", L"2,0", L""});
    clearLog();
    kods_name ss;
    ASSERT_EQ(koedSSGet(L"_:$", prompts, nullptr, nullptr, ss), KoRes::kNorm);
    EXPECT_EQ(members(ss), (std::set<KoDbObjectId>{high, crossing}));
    EXPECT_NE(log().find(L"Pick walls: "), std::wstring::npos);
    EXPECT_NE(log().find(L"Drop walls: "), std::wstring::npos);

    struct Old : KoEdInputPointMonitor {
        // Counts the calls, since one cursor move should reach this monitor once.
        int calls = 0;
        using KoEdInputPointMonitor::monitorInputPoint;
        Kova::ErrorStatus monitorInputPoint(bool&, wchar_t*& extra, KoGiViewportDraw*, KoApDocument*, bool,
                                            int, const KoGePoint3d&, const KoGePoint3d&, const KoGePoint3d&,
                                            const KoArray<KoDbObjectId>& aperture,
                                            const KoArray<KoDbObjectIdArray>&, const KoArray<std::int64_t>&,
                                            const wchar_t*) override
        {
            ++calls;
            // The host is handed a pointer to the text and reads it after the call, so the buffer
            // has to outlive the function.
            static wchar_t text[32];
            // At (5,0) crossing and low are under the cursor, which gives "2 under".
            std::swprintf(text, 32, L"%d under", aperture.length());
            extra = text;
            return Kova::eOk;
        }
    } old;
    doc()->inputPointManager()->addPointMonitor(&old);
    answer({L"~move 5,0", L"1,1"});
    kods_point p;
    ASSERT_EQ(koedGetPoint(nullptr, L"\nPoint: ", p), KoRes::kNorm);
    EXPECT_EQ(old.calls, 1);
    EXPECT_EQ(doc()->inputPointManager()->lastTooltips(), std::vector<std::wstring>{L"2 under"});
    doc()->inputPointManager()->removePointMonitor(&old);
}

} // namespace

namespace {

// Segments are picked only near their start.
struct NearStart : KoEdSubSelectFilter {
    // Names the classes this filter decides for. The cast in selectEntity() relies on that list,
    // because it is done without a check.
    Kova::ErrorStatus subSelectClassList(KoArray<KoRxClass*>& classes) override
    {
        classes.append(SelTestSegment::desc());
        return Kova::eOk;
    }
    using KoEdSubSelectFilter::selectEntity;
    bool selectEntity(const KoGePoint3d& p, const KoGeVector3d& viewDir, const KoGeVector3d&, double, double,
                      int, const KoGiViewport*, KoDbEntity* e) const override
    {
        // The drawing is seen from above, so the view direction points down along z.
        EXPECT_TRUE(viewDir.isCodirectionalTo(-KoGeVector3d::kZAxis));
        return static_cast<SelTestSegment*>(e)->from.distanceTo(p) < 1.0;
    }
};

TEST_F(PickTest, SubSelectionFiltersDecideThePicksOfTheirClasses)
{
    NearStart f;
    KoEdInputPointManager* m = doc()->inputPointManager();
    ASSERT_EQ(m->addSubSelectFilter(&f), Kova::eOk);
    kods_name e;
    kods_point p;
    // (8,0) is on low but 8 units from its start, so the filter turns it down and the first call
    // fails. (0.5,5) is half a unit from the start of high and passes. Once the filter is removed,
    // (8,0) picks low again.
    answer({L"8,0", L"0.5,5"});
    EXPECT_EQ(koedEntSel(nullptr, e, p), KoRes::kError);
    ASSERT_EQ(koedEntSel(nullptr, e, p), KoRes::kNorm);
    EXPECT_EQ(idOf(e), high);
    ASSERT_EQ(m->removeSubSelectFilter(&f), Kova::eOk);
    answer({L"8,0"});
    ASSERT_EQ(koedEntSel(nullptr, e, p), KoRes::kNorm);
    EXPECT_EQ(idOf(e), low);
}

} // namespace

namespace {

struct Quiet : KoEdInputContextReactor {
    std::vector<char> events;
    void beginQuiescentState() override { events.push_back('b'); }
    void endQuiescentState() override { events.push_back('e'); }
};

void nestedCommand()
{
    // Runs a command inside a command, which gives the test below two levels.
    kohost::runCommandLine(L"ASK");
}

TEST_F(PickTest, TheDocumentGoesQuietWhenItsOutermostCommandEnds)
{
    ASSERT_EQ(koedCommandStack()->addCommand(L"SELTESTS", L"ASK", L"ASK", 0, selectCommand), Kova::eOk);
    ASSERT_EQ(koedCommandStack()->addCommand(L"SELTESTS", L"OUTER", L"OUTER", 0, nestedCommand), Kova::eOk);
    Quiet q;
    ASSERT_EQ(doc()->inputPointManager()->addInputContextReactor(&q), Kova::eOk);
    answer({L"2,0", L""});
    ASSERT_EQ(kohost::runCommandLine(L"OUTER"), Kova::eOk);
    // The quiet state ends once as OUTER starts and begins once as it ends; ASK, running inside,
    // adds no events.
    EXPECT_EQ(q.events, (std::vector<char>{'e', 'b'}));
    // A cancelled command brings the document back to quiet just as a finished one does.
    answer({L"^C"});
    kohost::runCommandLine(L"ASK");
    EXPECT_EQ(q.events, (std::vector<char>{'e', 'b', 'e', 'b'}));
    doc()->inputPointManager()->removeInputContextReactor(&q);
}

} // namespace

namespace {

class AllTest : public PickTest {
public:
    // Puts an entity on a new layer and returns that layer's id.
    KoDbObjectId onNewLayer(const KoDbObjectId& ent, const wchar_t* name)
    {
        KoDbLayerTable* lt = nullptr;
        EXPECT_EQ(db()->getLayerTable(lt, KoDb::kForWrite), Kova::eOk);
        auto* rec = new KoDbLayerTableRecord;
        rec->setName(name);
        KoDbObjectId layer;
        EXPECT_EQ(lt->add(layer, rec), Kova::eOk);
        rec->close();
        lt->close();
        KoDbObjectPointer<KoDbEntity> e(ent, KoDb::kForWrite);
        EXPECT_EQ(e->setLayer(layer), Kova::eOk);
        return layer;
    }
};

TEST_F(AllTest, AllTakesLayersThatAreOffButNotFrozenOnes)
{
    KoDbObjectId off = onNewLayer(low, L"OFF-LAYER");
    KoDbObjectId frozen = onNewLayer(high, L"FROZEN-LAYER");
    {
        KoDbObjectPointer<KoDbLayerTableRecord> l(off, KoDb::kForWrite);
        l->setIsOff(true);
        KoDbObjectPointer<KoDbLayerTableRecord> f(frozen, KoDb::kForWrite);
        ASSERT_EQ(f->setIsFrozen(true), Kova::eOk);
    }
    kods_name ss;
    answer({L"ALL", L""});
    ASSERT_EQ(koedSSGet(nullptr, nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    // low is on the layer that is off and still counts for ALL; high is on the frozen one and does
    // not.
    EXPECT_EQ(members(ss), (std::set<KoDbObjectId>{low, crossing}));
    answer({L"2,0", L""}); // what is off cannot be picked
    EXPECT_EQ(koedSSGet(nullptr, nullptr, nullptr, nullptr, ss), KoRes::kError);
}

} // namespace
