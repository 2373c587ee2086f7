/*
 * Follows the host editor's events and keeps the module's per-document and per-drawing data in
 * step with them. A command's start pushes a level onto m_running and marks the document's data
 * from a table; its end finds that level again, takes back what the start had pushed, and restores
 * or clears the marks. Ended, cancelled and failed commands meet in commonCommandEndedCleanup, so
 * work that still needs the marks has to run before it. The other handlers cover opening and
 * saving drawings, system variables, the pick-first set and LISP expressions. The anonymous
 * helpers answer null or zero when a service, document or drawing is missing, and the handlers
 * test for that.
 */
#include "App/OxaBaseEditorReactor.h"

#include "App/OxaAnchorReactor.h"
#include "App/OxaCoreConstraintCommandStackReactor.h"
#include "App/OxaBaseLongTransactionReactor.h"
#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "App/OxaHostAlive.h"
#include "EditInView/OxaUiEditInViewEditor.h"
#include "InplaceEdit/OxaUiInplaceEditor.h"
#include "KoResbuf.h"
#include "KoText.h"
#include "OxaAppDictionary.h"
#include "OxaAppEditorServices.h"
#include "OxaAppEditorServicesGui.h"
#include "OxaAppNol.h"
#include "OxaAssert.h"
#include "OxaBaseEventReactor.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaCgGraphMgr.h"
#include "OxaDatabaseData.h"
#include "OxaDbRefRestoreMgr.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaDbGeo.h"
#include "OxaDictBlockRefPath.h"
#include "OxaDispRepMgr.h"
#include "OxaGripManager.h"
#include "OxaGsMarkerInfoMap.h"
#include "OxaInplaceEditorUtils.h"
#include "OxaNotificationMgr.h"
#include "OxaObjRelGraph.h"
#include "OxaRmCString.h"
#include "ProgressiveUpdate/OxaProgressiveUpdateEngine.h"
#include "Utils/OxaKovaSelSet.h"
#include "Utils/OxauDialogs.h"
#include "Utils/OxauDocuments.h"
#include "osx/OxaShowMeAgain.h"
#include "Utils/OxauValueText.h"
#include "Utils/OxauVariables.h"
#include "ap/KoApApp.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbTransactionManager.h"
#include "db/KoDbVisualStyle.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdFileDialog.h"
#include "ed/KoEdViewports.h"
#include "ed/KoutPrintf.h"
#include "ed/jig/KoEdView.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"
#include "gs/KoGsManager.h"
#include "gs/KoGsView.h"
#include "osx/OxaContributingApps.h"
#include "osx/OxaUiTaskDialog.h"
#include "win/CWnd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <initializer_list>
#include <string>
#include "OxaRxClassDecorator.h"

OXACORE_RX_DEFINE(OxaBaseEditorReactor, KoEditorReactor3, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaBaseEditorReactor(L"OxaBaseEditorReactor", L"KoEditorReactor3", &OxaBaseEditorReactor::rxInit, &OxaBaseEditorReactor::desc,
                                       &_hdllInstance, -1, -1);

namespace {

using Flag = bool OxaDocumentDataOxaCore::*;

// What a start does beyond its flags.
enum class Extra { kNone, kRefEdit, kOrbit, kAudit, kPlot, kInplaceAnchors };

// The commands whose start marks their document's data. Names are the host's global names,
// compared exactly; no name is in two rows.
struct CommandRow {
    // A command matches the row when its name equals one of these, case included.
    std::initializer_list<const wchar_t*> names;
    // Members of the document's data that the start sets to true; the end clears them through
    // kCommandFlags, or through m_explodeActive for EXPLODE. A flag added to a row must be cleared
    // there too, or it outlives its command.
    std::initializer_list<Flag> flags;
    // Selects the extra branch in commandWillStart; a row that leaves it out only sets flags.
    Extra extra = Extra::kNone;
};

// The first matching row wins and the search stops there. BREAK, for example, sets m_breakActive
// and m_baseCurveActive and looks no further. Order counts for the trim row, which during an
// in-place edit can also match names it does not list: it is then taken before the rows below it.
const CommandRow kCommandRows[] = {
    {{L"EXPLODE"}, {&OxaDocumentDataOxaCore::m_explodeActive}},
    {{L"GRIP_STRETCH"},
     {&OxaDocumentDataOxaCore::m_gripActive, &OxaDocumentDataOxaCore::m_gripStretchActive}},
    {{L"STRETCH"}, {&OxaDocumentDataOxaCore::m_stretchActive}},
    {{L"OFFSET"}, {&OxaDocumentDataOxaCore::m_baseCurveActive}},
    {{L"U", L"UNDO"}, {&OxaDocumentDataOxaCore::m_undoActive}},
    {{L"REDO", L"MREDO"}, {&OxaDocumentDataOxaCore::m_undoActive, &OxaDocumentDataOxaCore::m_redoActive}},
    {{L"BEDIT", L"-BEDIT"}, {&OxaDocumentDataOxaCore::m_beditActive}},
    {{L"BCLOSE"}, {&OxaDocumentDataOxaCore::m_bcloseActive}},
    {{L"PLACEVIEW"}, {&OxaDocumentDataOxaCore::m_placeViewActive}},
    {{L"BREAK"}, {&OxaDocumentDataOxaCore::m_breakActive, &OxaDocumentDataOxaCore::m_baseCurveActive}},
    {{L"TRIM", L"EXTEND", L"OXAFILLET", L"OXACHAMFER", L"OXAWALLCLEANUPL", L"OXAWALLCLEANUPT",
      L"OXAWALLCLEANUPI", L"OXAWALLREVERSE"},
     {&OxaDocumentDataOxaCore::m_trimExtendActive, &OxaDocumentDataOxaCore::m_baseCurveActive},
     Extra::kInplaceAnchors},
    {{L"GRIP_MOVE", L"GRIP_MIRROR", L"GRIP_SCALE", L"GRIP_ROTATE"}, {&OxaDocumentDataOxaCore::m_gripActive}},
    {{L"REFEDIT", L"REFCLOSE"}, {&OxaDocumentDataOxaCore::m_refEditActive}, Extra::kRefEdit},
    {{L"3DORBIT"}, {&OxaDocumentDataOxaCore::m_orbitActive}, Extra::kOrbit},
    {{L"AUDIT"}, {&OxaDocumentDataOxaCore::m_auditActive}, Extra::kAudit},
    {{L"ERASE"}, {&OxaDocumentDataOxaCore::m_eraseActive}},
    {{L"DIMLINEAR"}, {&OxaDocumentDataOxaCore::m_dimLinearActive}},
    {{L"PLOT"}, {&OxaDocumentDataOxaCore::m_plotActive}, Extra::kPlot},
    {{L"UCS"}, {&OxaDocumentDataOxaCore::m_ucsActive}},
};

// What any end of a command clears; the explode and render marks and the view direction stay.
const Flag kCommandFlags[] = {
    &OxaDocumentDataOxaCore::m_plotActive,
    &OxaDocumentDataOxaCore::m_gripActive,
    &OxaDocumentDataOxaCore::m_gripStretchActive,
    &OxaDocumentDataOxaCore::m_refEditActive,
    &OxaDocumentDataOxaCore::m_baseCurveActive,
    &OxaDocumentDataOxaCore::m_breakActive,
    &OxaDocumentDataOxaCore::m_trimExtendActive,
    &OxaDocumentDataOxaCore::m_undoActive,
    &OxaDocumentDataOxaCore::m_redoActive,
    &OxaDocumentDataOxaCore::m_beditActive,
    &OxaDocumentDataOxaCore::m_bcloseActive,
    &OxaDocumentDataOxaCore::m_placeViewActive,
    &OxaDocumentDataOxaCore::m_auditActive,
    &OxaDocumentDataOxaCore::m_clearSelectionAtEnd,
    &OxaDocumentDataOxaCore::m_invalidInInplaceEdit,
    &OxaDocumentDataOxaCore::m_dimLinearActive,
    &OxaDocumentDataOxaCore::m_ucsActive,
    &OxaDocumentDataOxaCore::m_ucsObjectActive,
    &OxaDocumentDataOxaCore::m_eraseActive,
    &OxaDocumentDataOxaCore::m_orbitActive,
    &OxaDocumentDataOxaCore::m_stretchActive,
};

// Read at the start to drop hatching and at the end to bring it back, so both sides cover the same
// commands. Only 3DORBIT is also in the command table and has its render mode compared.
const wchar_t* const kOrbitFamily[] = {L"3DORBIT", L"3DFORBIT", L"3DCORBIT", L"3DORBITTRANSPARENT",
                                       L"3DZOOM",  L"NAVSWHEEL"};
// Compared whole and case-sensitively with the first line that lispWillStart receives; an
// expression with arguments, such as "(C:RENDER 1)", does not match.
const wchar_t* const kRenderExpressions[] = {L"(C:RENDER)", L"(C:3DSOUT)", L"(C:RMAT)",  L"(C:MATLIB)",
                                             L"(C:LIGHT)",  L"(C:FOG)",    L"(C:SETUV)", L"(C:DRENDER)"};
const wchar_t* const kViewdirVarName = L"VIEWDIR";
const wchar_t* const kTaskDialogFile = L"/OxaUiWindows;component/TaskDialogs.xaml";
// A bit of CMDACTIVE, tested with &: a value of 5 has it set (5 & 4 = 4), a value of 1 has not.
constexpr int kCmdActiveScript = 4;

// The normalised view direction just before the host changes it; zero once a real change was
// handled.
KoGeVector3d gCachedViewdir;

// A null name equals nothing, not even another null, so handlers can pass on the host's pointer
// untested.
bool same(const wchar_t* a, const wchar_t* b)
{
    return a && b && std::wcscmp(a, b) == 0;
}

// Takes both the fixed arrays above and the initializer lists of the command table.
template <class List> bool isOneOf(const wchar_t* name, const List& names)
{
    for (const wchar_t* n : names)
        if (same(name, n))
            return true;
    return false;
}

// Null for a null document as well as for a missing service, so callers need to test only the
// result.
OxaDocumentDataOxaCore* documentData(KoApDocument* doc)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    return hub && doc ? hub->getDocumentData(doc) : nullptr;
}

OxaDatabaseDataOxaCore* drawingData(KoDbDatabase* db)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    return hub && db ? hub->getDatabaseData(db) : nullptr;
}

