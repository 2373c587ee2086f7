/*
 * Runs commands through the command line, the document queue and koedCommand, and checks which
 * events are heard, in what order, and what state is left behind. Commands and reactors append
 * lines to one shared trace, and a test compares the whole list, so an extra, lost or misplaced
 * event fails it. A prompt can be fed from a koedCommand list, from queued lines or from answers
 * the test gives, and several tests fix which of these is read. The later tests remove reactors
 * and commands, or switch documents, while they are in use.
 */
#include "HostSession.h"

#include "ap/KoApDocManager.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdLivePreview.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEditor.h"
#include "KoText.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbUndoController.h"
#include "kodb.h"
#include "rx/KoRxSystem.h"

#include <functional>
#include <memory>
#include <utility>

namespace {

// Global because commands are registered as plain function pointers, which cannot capture a local
// list. It outlives a test, so SetUp empties it.
std::vector<std::wstring> g_trace;

void noop() {}

// The probe command of most prompt tests. The value starts at 0 and is recorded with the return
// code, so an answer of 5 gives "got 5100 5" and a cancelled prompt gives "got -5002 0".
void askNumber()
{
    resbuf rb{};
    koedGetVar(L"CMDACTIVE", &rb);
    g_trace.push_back(L"run active=" + std::to_wstring(rb.resval.rint));
    int v = 0;
    int rc = koedGetInt(L"\nNumber: ", &v);
    g_trace.push_back(L"got " + std::to_wstring(rc) + L" " + std::to_wstring(v));
}

// Starts a second command from inside a running one. The list names INNER, gives it the value 7
// and ends with 0; recording the return code shows that control comes back here once INNER is
// over.
void outer()
{
    g_trace.push_back(L"outer start");
    int rc = koedCommand(KoRt::kStr, L"_INNER", KoRt::kStr, L"7", 0);
    g_trace.push_back(L"outer after inner " + std::to_wstring(rc));
}

// Lets an exception leave the command function, so that the run has to end through commandFailed
// and not commandEnded.
void failing() { throw std::runtime_error("broken"); }

// Attached to the editor, so it hears commands whatever their name. The prefix "ed" here and "cmd"
// in CmdWatch let one trace show how the two kinds of reactor are ordered.
struct EdWatch : KoEditorReactor {
    void commandWillStart(const wchar_t* n) override { g_trace.push_back(L"ed will start " + std::wstring(n)); }
    void commandEnded(const wchar_t* n) override { g_trace.push_back(L"ed ended " + std::wstring(n)); }
    void commandCancelled(const wchar_t* n) override { g_trace.push_back(L"ed cancelled " + std::wstring(n)); }
    void commandFailed(const wchar_t* n) override { g_trace.push_back(L"ed failed " + std::wstring(n)); }
};

// Attached to a single command. The command's name is read even in goodbye, so the command must
// still be alive while that event is told.
struct CmdWatch : KoEdCommandReactor {
    void commandWillStart(KoEdCommand* c, KoEdCommandEventArgs*) override
    {
        g_trace.push_back(L"cmd will start " + std::wstring(c->globalName()));
    }
    void commandEnded(KoEdCommand* c, KoEdCommandEventArgs*) override
    {
        g_trace.push_back(L"cmd ended " + std::wstring(c->globalName()));
    }
    void commandCancelled(KoEdCommand* c, KoEdCommandEventArgs*) override
    {
        g_trace.push_back(L"cmd cancelled " + std::wstring(c->globalName()));
    }
    void goodbye(KoEdCommand* c, KoEdCommandEventArgs*) override
    {
        g_trace.push_back(L"goodbye " + std::wstring(c->globalName()));
    }
};

// Records the mode the document has changed to, as a number, with the command's name. This places
// the taking and the giving back of the lock among the command events.
struct LockWatch : KoApDocManagerReactor {
    void documentLockModeChanged(KoApDocument*, KoAp::DocLockMode, KoAp::DocLockMode now, KoAp::DocLockMode,
                                 const wchar_t* cmd) override
    {
        g_trace.push_back(L"lock " + std::to_wstring(now) + L" " + cmd);
    }
};

class Commands : public HostSession {
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be looked for here before the session is used.
        if (HasFatalFailure())
            return;
        g_trace.clear();
        // The fixture only borrows the stack: it is found in the system registry and nothing here
        // frees it.
        stack = KoEdCommandStack::cast(korxSysRegistry()->at(L"KOVA_REGISTERED_COMMANDS"));
        ASSERT_NE(stack, nullptr);
    }
    KoEdCommandStack* stack = nullptr;
};

