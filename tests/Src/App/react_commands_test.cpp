// The road of a host command through the editor reactor: what its start records and suspends,
// and what every way of ending gives back.
#include "ReactSession.h"

#include "App/OxaBaseEditorReactor.h"
#include "KoText.h"
#include "OxaAppEditorServices.h"
#include "OxaAppNol.h"
#include "OxaBaseEventReactor.h"
#include "OxaDbRefRestoreMgr.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaDbGeo.h"
#include "OxaDbWall.h"
#include "OxaCgGraphMgr.h"
#include "OxaObjRelGraph.h"
#include "gs/KoGsManager.h"
#include "gs/KoGsModel.h"
#include "OxaDictBlockRefPath.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbTransactionManager.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbXrecord.h"
#include "db/KoDbXref.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbViewportTable.h"
#include "db/KoDbVisualStyle.h"
#include "ed/KoEdViewports.h"
#include "OxaDispRepMgr.h"
#include "Utils/OxauDocuments.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbLayout.h"
#include "db/entities/KoDbViewport.h"
#include "ed/jig/KoEdView.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdSysVars.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace {

class ReactCommandsTest : public ReactSession {
protected:
    // Draws a line from (0,0) to (10,0) through the host's LINE command and returns its id. The
    // last, empty answer ends the command's prompting. As the command line reports only a status,
    // the id is read back from model space.
    KoDbObjectId drawLine()
    {
        answer({L"0,0", L"10,0", L""});
        EXPECT_EQ(kohost::runCommandLine(L"LINE"), Kova::eOk);
        return lastLine();
    }
    // The newest object of model space.
    KoDbObjectId lastLine()
    {
        // Stays null when the space can't be opened or holds nothing. Otherwise each step of the
        // loop overwrites it, so the entity visited last is the one returned.
        KoDbObjectId last;
        KoDbBlockTableRecord* space = nullptr;
        if (kodbOpenObject(space, db()->modelSpaceId(), KoDb::kForRead) != Kova::eOk)
            return last;
        KoDbBlockTableRecordIterator* it = nullptr;
        if (space->newIterator(it) == Kova::eOk) {
            for (; !it->done(); it->step())
                it->getEntityId(last);
            // The iterator belongs to the caller and is deleted while the record it walks is still
            // open.
            delete it;
        }
        space->close();
        return last;
    }
};

// The ways a command body can finish here: by returning, by cancelling, or by throwing.
enum class Ending { kEnded, kCancelled, kFailed };

// A located object that tells which of them were brought up to date.
class ProbeGeo : public OxaDbGeo {
    KORX_DECLARE(ProbeGeo);

    // One list shared by all the probes, holding each updated object's id with the notify flag it
    // was given. It lives as long as the process, so a test has to clear it before the step it
    // wants to observe.
    static std::vector<std::pair<KoDbObjectId, bool>>& updated()
    {
        static std::vector<std::pair<KoDbObjectId, bool>> all;
        return all;
    }
    // Records the call first and then lets the base class do its work, so the probe still behaves
    // as a located object.
    Kova::ErrorStatus updateGeo(bool notify) override
    {
        updated().emplace_back(objectId(), notify);
        return OxaDbGeo::updateGeo(notify);
    }
};
KORX_DEFINE_CREATABLE(ProbeGeo, OxaDbGeo, L"PROBE_GEO", L"ReactProbes")

TEST_F(ReactCommandsTest, EveryEndingGivesBackWhatTheStartTook)
{
    const KoDbObjectId line = drawLine();
    std::vector<KoDbObjectId> sent;
    // The handler collects the ids the graph sends out, in order, which lets the test tell an
    // update that is held back from one that is delivered, and one delivery from two.
    graph()->setUpdateHandler([&](const KoDbObjectId& id) { sent.push_back(id); });

    for (Ending ending : {Ending::kEnded, Ending::kCancelled, Ending::kFailed}) {
        SCOPED_TRACE(static_cast<int>(ending));
        sent.clear();
        // Set by the command body. Without it a command that never ran would pass the checks after
        // it, since they describe the idle state.
        bool checked = false;
        defineCommand(L"REFEDIT", [&] {
            checked = true;
            EXPECT_EQ(data()->commandLevel(), 1);
            EXPECT_TRUE(data()->refEditCommandActive());
            EXPECT_EQ(regen()->suppressionCount(), 1);
            EXPECT_TRUE(graph()->isNotificationSuppressed());
            EXPECT_TRUE(base->isAnchorUpdateDisabled());
            // Two separate routes are fed with the same line: the regeneration manager notes it as
            // touched, and the graph gets an update to send. Both must hold it until the command
            // is over.
            regen()->touch(line);
            graph()->notifyUpdate(line);
            EXPECT_EQ(regen()->touchedEntities().length(), 1);
            EXPECT_TRUE(sent.empty()) << "held back while the command runs";
            // A normal ending takes neither branch and simply returns. The throw comes last in the
            // body, so the checks above run for each ending.
            if (ending == Ending::kCancelled)
                koedCommandCancelled();
            if (ending == Ending::kFailed)
                throw std::runtime_error("probe failure");
        });
        // The status is not checked, because it depends on the ending. What matters is the state
        // left behind, which must be the same for all three.
        kohost::runCommandLine(L"REFEDIT");
        ASSERT_TRUE(checked);
        EXPECT_EQ(data()->commandLevel(), 0);
        EXPECT_FALSE(data()->refEditCommandActive());
        EXPECT_FALSE(regen()->isRegenSuppressed());
        EXPECT_TRUE(regen()->touchedEntities().isEmpty()) << "the touched objects were regenerated";
        EXPECT_FALSE(graph()->isNotificationSuppressed());
        EXPECT_FALSE(base->isAnchorUpdateDisabled());
        EXPECT_EQ(sent, std::vector<KoDbObjectId>{line}) << "the held update is sent once";
        // The next round defines the same name with a body that captures its own ending, so the
        // old definition has to go first.
        koedCommandStack()->removeCmd(L"REACTPROBES", L"REFEDIT");
    }
}

