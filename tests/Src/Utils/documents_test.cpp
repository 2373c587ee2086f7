// Documents, command strings, temporary polylines and long transactions.
#include "UtilsFixture.h"
#include "Utils/OxauDocuments.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbLongTransaction.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdCommandStack.h"
#include "ed/jig/KoGiTransientManager.h"
#include "Utils/OxauValueText.h"
#include "win/CWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The host calls a command as a plain function without arguments, so this pointer is how a command
// reaches the step list of the running test. SetUp sets it and TearDown clears it, so the commands
// below may only run between the two.
std::vector<std::wstring>* g_steps = nullptr;

// Queues SECOND between two log entries. The position of "second" in the step list then shows
// whether the stuffed text ran inside this command or waited for its end.
void firstCommand()
{
    g_steps->push_back(L"first starts");
    Oxau::stuffKovaCmdLine(OxaRmCString(L"SECOND"));
    g_steps->push_back(L"first ends");
}

void secondCommand()
{
    g_steps->push_back(L"second");
}

// Asks about its own document while it is itself the running command, a state the test body cannot
// observe from outside. Both answers go into the step list, with "-" standing for no command
// reported.
void watchCommand()
{
    OxaRmCString names;
    g_steps->push_back(Oxau::getCommandForDocument(curDoc(), names) ? std::wstring(names.GetString()) : L"-");
    g_steps->push_back(Oxau::cancelActiveCommand(curDoc()) ? L"cancel sent" : L"nothing to cancel");
}

class DocumentsTest : public UtilsSession {
protected:
    void SetUp() override
    {
        UtilsSession::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code below would go on with a session that did not start.
        if (HasFatalFailure())
            return;
        g_steps = &m_steps;
        KoEdCommandStack* stack = koedCommandStack();
        ASSERT_EQ(stack->addCommand(L"OXATEST", L"FIRST", L"FIRST", 0, firstCommand), Kova::eOk);
        ASSERT_EQ(stack->addCommand(L"OXATEST", L"SECOND", L"SECOND", 0, secondCommand), Kova::eOk);
        ASSERT_EQ(stack->addCommand(L"OXATEST", L"WATCH", L"WATCH", 0, watchCommand), Kova::eOk);
    }
    void TearDown() override
    {
        // Cleared while m_steps still exists, so the pointer does not outlive the list it points
        // to.
        g_steps = nullptr;
        UtilsSession::TearDown();
    }
    std::vector<std::wstring> m_steps;
};

TEST_F(DocumentsTest, QueuedCommandRunsAfterTheCurrentOne)
{
    // FIRST has already ended when this call returns, but the SECOND it stuffed runs only in
    // runQueuedCommands. That is why "second" comes after "first ends" in the expected list.
    ASSERT_EQ(kohost::runCommandLine(L"FIRST"), Kova::eOk);
    kohost::runQueuedCommands();
    const std::vector<std::wstring> expected = {L"first starts", L"first ends", L"second"};
    EXPECT_EQ(m_steps, expected);
}

// Follows the step count to tell the two ways of running apart. sendCommand raises it to 1 at
// once, executeCommand leaves it at 1 until the queue is run, and executeMenuCommand adds the
// third step after another run of the queue.
TEST_F(DocumentsTest, CommandTextsRunNestedOrQueued)
{
    Oxau::sendCommand(L"SECOND"); // runs at once
    // A null text must be accepted and add no step, so the count below is still 1.
    Oxau::sendCommand(nullptr);
    ASSERT_EQ(m_steps.size(), 1u);
    EXPECT_TRUE(Oxau::executeCommand(L"SECOND"));
    // Besides queuing the text, executeCommand leaves the keyboard focus on the main window.
    EXPECT_EQ(CWnd::GetFocus(), Oxau::getAppMainWindow());
    EXPECT_EQ(m_steps.size(), 1u); // queued, not run yet
    kohost::runQueuedCommands();
    EXPECT_EQ(m_steps.size(), 2u);
    EXPECT_TRUE(Oxau::executeMenuCommand(L"SECOND"));
    kohost::runQueuedCommands();
    const std::vector<std::wstring> expected = {L"second", L"second", L"second"};
    EXPECT_EQ(m_steps, expected);
}

TEST_F(DocumentsTest, EmptyTextQueuesNothing)
{
    Oxau::stuffKovaCmdLine(OxaRmCString());
    // Stuffing an empty string must not count as pending input. The same call with a real text
    // raises the count from 0 to 1, which shows that the counter does react.
    EXPECT_EQ(kodocManager()->inputPending(doc()), 0);
    Oxau::stuffKovaCmdLine(OxaRmCString(L"LINE"));
    EXPECT_EQ(kodocManager()->inputPending(doc()), 1);
}

