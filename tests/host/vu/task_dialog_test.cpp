/*
 * Tests the text form of the task dialog: loading it from an XML template, answering it with
 * queued input lines, and saving it again. The fixture writes the template into a folder of its
 * own before each test and removes the folder afterwards. Most tests load App.Replace through
 * loadReplace(), queue their answers and then call showDialog(), whose results and log output they
 * compare. Answers must be queued before the dialog is shown, because it reads them while it runs.
 */
#include "KoHost.h"
#include "TestFolder.h"
#include "KoText.h"
#include "ed/KoEdIo.h"
#include "vuhost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The $(name) and $(size) marks are filled in from the pairs given at load time. App.BadButtons is
// wrong on purpose: Perhaps is no known common button, so loading it has to fail.
const char* kTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<TaskDialogs>
  <TaskDialog Id="Other.Dialog" WindowTitle="Other"/>
  <TaskDialog Id="App.Replace" WindowTitle="Replace $(name)?" CommonButtons="Yes No"
              DefaultButton="No" VerificationText="Always ask">
    <MainInstruction>The file $(name) exists.</MainInstruction>
    <ContentText>Size $(size), older.</ContentText>
    <FooterText>Nothing is lost.</FooterText>
    <CommandLink Id="100" Text="Keep both" Note="renames the new file"/>
  </TaskDialog>
  <TaskDialog Id="App.BadButtons" CommonButtons="Yes Perhaps"/>
</TaskDialogs>
)";

struct TaskDialogTest : ::testing::Test {
    fs::path dir;
    std::wstring file;
    void SetUp() override
    {
        kohost::KoHost::reset();
        dir = testFolder("vu_td_");
        fs::create_directories(dir);
        file = write("TaskDialogs.xaml", kTemplate);
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        kohost::KoHost::reset();
    }
    std::wstring write(const char* name, const std::string& text)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test opens it by the returned path.
        std::ofstream(dir / name) << text;
        return (dir / name).wstring();
    }
    void answers(std::vector<std::wstring> lines)
    {
        kohost::setDefaultInput(std::make_unique<kohost::KoEdQueueInput>(std::move(lines)));
    }
    bool loadReplace(VuHostTaskDialog& d)
    {
        VuHostTaskDialogKeyValue pairs[] = {{L"name", L"plan.dwg"}, {L"size", L"12 kB"}};
        return d.loadFromFile(file.c_str(), L"App.Replace", pairs, 2);
    }
};

TEST_F(TaskDialogTest, TemplateIsLoadedWithItsSubstitutions)
{
    VuHostTaskDialog d;
    ASSERT_TRUE(loadReplace(d));
    EXPECT_EQ(d.windowTitle(), L"Replace plan.dwg?");
    EXPECT_EQ(d.mainInstruction(), L"The file plan.dwg exists.");
    EXPECT_EQ(d.contentText(), L"Size 12 kB, older.");
    EXPECT_EQ(d.footerText(), L"Nothing is lost.");
    EXPECT_EQ(d.commonButtons(), VuHostTaskDialog::kYes | VuHostTaskDialog::kNo);
    EXPECT_EQ(d.defaultButton(), VuHostTaskDialog::kIdNo);
    // Command links come before the common buttons, so the order is 100, then Yes (6), then No
    // (7). The numbers a user types and the index that showDialog reports both follow this order.
    std::vector<VuHostTaskDialogButtonItem> b = d.allButtons();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].id(), 100);
    EXPECT_TRUE(b[0].isCommandLink());
    EXPECT_EQ(b[1].id(), 6);
    EXPECT_EQ(b[2].id(), 7);

    // Without pairs the marks stay in the text as written, and the load still succeeds.
    VuHostTaskDialog plain;
    ASSERT_TRUE(plain.loadFromFile(file.c_str(), L"App.Replace", nullptr, 0));
    EXPECT_EQ(plain.windowTitle(), L"Replace $(name)?");
}

TEST_F(TaskDialogTest, EachAnswerClosesWithItsButton)
{
    // The typed number counts from 1 and the reported index from 0: "2" gives Yes with id 6 and
    // index 1. Cancelling gives index -1, as this dialog has no Cancel button. The verify answer
    // flips the check box and leaves the dialog open, so a second line is needed to close it.
    struct Case {
        std::vector<std::wstring> lines;
        int id;
        int index;
        bool verified;
    } cases[] = {
        {{L"1"}, 100, 0, false},
        {{L"2"}, 6, 1, false},
        {{L"3"}, 7, 2, false},
        {{L""}, 7, 2, false}, // the default button
        {{L"~dialog 6"}, 6, 1, false},
        {{L"~dialog 100"}, 100, 0, false},
        {{L"~dialog verify", L"2"}, 6, 1, true},
        {{L"4", L"~dialog 8", L"hello", L"1"}, 100, 0, false}, // refused, asked again
        {{L"^C"}, VuHostTaskDialog::kIdCancel, -1, false},
        {{}, VuHostTaskDialog::kIdCancel, -1, false},
    };
    for (const Case& c : cases) {
        VuHostTaskDialog d;
        ASSERT_TRUE(loadReplace(d));
        answers(c.lines);
        // Both outputs start with a value the case does not expect, so a dialog that leaves them
        // untouched fails the test.
        bool verified = !c.verified;
        int index = 99;
        EXPECT_EQ(d.showDialog(nullptr, &verified, &index), c.id);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(verified, c.verified);
    }
}