// The base library's record of the drawing, which holds the relation graph, the version and the
// audit state. It is a different object from the one drawingData returns, and either can be
// missing by itself.
OxaDatabaseDataOxaBase* baseData(const KoDbDatabase* db)
{
    OxaBaseServices* base = OxaBaseServices::service();
    return base && db ? base->getDatabaseData(db) : nullptr;
}

KoDbDatabase* workingDatabase()
{
    return kodbHostApplicationServices()->workingDatabase();
}

// Orbiting redraws all the time: hatching is dropped unless the viewport has a style of its own
// other than smooth shading, which covers hatches anyway.
bool orbitDrawsWithoutHatching()
{
    // A style that cannot be found or opened counts as no style of its own, so in doubt the answer
    // is true and hatching is dropped. The smart pointer closes the style on return.
    KoDbObjectId styleId;
    if (kodbGetViewportVisualStyle(styleId) != Kova::eOk)
        return true;
    KoDbObjectPointer<KoDbVisualStyle> style(styleId, KoDb::kForRead);
    return style.openStatus() != Kova::eOk || style->type() == KoGsView::kGouraudShaded;
}

KoApDocument* currentDocumentWithDrawing()
{
    KoApDocument* doc = curDoc();
    return doc && doc->database() ? doc : nullptr;
}

// VIEWDIR as a point; zero when it cannot be read.
KoGeVector3d readViewdir()
{
    KoGePoint3d p(0, 0, 0);
    if (Oxau::getSysVar(kViewdirVarName, p) != Kova::eOk)
        p = KoGePoint3d(0, 0, 0);
    return p.asVector();
}

// A direction of the current user coordinate system in world coordinates.
KoGeVector3d ucsToWcs(const KoGeVector3d& v)
{
    // The result buffers name the two systems by number: 1 is the current user system, 0 the
    // world. The 1 passed to koedTrans marks the point as a displacement, so the origin of the
    // user system is not added. With a user system turned 90 degrees about Z, (1,0,0) becomes
    // (0,1,0) wherever its origin lies. If the call fails, the vector comes back unchanged.
    resbuf from{}, to{};
    from.restype = KoRt::kShort;
    from.resval.rint = 1;
    to.restype = KoRt::kShort;
    to.resval.rint = 0;
    kods_point in = {v.x, v.y, v.z};
    kods_point out = {v.x, v.y, v.z};
    if (koedTrans(in, &from, &to, 1, out) != KoRes::kNorm)
        return v;
    return KoGeVector3d(out[0], out[1], out[2]);
}

// Zero when CVPORT cannot be read; the number goes straight to kogsGetGsView, whose callers test
// for a null view.
int currentViewportNumber()
{
    int cvport = 0;
    if (Oxau::getSysVar(L"CVPORT", cvport) != Kova::eOk)
        return 0;
    return cvport;
}

// A snapshot in the order of kCommandFlags. setCommandFlags reads it back by position, so the two
// must walk the same array. The explode mark is not in it and is saved beside it in the level.
std::vector<bool> commandFlags(const OxaDocumentDataOxaCore& data)
{
    std::vector<bool> flags;
    for (Flag f : kCommandFlags)
        flags.push_back(data.*f);
    return flags;
}

// Flags beyond the end of the list become false, so an empty list clears them all. The index moves
// on only while it is inside the list, which keeps a short list from being read past its end.
void setCommandFlags(OxaDocumentDataOxaCore& data, const std::vector<bool>& flags)
{
    size_t i = 0;
    for (Flag f : kCommandFlags)
        data.*f = i < flags.size() && flags[i++];
}

// Without the base services or their notification manager the change goes unreported.
void sendChangeNotification(KoDbDatabase* db, const wchar_t* key)
{
    OxaBaseServices* base = OxaBaseServices::service();
    if (base && base->notificationMgr())
        base->notificationMgr()->sendChangeNotification(db, key, false, true);
}

void commandEndCallback()
{
    OxaBaseServices* base = OxaBaseServices::service();
    if (OxaAppEditorServices* services = base ? base->editorServices() : nullptr)
        services->commandEndCallback();
}

// A numbered text of the module, printed as text (a per-cent sign in it stays a per-cent sign).
void printMessage(unsigned number)
{
    OxaRmCString text;
    text.LoadString(GetOxaCoreAppName(), number);
    koutPrintf(L"%s", text.GetString());
}

void showTaskDialog(const wchar_t* file, const wchar_t* id, VuHostTaskDialogCallback callback)
{
    OxaUiTaskDialog dialog(OxaRmCString(GetOxaCoreAppName()), KovaGetCurrentDwgView());
    if (callback)
        dialog.setCallBack(callback);
    dialog.loadFromFile(file, id, nullptr, 0, true);
}

