/*
 * Holds the table of the host's commands and enters it into the editor's command stack. Each row
 * ties a command name to its flags and to the function that runs it, and the functions themselves
 * live with their own headers. registerHostCommands walks the table once, then calls the
 * registrations of constraint commands, the selection service, object contexts and grips, which do
 * not go through the table.
 */
#include "db/KoDbObjectContextPE.h"
#include "commands/KoHostCommands.h"

#include "KoCmdAudit.h"
#include "KoCmdConstraint.h"
#include "KoCmdDimension.h"
#include "KoCmdDraw.h"
#include "KoCmdFiles.h"
#include "KoCmdGroups.h"
#include "KoCmdLayer.h"
#include "KoCmdModify.h"
#include "KoCmdMview.h"
#include "KoCmdPlot.h"
#include "KoCmdRefedit.h"
#include "KoCmdScreen.h"
#include "KoCmdSelect.h"
#include "KoCmdUcs.h"
#include "KoCmdUndo.h"
#include "KoCmdVariables.h"
#include "KoCmdView.h"
#include "KoCmdXref.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdGrips.h"

namespace kohost {

namespace {

// One table row. The name points to a string literal, so it stays valid for the whole run and
// needs no owner.
struct KoHostCommand {
    const wchar_t* name;
    // Passed unchanged to the command stack. In this table a row has a single Kova flag: modal,
    // transparent, pick set or no undo marker.
    int flags;
    // The cmd functions take no arguments and return nothing, so a function shared by several
    // names is not told which one was typed.
    KoRxFunctionPtr fn;
};

// A new command needs its header above and a row here. Several names may share a function:
// 3DORBIT, 3DFORBIT and 3DCORBIT all run cmdOrbit. The flag belongs to the name and not to the
// function, so 3DORBITTRANSPARENT can run the same cmdOrbit as a transparent command while the
// other three are modal.
const KoHostCommand kCommands[] = {
    {L"NEW", Kova::kModal, cmdNew},
    {L"OPEN", Kova::kModal, cmdOpen},
    {L"SAVE", Kova::kModal, cmdSave},
    {L"SAVEAS", Kova::kModal, cmdSaveAs},
    {L"DXFOUT", Kova::kModal, cmdDxfOut},
    {L"PLOT", Kova::kTransparent, cmdPlot}, // during a drag, the drag shows on the plot
    {L"TRANSIENTS", Kova::kTransparent, cmdTransients},
    {L"QUIT", Kova::kModal, cmdQuit},
    {L"CLOSE", Kova::kModal, cmdClose},
    {L"DRAWINGS", Kova::kModal, cmdDrawings},
    {L"LINE", Kova::kModal, cmdLine},
    {L"CIRCLE", Kova::kModal, cmdCircle},
    {L"ARC", Kova::kModal, cmdArc},
    {L"PLINE", Kova::kModal, cmdPline},
    {L"TEXT", Kova::kModal, cmdText},
    {L"DIMLINEAR", Kova::kModal, cmdDimLinear},
    {L"DIMALIGNED", Kova::kModal, cmdDimAligned},
    {L"INSERT", Kova::kModal, cmdInsert},
    {L"-INSERT", Kova::kModal, cmdInsert}, // the command-line form: the same here
    {L"ATTDEF", Kova::kModal, cmdAttdef},
    {L"-ATTDEF", Kova::kModal, cmdAttdef},
    {L"BLOCK", Kova::kModal, cmdBlock},
    {L"-BLOCK", Kova::kModal, cmdBlock},
    {L"XREF", Kova::kModal, cmdXref},
    {L"REFEDIT", Kova::kModal, cmdRefedit},
    {L"REFCLOSE", Kova::kModal, cmdRefclose},
    {L"BEDIT", Kova::kModal, cmdBedit},
    {L"-BEDIT", Kova::kModal, cmdBedit}, // the command-line form: the same here
    {L"BCLOSE", Kova::kModal, cmdBclose},
    {L"STRETCH", Kova::kModal, cmdStretch},
    {L"BREAK", Kova::kModal, cmdBreak},
    {L"TRIM", Kova::kModal, cmdTrim},
    {L"EXTEND", Kova::kModal, cmdExtend},
    {L"OFFSET", Kova::kModal, cmdOffset},
    {L"ARRAY", Kova::kUsePickSet, cmdArray},
    {L"-ARRAY", Kova::kUsePickSet, cmdArray}, // the command-line form: the same here
    {L"LAYER", Kova::kModal, cmdLayer},
    {L"ERASE", Kova::kUsePickSet, cmdErase},
    {L"EXPLODE", Kova::kUsePickSet, cmdExplode},
    {L"UCS", Kova::kModal, cmdUcs},
    {L"3DORBIT", Kova::kModal, cmdOrbit},
    {L"3DFORBIT", Kova::kModal, cmdOrbit},
    {L"3DCORBIT", Kova::kModal, cmdOrbit},
    {L"3DORBITTRANSPARENT", Kova::kTransparent, cmdOrbit}, // the orbit inside another command
    {L"3DZOOM", Kova::kTransparent, cmd3dZoom},
    {L"NAVSWHEEL", Kova::kTransparent, cmdNavSWheel},
    {L"LIST", Kova::kUsePickSet, cmdList},
    {L"DDATTE", Kova::kModal, cmdDdatte},
    {L"ISOLATEOBJECTS", Kova::kUsePickSet, cmdIsolateObjects},
    {L"HIDEOBJECTS", Kova::kUsePickSet, cmdHideObjects},
    {L"UNISOLATEOBJECTS", Kova::kModal, cmdUnisolateObjects},
    {L"QSELECT", Kova::kModal, cmdQselect},
    {L"AUDIT", Kova::kModal, cmdAudit},
    {L"LAYOUT", Kova::kModal, cmdLayout},
    {L"MVIEW", Kova::kModal, cmdMview},
    {L"PLACEVIEW", Kova::kModal, cmdPlaceview},
    {L"MSPACE", Kova::kModal, cmdMspace},
    {L"PSPACE", Kova::kModal, cmdPspace},
    {L"REGEN", Kova::kModal, cmdRegen},
    {L"REGENALL", Kova::kModal, cmdRegen}, // one display: every viewport is this one
    {L"ZOOM", Kova::kTransparent, cmdZoom},
    {L"VPOINT", Kova::kModal, cmdVpoint},
    {L"-VIEW", Kova::kModal, cmdView},
    // Undo works on whole steps, so these make none of their own.
    {L"UNDO", Kova::kNoUndoMarker, cmdUndo},
    {L"U", Kova::kNoUndoMarker, cmdU},
    {L"REDO", Kova::kNoUndoMarker, cmdRedo},
    {L"MREDO", Kova::kNoUndoMarker, cmdMredo},
    {L"COMMANDGROUP", Kova::kTransparent, cmdCommandGroup},
    {L"SETVAR", Kova::kTransparent, cmdSetvar},
};

} // namespace

void registerHostCommands()
{
    KoEdCommandStack* stack = koedCommandStack();
    // Rows are added in table order, all under one group. The same string fills both name
    // arguments, so a command has no separate translated name.
    for (const KoHostCommand& c : kCommands)
        stack->addCommand(kHostCommandGroup, c.name, c.name, c.flags, c.fn);
    // These add what the table does not hold, so leaving one out would drop its feature without
    // any change to the rows above.
    registerConstraintCommands();
    registerSelectionService();
    registerObjectContextPEs();
    registerGripCommands();
}

} // namespace kohost
