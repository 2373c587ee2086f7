/*
 * Follows the host's document events to keep per-document state in step and to refuse commands
 * that clash with a running edit session. Creation and destruction are passed on to every
 * registered data manager. Deactivation parks the base library's progressive-update state in the
 * document data's m_puBackup, and activation gives it back; slot 0 holds the drawing, slot 1 the
 * results and slot 2 the regenerators. Lock-mode changes refresh tolerances and component
 * highlights, then check the command by its global name and veto it if a session or the drawing's
 * version forbids it.
 */
#include "App/OxaBaseDocumentReactor.h"

#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataMgr.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "App/OxaHostAlive.h"
#include "EditInView/OxaUiEditInViewEditor.h"
#include "InplaceEdit/OxaUiInplaceEditor.h"
#include "KoText.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDbEntity.h"
#include "OxaDispRepMgr.h"
#include "OxaGsMarkerInfoMap.h"
#include "OxaInplaceEditorUtils.h"
#include "Utils/OxauFiles.h"
#include "Utils/OxaKovaSelSet.h"
#include "OxaTol.h"
#include "ap/KoApDocument.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoEdCommandStack.h"

#include <string_view>
#include <vector>
#include "OxaRxClassDecorator.h"

OXACORE_RX_DEFINE(OxaBaseDocumentReactor, KoApDocManagerReactor, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaBaseDocumentReactor(L"OxaBaseDocumentReactor", L"KoApDocManagerReactor", &OxaBaseDocumentReactor::rxInit, &OxaBaseDocumentReactor::desc,
                                       &_hdllInstance, -1, -1);

namespace {

OxaDocumentDataOxaCore* documentData(KoApDocument* doc)
{
    // Null without a hub, a document or its data, so every caller tests the result.
    OxaCoreServices* hub = OxaCoreServices::service();
    return hub && doc ? hub->getDocumentData(doc) : nullptr;
}

bool startsWithNoCase(const OxaRmCString& text, const wchar_t* prefix)
{
    std::wstring_view t(text.GetString());
    std::wstring_view p(prefix);
    // The length test comes first so that a text shorter than the prefix is never compared: "OX"
    // fails against "OXA", while "oxaWall" passes on its first three characters.
    return t.size() >= p.size() && kohost::equalsNoCase(t.substr(0, p.size()), p);
}

bool inplaceEditing(KoApDocument* doc)
{
    return doc && OxaInplaceEditorUtils::isInplaceEditSessionInProgress(doc->database());
}

bool editingInView(KoApDocument* doc)
{
    return doc && OxaEditInViewEditorUtils::isEditInViewEditingSessionActive(doc->database());
}

bool referenceEditing(KoApDocument* doc)
{
    KoApLongTransactionManager* mgr = koapLongTransactionManagerPtr();
    // A non-null transaction id for this document is what counts as reference editing.
    return mgr && !mgr->currentLongTransactionFor(doc).isNull();
}

// Hands a document's parked progressive-update state to the base library to be dropped; the
// state is freed here when the base library is gone already.
void dropParked(OxaDocumentDataOxaCore& data, KoDbDatabase* db)
{
    // The slots are void pointers, so the casts restore the types that the deletes below need to
    // run the right destructors.
    auto* results = static_cast<OxaPuResultMgr*>(data.m_puBackup[1]);
    auto* regens = static_cast<OxaPuRegeneratorMgr*>(data.m_puBackup[2]);
    if (OxaBaseServices* base = OxaBaseServices::service()) {
        base->destroyProgressiveUpdateData(db, results, regens);
    } else {
        delete results;
        delete regens;
    }
    // Cleared so that the freed state can be neither restored nor dropped a second time; empty
    // slots also make a later drop harmless for the deletes.
    for (void*& p : data.m_puBackup)
        p = nullptr;
}

// The user is told why, once; the caller then refuses the lock.
void tellRefusal(unsigned number, const OxaRmCString& globalName)
{
    OxaRmCString text;
    text.FormatMessage(GetOxaCoreAppName(), number, globalName.GetString());
    Oxa::alertBox(text.GetString());
}

// What the running in-place edit session itself refuses: leaving or writing the drawing, or
// a restricted command on a pick-first set holding the session's objects. Shows the refusal.
bool refusedByInplaceSession(KoDbDatabase* db, const OxaRmCString& globalName)
{
    int status = 0;
    // The status grades the refusal: 1 refuses outright, another non-zero value refuses only when
    // the pick-first set holds objects of the session, and 0 lets the command pass.
    if (!OxaInplaceEditorUtils::invalidCommandInInPlaceEditMode(db, globalName.GetString(), status))
        return false;
    OxaKovaSelSet implied;
    const bool took = implied.impliedSelect() == OxaKovaSelSet::kSelected;
    if (status == 1) {
        // Compares exact upper case, as ensureGlobalCommandName delivers for commands it finds.
        // Leaving the drawing is reported with the file's name instead of the command's.
        if (globalName == L"CLOSE" || globalName == L"QUIT") {
            OxaRmCString file;
            Oxau::getDwgFileName(db, file);
            tellRefusal(11766, file);
        } else {
            tellRefusal(11768, globalName);
        }
        return true;
    }
    KoDbObjectIdArray picked;
    if (took)
        implied.asArray(picked);
    if (status != 0 && took && OxaInplaceEditorUtils::selectionSetHasEntitiesFromInPlaceEditSession(db, picked)) {
        tellRefusal(11769, globalName);
        return true;
    }
    return false;
}

} // namespace

void highlightSubComponentsIfSelected(KoApDocument* doc, const OxaRmCString& cmdName)
{
    const std::wstring_view name(cmdName.GetString());
    const bool gripEdit = name == L"#GRIP_EDIT";
    // Any other command returns here, before the document data is looked up.
    if (!gripEdit && name != L"#PARTIALREGEN" && name != L"#PPGETKOVAINPUT")
        return;
    OxaDocumentDataOxaCore* data = documentData(doc);
    if (!data || data->pickfirstIds().isEmpty())
        return;
    // Only the first picked object is considered, even when several are selected.
    const KoDbObjectId id = data->pickfirstIds()[0];
    const OxaGsMarkerInfoTree* tree = OxaGsMarkerInfoMap::gsMarkerInfoTreeForObjectId(id, false);
    // Without selected components the host's whole-object highlight is left as it is.
    if (!tree || !tree->areComponentsSelected())
        return;
    KoDbObjectPointer<OxaDbEntity> entity(id, KoDb::kForRead);
    if (entity.openStatus() != Kova::eOk)
        return;
    std::vector<KoGsMarker> markers;
    entity->getSelectedComponentGsMarkersForHighligting(markers);
    // The host's own highlight of the whole object would hide which components are selected.
    if (!gripEdit)
        entity->highlight(KoDbFullSubentPath(), false);
    entity->unhighlight(KoDbFullSubentPath(), false);
    entity->highlightGsMarkers(markers);
}

OxaBaseDocumentReactor::OxaBaseDocumentReactor()
{
    kodocManager()->addReactor(this);
}

OxaBaseDocumentReactor::~OxaBaseDocumentReactor()
{
    // The documents' data outlives the reactor that parked their state.
    if (OxaDocumentDataMgr* mgr = OxaDocumentDataMgrDictionary::getMgr(GetOxaCoreAppName())) {
        std::vector<OxaDocumentData*> packets;
        mgr->getAllDocumentData(packets);
        // The managers may hold data of other kinds; the cast leaves those out.
        for (OxaDocumentData* p : packets)
            if (OxaDocumentDataOxaCore* data = OxaDocumentDataOxaCore::cast(p))
                dropParked(*data, static_cast<KoDbDatabase*>(data->m_puBackup[0]));
    }
    // The document manager is not touched once the host is gone.
    if (OxaCore::hostAlive())
        kodocManager()->removeReactor(this);
}

void OxaBaseDocumentReactor::documentCreated(KoApDocument* doc)
{
    std::vector<OxaDocumentDataMgr*> mgrs;
    OxaDocumentDataMgrDictionary::getMgrs(mgrs);
    // Every manager in the dictionary is told, not just this module's.
    for (OxaDocumentDataMgr* mgr : mgrs)
        mgr->documentCreated(doc);
}

void OxaBaseDocumentReactor::documentToBeDestroyed(KoApDocument* doc)
{
    // The parked state goes before the data that holds it.
    if (OxaDocumentDataOxaCore* data = documentData(doc)) {
        // The dialogs are hidden while the document's data can still be reached; the managers are
        // told of the destruction at the end.
        if (inplaceEditing(doc))
            data->hideInPlaceEditModelessDialog();
        if (editingInView(doc))
            data->hideEditInViewModelessDialog();
        dropParked(*data, doc->database());
    }
    std::vector<OxaDocumentDataMgr*> mgrs;
    OxaDocumentDataMgrDictionary::getMgrs(mgrs);
    for (OxaDocumentDataMgr* mgr : mgrs)
        mgr->documentToBeDestroyed(doc);
}

void OxaBaseDocumentReactor::documentToBeActivated(KoApDocument* doc)
{
    OxaDocumentDataOxaCore* data = documentData(doc);
    if (data && editingInView(doc))
        data->showEditInViewModelessDialog();
}

void OxaBaseDocumentReactor::documentToBeDeactivated(KoApDocument* doc)
{
    OxaDocumentDataOxaCore* data = documentData(doc);
    OxaBaseServices* base = OxaBaseServices::service();
    if (!data)
        return;
    // The dialogs are hidden before the test for the base library, so this happens even without
    // it.
    if (inplaceEditing(doc))
        data->hideInPlaceEditModelessDialog();
    if (editingInView(doc))
        data->hideEditInViewModelessDialog();
    if (!base)
        return;
    // Parked once: a second deactivation without an activation keeps what is parked.
    if (data->m_puBackup[0])
        return;
    OxaPuResultMgr* results = nullptr;
    OxaPuRegeneratorMgr* regens = nullptr;
    base->backupProgressiveUpdateData(doc->database(), results, regens);
    // Slot 0 doubles as the flag for "parked", tested above and cleared again by
    // documentActivated.
    data->m_puBackup[0] = doc->database();
    data->m_puBackup[1] = results;
    data->m_puBackup[2] = regens;
}

void OxaBaseDocumentReactor::documentActivated(KoApDocument* doc)
{
    OxaDocumentDataOxaCore* data = documentData(doc);
    if (!data)
        return;
    data->updateKovaMenu();
    Oxa::setGlobalTolerancesBasedOnDatabaseUnits(doc->database());
    // On a first activation nothing is parked and all three stored pointers go in as null.
    // Otherwise the parked drawing is passed beside the document's current one.
    if (OxaBaseServices* base = OxaBaseServices::service())
        base->restoreProgressiveUpdateData(static_cast<KoDbDatabase*>(data->m_puBackup[0]), doc->database(),
                                           static_cast<OxaPuResultMgr*>(data->m_puBackup[1]),
                                           static_cast<OxaPuRegeneratorMgr*>(data->m_puBackup[2]));
    // Ownership has gone back with the restore; the empty slot 0 lets the next deactivation park
    // afresh.
    for (void*& p : data->m_puBackup)
        p = nullptr;
}

void OxaBaseDocumentReactor::documentLockModeWillChange(KoApDocument* doc, KoAp::DocLockMode,
                                                        KoAp::DocLockMode, KoAp::DocLockMode, const wchar_t*)
{
    OxaBaseServices* base = OxaBaseServices::service();
    // Without a base library or document the manager is null and no cache is cleaned.
    if (OxaDispRepMgr* disp = base && doc ? base->dispRepMgr(doc->database()) : nullptr)
        disp->cleanCaches(true);
}

void OxaBaseDocumentReactor::documentLockModeChanged(KoApDocument* doc, KoAp::DocLockMode myPreviousMode,
                                                     KoAp::DocLockMode myCurrentMode, KoAp::DocLockMode,
                                                     const wchar_t* globalCmdName)
{
    if (!doc)
        return;
    Oxa::setGlobalTolerancesBasedOnDatabaseUnits(doc->database());
    // Must precede the test for "#" below, because the names it reacts to, such as #GRIP_EDIT,
    // start with that character.
    highlightSubComponentsIfSelected(doc, OxaRmCString(globalCmdName ? globalCmdName : L""));
    if (!globalCmdName || !*globalCmdName || globalCmdName[0] == L'#')
        return;
    const bool inplace = inplaceEditing(doc);
    const bool refEdit = referenceEditing(doc);
    OxaRmCString globalName;
    ensureGlobalCommandName(globalCmdName, globalName);
    // A command takes the write lock.
    if (myPreviousMode == KoAp::kNotLocked && myCurrentMode == KoAp::kWrite) {
        // Case is ignored because a name the command stack does not know keeps the spelling it
        // came with.
        if (Oxa::isDwgFutureVersion(doc->database()) &&
            (startsWithNoCase(globalName, L"OXA") || startsWithNoCase(globalName, L"-OXA"))) {
            Oxa::displayFutureVersionError();
            veto();
            return;
        }
        if (OxaUiInplaceEditor::isInvalidInPlaceEditCommand(inplace || refEdit, globalName.GetString())) {
            // The in-place session takes precedence: with both sessions running the message is
            // 11768, with reference editing alone 11913, with neither 11914.
            tellRefusal(inplace ? 11768 : refEdit ? 11913 : 11914, globalName);
            veto();
            return;
        }
        // Reached only by commands the general test let through; the helper has already shown its
        // message when it returns true.
        if (inplace && refusedByInplaceSession(doc->database(), globalName)) {
            veto();
            return;
        }
    }
    // Stands outside the lock test above, so it applies to any mode change that carries a command
    // name.
    if (editingInView(doc) && OxaUiEditInViewEditor::isInvalidEditInViewCommand(globalName.GetString())) {
        tellRefusal(11952, globalName);
        veto();
    }
}

void OxaBaseDocumentReactor::ensureGlobalCommandName(const wchar_t* cmdName, OxaRmCString& globalName)
{
    globalName = L"";
    // Such input is not looked up as a command and leaves the name empty, so it matches no prefix
    // or command name in the checks.
    if (!cmdName || cmdName[0] == L'(' || cmdName[0] == L'!')
        return;
    KoEdCommandStack* stack = koedCommandStack();
    // The global name is tried first, so a local name equal to some global one resolves to the
    // global command.
    KoEdCommand* cmd = stack ? stack->lookupGlobalCmd(cmdName) : nullptr;
    if (!cmd && stack)
        cmd = stack->lookupLocalCmd(cmdName);
    if (!cmd) {
        globalName = cmdName;
        return;
    }
    // A local name thus ends up as its command's global name in upper case, the form the session
    // checks compare with.
    globalName = kohost::toUpper(cmd->globalName()).c_str();
}
