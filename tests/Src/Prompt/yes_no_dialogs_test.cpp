// Yes/no questions on the command line, show-me-again switches and help topics.
#include "ModuleSession.h"
#include "Utils/OxauDialogs.h"
#include "win/CWnd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Replies = std::vector<std::wstring>;

// Command-line questions are run on scripted replies and judged by the number they return and the
// text they leave in the log. A question's replies are loaded before the call, and the log is
// searched after it. An empty reply takes the default, "^C" cancels, and an empty list of replies
// stands for the end of input. The last two tests load no replies: they cover calls that ask
// nothing, where the log either stays empty or shows a help line.
class YesNoDialogsTest : public ModuleSession {};

TEST_F(YesNoDialogsTest, TaskDialogButtonsAndDefaultFollowTheStyleFlags)
{
    // The low bits of the flags choose the buttons and the higher ones the default. 291 is 256 +
    // 35, so it lists the Yes, No and Cancel of 35 but defaults to button 2 (No, 7); 547 is 512 +
    // 35 and defaults to button 3 (Cancel, 2).
    struct Case {
        unsigned int flags;
        const wchar_t* buttons; // as the command line lists them
        int defaultNumber;      // the button an empty reply takes
        int byDefault;          // its id
        int first;              // the id of button 1
    } cases[] = {
        {0, L"  1. Ok\n", 1, 1, 1},
        {70, L"  1. Ok\n", 1, 1, 1}, // a button value above 5 is OK
        {1, L"  1. Ok\n  2. Cancel\n", 1, 1, 1},
        {257, L"  1. Ok\n  2. Cancel\n", 2, 2, 1},
        {2, L"  1. Retry\n  2. Cancel\n", 1, 4, 4},
        {5, L"  1. Retry\n  2. Cancel\n", 1, 4, 4},
        {35, L"  1. Yes\n  2. No\n  3. Cancel\n", 1, 6, 6},
        {291, L"  1. Yes\n  2. No\n  3. Cancel\n", 2, 7, 6},
        {547, L"  1. Yes\n  2. No\n  3. Cancel\n", 3, 2, 6},
        {36, L"  1. Yes\n  2. No\n", 1, 6, 6},
        {292, L"  1. Yes\n  2. No\n", 2, 7, 6},
    };
    for (const Case& c : cases) {
        replies({L""});
        EXPECT_EQ(Oxau::taskDialog(L"Overwrite the file?", c.flags), c.byDefault) << c.flags;
        EXPECT_NE(log().find(L"\nOverwrite the file?\n" + std::wstring(c.buttons)), std::wstring::npos)
            << c.flags << log();
        EXPECT_NE(log().find(L"Choose a button <" + std::to_wstring(c.defaultNumber) + L">: "),
                  std::wstring::npos)
            << c.flags;
        // A typed number counts from the top of the list and beats the default: for 547 an empty
        // reply gives Cancel (2), while "1" gives Yes (6).
        replies({L"1"});
        EXPECT_EQ(Oxau::taskDialog(nullptr, L"Overwrite the file?", L"Export", c.flags), c.first) << c.flags;
        // A cancel returns 2 even where the list has no Cancel button, as with flags 0 or 36. The
        // cast gives the null argument the window pointer type, which settles the choice of
        // overload.
        replies({L"^C"});
        EXPECT_EQ(Oxau::taskDialog(static_cast<CWnd*>(nullptr), L"Overwrite?", c.flags), 2) << c.flags;
    }
}

