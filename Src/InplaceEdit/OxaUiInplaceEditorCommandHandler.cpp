#include "InplaceEdit/OxaUiInplaceEditorCommandHandler.h"

#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "App/OxaStyleRegister.h"
#include "InplaceEdit/OxaInplaceEditSupport.h"
#include "InplaceEdit/OxaUiInplaceEditor.h"
#include "OxaAssert.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDbDispRepSet.h"
#include "OxaDbInplaceEditor.h"
#include "OxaEditState.h"
#include "OxaInplaceEditorUtils.h"
#include "OxaNolServicesArch.h"
#include "OxaObjRelGraph.h"
#include "Utils/OxauDocuments.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbEntity.h"
#include "db/KoDbLongTransaction.h"
#include "db/KoDbObjectPointer.h"
#include "ed/jig/KoEdView.h"
#include "ed/select/KoEdSelection.h"
#include "osx/CMenu.h"

using namespace OxaInplaceEdit;

namespace {

OxaNolServicesArch* archServices()
{
    OxaBaseServices* base = OxaBaseServices::service();
    return base ? base->nolServicesArch() : nullptr;
}

void showStyles(const KoDbObjectIdArray& styles, bool visible)
{
    OxaStyleRegister* styleRegister = styles.isEmpty() ? nullptr : OxaStyleRegister::instance();
    if (!styleRegister)
        return;
    for (const KoDbObjectId& id : styles)
        styleRegister->setVisibleInStyleMgr(id, visible);
}

} // namespace

OxaUiInplaceEditorCommandHandler::~OxaUiInplaceEditorCommandHandler()
{
    delete params;
    delete newEditor;
}

bool OxaUiInplaceEditorCommandHandler::go()
{
    if (operation == kStart) {
        OxaNolServicesArch* arch = archServices();
        if (arch)
            arch->inplaceEditStart(entityId);
        if (preInplaceEditStartOperations()) {
            if (intermediateInplaceEditStartOperations()) {
                if (postInplaceEditStartOperations())
                    return true;
                extraPostCancelAndCloseOperations();
            }
            // Whichever part failed, the session the first part attached must not stay behind.
            abandonFailedStart();
        }
        if (arch)
            arch->inplaceEditStartFailed(entityId, 0);
        return false;
    }
    if (operation == kCancelAndClose)
        return cancelAndClose();
    if (saveAll || operation == kSaveAllAndClose)
        return saveAllAndClose();
    if (operation == kSaveSingle)
        return saveSingle();
    return true;
}

bool OxaUiInplaceEditorCommandHandler::cleanUpAfterFailureToStartInPlaceEditOperation()
{
    return extraPostCancelAndCloseOperations();
}

bool OxaUiInplaceEditorCommandHandler::preInplaceEditStartOperations()
{
    if (!newEditor || entityId.isNull())
        return false;
    if (OxaInplaceEditorUtils::isInplaceEditSessionInProgress(entityId)) {
        Oxa::koutPrintf(GetOxaCoreAppName(), 23532);
        return false;
    }
    if (!extraPreInplaceEditStartOperations())
        return false;
    KoDbObjectPointer<KoDbEntity> parent(entityId, KoDb::kForWrite);
    if (parent.openStatus() != Kova::eOk)
        return false;
    newEditor->setEntityId(entityId);
    if (OxaInplaceEditorUtils::addEditorToExtentionDictionaryAndClose(parent.object(), newEditor, editorId) !=
        Kova::eOk)
        return false;
    newEditor = nullptr;
    return true;
}

