// Prompt sheets: the focus moving by status and keyword transitions, the handlers and
// traces, prompt memory, a prompt that throws, and a sheet that owns a drag-driven prompt.
#include "ModuleSession.h"
#include "Prompt/OxaUiJigForPromptDynamic.h"
#include "Prompt/OxaUiPromptImp.h"
#include "Prompt/OxaUiPromptPointDynamic.h"
#include "Prompt/OxaUiPromptSheet.h"
#include "Prompt/OxaUiPromptSheetImp.h"
#include "OxaRegistryInfo.h"
#include "OxaStreamKova.h"
#include "ed/jig/KoEdView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::wstring>* g_asked = nullptr;

// A prompt that answers the statuses it is given, one per go(); a keyword status comes
// with its keyword. Past its answers it cancels.
class ScriptedPrompt : public OxaUiPrompt {
public:
    explicit ScriptedPrompt(const wchar_t* name) : OxaUiPrompt(name, L"") {}
    std::deque<std::pair<OxaUiPr::Status, std::wstring>> answers;
    bool throws = false;
    ScriptedPrompt& answer(OxaUiPr::Status st, const wchar_t* keyWord = L"")
    {
        answers.emplace_back(st, keyWord);
        return *this;
    }
    OxaUiPr::Status go() override
    {
        if (g_asked)
            g_asked->push_back(message().GetString());
        if (throws)
            throw std::runtime_error("prompt failed");
        if (answers.empty())
            return OxaUiPr::eCancel;
        auto [st, kw] = answers.front();
        answers.pop_front();
        m_pickedKeyWord = OxaRmCString(kw.c_str());
        return st;
    }
};

// Records the handlers and traces it sees; a hook may steer from onOk.
class RecordingSheet : public OxaUiPromptSheet {
public:
    std::vector<int> traces;
    std::vector<std::wstring> handlers;
    std::function<void(OxaUiPrompt*)> okHook;
    PromptMemory* memory = nullptr;

    void onTrace(int position) override { traces.push_back(position); }
    std::int8_t onOk(OxaUiPrompt* p) override
    {
        handlers.push_back(L"ok " + std::wstring(p->message().GetString()));
        if (okHook)
            okHook(p);
        return 0;
    }
    std::int8_t onKeyWord(OxaUiPrompt* p) override
    {
        handlers.push_back(L"kw " + std::wstring(p->keyWordPicked()));
        return 0;
    }
    std::int8_t onFinal() override
    {
        handlers.push_back(L"final");
        return 0;
    }
    PromptMemory* promptMemoryMRU() override { return memory; }
};

class PromptSheetTest : public ModuleSession {
protected:
    void SetUp() override
    {
        ModuleSession::SetUp();
        if (HasFatalFailure())
            return;
        g_asked = &asked;
    }
    void TearDown() override
    {
        g_asked = nullptr;
        ModuleSession::TearDown();
    }
    std::vector<std::wstring> asked;
};

using S = OxaUiPr::Status;

TEST_F(PromptSheetTest, FocusFollowsAddOrderAndStatusTables)
{
    struct Case {
        std::vector<S> a, b;
        S status;
        std::vector<std::wstring> asked;
    } cases[] = {
        {{S::eOk}, {S::eOk}, S::eOk, {L"A", L"B"}},
        {{S::eCancel}, {}, S::eCancel, {L"A"}},
        {{S::eNone}, {}, S::eNone, {L"A"}},
        {{S::eOk}, {S::eNone}, S::eNone, {L"A", L"B"}},
    };
    for (const Case& c : cases) {
        asked.clear();
        ScriptedPrompt a(L"A"), b(L"B");
        for (S s : c.a)
            a.answer(s);
        for (S s : c.b)
            b.answer(s);
        RecordingSheet sheet;
        sheet.addPrompt(&a);
        sheet.addPrompt(&b);
        EXPECT_EQ(sheet.go(), c.status);
        EXPECT_EQ(asked, c.asked);
        EXPECT_FALSE(sheet.isRunning());
    }
    // An empty sheet asks nothing and ends as accepted.
    RecordingSheet empty;
    EXPECT_EQ(empty.go(), S::eOk);
    EXPECT_EQ(empty.traces, (std::vector<int>{0, 1}));
}

