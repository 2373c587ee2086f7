#include "InplaceEdit/OxaUiInplaceEditor.h"

#include "App/OxaAppHul.h"
#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "Cmd/OxaUiCmd.h"
#include "Cmd/OxaUiCmdMgr.h"
#include "InplaceEdit/OxaInplaceEditSupport.h"
#include "InplaceEdit/OxaMsgObjInplaceEditor.h"
#include "OxaAppDictionary.h"
#include "OxaAppNol.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDbInplaceEditor.h"
#include "OxaEditState.h"
#include "OxaInplaceEditorUtils.h"
#include "OxaObjRelGraph.h"
#include "Utils/OxauDocuments.h"
#include "Utils/OxauValueText.h"
#include "Utils/OxauVariables.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbEntity.h"
#include "db/KoDbEntityChain.h"
#include "db/KoDbObjectPointer.h"
#include "ed/jig/KoEdView.h"
#include "ed/select/KoEdSelection.h"

#include <vector>

using namespace OxaInplaceEdit;

namespace {

bool hasMsgObjects(OxaObjRelGraph* graph, const KoDbObjectId& id)
{
    std::vector<OxaMsgObject*> msgs;
    graph->getAllOxaMsgObjectReferences(id, msgs);
    return !msgs.empty();
}

// Unregisters and deletes every message object on the object; false when it had none.
bool dropMsgObjects(OxaObjRelGraph* graph, const KoDbObjectId& id)
{
    std::vector<OxaMsgObject*> msgs;
    graph->getAllOxaMsgObjectReferences(id, msgs);
    for (OxaMsgObject* msg : msgs)
        if (graph->unRegisterMsgObject(id, msg) == Kova::eOk)
            delete msg;
    return !msgs.empty();
}

// The pick-first set becomes the object alone; it stays empty (and that counts as a change)
// when the object has no entity name.
bool redirectPickfirstTo(const KoDbObjectId& id)
{
    clearPickfirst();
    kods_name ename;
    if (Oxa::objIdToEname(id, ename) != Kova::eOk)
        return true;
    return setPickfirst(KoDbObjectIdArray({id}));
}

} // namespace

void OxaUiInplaceEditor::setEIPInProgress(bool on, OxaDocumentDataOxaCore* data)
{
    Oxau::setRxVariable(L"OXAEIPINPROGRESS", on ? 1 : 0, GetOxaCoreApp());
    if (koedGetKeepPickfirstSelectionSet())
        koedSetKeepPickfirstSelectionSet(false);
    // Without the document's data there is no window to show or hide.
    if (data && !Oxau::isRibbonVisible()) {
        if (on)
            data->showInPlaceEditModelessDialog();
        else
            data->hideInPlaceEditModelessDialog();
    }
}

bool OxaUiInplaceEditor::isInvalidInPlaceEditCommand(bool active, const wchar_t* globalName)
{
    if (!globalName)
        return false;
    for (OxaAppNol* app : OxaAppDictionary::getApps()) {
        OxaAppHul* core = OxaAppHul::cast(app);
        bool invalid = false;
        if (core && core->isInvalidInPlaceEditCommand(globalName, active, invalid))
            return invalid;
    }
    return false;
}

bool OxaUiInplaceEditor::isInvalidInPlaceEditCommand(KoDbDatabase* db, const wchar_t* globalName)
{
    return isInvalidInPlaceEditCommand(OxaInplaceEditorUtils::isInplaceEditSessionInProgress(db), globalName);
}

bool OxaUiInplaceEditor::selectInplaceEditEntityWhenParentEntityIsSelected(const KoDbObjectId& id)
{
    KoDbObjectId editorId;
    KoDbObjectIdArray entities;
    if (!OxaInplaceEditorUtils::currentInplaceEditorId(id, editorId) || !selectedComponents(editorId, entities))
        return false;
    return redirectPickfirstTo(entities.first());
}

