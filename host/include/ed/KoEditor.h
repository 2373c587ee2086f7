// The editor and its reactors: commands starting and ending, variables changing,
// drawings opening and saving, the session ending. Also in the system registry as "KoEditor".
#pragma once

#include "rx/KoRxClass.h"
#include "rx/KoRxObject.h"
#include "KoStatus.h"
#include "db/KoDbObjectId.h"

#include <functional>
#include <vector>

class KoDbDatabase;
class KoDbIdMapping;
class KoApDocument;

class KoEditorReactor : public KoRxObject {
    KORX_DECLARE(KoEditorReactor);

    ~KoEditorReactor() override;

    // Commands (global names) and script expressions.
    virtual void commandWillStart(const wchar_t* /*cmdStr*/) {}
    virtual void commandEnded(const wchar_t* /*cmdStr*/) {}
    virtual void commandCancelled(const wchar_t* /*cmdStr*/) {}
    virtual void commandFailed(const wchar_t* /*cmdStr*/) {}
    virtual void lispWillStart(const wchar_t* /*firstLine*/) {}
    virtual void lispEnded() {}
    virtual void lispCancelled() {}

    // Drawings.
    virtual void beginDwgOpen(const wchar_t* /*filename*/) {}
    virtual void endDwgOpen(const wchar_t* /*filename*/, KoDbDatabase* /*pDb*/) {}
    virtual void dwgFileOpened(KoDbDatabase* /*pDb*/, const wchar_t* /*fileName*/) {}
    virtual void initialDwgFileOpenComplete(KoDbDatabase* /*pDb*/) {}
    virtual void databaseConstructed(KoDbDatabase* /*pDb*/) {}
    virtual void databaseToBeDestroyed(KoDbDatabase* /*pDb*/) {}
    // A reactor may call veto() from beginSave to stop the save.
    virtual void beginSave(KoDbDatabase* /*pDb*/, const wchar_t* /*pIntendedName*/) {}
    virtual void saveComplete(KoDbDatabase* /*pDb*/, const wchar_t* /*pActualName*/) {}
    virtual void abortSave(KoDbDatabase* /*pDb*/) {}
    virtual void beginDocClose(KoDbDatabase* /*pDb*/) {}
    virtual void docCloseWillStart(KoDbDatabase* /*pDb*/) {}
    virtual void dxfInComplete(KoDbDatabase* /*pDb*/) {}
    // Cloning, within a drawing or between two: beginDeepClone, then beginDeepCloneXlation once
    // every clone exists (a reactor may set *pRetStatus to refuse the clone), then endDeepClone, or
    // abortDeepClone when the clone was refused or failed. WBLOCK and INSERT bracket their clone;
    // beginInsert has no block name when the drawing's contents come in under a transform.
    virtual void beginDeepClone(KoDbDatabase* /*pTo*/, KoDbIdMapping& /*idMap*/) {}
    virtual void beginDeepCloneXlation(KoDbIdMapping& /*idMap*/, Kova::ErrorStatus* /*pRetStatus*/) {}
    virtual void abortDeepClone(KoDbIdMapping& /*idMap*/) {}
    virtual void endDeepClone(KoDbIdMapping& /*idMap*/) {}
    virtual void beginWblock(KoDbDatabase* /*pTo*/, KoDbDatabase* /*pFrom*/) {}
    virtual void abortWblock(KoDbDatabase* /*pTo*/) {}
    virtual void endWblock(KoDbDatabase* /*pTo*/) {}
    virtual void beginInsert(KoDbDatabase* /*pTo*/, const wchar_t* /*pBlockName*/, KoDbDatabase* /*pFrom*/) {}
    virtual void abortInsert(KoDbDatabase* /*pTo*/) {}
    virtual void endInsert(KoDbDatabase* /*pTo*/) {}

