// The output file: the proposed name, typed names taken relative to it, the folder probe, files in
// use, the overwrite question and the refusal to write over the drawing being exported.
#include "ExportSession.h"

#include "OxaRmCString.h"

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Each test starts with an empty plans folder and an exporter that talks on the command line.
// Answers to its prompts are queued with replies(), and the tests then read back the returned
// path, the recorded messages and the folder's contents.
class ExportFileTest : public ExportSession {
protected:
    void SetUp() override
    {
        ExportSession::SetUp();
        // A failed ASSERT in the base set-up returns from that function alone, so without this
        // check the rest would run on a half-built session.
        if (HasFatalFailure())
            return;
        plans = tempDir("plans");
        exporter.fromCommandLine = true;
    }
    // Reads the wording from the string table, so expectations follow the resource instead of
    // repeating its text.
    static std::wstring text(unsigned int number)
    {
        OxaRmCString s;
        s.LoadString(L"OxaCore70", number);
        return std::wstring(s.GetString());
    }
    fs::path plans;
    OxaObjectExploderImp exporter;
};

TEST_F(ExportFileTest, TheProposalIsPrefixNameAndSuffixBesideTheDrawing)
{
    struct Case {
        const wchar_t* prefix;
        const wchar_t* suffix;
        bool dwg;
        const wchar_t* file;
    };
    saveDrawingAs(plans / "house.dwg");
    // The extension follows the flag and not the drawing: house.dwg with the suffix "-plain" and
    // dwg false gives house-plain.dxf.
    for (const Case& c : {Case{L"KOVA-", L"", true, L"KOVA-house.dwg"}, Case{L"", L"-plain", false, L"house-plain.dxf"},
                          Case{L"a ", L" b", true, L"a house b.dwg"}}) {
        exporter.filePrefix = c.prefix;
        exporter.fileSuffix = c.suffix;
        OxaRmCString path;
        exporter.proposedFileName(path, c.dwg);
        EXPECT_EQ(fs::path(path.GetString()), plans / c.file);
    }
}

TEST_F(ExportFileTest, AnUnsavedDrawingIsProposedUnderItsDefaultNameInTheUsersFolder)
{
    OxaRmCString path;
    exporter.proposedFileName(path, true);
    // No prefix is set in this test, so KOVA- is the exporter's own default.
    EXPECT_EQ(fs::path(path.GetString()), home() / (L"KOVA-" + text(12008) + L".dwg"));
}

TEST_F(ExportFileTest, TypedNamesAreTakenInTheProposalsFolderWithTheOutputExtension)
{
    struct Case {
        std::wstring typed;
        bool dwg;
        fs::path expected;
    };
    saveDrawingAs(plans / "house.dwg");
    const fs::path other = tempDir("other");
    // A typed extension gives way to the output's, so y.txt becomes y.dwg. A full path keeps its
    // own folder, and an empty answer accepts the proposal.
    for (const Case& c : {Case{L"out", true, plans / "out.dwg"}, Case{L"out", false, plans / "out.dxf"},
                          Case{L"sub/../y.txt", true, plans / "y.dwg"},
                          Case{(other / "z.dwg").wstring(), true, other / "z.dwg"}, Case{L"", true, plans / "KOVA-house.dwg"}}) {
        replies({c.typed});
        OxaRmCString path;
        EXPECT_EQ(exporter.getFilenameFromUser(path, c.dwg, true), Kova::eOk) << c.typed;
        EXPECT_EQ(fs::path(path.GetString()), c.expected) << c.typed;
    }
    EXPECT_EQ(filesIn(plans), std::vector<std::wstring>{L"house.dwg"}) << "the folder probe leaves nothing behind";
}

TEST_F(ExportFileTest, AFolderThatCannotBeWrittenIsNamedAndTheQuestionAskedAgain)
{
    // The first folder exists but takes no new files, the second does not exist. The cancel is
    // needed to leave the loop, as each refusal asks again.
    replies({L"/proc/plain.dwg", (home() / "missing" / "plain.dwg").wstring(), L"^C"});
    OxaRmCString path;
    EXPECT_EQ(exporter.getFilenameFromUser(path, true, true), Kova::eInvalidInput);
    std::wstring missing = (home() / "missing").wstring();
    // Messages show folders with backslashes, so the expected path is converted before comparing.
    std::replace(missing.begin(), missing.end(), L'/', L'\\');
    ASSERT_EQ(numbers(), (std::vector<int>{12010, 12010}));
    EXPECT_EQ(messages()[0].args, std::vector<std::wstring>{L"\\proc"}) << "backslashes and no final one";
    EXPECT_EQ(messages()[1].args, std::vector<std::wstring>{missing});
    // Probing a folder must not create it.
    EXPECT_FALSE(fs::exists(home() / "missing"));
}