TEST_F(YesNoDialogsTest, AlertsAskWithTheirDefaults)
{
    // A default that is neither Yes (6) nor No (7) falls back to No: 1 gives 7.
    const std::pair<unsigned int, int> yesNo[] = {{6, 6}, {7, 7}, {1, 7}};
    for (auto [def, answer] : yesNo) {
        replies({L""});
        EXPECT_EQ(Oxau::yesNoAlert(L"Replace?", def), answer) << def;
    }
    // With the third button the fallback is Cancel instead, so 0 gives 2.
    const std::pair<unsigned int, int> yesNoCancel[] = {{6, 6}, {7, 7}, {2, 2}, {0, 2}};
    for (auto [def, answer] : yesNoCancel) {
        replies({L""});
        EXPECT_EQ(Oxau::yesNoCancelAlert(L"Save changes?", def), answer) << def;
        EXPECT_NE(log().find(L"  3. Cancel\n"), std::wstring::npos);
    }
    // This dialog falls back the other way: 3 is none of its buttons and gives Yes (6).
    const std::pair<int, int> dlg[] = {{6, 6}, {7, 7}, {3, 6}};
    for (auto [def, answer] : dlg) {
        replies({L""});
        EXPECT_EQ(Oxau::yesNoAlertDlg(L"Export", L"Replace the file?", L"It exists.", true, def), answer)
            << def;
        EXPECT_NE(log().find(L"\nReplace the file?\nIt exists.\n  1. Yes\n  2. No\n"), std::wstring::npos);
    }
    replies({L""});
    EXPECT_EQ(Oxau::alertDlg(L"Export", L"Done", L"The file was written.", false), 1);
    EXPECT_NE(log().find(L"  1. Ok\n"), std::wstring::npos);
    // The boxes above printed "  2. No", so this holds only because the log starts afresh with
    // each new set of replies.
    EXPECT_EQ(log().find(L"  2."), std::wstring::npos);
}

TEST_F(YesNoDialogsTest, YesNoWithDefaultAnsweredWithEachReply)
{
    // Status 3 means that yes or no was settled, by a reply or by the default. Status 0 means the
    // question ended without either, and the answer then keeps its starting value: with Yes as
    // default it starts false, and "^C" leaves it false.
    struct Case {
        bool defaultYes;
        Replies replies;
        int status;
        bool answer; // the answer starts as the opposite of the default
    } cases[] = {
        {true, {L""}, 3, true},
        {false, {L""}, 3, false},
        {false, {L"y"}, 3, true},
        {true, {L"NO"}, 3, false},
        {true, {L"_No"}, 3, false},
        {false, {L"maybe", L"yes"}, 3, true},
        {false, {L"~modeless", L"y"}, 3, true},
        {true, {L"^C"}, 0, false},
        {false, {}, 0, true},
    };
    for (const Case& c : cases) {
        // Starting from the opposite value shows that the default is really written: an empty
        // reply has to turn false into true when the default is Yes.
        bool answer = !c.defaultYes;
        replies(c.replies);
        EXPECT_EQ(Oxau::yesNoPromptDef(L"Keep the old layers?  ", answer, c.defaultYes), c.status)
            << (c.replies.empty() ? L"(end)" : c.replies.front());
        EXPECT_EQ(answer, c.answer) << (c.replies.empty() ? L"(end)" : c.replies.front());
        // The question is passed with two trailing spaces but printed with one before the bracket,
        // so the expected line differs from the argument.
        const wchar_t* line = c.defaultYes ? L"\nKeep the old layers? [Yes/No] <Yes>: "
                                           : L"\nKeep the old layers? [Yes/No] <No>: ";
        // At least once rather than exactly once, since a refused reply such as "maybe" leads to
        // another round before "yes" is read.
        EXPECT_GE(occurrences(line), 1);
    }
}

TEST_F(YesNoDialogsTest, YesNoWithoutDefault)
{
    // "~modeless" ends this question with status 0, whereas the form with a default goes on to the
    // next reply. The rows with status 0 expect true because that is the value the answer starts
    // with.
    struct Case {
        Replies replies;
        int status;
        bool answer;
    } cases[] = {
        {{L"y"}, 3, true},  {{L"n"}, 3, false},        {{L"", L"n"}, 3, false}, // an empty reply is refused
        {{L"^C"}, 0, true}, {{L"~modeless"}, 0, true},
    };
    for (const Case& c : cases) {
        bool answer = true;
        replies(c.replies);
        EXPECT_EQ(Oxau::yesNoPrompt(L"Purge?", answer), c.status) << c.replies.front();
        EXPECT_EQ(answer, c.answer) << c.replies.front();
        EXPECT_GE(occurrences(L"\nPurge? [Yes/No]: "), 1);
    }
}

