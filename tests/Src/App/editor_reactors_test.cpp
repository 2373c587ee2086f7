// The hub's reactors keep the documents' and drawings' data in step with the host.
#include "AppSession.h"

#include "App/OxaAppEditorServicesKova.h"
#include "App/OxaBaseEditorReactor.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "App/OxaGiGeomShareKoGsModelReactor.h"
#include "KoText.h"
#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbDatabase.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdInput.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"
#include "gs/KoGsModel.h"

#include <functional>
#include <vector>

namespace {

// What a command sees of its document's data while it runs.
std::function<void()> gDuringCommand;
// Starts the application in a host session, drives it with commands, selections and documents, and
// checks the data the hub keeps for each document and drawing. State that exists only while a
// command runs has to be read from inside that command. For this, defineCommand registers this
// function under a chosen command name, and it calls whatever gDuringCommand holds. A test sets
// gDuringCommand first, runs the command, and checks afterwards what the callback copied into
// local variables.
void probeCommand()
{
    if (gDuringCommand)
        gDuringCommand();
}

class EditorReactorsTest : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        if (HasFatalFailure())
            return;
        // The hub is fetched only after the application has started, and the tests rely on it
        // being non-null.
        ASSERT_EQ(start(), KoRx::kRetOK);
        hub = OxaCoreServices::service();
        ASSERT_NE(hub, nullptr);
    }
    void TearDown() override
    {
        // The callbacks capture local variables of the test by reference. Those are gone by now,
        // so the callback is dropped before the session's own teardown can run a command.
        gDuringCommand = nullptr;
        AppSession::TearDown();
    }
    // Looked up anew on each call, so it follows a change of the current document.
    OxaDocumentDataOxaCore* data() { return hub->getDocumentData(curDoc()); }
    // Draws a line and selects everything: a set holding that line.
    void selectANewLine(kods_name ss)
    {
        // Answers are queued before the call that reads them. The empty one ends LINE after its
        // two points, and the empty one below ends the selection. The caller owns the resulting
        // set and frees it with koedSSFree.
        answer({L"0,0", L"10,0", L""});
        ASSERT_EQ(kohost::runCommandLine(L"LINE"), Kova::eOk);
        answer({L"ALL", L""});
        ASSERT_EQ(koedSSGet(nullptr, nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    }
    static void defineCommand(const wchar_t* name)
    {
        ASSERT_EQ(koedCommandStack()->addCommand(L"PROBES", name, name, Kova::kModal, &probeCommand),
                  Kova::eOk);
    }
    size_t packetCount()
    {
        std::vector<OxaDocumentData*> packets;
        hub->getAllDocumentData(packets);
        return packets.size();
    }
    OxaCoreServices* hub = nullptr;
};

TEST_F(EditorReactorsTest, DocumentsGetTheirDataAndLoseItWithThem)
{
    ASSERT_NE(data(), nullptr);
    EXPECT_EQ(packetCount(), 1u);
    KoApDocument* first = curDoc();
    ASSERT_EQ(kodocManager()->appContextNewDocument(L""), Kova::eOk);
    // The new document has become the current one, so curDoc() now returns it; the assertion below
    // confirms this.
    KoApDocument* second = curDoc();
    ASSERT_NE(second, first);
    EXPECT_NE(hub->getDocumentData(second), nullptr);
    EXPECT_EQ(packetCount(), 2u);
    ASSERT_EQ(kodocManager()->closeDocument(second), Kova::eOk);
    EXPECT_EQ(packetCount(), 1u);
    EXPECT_NE(hub->getDocumentData(first), nullptr);
}

TEST_F(EditorReactorsTest, ARunningCommandIsMarkedInItsDocumentsData)
{
    // Pairs a command name with the marks expected while it runs. Some names set two: BREAK and
    // TRIM also count as base-curve commands, MREDO counts as both undo and redo, and GRIP_STRETCH
    // sets the general grip mark as well.
    struct Case {
        const wchar_t* name;
        std::function<bool(const OxaDocumentDataOxaCore&)> marked;
    };
    const Case cases[] = {
        {L"STRETCH", [](const OxaDocumentDataOxaCore& d) { return d.stretchCommandActive(); }},
        {L"BREAK",
         [](const OxaDocumentDataOxaCore& d) {
             return d.breakCommandActive() && d.baseCurveCommandActive();
         }},
        {L"TRIM",
         [](const OxaDocumentDataOxaCore& d) {
             return d.trimExtendCommandActive() && d.baseCurveCommandActive();
         }},
        {L"MREDO",
         [](const OxaDocumentDataOxaCore& d) { return d.undoCommandActive() && d.redoCommandActive(); }},
        {L"GRIP_STRETCH",
         [](const OxaDocumentDataOxaCore& d) {
             return d.gripCommandActive() && d.gripStretchCommandActive();
         }},
        {L"REFEDIT", [](const OxaDocumentDataOxaCore& d) { return d.refEditCommandActive(); }},
        {L"UCS", [](const OxaDocumentDataOxaCore& d) { return d.ucsCommandActive(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kohost::toUtf8(c.name));
        defineCommand(c.name);
        // These starting values fail the checks below, so a callback that was never called cannot
        // pass as a success.
        bool seen = false;
        int level = -1;
        gDuringCommand = [&] {
            seen = c.marked(*data());
            level = data()->commandLevel();
        };
        ASSERT_EQ(kohost::runCommandLine(c.name), Kova::eOk);
        EXPECT_TRUE(seen);
        // An outermost command runs at level 1, and the level returns to 0 when it ends.
        EXPECT_EQ(level, 1);
        // The end clears the marks and the level.
        EXPECT_FALSE(c.marked(*data()));
        EXPECT_EQ(data()->commandLevel(), 0);
    }

    // A command of another name marks nothing.
    defineCommand(L"OXAPROBE");
    // Starts as true, so the test fails if the callback does not run.
    bool anyMarked = true;
    gDuringCommand = [&] { anyMarked = data()->stretchCommandActive() || data()->gripCommandActive(); };
    ASSERT_EQ(kohost::runCommandLine(L"OXAPROBE"), Kova::eOk);
    EXPECT_FALSE(anyMarked);
}

TEST_F(EditorReactorsTest, TheDocumentDataFollowsThePickfirstSet)
{
    kods_name ss = {0, 0};
    ASSERT_NO_FATAL_FAILURE(selectANewLine(ss));
    ASSERT_EQ(koedSSSetFirst(ss, nullptr), KoRes::kNorm);
    // The set is freed before the ids are read: the document's data must hold the selection
    // without relying on it.
    koedSSFree(ss);
    EXPECT_EQ(data()->pickfirstIds().length(), 1);
    // A null set empties the pick-first selection, and the document's data has to follow.
    ASSERT_EQ(koedSSSetFirst(nullptr, nullptr), KoRes::kNorm);
    EXPECT_TRUE(data()->pickfirstIds().isEmpty());
}

TEST_F(EditorReactorsTest, ADrawingsStartMarksTheOpenAndDxfWorkDone)
{
    // One drawing has two data objects. The base one records that fields were read from a drawing
    // or DXF file; the core one records that the work following from it is done.
    OxaDatabaseDataOxaCore* core = hub->getDatabaseData(db());
    OxaDatabaseDataOxaBase* base = OxaBaseServices::service()->getDatabaseData(db());
    ASSERT_TRUE(core && base);
    // A drawing that was not read leaves both undone.
    EXPECT_EQ(app()->initDwg(), Kova::eOk);
    EXPECT_FALSE(core->m_openHandled);
    EXPECT_FALSE(core->m_dxfInHandled);
    // Only the drawing flag is set here, so initDwg may mark only the open work. The DXF mark must
    // wait for its own flag.
    base->setDwgInFieldsTriggered(true);
    EXPECT_EQ(app()->initDwg(), Kova::eOk);
    EXPECT_TRUE(core->m_openHandled);
    EXPECT_FALSE(core->m_dxfInHandled);
    base->setDxfInFieldsTriggered(true);
    EXPECT_EQ(app()->initDwg(), Kova::eOk);
    EXPECT_TRUE(core->m_dxfInHandled);
}

TEST_F(EditorReactorsTest, EditorServicesMarkTheDocumentOfTheDrawing)
{
    kods_name ss = {0, 0};
    ASSERT_NO_FATAL_FAILURE(selectANewLine(ss));
    kods_name ename = {0, 0};
    ASSERT_EQ(koedSSName(ss, 0, ename), KoRes::kNorm);
    KoDbObjectId line;
    // The editor services take object ids, so the entity name from the selection set is converted
    // first.
    ASSERT_EQ(kodbGetObjectId(line, ename), Kova::eOk);

    defineCommand(L"OXAPROBE");
    int exploded = -1;
    gDuringCommand = [&] {
        hub->editorServices()->addExplodedEntity(line);
        // Read while the command runs, because the list is emptied when it ends.
        exploded = data()->explodedEntities().length();
        // The pick-first set is filled inside the command, so that the request on the next line
        // has something to clear when the command ends.
        ASSERT_EQ(koedSSSetFirst(ss, nullptr), KoRes::kNorm);
        hub->editorServices()->recordClearSelectionSetOnCommandEnd(db());
    };
    ASSERT_EQ(kohost::runCommandLine(L"OXAPROBE"), Kova::eOk);
    koedSSFree(ss);
    EXPECT_EQ(exploded, 1);
    EXPECT_TRUE(data()->explodedEntities().isEmpty());
    resbuf* first = nullptr;
    koedSSGetFirst(nullptr, &first);
    EXPECT_EQ(first, nullptr) << "the pick-first set was not emptied at the command's end";
    // Releases the list if one came back after all.
    koutRelRb(first);
}

TEST_F(EditorReactorsTest, ADrawingsGraphicsModelGetsItsGeometryShareReactor)
{
    OxaDatabaseDataOxaCore* core = hub->getDatabaseData(db());
    ASSERT_NE(core, nullptr);
    // The reactor does not exist yet; it appears once a root is added to the drawing's graphics
    // model.
    EXPECT_EQ(core->geometryShareModelReactor(), nullptr);
    KoGsModel* model = db()->gsModel();
    ASSERT_NE(model, nullptr);
    KoDbLine root;
    model->addSceneGraphRoot(&root);
    ASSERT_NE(core->geometryShareModelReactor(), nullptr);
    EXPECT_EQ(core->geometryShareModelReactor()->model(), model);
    // The root is a local object, so it has to leave the model before it goes out of scope.
    model->eraseSceneGraphRoot(&root);
}

TEST_F(EditorReactorsTest, TheInputContextReactorSeesTheUcsObjectOptionAndUndo)
{
    defineCommand(L"UCS");
    bool objectChosen = false;
    bool undoing = false;
    gDuringCommand = [&] {
        wchar_t kw[64] = {};
        // The capitals give the short form of a keyword, so the answer "ob" selects OBject.
        koedInitGet(0, L"OBject World");
        koedGetKword(L"\nOption: ", kw, 64);
        // Read between the two requests, because the mark is set by the answer to the first one.
        objectChosen = data()->ucsObjectCommandActive();
        kods_point pt;
        koedInitGet(0, L"Undo");
        koedGetPoint(nullptr, L"\nPoint: ", pt);
        undoing = data()->undoCommandActive();
    };
    // The requests take the answers in order: "ob" goes to the keyword request and "u" to the
    // point request, which then ends with its Undo keyword instead of a point.
    answer({L"ob", L"u"});
    ASSERT_EQ(kohost::runCommandLine(L"UCS"), Kova::eOk);
    EXPECT_TRUE(objectChosen);
    EXPECT_TRUE(undoing) << "the point request ended with its undo keyword";
    // The end of the command clears the mark again.
    EXPECT_FALSE(data()->ucsObjectCommandActive());

    // Outside the coordinate-system command the option marks nothing.
    defineCommand(L"OXAPROBE");
    // The same callback runs under another name, and the second answer is now a real point, so no
    // undo is reported. Both variables are still true from the first run, so false also proves
    // that the callback ran again.
    answer({L"ob", L"0,0"});
    ASSERT_EQ(kohost::runCommandLine(L"OXAPROBE"), Kova::eOk);
    EXPECT_FALSE(objectChosen);
    EXPECT_FALSE(undoing);
}

} // namespace
