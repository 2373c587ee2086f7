/*
 * Loads task dialogs from XAML templates or sets them up by calls, then has queued command-line
 * answers close them. Loading fills in the instruction, content and buttons and, when its last
 * argument is true, shows the dialog at once; showDialog returns the id of the button chosen. The
 * log holds what was shown, and an empty input queue proves that the answers were used up.
 * Temporary templates are written beside the real one, because a template name is looked up by its
 * last component.
 */
#include "HostSession.h"

#include "KoText.h"
#include "osx/OxaUiTaskDialog.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const wchar_t* const kTemplates = L"/OxaUiWindows;component/TaskDialogs.xaml";

const wchar_t* const kDialogIds[] = {
    L"OxaUiBase.PreviousVersionOpen",
    L"OxaUiBase.PreviousVersionPartialOpen",
    L"OxaUiBase.NewerVersionOpen",
    L"OxaUiBase.NewerVersionPartialOpen",
    L"OxaUiBase.MixedVersion",
    L"OxaUiBase.SavingToPreviousVersion",
    L"OxaUiBase.Constraint.ConstraintInferAlert",
};

class TaskDialogs : public HostSession {
protected:
    void TearDown() override
    {
        // The error_code overload of remove reports failure without throwing, so one file that
        // cannot be deleted stops neither the others nor the base TearDown.
        std::error_code ec;
        for (const std::filesystem::path& f : m_fixtures)
            std::filesystem::remove(f, ec);
        HostSession::TearDown();
    }
    // A template file of its own among the module's resources, removed after the test.
    std::wstring resourceFixture(const std::string& stem, const std::string& content)
    {
        // The folder is taken from wherever the real template resolves, so fixtures are found by
        // the same lookup.
        const std::filesystem::path folder =
            std::filesystem::path(kohost::toUtf8(OxaGetTemplateFilePath(kTemplates))).parent_path();
        // The process id keeps test processes running side by side from overwriting each other's
        // files.
        const std::string name = stem + "-" + std::to_string(getpid()) + ".xaml";
        // The temporary stream closes at the end of this statement, so the content is written out
        // before a test loads it.
        std::ofstream(folder / name) << content;
        m_fixtures.push_back(folder / name);
        return L"/OxaUiWindows;component/" + kohost::fromUtf8(name);
    }

private:
    std::vector<std::filesystem::path> m_fixtures;
};

TEST_F(TaskDialogs, TemplateNamesResolveByTheirLastComponent)
{
    const std::wstring path = OxaGetTemplateFilePath(kTemplates);
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(kohost::toUtf8(path)));
    EXPECT_EQ(std::filesystem::path(kohost::toUtf8(path)).filename(), "TaskDialogs.xaml");
    EXPECT_EQ(OxaGetTemplateFilePath(L"/OxaUiWindows;Component/TaskDialogs.xaml"), path);
    EXPECT_EQ(OxaGetTemplateFilePath(L"TaskDialogs.xaml"), path);
    // A slash with nothing after it and ".." would name folders, so they must give an empty path
    // just as an unknown file does.
    for (const wchar_t* none :
         {L"/OxaUiWindows;component/Missing.xaml", L"/OxaUiWindows;component/", L"..", L""})
        EXPECT_EQ(OxaGetTemplateFilePath(none), L"") << kohost::toUtf8(none);
    EXPECT_EQ(OxaGetTemplateFilePath(nullptr), L"");
}

TEST_F(TaskDialogs, EveryDialogOfTheModuleLoadsFromItsTemplate)
{
    for (const wchar_t* id : kDialogIds) {
        OxaUiTaskDialog dlg(L"", static_cast<CWnd*>(nullptr));
        clearLog();
        EXPECT_TRUE(dlg.loadFromFile(kTemplates, id, nullptr, 0, false)) << kohost::toUtf8(id);
        EXPECT_EQ(dlg.id(), id);
        EXPECT_FALSE(dlg.mainInstruction().empty()) << kohost::toUtf8(id);
        EXPECT_FALSE(dlg.contentText().empty()) << kohost::toUtf8(id);
        EXPECT_NE(dlg.commonButtons(), 0) << kohost::toUtf8(id);
        EXPECT_TRUE(log().empty()) << "not shown without the show flag";
    }
}

