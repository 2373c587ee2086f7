/*
 * Spreads display calculation over timer ticks so that a drawing is completed piece by piece.
 * start() sets a timer on the current view; each tick stops it, asks the base service for a share
 * of the work and arms it again while something remains. When the service reports a complete draw,
 * that is triggered unless the user is dragging. Apart from this loop, a command stack reactor
 * tells the same service when an export command starts and ends.
 */
#include "ProgressiveUpdate/OxaProgressiveUpdateEngine.h"

#include "App/OxaHostAlive.h"
#include "OxaBaseServices.h"
#include "OxaQAFlags.h"
#include "ap/KoApApp.h"
#include "db/KoDbEntityChain.h"
#include "db/KoDbHostApplicationServices.h"
#include "ed/jig/KoEdView.h"
#include "ed/select/KoDbFullSubentPath.h"
#include "win/CWnd.h"

#include <cwchar>
#include "App/OxaCoreApp.h"
#include "OxaRxClassDecorator.h"

OXACORE_RX_DEFINE(OxaCommandStackReactorProgressiveUpdate, KoEdCommandStackReactor, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaCommandStackReactorProgressiveUpdate(L"OxaCommandStackReactorProgressiveUpdate", L"KoEdCommandStackReactor", &OxaCommandStackReactorProgressiveUpdate::rxInit, &OxaCommandStackReactorProgressiveUpdate::desc,
                                       &_hdllInstance, -1, -1);

// A fixed id keeps one timer per window: setting it again on the same window replaces the running
// timer.
std::uint64_t OxaProgressiveUpdateEngine::m_timerId = 0x2011;
std::uint32_t OxaProgressiveUpdateEngine::m_sleepingTime = 10;

namespace {

OxaQAFlagsFactory gKeepUpdatingFlag(L"PU_KeepUpdating", L"PU- Enable to see complete draw result", nullptr,
                                    true);

OxaCommandStackReactorProgressiveUpdate commandStackReactor;

void rearm(HWND hwnd)
{
    SetTimer(hwnd, OxaProgressiveUpdateEngine::m_timerId, OxaProgressiveUpdateEngine::m_sleepingTime,
             &OxaProgressiveUpdateEngine::onTimer);
}

// 1 for the drawing web format export, 2 for the other design format, 0 for anything else.
int exportKind(KoEdCommand* cmd)
{
    if (!cmd)
        return 0;
    if (std::wcscmp(cmd->globalName(), L"EXPORTDWF") == 0)
        return 1;
    if (std::wcscmp(cmd->globalName(), L"DGNEXPORT") == 0)
        return 2;
    return 0;
}

void tellExport(KoEdCommand* cmd, bool starting)
{
    int kind = exportKind(cmd);
    if (!kind)
        return;
    if (OxaBaseServices* base = OxaBaseServices::service())
        base->setProgressiveUpdateExportMode(kind, starting);
}

} // namespace

UINT_PTR OxaProgressiveUpdateEngine::start()
{
    CWnd* view = KovaGetCurrentDwgView();
    if (!view || !view->GetSafeHwnd())
        return 0;
    return SetTimer(view->GetSafeHwnd(), m_timerId, m_sleepingTime, &onTimer);
}

void OxaProgressiveUpdateEngine::onTimer(HWND hwnd, UINT, UINT_PTR idEvent, DWORD)
{
    // Windows timers repeat until killed, so each tick stops its own and the branches below decide
    // whether another follows.
    KillTimer(hwnd, idEvent);
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    OxaBaseServices* base = OxaBaseServices::service();
    // Without a database or service the loop idles and tries again at the next tick.
    if (!db || !base) {
        rearm(hwnd);
        return;
    }
    KoDbDatabase* completed = db;
    bool completeDraw = false;
    bool more = base->doProgressiveUpdateCalculation(db, completed, completeDraw);
    if (more)
        rearm(hwnd);
    if (!completeDraw)
        return;
    // The service may name another database or clear the pointer; a cleared one falls back to the
    // database this tick began with.
    if (!completed)
        completed = db;
    if (koedIsDragging()) {
        // The complete draw waits for the drag to end.
        rearm(hwnd);
        koedUpdateDisplay();
    } else if (base->triggerCompleteDraw(completed) && !more) {
        // Reached only with no work left, when the timer has not been set above; the extra tick
        // follows up the draw just triggered.
        rearm(hwnd);
        koedUpdateDisplay();
    } else {
        koedUpdateDisplay();
    }
}

void OxaProgressiveUpdateEngine::updateEntityInFlit(const KoDbFullSubentPath& path) const
{
    const KoDbObjectIdArray& ids = path.objectIds();
    for (const KoDbObjectId& id : ids) {
        kods_name name = {0, 0};
        // An id without a name is passed over, and the rest are still updated.
        if (kodbGetPqlName(name, id) == Kova::eOk)
            kodbEntUpd(name);
    }
}

void OxaCommandStackReactorProgressiveUpdate::commandWillStart(KoEdCommand* cmd, KoEdCommandEventArgs*)
{
    tellExport(cmd, true);
}

void OxaCommandStackReactorProgressiveUpdate::commandEnded(KoEdCommand* cmd, KoEdCommandEventArgs*)
{
    tellExport(cmd, false);
}

void OxaCommandStackReactorProgressiveUpdate::registerReactor()
{
    if (KoEdCommandStack* stack = koedCommandStack())
        stack->addReactor(&commandStackReactor);
}

void OxaCommandStackReactorProgressiveUpdate::unRegisterReactor()
{
    // Checked before koedCommandStack() is called, which belongs to the host.
    if (!OxaCore::hostAlive())
        return;
    if (KoEdCommandStack* stack = koedCommandStack())
        stack->removeReactor(&commandStackReactor);
}