// Answers true only for the click it has dealt with; other notifications, and a call without
// arguments, return false.
bool taskDialogHyperlinkCallback(IVuHostActiveTaskDialog*, VuHostTaskDialogEventArgs* args, std::int64_t)
{
    if (!args || args->getNotification() != VuHostTaskDialogEventArgs::kHyperlinkClicked)
        return false;
    Oxau::showHtmlHelpTopic(args->getHyperLink());
    return true;
}

// The application identifier stamped into the drawings this edition saves.
constexpr GUID kMainEditionAppId = {
    0x6f78a1c3, 0x52d4, 0x4e07, {0x9b, 0x21, 0x3c, 0x5e, 0x80, 0x4a, 0x17, 0xd2}};

// Comparing raw bytes is enough because a GUID is 16 bytes without padding (4 + 2 + 2 + 8).
bool sameGuid(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

// A drawing without an owner takes the identifier as its owner. One owned by another application
// gets it in the list of contributors, and only if it is not there yet, so saving the same drawing
// again adds no second entry.
void saveAppIdIntoDwg(KoDbDatabase* db, const GUID& app)
{
    GUID owner{};
    kodbGetOwnerAppGuid(db, owner);
    if (sameGuid(owner, GUID{})) {
        kodbSetOwnerAppGuid(db, app);
        return;
    }
    if (sameGuid(owner, app))
        return;
    std::vector<GUID> apps;
    kodbGetContributingApps(db, apps);
    for (const GUID& g : apps)
        if (sameGuid(g, app))
            return;
    kodbSetContributingApp(db, app);
}

// Erases in one transaction the entities an explode has replaced. An object that cannot be opened
// or erased is reported and the loop goes on with the next; only an exception takes back the whole
// batch.
void eraseExplodedEntities(const KoDbObjectIdArray& ids)
{
    KoDbTransactionManager* tm = kodbTransactionManagerPtr();
    if (!tm)
        return;
    tm->startTransaction();
    // An erase that throws takes the others back with it, and leaves no transaction open. Said
    // in line, not by a guard asking for exceptions in flight: run while the stack unwinds (from
    // a destructor), such a guard would take back a transaction it did not begin.
    try {
        for (const KoDbObjectId& id : ids) {
            KoDbObject* obj = nullptr;
            // Opened through the transaction, which also closes the object when it ends; a close
            // here would be one too many.
            Kova::ErrorStatus es = tm->getObject(obj, id, KoDb::kForWrite);
            if (es == Kova::eOk)
                es = obj->erase();
            if (es != Kova::eOk)
                Oxa::rxErrorMsg(es);
        }
    } catch (...) {
        try {
            tm->abortTransaction();
        } catch (...) {
            // Already leaving by an exception: the first one stands.
        }
        throw;
    }
    // Commits the erased entities even if some of the others reported an error.
    tm->endTransaction();
}

// This host keeps the pick-first set when PICKFIRST is toggled: it is emptied directly.
void clearPickfirst()
{
    koedSSSetFirst(nullptr, nullptr);
}

// A block inserted from another drawing takes this drawing's insertion units.
void applyPendingInsertionUnits(KoDbDatabase* db)
{
    // The block's name and the pending flag were left in the drawing's data beforehand; without
    // the flag the INSERT needs nothing more.
    OxaDatabaseDataOxaBase* bd = baseData(db);
    if (!bd || !bd->m_pendingInsUnits)
        return;
    KoDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, KoDb::kForRead) == Kova::eOk) {
        KoDbBlockTableRecord* rec = nullptr;
        if (table->getAt(bd->m_pendingInsBlockName.c_str(), rec, KoDb::kForWrite) == Kova::eOk) {
            // Read for this drawing rather than the working one. If the variable cannot be read
            // the block keeps its own units, but the record must still be closed below.
            int insunits = 0;
            if (Oxau::getSysVar(L"INSUNITS", insunits, db) == Kova::eOk)
                rec->setBlockInsertUnits(static_cast<std::int16_t>(insunits));
            rec->close();
        }
        table->close();
    }
    // Dropped whether or not the block was found, so a later INSERT does not try the same name
    // again.
    bd->m_pendingInsUnits = false;
}

// Render modes 0, 2 and 3 draw without shading; the others shade.
bool shades(int renderMode)
{
    return renderMode != 0 && renderMode != 2 && renderMode != 3;
}

} // namespace

// Runs when the host begins to recover a drawing. The suppression pushed here, and the recover
// mark, are taken back in dwgFileOpened; the argument true of the push is matched by the true of
// the pop there.
int OxaRecoverHook::callBack(KoDbDatabase* db)
{
    if (OxaDatabaseDataOxaBase* bd = baseData(db)) {
        bd->resetAuditFlags();
        bd->setRecoverActive(true);
        // Held across the commands that run before the drawing is open.
        if (OxaObjRelGraph* graph = bd->objRelGraph())
            graph->pushSuppressNotification(true);
    }
    return 0;
}

// Registers with the host editor, the recover callback and the two command stack reactors; the
// destructor undoes each of these.
OxaBaseEditorReactor::OxaBaseEditorReactor() : m_recoverHook(std::make_unique<OxaRecoverHook>())
{
    koedEditor()->addReactor(this);
    // The registration holds a plain pointer; the hook itself stays owned by m_recoverHook and has
    // to outlive the registration.
    m_recoverRegistration.registerCallBack(m_recoverHook.get());
    OxaCommandStackReactorProgressiveUpdate::registerReactor();
    OxaCoreConstraintCommandStackReactor::registerOxaCoreCommandStackReactor();
}

OxaBaseEditorReactor::~OxaBaseEditorReactor()
{
    // The callback is withdrawn before the hook it points to is destroyed. The opposite order
    // would leave the host with a dangling pointer for a moment.
    m_recoverRegistration.removeCallBack();
    m_recoverHook.reset();
    // At shutdown the host's editor may be gone before this object, and koedEditor() may then no
    // longer be called on.
    if (OxaCore::hostAlive())
        koedEditor()->removeReactor(this);
    OxaCommandStackReactorProgressiveUpdate::unRegisterReactor();
    if (OxaCore::hostAlive())
        OxaCoreConstraintCommandStackReactor::unRegisterOxaCoreCommandStackReactor();
}

// ---- commands ----

