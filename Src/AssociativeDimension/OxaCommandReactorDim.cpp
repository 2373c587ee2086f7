/*
 * Switches the dimension aids on when a dimension-adding command starts and off again when it
 * ends. The start registers a window message watch, attaches the point monitor and marks the
 * document's context; the end undoes all three. In between, the watch turns TAB into the context's
 * dimensioningConceptualCurves flag, which the point monitor reads before it draws.
 */
#include "AssociativeDimension/OxaCommandReactorDim.h"

#include "App/OxaCoreApp.h"
#include "AssociativeDimension/OxaAssocDimAddingContext.h"
#include "AssociativeDimension/OxaDimAddingPointMonitor.h"
#include "OxaRmCString.h"
#include "OxaRxClassDecorator.h"
#include "ed/KoEdWinMsg.h"
#include "ed/jig/KoEdView.h"

OXACORE_RX_DEFINE(OxaCommandReactorDim, KoEdCommandReactor, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaCommandReactorDim(L"OxaCommandReactorDim", L"KoEdCommandReactor",
                                                      &OxaCommandReactorDim::rxInit, &OxaCommandReactorDim::desc,
                                                      &_hdllInstance, -1, -1);

namespace {

// While TAB is held its key-down repeats: the first one offers the conceptual curves, the
// repeats reach the host as SHIFT.
void onWinMsg(MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP))
        return;
    if (msg->wParam != VK_TAB) {
        koedUpdateDisplay();
        return;
    }
    OxaAssocDimAddingContext* context = OxaAssocDimAddingContext::currentAssocDimAddingContext();
    if (!context)
        return;
    if (msg->message == WM_KEYDOWN) {
        // The flag already being set marks a repeat: the first key-down sets it and refreshes, the
        // second and later ones are rewritten in place and return without a refresh.
        if (context->dimensioningConceptualCurves) {
            msg->wParam = VK_SHIFT;
            return;
        }
        context->dimensioningConceptualCurves = true;
    } else {
        context->dimensioningConceptualCurves = false;
    }
    // Comes after the flag is written, so the refresh works with the new state.
    koedUpdateDisplay();
}

} // namespace

OxaCommandReactorDim::OxaCommandReactorDim() = default;

OxaCommandReactorDim::~OxaCommandReactorDim()
{
    // Detached before the delete, or the attachment would be left with a dangling pointer. The
    // monitor is null if pointMonitor was not called.
    if (m_monitor)
        m_attached.detach(m_monitor);
    delete m_monitor;
}

OxaCommandReactorDim* OxaCommandReactorDim::commandReactorDim()
{
    // Built at the first call and shared by the callers, who must not delete it.
    static OxaCommandReactorDim reactor;
    return &reactor;
}

bool OxaCommandReactorDim::isDimAddCommand(KoEdCommand* cmd)
{
    if (!cmd)
        return false;
    const OxaRmCString name(cmd->globalName());
    for (const wchar_t* dim : {L"DIMALIGNED", L"DIMLINEAR", L"DIMARC", L"DIMANGULAR", L"DIMRADIUS", L"DIMDIAMETER",
                               L"DIMORDINATE", L"DIMJOGGED", L"DIMCONTINUE", L"DIMBASELINE", L"DIMREASSOCIATE"})
        if (name.CompareNoCase(dim) == 0)
            return true;
    return false;
}

void OxaCommandReactorDim::registerCommandReactor(KoEdCommand* cmd)
{
    // Also the null check: isDimAddCommand is false for a null command.
    if (isDimAddCommand(cmd))
        cmd->addReactor(this);
}

void OxaCommandReactorDim::unRegisterCommandReactor(KoEdCommand* cmd)
{
    if (isDimAddCommand(cmd))
        cmd->removeReactor(this);
}

OxaDimAddingPointMonitor* OxaCommandReactorDim::pointMonitor()
{
    // Created once and kept between commands, so that the end detaches the same pointer the start
    // attached.
    if (!m_monitor)
        m_monitor = new OxaDimAddingPointMonitor();
    return m_monitor;
}

void OxaCommandReactorDim::commandWillStart(KoEdCommand* cmd, KoEdCommandEventArgs*)
{
    if (!isDimAddCommand(cmd) || !pointMonitor())
        return;
    koedRegisterWatchWinMsg(&onWinMsg);
    m_attached.attach(pointMonitor());
    if (OxaAssocDimAddingContext* context = OxaAssocDimAddingContext::currentAssocDimAddingContext())
        context->dimAddCommandActive = true;
}

void OxaCommandReactorDim::commandEnded(KoEdCommand* cmd, KoEdCommandEventArgs*)
{
    if (!isDimAddCommand(cmd) || !pointMonitor())
        return;
    koedRemoveWatchWinMsg(&onWinMsg);
    m_attached.detach(pointMonitor());
    if (OxaAssocDimAddingContext* context = OxaAssocDimAddingContext::currentAssocDimAddingContext()) {
        context->objectSelectedByDim = false;
        // A command can end with TAB still down. The watch is gone by then and will not see the
        // key-up, so the flag has to be cleared here.
        context->dimensioningConceptualCurves = false;
        context->dimAddCommandActive = false;
    }
}

void OxaCommandReactorDim::commandCancelled(KoEdCommand* cmd, KoEdCommandEventArgs* args)
{
    commandEnded(cmd, args);
}

void OxaCommandReactorDim::commandFailed(KoEdCommand* cmd, KoEdCommandEventArgs* args)
{
    commandEnded(cmd, args);
}
