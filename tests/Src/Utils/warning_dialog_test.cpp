// Warnings of sibling modules shown as task dialogs: the buttons of each type, what counts as
// confirmation, the texts the user reads, the product name and the hyperlink callback.
#include "KoText.h"
#include "ModuleSession.h"
#include "Utils/OxaUiDlgWarning.h"
#include "vu/VuHostTaskDialog.h"
#include "win/KoRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WarningDialogTest : public ModuleSession {};

using Type = OxaUiDlgWarning::Button_Type;

// Three calls are compared on the same input: showWarning and showCommandWarning reduce the answer
// to confirmed or not, while showNoCommonCommandWarning hands back the raw button id. An empty
// reply takes the first button listed, so type 2 yields 8 and type 3 yields 2.
TEST_F(WarningDialogTest, EachButtonTypeShowsItsButtonsAndConfirmsOnItsAnswer)
{
    struct Case {
        int type;
        const wchar_t* buttons; // as the command line lists them
        std::wstring reply;
        int result;
        // Confirmation depends on the type as well as on the id: result 1 confirms for type 0 but
        // not for type -1.
        bool confirmed;
    } cases[] = {
        {0, L"  1. Ok\n", L"", 1, true},
        {0, L"  1. Ok\n", L"^C", 2, false},
        {1, L"  1. Yes\n  2. No\n", L"~dialog 6", 6, true},
        {1, L"  1. Yes\n  2. No\n", L"~dialog 7", 7, false},
        {1, L"  1. Yes\n  2. No\n", L"^C", 2, false},
        {2, L"  1. Close\n", L"", 8, true},
        {3, L"  1. Cancel\n", L"", 2, false},
        {-7, L"  1. Cancel\n", L"1", 2, false},
        // No common buttons: the host's lone OK, which is not a confirmation for this type.
        {-1, L"  1. Ok\n", L"", 1, false},
    };
    for (const Case& c : cases) {
        const auto type = static_cast<Type>(c.type);
        OxaUiDlgWarning warning(L"Test.Warning", L"Title", L"Walls overlap.", type);
        EXPECT_EQ(warning.useOKButton(), c.type == 0) << c.type;
        // Each dialog uses up one reply, so the answer is queued again before each of the three
        // calls; pending() at 0 shows that showWarning took it.
        replies({c.reply});
        EXPECT_EQ(warning.showWarning(), c.confirmed) << c.type << " " << kohost::toUtf8(c.reply);
        EXPECT_NE(log().find(c.buttons), std::wstring::npos) << c.type << "\n" << log();
        EXPECT_EQ(input().pending(), 0u);

        OxaUiDlgWarning raw(L"Test.Warning", L"Title", L"Walls overlap.", type);
        replies({c.reply});
        EXPECT_EQ(raw.showNoCommonCommandWarning(), c.result) << c.type;
        replies({c.reply});
        EXPECT_EQ(raw.showCommandWarning(), c.confirmed) << c.type;
    }
}

TEST_F(WarningDialogTest, CustomButtonsDoNotReachThisPlatformsDialog)
{
    const OxaUiDlgWarning::CustomButtons custom{{8, L"Keep"}, {6, L"Replace"}};
    OxaUiDlgWarning warning(L"Test.Warning", L"Title", L"Replace the style?", L"", custom,
                            OxaUiDlgWarning::kNoButtons);
    // Id 6 is refused because the custom button was not put on the dialog, then the empty line
    // takes the lone OK. That OK is no confirmation for kNoButtons, so showWarning returns false.
    replies({L"~dialog 6"}); // not a button here: asked again
    input().push(L"");
    EXPECT_FALSE(warning.showWarning());
    EXPECT_NE(log().find(L"No such button."), std::wstring::npos) << log();
    EXPECT_EQ(log().find(L"Replace\n"), std::wstring::npos) << log();

    OxaUiDlgWarning yesNo(L"Test.Warning", L"Title", L"Replace the style?", L"", custom,
                          OxaUiDlgWarning::kYesNoButtons);
    // Here 6 is accepted because it is the Yes button of the common set, not because the custom
    // list also uses 6.
    replies({L"~dialog 6"});
    EXPECT_TRUE(yesNo.showWarning());
}