// Traces the command level through a nesting: REFEDIT runs at 1, the transparent DIMLINEAR inside
// it at 2, then 1 again after the inner end and 0 after the outer one. The regeneration
// suppression count follows the same steps, so an inner end may take off one level and not reset
// the whole.
TEST_F(ReactCommandsTest, ANestedCommandKeepsTheOuterCommandsState)
{
    const KoDbObjectId line = drawLine();
    int sends = 0;
    graph()->setUpdateHandler([&](const KoDbObjectId&) { ++sends; });
    bool innerRan = false;
    // Defined as transparent and called with a leading apostrophe, which is how the host lets a
    // command run inside another.
    defineCommand(
        L"DIMLINEAR",
        [&] {
            innerRan = true;
            EXPECT_EQ(data()->commandLevel(), 2);
            EXPECT_TRUE(data()->dimLinearActive());
            EXPECT_TRUE(data()->refEditCommandActive())
                << "the outer command's mark is not touched by the start";
            EXPECT_EQ(regen()->suppressionCount(), 2);
        },
        Kova::kTransparent);
    defineCommand(L"REFEDIT", [&] {
        // Sent before the inner command starts, so this update is pending when the inner command
        // ends. It must stay pending there, as sends is still 0 afterwards.
        graph()->notifyUpdate(line);
        EXPECT_EQ(kohost::runCommandLine(L"'DIMLINEAR"), Kova::eOk);
        EXPECT_EQ(data()->commandLevel(), 1);
        EXPECT_FALSE(data()->dimLinearActive());
        EXPECT_TRUE(data()->refEditCommandActive()) << "the inner end gives the outer command its marks back";
        EXPECT_EQ(regen()->suppressionCount(), 1);
        EXPECT_TRUE(graph()->isNotificationSuppressed()) << "the outer suppression survives the inner end";
        EXPECT_EQ(sends, 0) << "no update while a command is left";
    });
    ASSERT_EQ(kohost::runCommandLine(L"REFEDIT"), Kova::eOk);
    EXPECT_TRUE(innerRan);
    EXPECT_EQ(data()->commandLevel(), 0);
    EXPECT_FALSE(data()->refEditCommandActive());
    EXPECT_FALSE(graph()->isNotificationSuppressed());
    // The update queued before the nested command is delivered by the outer end, once, although
    // two commands have ended since.
    EXPECT_EQ(sends, 1);
}

// A command's name decides which marks its start sets. MREDO sets both the undo and the redo mark
// while U sets undo alone, and the comparison respects case: lower case "stretch" sets none of
// these marks, yet still raises the command level to 1.
TEST_F(ReactCommandsTest, StartMarksFollowTheExactGlobalName)
{
    struct Case {
        const wchar_t* name;
        bool undo, redo, bedit, stretch;
    };
    const Case cases[] = {
        {L"MREDO", true, true, false, false},     {L"U", true, false, false, false},
        {L"-BEDIT", false, false, true, false},   {L"STRETCH", false, false, false, true},
        {L"stretch", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kohost::toUtf8(c.name));
        // The marks are copied out while the command runs, because they describe a running command
        // and its end may clear them.
        bool undo = false, redo = false, bedit = false, stretch = false;
        int level = 0;
        defineCommand(c.name, [&] {
            undo = data()->undoCommandActive();
            redo = data()->redoCommandActive();
            bedit = data()->beditCommandActive();
            stretch = data()->stretchCommandActive();
            level = data()->commandLevel();
        });
        ASSERT_EQ(kohost::runCommandLine(c.name), Kova::eOk);
        EXPECT_EQ(undo, c.undo);
        EXPECT_EQ(redo, c.redo);
        EXPECT_EQ(bedit, c.bedit);
        EXPECT_EQ(stretch, c.stretch);
        EXPECT_EQ(level, 1) << "every command counts";
        koedCommandStack()->removeCmd(L"REACTPROBES", c.name);
    }
}

// The list of exploded entities is acted on when EXPLODE ends normally and dropped when it is
// cancelled. In both cases the list must be empty and the mark off afterwards, or the next command
// would inherit them.
TEST_F(ReactCommandsTest, ExplodeErasesItsListOnlyWhenItEndsNormally)
{
    const KoDbObjectId first = drawLine();
    const KoDbObjectId second = drawLine();
    // A transparent command with an empty body, there only so that some other command starts and
    // ends while EXPLODE is active.
    defineCommand(L"PROBEZOOM", {}, Kova::kTransparent);
    defineCommand(L"EXPLODE", [&] {
        EXPECT_TRUE(data()->m_explodeActive);
        EXPECT_EQ(kohost::runCommandLine(L"'PROBEZOOM"), Kova::eOk);
        EXPECT_TRUE(data()->m_explodeActive) << "a transparent command's end leaves the explode its mark";
        // The entity is listed before the cancel, so the list has something in it that a wrong
        // ending would erase.
        data()->explodedEntities().append(first);
        koedCommandCancelled();
    });
    ASSERT_EQ(kohost::runCommandLine(L"EXPLODE"), Kova::eUserBreak);
    EXPECT_FALSE(data()->m_explodeActive) << "a cancelled explode disables no erasing for the next command";
    EXPECT_TRUE(data()->explodedEntities().isEmpty());
    KoDbEntity* ent = nullptr;
    ASSERT_EQ(kodbOpenObject(ent, first, KoDb::kForRead), Kova::eOk) << "nothing erased";
    ent->close();

    // The cancelling definition is removed so that the second run uses a body that returns
    // normally with both lines listed.
    koedCommandStack()->removeCmd(L"REACTPROBES", L"EXPLODE");
    defineCommand(L"EXPLODE", [&] {
        data()->explodedEntities().append(first);
        data()->explodedEntities().append(second);
    });
    ASSERT_EQ(kohost::runCommandLine(L"EXPLODE"), Kova::eOk);
    EXPECT_FALSE(data()->m_explodeActive);
    EXPECT_TRUE(data()->explodedEntities().isEmpty());
    // Opening without asking for erased objects fails on an erased one, so a status other than eOk
    // is what shows the erase took place.
    for (const KoDbObjectId& id : {first, second}) {
        KoDbObject* obj = nullptr;
        EXPECT_NE(kodbOpenObject(obj, id, KoDb::kForRead), Kova::eOk) << "erased at the end";
    }
}