TEST_F(Commands, StackGroupsLookupAndIteration)
{
    ASSERT_EQ(stack->addCommand(L"APP", L"DRAW", L"ZEICHNE", 0, noop), Kova::eOk);
    ASSERT_EQ(stack->addCommand(L"APP", L"EDIT", L"EDIT", Kova::kUsePickSet, noop), Kova::eOk);
    // Names are compared without regard to case, and a clash counts within one group: "draw" meets
    // DRAW and "zeichne" meets ZEICHNE in APP, while HOST may have a DRAW of its own further down.
    EXPECT_NE(stack->addCommand(L"APP", L"draw", L"OTHER", 0, noop), Kova::eOk);  // duplicate global
    EXPECT_NE(stack->addCommand(L"APP", L"OTHER", L"zeichne", 0, noop), Kova::eOk); // duplicate local
    // A null function is refused when the command is added, not when it is run.
    EXPECT_NE(stack->addCommand(L"APP", L"NOFN", L"NOFN", 0, nullptr), Kova::eOk);
    ASSERT_EQ(stack->addCommand(L"HOST", L"DRAW", L"DRAW", Kova::kTransparent, noop), Kova::eOk);

    // The newest group is on top and wins the lookup until the older one is moved up.
    EXPECT_EQ(std::wstring(stack->lookupGlobalCmd(L"draw")->groupName()), L"HOST");
    // The move changes which of the two DRAW commands a lookup finds; both stay registered, as the
    // iteration below shows.
    EXPECT_EQ(stack->popGroupToTop(L"APP"), Kova::eOk);
    EXPECT_EQ(std::wstring(stack->lookupGlobalCmd(L"DRAW")->groupName()), L"APP");
    EXPECT_EQ(std::wstring(stack->lookupLocalCmd(L"Zeichne")->globalName()), L"DRAW");
    // ZEICHNE exists only as a local name. With the flag true the lookup does not find it, though
    // lookupLocalCmd has just done so.
    EXPECT_EQ(stack->lookupCmd(L"ZEICHNE", true), nullptr);
    EXPECT_NE(stack->popGroupToTop(L"NONE"), Kova::eOk);

    std::vector<std::wstring> seen;
    std::unique_ptr<KoEdCommandIterator> it(stack->iterator());
    // The walk follows the group order, top group first, and within a group the order of adding.
    // After the move that is APP with DRAW and EDIT, then HOST.
    for (; !it->done(); it->next())
        if (std::wstring(it->commandGroup()) != L"MORVIK") // the host's own commands
            seen.push_back(std::wstring(it->commandGroup()) + L":" + it->command()->globalName() + L"/" +
                           it->command()->localName());
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"APP:DRAW/ZEICHNE", L"APP:EDIT/EDIT", L"HOST:DRAW/DRAW"}));

    // Removing the same thing twice must report an error the second time, for a command and for a
    // group. With APP gone, DRAW leads to HOST again.
    EXPECT_EQ(stack->removeCmd(L"APP", L"EDIT"), Kova::eOk);
    EXPECT_NE(stack->removeCmd(L"APP", L"EDIT"), Kova::eOk);
    EXPECT_EQ(stack->removeGroup(L"APP"), Kova::eOk);
    EXPECT_NE(stack->removeGroup(L"APP"), Kova::eOk);
    EXPECT_EQ(std::wstring(stack->lookupGlobalCmd(L"DRAW")->groupName()), L"HOST");
}

TEST_F(Commands, RemovedCommandSaysGoodbyeToItsReactors)
{
    KoEdCommand* cmd = nullptr;
    ASSERT_EQ(stack->addCommand(L"APP", L"GONE", L"GONE", 0, noop, nullptr, -1, nullptr, &cmd), Kova::eOk);
    CmdWatch w;
    cmd->addReactor(&w);
    // After this call cmd points to a command that is gone, so the watcher must not be taken off
    // through it.
    EXPECT_EQ(stack->removeGroup(L"APP"), Kova::eOk);
    EXPECT_EQ(g_trace, (std::vector<std::wstring>{L"goodbye GONE"}));
}

// A command that unloads its own group (as a module's unload command does) finishes its run: its
// end is reported and nothing reads the freed command.
TEST_F(Commands, ACommandRemovedWhileItRunsEndsCleanly)
{
    // Writes to the trace on both sides of the removal, which shows that goodbye is told inside
    // removeGroup and that the code after the call still runs.
    auto removesItself = [] {
        g_trace.push_back(L"run");
        EXPECT_EQ(koedCommandStack()->removeGroup(L"SELF"), Kova::eOk);
        g_trace.push_back(L"removed");
    };
    KoEdCommand* cmd = nullptr;
    // The plus sign turns the lambda into a plain function pointer, which works only because it
    // captures nothing.
    ASSERT_EQ(stack->addCommand(L"SELF", L"UNLOADME", L"UNLOADME", 0, +removesItself, nullptr, -1, nullptr, &cmd),
              Kova::eOk);
    EdWatch ed;
    CmdWatch cw;
    koedEditor()->addReactor(&ed);
    cmd->addReactor(&cw);
    EXPECT_EQ(kohost::runCommandLine(L"UNLOADME"), Kova::eOk);
    // There is no "cmd ended" line: goodbye is the last event for a reactor of the removed
    // command. The editor's reactor does not depend on that command and still hears the end.
    EXPECT_EQ(g_trace, (std::vector<std::wstring>{L"ed will start UNLOADME", L"cmd will start UNLOADME", L"run",
                                                  L"goodbye UNLOADME", L"removed", L"ed ended UNLOADME"}));
    EXPECT_EQ(stack->lookupGlobalCmd(L"UNLOADME"), nullptr);
    EXPECT_EQ(kohost::runCommandLine(L"UNLOADME"), Kova::eKeyNotFound);
    koedEditor()->removeReactor(&ed);
}

TEST_F(Commands, ReactorsLockAndCommandStateAroundATypedCommand)
{
    KoEdCommand* cmd = nullptr;
    // The local name differs from the global one to show that events carry the global name:
    // "frage" is typed, ASK is traced.
    ASSERT_EQ(stack->addCommand(L"APP", L"ASK", L"FRAGE", 0, askNumber, nullptr, -1, nullptr, &cmd), Kova::eOk);
    EdWatch ed;
    CmdWatch cw;
    LockWatch lw;
    koedEditor()->addReactor(&ed);
    cmd->addReactor(&cw);
    kodocManager()->addReactor(&lw);
    answer({L"5"});
    EXPECT_EQ(kohost::runCommandLine(L"frage"), Kova::eOk);
    // The lock encloses everything else: it changes before the first start event and changes back
    // after the last end event. The editor hears the start before the command's own reactor does,
    // and the end after it.
    EXPECT_EQ(g_trace, (std::vector<std::wstring>{L"lock 4 ASK", L"ed will start ASK", L"cmd will start ASK",
                                                  L"run active=1", L"got 5100 5", L"cmd ended ASK",
                                                  L"ed ended ASK", L"lock 2 ASK"}));
    resbuf rb{};
    // The return code tells that the variable could be read; the value itself is in resval. It was
    // 1 inside the command and must be back at 0.
    ASSERT_EQ(koedGetVar(L"CMDACTIVE", &rb), 5100);
    EXPECT_EQ(rb.resval.rint, 0);
    EXPECT_TRUE(doc()->isQuiescent());
    kodocManager()->removeReactor(&lw);
    cmd->removeReactor(&cw);
}