bool OxaUiInplaceEditorCommandHandler::postInplaceEditStartOperations()
{
    KoDbObjectIdArray checkOut, entities, hidden;
    const KoRxClass* componentClass = nullptr;
    const KoRxClass* parentClass = nullptr;
    {
        KoDbObjectPointer<OxaDbInplaceEditor> editor(editorId, KoDb::kForWrite);
        if (editor.openStatus() != Kova::eOk)
            return false;
        if (editor->startInplaceEditOperation() != 0 || editor->inplaceEditorComponentCount() < 1) {
            editor.close();
            extraPreCancelAndCloseOperations();
            KoDbObjectPointer<KoDbEntity> parent(entityId, KoDb::kForWrite);
            if (parent.openStatus() == Kova::eOk)
                OxaInplaceEditorUtils::removeEditorFromExtentionDictionary(parent.object());
            return false;
        }
        KoDbObjectPointer<KoDbEntity> parent(entityId, KoDb::kForWrite);
        if (parent.openStatus() != Kova::eOk)
            return false;
        checkOut.append(KoDbObjectId());
        editor->getInplaceEditEntities(entities);
        checkOut.append(entities);
        editor->getHiddenStyles(hidden);
        if (editStateMode == kParentEditState && !checkOut.contains(entityId))
            checkOut.append(entityId);
        componentClass = editor->componentEditStateClass();
        parentClass = editor->parentEditStateClass();
        OxaUiInplaceEditor::registerInplaceEditorMessagingObjects(parent.object(), editor.object(),
                                                                  registerEditorMessaging);
        turnInplaceEditEntityDisplayRepsOn(checkOut[1]);
        KoGeMatrix3d ucs;
        koedGetCurrentUCS(ucs);
        editor->setOldUcsMatrix(ucs);
        editor.close();
        OxaInplaceEditorUtils::addInplaceEditorToEntity(parent.object(), editorId);
    }
    if (useEntityUcs) {
        KoDbObjectPointer<KoDbEntity> first(entities.first(), KoDb::kForRead);
        if (first.openStatus() == Kova::eOk) {
            KoGeMatrix3d ecs;
            first->getEcs(ecs);
            koedSetCurrentUCS(ecs);
        }
    }
    if (useLongTransaction) {
        KoDbObjectPointer<OxaDbInplaceEditor> editor(editorId, KoDb::kForWrite);
        if (editor.openStatus() != Kova::eOk)
            return false;
        editor->preCheckOutOperations();
        // The list's leading slot is empty: the host checks out objects, not empty ids.
        KoDbObjectIdArray objects;
        for (const KoDbObjectId& id : checkOut)
            if (!id.isNull())
                objects.append(id);
        KoDbObjectId transaction;
        if (Oxau::startLongTransaction(objects, transaction) != Kova::eOk)
            return false;
        editor->setLongtransactionId(transaction);
    } else if (OxaNolServicesArch* arch = archServices()) {
        arch->inplaceEditStartedWithoutLongTransaction(entityId);
    }
    if (editStateMode == kComponentEditStates)
        registerEditStates(componentClass, entities);
    else if (editStateMode == kParentEditState)
        registerParentEntityEditState(parentClass, entityId);
    showStyles(hidden, false);
    if (editStateMode != kNoEditStates) {
        clearPickfirst();
        setPickfirst(KoDbObjectIdArray({editStateMode == kComponentEditStates ? entities.first() : entityId}));
    }
    KoApDocument* doc = nullptr;
    if (OxaDocumentDataOxaCore* data = documentDataOf(entityId.database(), &doc)) {
        data->registerInplaceEditSelectionReactor(doc);
        OxaUiInplaceEditor::setEIPInProgress(true, data);
    }
    return true;
}

// Undoes what a failed start left: the message objects, the record of a running session, the
// coordinate system and the session object itself with its entities.
void OxaUiInplaceEditorCommandHandler::abandonFailedStart()
{
    KoDbObjectId attached;
    if (!OxaInplaceEditorUtils::currentInplaceEditorId(entityId, attached))
        return;
    {
        KoDbObjectPointer<KoDbEntity> parent(entityId, KoDb::kForRead);
        KoDbObjectPointer<OxaDbInplaceEditor> editor(attached, KoDb::kForWrite);
        if (parent.openStatus() != Kova::eOk || editor.openStatus() != Kova::eOk)
            return;
        OxaUiInplaceEditor::unRegisterInplaceEditorMessagingObjects(parent.object(), editor.object());
        if (OxaInplaceEditorUtils::handleInplaceEditorMapOperation(entityId, attached, false) == Kova::eOk)
            koedSetCurrentUCS(editor->oldUcsMatrix());
        editor->discardChanges();
    }
    KoDbObjectPointer<KoDbEntity> parent(entityId, KoDb::kForWrite);
    if (parent.openStatus() == Kova::eOk)
        OxaInplaceEditorUtils::removeEditorFromExtentionDictionary(parent.object());
}

// The parent's running session becomes editorId; false (after telling the user) without one.
bool OxaUiInplaceEditorCommandHandler::findRunningSession()
{
    KoDbObjectId current;
    if (!OxaInplaceEditorUtils::isInplaceEditSessionInProgress(entityId) ||
        !OxaInplaceEditorUtils::currentInplaceEditorId(entityId, current)) {
        Oxa::koutPrintf(GetOxaCoreAppName(), 23533);
        return false;
    }
    editorId = current;
    return true;
}