TEST_F(PromptSheetTest, NextOnOkItselfRepeatsUntilAHandlerEndsIt)
{
    ScriptedPrompt a(L"A");
    a.answer(S::eOk).answer(S::eOk).answer(S::eOk);
    RecordingSheet sheet;
    sheet.addPrompt(&a, &a, nullptr);
    int oks = 0;
    sheet.okHook = [&](OxaUiPrompt*) {
        if (++oks == 3)
            sheet.setNextFocus(nullptr);
    };
    EXPECT_EQ(sheet.go(), S::eOk);
    EXPECT_EQ(asked.size(), 3u);
    // Cancel goes to its table entry, here back to A, and none ends.
    ScriptedPrompt b(L"B");
    b.answer(S::eCancel).answer(S::eNone);
    RecordingSheet second;
    second.addPrompt(&b, nullptr, &b, nullptr);
    asked.clear();
    EXPECT_EQ(second.go(), S::eNone);
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"B", L"B"}));
}

TEST_F(PromptSheetTest, KeywordTransitions)
{
    ScriptedPrompt a(L"A"), b(L"B"), c(L"C");
    RecordingSheet sheet;
    sheet.addPrompt(&a, nullptr, nullptr);
    sheet.addPrompt(&b, nullptr, nullptr);
    sheet.addPrompt(&c, nullptr, nullptr);
    // A menu item text matches by its pure keyword; a transition from B is not taken from
    // A; of two that apply the earlier wins; an unknown keyword asks the same prompt again.
    sheet.addKeyWordDefaultTransition(OxaRmCString(L"Jump,J Jump to C"), &b, &a);
    sheet.addKeyWordDefaultFocus(OxaRmCString(L"Jump|Menu"), &c);
    sheet.addKeyWordDefaultFocus(OxaRmCString(L"Jump"), &b);
    sheet.addKeyWordDefaultTransition(OxaRmCString(L"Back"), &c, &b);
    a.answer(S::eKeyWord, L"Other").answer(S::eKeyWord, L"Jump");
    c.answer(S::eKeyWord, L"Back");
    b.answer(S::eKeyWord, L"Jump");
    // From B: "Jump" from B is added first, so it leads to A, which then cancels.
    EXPECT_EQ(sheet.go(), S::eCancel);
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"A", L"A", L"C", L"B", L"A"}));
    EXPECT_EQ(sheet.handlers.front(), L"kw Other");
}

TEST_F(PromptSheetTest, TracesAndModelessStatus)
{
    ScriptedPrompt a(L"A");
    a.answer(S::eOk);
    RecordingSheet one;
    one.addPrompt(&a);
    one.go();
    EXPECT_EQ(one.traces, (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(one.handlers, (std::vector<std::wstring>{L"ok A", L"final"}));

    // A modeless status is refused with a message and the same prompt asks again.
    ScriptedPrompt b(L"B");
    b.answer(S::eModeless).answer(S::eOk);
    RecordingSheet sheet;
    sheet.addPrompt(&b);
    clearLog();
    EXPECT_EQ(sheet.go(), S::eOk);
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"A", L"B", L"B"}));
    EXPECT_EQ(numbers(), (std::vector<int>{11870}));
    EXPECT_EQ(sheet.traces, (std::vector<int>{0, 2, 2, 3, 1}));
}

