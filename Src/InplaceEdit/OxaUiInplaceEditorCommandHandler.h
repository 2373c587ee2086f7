// The base of the product's in-place editing commands. A command fills in the parent entity,
// the operation and, to start, the new session object with its settings, overrides the hooks
// it needs and calls go; the handler runs the session's life in a fixed order and keeps the
// bookkeeping every such command shares (long transaction, coordinate system, pick-first set,
// edit states, hidden styles, message objects, selection filter, in-progress flag and the
// architectural services' notifications).
#pragma once

#include "App/OxaCoreExport.h"
#include "db/KoDbObjectId.h"

#include <cstdint>

class CMenu;
class KoRxClass;
class OxaDbInplaceEditor;
class OxaInplaceEditorParams;

class OXACORE_EXPORT OxaUiInplaceEditorCommandHandler {
public:
    enum Operation { kStart = 0, kSaveSingle = 1, kCancelAndClose = 2, kSaveAllAndClose = 3 };
    enum EditStateMode { kParentEditState = 0, kComponentEditStates = 1, kNoEditStates = 2 };

    OxaUiInplaceEditorCommandHandler() = default;
    virtual ~OxaUiInplaceEditorCommandHandler();
    OxaUiInplaceEditorCommandHandler(const OxaUiInplaceEditorCommandHandler&) = delete;
    OxaUiInplaceEditorCommandHandler& operator=(const OxaUiInplaceEditorCommandHandler&) = delete;

    bool go();

    virtual bool preInplaceEditStartOperations();
    virtual bool extraPreInplaceEditStartOperations() { return true; }
    virtual bool intermediateInplaceEditStartOperations() { return true; }
    virtual bool postInplaceEditStartOperations();
    virtual bool cancelAndClose();
    virtual bool extraPreCancelAndCloseOperations() { return true; }
    virtual bool extraPostCancelAndCloseOperations() { return true; }
    virtual bool saveAllAndClose();
    virtual bool extraPreSaveAndCloseOperations() { return true; }
    virtual bool extraPostSaveAndCloseOperations() { return true; }
    virtual bool saveSingle();
    virtual bool setParams() { return true; }

    bool cleanUpAfterFailureToStartInPlaceEditOperation();
    // The destination block's draw order from before the session comes back.
    void restoreDrawOrder(const KoDbObjectId& longTransactionId);
    void registerEditStates(const KoRxClass* cls, const KoDbObjectIdArray& ids);
    void registerParentEntityEditState(const KoRxClass* cls, const KoDbObjectId& id);
    void unRegisterEditStates(const KoDbObjectIdArray& ids);
    void unRegisterParentEntityEditState(const KoDbObjectId& id);
    // An in-place edit profile is drawn in every display configuration.
    void turnInplaceEditEntityDisplayRepsOn(const KoDbObjectId& id);
    // The context-menu item that starts in-place editing: removed unless shown, greyed while
    // the object or its document is being edited.
    static void handleInplaceEditMenuOperations(CMenu* menu, const KoDbObjectId& id, bool show, unsigned int itemId);

    void* spare1 = nullptr;
    KoDbObjectId entityId;
    std::int32_t operation = -1;
    OxaInplaceEditorParams* params = nullptr; // owned
    OxaDbInplaceEditor* newEditor = nullptr;  // owned until the start hands it to the drawing
    KoDbObjectId editorId;
    bool saveAll = true;
    std::int32_t componentIndex = -1;
    void* spare2 = nullptr;
    bool registerEditorMessaging = true;
    bool useEntityUcs = true;
    std::int32_t editStateMode = kComponentEditStates;
    bool spareFlag1 = true;
    bool spareFlag2 = true;
    bool useLongTransaction = true;

private:
    bool findRunningSession();
    bool closeSession(bool save);
    void abandonFailedStart();
};