bool OxaUiInplaceEditor::selectParentEntityWhenInPlaceEditEntityIsSelected(const KoDbObjectId& id)
{
    const KoDbObjectId editorId = OxaInplaceEditorUtils::inplaceEditorIdForInplaceEditEntityId(id);
    if (editorId.isNull())
        return false;
    {
        KoDbObjectPointer<OxaDbInplaceEditor> editor(editorId, KoDb::kForRead);
        if (editor.openStatus() != Kova::eOk || editor->selectsComponents())
            return false;
    }
    const KoDbObjectId parentId = OxaInplaceEditorUtils::parentEntityIdForInplaceEditorId(editorId);
    if (parentId.isNull())
        return false;
    return redirectPickfirstTo(parentId);
}

bool OxaUiInplaceEditor::selectInplaceEditEntityWhenParentEntityIsSelected(const KoDbObjectIdArray& ids,
                                                                          OxaKovaSelSet&)
{
    if (ids.isEmpty())
        return false;
    const KoDbObjectId parentId = OxaInplaceEditorUtils::entityIdInInPlaceEditMode(ids.first().database());
    if (parentId.isNull() || !ids.contains(parentId))
        return false;
    KoDbObjectId editorId;
    KoDbObjectIdArray entities;
    if (!OxaInplaceEditorUtils::currentInplaceEditorId(parentId, editorId) || !selectedComponents(editorId, entities))
        return false;
    clearPickfirst();
    KoDbObjectIdArray picked;
    for (const KoDbObjectId& id : ids)
        if (id != parentId)
            picked.append(id);
    if (!ids.contains(entities.first()))
        picked.append(entities.first());
    return setPickfirst(picked);
}

void OxaUiInplaceEditor::handleInplaceEditEntityErase(const KoDbObjectId& parentId, const KoDbObjectId& entityId)
{
    KoDbObjectId editorId;
    if (!OxaInplaceEditorUtils::currentInplaceEditorId(parentId, editorId))
        return;
    const KoRxClass* editorClass = nullptr;
    const KoRxClass* parentClass = nullptr;
    {
        KoDbObjectPointer<KoDbEntity> parent(parentId, KoDb::kForWrite);
        if (parent.openStatus() != Kova::eOk)
            return;
        KoDbObjectPointer<OxaDbInplaceEditor> editor(editorId, KoDb::kForWrite);
        if (editor.openStatus() != Kova::eOk)
            return;
        editorClass = editor->isA();
        parentClass = parent->isA();
        editor->setEntity(parent.object());
        const int es = editor->inplaceEditEntityErased(entityId);
        editor->setEntity(nullptr);
        if (es != 0)
            return;
    }
    OxaCoreServices* hub = OxaCoreServices::service();
    if (OxaUiCmdMgr* mgr = hub ? hub->cmdMgr() : nullptr)
        mgr->onInplaceEditingCommand(editorClass, parentClass, kInplaceEditEntityErased, entityId, editorId, parentId);
}

void OxaUiInplaceEditor::closeInplaceEditOperationOnParentEntityErase(const KoDbObjectId& parentId)
{
    KoDbDatabase* db = parentId.database();
    const OxaInplaceEditorUtils::EditorMap* editors = OxaInplaceEditorUtils::getInplaceEditorMap(db);
    if (!editors)
        return;
    auto found = editors->find(parentId);
    if (found == editors->end()) {
        Oxa::koutPrintf(GetOxaCoreAppName(), 11771);
        return;
    }
    const KoDbObjectId editorId = found->second;
    KoDbObjectIdArray newProfiles, userProfiles, entities;
    KoGeMatrix3d ucs;
    KoDbObjectId transaction;
    {
        // The session object went with its parent's extension dictionary.
        KoDbObjectPointer<OxaDbInplaceEditor> editor(editorId, KoDb::kForRead, true);
        if (editor.openStatus() != Kova::eOk)
            return;
        if (const OxaDbProfileDefEditor* profiles = OxaDbProfileDefEditor::cast(editor.object())) {
            profiles->getNewProfiles(newProfiles);
            profiles->getUserDefinedProfiles(userProfiles);
        }
        editor->getInplaceEditEntities(entities);
        ucs = editor->oldUcsMatrix();
        transaction = editor->longTransactionId();
    }
    OxaInplaceEditorUtils::handleInplaceEditorMapOperation(parentId, editorId, false);
    // Nothing is edited any more; an undo of the erasure gives the states back.
    if (OxaEditStateManager* states = OxaEditStateManager::instance()) {
        states->unregisterState(parentId);
        for (const KoDbObjectId& id : entities)
            states->unregisterState(id);
    }
    if (!transaction.isNull())
        Oxau::endLongTransaction(transaction);
    koedSetCurrentUCS(ucs);
    // Those the running command erases anyway stay its business.
    KoDbObjectIdArray erasing;
    if (koedGetCurrentSelectionSet(erasing) == Kova::eOk)
        for (const KoDbObjectId& id : erasing)
            entities.remove(id);
    OxaUiCmd().eraseConvertedEntities(entities);
    OxaInplaceEditorUtils::purgeInplaceEditProfiles(db, newProfiles);
    OxaInplaceEditorUtils::purgeInplaceEditProfiles(db, userProfiles);
    if (OxaDocumentDataOxaCore* data = documentDataOf(db)) {
        data->unRegisterInplaceEditSelectionReactor();
        setEIPInProgress(false, data);
    }
}

