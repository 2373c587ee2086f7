/*
 * Supports an edit-in-view session, which is stored in the drawing as an OxaDbEditInViewEditor
 * object. The static methods refuse commands during a session, apply or remove its saved view
 * records, and register a message object that watches the session in the drawing's relation graph.
 * That message object reacts when the session is erased or unerased, but only while an undo runs,
 * and then brings the view, the UCS and the modeless dialog into line. Work on the session starts
 * by opening it, and a session that does not open mostly means that nothing is done.
 */
#include "EditInView/OxaUiEditInViewEditor.h"

#include "App/OxaCoreApp.h"
#include "App/OxaCoreRxClass.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "InplaceEdit/OxaInplaceEditSupport.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDbEditInViewEditor.h"
#include "OxaInplaceEditorUtils.h"
#include "OxaObjRelGraph.h"
#include "OxaRmCString.h"
#include "OxaRxClassDecorator.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbLayout.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbViewportTable.h"
#include "ed/jig/KoEdView.h"
#include "gs/KoGsManager.h"

#include <cwchar>
#include <vector>

OXACORE_RX_DEFINE(OxaMsgObjEditInViewEditor, OxaMsgObject, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaMsgObjEditInViewEditor(L"OxaMsgObjEditInViewEditor", L"OxaMsgObject",
                                                           &OxaMsgObjEditInViewEditor::rxInit,
                                                           &OxaMsgObjEditInViewEditor::desc, &_hdllInstance, -1, -1);

namespace {

// Names are compared exactly, including case, so an entry must be spelled as the global command
// name arrives; WBLOCK and -WBLOCK therefore need an entry each.
const wchar_t* const kRefused[] = {L"ACISOUT", L"CLOSE",   L"CLOSEALL", L"DXFOUT", L"DVBOUT",
                                   L"DWFOUT",  L"DWFOUTD", L"IGESOUT",  L"IMAGE",  L"PSOUT",
                                   L"QUIT",    L"QSAVE",   L"RENAME",   L"SAVE",   L"SAVEAS",
                                   L"STLOUT",  L"WBLOCK",  L"-WBLOCK",  L"WMFOUT"};

// The record must be open for write, because its view pointer is cleared at the end so that it
// does not keep pointing at a deleted view.
void deleteGsView(KoDbViewportTableRecord* record)
{
    KoGsView* view = record->gsView();
    if (!view)
        return;
    KoGsManager* gs = kogsGetGsManager();
    if (gs && gs->gsClassFactory())
        gs->gsClassFactory()->deleteView(view);
    record->setGsView(nullptr);
}

// The document data of the drawing's document, while an undo runs in it.
OxaDocumentDataOxaCore* undoingData(const KoDbDatabase* db)
{
    OxaDocumentDataOxaCore* data = OxaInplaceEdit::documentDataOf(db);
    return data && data->undoCommandActive() ? data : nullptr;
}

// The graph and the message objects watching the session; false when the drawing has no
// graph or the session does not open.
bool sessionMsgObjects(const KoDbObjectId& editorId, OxaObjRelGraph*& graph, std::vector<OxaMsgObject*>& msgs)
{
    graph = OxaInplaceEdit::objRelGraphOf(editorId.database());
    // The session is opened only to prove that it can be; it closes again on return, and the
    // callers go on with the id.
    KoDbObjectPointer<OxaDbEditInViewEditor> editor(editorId, KoDb::kForRead);
    if (!graph || editor.openStatus() != Kova::eOk)
        return false;
    graph->getAllOxaMsgObjectReferences(editorId, msgs);
    return true;
}

} // namespace

bool OxaUiEditInViewEditor::isInvalidEditInViewCommand(const wchar_t* globalName)
{
    if (!globalName)
        return false;
    for (const wchar_t* name : kRefused)
        if (std::wcscmp(globalName, name) == 0)
            return true;
    // REFCLOSE is refused only if a reference edit was already active when the session began. One
    // started within the session may be closed, and without a session the open fails and the
    // command is allowed.
    if (std::wcscmp(globalName, L"REFCLOSE") != 0 && std::wcscmp(globalName, L"_REFCLOSE") != 0)
        return false;
    const KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    KoDbObjectPointer<OxaDbEditInViewEditor> editor(OxaEditInViewEditorUtils::editInViewEditorForDatabase(db),
                                                    KoDb::kForRead);
    return editor.openStatus() == Kova::eOk && editor->wasRefEditActiveAtTheStartOfEditInViewSession();
}

void OxaUiEditInViewEditor::restoreViewportGsParameters(const OxaDbEditInViewEditor* editor, bool old, bool erase)
{
    if (!editor)
        return;
    KoDbObjectPointer<KoDbViewportTableRecord> record(
        old ? editor->oldViewParameterRecordId() : editor->newViewParameterRecordId(), KoDb::kForRead);
    if (record.openStatus() != Kova::eOk)
        return;
    // A record without a graphics view has nothing to apply, but it is still erased below if that
    // was asked for.
    if (KoGsView* view = record->gsView())
        kogsSetViewParameters(editor->viewportIndex(), view, true, false, false);
    // The record was opened for read, so it must be upgraded before its view is deleted and it is
    // erased. If the upgrade fails, both stay as they are.
    if (erase && record->upgradeOpen() == Kova::eOk) {
        deleteGsView(record.object());
        record->erase();
    }
}

void OxaUiEditInViewEditor::restoreViewportGsParameters(const KoDbObjectId& editorId, bool old, bool erase)
{
    KoDbObjectPointer<OxaDbEditInViewEditor> editor(editorId, KoDb::kForRead);
    if (editor.openStatus() == Kova::eOk)
        restoreViewportGsParameters(editor.object(), old, erase);
}

// Drops a saved view without applying it to the viewport, unlike restoreViewportGsParameters.
void OxaUiEditInViewEditor::removeViewportGsParameterRecord(const KoDbObjectId& editorId, bool old)
{
    KoDbObjectId recordId;
    {
        // The inner scope closes the session before the record is opened for write; only the id is
        // carried over.
        KoDbObjectPointer<OxaDbEditInViewEditor> editor(editorId, KoDb::kForRead);
        if (editor.openStatus() != Kova::eOk)
            return;
        recordId = old ? editor->oldViewParameterRecordId() : editor->newViewParameterRecordId();
    }
    KoDbObjectPointer<KoDbViewportTableRecord> record(recordId, KoDb::kForWrite);
    if (record.openStatus() != Kova::eOk)
        return;
    deleteGsView(record.object());
    record->erase();
}

void OxaUiEditInViewEditor::registerEditInViewEditorMessagingObjects(const KoDbObjectId& editorId)
{
    OxaObjRelGraph* graph = nullptr;
    std::vector<OxaMsgObject*> msgs;
    // A session that already has a watcher gets no second one, so this can be called again after
    // each undo.
    if (sessionMsgObjects(editorId, graph, msgs) && msgs.empty())
        graph->registerMsgObject(editorId, new OxaMsgObjEditInViewEditor);
}

void OxaUiEditInViewEditor::unRegisterEditInViewEditorMessagingObjects(const KoDbObjectId& editorId)
{
    OxaObjRelGraph* graph = nullptr;
    std::vector<OxaMsgObject*> msgs;
    // Deletes the watcher only after the graph has let go of it, so the graph never holds a
    // deleted pointer. With none or several registered, nothing is removed.
    if (sessionMsgObjects(editorId, graph, msgs) && msgs.size() == 1 &&
        graph->unRegisterMsgObject(editorId, msgs.front()) == Kova::eOk)
        delete msgs.front();
}

void OxaUiEditInViewEditor::handleUndoForEditInViewSession(KoDbDatabase* db, OxaDocumentDataOxaCore* data)
{
    if (!db || !data)
        return;
    const KoDbObjectId editorId = OxaEditInViewEditorUtils::editInViewEditorForDatabase(db);
    if (editorId.isNull())
        return;
    // The undo may have brought the session back, so its watcher is registered, if missing, before
    // the dialog is shown.
    registerEditInViewEditorMessagingObjects(editorId);
    data->showEditInViewModelessDialog();
}

KoDbObjectId OxaUiEditInViewEditor::currentLayoutId()
{
    KoDbLayoutManager* layouts = kodbLayoutManager();
    if (!layouts)
        return KoDbObjectId();
    // The active layout is known by its block, so the layout id is read from there. A block that
    // does not open gives a null id.
    KoDbObjectPointer<KoDbBlockTableRecord> block(layouts->getActiveLayoutBTRId(), KoDb::kForRead);
    return block.openStatus() == Kova::eOk ? block->getLayoutId() : KoDbObjectId();
}

bool OxaUiEditInViewEditor::switchedLayouts(KoDbDatabase* db)
{
    KoDbObjectId layoutId;
    {
        KoDbObjectPointer<OxaDbEditInViewEditor> editor(OxaEditInViewEditorUtils::editInViewEditorForDatabase(db),
                                                        KoDb::kForRead);
        if (editor.openStatus() != Kova::eOk)
            return false;
        layoutId = editor->layoutId();
    }
    if (layoutId == currentLayoutId())
        return false;
    KoDbObjectPointer<KoDbLayout> layout(layoutId, KoDb::kForRead);
    const wchar_t* name = nullptr;
    // The name is used while the layout is still open. If it cannot be read, the message is left
    // out but the result is still true, because the layouts do differ.
    if (layout.openStatus() == Kova::eOk && layout->getLayoutName(name) == Kova::eOk && name) {
        OxaRmCString text;
        text.Format(OxaRmCString(GetOxaCoreAppName(), 12033).GetString(), name, name);
        Oxa::alertBox(text.GetString());
    }
    return true;
}

OxaMsgObjEditInViewEditor::~OxaMsgObjEditInViewEditor() = default;

void OxaMsgObjEditInViewEditor::message(int code, const KoDbObjectId&, const KoDbObject* watched)
{
    // The cast gives null for an object of another class, and codes other than the two below are
    // ignored.
    const OxaDbEditInViewEditor* editor = OxaDbEditInViewEditor::cast(watched);
    if (!editor)
        return;
    if (code == kErased)
        onErased(editor);
    else if (code == kUnErased)
        onUnErased(editor);
}

void OxaMsgObjEditInViewEditor::onErased(const OxaDbEditInViewEditor* editor)
{
    OxaDocumentDataOxaCore* data = undoingData(editor->database());
    if (!data)
        return;
    // An undo that erases the session takes back its start, so the old view and UCS return. The
    // overload taking the object is used because the session is already at hand, and the record
    // itself is not erased.
    OxaUiEditInViewEditor::restoreViewportGsParameters(editor, true, false);
    koedSetCurrentUCS(editor->oldUcsMatrix());
    data->hideEditInViewModelessDialog();
}

void OxaMsgObjEditInViewEditor::onUnErased(const OxaDbEditInViewEditor* editor)
{
    // Here the session returns through an undo, and only the dialog is shown; the view and the UCS
    // are left alone.
    if (OxaDocumentDataOxaCore* data = undoingData(editor->database()))
        data->showEditInViewModelessDialog();
}