// An erase at the end of EXPLODE that throws (here a reactor of the second entity) leaves no
// transaction open behind it, nor the first entity half erased.
TEST_F(ReactCommandsTest, AnExplodeWhoseErasingThrowsLeavesNoTransactionOpen)
{
    const KoDbObjectId first = drawLine();
    const KoDbObjectId second = drawLine();
    // Throws only on the call that reports an erase. The same notification with erasing false, as
    // when an erase is taken back, passes, so the reactor does not get in the way of the rollback.
    struct Refusing : KoDbObjectReactor {
        void erased(const KoDbObject*, bool erasing) override
        {
            if (erasing)
                throw std::runtime_error("reactor");
        }
    } refusing;
    {
        // The pointer closes the entity at the end of this block, so the command later finds the
        // line closed and can open it for erasing.
        KoDbObjectPointer<KoDbEntity> e(second, KoDb::kForRead);
        ASSERT_EQ(e.openStatus(), Kova::eOk);
        e->addReactor(&refusing);
    }
    defineCommand(L"EXPLODE", [&] {
        // The order matters: first goes in ahead of second, so with erasing in list order first
        // has already been erased when the reactor of second throws, and only a rollback can bring
        // it back.
        data()->explodedEntities().append(first);
        data()->explodedEntities().append(second);
    });
    EXPECT_THROW(kohost::runCommandLine(L"EXPLODE"), std::runtime_error);
    // The exception reaches the caller of the command line, and by then the transaction used for
    // the erasing must have been closed as well.
    EXPECT_EQ(kodbTransactionManagerPtr()->numActiveTransactions(), 0);
    for (const KoDbObjectId& id : {first, second})
        EXPECT_FALSE(id.isErased()) << "nothing erased";
    // The true opens the entity even if it is erased, so the reactor can still be detached when
    // the check above has failed.
    KoDbObjectPointer<KoDbEntity> e(second, KoDb::kForRead, true);
    ASSERT_EQ(e.openStatus(), Kova::eOk);
    // The reactor is a local variable, so it must be off the entity before this function returns,
    // or the entity would keep a pointer to a dead object.
    e->removeReactor(&refusing);
}

// An EXPLODE that ends while an exception is on its way (run by a destructor as the stack
// unwinds) inside a transaction of its caller erases what it made, and leaves that transaction
// and the caller's change in it alone.
TEST_F(ReactCommandsTest, AnExplodeEndingWhileTheStackUnwindsTakesBackNothingOfItsCaller)
{
    // One line is to be erased by the EXPLODE and the other is changed by the caller, which lets
    // the test tell the command's own work from that of the transaction around it.
    const KoDbObjectId made = drawLine();
    const KoDbObjectId moved = drawLine();
    defineCommand(L"EXPLODE", [&] { data()->explodedEntities().append(made); });
    // Declared outside the object whose destructor fills it, so the results are still there once
    // that object is gone. The starting values of -1 and false differ from the expected ones, so a
    // destructor that did not get that far is noticed.
    struct Seen {
        int depthAfter = -1;
        KoGePoint3d endAfter;
        bool erasedAfter = false;
    } seen;
    // Plays the caller whose destructor runs a command. During unwinding an exception count is
    // already above zero, so code that takes an exception in flight for its own failure would roll
    // back here although nothing in the EXPLODE went wrong.
    struct ExplodesOnTheWayOut {
        KoDbObjectId moved, made;
        Seen& seen;
        ~ExplodesOnTheWayOut()
        {
            KoDbTransactionManager* tm = kodbTransactionManagerPtr();
            // The caller's own transaction, one level deep. The command may open and close another
            // inside it, but the depth must be 1 again afterwards.
            tm->startTransaction();
            KoDbObject* obj = nullptr;
            // Moves the end point from (10,0,0) to (20,5,0) inside the still uncommitted
            // transaction, so that aborting the wrong transaction would show as the old end point.
            if (tm->getObject(obj, moved, KoDb::kForWrite) == Kova::eOk)
                KoDbLine::cast(obj)->setEndPoint(KoGePoint3d(20, 5, 0));
            EXPECT_EQ(kohost::runCommandLine(L"EXPLODE"), Kova::eOk);
            seen.depthAfter = tm->numActiveTransactions();
            seen.erasedAfter = made.isErased();
            // Read through the same transaction before it ends, which shows what the command left
            // of the change and not just what is committed later.
            if (tm->getObject(obj, moved, KoDb::kForRead) == Kova::eOk)
                seen.endAfter = KoDbLine::cast(obj)->endPoint();
            // Ends whatever is still open, including a level left by the command, so that the
            // depth recorded above is the only thing a leftover transaction can spoil and later
            // tests start from none.
            while (tm->numActiveTransactions() > 0)
                tm->endTransaction();
        }
    };
    const auto leave = [&] {
        // Built before the throw, so its destructor runs as the exception leaves this lambda and
        // while that exception is still in flight.
        ExplodesOnTheWayOut out{moved, made, seen};
        throw std::runtime_error("on its way");
    };
    EXPECT_THROW(leave(), std::runtime_error);
    EXPECT_EQ(seen.depthAfter, 1) << "the caller's transaction is still open";
    EXPECT_TRUE(seen.erasedAfter);
    EXPECT_TRUE(seen.endAfter.isEqualTo(KoGePoint3d(20, 5, 0)));
    EXPECT_TRUE(made.isErased());
    // Looked at once more after the transaction has ended, to see that the caller's change was
    // really committed.
    KoDbObjectPointer<KoDbLine> line(moved, KoDb::kForRead);
    ASSERT_EQ(line.openStatus(), Kova::eOk);
    EXPECT_TRUE(line->endPoint().isEqualTo(KoGePoint3d(20, 5, 0)));
}