bool OxaUiInplaceEditorCommandHandler::cancelAndClose() { return closeSession(false); }

bool OxaUiInplaceEditorCommandHandler::saveAllAndClose() { return closeSession(true); }

// Without the architectural services a session still closes; only their notifications are
// skipped (a session could otherwise never be closed where they are missing).
bool OxaUiInplaceEditorCommandHandler::closeSession(bool save)
{
    OxaNolServicesArch* arch = archServices();
    if (!findRunningSession())
        return false;
    if (save ? !(setParams() && extraPreSaveAndCloseOperations()) : !extraPreCancelAndCloseOperations())
        return false;
    KoDbObjectIdArray entities, hidden, newProfiles, userProfiles;
    KoGeMatrix3d ucs;
    KoDbObjectId transaction;
    {
        KoDbObjectPointer<OxaDbInplaceEditor> editor(editorId, KoDb::kForWrite);
        KoDbObjectPointer<KoDbEntity> parent(entityId, KoDb::kForWrite);
        if (editor.openStatus() != Kova::eOk || parent.openStatus() != Kova::eOk)
            return false;
        OxaUiInplaceEditor::unRegisterInplaceEditorMessagingObjects(parent.object(), editor.object());
        parent.close();
        editor->getInplaceEditEntities(entities);
        ucs = editor->oldUcsMatrix();
        editor->getHiddenStyles(hidden);
        if (save) {
            if (arch)
                arch->inplaceEditBeforeSave(entityId);
            if (editor->saveAllChanges(params) != 0)
                hidden.setLogicalLength(0);
            if (arch)
                arch->inplaceEditAfterSave(entityId);
        } else if (editor->discardChanges() != 0) {
            hidden.setLogicalLength(0);
        }
        if (editStateMode == kComponentEditStates)
            unRegisterEditStates(entities);
        else if (editStateMode == kParentEditState)
            unRegisterParentEntityEditState(entityId);
        transaction = editor->longTransactionId();
        if (const OxaDbProfileDefEditor* profiles = OxaDbProfileDefEditor::cast(editor.object())) {
            profiles->getNewProfiles(newProfiles);
            if (!save)
                profiles->getUserDefinedProfiles(userProfiles);
        }
    }
    {
        KoDbObjectPointer<KoDbEntity> parent(entityId, KoDb::kForWrite);
        if (parent.openStatus() != Kova::eOk)
            return false;
        OxaInplaceEditorUtils::deleteInplaceEditorFromEntity(parent.object());
        OxaInplaceEditorUtils::removeEditorFromExtentionDictionary(parent.object());
    }
    clearPickfirst();
    if (!save || useEntityUcs)
        koedSetCurrentUCS(ucs);
    // A long transaction that does not end keeps the edited objects checked out: neither saved
    // nor discarded, which the close must not report as done.
    bool ended = true;
    if (!transaction.isNull()) {
        if (save) {
            restoreDrawOrder(transaction);
            OxaAssertSuspend quiet;
            ended = Oxau::endLongTransaction(transaction) == Kova::eOk;
        } else {
            OxaAssertSuspend quiet;
            clearPickfirst();
            restoreDrawOrder(transaction);
            ended = Oxau::endLongTransaction(transaction) == Kova::eOk;
        }
    } else if (arch) {
        arch->inplaceEditClosedWithoutLongTransaction(entityId);
    }
    showStyles(hidden, true);
    const bool finished = save ? extraPostSaveAndCloseOperations() : extraPostCancelAndCloseOperations();
    // The session is gone whatever the command's last step answered: nothing may keep
    // filtering selections or flag a session in progress.
    KoDbDatabase* db = entityId.database();
    OxaInplaceEditorUtils::purgeInplaceEditProfiles(db, newProfiles);
    OxaInplaceEditorUtils::purgeInplaceEditProfiles(db, userProfiles);
    if (OxaDocumentDataOxaCore* data = documentDataOf(db)) {
        data->unRegisterInplaceEditSelectionReactor();
        OxaUiInplaceEditor::setEIPInProgress(false, data);
    }
    if (arch)
        arch->inplaceEditClosed(entityId);
    return finished && ended;
}

