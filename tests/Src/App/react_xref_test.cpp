// External-reference subcommands as the editor reactor follows them: what the product
// applications hear, the drawings' reference bookkeeping and restore contexts, the relays to
// the relationship graphs, and the units warning of a bind.
#include "ReactSession.h"

#include "App/OxaBaseEditorReactor.h"
#include "OxaAppNol.h"
#include "OxaDbRefRestoreMgr.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaMsgObject.h"
#include "OxaSpatialTreeTransSpatial.h"
#include "db/KoDbXref.h"
#include "ed/KoEditor.h"
#include "KoText.h"
#include "kodb.h"

#include <filesystem>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// Runs external-reference subcommands through the XREF command, or plays their steps by calling
// the editor reactor directly, and compares what follows. XrefProbeApp notes the item events as
// Heard records, and CodeProbe notes the codes that the relationship graph passes to the watchers
// of a block. The fixture writes a small reference drawing, which the tests attach first. In the
// event sequences activity 0 starts a subcommand, 4 ends it and 6 aborts it, with 2 and 3 in
// between. Besides the events, tests check the pending drawings, the phase fields of baseData()
// and the depth of the restore contexts.
struct Heard {
    std::wstring event;
    int activity;
    int pending; // reference drawings handed along; -1 for events that hand none
    // Comparing member by member lets a test compare a whole sequence at once, so an extra, absent
    // or reordered event fails it.
    bool operator==(const Heard&) const = default;
};

// Notes the events in the order they arrive, from its construction on: a test that creates it
// after attachRef does not see the attach.
class XrefProbeApp : public OxaAppNol {
public:
    XrefProbeApp() : OxaAppNol(L"OxaXrefProbe", nullptr, m_extension, L"OxaXrefProbe") {}
    void xrefSubcommandAttachItem(KoDbDatabase*, int a, const wchar_t*, KoArray<void*>& dbs) override
    {
        note(L"attach", a, dbs);
    }
    void xrefSubcommandReloadItem(KoDbDatabase*, int a, const KoDbObjectId&, KoArray<void*>& dbs) override
    {
        note(L"reload", a, dbs);
    }
    void xrefSubcommandPathItem(int a, const KoDbObjectId&, const wchar_t*, KoArray<void*>& dbs) override
    {
        note(L"path", a, dbs);
    }
    // These three events hand no drawings along; -1 keeps them apart from an event whose list is
    // empty, which notes 0.
    void xrefSubcommandUnloadItem(KoDbDatabase*, int a, const KoDbObjectId&) override { heard.push_back({L"unload", a, -1}); }
    void xrefSubcommandBindItem(KoDbDatabase*, int a, const KoDbObjectId&) override { heard.push_back({L"bind", a, -1}); }
    void xrefSubcommandDetachItem(KoDbDatabase*, int a, const KoDbObjectId&) override { heard.push_back({L"detach", a, -1}); }

    std::vector<Heard> heard;
    KoArray<void*> lastPending;

private:
    void note(const wchar_t* ev, int a, KoArray<void*>& dbs)
    {
        // The length is taken at the moment of the event, so the sequence shows when a drawing
        // joins the list.
        heard.push_back({ev, a, dbs.length()});
        // Kept as a copy, because tests read it after the command has ended, when the reactor has
        // nothing pending any more.
        lastPending = dbs;
    }
    AFX_EXTENSION_MODULE m_extension;
};

class CodeProbe : public OxaMsgObject {
public:
    // Writes into the test's own vector, so the codes stay readable after the probe is handed to
    // the graph. The vector has to live as long as messages can arrive.
    explicit CodeProbe(std::vector<int>& codes) : codes(codes) {}
    // Only what is about references: the block record's own changes are heard too.
    void message(int code, const KoDbObjectId&) override
    {
        // Works only while the codes about references are not smaller than kXrefReloaded.
        if (code >= kXrefReloaded)
            codes.push_back(code);
    }
    std::vector<int>& codes;
};