TEST_F(WarningDialogTest, TheUserReadsTheTextsWithOneLeadingBlankRemoved)
{
    // One whitespace character at most is cut, blank or tab alike: two blanks leave one, and a
    // text that starts with a letter is untouched.
    struct Case {
        const wchar_t* instruction;
        const wchar_t* shown; // the line that must appear
    } cases[] = {
        {L" One blank", L"\nOne blank"},
        {L"  Two blanks", L"\n Two blanks"},
        {L"\tA tab", L"\nA tab"},
        {L"x Kept", L"\nx Kept"},
    };
    for (const Case& c : cases) {
        OxaUiDlgWarning warning(L"Test.Warning", L"Title", c.instruction, L"The body.",
                                OxaUiDlgWarning::kOkButton);
        warning.setFooterText(L"See the guide.");
        replies({L""});
        EXPECT_TRUE(warning.showWarning());
        // Searching for one joined string also fixes the order: instruction, body and footer on
        // consecutive lines.
        EXPECT_NE(log().find(std::wstring(c.shown) + L"\nThe body.\nSee the guide."), std::wstring::npos)
            << kohost::toUtf8(c.instruction) << "\n"
            << log();
    }

    // An empty instruction stays empty and prints nothing of its own; the dialog can be shown again.
    OxaUiDlgWarning empty(L"Test.Warning", L"Title", L"", OxaUiDlgWarning::kYesNoButtons);
    EXPECT_EQ(empty.getTaskID(), L"Test.Warning");
    for (int i = 0; i < 2; ++i) {
        replies({L"~dialog 7"});
        EXPECT_FALSE(empty.showWarning());
        // Position 0, not merely found: the output begins with the button list, so no line for the
        // empty instruction came before it on either showing.
        EXPECT_EQ(log().find(L"\n  1. Yes"), 0u) << log();
    }
}

TEST_F(WarningDialogTest, AppNameIsTheProductNameOfTheMachineProductKey)
{
    // One object serves all three registry states, so the last check also proves that an earlier
    // empty answer is not remembered.
    OxaUiDlgWarning warning(L"Test.Warning", L"Title", L"Text", OxaUiDlgWarning::kOkButton);
    EXPECT_TRUE(warning.appName().IsEmpty()) << "no product key yet";

    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Morvik", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_TRUE(warning.appName().IsEmpty()) << "a key without the value";
    const std::wstring name = L"Morvik Design";
    // REG_SZ data is sized in bytes with its terminating null: 13 characters plus 1, times
    // sizeof(wchar_t).
    ASSERT_EQ(RegSetValueExW(key, L"ProductName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                             static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(warning.appName(), name.c_str());
}

TEST_F(WarningDialogTest, HyperlinkCallbackOpensTheTopicOfAClickedLinkOnly)
{
    // The topic is the part after "::/", so this target is logged as walls.htm.
    VuHostTaskDialogEventArgs link(VuHostTaskDialogEventArgs::kHyperlinkClicked, 0, L"guide.chm::/walls.htm");
    EXPECT_TRUE(OxaUiDlgWarning::warningDialogHyperlinkCallback(nullptr, &link, 0));
    EXPECT_NE(log().find(L"\nHelp: walls.htm\n"), std::wstring::npos) << log();

    clearLog();
    for (int notification : {VuHostTaskDialogEventArgs::kCreated, VuHostTaskDialogEventArgs::kButtonClicked,
                             VuHostTaskDialogEventArgs::kDestroyed}) {
        // The same link text goes with each other notification, so having a link text is not
        // enough to open the help.
        VuHostTaskDialogEventArgs other(notification, 6, L"guide.chm::/walls.htm");
        EXPECT_FALSE(OxaUiDlgWarning::warningDialogHyperlinkCallback(nullptr, &other, 0)) << notification;
    }
    EXPECT_FALSE(OxaUiDlgWarning::warningDialogHyperlinkCallback(nullptr, nullptr, 0));
    EXPECT_EQ(log().find(L"Help:"), std::wstring::npos) << log();
}

} // namespace