TEST_F(YesNoDialogsTest, EraseLayoutQuestionDefaultsToNo)
{
    bool answer = true;
    replies({L""});
    EXPECT_EQ(Oxau::yesNoPromptDefEraseLayout(answer), 3);
    EXPECT_FALSE(answer);
    EXPECT_EQ(occurrences(L"\nErase the layout [Yes/No] <No>: "), 1);
    answer = true;
    replies({L""});
    // Left out, the third argument means No: an empty reply turns the answer from true to false.
    EXPECT_EQ(Oxau::yesNoPromptDef(L"Go on", answer), 3);
    EXPECT_FALSE(answer);
}

TEST_F(YesNoDialogsTest, ShowMeAgainSwitchesKeepNothingAndIgnoreOtherDialogs)
{
    // Nothing is stored on this platform: the calls must not print, ask or fail.
    Oxau::setShowMeAgainVersionDialogs(false);
    Oxau::setShowMeAgainVersionDialogs(true);
    Oxau::setShowMeAgainDialog(L"oxauibase.previousversionopen", 1);
    Oxau::setShowMeAgainDialog(L"", 1);
    EXPECT_EQ(log(), L"");
    EXPECT_TRUE(messages().empty());
}

TEST_F(YesNoDialogsTest, HelpTopics)
{
    std::filesystem::path dir = tempDir("help");
    // The extension is in capitals, so the file passes for compiled help only if letter case is
    // ignored.
    std::ofstream(dir / "guide.CHM") << "help";
    const std::string chm = (dir / "guide.CHM").string();
    const std::wstring found(chm.begin(), chm.end());
    // For the same existing file, command 15 returns 0 and prints nothing, while command 1 returns
    // 5100 and prints the topic with the file name. A .chm path that does not exist is treated
    // like no help file, so "doors.html" is shown as "doors". An empty file name drops the topic
    // altogether.
    struct Case {
        std::wstring file;
        unsigned int command;
        const wchar_t* topic;
        int result;
        std::wstring shown; // the host's help line, empty when nothing is shown
    } cases[] = {
        {found, 15, L"walls.htm", 0, L""},
        {found, 1, L"walls.htm", 5100, L"\nHelp: walls.htm (" + found + L")"},
        // Without a compiled help file the topic is cut before ".htm".
        {L"my.dir/help", 1, L"topics/walls.htm#top", 5100, L"\nHelp: topics/walls\n"},
        {(dir / "missing.chm").wstring(), 1, L"doors.html", 5100, L"\nHelp: doors\n"},
        {L"", 15, L"ignored", 5100, L"\nHelp: \n"},
    };
    for (const Case& c : cases) {
        clearLog();
        EXPECT_EQ(Oxau::showHelp(c.file.c_str(), c.command, 42, c.topic), c.result) << c.file;
        if (c.shown.empty()) {
            EXPECT_EQ(log().find(L"Help:"), std::wstring::npos) << c.file;
        } else {
            EXPECT_NE(log().find(c.shown), std::wstring::npos) << c.file << " / " << log();
        }
    }
    clearLog();
    // The text after "::/" is the topic and keeps its extension here, unlike in showHelp without a
    // compiled file. A string without that separator is taken whole.
    Oxau::showHtmlHelpTopic(L"guide.chm::/topics/intro.htm");
    EXPECT_NE(log().find(L"\nHelp: topics/intro.htm\n"), std::wstring::npos) << log();
    clearLog();
    Oxau::showHtmlHelpTopic(L"plain.htm");
    EXPECT_NE(log().find(L"\nHelp: plain.htm\n"), std::wstring::npos) << log();
    EXPECT_EQ(Oxau::launchURL(L"https://example.invalid", 1), 0);
    EXPECT_EQ(Oxau::composeToolTipUriString(nullptr, true), L"");
}

} // namespace
