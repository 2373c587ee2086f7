// The file-message commands and the warning about saving to an earlier file version.
#include "CmdSession.h"

#include "App/OxaUiCmdCourtesyMessages.h"
#include "OxaRmStrings.h"
#include "ed/KoEdCommandLine.h"

namespace {

// Runs the message commands and compares the questions, warnings and error numbers they leave
// behind with a table of cases. asked looks a question up in the module's string table, so the
// tests name it by number.
class FileMessagesTest : public CmdSession {
protected:
    bool asked(unsigned int number) const
    {
        const std::wstring* text = OxaRm::findString(L"OxaCore70", number);
        // Only the text after the last line break is searched for; with no break, rfind gives
        // npos, npos + 1 wraps to 0 and the whole text is used.
        return text && log().find(text->substr(text->rfind(L'\n') + 1)) != std::wstring::npos;
    }
};

TEST_F(FileMessagesTest, EachCommandAsksItsOwnQuestion)
{
    struct Case {
        const wchar_t* command;
        unsigned int question;
        std::wstring reply;
    };
    for (const Case& c : {Case{L"OxaFileOpenMessage", 11718, L"No"}, Case{L"OxaFileSaveMessage", 11928, L"Yes"},
                          Case{L"OxaObjectCopyMessage", 11717, L""}, Case{L"OxaFileOpenMessage", 11718, L"^C"}}) {
        run(c.command, {c.reply});
        EXPECT_TRUE(asked(c.question)) << c.question;
        // Default and preset Yes: the prompt offers Yes.
        EXPECT_EQ(count(L"[Yes/No] <Yes>"), 1) << c.question;
        EXPECT_TRUE(numbers().empty()) << "no command prints an error";
    }
}

TEST_F(FileMessagesTest, SavingToAnEarlierVersionWarnsOnlyBelowTheCurrentOne)
{
    struct Case {
        int version;
        bool script;
        bool printed, dialog;
    };
    for (Case c : {Case{31, false, false, false}, Case{32, true, false, false}, Case{27, true, true, false},
                   Case{27, false, false, true}}) {
        replies({L"~dialog 1"});
        kohost::setScriptActive(c.script);
        displaySavingToPreviousVersionMsg(c.version);
        kohost::setScriptActive(false);
        // numbers() is tested for empty first, since back() on an empty vector is undefined.
        // Version 27 gives 11929 in a script and the dialog outside one.
        EXPECT_EQ(!numbers().empty() && numbers().back() == 11929, c.printed) << c.version;
        EXPECT_EQ(count(L"being saved in an earlier file version") == 1, c.dialog) << c.version;
    }
    EXPECT_FALSE(ePackageInProgress());
}

} // namespace
