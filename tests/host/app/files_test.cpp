// Ending the session: unsaved drawings are asked about, and the quit events come in order.
#include "commands_fixture.h"
#include "TestFolder.h"

#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "ed/KoEditor.h"

#include <filesystem>
#include <unistd.h>

namespace {

// Keeps the quit events in the order they arrive, so a test compares the whole sequence and
// notices a missing, extra or misplaced event.
class QuitWatcher : public KoEditorReactor {
public:
    std::vector<std::wstring> heard;
    bool refuse = false;
    void beginQuit() override
    {
        // Recorded before the veto, so a refused quit also shows in the list.
        heard.push_back(L"beginQuit");
        if (refuse)
            veto();
    }
    void quitWillStart() override { heard.push_back(L"quitWillStart"); }
    void quitAborted() override { heard.push_back(L"quitAborted"); }
};

class Quit : public CommandSession {
protected:
    void SetUp() override
    {
        CommandSession::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be checked here before going on.
        if (HasFatalFailure())
            return;
        koedEditor()->addReactor(&watcher);
        dir = testFolder("koquit-");
        std::filesystem::create_directories(dir);
        run(L"CIRCLE", {L"0,0", L"1"});
        // The quit asks its question only about changed drawings. Without this check a test could
        // run on a drawing with nothing to save.
        ASSERT_NE(curDoc()->dbmod(), 0);
    }
    void TearDown() override
    {
        // The editor holds a pointer to a member of this fixture, so the reactor must be removed
        // before the fixture is destroyed.
        koedEditor()->removeReactor(&watcher);
        std::filesystem::remove_all(dir);
        CommandSession::TearDown();
    }
    // Runs the command loop over the lines; the input ends after them.
    void session(std::initializer_list<std::wstring> lines)
    {
        // The lines are queued before the loop starts, and commands and the questions they ask
        // read from the same queue.
        answer(lines);
        kohost::runCommandLoop();
    }
    bool said(const std::wstring& text) const { return log().find(text) != std::wstring::npos; }

