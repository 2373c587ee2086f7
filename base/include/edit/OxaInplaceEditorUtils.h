// The editing sessions the base library keeps per drawing: in-place edits (a session object
// in the extension dictionary of the object edited, its parent entity, and the drawing's map
// of running sessions) and the edit-in-view session (a session object in the drawing's
// named-object dictionary).
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeMatrix3d.h"

#include <map>

class KoDbDatabase;
class KoDbDatabaseReactor;
class KoDbEntity;
class KoDbObject;
class OxaDbEditInViewEditor;
class OxaDbInplaceEditor;

class OXABASE_EXPORT OxaInplaceEditorUtils {
public:
    // Parent entity -> its running session object.
    using EditorMap = std::map<KoDbObjectId, KoDbObjectId>;
    // The parent's extension-dictionary entry of its session object.
    static constexpr const wchar_t* kEditorKey = L"OXA_INPLACE_EDITOR";

    // The drawing's running sessions; null when the drawing has no packet.
    static const EditorMap* getInplaceEditorMap(const KoDbDatabase* db);
    // Keeps the drawing's map in step with undo and redo, which erase session objects and bring
    // them back: a session object coming back runs again on its parent, one going ends its
    // session. The drawing's packet owns it.
    static KoDbDatabaseReactor* newSessionWatch();
    static bool isInplaceEditSessionInProgress(const KoDbDatabase* db);
    // A session runs on this parent.
    static bool isInplaceEditSessionInProgress(const KoDbObjectId& parentId);
    // Adds (add) or removes the parent's running session. eNullObjectId for null ids,
    // eDuplicateKey when the parent has a session running already, eKeyNotFound when
    // removing one it has not, eNotApplicable without a packet.
    static Kova::ErrorStatus handleInplaceEditorMapOperation(const KoDbObjectId& parentId, const KoDbObjectId& editorId,
                                                             bool add);
    // The session recorded on / taken off the parent (open) as running.
    static Kova::ErrorStatus addInplaceEditorToEntity(KoDbEntity* parent, const KoDbObjectId& editorId);
    static Kova::ErrorStatus deleteInplaceEditorFromEntity(KoDbEntity* parent);

    // Stores the new session object under the parent (open for write) and closes it; editorId
    // is its id. On failure the caller still owns the editor. eDuplicateKey when the parent
    // holds a session object already.
    static Kova::ErrorStatus addEditorToExtentionDictionaryAndClose(KoDbEntity* parent, OxaDbInplaceEditor* editor,
                                                                   KoDbObjectId& editorId);
    // Takes the session object out of the parent's (open for write) dictionary and erases it.
    static Kova::ErrorStatus removeEditorFromExtentionDictionary(KoDbEntity* parent);
    // The session object stored under the parent; false when it has none.
    static bool currentInplaceEditorId(const KoDbObjectId& parentId, KoDbObjectId& editorId);
    // The same for a parent already open (in any mode).
    static bool currentInplaceEditorId(const KoDbObject* parent, KoDbObjectId& editorId);

    // The parent and the session of the drawing's running session (the first, when several
    // run); null when none runs.
    static KoDbObjectId entityIdInInPlaceEditMode(const KoDbDatabase* db);
    static KoDbObjectId inplaceEditorIdInInPlaceEditMode(const KoDbDatabase* db);
    // The running session the object is an in-place edit entity of; null when none.
    static KoDbObjectId inplaceEditorIdForInplaceEditEntityId(const KoDbObjectId& id);
    static KoDbObjectId parentEntityIdForInplaceEditorId(const KoDbObjectId& editorId);
    static KoDbObjectId parentEntityIdForInplaceEditEntityId(const KoDbObjectId& id);
    // The objects of ids that are in-place edit entities of the drawing's running sessions.
    static bool selectionSetHasEntitiesFromInPlaceEditSession(const KoDbDatabase* db, const KoDbObjectIdArray& ids,
                                                             KoDbObjectIdArray* found = nullptr);
    // The object is the first in-place edit entity of a running session: its coordinate system.
    static bool currentInplaceEditEntityEcs(const KoDbObjectId& id, KoGeMatrix3d& ecs);

    // New edit states of the session's classes: the parent's for its parent entity, the
    // components' for each in-place edit entity (a missing class registers none).
    static void registerEditStates(const OxaDbInplaceEditor* editor);
    // Erases the profiles that nothing uses any more.
    static void purgeInplaceEditProfiles(KoDbDatabase* db, const KoDbObjectIdArray& profiles);

    // Whether a running session refuses the command. status 1: the command would leave or
    // write the drawing; 2: it must not take the session's objects. False (status 0) for the rest.
    static bool invalidCommandInInPlaceEditMode(const KoDbDatabase* db, const wchar_t* globalName, int& status);
    // Curve edits reshape the session's objects as trimming does: the objects anchored to the
    // parents are queued to follow. True for such a command while a session runs.
    static bool updateAnchoredObjectsForInplaceEditOperation(const KoDbDatabase* db, const wchar_t* globalName);
};

class OXABASE_EXPORT OxaEditInViewEditorUtils {
public:
    // The named-object dictionary's entry of the session object.
    static constexpr const wchar_t* kEditorKey = L"OXA_EDITINVIEW_EDITOR";

    // The drawing's session object; null when none runs.
    static KoDbObjectId editInViewEditorForDatabase(const KoDbDatabase* db);
    static bool isEditInViewEditingSessionActive(const KoDbDatabase* db);
    // Stores the new session object (the drawing takes it over on success) and gives its id.
    // eDuplicateKey when a session runs already.
    static Kova::ErrorStatus beginSession(KoDbDatabase* db, OxaDbEditInViewEditor* editor, KoDbObjectId& editorId);
    // Removes and erases the session object; eKeyNotFound when none runs.
    static Kova::ErrorStatus endSession(KoDbDatabase* db);
};
