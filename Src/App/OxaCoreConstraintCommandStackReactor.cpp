/*
 * Prepares the host's constraint commands for the module's own input handling. A static reactor
 * exists for each command name and is attached to matching commands, both those already on the
 * command stack and those added later. When such a command starts, its reactor installs a message
 * watch, a keyword reactor and a selection callback and records the kind of constraint; when it
 * ends in any way, the same things are taken out. All reactors share one set of these helpers. The
 * host holds plain pointers to the static objects, so everything attached must be detached before
 * the module goes.
 */
#include "App/OxaCoreConstraintCommandStackReactor.h"

#include "App/OxaCoreApp.h"
#include "Constraint/OxaConstraintAddingContext.h"
#include "Constraint/OxaConstraintInputContextReactor.h"
#include "Constraint/OxaDocInputAttachment.h"
#include "OxaConstraintUtils.h"
#include "OxaRxClassDecorator.h"
#include "ap/KoApApp.h"
#include "ed/KoEdWinMsg.h"
#include "ed/jig/KoEdView.h"
#include "rx/KoRxSystem.h"
#include "win/CWnd.h"

#include <memory>

// Defines a reactor's runtime class and the decorator that registers it, making the wide class
// names from the macro arguments. It ends in its own semicolon, so the uses below carry none.
#define OXA_CONSTRAINT_REACTOR_CLASS(ClassName, ParentName)                                                  \
    OXACORE_RX_DEFINE(ClassName, ParentName, nullptr)                                                        \
    OxaRxClassDecorator gOxaDecorator##ClassName(L## #ClassName, L## #ParentName, &ClassName::rxInit,        \
                                                 &ClassName::desc, &_hdllInstance, -1, -1);

OXA_CONSTRAINT_REACTOR_CLASS(OxaCommandReactorConstraintBase, KoEdCommandReactor)
OXA_CONSTRAINT_REACTOR_CLASS(OxaCommandReactorGeomConstraint, OxaCommandReactorConstraintBase)
OXA_CONSTRAINT_REACTOR_CLASS(OxaCommandReactorDimConstraint, OxaCommandReactorConstraintBase)
OXA_CONSTRAINT_REACTOR_CLASS(OxaCommandReactorAutoConstraint, OxaCommandReactorConstraintBase)
OXA_CONSTRAINT_REACTOR_CLASS(OxaCoreConstraintCommandStackReactor, KoEdCommandStackReactor)

namespace {

// Widens through unsigned char so that a byte above 127 would not turn into a negative value. The
// prefix gc and the suffix Fix give gcFix.
OxaRmCString appendNarrow(const wchar_t* prefix, const char* suffix)
{
    OxaRmCString name(prefix);
    for (const char* c = suffix; *c; ++c)
        name += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    return name;
}

} // namespace

// The name of a constraint's command: the kind's prefix and the constraint's name.
#define OXA_CONSTRAINT_COMMAND_REACTOR(Kind, Prefix, Name)                                                   \
    OXA_CONSTRAINT_REACTOR_CLASS(OxaCommandReactor##Kind##Name, OxaCommandReactor##Kind)                     \
    const OxaRmCString& OxaCommandReactor##Kind##Name::commandGlobalName() const                             \
    {                                                                                                        \
        static const OxaRmCString name = appendNarrow(Prefix, #Name);                         \
        return name;                                                                                         \
    }

// Each line yields a class and its command name. Horizontal and Vertical occur under both kinds:
// the kind in the class name and the prefix in the command name keep gcHorizontal and dcHorizontal
// apart.
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, L"gc", Horizontal)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, L"gc", Vertical)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, L"gc", Perpendicular)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, L"gc", Tangent)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, L"gc", Parallel)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, L"gc", Smooth)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, L"gc", Coincident)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, L"gc", Collinear)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, L"gc", Concentric)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, L"gc", Symmetric)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, L"gc", Equal)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, L"gc", Fix)
OXA_CONSTRAINT_COMMAND_REACTOR(DimConstraint, L"dc", Linear)
OXA_CONSTRAINT_COMMAND_REACTOR(DimConstraint, L"dc", Aligned)
OXA_CONSTRAINT_COMMAND_REACTOR(DimConstraint, L"dc", Horizontal)
OXA_CONSTRAINT_COMMAND_REACTOR(DimConstraint, L"dc", Vertical)
OXA_CONSTRAINT_COMMAND_REACTOR(DimConstraint, L"dc", Angular)
OXA_CONSTRAINT_COMMAND_REACTOR(DimConstraint, L"dc", Radius)
OXA_CONSTRAINT_COMMAND_REACTOR(DimConstraint, L"dc", Diameter)