void OxaBaseEditorReactor::commandWillStart(const wchar_t* cmdStr)
{
    // Without a document no level is recorded, and the command's end will find none.
    KoApDocument* doc = curDoc();
    if (!doc)
        return;
    OxaDocumentDataOxaCore* data = documentData(doc);
    Level level;
    level.doc = doc;
    level.name = cmdStr ? cmdStr : L"";
    if (data) {
        // While a LISP expression runs, the commands it issues do not refresh the menu one by one;
        // lispEnded does it once at the end.
        if (!m_lispActive)
            data->updateKovaMenu();
        // A first command: what an earlier document at this address left is no concern.
        if (++data->m_commandLevel == 1)
            std::erase_if(m_running, [doc](const Level& l) { return l.doc == doc; });
        // Taken before this command sets any mark of its own, so it describes the command around
        // it. If ZOOM runs inside TRIM, ZOOM's level holds m_trimExtendActive as true, and TRIM
        // gets it back when ZOOM ends.
        level.outerFlags = commandFlags(*data);
        level.outerExplode = data->m_explodeActive;
    }
    KoDbDatabase* db = workingDatabase();
    if (!db) {
        // The level is kept even without a drawing, so that the end is still paired with this
        // start and knows that nothing was suppressed.
        m_running.push_back(std::move(level));
        return;
    }
    // The end must lift the regeneration suppression from this same drawing, which need not be the
    // working one by then.
    level.db = db;
    OxaBaseServices* base = OxaBaseServices::service();
    OxaDatabaseDataOxaBase* bd = baseData(db);
    if (bd)
        bd->clearStartLists();

    if (same(cmdStr, L"ZOOM")) {
        double size = 0;
        if (Oxau::getSysVar(L"VIEWSIZE", size) == Kova::eOk)
            m_viewSize = size;
    } else if (same(cmdStr, L"QSELECT")) {
        // Stays on until commonCommandEndedCleanup sees QSELECT again, whether it ended, was
        // cancelled or failed.
        OxaAppEditorServices::setActiveXOptimisation(true);
    } else if (same(cmdStr, L"3DORBIT")) {
        // Kept also without data: the end compares against it in any case.
        m_renderModeAtOrbitStart = getCurrentRenderMode();
    }
    for (const CommandRow& row : kCommandRows) {
        // During an in-place edit other curve edits reshape like trimming.
        if (!isOneOf(cmdStr, row.names) &&
            !(row.extra == Extra::kInplaceAnchors &&
              OxaInplaceEditorUtils::updateAnchoredObjectsForInplaceEditOperation(db, cmdStr)))
            continue;
        // Without document data there is nothing to mark. AUDIT also needs the base data, which
        // its branch below uses without a further test.
        if (!data || (row.extra == Extra::kAudit && !bd))
            break;
        if (row.extra == Extra::kPlot) {
            // A plot from paper space leaves the row before any flag is set, so m_plotActive stays
            // false and the stored view direction is untouched.
            if (Oxau::isPaperSpace(db, false))
                break;
            // VIEWDIR is given in the user coordinate system, so it is turned into world
            // coordinates before it is stored.
            KoGeVector3d dir = ucsToWcs(readViewdir());
            data->m_viewDir[0] = dir.x;
            data->m_viewDir[1] = dir.y;
            data->m_viewDir[2] = dir.z;
        }
        for (Flag f : row.flags)
            data->*f = true;
        OxaObjRelGraph* graph = bd ? bd->objRelGraph() : nullptr;
        if (row.extra == Extra::kRefEdit) {
            // Noted in the level only when the push really took place; the end pops by this note,
            // so pushes and pops stay balanced even if the graph was missing at the start.
            if (graph) {
                graph->pushSuppressNotification();
                level.notificationsSuppressed = true;
            }
            if (base)
                base->setDisableAnchorUpdate(true);
        } else if (row.extra == Extra::kAudit) {
            // Audit results of an earlier run are wiped first, so they do not mix with this one's.
            bd->resetAuditFlags();
            if (graph) {
                graph->pushSuppressNotification();
                level.notificationsSuppressed = true;
            }
        }
        break;
    }

    // Each command holds back regeneration while it runs; its end lifts the hold and regenerates
    // the touched entities in one go. Nested commands each add a level of their own.
    if (OxaCgGraphMgr* regen = bd ? bd->regenMgr() : nullptr) {
        regen->pushSuppressRegen();
        level.regenSuspended = true;
    }
    int inplaceStatus = 0;
    if (data && OxaInplaceEditorUtils::isInplaceEditSessionInProgress(db) &&
        OxaInplaceEditorUtils::invalidCommandInInPlaceEditMode(db, cmdStr, inplaceStatus))
        data->m_invalidInInplaceEdit = true;
    // Applies to the whole orbit family, not only to the 3DORBIT row above. The drawing is
    // remembered with the mark because the orbit may end while another one is the working drawing.
    if (isOneOf(cmdStr, kOrbitFamily) && orbitDrawsWithoutHatching()) {
        if (OxaDispRepMgr* disp = base ? base->dispRepMgr(db) : nullptr) {
            disp->setDisableHatch(true);
            m_hatchSuspendedForOrbit = true;
            m_hatchSuspendedDb = db;
        }
    }
    // Pushed last, once the level knows what was suppressed; commonCommandEndedCleanup relies on
    // those notes.
    m_running.push_back(std::move(level));
}

namespace {

// Once the reference edit is over, the paths it recorded under its own name become the
// drawing's paths.
void keepReferenceEditPaths(KoApDocument* doc)
{
    // Nothing happens while the document still has a long transaction. After REFEDIT has opened a
    // reference the transaction is running and the record keeps its temporary name; after REFCLOSE
    // it is gone and the record is renamed.
    KoApLongTransactionManager* transactions = koapLongTransactionManagerPtr();
    if (!doc || !doc->database() || !transactions || !transactions->currentLongTransactionFor(doc).isNull())
        return;
    OxaDictBlockRefPath paths(doc->database());
    if (paths.kodbDictionaryExists() && paths.isValid() && paths.hasRecord(L"OxaDbBlockRefPathContainer_REFEDIT"))
        paths.renameRecord(L"OxaDbBlockRefPathContainer_REFEDIT", L"OxaDbBlockRefPathContainer");
}

} // namespace

// Searched from the innermost level outwards, so with LINE, ZOOM, LINE running the end of LINE
// finds index 2, not 0. A null name is looked up as the empty name, just as commandWillStart
// stored it. The result is -1 when the start was not seen.
int OxaBaseEditorReactor::runningIndex(const wchar_t* cmdStr) const
{
    const std::wstring name = cmdStr ? cmdStr : L"";
    for (int i = static_cast<int>(m_running.size()) - 1; i >= 0; --i)
        if (m_running[i].name == name)
            return i;
    return -1;
}

// The document where the command began, which may no longer be the current one. The stored pointer
// is checked against the open documents before it is used, since the document may have been closed
// meanwhile. It relies on the command's level, so it has to be called before the cleanup erases
// that level.
KoApDocument* OxaBaseEditorReactor::endingDocument(const wchar_t* cmdStr) const
{
    const int i = runningIndex(cmdStr);
    KoApDocument* doc = i >= 0 ? m_running[i].doc : nullptr;
    if (doc && kodocManager()->isOpen(doc) && doc->database())
        return doc;
    return currentDocumentWithDrawing();
}