TEST_F(DocumentsTest, RunningCommandIsNamedAndCanBeCancelled)
{
    // Starts with a known text, so the checks can tell an untouched output string from one that
    // was emptied when no command is reported.
    OxaRmCString names(L"kept");
    EXPECT_FALSE(Oxau::getCommandForDocument(doc(), names)); // idle
    EXPECT_FALSE(Oxau::getCommandForDocument(nullptr, names));
    EXPECT_EQ(names, L"kept");
    EXPECT_FALSE(Oxau::cancelActiveCommand(doc())); // idle, nothing waiting
    // A cancel that found nothing to stop must not leave a cancel waiting in the input, where it
    // would hit the next command.
    EXPECT_EQ(kodocManager()->inputPending(doc()), 0);

    // The two queries now run from inside WATCH, so the first step is the command's own name and
    // the cancel has something to act on.
    ASSERT_EQ(kohost::runCommandLine(L"WATCH"), Kova::eOk);
    const std::vector<std::wstring> expected = {L"WATCH", L"cancel sent"};
    EXPECT_EQ(m_steps, expected);
}

TEST_F(DocumentsTest, DocumentsOfDrawingsAndFiles)
{
    // The cast chooses the overload for databases, since getDocument also accepts a file name.
    EXPECT_EQ(Oxau::getDocument(static_cast<const KoDbDatabase*>(nullptr)), nullptr);
    KoApDocument* first = doc();
    EXPECT_EQ(Oxau::getDocument(db()), first);
    KoApDocument* second = openSecondDocument();
    EXPECT_EQ(Oxau::getDocument(second->database()), second);

    // The array holds untyped pointers, and the documents are expected in the order they were
    // opened.
    KoGeVoidPointerArray all;
    Oxau::getAllDocuments(all);
    ASSERT_EQ(all.length(), 2);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(all[1], second);

    const std::wstring path = (tempDir("docs") / "plan.dwg").wstring();
    // Saving gives the second document the file name that the lookups by path below have to match.
    ASSERT_EQ(kodocManager()->saveDocument(second, path.c_str()), Kova::eOk);
    std::wstring other = path;
    for (wchar_t& c : other)
        if (c == L'/')
            c = L'\\'; // the same file under the other separator
    EXPECT_EQ(Oxau::getDocument(OxaRmCString(other.c_str())), second);
    EXPECT_EQ(Oxau::getDocument(OxaRmCString(L"/nowhere/plan.dwg")), nullptr);

    KoDbDatabase* found = nullptr;
    // The file is already open, so the document comes back and found is set to that document's own
    // database. The caller must not delete it, unlike a database that was read for the caller.
    EXPECT_EQ(Oxau::getDocumentOrDb(OxaRmCString(path.c_str()), found, false, 0x40, false), second);
    EXPECT_EQ(found, second->database());
}

TEST_F(DocumentsTest, DrawingWithoutDocumentIsReadForTheCaller)
{
    const std::wstring path = (tempDir("read") / "side.dwg").wstring();
    addLine({0, 0, 0}, {1, 1, 0});
    ASSERT_EQ(kodocManager()->saveDocument(doc(), path.c_str()), Kova::eOk);
    // The document is closed so that the file no longer belongs to any open one. The lookup then
    // has to read the file, returns no document and hands over a database that the caller deletes.
    ASSERT_EQ(kodocManager()->closeDocument(doc()), Kova::eOk);

    KoDbDatabase* read = nullptr;
    EXPECT_EQ(Oxau::getDocumentOrDb(OxaRmCString(path.c_str()), read, false, 0x40, true), nullptr);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(kodocManager()->document(read), nullptr);
    delete read;

    // The pointer starts as a non-null value that is never dereferenced. Finding null afterwards
    // proves that a failed lookup writes the output instead of leaving it as it was.
    KoDbDatabase* missing = reinterpret_cast<KoDbDatabase*>(this);
    EXPECT_EQ(Oxau::getDocumentOrDb(OxaRmCString(L"/nowhere/none.dwg"), missing, false, 0x40, false), nullptr);
    EXPECT_EQ(missing, nullptr);
}