TEST_F(Commands, ACancelledPromptCancelsTheCommand)
{
    ASSERT_EQ(stack->addCommand(L"APP", L"ASK", L"ASK", 0, askNumber), Kova::eOk);
    EdWatch ed;
    koedEditor()->addReactor(&ed);
    answer({L"^C"});
    // askNumber ignores the return code and returns normally, so it is the cancelled prompt that
    // makes the run end with eUserBreak. The single ^C is used up here, which leaves the second
    // run without input.
    EXPECT_EQ(kohost::runCommandLine(L"ASK"), Kova::eUserBreak);
    // The input ends in the middle of the prompt: the same clean cancel.
    EXPECT_EQ(kohost::runCommandLine(L"ASK"), Kova::eUserBreak);
    EXPECT_EQ(g_trace, (std::vector<std::wstring>{L"ed will start ASK", L"run active=1", L"got -5002 0",
                                                  L"ed cancelled ASK", L"ed will start ASK", L"run active=1",
                                                  L"got -5002 0", L"ed cancelled ASK"}));
    EXPECT_EQ(doc()->lockMode(true), KoAp::kNotLocked);
}

TEST_F(Commands, NestedCommandReadsItsValuesFirst)
{
    ASSERT_EQ(stack->addCommand(L"APP", L"OUTER", L"OUTER", 0, outer), Kova::eOk);
    ASSERT_EQ(stack->addCommand(L"APP", L"INNER", L"INNER", 0, askNumber), Kova::eOk);
    EdWatch ed;
    koedEditor()->addReactor(&ed);
    answer({L"99"}); // must stay unread: the nested command has its value
    EXPECT_EQ(kohost::runCommandLine(L"OUTER"), Kova::eOk);
    // CMDACTIVE reads 1 inside INNER too, so nesting does not raise it to 2. INNER's events lie
    // wholly between the two lines of OUTER.
    EXPECT_EQ(g_trace, (std::vector<std::wstring>{L"ed will start OUTER", L"outer start", L"ed will start INNER",
                                                  L"run active=1", L"got 5100 7", L"ed ended INNER",
                                                  L"outer after inner 5100", L"ed ended OUTER"}));
    EXPECT_EQ(input().pending(), 1u);
    // With no command running, an unknown name in the list is reported by the return code.
    EXPECT_EQ(koedCommand(KoRt::kStr, L"NOSUCH", 0), -5001);
}

TEST_F(Commands, QueuedLinesRunAfterTheCurrentCommand)
{
    // Static because the lambda cannot capture. It is reset for each run of the test, since a
    // static would otherwise still be true when the test is repeated in one process.
    static bool queuedOnce;
    queuedOnce = false;
    auto queueing = [] {
        g_trace.push_back(L"first");
        if (!queuedOnce) {
            queuedOnce = true;
            // Two lines are queued, the command name and then its answer 8. They must wait until
            // FIRST has returned, so "first ends" comes before ASK's first line.
            kohost::queueCommand(L"ASK\n8\n");
        }
        g_trace.push_back(L"first ends");
    };
    ASSERT_EQ(stack->addCommand(L"APP", L"FIRST", L"FIRST", 0, +queueing), Kova::eOk);
    ASSERT_EQ(stack->addCommand(L"APP", L"ASK", L"ASK", 0, askNumber), Kova::eOk);
    // The call works off the queue before it returns: ASK has already run and nothing is pending
    // afterwards.
    EXPECT_EQ(kohost::runCommandLine(L"FIRST"), Kova::eOk);
    EXPECT_EQ(g_trace,
              (std::vector<std::wstring>{L"first", L"first ends", L"run active=1", L"got 5100 8"}));
    EXPECT_EQ(kodocManager()->inputPending(doc()), 0);
}

TEST_F(Commands, UnknownTransparentAndFailingCommands)
{
    EXPECT_EQ(kohost::runCommandLine(L"NOSUCH"), Kova::eKeyNotFound);
    EXPECT_NE(log().find(L"Unknown command \"NOSUCH\""), std::wstring::npos);

    auto zoom = [] { g_trace.push_back(L"zoom"); };
    ASSERT_EQ(stack->addCommand(L"APP", L"ZOOM", L"ZOOM", Kova::kTransparent, +zoom), Kova::eOk);
    ASSERT_EQ(stack->addCommand(L"APP", L"ASK", L"ASK", 0, askNumber), Kova::eOk);
    // The apostrophe runs a transparent command from within a prompt. ZOOM runs while ASK is
    // waiting, and the same prompt then goes on to take the 3, so "zoom" stands between ASK's two
    // lines.
    answer({L"'ZOOM", L"3"});
    EXPECT_EQ(kohost::runCommandLine(L"ASK"), Kova::eOk);
    EXPECT_EQ(g_trace, (std::vector<std::wstring>{L"run active=1", L"zoom", L"got 5100 3"}));

    ASSERT_EQ(stack->addCommand(L"APP", L"FAIL", L"FAIL", 0, failing), Kova::eOk);
    // Attached only now, so the traces of ASK and ZOOM above contain no editor events.
    EdWatch ed;
    koedEditor()->addReactor(&ed);
    g_trace.clear();
    // The std::runtime_error does not reach the caller: it becomes an error code and a failed
    // event, and the lock is given back as after a normal end.
    EXPECT_EQ(kohost::runCommandLine(L"FAIL"), Kova::eInvalidInput);
    EXPECT_EQ(g_trace, (std::vector<std::wstring>{L"ed will start FAIL", L"ed failed FAIL"}));
    EXPECT_EQ(doc()->lockMode(true), KoAp::kNotLocked);
}