TEST_F(ReactCommandsTest, SelectionOrbitAndAuditBracketTheirSettings)
{
    OxaDispRepMgr* disp = base->dispRepMgr(db());
    ASSERT_NE(disp, nullptr);
    bool during = false;
    // The setting is sampled inside the command body and again after the command, since only the
    // pair of values shows that it was switched on by the start and off by the end.
    defineCommand(L"QSELECT", [&] { during = OxaAppEditorServices::activeXOptimisation(); });
    ASSERT_EQ(kohost::runCommandLine(L"QSELECT"), Kova::eOk);
    EXPECT_TRUE(during);
    EXPECT_FALSE(OxaAppEditorServices::activeXOptimisation());

    defineCommand(L"3DORBIT", [&] {
        during = disp->isHatchDisabled();
        EXPECT_TRUE(data()->orbitCommandActive());
    });
    ASSERT_EQ(kohost::runCommandLine(L"3DORBIT"), Kova::eOk);
    EXPECT_TRUE(during);
    EXPECT_FALSE(disp->isHatchDisabled()) << "an orbit that turned nothing brings hatching back as it ends";

    // Turned, the orbit's view change brings it back, in the drawing the orbit began in even
    // when another one is the working drawing by then.
    KoDbDatabase other;
    // The orbit is defined anew with a body that turns the view, as the first definition only
    // covered an orbit without a view change.
    koedCommandStack()->removeCmd(L"REACTPROBES", L"3DORBIT");
    defineCommand(L"3DORBIT", [&] {
        during = disp->isHatchDisabled();
        // The working database is another one while the view change is reported. Hatching must
        // return in the drawing the orbit began in, so the reactor can't go by the working
        // database at that moment.
        kodbHostApplicationServices()->setWorkingDatabase(&other);
        hub->editorReactor()->viewChanged();
        // Put back inside the body, so that the end of the command runs with the session's drawing
        // as the working one and other does not stay current after it is destroyed.
        kodbHostApplicationServices()->setWorkingDatabase(db());
        EXPECT_FALSE(disp->isHatchDisabled());
    });
    ASSERT_EQ(kohost::runCommandLine(L"3DORBIT"), Kova::eOk);
    EXPECT_TRUE(during);
    EXPECT_FALSE(disp->isHatchDisabled());

    // Starts from a count other than zero, so that the 0 seen inside the command shows the start
    // of AUDIT resetting it.
    baseData()->m_auditErrors = 3;
    defineCommand(L"AUDIT", [&] {
        during = data()->auditCommandActive() && graph()->isNotificationSuppressed();
        EXPECT_EQ(baseData()->m_auditErrors, 0);
    });
    ASSERT_EQ(kohost::runCommandLine(L"AUDIT"), Kova::eOk);
    EXPECT_TRUE(during);
    EXPECT_FALSE(graph()->isNotificationSuppressed());
}

// A held suppression (a repair in progress) outlives the commands that run meanwhile.
TEST_F(ReactCommandsTest, ARepairKeepsItsSuppressionUntilTheDrawingIsOpen)
{
    // The repair takes one suppression for itself, which the count of 1 confirms. It is released
    // by the opening of the drawing below and not by the end of a command.
    EXPECT_EQ(kohost::fireRecover(db()), 1);
    EXPECT_TRUE(baseData()->recoverActive());
    EXPECT_EQ(graph()->suppressionCount(), 1);
    // AUDIT suppresses the graph too, so each run adds its own level and takes it off again. Two
    // runs in a row would expose an end that removes one level too many: the count has to read 1,
    // not 0.
    defineCommand(L"AUDIT");
    ASSERT_EQ(kohost::runCommandLine(L"AUDIT"), Kova::eOk);
    ASSERT_EQ(kohost::runCommandLine(L"AUDIT"), Kova::eOk);
    EXPECT_EQ(graph()->suppressionCount(), 1) << "the audits pop and reset only their own";
    // The event is fired directly on the reactor for the same drawing, which is what ends the
    // repair and brings the count from 1 to 0.
    hub->editorReactor()->dwgFileOpened(db(), L"repaired.dwg");
    EXPECT_FALSE(baseData()->recoverActive());
    EXPECT_EQ(graph()->suppressionCount(), 0);
}

// Restore contexts left by reference work are ended once the outermost command is over.
TEST_F(ReactCommandsTest, RestoreContextsEndWithTheOutermostCommand)
{
    // The contexts form a stack, and what happens to it when the outermost command ends depends on
    // the types in it and on how the command ended.
    OxaDbRefRestoreMgr* restore = base->restoreMgr();
    ASSERT_NE(restore, nullptr);
    struct Case {
        std::vector<int> pushed;
        bool cancel;
        int left;
    };
    const Case cases[] = {
        {{1}, false, 1},    // a context of type 1 stays
        {{1, 8}, false, 1}, // type 8 is popped first, then type 1 stays
        {{3, 8}, false, 0}, // any other type clears the stack
        {{1}, true, 0},     // a cancelled command clears whatever is there
    };
    for (const Case& c : cases) {
        defineCommand(L"OXAREFPROBE", [&] {
            // Pushed in list order, so the last number is on top. For {3, 8} the 8 is popped
            // first, which uncovers the 3, and that clears the rest: depth 2 becomes 0.
            for (int type : c.pushed)
                restore->pushRestoreContext(type);
            // The inner command starts and ends inside the probe, at level 2. Its end must leave
            // the stack alone, because the outer command may still need the contexts.
            defineCommand(L"OXAINNERPROBE", {}, Kova::kTransparent);
            EXPECT_EQ(kohost::runCommandLine(L"'OXAINNERPROBE"), Kova::eOk);
            EXPECT_EQ(restore->depth(), static_cast<int>(c.pushed.size())) << "kept while a command runs";
            koedCommandStack()->removeCmd(L"REACTPROBES", L"OXAINNERPROBE");
            if (c.cancel)
                koedCommandCancelled();
        });
        kohost::runCommandLine(L"OXAREFPROBE");
        EXPECT_EQ(restore->depth(), c.left);
        // Some cases leave a context behind on purpose. It is cleared here so that the next case
        // begins at depth 0 and its count holds.
        restore->clearRestoreContext();
        koedCommandStack()->removeCmd(L"REACTPROBES", L"OXAREFPROBE");
    }
}