// Does the work that belongs to success only, then the shared cleanup, then what depends on the
// command level the cleanup has lowered. The first part reads marks and the list of exploded
// entities, both of which the cleanup empties.
void OxaBaseEditorReactor::commandEnded(const wchar_t* cmdStr)
{
    KoApDocument* doc = endingDocument(cmdStr);
    if (!doc)
        return;
    KoDbDatabase* db = doc->database();
    if (OxaDocumentDataOxaCore* data = documentData(doc)) {
        // While this mark is set, erasing is disabled; it has to go before the exploded entities
        // are erased below.
        data->m_explodeActive = false;
        broadcastMessageForCommandEnded(db, cmdStr);
        if (same(cmdStr, L"EXPLODE") && !data->explodedEntities().isEmpty())
            eraseExplodedEntities(data->explodedEntities());
        // Must be read here: the cleanup clears this mark along with the others.
        if (data->m_clearSelectionAtEnd)
            clearPickfirst();
        // REDO sets both marks and UNDO only the first; either way the open edit sessions must
        // follow what the drawing has gone back or forward to.
        if (data->m_undoActive || data->m_redoActive) {
            OxaUiInplaceEditor::handleUndoForInplaceEditSession(db, data);
            OxaUiEditInViewEditor::handleUndoForEditInViewSession(db, data);
        }
    }
    // Only a change between shaded and unshaded matters. Going from mode 0 to 2 regenerates
    // nothing, as neither shades; going from 2 to 4 regenerates the module's entities.
    if (same(cmdStr, L"3DORBIT") && shades(getCurrentRenderMode()) != shades(m_renderModeAtOrbitStart)) {
        OxaDatabaseDataOxaBase* bd = baseData(db);
        if (OxaObjRelGraph* graph = bd ? bd->objRelGraph() : nullptr)
            graph->regenAllOxaEntities(true, false);
    }
    // From here on the marks are cleared or belong to the surrounding command, and the command's
    // level is gone.
    commonCommandEndedCleanup(cmdStr);

    OxaDocumentDataOxaCore* data = documentData(doc);
    OxaBaseServices* base = OxaBaseServices::service();
    OxaDbRefRestoreMgr* restore = base ? base->restoreMgr() : nullptr;
    if (!data || !restore)
        return;
    // A WBLOCK whose clone never came to an end: the base library gives it up.
    const OxaDeepCloneContext* clone = base->deepCloneContext();
    OxaDbRefRestoreContext* current = restore->restoreContext();
    if (clone && current && current->type() == OxaBaseEventReactor::kWblockRestoreContext &&
        clone->myDeepCloneType == KoDb::kDcWblock) {
        KoDbIdMapping none;
        base->eventReactor()->abortDeepClone(none);
        base->eventReactor()->abortWblock(nullptr);
    }
    // Only when the outermost command has ended: a nested one must not throw away a context its
    // outer command still uses.
    if (data->commandLevel() == 0) {
        OxaDbRefRestoreContext* ctx = restore->restoreContext();
        if (ctx && ctx->type() == 8)
            restore->popRestoreContext(true);
        // Asked for again, because the pop may have brought another context to the top; that one
        // decides whether the rest is cleared.
        ctx = restore->restoreContext();
        if (ctx && ctx->type() != 1)
            restore->clearRestoreContext();
        if (same(cmdStr, L"REFEDIT") || same(cmdStr, L"REFCLOSE"))
            keepReferenceEditPaths(doc);
    }
    if (same(cmdStr, L"INSERT") || same(cmdStr, L"-INSERT"))
        applyPendingInsertionUnits(db);
}

// Skips the work of a successful end: no exploded entities are erased and no undo is passed to the
// edit sessions. The document is looked up first because the cleanup removes the level it is found
// by.
void OxaBaseEditorReactor::commandCancelled(const wchar_t* cmdStr)
{
    KoApDocument* doc = endingDocument(cmdStr);
    commonCommandEndedCleanup(cmdStr);
    OxaDocumentDataOxaCore* data = doc ? documentData(doc) : nullptr;
    OxaBaseServices* base = OxaBaseServices::service();
    if (data && base && base->restoreMgr() && data->commandLevel() == 0)
        base->restoreMgr()->clearRestoreContext();
}

// A failed command leaves the same state behind as a cancelled one.
void OxaBaseEditorReactor::commandFailed(const wchar_t* cmdStr)
{
    commandCancelled(cmdStr);
}

// Undoes what commandWillStart did, using the notes in the level. If the reactor was attached
// while the command was already running there is no level, and the cleanup falls back on the
// working drawing and pops unconditionally.
void OxaBaseEditorReactor::commonCommandEndedCleanup(const wchar_t* cmdStr)
{
    KoApDocument* doc = endingDocument(cmdStr);
    if (!doc)
        return;
    KoDbDatabase* docDb = doc->database();
    // The level this command's start left; none when the reactor came while it ran. Commands
    // started inside it that never reported their end end with it.
    Level level;
    bool started = false;
    // The document is compared as well, because endingDocument may have fallen back to the current
    // one; a level belonging to another document must not be used up for it.
    if (const int i = runningIndex(cmdStr); i >= 0 && m_running[i].doc == doc) {
        level = std::move(m_running[i]);
        // Erases from the found level to the end. If LINE ends while a ZOOM above it never
        // reported its end, both go, and no stale level is left to be taken for a running command.
        m_running.erase(m_running.begin() + i, m_running.end());
        started = true;
    }
    // Worked out after the erase, so it tells whether the document still has a command around this
    // one. The resets further down depend on it.
    const bool commandLeft =
        std::any_of(m_running.begin(), m_running.end(), [doc](const Level& l) { return l.doc == doc; });

    OxaDocumentDataOxaCore* data = documentData(doc);
    OxaBaseServices* base = OxaBaseServices::service();
    if (same(cmdStr, L"STRETCH") && base && base->gripManager())
        base->gripManager()->cleanoutStretchEntitiesForDatabase(docDb);
    commandEndCallback();
    if (data) {
        if (!m_lispActive)
            data->updateKovaMenu();
        data->m_stretchActive = false;
        // The count stops at zero: an end without a seen start must not make it negative, or the
        // next command would not be recognised as a first one.
        if (data->m_commandLevel > 0)
            --data->m_commandLevel;
    }
    if (OxaCoreServices* hub = OxaCoreServices::service())
        if (OxaDatabaseDataOxaCore* coreData = hub->getDatabaseData(docDb); coreData && coreData->anchorReactor())
            coreData->anchorReactor()->cleanUp();

    // The drawing the command worked on, though another may be the working one by now.
    KoDbDatabase* db = started ? docDb : workingDatabase();
    OxaDatabaseDataOxaBase* bd = baseData(db);
    OxaObjRelGraph* graph = bd ? bd->objRelGraph() : nullptr;
    if (bd) {
        if (graph) {
            if (same(cmdStr, L"AUDIT") || same(cmdStr, L"REFCLOSE") || same(cmdStr, L"REFEDIT")) {
                // Only what this command's start pushed: a pop without a push would end the
                // suppression of a command still running.
                if (!started || level.notificationsSuppressed)
                    graph->popSuppressNotification();
                if (base)
                    base->setDisableAnchorUpdate(false);
                // What cannot be opened any more is left as it is.
                for (int i = 0; i < bd->m_geoRefreshIds.length(); ++i) {
                    // The smart pointer closes each object at the end of its turn, before the next
                    // one is opened for write.
                    KoDbObjectPointer<OxaDbGeo> geo(bd->m_geoRefreshIds[i], KoDb::kForWrite);
                    if (geo.openStatus() == Kova::eOk)
                        geo->updateGeo(true);
                }
                // Emptied once handled, so that the next audit or reference edit does not refresh
                // the same objects again.
                bd->m_geoRefreshIds.clear();
            }
            // Leftovers of commands are dropped once none runs; a command still running keeps
            // its suppression.
            if (!commandLeft)
                graph->safetyResetSuppressNotificationStack();
            graph->clearCommandFlags();
        }
        bd->clearEndLists();
    }

    wchar_t* running = nullptr;
    // An empty name means that no command is active in the document any more. Only then are the
    // delayed updates sent, so they do not reach into a running command. The host allocated the
    // buffer, and it must be released in either case.
    if (koedGetCommandForDocument(doc, running) == Kova::eOk) {
        if (running && !*running && graph)
            graph->fireDelayedUpdates();
        koutDelBuffer(running);
    }

    // The pending references are kept only while a reference operation is active and either a
    // command is still running or the document has no data to tell; otherwise they are dropped.
    if (!(m_refOperationActive && (!data || data->commandLevel() > 0))) {
        m_pendingRefDbs.removeAll();
        m_pendingRefNames.RemoveAll();
    }
    // Reset here too, so that an opening which reported no completion does not leave the mark set.
    m_dwgInActive = false;
    if (OxaCoreServices* hub = OxaCoreServices::service(); hub && hub->longTransactionReactor())
        hub->longTransactionReactor()->setCloningActive(false);
    if (same(cmdStr, L"ZOOM")) {
        double size = 0;
        // The stored size is replaced only when it differs by more than the tolerance, so rounding
        // noise does not move it.
        if (Oxau::getSysVar(L"VIEWSIZE", size) == Kova::eOk &&
            std::fabs(size - m_viewSize) > KoGeContext::gTol.equalPoint())
            m_viewSize = size;
    }
    if (same(cmdStr, L"QSELECT"))
        OxaAppEditorServices::setActiveXOptimisation(false);
    // An orbit that ends without turning the view (cancelled, or ended at once) brings no
    // view change: hatching would otherwise stay off until some later one.
    if (isOneOf(cmdStr, kOrbitFamily))
        resumeHatchAfterOrbit();

    // With a level, the hold is lifted on the drawing where it was set, and only if it was set.
    // Without one, the working drawing's manager is used.
    OxaCgGraphMgr* regen = nullptr;
    if (!started)
        regen = bd ? bd->regenMgr() : nullptr;
    else if (level.regenSuspended && base)
        regen = base->regenMgr(level.db);
    if (regen) {
        // The hold goes first, since regenerating under it would have no effect for this command;
        // entities touched meanwhile are then drawn anew.
        regen->popSuppressRegen();
        regen->regenTouchedEntities();
    }

    if (data) {
        // Cleared only now: commandEnded has already erased these entities, and after a cancelled
        // explode they must not be erased by a later one.
        data->explodedEntities().removeAll();
        // A nested command (transparent, or run by another) gives the command around it its
        // own marks back.
        if (commandLeft && started && !level.outerFlags.empty()) {
            // A level without saved flags, from a start that found no document data, falls to the
            // other branch and clears the marks instead.
            setCommandFlags(*data, level.outerFlags);
            data->m_explodeActive = level.outerExplode;
        } else {
            setCommandFlags(*data, {});
            // However it ended, an explode that is over disables no erasing any more.
            if (same(cmdStr, L"EXPLODE"))
                data->m_explodeActive = false;
        }
    }
}