// A reactor that throws as a command starts fails it before it runs; one that throws as it ends
// passes its exception on. Either way the command is over: no lock, undo step or running command
// is left behind.
TEST_F(Commands, AReactorThatThrowsAsACommandStartsOrEndsLeavesNoCommandRunning)
{
    struct Throwing : KoEditorReactor {
        // Names the event that throws. The empty string matches neither, so the reactor does
        // nothing until the test sets it.
        const wchar_t* at = L"";
        void commandWillStart(const wchar_t*) override { maybe(L"start"); }
        void commandEnded(const wchar_t*) override { maybe(L"end"); }
        void maybe(const wchar_t* now)
        {
            // One side is made a std::wstring to compare the text; comparing the two pointers
            // would compare addresses.
            if (std::wstring(at) == now)
                throw std::runtime_error("watcher broke");
        }
    } throwing;
    int runs = 0;
    // The command function cannot capture, so it reaches the local counter through this static
    // pointer.
    static int* counter = nullptr;
    counter = &runs;
    ASSERT_EQ(stack->addCommand(L"APP", L"RUNS", L"RUNS", 0, +[] { ++*counter; }), Kova::eOk);
    koedEditor()->addReactor(&throwing);
    KoDbUndoController* undo = doc()->database()->undoController();
    throwing.at = L"start";
    // At the start the exception turns into an error code and its text goes to the log, with the
    // counter still at 0. At the end the command has done its work, so the counter is 1 when the
    // exception reaches the caller.
    EXPECT_EQ(kohost::runCommandLine(L"RUNS"), Kova::eInvalidInput);
    EXPECT_NE(log().find(L"watcher broke"), std::wstring::npos);
    EXPECT_EQ(runs, 0);
    throwing.at = L"end";
    EXPECT_THROW(kohost::runCommandLine(L"RUNS"), std::runtime_error);
    EXPECT_EQ(runs, 1);
    koedEditor()->removeReactor(&throwing);
    EXPECT_TRUE(doc()->isQuiescent());
    EXPECT_EQ(doc()->lockMode(true), KoAp::kNotLocked);
    EXPECT_FALSE(undo->isGroupOpen());
    // A further run without the reactor shows that the next command starts normally: the counter
    // goes from 1 to 2.
    EXPECT_EQ(kohost::runCommandLine(L"RUNS"), Kova::eOk);
    EXPECT_EQ(runs, 2);
}

TEST_F(Commands, VetoedLockKeepsTheCommandFromStarting)
{
    struct Veto : KoApDocManagerReactor {
        void documentLockModeWillChange(KoApDocument*, KoAp::DocLockMode, KoAp::DocLockMode newMode,
                                        KoAp::DocLockMode, const wchar_t*) override
        {
            // Refuses only the change to write mode, which the command needs before it may start.
            // Other changes pass.
            if (newMode == KoAp::kWrite)
                veto();
        }
        void documentLockModeChangeVetoed(KoApDocument*, const wchar_t* cmd) override
        {
            g_trace.push_back(L"vetoed " + std::wstring(cmd));
        }
    } veto;
    ASSERT_EQ(stack->addCommand(L"APP", L"ASK", L"ASK", 0, askNumber), Kova::eOk);
    kodocManager()->addReactor(&veto);
    EXPECT_EQ(kohost::runCommandLine(L"ASK"), Kova::eLockViolation);
    kodocManager()->removeReactor(&veto);
    // No "run active" line appears, so the lock is asked for before the command function is
    // called. The veto is told with the name of the command it stopped.
    EXPECT_EQ(g_trace, (std::vector<std::wstring>{L"vetoed ASK"}));
}

} // namespace

namespace {

// Makes one change to the current drawing for the undo and DBMOD tests. It returns silently if the
// table cannot be opened, so a failure shows only in what those tests check afterwards.
void addLayer()
{
    KoDbLayerTable* layers = nullptr;
    if (curDoc()->database()->getLayerTable(layers, KoDb::kForWrite) != Kova::eOk)
        return;
    auto* rec = new KoDbLayerTableRecord();
    rec->setName(L"NEW");
    // Once added, the record belongs to the table and is only closed here. If the table refuses
    // it, it still belongs to this function and has to be deleted.
    if (layers->add(rec) == Kova::eOk)
        rec->close();
    else
        delete rec;
    layers->close();
}

// False can also mean that the table could not be opened. The answer is kept in a variable so that
// the table is closed before the return.
bool hasLayer(KoDbDatabase* db, const wchar_t* name)
{
    KoDbLayerTable* layers = nullptr;
    if (db->getLayerTable(layers, KoDb::kForRead) != Kova::eOk)
        return false;
    bool has = layers->has(name);
    layers->close();
    return has;
}

TEST_F(Commands, EachCommandIsOneUndoStep)
{
    ASSERT_EQ(stack->addCommand(L"APP", L"ADDLAYER", L"ADDLAYER", 0, addLayer), Kova::eOk);
    KoDbUndoController* undo = db()->undoController();
    // Steps are counted from here, so the test does not depend on how many the session has already
    // made.
    int before = undo->undoSteps();
    EXPECT_EQ(kohost::runCommandLine(L"ADDLAYER"), Kova::eOk);
    ASSERT_TRUE(hasLayer(db(), L"NEW"));
    EXPECT_EQ(undo->undoSteps(), before + 1);
    // The step carries the command's name, and undoing that one step takes the layer away again.
    EXPECT_EQ(undo->nextUndoName(), L"ADDLAYER");
    ASSERT_EQ(undo->undo(1), Kova::eOk);
    EXPECT_FALSE(hasLayer(db(), L"NEW"));
}

} // namespace