// The base library's record of a WBLOCK under way ends with the clone, also when the clone is
// refused or the host never ends it.
TEST_F(ReactCommandsTest, AWblockThatDoesNotFinishLeavesNoCloneBehind)
{
    // Covers two ways a clone can stay unfinished: a reactor refuses it in the middle, or the end
    // notification never arrives. In the first the host reports the failure, in the second only
    // the end of the surrounding command can tidy up.
    OxaDbRefRestoreMgr* restore = base->restoreMgr();
    OxaBaseEventReactor* events = base->eventReactor();
    ASSERT_TRUE(restore && events);
    {
        // Puts a line into model space so the block to be written out has content. The pointer
        // closes the space at the end of this block, before wblock needs it.
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db()->modelSpaceId(), KoDb::kForWrite);
        auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0));
        ASSERT_EQ(ms->appendKoDbEntity(line), Kova::eOk);
        line->close();
    }

    // Turns the clone down during its translation step by setting the status. The counter shows
    // that the step was reached, so the clean state checked later isn't merely due to a clone that
    // never began.
    struct Refuser : KoEditorReactor {
        int xlations = 0;
        void beginDeepCloneXlation(KoDbIdMapping&, Kova::ErrorStatus* es) override
        {
            ++xlations;
            *es = Kova::eInvalidInput;
        }
    } refuser;
    koedEditor()->addReactor(&refuser);
    KoDbDatabase* out = nullptr;
    EXPECT_EQ(db()->wblock(out, db()->modelSpaceId()), Kova::eInvalidInput);
    // Taken off before anything else is cloned, as it would refuse the later clones too, and
    // because it lives on this function's stack.
    koedEditor()->removeReactor(&refuser);
    EXPECT_EQ(refuser.xlations, 1);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(base->deepCloneContext(), nullptr);
    EXPECT_EQ(restore->depth(), 0);

    // A clone the host started and never ended, as the command that ran it ends.
    struct Case {
        KoDb::DeepCloneType context;
        bool givenUp;
    };
    // The two cases differ only in the clone context. A left-over WBLOCK clone is given up as the
    // command ends, while an insert clone is kept, as it isn't the WBLOCK's to end. The restore
    // context goes in both.
    for (const Case& c : {Case{KoDb::kDcWblock, true}, Case{KoDb::kDcInsert, false}}) {
        SCOPED_TRACE(static_cast<int>(c.context));
        defineCommand(L"OXACLONEPROBE", [&] {
            // The events are called by hand, and no matching end or abort follows, which gives the
            // state of a clone that was started and then abandoned.
            events->beginWblock(nullptr, db());
            KoDbIdMapping map;
            map.setDeepCloneContext(c.context);
            events->beginDeepClone(nullptr, map);
            EXPECT_EQ(restore->depth(), 1);
        });
        kohost::runCommandLine(L"OXACLONEPROBE");
        koedCommandStack()->removeCmd(L"REACTPROBES", L"OXACLONEPROBE");
        EXPECT_EQ(base->deepCloneContext() == nullptr, c.givenUp);
        EXPECT_EQ(restore->depth(), 0) << "the WBLOCK's restore context never outlives the command";
        // After the insert case a clone context is still recorded, so the test reports the abort
        // itself and does not leave it to the next case or test.
        KoDbIdMapping none;
        events->abortDeepClone(none);
    }
}

TEST_F(ReactCommandsTest, AnInsertedBlockTakesTheDrawingsUnits)
{
    KoDbBlockTable* table = nullptr;
    ASSERT_EQ(db()->getBlockTable(table, KoDb::kForWrite), Kova::eOk);
    // The record gets its name before it is added, because the table files records by name. It is
    // closed ahead of the table, and both must be closed before the command runs, which has to
    // open them for itself.
    auto* rec = new KoDbBlockTableRecord();
    rec->setName(L"DOOR");
    ASSERT_EQ(table->add(rec), Kova::eOk);
    rec->close();
    table->close();
    ASSERT_EQ(Oxau::setSysVar(L"INSUNITS", 6), Kova::eOk);

    // -INSERT comes first and takes the pending units, giving the block 6. The pending state is
    // then set afresh for OXAPROBE, so the flag checked at the end tells only about that second
    // command, which must leave it set.
    for (const wchar_t* name : {L"-INSERT", L"OXAPROBE"}) {
        baseData()->m_pendingInsUnits = true;
        baseData()->m_pendingInsBlockName = L"DOOR";
        defineCommand(name);
        ASSERT_EQ(kohost::runCommandLine(name), Kova::eOk);
    }
    ASSERT_EQ(db()->getBlockTable(table, KoDb::kForRead), Kova::eOk);
    ASSERT_EQ(table->getAt(L"DOOR", rec, KoDb::kForRead), Kova::eOk);
    EXPECT_EQ(rec->blockInsertUnits(), 6);
    rec->close();
    table->close();
    EXPECT_TRUE(baseData()->m_pendingInsUnits) << "only an insert takes the pending units";
}

TEST_F(ReactCommandsTest, TheDrawingsUnitsComeFromItsSetupObject)
{
    // Starts at -1, a value no step here writes, so that the 3 read at the end can only come from
    // the setup object.
    int unit = -1;
    EXPECT_EQ(OxaBaseEditorReactor::getDatabaseUnits(nullptr, unit), Kova::eExplodeBeforeTransform);
    ASSERT_TRUE(OxaDbVarsDwgSetup::find(db()).isNull()) << "a new drawing has no setup object yet";
    // With no setup object in the drawing the call fails with eNullObjectId. It does not create
    // one on the way, whereas the get below does.
    EXPECT_EQ(OxaBaseEditorReactor::getDatabaseUnits(db(), unit), Kova::eNullObjectId);
    OxaDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
    setup->setLinearUnit(3);
    // Closed before the units are read, so that getDatabaseUnits can open the object itself.
    setup->close();
    ASSERT_EQ(OxaBaseEditorReactor::getDatabaseUnits(db(), unit), Kova::eOk);
    EXPECT_EQ(unit, 3);
}

// Hears the reference events that command ends broadcast to the product applications.
class XrefEventProbe : public OxaAppNol {
public:
    XrefEventProbe() : OxaAppNol(L"OxaXrefEventProbe", nullptr, m_extension, L"OxaXrefEventProbe") {}
    // Keeps each event with its drawing, in order of arrival, so that a test can compare the whole
    // list and notice an event sent twice.
    void updateOnXrefEvents(KoDbDatabase* db, int event) override { heard.emplace_back(db, event); }
    std::vector<std::pair<KoDbDatabase*, int>> heard;

private:
    AFX_EXTENSION_MODULE m_extension;
};

TEST_F(ReactCommandsTest, UndoingAndClosingAReferenceEditAreBroadcast)
{
    // Creating the object is all that is needed to hear the broadcasts: nothing else in this test
    // registers it.
    XrefEventProbe app;
    struct Case {
        const wchar_t* name;
        int event; // 0: nothing heard
    };
    // MREDO gives event 1 and REFCLOSE event 2, both for the session's drawing. Lower case "mredo"
    // gives nothing, so here too the name is compared with its case.
    for (const Case& c : {Case{L"MREDO", 1}, Case{L"REFCLOSE", 2}, Case{L"OXAPROBE", 0}, Case{L"mredo", 0}}) {
        SCOPED_TRACE(kohost::toUtf8(c.name));
        // Emptied before each command, since the comparison is with the full list and an event
        // from the previous case would spoil it.
        app.heard.clear();
        defineCommand(c.name);
        ASSERT_EQ(kohost::runCommandLine(c.name), Kova::eOk);
        if (c.event)
            EXPECT_EQ(app.heard, (std::vector<std::pair<KoDbDatabase*, int>>{{db(), c.event}}));
        else
            EXPECT_TRUE(app.heard.empty());
        koedCommandStack()->removeCmd(L"REACTPROBES", c.name);
    }
}

