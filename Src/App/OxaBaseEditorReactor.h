// The module's editor reactor: brackets every host command (the document's command flags and
// level, regeneration of the add-on objects suspended while it runs, the relationship graph's
// held-back updates sent once no command is left), follows drawings being opened, imported,
// repaired and saved, and follows the editor's state: variables, layouts, views, the
// pick-first set and script expressions. One lives as long as the services hub.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaRmCStringArray.h"
#include "db/KoDbRecover.h"
#include "ed/KoEditor.h"
#include "ge/KoArray.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KoApDocument;
class KoDbDatabase;
class KoDbIdMapping;
class OxaDatabaseDataOxaBase;
class OxaDbRefRestoreContext;
class OxaDbRefRestoreMgr;
class OxaDbRefXrefReloadContext;

// Hears the host repair a damaged drawing: the repair is an audit, and the drawing's relations
// stay quiet until the drawing is open.
class OXACORE_EXPORT OxaRecoverHook : public KoDbRecover {
public:
    int callBack(KoDbDatabase* db) override;
};

class OXACORE_EXPORT OxaBaseEditorReactor : public KoEditorReactor3 {
    OXACORE_RX_DECLARE(OxaBaseEditorReactor);

    OxaBaseEditorReactor();
    ~OxaBaseEditorReactor() override;
    OxaBaseEditorReactor(const OxaBaseEditorReactor&) = delete;
    OxaBaseEditorReactor& operator=(const OxaBaseEditorReactor&) = delete;

    // Commands.
    void commandWillStart(const wchar_t* cmdStr) override;
    void commandEnded(const wchar_t* cmdStr) override;
    void commandCancelled(const wchar_t* cmdStr) override;
    void commandFailed(const wchar_t* cmdStr) override;

    // Drawings.
    void beginDwgOpen(const wchar_t* fileName) override;
    void dwgFileOpened(KoDbDatabase* db, const wchar_t* fileName) override;
    void endDwgOpen(const wchar_t* fileName, KoDbDatabase* db) override;
    void initialDwgFileOpenComplete(KoDbDatabase* db) override;
    void dxfInComplete(KoDbDatabase* db) override;
    void beginSave(KoDbDatabase* db, const wchar_t* intendedName) override;
    void endDeepClone(KoDbIdMapping& idMap) override;
    // Assertions stay suspended for the rest of the session while the application shuts down.
    void quitWillStart() override;
    // The work after a drawing was opened in its document / after a DXF import (also run by
    // the application's drawing start); each marks the drawing's data as handled.
    static void staticInitialDwgFileOpenComplete(KoDbDatabase* db);
    static void staticDxfInComplete(KoDbDatabase* db);
    // Tells the user that the drawing was saved by another file version of the product.
    static void nonCurrentVersionWarningAndInformation(KoDbDatabase* db, std::uint16_t version);
    // The linear unit of the drawing's setup object: eExplodeBeforeTransform (124) without a
    // drawing, eNullObjectId (16) without a setup object, else the status of opening it.
    static Kova::ErrorStatus getDatabaseUnits(KoDbDatabase* db, int& linearUnit);

    // External references: each subcommand goes to the product applications, then to the
    // architectural services; the reactor keeps the drawings' reference bookkeeping and restore
    // contexts and gathers the drawings of new references for their promotion.
    void beginAttach(KoDbDatabase* pTo, const wchar_t* fileName, KoDbDatabase* pFrom) override;
    void otherAttach(KoDbDatabase* pTo, KoDbDatabase* pFrom) override;
    void abortAttach(KoDbDatabase* pFrom) override;
    void endAttach(KoDbDatabase* pTo) override;
    void xrefSubcommandBindItem(KoDbDatabase* pHost, int activity, KoDbObjectId blockId) override;
    void xrefSubcommandAttachItem(KoDbDatabase* pHost, int activity, const wchar_t* pPath) override;
    void xrefSubcommandOverlayItem(KoDbDatabase* pHost, int activity, const wchar_t* pPath) override;
    void xrefSubcommandDetachItem(KoDbDatabase* pHost, int activity, KoDbObjectId blockId) override;
    void xrefSubcommandPathItem(int activity, KoDbObjectId blockId, const wchar_t* pNewPath) override;
    void xrefSubcommandReloadItem(KoDbDatabase* pHost, int activity, KoDbObjectId blockId) override;
    void xrefSubcommandUnloadItem(KoDbDatabase* pHost, int activity, KoDbObjectId blockId) override;
    // Appends to dbs the loaded reference drawings of db whose files are among names.
    static void collectXrefDbs(KoDbDatabase* db, const OxaRmCStringArray& names, KoArray<void*>& dbs);
    // Warns when the bound reference's drawing has other units than the working drawing while
    // one of its insertions is scaled.
    static void doXrefBindWarningMessage(const KoDbObjectId& blockId);