bool OxaUiInplaceEditorCommandHandler::saveSingle()
{
    if (!findRunningSession())
        return false;
    if (!setParams())
        return false;
    KoDbObjectPointer<OxaDbInplaceEditor> editor(editorId, KoDb::kForWrite);
    if (editor.openStatus() != Kova::eOk)
        return false;
    KoDbObjectIdArray before, after;
    editor->getHiddenStyles(before);
    if (editor->saveComponent(componentIndex, params) != 0)
        return false;
    editor->getHiddenStyles(after);
    KoDbObjectIdArray added;
    for (const KoDbObjectId& id : after)
        if (!before.contains(id))
            added.append(id);
    showStyles(added, false);
    return true;
}

void OxaUiInplaceEditorCommandHandler::restoreDrawOrder(const KoDbObjectId& longTransactionId)
{
    KoDbObjectPointer<KoDbLongTransaction> transaction(longTransactionId, KoDb::kForRead);
    if (transaction.openStatus() != Kova::eOk)
        return;
    KoDbObjectPointer<KoDbBlockTableRecord> block(transaction->destinationBlock(), KoDb::kForRead);
    if (block.openStatus() != Kova::eOk)
        return;
    KoDbObjectPointer<KoDbDictionary> dict(block->extensionDictionary(), KoDb::kForWrite);
    // Without a saved draw order the block keeps the one it has rather than losing it.
    if (dict.openStatus() != Kova::eOk || !dict->has(L"KOVA_REFEDIT"))
        return;
    KoDbObjectId replaced;
    if (dict->remove(L"KOVA_SORTENTS", replaced) == Kova::eOk) {
        KoDbObjectPointer<KoDbObject> old(replaced, KoDb::kForWrite);
        if (old.openStatus() == Kova::eOk)
            old->erase();
    }
    dict->setName(L"KOVA_REFEDIT", L"KOVA_SORTENTS");
}

void OxaUiInplaceEditorCommandHandler::registerEditStates(const KoRxClass* cls, const KoDbObjectIdArray& ids)
{
    for (const KoDbObjectId& id : ids)
        OxaEditState::registerNewState(cls, id);
}

void OxaUiInplaceEditorCommandHandler::registerParentEntityEditState(const KoRxClass* cls, const KoDbObjectId& id)
{
    OxaEditState::registerNewState(cls, id);
}

void OxaUiInplaceEditorCommandHandler::unRegisterEditStates(const KoDbObjectIdArray& ids)
{
    if (OxaEditStateManager* states = OxaEditStateManager::instance())
        for (const KoDbObjectId& id : ids)
            states->unregisterState(id);
}

void OxaUiInplaceEditorCommandHandler::unRegisterParentEntityEditState(const KoDbObjectId& id)
{
    if (OxaEditStateManager* states = OxaEditStateManager::instance())
        states->unregisterState(id);
}

void OxaUiInplaceEditorCommandHandler::turnInplaceEditEntityDisplayRepsOn(const KoDbObjectId& id)
{
    {
        KoDbObjectPointer<OxaDbEditInPlaceProfile> profile(id, KoDb::kForRead);
        if (profile.openStatus() != Kova::eOk)
            return;
    }
    OxaBaseServices* base = OxaBaseServices::service();
    OxaObjRelGraph* graph = base ? base->objRelGraph(id.database()) : nullptr;
    if (!graph)
        return;
    KoDbObjectIdArray reps, sets;
    graph->getObjectsOfType(OxaDbDispRepEditInPlaceProfile::desc(), reps);
    graph->getObjectsOfType(OxaDbDispRepSet::desc(), sets);
    for (const KoDbObjectId& setId : sets) {
        KoDbObjectPointer<OxaDbDispRepSet> set(setId, KoDb::kForWrite);
        if (set.openStatus() != Kova::eOk)
            continue;
        for (const KoDbObjectId& rep : reps)
            if (!set->findView(rep))
                set->appendView(rep);
    }
}

void OxaUiInplaceEditorCommandHandler::handleInplaceEditMenuOperations(CMenu* menu, const KoDbObjectId& id, bool show,
                                                                      unsigned int itemId)
{
    if (!menu)
        return;
    if (!show) {
        menu->RemoveMenu(itemId, 0);
        return;
    }
    KoApDocument* doc = id.database() ? kodocManager()->document(id.database()) : nullptr;
    KoApLongTransactionManager* transactions = koapLongTransactionManagerPtr();
    const bool refEditing = doc && transactions && !transactions->currentLongTransactionFor(doc).isNull();
    if (OxaInplaceEditorUtils::isInplaceEditSessionInProgress(id) || refEditing)
        menu->EnableMenuItem(itemId, 1);
}