TEST_F(ExportFileTest, AnExistingFileIsReplacedOnlyOnYes)
{
    const fs::path existing = plans / "old.dwg";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the exporter looks at it.
    std::ofstream(existing) << "x";
    const std::wstring question = text(12023).substr(2);
    // The answers go in pairs of a file and a reply to the overwrite question. A cancel at that
    // question leads back to the file prompt, while a cancel at the file prompt ends the call.
    replies({existing.wstring(), L"No", existing.wstring(), L"^C", existing.wstring(), L"Yes"});
    OxaRmCString path;
    EXPECT_EQ(exporter.getFilenameFromUser(path, true, true), Kova::eOk);
    EXPECT_EQ(fs::path(path.GetString()), existing);
    EXPECT_EQ(occurrences(question), 3) << "No and a cancelled answer both ask for the file again";

    replies({existing.wstring()});
    EXPECT_EQ(exporter.getFilenameFromUser(path, true, false), Kova::eOk) << "no question for the exported entry";
    // This count relies on replies() starting a fresh log, since the first call left three
    // questions behind.
    EXPECT_EQ(occurrences(question), 0);
}

TEST_F(ExportFileTest, AFileThatCannotBeOpenedForWritingIsRefused)
{
    const fs::path busy = plans / "busy.dwg";
    // A folder with the file's name cannot be opened as a file whatever rights the user has, so
    // the failure does not depend on permissions.
    fs::create_directories(busy);
    replies({busy.wstring(), L"^C"});
    OxaRmCString path;
    EXPECT_EQ(exporter.getFilenameFromUser(path, true, true), Kova::eInvalidInput);
    EXPECT_EQ(argsOf(12011), std::vector<std::wstring>{busy.wstring()});
}

TEST_F(ExportFileTest, InDialogModeAFileInUseIsRefusedInADialogAndTheFileDialogAskedAgain)
{
    saveDrawingAs(plans / "house.dwg");
    const fs::path busy = plans / "busy.dxf";
    fs::create_directories(busy);
    exporter.fromCommandLine = false;
    // The file in use, the task dialog's button, then a cancelled dialog.
    replies({busy.wstring(), L"", L"^C"});
    OxaRmCString path;
    EXPECT_NE(exporter.getFilenameFromUser(path, false, true), Kova::eOk) << "the dialog's cancel is passed on";
    // All three answers must be used up, which shows that the alert took the empty one and the
    // file dialog came back for the cancel.
    EXPECT_EQ(input().pending(), 0u);
    EXPECT_NE(log().find(L"<" + (plans / "KOVA-house.dxf").wstring() + L">"), std::wstring::npos)
        << "the proposal is the dialog's default";
    OxaRmCString inUse;
    inUse.Format(text(12011).c_str(), busy.wstring().c_str());
    EXPECT_NE(log().find(std::wstring(inUse.GetString()) + L"\n  1. Ok"), std::wstring::npos) << log();
    EXPECT_TRUE(numbers().empty()) << "nothing on the command line in dialog mode";
    EXPECT_EQ(occurrences(text(12009).substr(1)), 2) << "asked again after the refusal";
}

TEST_F(ExportFileTest, TheDrawingBeingExportedIsNeverTheOutput)
{
    const std::wstring own = saveDrawingAs(plans / "house.dwg");
    // Without a prefix the proposal is house.dwg itself, so the empty answer below picks the open
    // drawing. With the default prefix it would be KOVA-house.dwg and pass.
    exporter.filePrefix = L"";
    replies({L"", L"^C"});
    OxaRmCString path;
    EXPECT_EQ(exporter.getFilenameFromUser(path, true, true), Kova::eInvalidInput);
    EXPECT_EQ(argsOf(12097), std::vector<std::wstring>{own});
}

} // namespace