TEST_F(DocumentsTest, TemporaryPolylines)
{
    struct Case {
        int points;
        bool closed;
        bool highlight;
        size_t vectors;
        int color;
    };
    // Open points give one vector fewer than there are points, and closing adds one more, so three
    // points give 2 or 3. A single closed point still gives 1 vector, and no points give none even
    // when closed. Highlighting changes the expected colour from 7 to 6.
    const Case cases[] = {{0, true, false, 0, 7}, {3, false, false, 2, 7}, {3, true, true, 3, 6}, {1, true, false, 1, 7}};
    for (const Case& c : cases) {
        // The host's vector list keeps growing from case to case, so only the entries from this
        // index on belong to the current case.
        const size_t before = kohost::grDrawVectors().size();
        KoGePoint3dArray pts;
        for (int i = 0; i < c.points; ++i)
            pts.append(KoGePoint3d(i, i * i, 0));
        Oxau::grdrawPline(pts, c.closed, c.highlight);
        const auto& v = kohost::grDrawVectors();
        ASSERT_EQ(v.size() - before, c.vectors) << c.points << c.closed;
        for (size_t i = before; i < v.size(); ++i)
            EXPECT_EQ(v[i].color, c.color);
        // The points are (i, i*i), that is (0,0), (1,1) and (2,4). The closing vector is drawn
        // last and runs from the first point to the last one.
        if (c.closed && c.points == 3) {
            EXPECT_EQ(v.back().from, KoGePoint3d(0, 0, 0));
            EXPECT_EQ(v.back().to, KoGePoint3d(2, 4, 0));
        }
    }
    EXPECT_FALSE(Oxau::fullWindowDrag());
    EXPECT_EQ(Oxau::getExternalCursor(Oxau::kCursorDrag), nullptr);
}

TEST_F(DocumentsTest, LongTransactionChecksOutAndBackIn)
{
    KoDbObjectId untouched;
    // An empty id list and a null transaction id are both refused with the same error, and the
    // output id stays null.
    EXPECT_EQ(Oxau::startLongTransaction(KoDbObjectIdArray(), untouched), Kova::eInvalidInput);
    EXPECT_TRUE(untouched.isNull());
    EXPECT_EQ(Oxau::endLongTransaction(KoDbObjectId()), Kova::eInvalidInput);
    kodbHostApplicationServices()->setWorkingDatabase(nullptr);
    // This list is not empty, so the different error comes from the missing working database. The
    // database is put back right after, because the rest of the test needs it.
    EXPECT_EQ(Oxau::startLongTransaction(KoDbObjectIdArray{addLine({0, 0, 0}, {1, 1, 0})}, untouched),
              Kova::eExplodeBeforeTransform)
        << "no working drawing";
    kodbHostApplicationServices()->setWorkingDatabase(db());

    const KoDbObjectId line = addLine({0, 0, 0}, {1, 0, 0});
    KoDbObjectIdArray ids;
    ids.append(line);
    KoDbObjectId trans;
    ASSERT_EQ(Oxau::startLongTransaction(ids, trans), Kova::eOk);
    ASSERT_FALSE(trans.isNull());
    EXPECT_EQ(koapLongTransactionManagerPtr()->currentLongTransactionFor(doc()), trans);
    // Declared outside the block because the clone's id is needed long after the pointer to the
    // transaction is gone. The block ends that pointer's life before the transaction is checked
    // in.
    KoDbObjectId clone;
    {
        KoDbObjectPointer<KoDbLongTransaction> lt(trans, KoDb::kForRead);
        ASSERT_EQ(lt.openStatus(), Kova::eOk);
        clone = lt->cloneOf(line);
    }
    ASSERT_FALSE(clone.isNull());
    {
        // Only the clone is edited. The original still ends at (1,0,0) until endLongTransaction
        // carries the change back, after which it ends at (5,5,0).
        KoDbObjectPointer<KoDbLine> edit(clone, KoDb::kForWrite);
        ASSERT_EQ(edit.openStatus(), Kova::eOk);
        edit->setEndPoint({5, 5, 0});
    }
    ASSERT_EQ(Oxau::endLongTransaction(trans), Kova::eOk);
    EXPECT_TRUE(koapLongTransactionManagerPtr()->currentLongTransactionFor(doc()).isNull());
    KoDbObjectPointer<KoDbLine> original(line, KoDb::kForRead);
    ASSERT_EQ(original.openStatus(), Kova::eOk);
    EXPECT_EQ(original->endPoint(), KoGePoint3d(5, 5, 0));
    KoDbObjectPointer<KoDbLine> gone(clone, KoDb::kForRead);
    EXPECT_NE(gone.openStatus(), Kova::eOk); // the clone went with the check-in
}

} // namespace