// Tells the registered applications about an undo or redo (event 1) or a finished reference edit
// (event 2); for other ends event stays 0 and nobody is called. The two cases name different
// commands, so the second does not overwrite the first.
void broadcastMessageForCommandEnded(KoDbDatabase* db, const wchar_t* cmdStr)
{
    OxaBaseServices* base = OxaBaseServices::service();
    OxaAppEditorServices* services = base ? base->editorServices() : nullptr;
    int event = 0;
    if (services && services->editorIsUndoing(db) &&
        (same(cmdStr, L"U") || same(cmdStr, L"UNDO") || same(cmdStr, L"REDO") || same(cmdStr, L"MREDO")))
        event = 1;
    if (same(cmdStr, L"REFCLOSE") && services) {
        KoDbObjectId transId;
        KoDbDatabase* transDb = nullptr;
        // A REFCLOSE that leaves a long transaction open has not finished the edit, and is not
        // announced.
        if (!services->isLongTransactionInProgress(transId, transDb))
            event = 2;
    }
    if (event == 0)
        return;
    for (OxaAppNol* app : OxaAppDictionary::getApps())
        if (app)
            app->updateOnXrefEvents(db, event);
}

// ---- drawings ----

void OxaBaseEditorReactor::beginDwgOpen(const wchar_t*)
{
    // Stays set until the opening is reported complete by one of the handlers below, or until a
    // command ends.
    m_dwgInActive = true;
}

void OxaBaseEditorReactor::dwgFileOpened(KoDbDatabase* db, const wchar_t*)
{
    m_dwgInActive = false;
    if (OxaDatabaseDataOxaBase* bd = baseData(db)) {
        bd->m_drawingOpened = true;
        // Counterpart of OxaRecoverHook::callBack: lifts the suppression it pushed, and only for a
        // drawing marked as being recovered, so that the pop always has its push.
        if (bd->recoverActive()) {
            bd->setRecoverActive(false);
            if (OxaObjRelGraph* graph = bd->objRelGraph())
                graph->popSuppressNotification(true);
        }
    }
    // The host scales no annotative objects by itself when the current scale changes, so there is
    // no automatic scaling to hold off around the switch.
    bool changed = false;
    OxaDbVarsDwgSetup::syncDwgScale(db, changed);
}

void OxaBaseEditorReactor::endDwgOpen(const wchar_t*, KoDbDatabase* db)
{
    if (db)
        OxaAppNol::drawingPromoterAndIniter(db, false);
    // The drawing is read: the editor services stop reporting it as being read in.
    if (OxaDatabaseDataOxaBase* bd = baseData(db))
        bd->m_drawingOpened = false;
    // The references collected while reading belong to this opening alone and must not be carried
    // into the next.
    m_pendingRefDbs.removeAll();
    m_pendingRefNames.RemoveAll();
    m_dwgInActive = false;
}

void OxaBaseEditorReactor::initialDwgFileOpenComplete(KoDbDatabase* db)
{
    m_dwgInActive = false;
    staticInitialDwgFileOpenComplete(db);
}

void OxaBaseEditorReactor::dxfInComplete(KoDbDatabase* db)
{
    staticDxfInComplete(db);
}

// Static, so it can run for a drawing without going through a reactor instance. Only the drawing
// of an open document brings up the version message; one that is merely loaded in memory does not.
// The handled mark is set even when there was nothing to say.
void OxaBaseEditorReactor::staticInitialDwgFileOpenComplete(KoDbDatabase* db)
{
    KoApDocument* doc = db ? kodocManager()->document(db) : nullptr;
    OxaDatabaseDataOxaBase* bd = baseData(db);
    if (doc && doc->database() == db && bd && bd->m_fileVersion != OxaDatabaseDataOxaBase::currentFileVersion)
        nonCurrentVersionWarningAndInformation(db, bd->m_fileVersion);
    if (OxaDatabaseDataOxaCore* data = drawingData(db))
        data->m_openHandled = true;
}

// Unlike the DWG case it does not ask for an open document: any drawing read from DXF with a
// differing version is reported.
void OxaBaseEditorReactor::staticDxfInComplete(KoDbDatabase* db)
{
    OxaDatabaseDataOxaBase* bd = baseData(db);
    if (bd && bd->m_fileVersion != OxaDatabaseDataOxaBase::currentFileVersion)
        nonCurrentVersionWarningAndInformation(db, bd->m_fileVersion);
    if (OxaDatabaseDataOxaCore* data = drawingData(db))
        data->m_dxfInHandled = true;
}