namespace {

// A reactor object takes part only if its address is also in kReactors; the loops that attach and
// detach go by that table alone.
OxaCommandReactorGeomConstraint geomConstraintCmdReactor;
OxaCommandReactorDimConstraint dimConstraintCmdReactor;
OxaCommandReactorAutoConstraint autoConstraintCmdReactor;
OxaCommandReactorGeomConstraintHorizontal gcHorizontalReactor;
OxaCommandReactorGeomConstraintVertical gcVerticalReactor;
OxaCommandReactorGeomConstraintPerpendicular gcPerpendicularReactor;
OxaCommandReactorGeomConstraintTangent gcTangentReactor;
OxaCommandReactorGeomConstraintParallel gcParallelReactor;
OxaCommandReactorGeomConstraintSmooth gcSmoothReactor;
OxaCommandReactorGeomConstraintCoincident gcCoincidentReactor;
OxaCommandReactorGeomConstraintCollinear gcCollinearReactor;
OxaCommandReactorGeomConstraintConcentric gcConcentricReactor;
OxaCommandReactorGeomConstraintSymmetric gcSymmetricReactor;
OxaCommandReactorGeomConstraintEqual gcEqualReactor;
OxaCommandReactorGeomConstraintFix gcFixReactor;
OxaCommandReactorDimConstraintLinear dcLinearReactor;
OxaCommandReactorDimConstraintAligned dcAlignedReactor;
OxaCommandReactorDimConstraintHorizontal dcHorizontalReactor;
OxaCommandReactorDimConstraintVertical dcVerticalReactor;
OxaCommandReactorDimConstraintAngular dcANgularReactor;
OxaCommandReactorDimConstraintRadius dcRadiusReactor;
OxaCommandReactorDimConstraintDiameter dcDiameterReactor;

// In the order the reactors attach and detach.
OxaCommandReactorConstraintBase* const kReactors[] = {
    &geomConstraintCmdReactor, &dimConstraintCmdReactor, &autoConstraintCmdReactor, &gcHorizontalReactor,
    &gcVerticalReactor,        &gcPerpendicularReactor,  &gcTangentReactor,         &gcParallelReactor,
    &gcSmoothReactor,          &gcCoincidentReactor,     &gcCollinearReactor,       &gcConcentricReactor,
    &gcSymmetricReactor,       &gcEqualReactor,          &gcFixReactor,             &dcLinearReactor,
    &dcAlignedReactor,         &dcHorizontalReactor,     &dcVerticalReactor,        &dcANgularReactor,
    &dcRadiusReactor,          &dcDiameterReactor,
};

// One keyword reactor and one selection callback serve all the constraint reactors, so a start
// must be matched by an end before the next start.
OxaConstraintInputContextReactor keywordReactor;
OxaConstraintSelectionCallback selCallBack;
// Where keywordReactor was attached for the command that runs.
OxaDocInputAttachment keywordReactorAttachment;
// Successive TAB presses move the synthetic cursor one unit right and down, then back.
std::int32_t m_nMouseMoveOffset = 1;

OxaCoreConstraintCommandStackReactor commandReactor;

// Looked up at each call and not kept; callers take null to mean that there is nothing to attach
// to or detach from.
KoEdCommandStack* commandStack()
{
    return KoEdCommandStack::cast(korxSysRegistry()->at(KOVA_REGISTERED_COMMANDS));
}

// The watch function of the constraint commands: TAB cycles the parts offered under the
// cursor. It never swallows a message.
void onWinMsg(MSG* msg)
{
    if (!msg || msg->message != WM_KEYDOWN || msg->wParam != VK_TAB)
        return;
    // The mode advances even when there is no view or cursor position; only the synthetic mouse
    // move is then left out.
    OxaConstraintAddingContext::increaseSubEntityTabMode();
    CWnd* view = KovaGetCurrentDwgView();
    POINT cursor;
    if (view && GetCursorPos(&cursor)) {
        // The view gets the focus just for the synthetic move. The window that had it is
        // remembered and gets it back afterwards.
        CWnd* focus = CWnd::GetFocus();
        view->SetFocus();
        ScreenToClient(view->GetSafeHwnd(), &cursor);
        // The 16-bit cast lets one addition serve both directions. For an offset of -1, d is
        // 65535, and a cursor x of 300 gives 65835, which the mask cuts to 299.
        const std::uint32_t d = static_cast<std::uint16_t>(m_nMouseMoveOffset);
        const std::uint32_t x = (static_cast<std::uint32_t>(cursor.x) + d) & 0xFFFF;
        const std::uint32_t y = (static_cast<std::uint32_t>(cursor.y) + d) & 0xFFFF;
        // WM_MOUSEMOVE takes x in the low word and y in the high word. SendMessage returns only
        // after the view has handled the move, so the focus can be given back right after it.
        SendMessage(view->GetSafeHwnd(), WM_MOUSEMOVE, 0, static_cast<LPARAM>(x | (y << 16)));
        if (focus)
            focus->SetFocus();
        // The sign flips only after a move was sent, so the positions alternate around the real
        // cursor and do not drift.
        m_nMouseMoveOffset = -m_nMouseMoveOffset;
    }
    koedUpdateDisplay();
}

} // namespace