namespace {

TEST_F(Commands, ChangesMarkTheDrawingModified)
{
    ASSERT_EQ(stack->addCommand(L"APP", L"ADDLAYER", L"ADDLAYER", 0, addLayer), Kova::eOk);
    resbuf v{};
    ASSERT_EQ(koedGetVar(L"DBMOD", &v), 5100);
    EXPECT_EQ(v.resval.rint, 0);
    // Keeps the unmodified state aside. The command sets bit 1 in DBMOD, and popDbmod brings the
    // value back to 0.
    doc()->pushDbmod();
    EXPECT_EQ(kohost::runCommandLine(L"ADDLAYER"), Kova::eOk);
    ASSERT_EQ(koedGetVar(L"DBMOD", &v), 5100);
    // Only the lowest bit is compared, so other bits may be set as well.
    EXPECT_EQ(v.resval.rint & 1, 1);
    doc()->popDbmod();
    EXPECT_EQ(doc()->dbmod(), 0);
    // Set straight on the database, without a command. The result is exactly 4, with bit 1 clear,
    // so this change is marked apart from the one the layer made.
    ASSERT_EQ(db()->setLtscale(3.0), Kova::eOk);
    EXPECT_EQ(doc()->dbmod(), 4);
}

} // namespace

namespace {

TEST_F(Commands, AQueuedCommandMayCloseItsOwnDocument)
{
    auto closeMe = [] {
        g_trace.push_back(L"closing");
        // Closes the document whose command is running at that moment. The line traced after the
        // call shows that the function still runs to its end.
        kodocManager()->closeDocument(curDoc());
        g_trace.push_back(L"still running");
    };
    ASSERT_EQ(stack->addCommand(L"APP", L"CLOSEME", L"CLOSEME", 0, +closeMe), Kova::eOk);
    ASSERT_EQ(stack->addCommand(L"APP", L"ASK", L"ASK", 0, askNumber), Kova::eOk);
    KoApDocument* first = doc();
    ASSERT_EQ(kodocManager()->appContextNewDocument(nullptr), Kova::eOk);
    KoApDocument* second = doc();
    // Opening the second document made it current. The first has to be current again, or the
    // queued lines and curDoc() in the command would refer to the wrong one.
    ASSERT_EQ(kodocManager()->setCurDocument(first, KoAp::kNone, true), Kova::eOk);
    kohost::queueCommand(L"CLOSEME\nASK\n5");
    kohost::runQueuedCommands();
    EXPECT_EQ(kodocManager()->documentCount(), 1);
    EXPECT_EQ(curDoc(), second);
    // The lines queued after it went with the document.
    EXPECT_EQ(g_trace, (std::vector<std::wstring>{L"closing", L"still running"}));
}

} // namespace

