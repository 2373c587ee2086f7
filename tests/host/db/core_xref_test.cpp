#include "core_fixture.h"
#include "TestFolder.h"

#include "KoText.h"
#include "ed/KoEdFindFile.h"
#include "ed/KoEdIo.h"
#include "ed/KoEditor.h"
#include "gi/KoGiRecorder.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Adds a block that references another drawing (resolved when xdb is given).
KoDbObjectId addXref(KoDbDatabase* host, const wchar_t* name, KoDbDatabase* xdb)
{
    KoDbObjectPointer<KoDbBlockTable> bt(host->blockTableId(), KoDb::kForWrite);
    auto* btr = new KoDbBlockTableRecord();
    btr->setName(name);
    btr->setPathName((std::wstring(L"/plans/") + name + L".dwg").c_str());
    btr->setXrefDatabase(xdb);
    KoDbObjectId id;
    EXPECT_EQ(bt->add(id, btr), Kova::eOk);
    btr->close();
    return id;
}

TEST_F(DbCore, ReferenceGraphHasTheHostFirstAndEveryReferencedDrawingOnce)
{
    KoDbDatabase site(true, true), plan(true, true), grid(true, true);
    KoDbObjectId siteBlock = addXref(db, L"Site", &site);
    addXref(db, L"Plan", &plan);
    addXref(&plan, L"Grid", &grid);
    addXref(&site, L"Grid", &grid); // the same drawing through two references
    addXref(db, L"Missing", nullptr);

    KoDbXrefGraph graph;
    ASSERT_EQ(kodbGetHostDwgXrefGraph(db, graph, false), Kova::eOk);
    ASSERT_EQ(graph.numNodes(), 4);
    KoDbXrefGraphNode* root = graph.rootNode();
    EXPECT_STREQ(root->name(), L"");
    EXPECT_TRUE(root->btrId().isNull());
    EXPECT_EQ(root->database(), db);
    EXPECT_EQ(root->xrefStatus(), KoDb::kXrfResolved);
    EXPECT_EQ(root->numOut(), 2);
    KoDbXrefGraphNode* g = graph.xrefNode(&grid);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->numIn(), 2);
    EXPECT_TRUE(g->isNested());
    EXPECT_FALSE(graph.xrefNode(L"site")->isNested());
    EXPECT_EQ(graph.xrefNode(siteBlock)->database(), &site);

    ASSERT_EQ(kodbGetHostDwgXrefGraph(db, graph, true), Kova::eOk);
    ASSERT_EQ(graph.numNodes(), 5);
    EXPECT_EQ(graph.xrefNode(L"Missing")->xrefStatus(), KoDb::kXrfFileNotFound);
    root = graph.rootNode();
    root->markAs(1);
    EXPECT_TRUE(root->isMarkedAs(1));
    graph.clearAllMarks(1);
    EXPECT_FALSE(root->isMarkedAs(1));
}

} // namespace

