// Edit-in-view sessions: the commands they refuse, their message object on the session
// object, the view and coordinate system brought back when an undo takes the session away,
// and the warning on leaving the session's layout.
#include "InplaceSession.h"

#include "EditInView/OxaUiEditInViewEditor.h"
#include "KoText.h"
#include "Utils/OxauVariables.h"
#include "OxaDbEditInViewEditor.h"
#include "db/KoDbLayout.h"
#include "db/KoDbViewportTable.h"
#include "gs/KoGsManager.h"
#include "gs/KoGsView.h"
#include "win/CWnd.h"

namespace {

class EditInViewTest : public InplaceSession {
protected:
    // A session object of the drawing; the drawing takes it over.
    KoDbObjectId beginSession(OxaDbEditInViewEditor* editor = new OxaDbEditInViewEditor)
    {
        KoDbObjectId id;
        // Not an ASSERT, because those need a function that returns nothing. After a failed start
        // the test goes on with the id as it stands.
        EXPECT_EQ(OxaEditInViewEditorUtils::beginSession(db(), editor, id), Kova::eOk);
        return id;
    }
    // Looks through the whole log since it was last cleared. A test that cares about a later
    // message has to clear the log first.
    bool said(const std::wstring& text) const { return log().find(text) != std::wstring::npos; }
};

TEST_F(EditInViewTest, TheSessionRefusesWritingAndLeavingCommandsByTheirExactName)
{
    struct Case {
        const wchar_t* name;
        bool refused;
    };
    // The names are compared with their case: SAVE is refused and save is not. No session has been
    // started at this point, so the answers come from the names alone. REFCLOSE passes because no
    // session says that a reference edit was running.
    const Case cases[] = {{L"SAVE", true},       {L"save", false},     {L"WMFOUT", true},
                          {L"LINE", false},      {L"REFCLOSE", false}, {L"_REFCLOSE", false}};
    for (const Case& c : cases)
        EXPECT_EQ(OxaUiEditInViewEditor::isInvalidEditInViewCommand(c.name), c.refused) << kohost::toUtf8(c.name);

    beginSession();
    answer({L""});
    // The same check at work: with a session in the drawing, the command is vetoed and the user is
    // told its name.
    EXPECT_EQ(kohost::runCommandLine(L"SAVE"), Kova::eLockViolation);
    EXPECT_TRUE(said(L"The command SAVE is not available while a view is edited."));
    // Two points and an empty answer that ends the command, so one line is drawn.
    answer({L"0,0", L"4,0", L""});
    ASSERT_EQ(kohost::runCommandLine(L"LINE"), Kova::eOk);
    KoDbObjectIdArray lines;
    graph()->getObjectsOfType(KoDbLine::desc(), lines);
    EXPECT_EQ(lines.length(), 2) << "the parent and the line just drawn";
}

TEST_F(EditInViewTest, ClosingAReferenceEditIsRefusedOnlyWhenOneRanAtTheStart)
{
    for (bool refEditAtStart : {false, true}) {
        // Each round needs its own session object, since the drawing takes over the one it is
        // given.
        auto* editor = new OxaDbEditInViewEditor;
        // Set before the session begins, as it describes what was running at that moment.
        editor->setRefEditActiveAtStart(refEditAtStart);
        beginSession(editor);
        EXPECT_EQ(OxaUiEditInViewEditor::isInvalidEditInViewCommand(L"REFCLOSE"), refEditAtStart);
        EXPECT_EQ(OxaUiEditInViewEditor::isInvalidEditInViewCommand(L"_REFCLOSE"), refEditAtStart);
        // Ended here so that the next round starts without a session.
        ASSERT_EQ(OxaEditInViewEditorUtils::endSession(db()), Kova::eOk);
    }
}

TEST_F(EditInViewTest, OnlyALoneMessageObjectIsRemoved)
{
    const KoDbObjectId session = beginSession();
    OxaUiEditInViewEditor::registerEditInViewEditorMessagingObjects(session);
    // The second call finds the message object already there and adds none.
    OxaUiEditInViewEditor::registerEditInViewEditorMessagingObjects(session);
    EXPECT_EQ(msgObjectsOn(session), 1);
    // A message object from elsewhere on the same session. While it is there, the call below
    // removes nothing, not even the editor's own.
    ASSERT_EQ(graph()->registerMsgObject(session, new OxaMsgObject), Kova::eOk);
    OxaUiEditInViewEditor::unRegisterEditInViewEditorMessagingObjects(session);
    EXPECT_EQ(msgObjectsOn(session), 2) << "another watcher: both stay";
    std::vector<OxaMsgObject*> msgs;
    graph()->getAllOxaMsgObjectReferences(session, msgs);
    // Taken off the graph before it is deleted, so that the graph does not keep a pointer to a
    // deleted object.
    graph()->unRegisterMsgObject(session, msgs.back());
    delete msgs.back();
    // Now the editor's message object is the only one left, and the same call removes it.
    OxaUiEditInViewEditor::unRegisterEditInViewEditorMessagingObjects(session);
    EXPECT_EQ(msgObjectsOn(session), 0);
}

// Undoing the command that began the session puts back the view and coordinate system from
// before it; redoing it shows the session's window again.
TEST_F(EditInViewTest, UndoingTheSessionBringsTheOldViewBack)
{
    KoGsManager* gs = kogsGetGsManager();
    ASSERT_NE(gs, nullptr);
    KoGsView* before = gs->gsClassFactory()->createView();
    // The field width and height of 77 serve as a mark: finding 77 in the viewport later shows
    // that this view was put back.
    before->setView({5, 5, 10}, {5, 5, 0}, {0, 1, 0}, 77, 77);
    KoDbObjectId record;
    {
        KoDbViewportTable* table = nullptr;
        ASSERT_EQ(db()->getViewportTable(table, KoDb::kForWrite), Kova::eOk);
        auto* rec = new KoDbViewportTableRecord;
        rec->setName(L"PROBE_BEFORE");
        rec->setGsView(before);
        ASSERT_EQ(table->add(record, rec), Kova::eOk);
        // The record and then the table are closed before any command runs, so that neither is
        // still open when the undo reads the record.
        rec->close();
        table->close();
    }
    KoGeMatrix3d oldUcs;
    // The fourth column holds the shift, so this is a coordinate system moved by 12 along x and
    // different from the identity.
    oldUcs(0, 3) = 12;
    auto* window = new CWnd();
    // Created visible, so that the window can be seen to disappear with the undo and return with
    // the redo.
    ASSERT_TRUE(window->CreateEx(WS_VISIBLE));
    data()->setEditInViewWindow(window);
    int viewport = 0;
    // The number of the current viewport. The session stores it, and the test reads the view back
    // through it.
    ASSERT_EQ(Oxau::getSysVar(L"CVPORT", viewport), Kova::eOk);
    KoDbObjectId session;
    // The session begins inside a command, so that one U takes it away as a whole and REDO brings
    // it back.
    defineCommand(L"PROBEVIEW", [&] {
        auto* editor = new OxaDbEditInViewEditor;
        // Viewport, saved view and old coordinate system are all set before the session object is
        // handed to the drawing.
        editor->setViewportIndex(viewport);
        editor->setViewParameterRecordIds(record, KoDbObjectId());
        editor->setOldUcsMatrix(oldUcs);
        session = beginSession(editor);
        OxaUiEditInViewEditor::registerEditInViewEditorMessagingObjects(session);
    });
    ASSERT_EQ(kohost::runCommandLine(L"PROBEVIEW"), Kova::eOk);
    ASSERT_FALSE(session.isNull());

    ASSERT_EQ(kohost::runCommandLine(L"U"), Kova::eOk);
    EXPECT_FALSE(OxaEditInViewEditorUtils::isEditInViewEditingSessionActive(db()));
    EXPECT_TRUE(currentUcs().isEqualTo(oldUcs));
    EXPECT_FALSE(window->IsWindowVisible());
    // A scratch view that receives the viewport's current parameters. It came from the factory and
    // is given back to it below.
    KoGsView* now = gs->gsClassFactory()->createView();
    ASSERT_TRUE(kogsGetViewParameters(viewport, now));
    EXPECT_DOUBLE_EQ(now->fieldWidth(), 77);
    gs->gsClassFactory()->deleteView(now);

    ASSERT_EQ(kohost::runCommandLine(L"REDO"), Kova::eOk);
    EXPECT_TRUE(OxaEditInViewEditorUtils::isEditInViewEditingSessionActive(db()));
    EXPECT_TRUE(window->IsWindowVisible());
    // The redo leaves one message object on the session and does not add a second.
    EXPECT_EQ(msgObjectsOn(session), 1);

    // The session's record goes with its view when asked.
    OxaUiEditInViewEditor::removeViewportGsParameterRecord(session, true);
    EXPECT_TRUE(record.isErased());
}

TEST_F(EditInViewTest, LeavingTheSessionsLayoutIsToldOnce)
{
    KoDbObjectId paperLayout, paperBlock;
    // Makes the layout without switching to it, so the session below still begins on Model.
    ASSERT_EQ(kodbLayoutManager()->createLayout(L"Sheet A", paperLayout, paperBlock), Kova::eOk);
    auto* editor = new OxaDbEditInViewEditor;
    editor->setLayoutId(OxaUiEditInViewEditor::currentLayoutId());
    ASSERT_FALSE(OxaUiEditInViewEditor::currentLayoutId().isNull());
    beginSession(editor);
    EXPECT_FALSE(OxaUiEditInViewEditor::switchedLayouts(db()));

    ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(L"Sheet A"), Kova::eOk);
    // Cleared so that the text found below can only come from the call that follows.
    clearLog();
    // The session is tied to the layout that was current when it was set up, so the answer is true
    // as soon as another one is current.
    EXPECT_TRUE(OxaUiEditInViewEditor::switchedLayouts(db()));
    EXPECT_TRUE(said(L"The view edit belongs to the layout Model. Switch back to the layout Model"));

    // A session whose layout cannot be read: still switched, without an alert.
    ASSERT_EQ(OxaEditInViewEditorUtils::endSession(db()), Kova::eOk);
    auto* lost = new OxaDbEditInViewEditor;
    // The id is valid, but the object behind it is a line, so no layout name can be had for the
    // alert.
    lost->setLayoutId(parent); // not a layout
    beginSession(lost);
    clearLog();
    EXPECT_TRUE(OxaUiEditInViewEditor::switchedLayouts(db()));
    EXPECT_FALSE(said(L"The view edit belongs"));
}

} // namespace