namespace {

// A queued command whose abort passes on leaves its document's queue to run at the next command
// line: what waits there is neither lost nor read as answers to later prompts.
TEST_F(Commands, AQueuedCommandThatAbortsLeavesTheQueueToRunNextTime)
{
    auto aborts = [] {
        g_trace.push_back(L"aborting");
        // Throws an int on purpose. A std::runtime_error, as in failing(), ends as an error code,
        // whereas this passes out of the run to the caller.
        throw 7;
    };
    ASSERT_EQ(stack->addCommand(L"APP", L"ABORTS", L"ABORTS", 0, +aborts), Kova::eOk);
    ASSERT_EQ(stack->addCommand(L"APP", L"ASK", L"ASK", 0, askNumber), Kova::eOk);
    kohost::queueCommand(L"ABORTS\nASK\n5");
    EXPECT_THROW(kohost::runQueuedCommands(), int);
    // The two lines left are ASK and its answer 5. ABORTS was taken off the queue before it ran,
    // so the next call does not run it again.
    EXPECT_EQ(kodocManager()->inputPending(doc()), 2);
    kohost::runQueuedCommands();
    EXPECT_EQ(g_trace, (std::vector<std::wstring>{L"aborting", L"run active=1", L"got 5100 5"}));
    EXPECT_EQ(kodocManager()->inputPending(doc()), 0);
}

// Text a command from the queue sends to its own document runs after it, at the command line: it
// does not answer the command's own prompts.
TEST_F(Commands, TextQueuedByAQueuedCommandWaitsForTheCommandLine)
{
    auto queuesThenAsks = [] {
        // Queued before the prompt, so ASK already waits when askNumber asks. A prompt that read
        // from the queue would be given "ASK" and not the typed 5.
        kohost::queueCommand(L"ASK\n9");
        askNumber();
    };
    ASSERT_EQ(stack->addCommand(L"APP", L"QUEUER", L"QUEUER", 0, +queuesThenAsks), Kova::eOk);
    ASSERT_EQ(stack->addCommand(L"APP", L"ASK", L"ASK", 0, askNumber), Kova::eOk);
    answer({L"5"});
    kohost::queueCommand(L"QUEUER");
    kohost::runQueuedCommands();
    // The first pair is QUEUER's own prompt with the typed 5; the second is the queued ASK with
    // the queued 9.
    EXPECT_EQ(g_trace, (std::vector<std::wstring>{L"run active=1", L"got 5100 5", L"run active=1", L"got 5100 9"}));
    EXPECT_EQ(kodocManager()->inputPending(doc()), 0);
}

// Cancel characters sent to a document cancel what waits there; they never run as a command.
TEST_F(Commands, CancelCharactersSentToADocumentCancelItsCommand)
{
    auto cancelsItself = [] {
        // Sent while the command runs and before it asks, so the prompt that follows is cancelled
        // without reading the typed 5.
        kodocManager()->sendStringToExecute(curDoc(), L"\x03\x03", true, false, false);
        askNumber();
    };
    ASSERT_EQ(stack->addCommand(L"APP", L"CANCELLED", L"CANCELLED", 0, +cancelsItself), Kova::eOk);
    ASSERT_EQ(stack->addCommand(L"APP", L"ASK", L"ASK", 0, askNumber), Kova::eOk);
    EdWatch ed;
    koedEditor()->addReactor(&ed);
    answer({L"5"});
    EXPECT_EQ(kohost::runCommandLine(L"CANCELLED"), Kova::eUserBreak);
    EXPECT_EQ(g_trace, (std::vector<std::wstring>{L"ed will start CANCELLED", L"run active=1", L"got -5002 0",
                                                  L"ed cancelled CANCELLED"}));
    EXPECT_EQ(input().pending(), 1u) << "the typed answer stays for what comes next";

    // On an idle document they drop what waits and run nothing; the text after them runs.
    g_trace.clear();
    // These lines are waiting when the cancel characters arrive. They are dropped, so the trace
    // shows the answer 2 and no run with 1.
    kohost::queueCommand(L"ASK\n1");
    // The literal is split after the second \x03 because a hex escape takes in all hex digits that
    // follow it, and the A of ASK is one.
    ASSERT_EQ(kodocManager()->sendStringToExecute(doc(), L"\x03\x03" L"ASK\n2\n", true, false, false), Kova::eOk);
    kohost::runQueuedCommands();
    EXPECT_EQ(g_trace, (std::vector<std::wstring>{L"ed will start ASK", L"run active=1", L"got 5100 2",
                                                  L"ed ended ASK"}));
    // The message would be in the log if the cancel characters had been taken for a command name.
    EXPECT_EQ(log().find(L"Unknown command"), std::wstring::npos) << kohost::toUtf8(log());
    koedEditor()->removeReactor(&ed);
}

// Outside any command, one koedCmd list may run several commands one after the other; a failing
// one is reported.
TEST_F(Commands, AListGivenOutsideACommandRunsEveryCommandInIt)
{
    ASSERT_EQ(stack->addCommand(L"APP", L"ASK", L"ASK", 0, askNumber), Kova::eOk);
    // The list is used from left to right: ASK takes 3 and ends, so the next string is a new
    // command name and not an answer. The second ASK takes "4", which shows that a number may come
    // as a short or as text.
    EXPECT_EQ(koedCommand(KoRt::kStr, L"ASK", KoRt::kShort, 3, KoRt::kStr, L"ASK", KoRt::kStr, L"4", 0), 5100);
    EXPECT_EQ(g_trace, (std::vector<std::wstring>{L"run active=1", L"got 5100 3", L"run active=1", L"got 5100 4"}));
    g_trace.clear();
    // ASK has already run with 6 when the unknown name is met. The return code reports the later
    // failure, while the trace keeps the run before it.
    EXPECT_EQ(koedCommand(KoRt::kStr, L"ASK", KoRt::kShort, 6, KoRt::kStr, L"NOSUCH", 0), -5001);
    EXPECT_EQ(g_trace, (std::vector<std::wstring>{L"run active=1", L"got 5100 6"}));
    // What was in the list must not end up in the document's queue.
    EXPECT_EQ(kodocManager()->inputPending(doc()), 0);
    EXPECT_TRUE(doc()->isQuiescent());
}

// A person may switch to another drawing while a prompt waits: the prompt's own document is idle
// again when it ends.
TEST_F(Commands, APromptThatEndsInAnotherDocumentLeavesItsOwnIdle)
{
    struct SwitchingInput : kohost::KoEdInputSource {
        KoApDocument* to = nullptr;
        // Plays the person at the prompt: it switches the current document in the middle of the
        // read and then answers 5.
        bool readLine(std::wstring& line) override
        {
            kodocManager()->setCurDocument(to, KoAp::kNone, true);
            line = L"5";
            return true;
        }
    };
    KoApDocument* first = doc();
    ASSERT_EQ(kodocManager()->appContextNewDocument(nullptr), Kova::eOk);
    KoApDocument* second = kodocManager()->curDocument();
    ASSERT_EQ(kodocManager()->setCurDocument(first, KoAp::kNone, true), Kova::eOk);
    auto src = std::make_unique<SwitchingInput>();
    // Has to be set before the source is moved into the document, since src is empty after that.
    src->to = second;
    first->setInputSource(std::move(src));
    int v = 0;
    // The prompt starts with first as the current document and ends with second. If its end were
    // recorded for the current document, first would stay busy, which the checks below would show.
    EXPECT_EQ(koedGetInt(L"\nNumber: ", &v), 5100);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(kodocManager()->curDocument(), second);
    EXPECT_TRUE(first->isQuiescent());
    EXPECT_TRUE(second->isQuiescent());
}

} // namespace