    // External references. Loading a reference drawing: beginAttach once the drawing is read,
    // otherAttach for it and for each drawing it brings in turn, endAttach once all are in, or
    // abortAttach with the drawing that could not be taken. Each XREF subcommand reports its
    // activities: 0 starts it, 2 starts one item, 3 ends that item, 4 ends it, 6 aborts it.
    // Items are file paths for attach and overlay, reference block records for the others.
    virtual void beginAttach(KoDbDatabase* /*pTo*/, const wchar_t* /*fileName*/, KoDbDatabase* /*pFrom*/) {}
    virtual void otherAttach(KoDbDatabase* /*pTo*/, KoDbDatabase* /*pFrom*/) {}
    virtual void abortAttach(KoDbDatabase* /*pFrom*/) {}
    virtual void endAttach(KoDbDatabase* /*pTo*/) {}
    virtual void xrefSubcommandBindItem(KoDbDatabase* /*pHost*/, int /*activity*/, KoDbObjectId /*blockId*/) {}
    virtual void xrefSubcommandAttachItem(KoDbDatabase* /*pHost*/, int /*activity*/, const wchar_t* /*pPath*/) {}
    virtual void xrefSubcommandOverlayItem(KoDbDatabase* /*pHost*/, int /*activity*/, const wchar_t* /*pPath*/) {}
    virtual void xrefSubcommandDetachItem(KoDbDatabase* /*pHost*/, int /*activity*/, KoDbObjectId /*blockId*/) {}
    virtual void xrefSubcommandPathItem(int /*activity*/, KoDbObjectId /*blockId*/, const wchar_t* /*pNewPath*/) {}
    virtual void xrefSubcommandReloadItem(KoDbDatabase* /*pHost*/, int /*activity*/, KoDbObjectId /*blockId*/) {}
    virtual void xrefSubcommandUnloadItem(KoDbDatabase* /*pHost*/, int /*activity*/, KoDbObjectId /*blockId*/) {}

    // Variables, selection, layouts, views.
    virtual void sysVarWillChange(const wchar_t* /*varName*/) {}
    virtual void sysVarChanged(const wchar_t* /*varName*/, bool /*success*/) {}
    virtual void pickfirstModified() {}
    virtual void layoutToBeSwitched(const wchar_t* /*oldLayoutName*/, const wchar_t* /*newLayoutName*/) {}
    virtual void layoutSwitched(const wchar_t* /*newLayoutName*/) {}
    virtual void viewChanged() {}
    virtual void modelessOperationWillStart(const wchar_t* /*contextStr*/) {}
    virtual void modelessOperationEnded(const wchar_t* /*contextStr*/) {}

    // The session.
    virtual void beginQuit() {}
    virtual void quitWillStart() {}
    virtual void quitAborted() {}

    // Refuses what is being announced (a save, a quit).
    void veto();

protected:
    KoEditorReactor() = default;
};
using KoEditorReactor2 = KoEditorReactor;
using KoEditorReactor3 = KoEditorReactor;

class KoEditor : public KoRxObject {
    KORX_DECLARE(KoEditor);

    KoEditor();
    ~KoEditor() override;

    void addReactor(KoEditorReactor* r);
    void removeReactor(KoEditorReactor* r);
    bool hasReactor(const KoEditorReactor* r) const;

    // Calls f for each reactor in the order they were added; a reactor removed during
    // the walk is not called after its removal, one added is called next time.
    void forEachReactor(const std::function<void(KoEditorReactor*)>& f);
    // Clears the veto, fires, and tells whether a reactor vetoed.
    bool fireVetoable(const std::function<void(KoEditorReactor*)>& f);

private:
    friend class KoEditorReactor;
    std::vector<KoEditorReactor*> m_reactors;
    bool m_veto = false;
};

// The current host's editor.
KoEditor* koedEditor();

namespace kohost {
inline void fireEditor(const std::function<void(KoEditorReactor*)>& f) { koedEditor()->forEachReactor(f); }
void fireSysVarWillChange(const wchar_t* name);
void fireSysVarChanged(const wchar_t* name, bool success);
} // namespace kohost