namespace {

namespace fs = std::filesystem;

// The object behind an id without opening it: the checks read several at once.
template <class T>
T* peekAt(KoDbObjectId id)
{
    return id.isValid() ? T::cast(id.stub()->object) : nullptr;
}

// Drawings on disk in a folder of the test's own.
// A detached reference takes every reference to it along, those on locked layers too; one that
// cannot be opened (here open elsewhere) keeps the reference and all its references as they were:
// a reference left to an erased block would break the drawing.
TEST_F(DbCore, DetachingAReferenceErasesEveryReferenceToItOrNothing)
{
    KoDbDatabase plans(true, true);
    const KoDbObjectId locked = addLayer(L"Locked");
    const auto attach = [&](const wchar_t* name, std::vector<KoDbObjectId>& refs) {
        const KoDbObjectId block = addXref(db, name, &plans);
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
        for (bool onLocked : {false, true}) {
            auto* ref = new KoDbBlockReference(KoGePoint3d(1, 0, 0), block);
            ref->setDatabaseDefaults(db);
            if (onLocked)
                ref->setLayer(locked);
            KoDbObjectId id;
            EXPECT_EQ(ms->appendKoDbEntity(id, ref), Kova::eOk);
            ref->close();
            refs.push_back(id);
        }
        return block;
    };
    KoDbObjectPointer<KoDbLayerTableRecord>(locked, KoDb::kForWrite)->setIsLocked(true);

    std::vector<KoDbObjectId> refs;
    const KoDbObjectId held = attach(L"Held", refs);
    {
        KoDbObjectPointer<KoDbEntity> open(refs[0], KoDb::kForRead);
        ASSERT_EQ(open.openStatus(), Kova::eOk);
        EXPECT_EQ(kodbDetachXref(db, held), Kova::eWasOpenForRead);
    }
    EXPECT_FALSE(held.isErased());
    EXPECT_EQ(peekAt<KoDbBlockTableRecord>(held)->xrefDatabase(), &plans);
    for (const KoDbObjectId& id : refs)
        EXPECT_FALSE(id.isErased());

    refs.clear();
    const KoDbObjectId gone = attach(L"Gone", refs);
    EXPECT_EQ(kodbDetachXref(db, gone), Kova::eOk);
    EXPECT_TRUE(gone.isErased());
    for (const KoDbObjectId& id : refs)
        EXPECT_TRUE(id.isErased());
}

class XrefFiles : public DbCore {
protected:
    void SetUp() override
    {
        DbCore::SetUp();
        if (HasFatalFailure())
            return;
        dir = testFolder("koxref-");
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
    }
    void TearDown() override
    {
        DbCore::TearDown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::wstring at(const char* name) const { return (dir / name).wstring(); }

    // A drawing with a layer, a line on it, references to the given paths, saved as `file`.
    void writeDrawing(const char* file, const wchar_t* layer, std::vector<std::pair<const wchar_t*, std::wstring>> refs = {})
    {
        KoDbDatabase d(true, true);
        KoDbObjectId layerId;
        {
            KoDbObjectPointer<KoDbLayerTable> lt(d.layerTableId(), KoDb::kForWrite);
            auto* rec = new KoDbLayerTableRecord();
            rec->setName(layer);
            ASSERT_EQ(lt->add(layerId, rec), Kova::eOk);
            rec->close();
        }
        KoDbObjectPointer<KoDbBlockTableRecord> ms(d.modelSpaceId(), KoDb::kForWrite);
        auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
        line->setDatabaseDefaults(&d);
        line->setLayer(layerId);
        ASSERT_EQ(ms->appendKoDbEntity(line), Kova::eOk);
        line->close();
        ms.close();
        for (const auto& [name, path] : refs) {
            KoDbObjectId block;
            kodbAttachXref(&d, path.c_str(), name, block);
            ASSERT_FALSE(block.isNull());
            KoDbObjectPointer<KoDbBlockTableRecord> space(d.modelSpaceId(), KoDb::kForWrite);
            auto* ref = new KoDbBlockReference(KoGePoint3d(5, 0, 0), block);
            ref->setDatabaseDefaults(&d);
            ASSERT_EQ(space->appendKoDbEntity(ref), Kova::eOk);
            ref->close();
        }
        ASSERT_EQ(d.saveAs(at(file).c_str()), Kova::eOk);
    }

    KoDbDatabase* open(const char* file)
    {
        auto* d = new KoDbDatabase(false, true);
        EXPECT_EQ(d->readDwgFile(at(file).c_str()), Kova::eOk);
        return d;
    }

    static const KoDbBlockTableRecord* block(KoDbDatabase* d, const wchar_t* name)
    {
        KoDbObjectPointer<KoDbBlockTable> bt(d->blockTableId(), KoDb::kForRead);
        KoDbObjectId id;
        return bt->getAt(name, id) == Kova::eOk ? peekAt<KoDbBlockTableRecord>(id) : nullptr;
    }

    // Layer names of the entities of a block, in order.
    static std::vector<std::wstring> layersIn(const KoDbBlockTableRecord* b)
    {
        std::vector<std::wstring> names;
        for (const KoDbObjectId& id : b->entityIds())
            if (const auto* e = peekAt<KoDbEntity>(id))
                names.push_back(e->layer());
        return names;
    }

    fs::path dir;
};

TEST_F(XrefFiles, ReferencesResolveFromDiskEachFileOnceAndMissingOnesAreTold)
{
    writeDrawing("grid.dwg", L"Grid");
    // One path relative to the referencing drawing, one whose folder is wrong but whose file is beside it.
    writeDrawing("plan.dwg", L"Walls", {{L"Grid", L"grid.dwg"}});
    writeDrawing("site.dwg", L"Site", {{L"Grid", L"/nowhere/grid.dwg"}});
    writeDrawing("host.dwg", L"Host", {{L"Plan", L"plan.dwg"}, {L"Site", at("site.dwg")}, {L"Gone", L"sub/gone.dwg"}});

    std::unique_ptr<KoDbDatabase> host(open("host.dwg"));
    // A drawing read back has its references still to resolve.
    EXPECT_EQ(block(host.get(), L"Plan")->xrefStatus(), KoDb::kXrfUnreferenced);
    EXPECT_EQ(kodbResolveXrefs(host.get()), Kova::eFileNotFound);
    struct Want {
        const wchar_t* name;
        int status;
    };
    for (const Want& w : {Want{L"Plan", KoDb::kXrfResolved}, Want{L"Site", KoDb::kXrfResolved},
                          Want{L"Gone", KoDb::kXrfFileNotFound}})
        EXPECT_EQ(block(host.get(), w.name)->xrefStatus(), w.status) << kohost::toUtf8(w.name);
    KoDbDatabase* plan = block(host.get(), L"Plan")->xrefDatabase();
    KoDbDatabase* site = block(host.get(), L"Site")->xrefDatabase();
    ASSERT_TRUE(plan && site);
    EXPECT_EQ(block(plan, L"Grid")->xrefDatabase(), block(site, L"Grid")->xrefDatabase());
    EXPECT_EQ(block(block(plan, L"Grid")->xrefDatabase(), L"*Model_Space")->entityIds().length(), 1);

    KoDbXrefGraph graph;
    ASSERT_EQ(kodbGetHostDwgXrefGraph(host.get(), graph, true), Kova::eOk);
    EXPECT_EQ(graph.numNodes(), 5);
    EXPECT_EQ(graph.xrefNode(L"Grid")->numIn(), 2);
    EXPECT_EQ(graph.xrefNode(L"Gone")->xrefStatus(), KoDb::kXrfFileNotFound);
    // Resolving again loads nothing twice and still tells of the missing one.
    EXPECT_EQ(kodbResolveXrefs(host.get()), Kova::eFileNotFound);
    EXPECT_EQ(block(host.get(), L"Plan")->xrefDatabase(), plan);
}

KoDbObjectId referenceTo(KoDbDatabase* d, const wchar_t* blockName);

TEST_F(XrefFiles, DrawingsReferencingEachOtherResolveToACycleThatEnds)
{
    writeDrawing("b.dwg", L"B", {{L"A", L"a.dwg"}});
    writeDrawing("a.dwg", L"A", {{L"B", L"b.dwg"}});
    std::unique_ptr<KoDbDatabase> a(open("a.dwg"));
    ASSERT_EQ(kodbResolveXrefs(a.get()), Kova::eOk);
    KoDbDatabase* b = block(a.get(), L"B")->xrefDatabase();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(block(b, L"A")->xrefDatabase(), a.get());
    KoDbXrefGraph graph;
    ASSERT_EQ(kodbGetHostDwgXrefGraph(a.get(), graph), Kova::eOk);
    EXPECT_EQ(graph.numNodes(), 2);
    EXPECT_EQ(graph.rootNode()->numIn(), 1);
    // Binding brings B in; B's way back to A would make A a part of itself: it is left out.
    ASSERT_EQ(kodbBindXref(a.get(), L"B", false), Kova::eOk);
    EXPECT_NE(kohost::outputLog().find(L"Reference A of B leads back to this drawing"), std::wstring::npos)
        << kohost::toUtf8(kohost::outputLog());
    EXPECT_EQ(block(a.get(), L"B$0$A"), nullptr);
    // No block of a.dwg is a reference any more, none to itself least of all.
    KoDbObjectPointer<KoDbBlockTable> table(a->blockTableId(), KoDb::kForRead);
    for (const KoDbObjectId& id : table->recordIds()) {
        if (id.isErased())
            continue;
        const auto* rec = peekAt<KoDbBlockTableRecord>(id);
        EXPECT_FALSE(rec->isFromExternalReference()) << kohost::toUtf8(rec->name());
        EXPECT_NE(rec->xrefDatabase(), a.get());
    }
    // What B brought is its line alone, and the reference to B shows that (not a.dwg again).
    const KoDbBlockTableRecord* bound = block(a.get(), L"B");
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(layersIn(bound), std::vector<std::wstring>{L"B$0$B"});
    KoDbObjectPointer<KoDbBlockReference> ref(referenceTo(a.get(), L"B"), KoDb::kForRead);
    ASSERT_EQ(ref.openStatus(), Kova::eOk);
    KoDbExtents ext;
    ASSERT_EQ(ref->getGeomExtents(ext), Kova::eOk);
    EXPECT_NEAR(ext.maxPoint().x, 6, 1e-9);
}

TEST_F(XrefFiles, BindRenamesTheReferencedSymbolsInsertKeepsTheirNames)
{
    writeDrawing("grid.dwg", L"Grid");
    writeDrawing("plan.dwg", L"Walls", {{L"Grid", L"grid.dwg"}});
    struct Case {
        bool insert;
        std::vector<std::wstring> planLayers; // of the entities of the bound block "Plan"
        const wchar_t* gridBlock;
        const wchar_t* gridLayer;
    };
    const Case cases[] = {
        {false, {L"Plan$0$Walls", L"0"}, L"Plan$0$Grid", L"Plan$0$Grid$0$Grid"},
        {true, {L"Walls", L"0"}, L"Grid", L"Grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insert ? "insert" : "bind");
        // The host has a layer of the referenced drawing's name: inserting uses the host's.
        writeDrawing("host.dwg", L"Walls", {{L"Plan", L"plan.dwg"}});
        std::unique_ptr<KoDbDatabase> host(open("host.dwg"));
        ASSERT_EQ(kodbResolveXrefs(host.get()), Kova::eOk);
        const auto size = fs::file_size(dir / "plan.dwg");
        ASSERT_EQ(kodbBindXref(host.get(), L"plan", c.insert), Kova::eOk);

        const KoDbBlockTableRecord* plan = block(host.get(), L"Plan");
        ASSERT_NE(plan, nullptr);
        EXPECT_FALSE(plan->isFromExternalReference());
        EXPECT_EQ(layersIn(plan), c.planLayers);
        const KoDbBlockTableRecord* grid = block(host.get(), c.gridBlock);
        ASSERT_NE(grid, nullptr);
        EXPECT_FALSE(grid->isFromExternalReference());
        EXPECT_EQ(layersIn(grid), std::vector<std::wstring>{c.gridLayer});
        KoDbObjectPointer<KoDbLayerTable> layers(host->layerTableId(), KoDb::kForRead);
        EXPECT_EQ(layers->has(L"Plan$0$Walls"), !c.insert);
        EXPECT_EQ(fs::file_size(dir / "plan.dwg"), size);
        // The bound drawing survives its own save and read.
        layers.close();
        ASSERT_EQ(host->saveAs(at("bound.dwg").c_str()), Kova::eOk);
        std::unique_ptr<KoDbDatabase> back(open("bound.dwg"));
        EXPECT_EQ(layersIn(block(back.get(), L"Plan")), c.planLayers);
    }
}

TEST_F(XrefFiles, BindRefusesWhatItCannotBind)
{
    writeDrawing("host.dwg", L"Host", {{L"Gone", L"gone.dwg"}});
    std::unique_ptr<KoDbDatabase> host(open("host.dwg"));
    const std::pair<const wchar_t*, Kova::ErrorStatus> cases[] = {
        {L"Nothing", Kova::eKeyNotFound},
        {L"*Model_Space", Kova::eInvalidInput},
        {L"Gone", Kova::eFileNotFound},
    };
    for (const auto& [name, status] : cases)
        EXPECT_EQ(kodbBindXref(host.get(), name, false), status) << kohost::toUtf8(name);
    EXPECT_TRUE(block(host.get(), L"Gone")->isFromExternalReference());
}

TEST_F(XrefFiles, ADrawingIsRefusedAsAReferenceOfItself)
{
    // Attached while the file did not exist yet, then saved over it: the reference leads home.
    writeDrawing("self.dwg", L"Self", {{L"Me", L"self.dwg"}});
    std::unique_ptr<KoDbDatabase> self(open("self.dwg"));
    kodbResolveXrefs(self.get());
    ASSERT_EQ(block(self.get(), L"Me")->xrefDatabase(), self.get());
    EXPECT_EQ(kodbBindXref(self.get(), L"Me", false), Kova::eSelfReference);
    EXPECT_EQ(kodbBindXref(self.get(), L"Me", true), Kova::eSelfReference);
    EXPECT_TRUE(block(self.get(), L"Me")->isFromExternalReference());

    for (const std::wstring& path : {std::wstring(L"self.dwg"), at("self.dwg"), at("sub/../self.dwg")}) {
        KoDbObjectId again;
        EXPECT_EQ(kodbAttachXref(self.get(), path.c_str(), L"Again", again), Kova::eSelfReference);
        EXPECT_TRUE(again.isNull());
        EXPECT_EQ(block(self.get(), L"Again"), nullptr);
    }
}

// The reference in a drawing's model space to the block named.
KoDbObjectId referenceTo(KoDbDatabase* d, const wchar_t* blockName)
{
    KoDbObjectPointer<KoDbBlockTableRecord> ms(d->modelSpaceId(), KoDb::kForRead);
    for (const KoDbObjectId& id : ms->entityIds()) {
        KoDbObjectPointer<KoDbBlockReference> ref(id, KoDb::kForRead);
        if (ref.openStatus() != Kova::eOk)
            continue;
        KoDbObjectPointer<KoDbBlockTableRecord> b(ref->blockTableRecord(), KoDb::kForRead);
        std::wstring name;
        if (b.openStatus() == Kova::eOk && b->getName(name) == Kova::eOk && name == blockName)
            return id;
    }
    return KoDbObjectId();
}

TEST_F(XrefFiles, AReferenceShowsItsDrawingsModelSpaceAndADrawingReachedAgainOnce)
{
    // a.dwg: its line at 0..1 and B at 5; b.dwg: its line at 0..1 and A at 5, so through B the
    // lines lie at 5..6 (B's) and 10..11 (A's again), and there the way round ends.
    writeDrawing("b.dwg", L"B", {{L"A", L"a.dwg"}});
    writeDrawing("a.dwg", L"A", {{L"B", L"b.dwg"}});
    std::unique_ptr<KoDbDatabase> a(open("a.dwg"));
    ASSERT_EQ(kodbResolveXrefs(a.get()), Kova::eOk);
    KoDbObjectPointer<KoDbBlockReference> ref(referenceTo(a.get(), L"B"), KoDb::kForRead);
    ASSERT_EQ(ref.openStatus(), Kova::eOk);

    KoDbExtents ext;
    ASSERT_EQ(ref->getGeomExtents(ext), Kova::eOk);
    EXPECT_NEAR(ext.minPoint().x, 5, 1e-9);
    EXPECT_NEAR(ext.maxPoint().x, 11, 1e-9);

    kohost::KoGiRecorder rec;
    rec.draw(ref.object());
    std::vector<std::pair<double, std::wstring>> lines;
    for (const kohost::KoGiPrimitive& p : rec.recording()) {
        EXPECT_EQ(p.entityId, ref->objectId()); // a pick through it picks the reference
        KoDbObjectPointer<KoDbLayerTableRecord> layer(p.traits.layerId, KoDb::kForRead);
        ASSERT_EQ(layer.openStatus(), Kova::eOk);
        std::wstring name;
        layer->getName(name);
        lines.emplace_back(p.points.at(0).x, name);
    }
    EXPECT_EQ(lines, (std::vector<std::pair<double, std::wstring>>{{5, L"B"}, {10, L"A"}}));

    // Its entities are another drawing's: binding brings them in, exploding does not.
    KoRxObjectArray parts;
    EXPECT_EQ(ref->explode(parts), Kova::eCannotExplodeEntity);
    EXPECT_EQ(parts.length(), 0);
}

TEST_F(XrefFiles, AReferenceNotBesideItsDrawingIsFoundInTheSearchFolders)
{
    writeDrawing("sub/site.dwg", L"Site");
    writeDrawing("host.dwg", L"Host", {{L"Site", L"lib/site.dwg"}});
    std::unique_ptr<KoDbDatabase> host(open("host.dwg"));
    EXPECT_EQ(kodbResolveXrefs(host.get()), Kova::eFileNotFound);
    kohost::addSupportFolder(kohost::fromUtf8((dir / "sub").string()));
    EXPECT_EQ(kodbResolveXrefs(host.get()), Kova::eOk);
    ASSERT_NE(block(host.get(), L"Site")->xrefDatabase(), nullptr);
    EXPECT_EQ(layersIn(block(block(host.get(), L"Site")->xrefDatabase(), L"*Model_Space")),
              std::vector<std::wstring>{L"Site"});
}

// What the editor's reactors hear of the drawings a resolve brings, by file name; the one of
// grid.dwg makes otherAttach throw while asked.
struct AttachLog : KoEditorReactor {
    std::vector<std::string> heard;
    bool throwAtGrid = false;
    static std::string nameOf(KoDbDatabase* d)
    {
        return fs::path(kohost::toUtf8(kodbOriginalXrefFullPathFor(d))).stem().string();
    }
    void beginAttach(KoDbDatabase*, const wchar_t*, KoDbDatabase* from) override { heard.push_back("begin " + nameOf(from)); }
    void otherAttach(KoDbDatabase*, KoDbDatabase* from) override
    {
        heard.push_back("other " + nameOf(from));
        if (throwAtGrid && nameOf(from) == "grid")
            throw std::runtime_error("reactor");
    }
    void abortAttach(KoDbDatabase*) override { heard.push_back("abort"); }
    void endAttach(KoDbDatabase*) override { heard.push_back("end"); }
};

// A first-level drawing's begin notice is answered by its end however its own references go: one
// that cannot be read, or a reactor that throws while one comes in.
TEST_F(XrefFiles, EveryBeginOfAnAttachIsAnsweredByItsEnd)
{
    writeDrawing("grid.dwg", L"Grid");
    writeDrawing("plan.dwg", L"Walls", {{L"Grid", L"grid.dwg"}});
    writeDrawing("host.dwg", L"Host", {{L"Plan", L"plan.dwg"}});
    AttachLog log;
    koedEditor()->addReactor(&log);
    {
        std::unique_ptr<KoDbDatabase> host(open("host.dwg"));
        log.throwAtGrid = true;
        EXPECT_THROW(kodbResolveXrefs(host.get()), std::runtime_error);
        EXPECT_EQ(log.heard, (std::vector<std::string>{"begin plan", "other plan", "other grid", "end"}));
    }
    {
        std::ofstream(dir / "grid.dwg", std::ios::binary | std::ios::trunc) << "not a drawing";
        std::unique_ptr<KoDbDatabase> host(open("host.dwg"));
        log.heard.clear();
        log.throwAtGrid = false;
        EXPECT_NE(kodbResolveXrefs(host.get()), Kova::eOk);
        EXPECT_EQ(log.heard, (std::vector<std::string>{"begin plan", "other plan", "abort", "end"}));
    }
    koedEditor()->removeReactor(&log);
}

} // namespace
