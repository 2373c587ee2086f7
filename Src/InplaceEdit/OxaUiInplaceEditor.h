// What the editor must do while an in-place edit session runs: the in-progress flag, the
// commands a session refuses, picking redirected between a parent entity and its in-place
// edit entity, erasures passed on to the session, the message objects that watch the
// session's objects, and the repair after an undo.
#pragma once

#include "App/OxaCoreExport.h"
#include "db/KoDbObjectId.h"

class KoDbDatabase;
class KoDbEntity;
class OxaDbInplaceEditor;
class OxaDocumentDataOxaCore;
class OxaKovaSelSet;

class OXACORE_EXPORT OxaUiInplaceEditor {
public:
    // What the command manager hears about a running session.
    enum CommandId { kInplaceEditEntityErased = 4, kParentEntityErased = 5 };

    // "OXAEIPINPROGRESS", the host's keep-pick-first setting (always off from here on) and,
    // without the ribbon, the document's in-place edit window.
    static void setEIPInProgress(bool on, OxaDocumentDataOxaCore* data);
    // The answer of the first loaded product application that decides for the command;
    // false when none does. active: a session or a reference edit runs.
    static bool isInvalidInPlaceEditCommand(bool active, const wchar_t* globalName);
    static bool isInvalidInPlaceEditCommand(KoDbDatabase* db, const wchar_t* globalName);

    // Whether the pick-first set was changed.
    static bool selectInplaceEditEntityWhenParentEntityIsSelected(const KoDbObjectId& id);
    static bool selectParentEntityWhenInPlaceEditEntityIsSelected(const KoDbObjectId& id);
    static bool selectInplaceEditEntityWhenParentEntityIsSelected(const KoDbObjectIdArray& ids, OxaKovaSelSet& unused);

    static void handleInplaceEditEntityErase(const KoDbObjectId& parentId, const KoDbObjectId& entityId);
    static void closeInplaceEditOperationOnParentEntityErase(const KoDbObjectId& parentId);

    // all: also the session object and its in-place edit entities. Objects that have a
    // message object already get none.
    static void registerInplaceEditorMessagingObjects(KoDbEntity* parent, const OxaDbInplaceEditor* editor, bool all);
    static void unRegisterInplaceEditorMessagingObjects(KoDbEntity* parent, const OxaDbInplaceEditor* editor);
    // After an undo or redo that leaves a session running in the drawing.
    static void handleUndoForInplaceEditSession(KoDbDatabase* db, OxaDocumentDataOxaCore* data);
};