// Chooses one of four texts, by older or newer version and by partial or full opening, and shows
// it as a dialog, or as command line text while a script runs. Stays quiet in background mode and
// when dialogs are silenced.
void OxaBaseEditorReactor::nonCurrentVersionWarningAndInformation(KoDbDatabase* db, std::uint16_t version)
{
    if (koedIsInBackgroundMode() || OxaShowMeAgain().dialogsSilenced() ||
        version == OxaDatabaseDataOxaBase::currentFileVersion)
        return;
    OxaDatabaseDataOxaBase* bd = baseData(db);
    const bool partial = bd && bd->m_openedPartially;
    struct Choice {
        const wchar_t* dialog;
        // Texts for the command line in printing order. Unused places are zero, and the loop at
        // the end stops at the first zero.
        unsigned messages[3];
        bool help;
    };
    const bool older = version < OxaDatabaseDataOxaBase::currentFileVersion;
    // For an older drawing opened in full, a script run prints 12064, an empty line, then 12065
    // and 12066 on lines of their own. Only the newer, fully opened case has a hyperlink to
    // handle.
    const Choice choice =
        older ? (partial ? Choice{L"OxaUiBase.PreviousVersionPartialOpen", {12068, 12069}, false}
                         : Choice{L"OxaUiBase.PreviousVersionOpen", {12064, 12065, 12066}, false})
              : (partial ? Choice{L"OxaUiBase.NewerVersionPartialOpen", {12070, 12075}, false}
                         : Choice{L"OxaUiBase.NewerVersionOpen", {12071, 12072}, true});
    int cmdActive = 0;
    // If the variable cannot be read the value stays 0, and the dialog is shown.
    Oxau::getSysVar(L"CMDACTIVE", cmdActive);
    if (!(cmdActive & kCmdActiveScript)) {
        showTaskDialog(kTaskDialogFile, choice.dialog, choice.help ? &taskDialogHyperlinkCallback : nullptr);
        return;
    }
    // A script runs: no dialog may wait for the user.
    const wchar_t* const separators[] = {L"\n\n", L"\n", L"\n"};
    size_t i = 0;
    for (unsigned number : choice.messages) {
        if (!number)
            break;
        printMessage(number);
        koutPrintf(L"%s", separators[i++]);
    }
}

void OxaBaseEditorReactor::quitWillStart()
{
    OxaAssertSuspend suspension;
    suspension.keep();
}

// Writes linearUnit only when it returns eOk; otherwise the caller's value is untouched. The setup
// object is opened for read and closed again before returning.
Kova::ErrorStatus OxaBaseEditorReactor::getDatabaseUnits(KoDbDatabase* db, int& linearUnit)
{
    if (!db)
        return Kova::eExplodeBeforeTransform;
    KoDbObjectId id = OxaDbVarsDwgSetup::find(db, true);
    if (id.isNull())
        return Kova::eNullObjectId;
    OxaDbVarsDwgSetup* setup = nullptr;
    // A status other than eOk is non-zero and is passed on; in that case there is no object to
    // close.
    if (Kova::ErrorStatus es = kodbOpenObject(setup, id, KoDb::kForRead))
        return es;
    linearUnit = setup->linearUnit();
    setup->close();
    return Kova::eOk;
}

// While an in-place edit is open in the drawing the save is vetoed with a message. It returns
// before the identifier is written, so a refused save does not change the drawing's stamp.
void OxaBaseEditorReactor::beginSave(KoDbDatabase* db, const wchar_t*)
{
    if (!db)
        return;
    const OxaInplaceEditorUtils::EditorMap* editors = OxaInplaceEditorUtils::getInplaceEditorMap(db);
    if (editors && !editors->empty()) {
        OxaRmCString text;
        text.LoadString(GetOxaCoreAppName(), 11770);
        Oxa::alertBox(text.GetString());
        veto();
        return;
    }
    saveAppIdIntoDwg(db, kMainEditionAppId);
}

void OxaBaseEditorReactor::endDeepClone(KoDbIdMapping& idMap)
{
    // Only clones that bring content in by insertion or from a reference are looked at; copying
    // within a drawing, for example, ends here.
    const int context = idMap.deepCloneContext();
    if (context != KoDb::kDcInsert && context != KoDb::kDcInsertCopy && context != KoDb::kDcXrefBind &&
        context != KoDb::kDcXrefInsert)
        return;
    OxaDatabaseDataOxaBase* bd = baseData(idMap.destDb());
    if (bd && bd->m_mixedVersions) {
        // A clone by dragging may still hold the mouse; the dialog needs it.
        ReleaseCapture();
        showTaskDialog(L"/OxaUiWindows;Component/TaskDialogs.xaml", L"OxaUiBase.MixedVersion", nullptr);
    }
}

// ---- editor state ----

void OxaBaseEditorReactor::sysVarWillChange(const wchar_t* varName)
{
    if (!varName || std::towupper(varName[0]) != L'V' || !same(varName, kViewdirVarName))
        return;
    // Normalised, so that sysVarChanged compares directions and not lengths.
    gCachedViewdir = readViewdir().normal(KoGeContext::gTol);
}

// Branches on the first letter, so that a variable of no interest costs a single comparison. A
// change that failed is ignored. Inside the cases, break leaves the switch when something needed
// is missing.
void OxaBaseEditorReactor::sysVarChanged(const wchar_t* varName, bool success)
{
    if (!success || !varName)
        return;
    OxaBaseServices* base = OxaBaseServices::service();
    switch (std::towupper(varName[0])) {
    case L'C':
        // The two variables lead to different keys: CVPORT reports the display configuration,
        // CANNOSCALE the annotation scale.
        if (same(varName, L"CVPORT") || same(varName, L"CANNOSCALE")) {
            if (KoApDocument* doc = currentDocumentWithDrawing())
                sendChangeNotification(doc->database(), same(varName, L"CVPORT")
                                                            ? L"OXADISPLAY|CONFIGSETONOBJ"
                                                            : L"OXADBVARSDWGSETUP|CANNOSCALE");
        }
        break;
    case L'D':
        if (same(varName, L"DYNMODE") && base && base->editorServicesGui())
            base->editorServicesGui()->dynamicInputModeChanged();
        break;
    case L'G':
        if ((same(varName, L"GRIPHOVER") || same(varName, L"GRIPHOT")) && base && base->gripManager()) {
            int value = 0;
            // An unreadable colour leaves the grip manager with the one it has.
            if (Oxau::getSysVar(varName, value) != Kova::eOk)
                break;
            if (same(varName, L"GRIPHOVER"))
                base->gripManager()->setHoverGripColor(value);
            else
                base->gripManager()->setHotGripColor(value);
        }
        break;
    case L'R':
        if (same(varName, L"RIBBONSTATE")) {
            KoApDocument* doc = currentDocumentWithDrawing();
            // A null document gives null data, so the test that follows also guards the call to
            // doc->database().
            OxaDocumentDataOxaCore* data = documentData(doc);
            if (!data || !OxaInplaceEditorUtils::isInplaceEditSessionInProgress(doc->database()))
                break;
            // The ribbon shows the in-place edit's tools itself.
            if (Oxau::isRibbonVisible())
                data->hideInPlaceEditModelessDialog();
            else
                data->showInPlaceEditModelessDialog();
        }
        break;
    case L'V':
        if (same(varName, kViewdirVarName)) {
            KoGsView* view = kogsGetGsView(currentViewportNumber(), false);
            if (!view)
                break;
            KoGeVector3d dir = readViewdir().normal(KoGeContext::gTol);
            // If VIEWDIR goes from (0,0,1) to (0,0,5), both normalise to the same direction and
            // the cached geometry is kept.
            if (dir.isEqualTo(gCachedViewdir, KoGeContext::gTol))
                break;
            // A zero vector equals no real direction, so a further change that arrives without its
            // announcement is still taken as a change.
            gCachedViewdir = KoGeVector3d();
            view->invalidateCachedViewportGeometry();
        }
        break;
    default:
        break;
    }
}

void OxaBaseEditorReactor::layoutSwitched(const wchar_t*)
{
    KoApDocument* doc = currentDocumentWithDrawing();
    if (!doc)
        return;
    // A layout has its own display configuration and scales, so what depends on any of the three
    // must be told separately.
    for (const wchar_t* key :
         {L"OXADISPLAY|CONFIGSETONOBJ", L"OXADBVARSDWGSETUP|DWGSCALE", L"OXADBVARSDWGSETUP|VPSCALE"})
        sendChangeNotification(doc->database(), key);
}