// Writes ref.dwg, a drawing with a single line, for the tests to attach, and keeps the editor
// reactor at hand for sequences that no command would produce.
class ReactXrefTest : public ReactSession {
protected:
    void SetUp() override
    {
        ReactSession::SetUp();
        if (HasFatalFailure())
            return;
        dir = tempDir("xrefs");
        KoDbDatabase ref(true, true);
        {
            // Closed at the end of this scope, before the drawing is saved.
            KoDbObjectPointer<KoDbBlockTableRecord> ms(ref.modelSpaceId(), KoDb::kForWrite);
            auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(2, 0, 0));
            line->setDatabaseDefaults(&ref);
            ASSERT_EQ(ms->appendKoDbEntity(line), Kova::eOk);
            line->close();
        }
        refFile = (dir / "ref.dwg").wstring();
        ASSERT_EQ(ref.saveAs(refFile.c_str()), Kova::eOk);
        reactor = hub->editorReactor();
        ASSERT_NE(reactor, nullptr);
    }

    // XREF with its option and the replies that follow.
    void xref(std::initializer_list<std::wstring> lines)
    {
        // The replies have to be queued first, since the command reads them while it runs.
        answer(lines);
        ASSERT_EQ(kohost::runCommandLine(L"XREF"), Kova::eOk);
    }
    // The command returns no id, so the new block is looked up by its name. EXPECT is used because
    // ASSERT does not compile in a function that returns a value.
    KoDbObjectId attachRef(const std::wstring& name = L"Ref")
    {
        xref({L"Attach", refFile, name, L"0,0"});
        KoDbObjectId id;
        KoDbObjectPointer<KoDbBlockTable> bt(db()->blockTableId(), KoDb::kForRead);
        EXPECT_EQ(bt->getAt(name.c_str(), id), Kova::eOk);
        return id;
    }
    std::vector<int> numbers() const { return numbersOf(L"OxaCore70"); }
    // Gives null both for a block that cannot be opened and for one whose drawing is not loaded,
    // as after an unload.
    static KoDbDatabase* xrefDbOf(const KoDbObjectId& block)
    {
        KoDbObjectPointer<KoDbBlockTableRecord> btr(block, KoDb::kForRead);
        return btr.openStatus() == Kova::eOk ? btr->xrefDatabase() : nullptr;
    }
    OxaDbRefRestoreMgr* restore() const { return base->restoreMgr(); }

    fs::path dir;
    std::wstring refFile;
    OxaBaseEditorReactor* reactor = nullptr;
};

TEST_F(ReactXrefTest, AnAttachedReferenceDrawingIsGatheredAndPromoted)
{
    // Created before the attach, so that it hears the subcommand from its start.
    XrefProbeApp app;
    const KoDbObjectId block = attachRef();
    KoDbDatabase* xdb = xrefDbOf(block);
    ASSERT_NE(xdb, nullptr);
    // The drawing came in between the item's start and its end, and the end hands it on.
    EXPECT_EQ(app.heard, (std::vector<Heard>{{L"attach", 0, 0}, {L"attach", 2, 0}, {L"attach", 3, 1}, {L"attach", 4, 1}}));
    ASSERT_EQ(app.lastPending.length(), 1);
    EXPECT_EQ(app.lastPending[0], xdb);
    ASSERT_NE(base->getDatabaseData(xdb), nullptr);
    EXPECT_EQ(base->getDatabaseData(xdb)->promotionState(), 7);
    EXPECT_FALSE(reactor->referenceOperationActive());
    // What the reference drawing held as blocks when it came in.
    EXPECT_EQ(base->getDatabaseData(xdb)->blockNameToIdMap().count(L"*Model_Space"), 1u);
    // The command's end leaves nothing gathered.
    EXPECT_EQ(reactor->pendingReferenceDatabases().length(), 0);
    EXPECT_EQ(reactor->pendingReferenceNames().GetSize(), 0);
}

TEST_F(ReactXrefTest, AnAttachEndWithOnlyNamesFindsTheDrawingsByTheirFiles)
{
    const KoDbObjectId block = attachRef();
    KoDbDatabase* xdb = xrefDbOf(block);
    ASSERT_NE(xdb, nullptr);
    const std::wstring loadedFrom = kodbOriginalXrefFullPathFor(xdb);
    ASSERT_FALSE(loadedFrom.empty());
    // Created after the real attach, so it hears only the four calls made by hand below.
    XrefProbeApp app;
    reactor->xrefSubcommandAttachItem(db(), 0, loadedFrom.c_str());
    reactor->xrefSubcommandAttachItem(db(), 3, loadedFrom.c_str());
    reactor->xrefSubcommandAttachItem(db(), 3, loadedFrom.c_str());
    EXPECT_EQ(reactor->pendingReferenceNames().GetSize(), 1) << "a path announced twice is listed once";
    // No drawing comes in between this start and end, so the one handed along has to be found
    // through the listed path.
    reactor->xrefSubcommandAttachItem(db(), 4, loadedFrom.c_str());
    ASSERT_EQ(app.lastPending.length(), 1);
    EXPECT_EQ(app.lastPending[0], xdb);
}

