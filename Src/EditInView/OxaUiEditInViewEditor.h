// The module's share of edit-in-view sessions: the commands a session refuses, the session's
// viewport brought back to a recorded view, the warning on leaving the session's layout, and
// the message object that repairs the view when an undo takes the session object away.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaMsgObject.h"
#include "db/KoDbObjectId.h"

class KoDbDatabase;
class OxaDbEditInViewEditor;
class OxaDocumentDataOxaCore;

class OXACORE_EXPORT OxaUiEditInViewEditor {
public:
    // Commands that write, close or leave the drawing; closing a reference edit only when one
    // was running as the working drawing's session began. Names compare exactly.
    static bool isInvalidEditInViewCommand(const wchar_t* globalName);
    // The session's viewport takes the view of the record from before the session (old) or of
    // the session; with erase the record goes afterwards.
    static void restoreViewportGsParameters(const OxaDbEditInViewEditor* editor, bool old, bool erase);
    static void restoreViewportGsParameters(const KoDbObjectId& editorId, bool old, bool erase);
    static void removeViewportGsParameterRecord(const KoDbObjectId& editorId, bool old);
    static void registerEditInViewEditorMessagingObjects(const KoDbObjectId& editorId);
    // Only a lone message object is removed: more than one means others watch the session too.
    static void unRegisterEditInViewEditorMessagingObjects(const KoDbObjectId& editorId);
    // After an undo or redo that leaves a session in the drawing.
    static void handleUndoForEditInViewSession(KoDbDatabase* db, OxaDocumentDataOxaCore* data);
    static KoDbObjectId currentLayoutId();
    // True (after an alert naming the session's layout, when it can be read) when the current
    // layout is not the session's.
    static bool switchedLayouts(KoDbDatabase* db);
};

class OXACORE_EXPORT OxaMsgObjEditInViewEditor : public OxaMsgObject {
    OXACORE_RX_DECLARE(OxaMsgObjEditInViewEditor);

    OxaMsgObjEditInViewEditor() = default;
    ~OxaMsgObjEditInViewEditor() override;

    void message(int code, const KoDbObjectId& watchedId, const KoDbObject* watched) override;
    virtual void onErased(const OxaDbEditInViewEditor* editor);
    virtual void onUnErased(const OxaDbEditInViewEditor* editor);
};
