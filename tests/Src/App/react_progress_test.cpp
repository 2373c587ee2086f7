// The progressive update: add-on objects regenerated a slice at a time on the timer of the
// drawing view, the display drawn again once the last is done, and the exports that need the
// whole display.
#include "ReactSession.h"

#include "OxaDbWall.h"
#include "ap/KoApDocument.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "ProgressiveUpdate/OxaProgressiveUpdateEngine.h"
#include "gs/KoGsManager.h"
#include "win/KoWinTimer.h"

#include <map>

namespace {

// Checks how the regeneration of many objects is spread over timer ticks. A request queues the
// objects in the drawing's m_puResults; a timer then takes 100 of them per 10 ms tick and stops
// when none are left, after one redraw. The fixture hangs a Watcher on the graphics model and the
// kernel, and the tests move the clock by hand, comparing the Watcher's totals with the pending
// count. Small requests, drawings without a document, exports and document switches are handled
// differently and have their own tests.
constexpr int kWalls = 250; // two full slices and a part

// How often each add-on object reached the drawing's graphics model, and how many had when
// each view was redrawn.
struct Watcher : KoGsModelReactor, KoGsReactor {
    std::map<KoDbObjectId, int> regenerated;
    std::vector<int> seenAtRedraw;
    bool onModified(KoGsModel*, KoGiDrawable* d, KoGiDrawable*) override
    {
        // Drawables that are not add-on entities are left out of the totals. Counting by id keeps
        // a second regeneration of the same object visible as a 2.
        if (auto* ent = OxaDbEntity::cast(dynamic_cast<KoRxObject*>(d)))
            ++regenerated[ent->objectId()];
        return true;
    }
    // Stores the running total, not just a mark: {249} says both that there was one redraw and
    // that 249 regenerations came before it.
    void viewWasUpdated(KoGsView*, int) override { seenAtRedraw.push_back(total()); }
    int total() const
    {
        int n = 0;
        for (const auto& [id, times] : regenerated)
            n += times;
        return n;
    }
    void reset()
    {
        regenerated.clear();
        seenAtRedraw.clear();
    }
};

class ReactProgressTest : public ReactSession {
protected:
    void SetUp() override
    {
        ReactSession::SetUp();
        if (HasFatalFailure())
            return;
        for (int i = 0; i < kWalls; ++i)
            walls.push_back(appendEntity(db()->modelSpaceId(),
                                         new OxaDbWall({0, 2.0 * i, 0}, {5, 2.0 * i, 0}, 0.3, 3)));
        model = kogsGetGsManager()->modelOf(db(), true);
        // Two subscriptions are needed: the model reports modified drawables, the kernel reports
        // updated views.
        model->addModelReactor(&watcher);
        kogsGetGsManager()->gsKernel()->addReactor(&watcher);
        view = kogsGetGsManager()->viewOf(1, true);
        view->update();
        kohost::advanceTimers(0); // the clock moves only when told from here on
        // Comes last, so that the regenerations and the redraw of the first display do not count
        // in the tests.
        watcher.reset();
    }
    void TearDown() override
    {
        // The model can be gone by now, leaving the raw pointer dangling, so the kernel is asked
        // whether it still owns it before the pointer is used.
        if (kogsGetGsManager()->gsKernel()->owns(model))
            model->removeModelReactor(&watcher);
        kogsGetGsManager()->gsKernel()->removeReactor(&watcher);
        ReactSession::TearDown();
    }
    OxaProgressiveUpdateEngine* engine() { return hub->progressiveUpdateEngine(); }
    int pending() { return baseData()->m_puResults.pendingCount(); }