TEST_F(PromptSheetTest, PromptMemoryAndMostRecentFocus)
{
    ScriptedPrompt a(L"A"), b(L"B"), c(L"C");
    RecordingSheet sheet;
    OxaUiPromptSheet::PromptMemory memory;
    sheet.memory = &memory;
    sheet.addPrompt(&a, &b, nullptr);
    sheet.addPrompt(&b, &a, nullptr);
    sheet.addPrompt(&c);
    a.answer(S::eOk).answer(S::eCancel);
    b.answer(S::eOk);
    sheet.go();
    // A, B, A focused: A moved to the recent end, once.
    EXPECT_EQ(memory, (OxaUiPromptSheet::PromptMemory{1, 0}));

    // Memory A, B (B most recent), next focus A: B becomes the next focus; memory B, A
    // leaves A. A prompt not in the sheet changes nothing.
    sheet.setNextFocus(&a);
    memory = {0, 1};
    sheet.setNextFocusMRU(&b);
    EXPECT_EQ(sheet.nextFocus(), &b);
    sheet.setNextFocus(&a);
    memory = {1, 0};
    sheet.setNextFocusMRU(&b);
    EXPECT_EQ(sheet.nextFocus(), &a);
    ScriptedPrompt stranger(L"X");
    memory = {0, 1};
    sheet.setNextFocusMRU(&stranger);
    EXPECT_EQ(sheet.nextFocus(), &a);

    EXPECT_EQ(sheet.promptIndex(&c), 2);
    EXPECT_EQ(sheet.promptIndex(&stranger), -1);
    EXPECT_EQ(sheet.nextPrompt(&c), nullptr);
    EXPECT_EQ(sheet.nextPrompt(&stranger), &a);
    EXPECT_STREQ(sheet.imp()->promptName(&c), L" 2");
    EXPECT_STREQ(sheet.imp()->promptName(&stranger), L"??");
    EXPECT_STREQ(sheet.imp()->promptLongName(nullptr), L"--: NULL");
}

TEST_F(PromptSheetTest, ThrowingPromptPassesThroughAndTheSheetEndsOnDestruction)
{
    ScriptedPrompt a(L"A");
    a.throws = true;
    auto* sheet = new RecordingSheet;
    sheet->addPrompt(&a);
    EXPECT_THROW(sheet->go(), std::runtime_error);
    EXPECT_TRUE(sheet->isRunning());
    EXPECT_EQ(sheet->handlers, std::vector<std::wstring>{});
    // cleanup() ends it with the subclass's handlers; a second one does nothing.
    sheet->cleanup();
    sheet->cleanup();
    EXPECT_FALSE(sheet->isRunning());
    EXPECT_EQ(sheet->handlers, std::vector<std::wstring>{L"final"});
    delete sheet;
}

TEST_F(PromptSheetTest, RegistryValuesNeedASection)
{
    RecordingSheet sheet;
    sheet.writeRegistryDouble(L"Width", 2.5);
    EXPECT_DOUBLE_EQ(sheet.getRegistryDouble(L"Width", 7.0), 7.0);
    EXPECT_EQ(sheet.getRegistryInt(L"Count", 4), 4);

    // A subclass that names a section keeps its values there.
    struct KeepingSheet : OxaUiPromptSheet {
        OxaRegistryInfo info{HKEY_CURRENT_USER, L"Software\\OxaTest\\Sheet"};
        void getRegInfoSection(OxaRegistryInfo*& i, OxaRmCString& section) const override
        {
            i = const_cast<OxaRegistryInfo*>(&info);
            section = OxaRmCString(L"Corner");
        }
    } keeping;
    keeping.writeRegistryDouble(L"Width", 2.5);
    keeping.writeRegistryInt(L"Count", -3);
    EXPECT_DOUBLE_EQ(keeping.getRegistryDouble(L"Width", 7.0), 2.5);
    EXPECT_EQ(keeping.getRegistryInt(L"Count", 4), -3);
    EXPECT_EQ(keeping.getRegistryInt(L"Missing", 4), 4);
}

