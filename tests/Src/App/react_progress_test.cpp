// The progressive update's timer on the drawing view, and the exports that need the whole
// display.
#include "ReactSession.h"

#include "ProgressiveUpdate/OxaProgressiveUpdateEngine.h"
#include "win/KoWinTimer.h"

namespace {

class ReactProgressTest : public ReactSession {
protected:
    OxaProgressiveUpdateEngine* engine() { return hub->progressiveUpdateEngine(); }
};

TEST_F(ReactProgressTest, TheTimerRunsTheSlicesAndTheCompleteDrawThenStops)
{
    ASSERT_NE(engine(), nullptr);
    base->scheduleProgressiveUpdate(db(), 3, 2);
    kohost::advanceTimers(0);
    ASSERT_NE(engine()->start(), 0u);
    EXPECT_EQ(kohost::msUntilNextTimer(), 10);
    // Three slices, then the two steps of the complete draw: one per tick.
    for (int tick = 1; tick <= 4; ++tick) {
        SCOPED_TRACE(tick);
        EXPECT_EQ(kohost::msUntilNextTimer(), 10) << "armed again while work remains";
        kohost::advanceTimers(10);
    }
    EXPECT_EQ(baseData()->m_puSlices, 0);
    EXPECT_EQ(baseData()->m_puDrawSteps, 0);
    EXPECT_EQ(kohost::msUntilNextTimer(), -1) << "stopped once nothing is left";
}

TEST_F(ReactProgressTest, ATickWithNothingToDoLeavesTheTimerStopped)
{
    kohost::advanceTimers(0);
    ASSERT_NE(engine()->start(), 0u);
    kohost::advanceTimers(10);
    EXPECT_EQ(kohost::msUntilNextTimer(), -1);
    // Starting again makes one timer, not a second one.
    base->scheduleProgressiveUpdate(db(), 5, 0);
    engine()->start();
    engine()->start();
    kohost::advanceTimers(10);
    EXPECT_EQ(baseData()->m_puSlices, 4) << "one timer, one slice per tick";
}

TEST_F(ReactProgressTest, ExportsAreBracketedByTheirExactNames)
{
    struct Case {
        const wchar_t* name;
        int kind;
    };
    for (const Case& c : {Case{L"EXPORTDWF", 1}, Case{L"DGNEXPORT", 2}, Case{L"EXPORTPDF", 0}}) {
        int during = -1;
        defineCommand(c.name, [&] { during = base->progressiveUpdateExportKind(); });
        ASSERT_EQ(kohost::runCommandLine(c.name), Kova::eOk);
        EXPECT_EQ(during, c.kind);
        EXPECT_EQ(base->progressiveUpdateExportKind(), 0);
    }
    // During an export the slices are done at once.
    base->scheduleProgressiveUpdate(db(), 50, 0);
    base->setProgressiveUpdateExportMode(1, true);
    kohost::advanceTimers(0);
    engine()->start();
    kohost::advanceTimers(10);
    base->setProgressiveUpdateExportMode(1, false);
    EXPECT_EQ(baseData()->m_puSlices, 0);
}

} // namespace