TEST_F(TaskDialogTest, ShowsItsTextsAndNumberedButtons)
{
    VuHostTaskDialog d;
    ASSERT_TRUE(loadReplace(d));
    answers({L"2"});
    kohost::clearOutputLog();
    d.showDialog(nullptr);
    const std::wstring& log = kohost::outputLog();
    // The prompt shows the default button's number in angle brackets, here 3 for No, followed by
    // the typed answer. Each text is searched for on its own, so their order is not checked.
    for (const wchar_t* t : {L"[Replace plan.dwg?]\n", L"The file plan.dwg exists.\n",
                             L"  1. > Keep both - renames", L"  2. Yes\n", L"  3. No\n", L"[ ] Always ask\n",
                             L"Nothing is lost.\n", L"Choose a button <3>: 2\n"})
        EXPECT_NE(log.find(t), std::wstring::npos) << kohost::toUtf8(t);
}

TEST_F(TaskDialogTest, BadTemplatesAreRefusedAndLeaveTheDialogAlone)
{
    std::wstring broken = write("broken.xaml", "<TaskDialogs><TaskDialog Id=\"A\"");
    std::wstring badId = write(
        "badid.xaml", "<TaskDialogs><TaskDialog Id=\"A\"><Button Id=\"x1\"/></TaskDialog></TaskDialogs>");
    VuHostTaskDialog d;
    // Set before the failing loads, so that a load which changes the dialog before it finds the
    // error shows up in the last check.
    d.setWindowTitle(L"kept");
    EXPECT_FALSE(d.loadFromFile(broken.c_str(), L"A", nullptr, 0));
    EXPECT_FALSE(d.loadFromFile(badId.c_str(), L"A", nullptr, 0));
    EXPECT_FALSE(d.loadFromFile(file.c_str(), L"App.Missing", nullptr, 0));
    EXPECT_FALSE(d.loadFromFile(file.c_str(), L"App.BadButtons", nullptr, 0));
    EXPECT_FALSE(d.loadFromFile((dir / "none.xaml").wstring().c_str(), L"App.Replace", nullptr, 0));
    EXPECT_FALSE(d.loadFromFile(nullptr, L"App.Replace", nullptr, 0));
    EXPECT_FALSE(d.loadFromFile(file.c_str(), nullptr, nullptr, 0));
    EXPECT_EQ(d.windowTitle(), L"kept");
}

TEST_F(TaskDialogTest, BuiltByCallsWithDefaultsAndSavedAsATemplate)
{
    VuHostTaskDialog d;
    d.setId(L"Built");
    d.setWindowTitle(L"Title");
    d.setContentText(L"Body & <more>");
    d.setCommonButtons(VuHostTaskDialog::kOk | VuHostTaskDialog::kCancel);
    // The index counts from 0 over OK and Cancel, so the empty answer below picks Cancel.
    d.setDefaultIndex(1);
    answers({L""});
    EXPECT_EQ(d.showDialog(nullptr), VuHostTaskDialog::kIdCancel);

    std::wstring saved = (dir / "saved.xaml").wstring();
    ASSERT_TRUE(d.save(saved.c_str()));
    VuHostTaskDialog back;
    ASSERT_TRUE(back.loadFromFile(saved.c_str(), L"Built", nullptr, 0));
    EXPECT_EQ(back.windowTitle(), L"Title");
    // The & and < have to be escaped on saving and restored on loading, or the saved file would
    // not be valid XML.
    EXPECT_EQ(back.contentText(), L"Body & <more>");
    EXPECT_EQ(back.commonButtons(), d.commonButtons());
    EXPECT_FALSE(d.save((dir / "no" / "such" / "x.xaml").wstring().c_str()));

    // A dialog with no buttons set still offers OK, which an empty answer takes.
    VuHostTaskDialog none;
    answers({L""});
    EXPECT_EQ(none.showDialog(nullptr), VuHostTaskDialog::kIdOk);
}

// What record() collects. It travels through the dialog as a 64-bit integer, so it has to live
// until showDialog() returns. The vetoes field is the number of button clicks still to be turned
// down.
struct Seen {
    std::vector<int> notifications;
    std::wstring link;
    int vetoes = 0;
};

// Returning true for a button click keeps the dialog open, and each such refusal uses up one veto;
// false lets the dialog go on.
bool record(IVuHostActiveTaskDialog*, VuHostTaskDialogEventArgs* args, std::int64_t data)
{
    Seen* s = reinterpret_cast<Seen*>(data);
    s->notifications.push_back(args->getNotification());
    if (args->getNotification() == VuHostTaskDialogEventArgs::kHyperlinkClicked)
        s->link = args->getHyperLink();
    if (args->getNotification() == VuHostTaskDialogEventArgs::kButtonClicked && s->vetoes > 0) {
        --s->vetoes;
        return true;
    }
    return false;
}

TEST_F(TaskDialogTest, CallbackSeesLinksAndMayKeepTheDialogOpen)
{
    Seen seen;
    seen.vetoes = 1;
    VuHostTaskDialog d;
    ASSERT_TRUE(loadReplace(d));
    d.setCallback(record);
    d.setCallbackData(reinterpret_cast<std::int64_t>(&seen));
    answers({L"~dialog link help:replace", L"2", L"3"});
    EXPECT_EQ(d.showDialog(nullptr), VuHostTaskDialog::kIdNo);
    EXPECT_EQ(seen.link, L"help:replace");
    // Traced by answer: 0 comes before any input, 3 is the link, the first 2 is the click on Yes
    // that the veto turns down, the second 2 is the accepted click on No, and 5 follows at the
    // end.
    EXPECT_EQ(seen.notifications, (std::vector<int>{0, 3, 2, 2, 5}));
}

} // namespace