// A sheet whose point prompt drags: every changed sample, update and redraw reaches the
// sheet's handlers for the focus, and the sheet's veto holds.
TEST_F(PromptSheetTest, DragCallbacksReachTheFocusHandlers)
{
    struct DragSheet : RecordingSheet {
        OxaUiPromptPointDynamic point{L"Point", L"", this};
        std::vector<OxaUiPrompt*> changed, updated, drawn;
        DragSheet() { addPrompt(&point); }
        std::int8_t onChange(OxaUiPrompt* p, std::int8_t& veto) override
        {
            changed.push_back(p);
            veto = point.jig()->getPoint().x < 0 ? 1 : 0;
            return 0;
        }
        std::int8_t onUpdate(OxaUiPrompt* p) override
        {
            updated.push_back(p);
            return 0;
        }
        std::int8_t onDraw(OxaUiPrompt* p, OxaStreamKova*) override
        {
            drawn.push_back(p);
            return 0;
        }
    };
    DragSheet sheet;
    replies({L"~move 1,1", L"~move -1,1", L"3,4"});
    EXPECT_EQ(sheet.go(), S::eOk);
    EXPECT_TRUE(sheet.point.point().isEqualTo(KoGePoint3d(3, 4, 0)));
    EXPECT_EQ(sheet.changed.size(), 3u);
    EXPECT_EQ(sheet.updated.size(), 2u); // the vetoed sample is not taken
    EXPECT_FALSE(sheet.drawn.empty());
    for (OxaUiPrompt* p : sheet.changed)
        EXPECT_EQ(p, &sheet.point);
    std::vector<int> dragTraces;
    for (int t : sheet.traces)
        if (t >= OxaUiPromptSheet::kTraceChange)
            dragTraces.push_back(t);
    EXPECT_EQ(dragTraces.front(), OxaUiPromptSheet::kTraceChange);
    EXPECT_NE(std::find(dragTraces.begin(), dragTraces.end(), OxaUiPromptSheet::kTraceUpdate), dragTraces.end());
    EXPECT_NE(std::find(dragTraces.begin(), dragTraces.end(), OxaUiPromptSheet::kTraceDraw), dragTraces.end());
}

// The marks of the drawing helpers face the viewer: the matrix at a point follows the view
// direction and its twist.
TEST_F(PromptSheetTest, DrawingHelpersFaceTheViewer)
{
    struct Lines : OxaStreamKova {
        std::vector<std::pair<KoGePoint3d, KoGePoint3d>> lines;
        void streamWcs(const KoGePoint3d* p, int count, bool, EntType, const KoGeVector3d*) override
        {
            if (count == 2)
                lines.emplace_back(p[0], p[1]);
        }
    };
    auto near = [](const KoGePoint3d& a, const KoGePoint3d& b) { return a.distanceTo(b) < 1e-9; };
    {
        Lines s;
        ASSERT_EQ(OxaUiPromptSheet::pushDcsToWcsMatrix(&s, KoGePoint3d(5, 5, 0), 2.0), Kova::eOk);
        OxaUiPromptSheet::drawCross(&s, 2.0);
        s.popXform();
        ASSERT_EQ(s.lines.size(), 2u);
        EXPECT_TRUE(near(s.lines[0].first, KoGePoint3d(3, 3, 0)));
        EXPECT_TRUE(near(s.lines[0].second, KoGePoint3d(7, 7, 0)));
        EXPECT_TRUE(near(s.lines[1].first, KoGePoint3d(7, 3, 0)));
        EXPECT_TRUE(s.isBalanced());
    }
    kohost::KoGiViewFrame view = kohost::currentView();
    view.setFromDirection(KoGePoint3d::kOrigin, KoGeVector3d::kZAxis, std::numbers::pi / 2, 100, 100);
    kohost::setCurrentView(view);
    Lines s;
    OxaUiPromptSheet::pushDcsToWcsMatrix(&s, KoGePoint3d::kOrigin, 0.0);
    OxaUiPromptSheet::drawArrow(&s, 4.0);
    s.popXform();
    ASSERT_EQ(s.lines.size(), 3u);
    // The screen's x runs along world -y, its y along world x.
    EXPECT_TRUE(near(s.lines[0].second, KoGePoint3d(-4, 4, 0)));
    EXPECT_TRUE(near(s.lines[1].second, KoGePoint3d(-2, 1, 0)));
}

} // namespace