TEST_F(ReactXrefTest, EachSubcommandKeepsTheBookkeepingAndRelaysToTheGraph)
{
    const KoDbObjectId block = attachRef();
    std::vector<int> codes;
    // Registered after the attach, so codes holds only what the later subcommands relay.
    ASSERT_EQ(graph()->registerMsgObject(block, new CodeProbe(codes)), Kova::eOk);
    struct Case {
        const wchar_t* option;
        const wchar_t* event;
        int code; // what the block's watchers hear; 0 nothing
    };
    // The cases build on each other: the unload needs a loaded drawing, the second reload brings
    // it back, and the bind comes last because the block is no reference afterwards.
    for (const Case& c : {Case{L"Reload", L"reload", OxaMsgObject::kXrefReloaded},
                          Case{L"Unload", L"unload", OxaMsgObject::kXrefUnloaded},
                          Case{L"Reload", L"reload", OxaMsgObject::kXrefReloaded},
                          Case{L"Bind", L"bind", 0}}) {
        SCOPED_TRACE(kohost::toUtf8(c.option));
        XrefProbeApp app;
        codes.clear();
        xref({c.option, L"Ref"});
        ASSERT_EQ(app.heard.size(), 4u);
        EXPECT_EQ(app.heard.front().event, c.event);
        EXPECT_EQ(app.heard.front().activity, 0);
        EXPECT_EQ(app.heard.back().activity, 4);
        EXPECT_EQ(baseData()->m_xrefPhase, 7);
        EXPECT_EQ(baseData()->m_xrefLastActivity, 4);
        // Still one block after the fourth subcommand, so the list is begun anew each time and
        // does not grow.
        EXPECT_EQ(baseData()->m_xrefBlockIds, KoDbObjectIdArray{block});
        // A code of 0 stands for an empty list: the bind relays nothing to the block's watchers.
        EXPECT_EQ(codes, c.code ? std::vector<int>{c.code} : std::vector<int>{});
        EXPECT_EQ(restore()->depth(), 0) << "every context pushed was popped";
    }
}

TEST_F(ReactXrefTest, AReloadBringsTheFileBackAndPromotesTheNewDrawing)
{
    const KoDbObjectId block = attachRef();
    KoDbDatabase* before = xrefDbOf(block);
    // Unloading first means that the drawing found after the reload has been read from the file
    // again.
    xref({L"Unload", L"Ref"});
    EXPECT_EQ(xrefDbOf(block), nullptr);
    XrefProbeApp app;
    xref({L"Reload", L"Ref"});
    KoDbDatabase* after = xrefDbOf(block);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before) << "the file is read anew";
    EXPECT_EQ(base->getDatabaseData(after)->promotionState(), 7);
    EXPECT_EQ(app.heard.back(), (Heard{L"reload", 4, 1}));
}

TEST_F(ReactXrefTest, ARepathReloadsFromTheNewFileAsOneReload)
{
    const KoDbObjectId block = attachRef();
    // The copy has the same content, so only the path tells which file was loaded.
    fs::copy_file(dir / "ref.dwg", dir / "moved.dwg");
    std::vector<int> codes;
    ASSERT_EQ(graph()->registerMsgObject(block, new CodeProbe(codes)), Kova::eOk);
    XrefProbeApp app;
    xref({L"Path", L"Ref", (dir / "moved.dwg").wstring()});
    // The reload runs inside the path change and shows no start or end of its own. The pending
    // count goes from 0 to 1 between its activities 2 and 3, when the new drawing comes in, and
    // the path's last two events hand on that same drawing.
    EXPECT_EQ(app.heard, (std::vector<Heard>{{L"path", 0, 0}, {L"path", 2, 0}, {L"reload", 2, 0},
                                             {L"reload", 3, 1}, {L"path", 3, 1}, {L"path", 4, 1}}));
    EXPECT_EQ(kodbOriginalXrefFullPathFor(xrefDbOf(block)), fs::weakly_canonical(dir / "moved.dwg").wstring());
    EXPECT_EQ(baseData()->m_xrefPhase, 7);
    EXPECT_EQ(baseData()->m_xrefBlockIds, KoDbObjectIdArray{block});
    // One message only, although both a path change and a reload were heard.
    EXPECT_EQ(codes, std::vector<int>{OxaMsgObject::kXrefReloaded});
    EXPECT_EQ(restore()->depth(), 0);
}

