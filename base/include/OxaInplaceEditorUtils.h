// The editing sessions the base library keeps per drawing: in-place edits (an object's
// in-place edit entity stands in for it while the session is open) and the edit-in-view session.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

#include <map>

class KoDbDatabase;

class OXABASE_EXPORT OxaInplaceEditorUtils {
public:
    // Parent object -> its in-place edit entity.
    using EditorMap = std::map<KoDbObjectId, KoDbObjectId>;

    // The drawing's open in-place edits; null when the drawing has no packet.
    static const EditorMap* getInplaceEditorMap(const KoDbDatabase* db);
    static bool isInplaceEditSessionInProgress(const KoDbDatabase* db);
    // eNullObjectId for a null id, eDuplicateKey when the parent is edited already,
    // eNotApplicable without a packet.
    static Kova::ErrorStatus beginSession(const KoDbDatabase* db, const KoDbObjectId& parent,
                                          const KoDbObjectId& editEntity);
    // eKeyNotFound when the parent is not edited.
    static Kova::ErrorStatus endSession(const KoDbDatabase* db, const KoDbObjectId& parent);
};

class OXABASE_EXPORT OxaEditInViewEditorUtils {
public:
    static bool isEditInViewEditingSessionActive(const KoDbDatabase* db);
    // Notes whether a reference edit was running when the session began.
    static Kova::ErrorStatus beginSession(const KoDbDatabase* db, bool refEditActive);
    static void endSession(const KoDbDatabase* db);
    static bool refEditActiveAtSessionStart(const KoDbDatabase* db);
};