namespace {

// Says what it hears; at the event `at` it runs `leave` once.
template <class Base> struct Leaver : Base {
    std::wstring name, at;
    std::function<void()> leave;
    void hear(const wchar_t* what)
    {
        g_trace.push_back(name + L" " + what);
        // The action is moved out of `leave` before it is called, so it runs at most once even if
        // the event comes again. An empty `at` matches no event, which keeps the second reactor
        // passive.
        if (at == what)
            if (auto run = std::exchange(leave, nullptr))
                run();
    }
};
// The overrides only pass a name on to hear(), so leaveDuring can test the stack's list and a
// command's list with the same code.
struct StackLeaver : Leaver<KoEdCommandStackReactor> {
    void commandAdded(KoEdCommand*, KoEdCommandEventArgs*) override { hear(L"added"); }
    void commandWillStart(KoEdCommand*, KoEdCommandEventArgs*) override { hear(L"will start"); }
    void commandEnded(KoEdCommand*, KoEdCommandEventArgs*) override { hear(L"ended"); }
};
struct CommandLeaver : Leaver<KoEdCommandReactor> {
    void commandWillStart(KoEdCommand*, KoEdCommandEventArgs*) override { hear(L"will start"); }
    void commandEnded(KoEdCommand*, KoEdCommandEventArgs*) override { hear(L"ended"); }
    void goodbye(KoEdCommand*, KoEdCommandEventArgs*) override { hear(L"goodbye"); }
};

// Two reactors of one list; while the first is told `at` it removes the second and frees it, or
// removes itself. Returns what was heard.
template <class R>
std::vector<std::wstring> leaveDuring(const std::wstring& at, bool itself, const std::function<void(R*)>& attach,
                                      const std::function<void(R*)>& detach, const std::function<void()>& event)
{
    std::unique_ptr<R> rs[2] = {std::make_unique<R>(), std::make_unique<R>()};
    // The order matters: r0 is attached first, so when it hears an event and acts, r1 has not yet
    // been told of it.
    for (int i = 0; i < 2; ++i) {
        rs[i]->name = L"r" + std::to_wstring(i);
        attach(rs[i].get());
    }
    rs[0]->at = at;
    rs[0]->leave = [&] {
        detach(rs[itself ? 0 : 1].get());
        if (!itself)
            rs[1].reset(); // told after this, it would be a freed one
    };
    // Drops what earlier cases traced, so the result holds this event alone.
    g_trace.clear();
    event();
    // A freed reactor is null and is skipped. One that removed itself is detached a second time
    // here, so detach must accept a reactor that is no longer attached.
    for (const auto& r : rs)
        if (r)
            detach(r.get());
    return g_trace;
}

} // namespace

// A reactor of the command stack or of a command, removed while an event is told, is not told it
// nor any later event; one that removes itself has heard the event it was told of.
TEST_F(Commands, ACommandReactorRemovedWhileAnEventIsToldIsNotToldIt)
{
    // In the first pass r0 removes and frees r1; in the second it removes itself. The expected
    // traces below are chosen by that.
    for (const bool itself : {false, true}) {
        using Heard = std::vector<std::wstring>;
        auto expect = [&](const Heard& wanted, const Heard& heard, const char* what) {
            EXPECT_EQ(heard, wanted) << what << ", itself " << itself;
        };
        KoEdCommand* cmd = nullptr;
        const auto add = [&] {
            ASSERT_EQ(stack->addCommand(L"APP", L"LEAVE", L"LEAVE", 0, noop, nullptr, -1, nullptr, &cmd), Kova::eOk);
        };
        const auto run = [&] { EXPECT_EQ(kohost::runCommandLine(L"leave"), Kova::eOk); };
        const std::function<void(StackLeaver*)> onStack = [&](StackLeaver* r) { stack->addReactor(r); };
        const std::function<void(StackLeaver*)> offStack = [&](StackLeaver* r) { stack->removeReactor(r); };
        // Adding the command is the event here, and it also sets cmd for the cases below, so this
        // case has to come first.
        expect(itself ? Heard{L"r0 added", L"r1 added"} : Heard{L"r0 added"},
               leaveDuring<StackLeaver>(L"added", itself, onStack, offStack, add), "stack, added");
        // Shared by the stack and the command case. If r0 leaves at the start, r1 alone hears the
        // end; if r0 has removed r1, it hears both events alone.
        const Heard started = itself ? Heard{L"r0 will start", L"r1 will start", L"r1 ended"}
                                     : Heard{L"r0 will start", L"r0 ended"};
        expect(started, leaveDuring<StackLeaver>(L"will start", itself, onStack, offStack, run), "stack, start");
        const std::function<void(CommandLeaver*)> onCmd = [&](CommandLeaver* r) { cmd->addReactor(r); };
        const std::function<void(CommandLeaver*)> offCmd = [&](CommandLeaver* r) { cmd->removeReactor(r); };
        expect(started, leaveDuring<CommandLeaver>(L"will start", itself, onCmd, offCmd, run), "command, start");
        // Both have heard the start by the time r0 acts, so the traces differ only in whether r1
        // hears the end.
        expect(itself ? Heard{L"r0 will start", L"r1 will start", L"r0 ended", L"r1 ended"}
                      : Heard{L"r0 will start", L"r1 will start", L"r0 ended"},
               leaveDuring<CommandLeaver>(L"ended", itself, onCmd, offCmd, run), "command, end");
        // The command goes with its goodbye: the reactors left after it are not taken off it.
        const std::function<void(CommandLeaver*)> offGone = [&](CommandLeaver* r) {
            // While goodbye is told cmd is still set, so the removal takes place. Afterwards
            // removeAll has set it to null and the closing detach in leaveDuring does nothing.
            if (cmd)
                cmd->removeReactor(r);
        };
        // Removing the group also lets the second pass add LEAVE again without meeting a
        // duplicate.
        const auto removeAll = [&] {
            EXPECT_EQ(stack->removeGroup(L"APP"), Kova::eOk);
            cmd = nullptr;
        };
        expect(itself ? Heard{L"r0 goodbye", L"r1 goodbye"} : Heard{L"r0 goodbye"},
               leaveDuring<CommandLeaver>(L"goodbye", itself, onCmd, offGone, removeAll), "command, goodbye");
    }
}