void OxaBaseEditorReactor::viewChanged()
{
    resumeHatchAfterOrbit();
}

void OxaBaseEditorReactor::resumeHatchAfterOrbit()
{
    // Only hatching that an orbit has switched off is switched on again. The mark is dropped at
    // once, so the end of the orbit and a view change can both call this, and the second does
    // nothing.
    if (!m_hatchSuspendedForOrbit)
        return;
    m_hatchSuspendedForOrbit = false;
    // The drawing the orbit started in, which need not be the working one by now.
    KoDbDatabase* db = m_hatchSuspendedDb ? m_hatchSuspendedDb : workingDatabase();
    m_hatchSuspendedDb = nullptr;
    OxaBaseServices* base = OxaBaseServices::service();
    if (OxaDispRepMgr* disp = base && db ? base->dispRepMgr(db) : nullptr)
        disp->setDisableHatch(false);
}

// Prefers the live value; the size noted at the last ZOOM serves only when VIEWSIZE cannot be
// read.
double OxaBaseEditorReactor::viewSize() const
{
    double size = 0;
    return Oxau::getSysVar(L"VIEWSIZE", size) == Kova::eOk ? size : m_viewSize;
}

// Without a view the answer is 0, which shades() counts as unshaded.
int OxaBaseEditorReactor::getCurrentRenderMode() const
{
    KoGsView* view = kogsGetGsView(currentViewportNumber(), false);
    return view ? static_cast<int>(view->mode()) : 0;
}

namespace {

// The objects of the pick-first set, up to the first member that is no object.
KoDbObjectIdArray readPickfirst()
{
    KoDbObjectIdArray ids;
    resbuf* set = nullptr;
    if (koedSSGetFirst(nullptr, &set) == KoRes::kNorm && set) {
        // Stays 0 if the length cannot be read, and the loop is then skipped.
        std::int32_t n = 0;
        koedSSLength(set->resval.rlname, &n);
        for (std::int32_t i = 0; i < n; ++i) {
            kods_name ename = {0, 0};
            KoDbObjectId id;
            if (koedSSName(set->resval.rlname, i, ename) != KoRes::kNorm ||
                kodbGetObjectId(id, ename) != Kova::eOk)
                break;
            ids.append(id);
        }
        // The selection set and the result buffer are released separately, also after the loop was
        // left early.
        koedSSFree(set->resval.rlname);
        koutRelRb(set);
    }
    return ids;
}

} // namespace

// Records the new pick-first set in the document's data after letting an in-place edit redirect
// it, and moves the user coordinate system to the edited entity where that fits. It ignores events
// raised by its own redirection, and those during a render.
void OxaBaseEditorReactor::pickfirstModified()
{
    OxaDocumentDataOxaCore* data = documentData(curDoc());
    if (m_pickfirstGuard || !data || data->m_renderActive)
        return;
    // The array commands change the set as they run.
    wchar_t* names = nullptr;
    if (koedGetCommandForDocument(curDoc(), names) == Kova::eOk && names) {
        std::wstring running(names);
        koutDelBuffer(names);
        // Nested commands are joined by apostrophes, and the last one is the innermost. In
        // "LINE'ZOOM" the mark is at 4, so the text from 5 on is "ZOOM". With no mark rfind gives
        // npos, and npos + 1 wraps to 0, which takes the whole string.
        const std::wstring innermost = running.substr(running.rfind(L'\'') + 1);
        for (const wchar_t* array : {L"-ARRAY", L"ARRAY", L"ARRAYCLASSIC"})
            if (kohost::equalsNoCase(innermost, array))
                return;
    }
    KoDbObjectIdArray& recorded = data->pickfirstIds();
    // Emptied before the redirection below, so code called from there does not find the previous
    // picks; the new set is stored at the end.
    recorded.removeAll();
    KoDbObjectIdArray ids = readPickfirst();
    // Picking redirected between a parent and its in-place edit entity; the events the
    // redirection itself causes are not followed.
    // The guard goes however the redirection ends: left by a reactor's throw, no later pick would
    // be followed.
    struct Redirecting {
        bool& guard;
        explicit Redirecting(bool& g) : guard(g) { guard = true; }
        ~Redirecting() { guard = false; }
        Redirecting(const Redirecting&) = delete;
        Redirecting& operator=(const Redirecting&) = delete;
    };
    bool ucsFollows = true;
    // A single pick is tried from the parent to its edit entity first, and the other way round
    // only if that did nothing. After a redirection the set is read again, since ids still holds
    // the old pick.
    if (ids.length() == 1) {
        const Redirecting redirecting(m_pickfirstGuard);
        const KoDbObjectId picked = ids.first();
        if (OxaUiInplaceEditor::selectInplaceEditEntityWhenParentEntityIsSelected(picked) ||
            OxaUiInplaceEditor::selectParentEntityWhenInPlaceEditEntityIsSelected(picked)) {
            ids = readPickfirst();
            // After a redirected single pick the coordinate system stays put if exactly one object
            // is selected.
            ucsFollows = ids.length() != 1;
        }
    } else if (ids.length() > 1) {
        const Redirecting redirecting(m_pickfirstGuard);
        OxaKovaSelSet unused;
        if (OxaUiInplaceEditor::selectInplaceEditEntityWhenParentEntityIsSelected(ids, unused)) {
            ids = readPickfirst();
            // With several picks it is the reverse: the coordinate system follows only if the
            // redirection has narrowed them down to one.
            ucsFollows = ids.length() == 1;
        }
    }
    KoGeMatrix3d ecs;
    // Only the first object is asked, and ecs is used only if that call succeeds.
    if (ucsFollows && !ids.isEmpty() && OxaInplaceEditorUtils::currentInplaceEditEntityEcs(ids.first(), ecs))
        koedSetCurrentUCS(ecs);
    recorded = ids;
    // Outside a prompt for components, a new pick-first set ends their selection.
    if (!OxaGsMarkerInfoMap::isComponentSelectionActive())
        OxaGsMarkerInfoMap::clearSelectedComponentsInfo();
}

void OxaBaseEditorReactor::lispWillStart(const wchar_t* firstLine)
{
    // Set before any return, since commandWillStart and the cleanup check it during every
    // expression, not only the render ones.
    m_lispActive = true;
    if (!isOneOf(firstLine, kRenderExpressions))
        return;
    KoGeVector3d viewdir = readViewdir();
    OxaDocumentDataOxaCore* data = documentData(curDoc());
    if (!data)
        return;
    data->updateKovaMenu();
    // Keeps pickfirstModified from following the set until lispEnded clears the mark.
    data->m_renderActive = true;
    KoGeVector3d dir = ucsToWcs(viewdir);
    // Stored in world coordinates, in the same place a plot uses; lispEnded leaves the values as
    // they are.
    data->m_viewDir[0] = dir.x;
    data->m_viewDir[1] = dir.y;
    data->m_viewDir[2] = dir.z;
}

// Refreshes the menu for the whole expression, which the commands inside it had left alone.
// m_lispActive is reset even if the document has no data.
void OxaBaseEditorReactor::lispEnded()
{
    if (OxaDocumentDataOxaCore* data = documentData(curDoc())) {
        data->updateKovaMenu();
        data->m_renderActive = false;
    }
    m_lispActive = false;
}

void OxaBaseEditorReactor::lispCancelled()
{
    lispEnded();
}

void OxaBaseEditorReactor::modelessOperationEnded(const wchar_t*)
{
    commandEndCallback();
}
