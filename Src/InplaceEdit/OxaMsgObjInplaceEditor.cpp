#include "InplaceEdit/OxaMsgObjInplaceEditor.h"

#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "Cmd/OxaUiCmdMgr.h"
#include "InplaceEdit/OxaInplaceEditSupport.h"
#include "InplaceEdit/OxaUiInplaceEditor.h"
#include "OxaDbInplaceEditor.h"
#include "OxaEditState.h"
#include "OxaInplaceEditorUtils.h"
#include "OxaRxClassDecorator.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbObjectPointer.h"
#include "ed/select/KoEdSelection.h"

OXACORE_RX_DEFINE(OxaMsgObjInplaceEditorParentEntity, OxaMsgObject, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaMsgObjInplaceEditorParentEntity(
    L"OxaMsgObjInplaceEditorParentEntity", L"OxaMsgObject", &OxaMsgObjInplaceEditorParentEntity::rxInit,
    &OxaMsgObjInplaceEditorParentEntity::desc, &_hdllInstance, -1, -1);
OXACORE_RX_DEFINE(OxaMsgObjInplaceEditor, OxaMsgObject, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaMsgObjInplaceEditor(L"OxaMsgObjInplaceEditor", L"OxaMsgObject",
                                                        &OxaMsgObjInplaceEditor::rxInit,
                                                        &OxaMsgObjInplaceEditor::desc, &_hdllInstance, -1, -1);
OXACORE_RX_DEFINE(OxaMsgObjInplaceEditorComponent, OxaMsgObject, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaMsgObjInplaceEditorComponent(
    L"OxaMsgObjInplaceEditorComponent", L"OxaMsgObject", &OxaMsgObjInplaceEditorComponent::rxInit,
    &OxaMsgObjInplaceEditorComponent::desc, &_hdllInstance, -1, -1);

using OxaInplaceEdit::documentDataOf;

OxaMsgObjInplaceEditorParentEntity::~OxaMsgObjInplaceEditorParentEntity() = default;

void OxaMsgObjInplaceEditorParentEntity::message(int code, const KoDbObjectId&, const KoDbObject* watched)
{
    if (code == kErased && watched)
        onErased(watched);
}

void OxaMsgObjInplaceEditorParentEntity::onErased(const KoDbObject* parent)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    OxaUiCmdMgr* mgr = hub ? hub->cmdMgr() : nullptr;
    const KoDbObjectId parentId = parent->objectId();
    KoDbObjectId editorId;
    if (!mgr || !OxaInplaceEditorUtils::currentInplaceEditorId(parent, editorId))
        return;
    const KoRxClass* editorClass = nullptr;
    {
        KoDbObjectPointer<OxaDbInplaceEditor> editor(editorId, KoDb::kForRead, true);
        if (editor.openStatus() != Kova::eOk)
            return;
        editorClass = editor->isA();
    }
    mgr->onInplaceEditingCommand(editorClass, parent->isA(), OxaUiInplaceEditor::kParentEntityErased, KoDbObjectId(),
                                 editorId, parentId);
}

OxaMsgObjInplaceEditor::~OxaMsgObjInplaceEditor() = default;

void OxaMsgObjInplaceEditor::message(int code, const KoDbObjectId&, const KoDbObject* watched)
{
    const OxaDbInplaceEditor* editor = OxaDbInplaceEditor::cast(watched);
    if (!editor)
        return;
    if (code == kErased)
        onErased(editor);
    else if (code == kUnErased)
        onUnErased(editor);
}

void OxaMsgObjInplaceEditor::onErased(const OxaDbInplaceEditor* editor)
{
    OxaDocumentDataOxaCore* data = documentDataOf(editor->database());
    if (!data || !data->undoCommandActive())
        return;
    data->hideInPlaceEditModelessDialog();
    const KoDbObjectId parentId = editor->entityId();
    if (OxaEditStateManager* states = OxaEditStateManager::instance())
        states->unregisterState(parentId);
    // The undo takes the session back out of the drawing: it no longer runs (the base library
    // may have taken it off the drawing's map already).
    OxaInplaceEditorUtils::handleInplaceEditorMapOperation(parentId, editor->objectId(), false);
    if (!OxaInplaceEditorUtils::isInplaceEditSessionInProgress(editor->database())) {
        data->unRegisterInplaceEditSelectionReactor();
        OxaUiInplaceEditor::setEIPInProgress(false, data);
    }
}

void OxaMsgObjInplaceEditor::onUnErased(const OxaDbInplaceEditor* editor)
{
    OxaDocumentDataOxaCore* data = documentDataOf(editor->database());
    if (!data || !data->undoCommandActive())
        return;
    const KoDbObjectId parentId = editor->entityId();
    OxaInplaceEditorUtils::handleInplaceEditorMapOperation(parentId, editor->objectId(), true);
    if (OxaInplaceEditorUtils::isInplaceEditSessionInProgress(parentId))
        data->registerInplaceEditSelectionReactor(data->document());
    OxaUiInplaceEditor::setEIPInProgress(true, data);
    OxaEditState::registerNewState(editor->parentEditStateClass(), parentId);
}

OxaMsgObjInplaceEditorComponent::~OxaMsgObjInplaceEditorComponent() = default;

void OxaMsgObjInplaceEditorComponent::message(int code, const KoDbObjectId& watchedId, const KoDbObject*)
{
    switch (code) {
    case kErased: onErased(watchedId); break;
    case kModified: onModified(watchedId); break;
    case kUnErased: onUnErased(watchedId); break;
    default: break;
    }
}

void OxaMsgObjInplaceEditorComponent::onErased(const KoDbObjectId& entityId)
{
    OxaDocumentDataOxaCore* data = documentDataOf(entityId.database());
    if (!data || !data->eraseCommandActive())
        return;
    const KoDbObjectId parentId = OxaInplaceEditorUtils::parentEntityIdForInplaceEditEntityId(entityId);
    KoDbObjectIdArray erasing;
    // An erased parent closes the session through its own message object.
    if (parentId.isNull() || koedGetCurrentSelectionSet(erasing) != Kova::eOk || erasing.contains(parentId))
        return;
    OxaUiInplaceEditor::handleInplaceEditEntityErase(parentId, entityId);
}

void OxaMsgObjInplaceEditorComponent::onModified(const KoDbObjectId&) {}

void OxaMsgObjInplaceEditorComponent::onUnErased(const KoDbObjectId& entityId)
{
    const KoDbObjectId editorId = OxaInplaceEditorUtils::inplaceEditorIdForInplaceEditEntityId(entityId);
    KoDbObjectPointer<OxaDbInplaceEditor> editor(editorId, KoDb::kForRead);
    if (editor.openStatus() != Kova::eOk)
        return;
    OxaEditStateManager* states = OxaEditStateManager::instance();
    if (states && !states->currentState(entityId))
        OxaEditState::registerNewState(editor->componentEditStateClass(), entityId);
}