TEST_F(ReactCommandsTest, AClosedReferenceEditHandsItsPathsToTheDrawing)
{
    // The paths of a reference edit are kept under a temporary key while the edit lasts. Closing
    // the edit renames the record to the lasting key, so exactly one of the two keys is expected
    // after each command.
    const wchar_t* kEditing = L"OxaDbBlockRefPathContainer_REFEDIT";
    const wchar_t* kKept = L"OxaDbBlockRefPathContainer";
    ASSERT_EQ(OxaDictBlockRefPath::create(db()), Kova::eOk);
    OxaDictBlockRefPath paths(db());
    // Sets up the state of an edit under way: a record under the temporary key and none under the
    // lasting one. Without the removal a rename from an earlier case would make the next one look
    // successful. The pointer closes the dictionary when the lambda returns.
    auto recordEditPaths = [&] {
        KoDbObjectPointer<KoDbDictionary> dict(paths.dictionaryId(), KoDb::kForWrite);
        ASSERT_EQ(dict.openStatus(), Kova::eOk);
        dict->remove(kKept);
        KoDbObjectId id;
        ASSERT_EQ(dict->setAt(kEditing, new KoDbXrecord(), id), Kova::eOk);
    };
    defineCommand(L"OXAPROBE");
    defineCommand(L"REFEDIT");
    defineCommand(L"REFCLOSE");
    // Runs REFCLOSE as a nested command. It ends at level 1 and not 0, and the outer name is not
    // one that closes an edit, so no rename is expected in this case.
    defineCommand(L"OUTER", [] { kohost::runCommandLine(L"REFCLOSE"); });

    // Still editing: a long transaction of the document runs.
    recordEditPaths();
    KoDbObjectIdArray objects;
    objects.append(drawLine());
    KoDbObjectId transaction;
    KoDbIdMapping errors;
    // Checking an object out starts a long transaction, which marks the document as still editing
    // a reference. While it is active, the end of REFEDIT must leave the record under its
    // temporary key.
    ASSERT_EQ(koapLongTransactionManagerPtr()->checkOut(transaction, objects, db()->modelSpaceId(), errors),
              Kova::eOk);
    ASSERT_EQ(kohost::runCommandLine(L"REFEDIT"), Kova::eOk);
    EXPECT_TRUE(paths.hasRecord(kEditing));
    // Ended before the table of cases, so that the command's name and nesting alone decide what
    // happens there.
    ASSERT_EQ(koapLongTransactionManagerPtr()->abortLongTransaction(transaction), Kova::eOk);

    struct Case {
        const wchar_t* typed;
        bool renamed;
    };
    for (const Case& c : {Case{L"OXAPROBE", false}, Case{L"OUTER", false}, Case{L"REFCLOSE", true},
                          Case{L"REFEDIT", true}}) {
        SCOPED_TRACE(kohost::toUtf8(c.typed));
        recordEditPaths();
        ASSERT_EQ(kohost::runCommandLine(c.typed), Kova::eOk);
        EXPECT_EQ(paths.hasRecord(kKept), c.renamed);
        EXPECT_EQ(paths.hasRecord(kEditing), !c.renamed);
    }
}

TEST_F(ReactCommandsTest, AnAuditOrReferenceEditBringsTheListedObjectsUpToDate)
{
    // Adds a probe to model space and gives back its id. The object is closed here, so the command
    // can open it when it works through the list.
    auto addGeo = [&] {
        KoDbObjectPointer<KoDbBlockTableRecord> space(db()->modelSpaceId(), KoDb::kForWrite);
        EXPECT_EQ(space.openStatus(), Kova::eOk);
        KoDbObjectId id;
        auto* geo = new ProbeGeo();
        EXPECT_EQ(space->appendKoDbEntity(id, geo), Kova::eOk);
        geo->close();
        return id;
    };
    const KoDbObjectId kept = addGeo();
    const KoDbObjectId gone = addGeo();
    {
        // The erase happens in its own block so the object is closed again. Its id stays valid as
        // an id, which is how an erased object gets into the list.
        KoDbObjectPointer<ProbeGeo> geo(gone, KoDb::kForWrite);
        ASSERT_EQ(geo.openStatus(), Kova::eOk);
        ASSERT_EQ(geo->erase(), Kova::eOk);
    }
    const KoDbObjectId line = drawLine();
    for (const wchar_t* name : {L"OXAPROBE", L"AUDIT", L"REFCLOSE", L"REFEDIT"})
        defineCommand(name);

    struct Case {
        const wchar_t* name;
        bool updates;
    };
    for (const Case& c : {Case{L"OXAPROBE", false}, Case{L"AUDIT", true}, Case{L"REFCLOSE", true},
                          Case{L"REFEDIT", true}}) {
        SCOPED_TRACE(kohost::toUtf8(c.name));
        ProbeGeo::updated().clear();
        // A reference to the live list and not a copy, so that its length after the command shows
        // whether the command emptied it.
        KoDbObjectIdArray& listed = baseData()->m_geoRefreshIds;
        listed.removeAll();
        // The one object that qualifies comes last, behind a line and an erased probe. Stopping at
        // the first id that can't be used would therefore miss it.
        for (const KoDbObjectId& id : {line, gone, kept})
            listed.append(id);
        ASSERT_EQ(kohost::runCommandLine(c.name), Kova::eOk);
        if (c.updates) {
            EXPECT_EQ(ProbeGeo::updated(), (std::vector<std::pair<KoDbObjectId, bool>>{{kept, true}}))
                << "a line is no located object; an erased object is skipped";
            // An updating command empties the whole list, including the two ids it could not use,
            // so they are not tried again by a later command.
            EXPECT_EQ(listed.length(), 0);
        } else {
            EXPECT_TRUE(ProbeGeo::updated().empty());
            EXPECT_EQ(listed.length(), 3) << "the list waits for the command that fills it";
        }
    }
}

} // namespace