    // Editor state.
    void sysVarWillChange(const wchar_t* varName) override;
    void sysVarChanged(const wchar_t* varName, bool success) override;
    void layoutSwitched(const wchar_t* newLayoutName) override;
    void viewChanged() override;
    void pickfirstModified() override;
    void lispWillStart(const wchar_t* firstLine) override;
    void lispEnded() override;
    void lispCancelled() override;
    void modelessOperationEnded(const wchar_t* contextStr) override;

    // VIEWSIZE now, or the value kept from the last ZOOM when it cannot be read.
    double viewSize() const;
    // The render mode of the current viewport's graphics view; 0 without one.
    int getCurrentRenderMode() const;
    bool lispIsActive() const { return m_lispActive; }
    bool dwgInIsActive() const { return m_dwgInActive; }

    // Drawings and names gathered while a reference operation runs.
    KoArray<void*>& pendingReferenceDatabases() { return m_pendingRefDbs; }
    OxaRmCStringArray& pendingReferenceNames() { return m_pendingRefNames; }
    bool referenceOperationActive() const { return m_refOperationActive; }
    void setReferenceOperationActive(bool on) { m_refOperationActive = on; }

private:
    // What one running command left for its end: where it suspended regeneration, whether it
    // held back notifications, and the flags of the command around it.
    struct Level {
        KoApDocument* doc = nullptr;
        std::wstring name;
        KoDbDatabase* db = nullptr;
        bool regenSuspended = false;
        bool notificationsSuppressed = false;
        std::vector<bool> outerFlags;
        bool outerExplode = false;
    };

    // The end steps every way a command ends shares.
    void commonCommandEndedCleanup(const wchar_t* cmdStr);
    // The document a command of that name started in, while it is open with its drawing; else
    // the current document with a drawing. A command may make another document current meanwhile.
    KoApDocument* endingDocument(const wchar_t* cmdStr) const;
    // The innermost running command of that name; -1 when none started since the reactor came.
    int runningIndex(const wchar_t* cmdStr) const;

    // Attach and overlay share their steps.
    void attachOrOverlayItem(KoDbDatabase* db, int activity, const wchar_t* path, bool overlay);
    // Reload and re-path share theirs; re-path works on the working drawing.
    void reloadOrPathItem(KoDbDatabase* db, int activity, const KoDbObjectId& blockId, bool repath);
    void handleCommonReloadEndProcessing(KoDbDatabase* db, OxaDatabaseDataOxaBase* data, OxaDbRefRestoreMgr* mgr);
    void sendXrefReloadNotification(const KoArray<KoDbDatabase*>& dbs, const KoDbObjectIdArray& blocks);
    void pushOwnRestoreContext(OxaDbRefRestoreMgr* mgr, OxaDbRefRestoreContext* context);
    bool popOwnRestoreContext(OxaDbRefRestoreMgr* mgr);
    static void scanAndTranslateDbRefIds(OxaDbRefXrefReloadContext* context, const KoDbObjectIdArray& blocks,
                                         KoArray<KoDbDatabase*>& dbs);

    bool m_lispActive = false;
    bool m_dwgInActive = false;
    KoArray<void*> m_pendingRefDbs{0, 8};
    OxaRmCStringArray m_pendingRefNames;
    bool m_refOperationActive = false;
    bool m_hatchSuspendedForOrbit = false;
    // The drawing whose hatching the orbit switched off, while it is off.
    KoDbDatabase* m_hatchSuspendedDb = nullptr;
    void resumeHatchAfterOrbit();
    double m_viewSize = 0.0;
    KoDbRecoverCallBack m_recoverRegistration;
    std::unique_ptr<OxaRecoverHook> m_recoverHook;
    bool m_pickfirstGuard = false;
    int m_renderModeAtOrbitStart = 0;
    // The restore contexts that reference subcommands pushed, innermost last.
    std::vector<OxaDbRefRestoreContext*> m_pushedContexts;
    // The running commands of every document, outermost first.
    std::vector<Level> m_running;
};

// After a command ended: tells the product applications of reference work that was undone,
// and of a reference edit closed without a long transaction.
OXACORE_EXPORT void broadcastMessageForCommandEnded(KoDbDatabase* db, const wchar_t* cmdStr);