TEST_F(TaskDialogs, ALoadedDialogIsShownAndAnsweredOnTheCommandLine)
{
    struct Case {
        const wchar_t* id;
        std::wstring answer;
    } cases[] = {
        {L"OxaUiBase.NewerVersionOpen", L""},
        {L"OxaUiBase.MixedVersion", L"~dialog 8"},
        {L"OxaUiBase.SavingToPreviousVersion", L"1"},
        {L"OxaUiBase.Constraint.ConstraintInferAlert", L"^C"},
    };
    for (const Case& c : cases) {
        // The probe loads without showing, so the expected instruction comes from the template
        // itself rather than from a copy here.
        OxaUiTaskDialog probe(L"", static_cast<CWnd*>(nullptr));
        ASSERT_TRUE(probe.loadFromFile(kTemplates, c.id, nullptr, 0, false));
        OxaUiTaskDialog dlg(L"", static_cast<CWnd*>(nullptr));
        answer({c.answer});
        clearLog();
        // The button that closed it does not change the result.
        EXPECT_TRUE(dlg.loadFromFile(kTemplates, c.id, nullptr, 0, true)) << kohost::toUtf8(c.id);
        EXPECT_NE(log().find(probe.mainInstruction()), std::wstring::npos) << kohost::toUtf8(c.id);
        EXPECT_EQ(input().pending(), 0u) << "the dialog took its answer";
    }
}

TEST_F(TaskDialogs, TheButtonThatClosedTheDialogIsReported)
{
    // commonButtons is a bit set, while defaultButton and result are button ids. Set 6 lists Yes
    // and then No, so the answer "2" picks the second button, id 7. A blank line takes the default
    // button, 7 or 6 in the two rows that set one, and ^C on 1 | 8 gives 2.
    struct Case {
        int commonButtons;
        int defaultButton;
        std::vector<std::wstring> answers;
        int result;
    } cases[] = {
        {6, 0, {L"~dialog 6"}, 6},
        {6, 0, {L"~dialog 7"}, 7},
        {6, 0, {L"2"}, 7},
        {6, 7, {L""}, 7},
        {6, 6, {L""}, 6},
        {1, 0, {L""}, 1},
        {1 | 8, 0, {L"^C"}, 2},
        {32, 0, {L"~dialog 8"}, 8},
        {6, 0, {L"~dialog 1", L"~dialog 6"}, 6}, // no such button: asked again
    };
    for (const Case& c : cases) {
        OxaUiTaskDialog dlg(L"", static_cast<CWnd*>(nullptr));
        dlg.setCommonButtons(c.commonButtons);
        if (c.defaultButton)
            dlg.setDefaultButton(c.defaultButton);
        for (const std::wstring& a : c.answers)
            input().push(a);
        EXPECT_EQ(dlg.showDialog(), c.result) << c.commonButtons << " " << kohost::toUtf8(c.answers[0]);
        EXPECT_EQ(input().pending(), 0u);
    }
}

TEST_F(TaskDialogs, ADialogBuiltByCallsShowsOnlyTheHostButtons)
{
    OxaUiTaskDialog dlg(L"Question title", static_cast<CWnd*>(nullptr));
    dlg.setTitle(L"Question title");
    // Zero is returned although the text is dropped: it reaches neither the log nor
    // mainInstruction() below, unlike an instruction loaded from a template.
    EXPECT_EQ(dlg.setMainInstruction(L"Erase the objects?"), 0);
    EXPECT_EQ(dlg.setContentText(L"They go for good."), 0);
    EXPECT_EQ(dlg.setExpandedText(L"More about it."), 0);
    dlg.setMainIcon(L"Warning");
    dlg.setFooterText(L"Footer words");
    dlg.setVerificationText(L"Do not ask again");
    dlg.addButton(100, OxaRmCString(L"Custom"), L"note");
    dlg.setCommonButtons(6);
    EXPECT_EQ(dlg.setFlags(0x10, true), -1);

    // Also through the host's interface.
    VuHostTaskDialog& host = dlg;
    EXPECT_EQ(host.setMainInstruction(L"Through the host"), 0);

    // Button 100 was added by a call but is not offered, so the first answer is refused and the
    // dialog asks again until 7 picks No.
    answer({L"~dialog 100", L"~dialog 7"});
    clearLog();
    EXPECT_EQ(dlg.showDialog(), 7);
    for (const wchar_t* text :
         {L"Question title", L"Erase the objects?", L"They go for good.", L"More about it.", L"Footer words",
          L"Do not ask again", L"Custom", L"Through the host"})
        EXPECT_EQ(log().find(text), std::wstring::npos) << kohost::toUtf8(text);
    EXPECT_NE(log().find(L"1. Yes"), std::wstring::npos);
    EXPECT_NE(log().find(L"2. No"), std::wstring::npos);
    EXPECT_TRUE(dlg.mainInstruction().empty());
    EXPECT_TRUE(dlg.mainIcon().empty());
}