    std::vector<KoDbObjectId> walls;
    KoGsModel* model = nullptr;
    KoGsView* view = nullptr;
    Watcher watcher;
};

TEST_F(ReactProgressTest, ManyObjectsAreRegeneratedInSlicesAndTheDisplayIsRedrawnAfterTheLast)
{
    ASSERT_NE(engine(), nullptr);
    // A new configuration for the viewport: every add-on object of the drawing is shown again.
    ASSERT_EQ(graph()->regenAllOxaEntities(true, false), kWalls);
    EXPECT_EQ(watcher.total(), 0) << "nothing at once";
    EXPECT_EQ(pending(), kWalls);
    EXPECT_EQ(kohost::msUntilNextTimer(), 10);
    // One erased while it waits is passed by.
    {
        KoDbObjectPointer<KoDbEntity> last(walls.back(), KoDb::kForWrite);
        ASSERT_EQ(last->erase(), Kova::eOk);
    }
    // Counting starts anew after the erase, so whatever the erase itself reports stays out of the
    // slice totals.
    watcher.reset();

    // The third slice finds 50 entries, one of them erased: 200 + 49 = 249.
    const int perTick[] = {100, 200, kWalls - 1};
    for (int expected : perTick) {
        kohost::advanceTimers(10);
        EXPECT_EQ(watcher.total(), expected);
        EXPECT_TRUE(watcher.seenAtRedraw.empty() || expected == kWalls - 1) << "no redraw before the last slice";
    }
    EXPECT_EQ(pending(), 0);
    // Stops one short of the end because the last wall is the erased one. That wall is looked up
    // with count, as operator[] would insert an entry for it.
    for (size_t i = 0; i + 1 < walls.size(); ++i)
        ASSERT_EQ(watcher.regenerated[walls[i]], 1) << "wall " << i;
    EXPECT_EQ(watcher.regenerated.count(walls.back()), 0u);
    // The display was redrawn once, with everything regenerated.
    EXPECT_EQ(watcher.seenAtRedraw, std::vector<int>{kWalls - 1});
    EXPECT_TRUE(view->isValid());
    EXPECT_FALSE(baseData()->m_puRegens.completeDrawDue);
    EXPECT_EQ(kohost::msUntilNextTimer(), -1) << "stopped once nothing is left";
}

TEST_F(ReactProgressTest, ACommandsManyChangesGoInSlicesOnceItEnds)
{
    int duringCommand = -1;
    defineCommand(L"PROBEREGEN", [&] {
        graph()->regenAllOxaEntities(true, false);
        duringCommand = watcher.total();
    });
    ASSERT_EQ(kohost::runCommandLine(L"PROBEREGEN"), Kova::eOk);
    EXPECT_EQ(duringCommand, 0);
    EXPECT_EQ(watcher.total(), 0);
    EXPECT_EQ(pending(), kWalls);
    // Three ticks of 10 ms: 100 + 100 + 50.
    kohost::advanceTimers(30);
    EXPECT_EQ(watcher.total(), kWalls);
    EXPECT_EQ(watcher.seenAtRedraw.size(), 1u);
}

TEST_F(ReactProgressTest, WhatCannotWaitIsRegeneratedAtOnce)
{
    // A slice's worth or less.
    KoDbObjectIdArray few;
    // Exactly one slice's worth is the limit case: it still runs within the call and leaves
    // nothing pending.
    for (int i = 0; i < OxaBaseServices::kObjectsPerSlice; ++i)
        few.push_back(walls[i]);
    OxaCgGraphMgr::regenerate(db(), few);
    EXPECT_EQ(watcher.total(), OxaBaseServices::kObjectsPerSlice);
    EXPECT_EQ(pending(), 0);

    // A drawing without a document: no slices would ever run on it.
    KoDbDatabase side(true, true);
    ASSERT_NE(base->getDatabaseData(&side), nullptr);
    KoDbObjectIdArray sideWalls;
    for (int i = 0; i < kWalls; ++i)
        sideWalls.push_back(appendEntity(side.modelSpaceId(), new OxaDbWall({0, 0, 0}, {5, 0, 0}, 0.3, 3)));
    Watcher sideWatcher;
    KoGsModel* sideModel = kogsGetGsManager()->modelOf(&side, true);
    sideModel->addModelReactor(&sideWatcher);
    OxaCgGraphMgr::regenOxaEntities(sideWalls.asArrayPtr(), sideWalls.length());
    EXPECT_EQ(sideWatcher.total(), kWalls);
    EXPECT_EQ(base->getDatabaseData(&side)->m_puResults.pendingCount(), 0);
    // The watcher was declared after side and is destroyed before it, so it has to leave the model
    // first.
    sideModel->removeModelReactor(&sideWatcher);

    // During an export everything is done at the next tick.
    graph()->regenAllOxaEntities(true, false);
    watcher.reset();
    // Switched on after the objects were queued, yet one tick does 250 instead of 100: the mode
    // counts when the tick runs, not when the request is made.
    base->setProgressiveUpdateExportMode(1, true);
    kohost::advanceTimers(10);
    base->setProgressiveUpdateExportMode(1, false);
    EXPECT_EQ(watcher.total(), kWalls);
    EXPECT_EQ(pending(), 0);
}

TEST_F(ReactProgressTest, ATickWithNothingToDoLeavesTheTimerStopped)
{
    ASSERT_NE(engine()->start(), 0u);
    kohost::advanceTimers(10);
    EXPECT_EQ(kohost::msUntilNextTimer(), -1);
    EXPECT_TRUE(watcher.seenAtRedraw.empty()) << "no complete draw was due";
    // Starting again makes one timer, not a second one.
    graph()->regenAllOxaEntities(true, false);
    engine()->start();
    engine()->start();
    // A separate timer for each start would run several slices within these 10 ms and give more
    // than 100.
    kohost::advanceTimers(10);
    EXPECT_EQ(watcher.total(), OxaBaseServices::kObjectsPerSlice) << "one timer, one slice per tick";
}

TEST_F(ReactProgressTest, ADocumentAtRestParksItsSlicesAndTakesThemUpWhenWorkedOnAgain)
{
    KoApDocument* first = curDoc();
    graph()->regenAllOxaEntities(true, false);
    kohost::advanceTimers(10);
    ASSERT_EQ(watcher.total(), 100);

    // The new document becomes the current one, which is what puts the first at rest.
    ASSERT_EQ(kodocManager()->appContextNewDocument(L""), Kova::eOk);
    ASSERT_NE(curDoc(), first);
    OxaDocumentDataOxaCore* firstData = hub->getDocumentData(first);
    ASSERT_NE(firstData, nullptr);
    EXPECT_EQ(firstData->m_puBackup[0], first->database());
    OxaDatabaseDataOxaBase* firstPacket = base->getDatabaseData(first->database());
    EXPECT_EQ(firstPacket->m_puResults.pendingCount(), 0) << "parked";
    kohost::advanceTimers(50);
    EXPECT_EQ(watcher.total(), 100) << "nothing runs for a resting document";
    EXPECT_EQ(kohost::msUntilNextTimer(), -1);

    ASSERT_EQ(kodocManager()->activateDocument(first), Kova::eOk);
    // Taking the work up again empties the backup slots and returns the remaining 250 - 100 = 150
    // objects to the queue.
    for (void* p : firstData->m_puBackup)
        EXPECT_EQ(p, nullptr);
    EXPECT_EQ(firstPacket->m_puResults.pendingCount(), kWalls - 100);
    EXPECT_EQ(kohost::msUntilNextTimer(), 10) << "started again";
    // Only the redraws are cleared, so that those from switching documents do not count. The
    // regeneration counts stay: two more ticks bring 100 to 250, and a wall done twice would show.
    watcher.seenAtRedraw.clear();
    kohost::advanceTimers(20);
    EXPECT_EQ(watcher.total(), kWalls);
    for (const KoDbObjectId& id : walls)
        ASSERT_EQ(watcher.regenerated[id], 1);
    EXPECT_EQ(watcher.seenAtRedraw, std::vector<int>{kWalls});
}

TEST_F(ReactProgressTest, ClosingADocumentLeavesNothingScheduled)
{
    // The rounds differ in where the work is when second closes: parked in the document's backup,
    // or still in the drawing's queue with second as the current document.
    for (bool parked : {true, false}) {
        SCOPED_TRACE(parked ? "closed at rest" : "closed while worked on");
        KoApDocument* first = curDoc();
        ASSERT_EQ(kodocManager()->appContextNewDocument(L""), Kova::eOk);
        KoApDocument* second = curDoc();
        for (int i = 0; i < kWalls; ++i)
            appendEntity(second->database()->modelSpaceId(), new OxaDbWall({0, 2.0 * i, 0}, {5, 2.0 * i, 0}, 0.3, 3));
        ASSERT_EQ(base->objRelGraph(second->database())->regenAllOxaEntities(true, false), kWalls);
        ASSERT_EQ(base->getDatabaseData(second->database())->m_puResults.pendingCount(), kWalls);
        if (parked) {
            ASSERT_EQ(kodocManager()->activateDocument(first), Kova::eOk);
            // Makes sure there is parked state for the close to deal with; without it this round
            // would prove nothing.
            ASSERT_NE(hub->getDocumentData(second)->m_puBackup[1], nullptr);
        }
        // The sanitizer build finds parked state that the close does not free, and slices run
        // on objects of the closed drawing.
        ASSERT_EQ(kodocManager()->closeDocument(second), Kova::eOk);
        EXPECT_EQ(hub->getDocumentData(second), nullptr);
        // The next round takes curDoc() as its first document, so the close has to bring this one
        // back.
        ASSERT_EQ(curDoc(), first);
        kohost::advanceTimers(50);
        EXPECT_EQ(kohost::msUntilNextTimer(), -1);
        EXPECT_EQ(watcher.total(), 0) << "the first drawing had nothing to do";
    }
}

TEST_F(ReactProgressTest, ExportsAreBracketedByTheirExactNames)
{
    struct Case {
        const wchar_t* name;
        int kind;
    };
    // EXPORTPDF shares its beginning with EXPORTDWF and still gives 0, so matching by prefix would
    // fail here.
    for (const Case& c : {Case{L"EXPORTDWF", 1}, Case{L"DGNEXPORT", 2}, Case{L"EXPORTPDF", 0}}) {
        // Starts at -1 because 0 is a genuine answer for the third case; a command that did not
        // run would otherwise pass.
        int during = -1;
        defineCommand(c.name, [&] { during = base->progressiveUpdateExportKind(); });
        ASSERT_EQ(kohost::runCommandLine(c.name), Kova::eOk);
        EXPECT_EQ(during, c.kind);
        EXPECT_EQ(base->progressiveUpdateExportKind(), 0);
    }
}

} // namespace