TEST_F(ReactXrefTest, ADetachRelaysAndRebuildsTheSpatialTree)
{
    const KoDbObjectId block = attachRef();
    std::vector<int> codes;
    ASSERT_EQ(graph()->registerMsgObject(block, new CodeProbe(codes)), Kova::eOk);
    OxaSpatialTreeTransSpatial* tree = graph()->buildTransientSpatialTree();
    // Wide enough that the result depends on what the tree holds and not on the region asked for.
    const KoGeExtents3d everywhere(KoGePoint3d(-1e9, -1e9, -1e9), KoGePoint3d(1e9, 1e9, 1e9));
    // The reference has the place of the drawing it shows.
    const KoDbObjectIdArray before = tree->query(everywhere);
    ASSERT_EQ(before.length(), 1);
    EXPECT_TRUE(before[0].objectClass()->isDerivedFrom(KoDbBlockReference::desc()));
    // Drawn after the tree was built: only a rebuild takes it.
    answer({L"0,0", L"3,4", L""});
    ASSERT_EQ(kohost::runCommandLine(L"LINE"), Kova::eOk);
    // The tree still gives its old answer, so the line found after the detach proves that it was
    // rebuilt.
    ASSERT_EQ(tree->query(everywhere), before);
    xref({L"Detach", L"Ref"});
    EXPECT_TRUE(block.isErased());
    EXPECT_EQ(codes, std::vector<int>{OxaMsgObject::kXrefDetached});
    const KoDbObjectIdArray after = tree->query(everywhere);
    // One object again, but another one: the reference has left the tree and the line has joined
    // it.
    ASSERT_EQ(after.length(), 1);
    EXPECT_TRUE(after[0].objectClass()->isDerivedFrom(KoDbLine::desc()));
    EXPECT_EQ(baseData()->m_xrefPhase, 3) << "a detach finishes in no phase of its own";

    // An end without a begin relays nothing.
    codes.clear();
    // 7 is the phase found after a finished reload or bind, so the end below meets a state that no
    // detach has prepared.
    baseData()->m_xrefPhase = 7;
    reactor->xrefSubcommandDetachItem(db(), 4, block);
    EXPECT_TRUE(codes.empty());
}

TEST_F(ReactXrefTest, AnAbortedReloadSkipsItsEndAndPopsOnlyItsOwnContexts)
{
    const KoDbObjectId block = attachRef();
    std::vector<int> codes;
    ASSERT_EQ(graph()->registerMsgObject(block, new CodeProbe(codes)), Kova::eOk);
    restore()->pushRestoreContext(1); // someone else's, below the reload's
    reactor->xrefSubcommandReloadItem(db(), 0, block);
    // One context from outside plus two pushed by the start of the reload.
    EXPECT_EQ(restore()->depth(), 3);
    reactor->xrefSubcommandReloadItem(db(), 2, block);
    reactor->xrefSubcommandReloadItem(db(), 6, block);
    reactor->xrefSubcommandReloadItem(db(), 6, block);
    // After both aborts the depth is 3 - 2 = 1: the reload's two contexts are gone, and the
    // repeated abort has not taken the outer one.
    EXPECT_EQ(restore()->depth(), 1);
    reactor->xrefSubcommandReloadItem(db(), 4, block);
    EXPECT_TRUE(codes.empty()) << "no end processing after an abort";
    // A processed end would have left 7, as in the tests above.
    EXPECT_EQ(baseData()->m_xrefPhase, 5);
    EXPECT_EQ(restore()->depth(), 1);

    // Neither an unload's abort nor a bind inside a merge pops what they did not push.
    reactor->xrefSubcommandUnloadItem(db(), 0, block);
    reactor->xrefSubcommandUnloadItem(db(), 6, block);
    restore()->pushRestoreContext(OxaDbRefRestoreContext::kMerge);
    reactor->xrefSubcommandBindItem(db(), 0, block);
    reactor->xrefSubcommandBindItem(db(), 4, block);
    // The outer context and the merge make 2, and the bind's start and end leave both in place.
    EXPECT_EQ(restore()->depth(), 2);
}