bool g_called = false;
bool recordCall(IVuHostActiveTaskDialog*, VuHostTaskDialogEventArgs*, std::int64_t)
{
    g_called = true;
    return false;
}

TEST_F(TaskDialogs, CallbacksAreNeverInstalled)
{
    g_called = false;
    OxaUiTaskDialog dlg(L"", static_cast<CWnd*>(nullptr));
    EXPECT_FALSE(dlg.setCallBack(&recordCall));
    dlg.setCommonButtons(1);
    // The link line gives a callback something to hear about before "1" closes the dialog;
    // g_called must stay false through both.
    answer({L"~dialog link https://example.invalid/help", L"1"});
    EXPECT_EQ(dlg.showDialog(), 1);
    EXPECT_FALSE(g_called);
}

TEST_F(TaskDialogs, KeyValuePairsDoNotChangeTheLoadedTexts)
{
    const std::wstring name = resourceFixture(
        "Keyed",
        "<TaskDialogs><TaskDialog Id=\"T.Keyed\" MainInstruction=\"File $(file) is old\"/></TaskDialogs>");
    const VuHostTaskDialogKeyValue pairs[] = {{L"file", L"plan.dwg"}};
    OxaUiTaskDialog with(L"", static_cast<CWnd*>(nullptr)), without(L"", static_cast<CWnd*>(nullptr));
    ASSERT_TRUE(with.loadFromFile(name.c_str(), L"T.Keyed", pairs, 1, false));
    ASSERT_TRUE(without.loadFromFile(name.c_str(), L"T.Keyed", nullptr, 0, false));
    // The pair names the placeholder used in the template, yet $(file) stays in the text as
    // written.
    EXPECT_EQ(with.mainInstruction(), L"File $(file) is old");
    EXPECT_EQ(with.mainInstruction(), without.mainInstruction());
}

TEST_F(TaskDialogs, AMissingOrBrokenTemplateFailsWithoutShowingAnything)
{
    // Three ways for a file that exists to fail: markup cut off inside a tag, well-formed markup
    // with an unknown button word, and no content at all.
    const std::wstring broken = resourceFixture("Broken", "<TaskDialogs><TaskDialog Id=\"T.Broken\"");
    const std::wstring badButtons = resourceFixture(
        "BadButtons", "<TaskDialogs><TaskDialog Id=\"T.Bad\" CommonButtons=\"Maybe\"/></TaskDialogs>");
    const std::wstring empty = resourceFixture("Empty", "");
    struct Case {
        const wchar_t* file;
        const wchar_t* id;
    } cases[] = {
        {L"/OxaUiWindows;component/Missing.xaml", L"OxaUiBase.MixedVersion"},
        {nullptr, L"OxaUiBase.MixedVersion"},
        {kTemplates, L"OxaUiBase.NoSuchDialog"},
        {kTemplates, nullptr},
        {broken.c_str(), L"T.Broken"},
        {badButtons.c_str(), L"T.Bad"},
        {empty.c_str(), L"T.Empty"},
    };
    for (const Case& c : cases) {
        OxaUiTaskDialog dlg(L"", static_cast<CWnd*>(nullptr));
        // A value set beforehand shows whether a failed load has altered the dialog; it must still
        // be 6 at the end.
        dlg.setCommonButtons(6);
        clearLog();
        // The show flag is on, so an empty log proves that the failure came before anything was
        // displayed.
        EXPECT_FALSE(dlg.loadFromFile(c.file, c.id, nullptr, 0, true))
            << (c.file ? kohost::toUtf8(c.file) : "null");
        EXPECT_TRUE(log().empty());
        EXPECT_EQ(dlg.commonButtons(), 6) << "the dialog is left as it was";
    }
}

} // namespace