// Common setup for all kinds. The derived versions call this first and set their command type
// afterwards, so the type is not yet set while this runs.
void OxaCommandReactorConstraintBase::commandWillStart(KoEdCommand*, KoEdCommandEventArgs*)
{
    OxaConstraintAddingContext::init();
    koedRegisterWatchWinMsg(&onWinMsg);
    keywordReactorAttachment.attach(&keywordReactor);
    koedRegisterConstraintSelectionCallback(&selCallBack);
}

// Undoes commandWillStart for every kind; no derived class shown here has an end of its own, so
// whatever one of them adds at start must be taken back here.
void OxaCommandReactorConstraintBase::commandEnded(KoEdCommand*, KoEdCommandEventArgs*)
{
    koedRemoveWatchWinMsg(&onWinMsg);
    OxaConstraintAddingContext::resetSubEntityTabMode();
    keywordReactorAttachment.detach(&keywordReactor);
    OxaConstraintAddingContext::setConstraintCommandType(OxaConstraintAddingContext::kNoConstraintCommand);
    koedUnregisterConstraintSelectionCallback(&selCallBack);
    // Called for every constraint command although only the auto-constrain reactor adds the rule,
    // which spares this method from knowing the kind.
    OxaConstraintUtils::removeRuleOfValidSubentDisableAll();
}

void OxaCommandReactorConstraintBase::commandCancelled(KoEdCommand* cmd, KoEdCommandEventArgs* args)
{
    // A cancelled command needs the same cleanup; without it the message watch and the callback
    // would stay in place after the command.
    commandEnded(cmd, args);
}

void OxaCommandReactorConstraintBase::commandFailed(KoEdCommand* cmd, KoEdCommandEventArgs* args)
{
    // Failure likewise leaves nothing installed.
    commandEnded(cmd, args);
}

// Every reactor is offered every command and takes only its own. Case is ignored, so a command
// named GCFIX gets the reactor named gcFix; a null command is passed over.
void OxaCommandReactorConstraintBase::registerCommandReactor(KoEdCommand* cmd)
{
    if (cmd && commandGlobalName().CompareNoCase(cmd->globalName()) == 0)
        cmd->addReactor(this);
}

void OxaCommandReactorConstraintBase::unRegisterCommandReactor()
{
    // Every command of the name, in every group: attaching compared names ignoring case, so
    // more than one may hold this reactor, and none may keep it after the module goes.
    KoEdCommandStack* stack = commandStack();
    if (!stack)
        return;
    std::unique_ptr<KoEdCommandIterator> it(stack->iterator());
    // The iterator is owned here and may be null. It hands out const commands, while removing a
    // reactor changes the command, hence the cast.
    for (; it && !it->done(); it->next())
        if (commandGlobalName().CompareNoCase(it->command()->globalName()) == 0)
            const_cast<KoEdCommand*>(it->command())->removeReactor(this);
}