namespace {

// A plot records the view it looks along only from the model tab; in a layout the paper is
// plotted as it lies.
TEST_F(ReactCommandsTest, APlotRecordsItsViewOnlyOnTheModelTab)
{
    OxaBaseEditorReactor* editor = hub->editorReactor();
    KoGeVector3d dir;
    // Calls the reactor's start and end by hand and looks at the state between them, without a
    // real plot. The end is called each time, so the two runs do not nest.
    const auto plot = [&](bool& active) {
        // Zeroed first, so that a zero vector afterwards means the start recorded no direction,
        // and not that an old one was left there.
        data()->m_viewDir[0] = data()->m_viewDir[1] = data()->m_viewDir[2] = 0;
        editor->commandWillStart(L"PLOT");
        active = data()->plotCommandActive();
        dir = KoGeVector3d(data()->m_viewDir[0], data()->m_viewDir[1], data()->m_viewDir[2]);
        editor->commandEnded(L"PLOT");
    };
    bool active = false;
    plot(active);
    EXPECT_TRUE(active);
    // In plan view the direction is (0,0,1), so checking z is enough to tell a recorded view from
    // the zeroed vector.
    EXPECT_NEAR(dir.z, 1.0, 1e-9) << "the plan view";
    EXPECT_FALSE(Oxau::isPaperSpace(db(), true));

    // The layout's paper needs its own viewport to be worked on.
    auto* paper = new KoDbViewport;
    paper->setDatabaseDefaults(db());
    appendEntity(db()->paperSpaceId(), paper);
    // Leaving the model tab takes both steps: the layout is made current, and then _PSPACE moves
    // from a viewport's contents to the paper.
    ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(L"Layout1", db()), Kova::eOk);
    koedCommand(KoRt::kStr, L"_PSPACE", 0);
    // Makes sure the paper's own viewport is the current one. If it were not, the checks below
    // would test some other situation.
    ASSERT_EQ(koedGetCurViewportObjectId(), db()->paperSpaceVportId());
    plot(active);
    EXPECT_FALSE(active);
    EXPECT_TRUE(dir.isZeroLength());
    // Cleared so that the message searched for below has to come from this call of isPaperSpace.
    clearLog();
    answer({L""});
    EXPECT_TRUE(Oxau::isPaperSpace(db(), true));
    EXPECT_NE(log().find(L"while a layout is current"), std::wstring::npos) << kohost::toUtf8(log());
}

} // namespace

namespace {

// A reference's drawing saved on its paper is never worked on in paper space: it is drawn in the
// drawing that refers to it.
TEST_F(ReactCommandsTest, AReferencesDrawingIsNeverInPaperSpace)
{
    const std::filesystem::path file = tempDir("paper") / "sheet.dwg";
    {
        // The drawing is made, saved and destroyed within this block, so the file is complete and
        // no longer in use when it is attached.
        KoDbDatabase sheet(true, true);
        auto* paper = new KoDbViewport;
        paper->setDatabaseDefaults(&sheet);
        appendEntity(sheet.paperSpaceId(), paper);
        // Switches the drawing to its layout before the save, so the file itself says that it was
        // left on paper.
        ASSERT_EQ(sheet.setTilemode(false), Kova::eOk);
        ASSERT_EQ(sheet.saveAs(file.wstring().c_str()), Kova::eOk);
    }
    KoDbObjectId block;
    ASSERT_EQ(kodbAttachXref(db(), file.wstring().c_str(), L"SHEET", block), Kova::eOk);
    KoDbDatabase* sheet = nullptr;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> record(block, KoDb::kForRead);
        ASSERT_EQ(record.openStatus(), Kova::eOk);
        // The database loaded for the reference, which is a different object from the one that
        // wrote the file. The record that leads to it is closed at the end of the block.
        sheet = record->xrefDatabase();
    }
    ASSERT_NE(sheet, nullptr);
    // A drawing loaded as a reference knows the block that stands for it, while the host drawing
    // has a null id there. This is what sets the two apart.
    EXPECT_EQ(sheet->xrefBlockId(), block);
    EXPECT_TRUE(db()->xrefBlockId().isNull());

    // Even with the reference's drawing the working one and its paper's viewport current.
    KoDbDatabase* working = kodbHostApplicationServices()->workingDatabase();
    kodbHostApplicationServices()->setWorkingDatabase(sheet);
    kohost::setSysvarInt(L"CVPORT", 1);
    // Both answers are stored before the working database is put back, and checked only after
    // that. An assertion that fails in between would return early and leave the reference's
    // drawing as the working one.
    const bool onPaper = koedGetCurViewportObjectId() == sheet->paperSpaceVportId();
    const bool paperSpace = Oxau::isPaperSpace(sheet, false);
    kodbHostApplicationServices()->setWorkingDatabase(working);
    // Confirms that the paper viewport really was current, without which a false answer from
    // isPaperSpace would prove nothing.
    ASSERT_TRUE(onPaper);
    EXPECT_FALSE(paperSpace);
}

// NEW and OPEN make their drawing current while they run: the end still belongs to the document the
// command started in.
TEST_F(ReactCommandsTest, ACommandThatMakesAnotherDocumentCurrentEndsInItsOwn)
{
    const KoDbObjectId line = drawLine();
    // The document, its data and its regeneration manager are fetched now, because the same calls
    // answer for the new document once that becomes current in the middle of the command.
    KoApDocument* first = curDoc();
    OxaDocumentDataOxaCore* firstData = data();
    OxaCgGraphMgr* firstRegen = regen();
    int levelDuring = 0;
    defineCommand(L"PROBETOUCH", [&] {
        levelDuring = firstData->commandLevel();
        firstRegen->touch(line);
        // Changes the current document between the start and the end of the command. An end that
        // looked up the current document would lower the level of the new one and leave the first
        // at 1, with its regeneration suspended.
        EXPECT_EQ(kodocManager()->appContextNewDocument(nullptr), Kova::eOk);
    });
    ASSERT_EQ(kohost::runCommandLine(L"PROBETOUCH"), Kova::eOk);
    ASSERT_NE(curDoc(), first);
    EXPECT_EQ(levelDuring, 1);
    EXPECT_EQ(firstData->commandLevel(), 0);
    EXPECT_FALSE(firstRegen->isRegenSuppressed());
    EXPECT_TRUE(firstRegen->touchedEntities().isEmpty()) << "what the command touched is regenerated";
    // The new document saw no start, so its level must be 0. An end booked to it by mistake would
    // show here or in the suppression check.
    EXPECT_EQ(data()->commandLevel(), 0);
    EXPECT_FALSE(regen()->isRegenSuppressed()) << "the new drawing's regeneration was never suspended";
}

} // namespace