    QuitWatcher watcher;
    std::filesystem::path dir;
};

using Events = std::vector<std::wstring>;

TEST_F(Quit, QuitAsksAboutUnsavedChangesAndSavesWhenToldTo)
{
    const std::wstring file = (dir / "kept.dwg").wstring();
    // Y answers the question about saving, and the path answers the request for a file name, as
    // the drawing has none yet. The loop must then stop with the last line still unread.
    session({L"QUIT", L"Y", file, L"NEVER-READ"});
    EXPECT_TRUE(kohost::quitRequested());
    EXPECT_TRUE(said(L"Save changes to")) << kohost::toUtf8(log());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(said(L"NEVER-READ"));
    EXPECT_EQ(watcher.heard, (Events{L"beginQuit", L"quitWillStart"}));
}

TEST_F(Quit, ACancelKeepsTheSessionUntilTheInputEnds)
{
    session({L"QUIT", L"^C"});
    EXPECT_FALSE(std::filesystem::exists(dir / "kept.dwg"));
    EXPECT_TRUE(said(L"The session goes on")) << kohost::toUtf8(log());
    // The input then ends at Command: the session ends with the events of a quit.
    EXPECT_TRUE(said(L"The input ended: changes to"));
    // Two quits are heard: the typed one, aborted by ^C at its question, and the one started when
    // the input ran out.
    EXPECT_EQ(watcher.heard, (Events{L"beginQuit", L"quitAborted", L"beginQuit", L"quitWillStart"}));
    EXPECT_TRUE(kohost::quitRequested());
}

TEST_F(Quit, NoAnswerDropsTheChangesWithoutAWord)
{
    session({L"QUIT", L"N"});
    EXPECT_TRUE(kohost::quitRequested());
    EXPECT_TRUE(said(L"Save changes to")) << kohost::toUtf8(log());
    EXPECT_FALSE(said(L"Unknown command")) << "the answer is not a command";
    // The warning belongs to changes lost because the input ended. Here N chose to drop them.
    EXPECT_FALSE(said(L"were not saved"));
    EXPECT_EQ(watcher.heard, (Events{L"beginQuit", L"quitWillStart"}));
}

// The input ends at Command:, at the question, or at the file name of an unnamed drawing.
class QuitAtTheEnd : public Quit, public ::testing::WithParamInterface<std::vector<std::wstring>> {};

TEST_P(QuitAtTheEnd, WarnsAndQuitsInOrder)
{
    // Pushed one by one, because session takes an initializer_list and the parameter is a vector.
    for (const std::wstring& line : GetParam())
        input().push(line);
    kohost::runCommandLoop();
    EXPECT_TRUE(kohost::quitRequested());
    EXPECT_TRUE(said(L"The input ended: changes to " + std::wstring(curDoc()->docTitle()) + L" were not saved"))
        << kohost::toUtf8(log());
    // One beginQuit in each case: when the input ends at a question of QUIT, that same quit goes
    // through and no second one is begun.
    EXPECT_EQ(watcher.heard, (Events{L"beginQuit", L"quitWillStart"}));
}

INSTANTIATE_TEST_SUITE_P(Input, QuitAtTheEnd,
                         ::testing::Values(std::vector<std::wstring>{}, std::vector<std::wstring>{L"QUIT"},
                                           std::vector<std::wstring>{L"QUIT", L"Y"}));

TEST_F(Quit, AVetoHoldsAtQuitButNotWhenTheInputHasEnded)
{
    watcher.refuse = true;
    session({L"QUIT"});
    EXPECT_FALSE(said(L"Save changes to")) << "a refused quit asks nothing";
    EXPECT_TRUE(said(L"the session ends although ending it was refused"));
    // The same veto meets both quits. It stops the typed one, while the one at the end of the
    // input goes on to quitWillStart.
    EXPECT_EQ(watcher.heard, (Events{L"beginQuit", L"quitAborted", L"beginQuit", L"quitWillStart"}));
}

// An output file named by its folder is the drawing's name in that folder, never a hidden file.
TEST_F(CommandSession, OutputToAFolderWritesTheDrawingsNameInIt)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder, and the removal
    // below clears what an earlier run with that id left.
    const fs::path dir = fs::temp_directory_path() / ("kofolder-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "plain");
    fs::create_directories(dir / "back");
    run(L"CIRCLE", {L"0,0", L"1"});
    // Taken before the saves, since SAVEAS renames the drawing. The stem stays the same: a title
    // of Plan.dwg gives Plan, then Plan.dxf and Plan.dwg in each folder.
    const std::wstring title = fs::path(curDoc()->docTitle()).stem().wstring();
    // The slash and the backslash each get a folder of their own. In a shared one, the file
    // written for one ending would hide a failure of the other.
    const struct {
        const wchar_t* command;
        std::wstring typed;
        fs::path written;
    } cases[] = {
        {L"DXFOUT", (dir / "plain").wstring() + L"/", dir / "plain" / (title + L".dxf")},
        {L"DXFOUT", (dir / "back").wstring() + L"\\", dir / "back" / (title + L".dxf")},
        {L"SAVEAS", (dir / "plain").wstring() + L"/", dir / "plain" / (title + L".dwg")},
        {L"SAVEAS", (dir / "back").wstring() + L"\\", dir / "back" / (title + L".dwg")},
    };
    for (const auto& c : cases) {
        run(c.command, {c.typed});
        EXPECT_TRUE(fs::is_regular_file(c.written)) << c.written << "\n" << kohost::toUtf8(log());
    }
    // Joining a folder, an empty name and an extension would give exactly these paths.
    for (const char* folder : {"plain", "back"})
        for (const char* hidden : {".dwg", ".dxf"})
            EXPECT_FALSE(fs::exists(dir / folder / hidden)) << folder << "/" << hidden;
    // A folder that is not there is a failed save, said so, and the drawing keeps its name.
    const std::wstring before = curDoc()->fileName();
    // The folder none was not created above, so the save has nowhere to write.
    run(L"SAVEAS", {(dir / "none").wstring() + L"/"});
    EXPECT_NE(log().find(L"Cannot save"), std::wstring::npos);
    EXPECT_EQ(std::wstring(curDoc()->fileName()), before);
    fs::remove_all(dir);
}

TEST_F(CommandSession, ADrawingOpenTwiceIsSavedByItsFirstWindowAndTheCopySaysItIsReadOnly)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("kotwice-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::wstring plan = (dir / "plan.dwg").wstring(), other = (dir / "other.dwg").wstring();
    run(L"CIRCLE", {L"0,0", L"1"});
    run(L"SAVEAS", {plan});
    KoApDocument* first = curDoc();
    ASSERT_EQ(std::wstring(first->fileName()), plan);
    // Searches the log from a given offset. The log is not cleared in this test, so without the
    // offset a message from an earlier step could satisfy a later check.
    auto saidSince = [this](size_t from, const std::wstring& text) {
        return log().find(text, from) != std::wstring::npos;
    };

    size_t mark = log().size();
    run(L"OPEN", {plan});
    KoApDocument* copy = curDoc();
    ASSERT_NE(copy, first);
    EXPECT_TRUE(saidSince(mark, L"this copy is read-only")) << kohost::toUtf8(log().substr(mark));
    run(L"DRAWINGS", {L""});
    EXPECT_TRUE(saidSince(mark, L"(" + plan + L")  read-only  current"));

    // The copy's SAVE is refused with a word on what to do, and the file keeps the first's work.
    run(L"LINE", {L"0,0", L"5,5", L""});
    // Taken after the copy has changed and before its SAVE, so an equal time afterwards shows that
    // the file was not written.
    const auto stamp = fs::last_write_time(plan);
    mark = log().size();
    run(L"SAVE");
    EXPECT_TRUE(saidSince(mark, L"is open read-only")) << kohost::toUtf8(log().substr(mark));
    EXPECT_TRUE(saidSince(mark, L"SAVEAS"));
    EXPECT_EQ(fs::last_write_time(plan), stamp);
    // The refused save must leave the copy marked as changed, or its later CLOSE would not ask
    // about saving.
    EXPECT_NE(copy->dbmod(), 0);

    // The first window saves.
    ASSERT_EQ(kodocManager()->activateDocument(first), Kova::eOk);
    // Gives the first window a change of its own, so that the dbmod of 0 below comes from the
    // SAVE.
    run(L"CIRCLE", {L"3,3", L"1"});
    mark = log().size();
    run(L"SAVE");
    EXPECT_TRUE(saidSince(mark, L"Saved \"" + plan + L"\"")) << kohost::toUtf8(log().substr(mark));
    EXPECT_EQ(first->dbmod(), 0);

    // Another drawing saved over the file is refused; the copy's close asks for a name of its own.
    run(L"NEW", {L"."});
    mark = log().size();
    run(L"SAVEAS", {plan});
    EXPECT_TRUE(saidSince(mark, L"it is open in drawing plan.dwg")) << kohost::toUtf8(log().substr(mark));
    ASSERT_EQ(kodocManager()->activateDocument(copy), Kova::eOk);
    mark = log().size();
    // Yes accepts saving, and the second answer is the new name, needed because the copy cannot be
    // written over plan.dwg.
    run(L"CLOSE", {L"Yes", other});
    EXPECT_TRUE(saidSince(mark, L"save this copy under another name")) << kohost::toUtf8(log().substr(mark));
    EXPECT_TRUE(fs::is_regular_file(other));
    fs::remove_all(dir);
}

} // namespace