// A subcommand that an exception ends (here another reactor's, while the reloaded drawing comes
// in) is aborted, so that nothing it began stays begun: the reference operation, its contexts.
TEST_F(ReactXrefTest, ASubcommandAnExceptionEndsIsAborted)
{
    attachRef();
    xref({L"Unload", L"Ref"});
    struct Throwing : KoEditorReactor {
        void otherAttach(KoDbDatabase*, KoDbDatabase*) override { throw std::runtime_error("reactor"); }
    } throwing;
    koedEditor()->addReactor(&throwing);
    XrefProbeApp app;
    // Queued and run by hand, because xref() asserts success and this run has to fail.
    answer({L"Reload", L"Ref"});
    EXPECT_NE(kohost::runCommandLine(L"XREF"), Kova::eOk);
    // throwing is a local and must leave the editor before the test returns. For that reason no
    // ASSERT stands between adding and removing it.
    koedEditor()->removeReactor(&throwing);
    // front() and back() below need at least one event.
    ASSERT_FALSE(app.heard.empty());
    EXPECT_EQ(app.heard.front().activity, 0);
    EXPECT_EQ(app.heard.back().activity, 6);
    EXPECT_FALSE(reactor->referenceOperationActive());
    EXPECT_EQ(restore()->depth(), 0);
    EXPECT_EQ(reactor->pendingReferenceDatabases().length(), 0);
}

TEST_F(ReactXrefTest, ABoundReferenceInOtherUnitsWarnsOnlyWhenAnInsertionIsScaled)
{
    struct Case {
        int refUnit;
        double scale;
        bool warns;
    };
    int n = 0;
    // The factors put the tolerance between 5e-9, which does not warn, and 2e-8, which does. The
    // first case has a clearly scaled insertion but equal units, the last has other units but no
    // scaling; neither may warn.
    for (const Case& c : {Case{2, 1.001, false}, Case{3, 1.000000005, false}, Case{3, 1.00000002, true},
                          Case{3, 1.001, true}, Case{3, 1.0, false}}) {
        SCOPED_TRACE(c.scale);
        // A new name in each round, Ref0 to Ref4, keeps it apart from the blocks bound in earlier
        // rounds.
        const std::wstring name = L"Ref" + std::to_wstring(n++);
        const KoDbObjectId block = attachRef(name);
        KoDbDatabase* xdb = xrefDbOf(block);
        for (KoDbDatabase* d : {db(), xdb}) {
            OxaDbVarsDwgSetup* setup = nullptr;
            ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, d), Kova::eOk);
            // The host drawing always gets 2, so only a case with refUnit 2 has equal units.
            setup->setLinearUnit(d == db() ? 2 : c.refUnit);
            setup->close();
        }
        KoDbObjectIdArray refs;
        {
            KoDbObjectPointer<KoDbBlockTableRecord> btr(block, KoDb::kForRead);
            ASSERT_EQ(btr->getBlockReferenceIds(refs), Kova::eOk);
        }
        ASSERT_EQ(refs.length(), 1);
        {
            KoDbObjectPointer<KoDbBlockReference> ref(refs[0], KoDb::kForWrite);
            // Only the Y factor differs from 1, so a test of X alone would not notice the scaling.
            ASSERT_EQ(ref->setScaleFactors(KoGeScale3d(1.0, c.scale, 1.0)), Kova::eOk);
        }
        // Drops what the attach has printed, so numbers() holds the messages of the bind alone.
        clearLog();
        xref({L"Bind", name});
        EXPECT_EQ(numbers() == std::vector<int>({11900, 11901}), c.warns);
        // Without a warning the line above would accept any other message as well; this one
        // requires that there is none.
        EXPECT_TRUE(c.warns || numbers().empty());
    }
}

} // namespace