namespace {

// Orbiting keeps hatching only in a viewport whose visual style opens and is not smooth shading.
TEST_F(ReactCommandsTest, OrbitingDropsHatchingByTheViewportsVisualStyle)
{
    OxaDispRepMgr* disp = base->dispRepMgr(db());
    ASSERT_NE(disp, nullptr);
    // Stores an object in the drawing's named objects dictionary, which gives it an id and an
    // owner, and closes both so that others can open them.
    auto addToDictionary = [this](const wchar_t* key, KoDbObject* obj) {
        KoDbDictionary* nod = nullptr;
        KoDbObjectId id;
        EXPECT_EQ(db()->getNamedObjectsDictionary(nod, KoDb::kForWrite), Kova::eOk);
        EXPECT_EQ(nod->setAt(key, obj, id), Kova::eOk);
        obj->close();
        nod->close();
        return id;
    };
    auto style = [&](const wchar_t* key, std::int16_t type) {
        auto* vs = new KoDbVisualStyle();
        EXPECT_EQ(vs->setType(type), Kova::eOk);
        return addToDictionary(key, vs);
    };
    const KoDbObjectId flat = style(L"PROBE_VS_2D", 0);
    const KoDbObjectId smooth = style(L"PROBE_VS_SMOOTH", 4);
    const KoDbObjectId realistic = style(L"PROBE_VS_REAL", 7);
    // An id that is valid and can be opened, but not as a visual style. It must be treated like a
    // viewport with no style.
    const KoDbObjectId notAStyle = addToDictionary(L"PROBE_VS_XREC", new KoDbXrecord());
    const KoDbObjectId record = kodbGetCurVportTableRecordId(db());
    ASSERT_FALSE(record.isNull());

    struct Case {
        const char* what;
        KoDbObjectId style;
        const wchar_t* command;
        bool hatchOff;
    };
    // Two things decide: the command must belong to the orbit family, with its exact case, and the
    // viewport's style must be missing or smooth. So type 7 under 3DFORBIT keeps hatching, type 4
    // under NAVSWHEEL loses it, and a null style under "3dorbit" keeps it because the name does
    // not match.
    const Case cases[] = {
        {"no style of its own", KoDbObjectId(), L"3DORBIT", true},
        {"2D wireframe style, type 0", flat, L"3DORBIT", false},
        {"smooth shaded style, type 4", smooth, L"3DORBIT", true},
        {"realistic style, type 7", realistic, L"3DFORBIT", false},
        {"smooth shaded, by the wheel", smooth, L"NAVSWHEEL", true},
        {"an object that is no style", notAStyle, L"3DZOOM", true},
        {"type 0, by a name outside the family", flat, L"PAN", false},
        {"no style, by a name outside the family", KoDbObjectId(), L"3dorbit", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The record is closed again at the end of this block, before the command starts and
            // has to read the style from it.
            KoDbObjectPointer<KoDbViewportTableRecord> vport(record, KoDb::kForWrite);
            ASSERT_EQ(vport.openStatus(), Kova::eOk);
            vport->setVisualStyle(c.style);
        }
        // Begins as the opposite of what is expected, so a command body that never ran fails the
        // comparison.
        bool during = !c.hatchOff;
        defineCommand(c.command, [&] { during = disp->isHatchDisabled(); });
        ASSERT_EQ(kohost::runCommandLine(c.command), Kova::eOk);
        koedCommandStack()->removeCmd(L"REACTPROBES", c.command);
        EXPECT_EQ(during, c.hatchOff);
        EXPECT_FALSE(disp->isHatchDisabled()) << "the end of the orbit brings hatching back";
    }
}

// Counts the objects the drawing's graphics model is told were modified.
struct ModifiedObjects : KoGsModelReactor {
    std::vector<KoDbObjectId> ids;
    bool onModified(KoGsModel*, KoGiDrawable* modified, KoGiDrawable*) override
    {
        // Drawables that are not database objects have no id and are passed over.
        if (auto* obj = dynamic_cast<KoDbObject*>(modified))
            ids.push_back(obj->objectId());
        return true;
    }
};

TEST_F(ReactCommandsTest, AddOnObjectsRegeneratedWhileACommandRunsAreRegeneratedOnceAsItEnds)
{
    // An add-on object is needed here and not a plain line, because the regeneration under test is
    // that of the add-on's own entities.
    const KoDbObjectId wall =
        appendEntity(db()->modelSpaceId(), new OxaDbWall(KoGePoint3d(0, 0, 0), KoGePoint3d(4, 0, 0), 0.2, 2.5));
    KoGsModel* model = kogsGetGsManager()->modelOf(db(), true);
    ASSERT_NE(model, nullptr);
    ModifiedObjects seen;
    model->addModelReactor(&seen);
    // An empty handler means no test callback receives the updates, so the graph's own
    // regeneration is what the model reactor sees.
    graph()->setUpdateHandler({});

    // Outside a command the graph's update regenerates at once.
    graph()->notifyUpdate(wall);
    // Shows that the reactor does count a regeneration, which gives the 0 expected during the
    // command its meaning.
    EXPECT_EQ(seen.ids.size(), 1u);

    seen.ids.clear();
    // A number the body cannot produce by chance, so the check for 0 also proves that the body
    // ran.
    size_t during = 99;
    defineCommand(L"PROBEREGEN", [&] {
        // The wall is reported twice, once by itself and once as part of regenerating everything.
        // The list of touched objects holds it a single time, so the end regenerates it once and
        // not twice.
        graph()->notifyUpdate(wall);
        graph()->regenAllOxaEntities(false, false);
        during = seen.ids.size();
        EXPECT_EQ(regen()->touchedEntities().length(), 1) << "noted once";
    });
    ASSERT_EQ(kohost::runCommandLine(L"PROBEREGEN"), Kova::eOk);
    EXPECT_EQ(during, 0u) << "held back while the command runs";
    ASSERT_EQ(seen.ids.size(), 1u);
    EXPECT_EQ(seen.ids[0], wall);
    EXPECT_TRUE(regen()->touchedEntities().isEmpty());
    // The reactor is a local variable, so it has to leave the model before the function returns,
    // since the model may outlive it.
    model->removeModelReactor(&seen);
}

} // namespace