// A stack reactor that removes a command as it hears it added does not free it under the
// reactors after it: they are not told of a command that is gone, every one hears it removed, and
// the caller is handed no command.
TEST_F(Commands, ACommandRemovedAsItIsToldAddedIsToldNoMore)
{
    struct Heard : KoEdCommandStackReactor {
        std::wstring name;
        bool removes = false;
        void commandAdded(KoEdCommand* c, KoEdCommandEventArgs*) override
        {
            g_trace.push_back(name + L" added " + c->globalName());
            // The flag is cleared before the call, because removeGroup tells further events to
            // these same reactors while this one is still running.
            if (std::exchange(removes, false)) {
                EXPECT_EQ(koedCommandStack()->removeGroup(L"GONE"), Kova::eOk);
            }
        }
        void commandRemoved(KoEdCommand* c, KoEdCommandEventArgs*) override
        {
            g_trace.push_back(name + L" removed " + c->globalName());
        }
    } r0, r1;
    r0.name = L"r0";
    r1.name = L"r1";
    r0.removes = true;
    stack->addReactor(&r0);
    stack->addReactor(&r1);
    KoEdCommand* cmd = nullptr;
    // The result is still eOk although the command is already gone on return. A caller has to look
    // at cmd, which is null then.
    EXPECT_EQ(stack->addCommand(L"GONE", L"BRIEF", L"BRIEF", 0, noop, nullptr, -1, nullptr, &cmd), Kova::eOk);
    stack->removeReactor(&r0);
    stack->removeReactor(&r1);
    EXPECT_EQ(cmd, nullptr);
    EXPECT_EQ(stack->lookupGlobalCmd(L"BRIEF"), nullptr);
    // The removal is told to both reactors from inside r0's added event, before r1's turn at it.
    // That is why r1 hears "removed" without having heard "added".
    EXPECT_EQ(g_trace, (std::vector<std::wstring>{L"r0 added BRIEF", L"r0 removed BRIEF", L"r1 removed BRIEF"}));
}

// A stack reactor that throws as a command is removed does not leave it half removed: the
// command that removes its own group while it runs stays alive to its end, every command of the
// group says goodbye, and the run fails with the exception.
TEST_F(Commands, ACommandRemovedWhileItRunsStaysWhateverAStackReactorThrows)
{
    struct Throwing : KoEdCommandStackReactor {
        void commandRemoved(KoEdCommand*, KoEdCommandEventArgs*) override { throw std::runtime_error("refused"); }
    } throwing;
    // Nothing is caught here, so what removeGroup throws leaves the command function and makes the
    // run fail.
    auto removesItself = [] { koedCommandStack()->removeGroup(L"SELF"); };
    KoEdCommand* other = nullptr;
    KoEdCommand* running = nullptr;
    // OTHER comes first in the same group, so the trace can show that the removal goes on to
    // GOAWAY after the reactor has thrown for OTHER.
    ASSERT_EQ(stack->addCommand(L"SELF", L"OTHER", L"OTHER", 0, noop, nullptr, -1, nullptr, &other), Kova::eOk);
    ASSERT_EQ(stack->addCommand(L"SELF", L"GOAWAY", L"GOAWAY", 0, +removesItself, nullptr, -1, nullptr, &running),
              Kova::eOk);
    EdWatch ed;
    CmdWatch cw;
    koedEditor()->addReactor(&ed);
    other->addReactor(&cw);
    running->addReactor(&cw);
    stack->addReactor(&throwing);
    EXPECT_EQ(kohost::runCommandLine(L"GOAWAY"), Kova::eInvalidInput);
    stack->removeReactor(&throwing);
    koedEditor()->removeReactor(&ed);
    // Both goodbyes come before the failure, and the editor still gets the name GOAWAY for a
    // command that is off the stack.
    EXPECT_EQ(g_trace, (std::vector<std::wstring>{L"ed will start GOAWAY", L"cmd will start GOAWAY",
                                                  L"goodbye OTHER", L"goodbye GOAWAY", L"ed failed GOAWAY"}));
    EXPECT_EQ(stack->lookupGlobalCmd(L"GOAWAY"), nullptr);
    EXPECT_EQ(stack->lookupGlobalCmd(L"OTHER"), nullptr);
    EXPECT_EQ(doc()->lockMode(true), KoAp::kNotLocked);
}

// A live-preview reactor removed (and freed) by another while the preview's start is asked is not
// asked; one that removes itself was asked that time and not the next.
TEST_F(Commands, ALivePreviewReactorRemovedWhileTheStartIsAskedIsNotAsked)
{
    // Writes its name when asked. On the first question it also runs `leave`, which is emptied
    // beforehand and so does not run again.
    struct Asked : KoEdLivePreviewReactor {
        std::wstring name;
        std::function<void()> leave;
        int onPreviewWillStart(KoApDocument*) override
        {
            g_trace.push_back(name);
            if (auto run = std::exchange(leave, nullptr))
                run();
            return 0;
        }
    };
    using Heard = std::vector<std::wstring>;
    for (const bool itself : {false, true}) {
        std::unique_ptr<Asked> rs[2] = {std::make_unique<Asked>(), std::make_unique<Asked>()};
        for (int i = 0; i < 2; ++i) {
            rs[i]->name = L"r" + std::to_wstring(i);
            ASSERT_TRUE(koedAddLivePreviewReactor(rs[i].get()));
        }
        rs[0]->leave = [&] {
            EXPECT_TRUE(koedRemoveLivePreviewReactor(rs[itself ? 0 : 1].get()));
            if (!itself)
                rs[1].reset(); // asked after this, it would be a freed one
        };
        g_trace.clear();
        EXPECT_EQ(koedLivePreviewWillStart(doc()), 0);
        EXPECT_EQ(g_trace, (itself ? Heard{L"r0", L"r1"} : Heard{L"r0"})) << "itself " << itself;
        // The second question shows the lasting effect, as nobody leaves any more. If r0 removed
        // itself, the rounds give r0, r1 and then r1; if it removed r1, both give r0.
        g_trace.clear();
        EXPECT_EQ(koedLivePreviewWillStart(doc()), 0);
        EXPECT_EQ(g_trace, (itself ? Heard{L"r1"} : Heard{L"r0"})) << "itself " << itself;
        // Those still registered must be taken off before the array frees them at the end of the
        // pass.
        for (const auto& r : rs)
            if (r)
                koedRemoveLivePreviewReactor(r.get());
    }
}