void OxaCommandReactorGeomConstraint::commandWillStart(KoEdCommand* cmd, KoEdCommandEventArgs* args)
{
    OxaCommandReactorConstraintBase::commandWillStart(cmd, args);
    OxaConstraintAddingContext::setConstraintCommandType(OxaConstraintAddingContext::kGeomConstraintCommand);
}

const OxaRmCString& OxaCommandReactorGeomConstraint::commandGlobalName() const
{
    // The method returns a reference, so the string has to outlive the call; a local static is
    // also built only on first use.
    static const OxaRmCString name(L"GeomConstraint");
    return name;
}

void OxaCommandReactorDimConstraint::commandWillStart(KoEdCommand* cmd, KoEdCommandEventArgs* args)
{
    OxaCommandReactorConstraintBase::commandWillStart(cmd, args);
    OxaConstraintAddingContext::setConstraintCommandType(OxaConstraintAddingContext::kDimConstraintCommand);
}

const OxaRmCString& OxaCommandReactorDimConstraint::commandGlobalName() const
{
    static const OxaRmCString name(L"DimConstraint");
    return name;
}

void OxaCommandReactorAutoConstraint::commandWillStart(KoEdCommand* cmd, KoEdCommandEventArgs* args)
{
    OxaCommandReactorConstraintBase::commandWillStart(cmd, args);
    OxaConstraintAddingContext::setConstraintCommandType(OxaConstraintAddingContext::kAutoConstrainCommand);
    // Specific to this kind; the shared commandEnded removes the rule again.
    OxaConstraintUtils::addRuleOfValidSubentDisableAll();
}

const OxaRmCString& OxaCommandReactorAutoConstraint::commandGlobalName() const
{
    static const OxaRmCString name(L"AutoConstrain");
    return name;
}

// The command is compared with all 22 names, without stopping at a match.
void registerConstraintsCommandReactors(KoEdCommand* cmd)
{
    for (OxaCommandReactorConstraintBase* r : kReactors)
        r->registerCommandReactor(cmd);
}

// Each reactor walks the command stack itself and does nothing when there is no stack.
void unRegisterConstraintsCommandReactors()
{
    for (OxaCommandReactorConstraintBase* r : kReactors)
        r->unRegisterCommandReactor();
}

void OxaCoreConstraintCommandStackReactor::registerOxaCoreCommandStackReactor()
{
    KoEdCommandStack* stack = commandStack();
    if (!stack)
        return;
    stack->addReactor(&commandReactor);
    // commandAdded reports only commands that arrive from now on, so those already on the stack
    // are visited here.
    std::unique_ptr<KoEdCommandIterator> it(stack->iterator());
    for (; it && !it->done(); it->next())
        registerConstraintsCommandReactors(const_cast<KoEdCommand*>(it->command()));
}

// The stack reactor goes first, so that no command added meanwhile gets constraint reactors while
// they are being taken off.
void OxaCoreConstraintCommandStackReactor::unRegisterOxaCoreCommandStackReactor()
{
    if (KoEdCommandStack* stack = commandStack())
        stack->removeReactor(&commandReactor);
    unRegisterConstraintsCommandReactors();
}

void OxaCoreConstraintCommandStackReactor::commandAdded(KoEdCommand* cmd, KoEdCommandEventArgs*)
{
    // Catches commands that other modules define after registration, whatever the load order.
    registerConstraintsCommandReactors(cmd);
}

// Nothing to do for commands in general: the reactors attached to the constraint commands do their
// own setup.
void OxaCoreConstraintCommandStackReactor::commandWillStart(KoEdCommand*, KoEdCommandEventArgs*) {}

void OxaCoreConstraintCommandStackReactor::commandEnded(KoEdCommand*, KoEdCommandEventArgs*)
{
    // This reactor sits on the whole stack, so the call follows the end of any command, not just a
    // constraint command.
    OxaConstraintUtils::restoreConstraintEvaluation();
}