void OxaUiInplaceEditor::registerInplaceEditorMessagingObjects(KoDbEntity* parent, const OxaDbInplaceEditor* editor,
                                                               bool all)
{
    OxaObjRelGraph* graph = parent ? objRelGraphOf(parent->database()) : nullptr;
    if (!graph || !editor)
        return;
    if (!hasMsgObjects(graph, parent->objectId()))
        graph->registerMsgObject(parent->objectId(), new OxaMsgObjInplaceEditorParentEntity);
    if (!all)
        return;
    if (!hasMsgObjects(graph, editor->objectId()))
        graph->registerMsgObject(editor->objectId(), new OxaMsgObjInplaceEditor);
    KoDbObjectIdArray entities;
    editor->getInplaceEditEntities(entities);
    for (const KoDbObjectId& id : entities) {
        KoDbObjectPointer<KoDbObject> entity(id, KoDb::kForRead);
        if (entity.openStatus() == Kova::eOk && !hasMsgObjects(graph, id))
            graph->registerMsgObject(id, new OxaMsgObjInplaceEditorComponent);
    }
}

void OxaUiInplaceEditor::unRegisterInplaceEditorMessagingObjects(KoDbEntity* parent, const OxaDbInplaceEditor* editor)
{
    OxaObjRelGraph* graph = parent ? objRelGraphOf(parent->database()) : nullptr;
    if (!graph || !dropMsgObjects(graph, parent->objectId()) || !editor)
        return;
    if (!dropMsgObjects(graph, editor->objectId()))
        return;
    KoDbObjectIdArray entities;
    editor->getInplaceEditEntities(entities);
    for (const KoDbObjectId& id : entities) {
        KoDbObjectPointer<KoDbObject> entity(id, KoDb::kForRead);
        if (entity.openStatus() == Kova::eOk)
            dropMsgObjects(graph, id);
    }
}

void OxaUiInplaceEditor::handleUndoForInplaceEditSession(KoDbDatabase* db, OxaDocumentDataOxaCore* data)
{
    if (!db || !data || !OxaInplaceEditorUtils::isInplaceEditSessionInProgress(db))
        return;
    const KoDbObjectId parentId = OxaInplaceEditorUtils::entityIdInInPlaceEditMode(db);
    KoDbObjectPointer<KoDbEntity> parent(parentId, KoDb::kForRead);
    KoDbObjectPointer<OxaDbInplaceEditor> editor(OxaInplaceEditorUtils::inplaceEditorIdInInPlaceEditMode(db),
                                                 KoDb::kForRead);
    if (parent.openStatus() != Kova::eOk || editor.openStatus() != Kova::eOk)
        return;
    registerInplaceEditorMessagingObjects(parent.object(), editor.object(), true);
    OxaInplaceEditorUtils::registerEditStates(editor.object());
    // A close undone brings the session back without its selection filter.
    if (!data->inplaceEditSelectionReactor())
        data->registerInplaceEditSelectionReactor(data->document());
    setEIPInProgress(true, data);
    if (editor->regenParentAfterUndo())
        kodbQueueForRegen(&parentId, 1);
}
