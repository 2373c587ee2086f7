// The export from paper space and on a caller's drawing: the space and coordinate system the user
// worked in come back, and a caller's drawing is converted in place but never deleted.
#include "ExportSession.h"

#include "ObjectExploderImp/OxaObjExplodeAction.h"
#include "OxaBasePreferences.h"
#include "OxaDbEntity.h"
#include "OxaDbWall.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLayout.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdCommandLine.h"
#include "ed/jig/KoEdView.h"
#include "KoResbuf.h"

namespace {

// Adds paper space set-up and a system variable reader to the session, so that a test can put the
// user in a known space first and compare the same variables after the export.
class ExportSpacesTest : public ExportSession {
protected:
    // The drawing's own paper layout, made current, with its paper viewport and floating ones.
    void paperWith(int floating)
    {
        const KoDbObjectId block = db()->paperSpaceId();
        // Copied into a string because the pointer that getLayoutName fills is read only while the
        // layout is open, and the name is needed again after the viewports are added.
        std::wstring name;
        {
            KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
            KoDbObjectPointer<KoDbLayout> layout(rec->getLayoutId(), KoDb::kForRead);
            const wchar_t* n = nullptr;
            layout->getLayoutName(n);
            name = n;
        }
        // Existing viewports are counted first, so the loop below tops the layout up to the wanted
        // number instead of adding a full set each time. A second call on the same drawing adds
        // only what is still lacking.
        int have = 0;
        {
            KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
            // The class is read from the id, so no entity has to be opened; an id without a class
            // counts as no viewport.
            for (KoDbObjectId id : rec->entityIds())
                have += id.objectClass() && id.objectClass()->isDerivedFrom(KoDbViewport::desc());
        }
        // The bound is inclusive because the paper's own viewport takes the first place. With have
        // = 0 and floating = 2 the loop runs for 0, 1 and 2 and makes three viewports; with have =
        // 1 and floating = 0 it makes none.
        for (int i = have; i <= floating; ++i) {
            auto* v = new KoDbViewport;
            v->setDatabaseDefaults(db());
            // Centres lie 10 apart and the width is 8, so neighbours never overlap: the first
            // spans x 1 to 9, the second 11 to 19.
            v->setCenterPoint(KoGePoint3d(5 + 10 * i, 5, 0));
            v->setWidth(8);
            v->setHeight(8);
            // The block is opened for write inside the loop and closed at the end of each pass.
            // The viewport stays open after the append, is switched on once it belongs to the
            // drawing, and is closed by hand.
            KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForWrite);
            EXPECT_EQ(rec->appendKoDbEntity(v), Kova::eOk);
            v->setOn();
            v->close();
        }
        // The layout becomes current only when its viewports exist. The command after it makes
        // sure the user stands on the paper and not inside one of the floating viewports.
        EXPECT_EQ(kodbLayoutManager()->setCurrentLayout(name.c_str(), db()), Kova::eOk);
        koedCommand(KoRt::kStr, L"_PSPACE", 0);
    }
    int var(const wchar_t* name)
    {
        // Starts at -1, so a variable that could not be read does not pass for a real 0 or for a
        // viewport number.
        int v = -1;
        Oxau::getSysVar(name, v);
        return v;
    }
};

TEST_F(ExportSpacesTest, PaperSpaceWithFloatingViewportsIsLeftForModelSpaceAndRestored)
{
    paperWith(2);
    ASSERT_EQ(var(L"TILEMODE"), 0);
    const int paper = var(L"CVPORT");
    // A precondition of the test: if the user already stood in a floating viewport, the checks
    // below would say nothing about leaving the paper and coming back.
    ASSERT_EQ(koedGetCurViewportObjectId(), db()->paperSpaceVportId()) << "the user works on the paper";
    {
        // The work is tied to the object's lifetime: its constructor moves the user into a
        // floating viewport and its destructor moves them back. The last check therefore stands
        // after the closing brace.
        OxaExportToMorvikUCSResetter scope;
        EXPECT_TRUE(scope.restorePaperSpace);
        EXPECT_NE(var(L"CVPORT"), paper) << "in a floating viewport while the export runs";
    }
    EXPECT_EQ(var(L"CVPORT"), paper);
}

TEST_F(ExportSpacesTest, PaperSpaceWithoutFloatingViewportsChangesNothing)
{
    paperWith(0);
    const int paper = var(L"CVPORT");
    // Not put in a block of its own, so the object is still alive at the last check. That check
    // then shows that the constructor left the user where they were, not that the destructor
    // brought them back.
    OxaExportToMorvikUCSResetter scope;
    EXPECT_FALSE(scope.restorePaperSpace);
    EXPECT_FALSE(scope.restoreUcs);
    EXPECT_EQ(var(L"CVPORT"), paper);
}

TEST_F(ExportSpacesTest, TheOptionsFollowTheVersionTheSpaceAndTheStoredChoice)
{
    // One row of the table: the first two members are the situation set up, the others the options
    // expected from it. Short names are expected in the version 21 rows alone, and a view state of
    // 1 in the rows that start on paper.
    struct Case {
        int floating; // -1: model space
        int version;
        int exportLayouts;
        int viewState;
        bool shortNames;
    };
    // The stored choice that maintainProps is expected to pick up in each row below.
    OxaBasePreferences::setMaintainExplodedObjectBlockProps(true, true);
    // The order of rows matters, because they share one drawing and nothing leads back to model
    // space: the rows with -1 must come before the first call of paperWith. Viewports also add up,
    // so the row with 0 floating ones comes before those with 1.
    for (const Case& c : {Case{-1, KoDb::kDwgVersion31, 0, 0, false}, Case{-1, KoDb::kDwgVersion21, 0, 0, true},
                          Case{-1, -1, 0, 0, false}, Case{0, KoDb::kDwgVersion31, 0, 1, false},
                          Case{1, KoDb::kDwgVersion23, 1, 1, false}, Case{1, KoDb::kDwgVersion21, 0, 1, true}}) {
        if (c.floating >= 0)
            paperWith(c.floating);
        // A new exporter for each row, so no option can be carried over from the row before.
        OxaObjectExploderImp exporter;
        exporter.setUpExportToMorvikOptions(db(), static_cast<KoDb::KoDbDwgVersion>(c.version));
        const std::string label = std::to_string(c.floating) + " floating, version " + std::to_string(c.version);
        EXPECT_EQ(exporter.exportLayouts, c.exportLayouts) << label;
        EXPECT_EQ(exporter.viewState, c.viewState) << label;
        EXPECT_EQ(exporter.shortNames, c.shortNames) << label;
        EXPECT_EQ(exporter.maxNameLength, 20) << label;
        EXPECT_FALSE(exporter.verbose) << label;
        EXPECT_FALSE(exporter.xrefsPresent) << label;
        EXPECT_TRUE(exporter.maintainProps) << label;
        EXPECT_FALSE(exporter.explodeEachObjectToOwnBlock) << label;
    }
}

// The whole command from the paper of a layout with a floating viewport and a user coordinate
// system, on the paper or inside the viewport: the user comes back to the same layout, space and
// coordinate system, the drawing is as it was, and the plain drawing has the viewport's own layer.
class ExportFromPaperTest : public ExportSpacesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ExportFromPaperTest, LeavesLayoutSpaceAndUcsAsTheyWere)
{
    const bool inViewport = GetParam();
    const std::filesystem::path dir = tempDir("paper");
    saveDrawingAs(dir / "host.dwg");
    paperWith(1);
    // paperWith appends the floating viewport after the paper's own, so the last entity of the
    // block is the floating one. Its handle is needed at the end to build the expected layer name.
    const KoDbObjectId floating = [&] {
        KoDbObjectPointer<KoDbBlockTableRecord> paper(db()->paperSpaceId(), KoDb::kForRead);
        return paper->entityIds().last();
    }();
    if (inViewport)
        koedCommand(KoRt::kStr, L"_MSPACE", 0);
    // Shifted as well as turned, so a coordinate system that was reset to world, or restored only
    // in part, does not compare equal at the end.
    const KoGeMatrix3d ucs = KoGeMatrix3d::translation(KoGeVector3d(100, 50, 0)) *
                             KoGeMatrix3d::rotation(0.5, KoGeVector3d::kZAxis);
    ASSERT_EQ(koedSetCurrentUCS(ucs), Kova::eOk);
    ASSERT_EQ(var(L"WORLDUCS"), 0);
    const int cvport = var(L"CVPORT");
    // Viewport number 1 is the paper itself and higher numbers are floating viewports. This proves
    // that the set-up reached the space the parameter asks for.
    ASSERT_EQ(cvport > 1, inViewport);
    const std::wstring layout = kodbLayoutManager()->findActiveLayout(true, db());
    // Taken after all set-up and just before the export, so any object that the export left in the
    // user's drawing would change the count.
    const size_t objects = db()->numObjects();

    // The answers are queued before the command runs: first an empty one, then the path of the
    // plain drawing that is read back below.
    replies({L"", (dir / "plain.dwg").wstring()});
    OxaObjectExploderImp exporter;
    ASSERT_EQ(exporter.exportToMorvikOE(), Kova::eOk) << log();

    EXPECT_EQ(var(L"TILEMODE"), 0);
    EXPECT_EQ(var(L"CVPORT"), cvport);
    EXPECT_EQ(kodbLayoutManager()->findActiveLayout(true, db()), layout);
    KoGeMatrix3d after;
    ASSERT_EQ(koedGetCurrentUCS(after), Kova::eOk);
    EXPECT_TRUE(after == ucs);
    EXPECT_EQ(db()->numObjects(), objects);
    // The whole folder is compared, so a temporary file left beside the two drawings fails the
    // test too.
    EXPECT_EQ(filesIn(dir), (std::vector<std::wstring>{L"host.dwg", L"plain.dwg"}));

    KoDbDatabase plain(false, true);
    ASSERT_EQ(plain.readDwgFile((dir / "plain.dwg").wstring().c_str()), Kova::eOk);
    KoDbObjectPointer<KoDbLayerTable> layers(plain.layerTableId(), KoDb::kForRead);
    // The name joins layout and handle: for a layout "A" and a viewport with handle 2F it would be
    // OxaObjExplode_A_Vport_2F. The handle is that of the viewport in the user's drawing, not of
    // its copy.
    const std::wstring own = L"OxaObjExplode_" + layout + L"_Vport_" + floating.handle().ascii();
    EXPECT_TRUE(layers->has(own.c_str())) << own;
}

INSTANTIATE_TEST_SUITE_P(OnPaperOrInTheViewport, ExportFromPaperTest, ::testing::Bool());

// Sibling modules keep one exporter and run it again: every run starts from nothing of the one
// before, whose working copy is gone by then.
TEST_F(ExportSpacesTest, OneExporterRunsTwiceAsIfNew)
{
    const std::filesystem::path dir = tempDir("twice");
    auto* wall = new OxaDbWall(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0), 0.3, 2);
    addToModelSpace(wall);
    saveDrawingAs(dir / "host.dwg");
    paperWith(2);

    // What one run leaves behind, kept as counts and names and not as ids, because the database
    // that was read back is gone at the end of each pass.
    struct Run {
        int paperViews, modelViews, modelViewLayers, createdReferences;
        std::vector<std::wstring> layers, blocks;
    };
    // Opens the table and its records through their base classes, so the same code serves layers
    // and blocks. Names keep the order of the table, which makes the comparison below one of order
    // as well as content.
    auto names = [](KoDbObjectId tableId) {
        std::vector<std::wstring> out;
        KoDbObjectPointer<KoDbSymbolTable> table(tableId, KoDb::kForRead);
        for (KoDbObjectId id : table->recordIds()) {
            KoDbObjectPointer<KoDbSymbolTableRecord> rec(id, KoDb::kForRead);
            const wchar_t* n = nullptr;
            rec->getName(n);
            out.emplace_back(n);
        }
        return out;
    };
    // Declared outside the loop on purpose: both runs must go through the same object.
    OxaObjectExploderImp exporter;
    std::vector<Run> runs;
    for (const wchar_t* file : {L"first.dwg", L"second.dwg"}) {
        ASSERT_EQ(exporter.exportToMorvik_Guts((dir / file).wstring(), KoDb::kDwgVersion31, true), Kova::eOk)
            << log();
        KoDbDatabase plain(false, true);
        ASSERT_EQ(plain.readDwgFile((dir / file).wstring().c_str()), Kova::eOk);
        runs.push_back({exporter.paperViews.length(), exporter.modelViews.length(),
                        exporter.modelViewLayers.length(), exporter.createdReferences.length(),
                        names(plain.layerTableId()), names(plain.blockTableId())});
    }
    // Guards the comparisons that follow, which would also hold if both runs had found no view at
    // all. Lists that were not emptied between runs would show 4 model views in the second, not 2.
    ASSERT_EQ(runs[0].modelViews, 2) << "the layout's two floating viewports";
    EXPECT_EQ(runs[1].paperViews, runs[0].paperViews);
    EXPECT_EQ(runs[1].modelViews, runs[0].modelViews);
    EXPECT_EQ(runs[1].modelViewLayers, runs[0].modelViewLayers);
    EXPECT_EQ(runs[1].createdReferences, runs[0].createdReferences);
    EXPECT_EQ(runs[1].layers, runs[0].layers);
    EXPECT_EQ(runs[1].blocks, runs[0].blocks) << "the views' blocks are named as in the first run";

    // The transmittal road on the same object after an export drops the export's working copy.
    OxaObjExplodeAction transmittal(OxaObjExplodeAction::kTransmittal);
    // Preparation alone must already clear what the export left, which is why the lists are
    // checked before convertDatabase is called.
    ASSERT_EQ(exporter.preDatabaseProcessing(db(), KoDb::kDwgVersion31), Kova::eOk);
    EXPECT_EQ(exporter.paperViews.length(), 0);
    EXPECT_TRUE(exporter.nameCounters.empty());
    EXPECT_EQ(exporter.convertDatabase(db()), Kova::eOk) << log();
}

TEST_F(ExportSpacesTest, ACallersDrawingIsConvertedInPlaceAndNeverDeleted)
{
    auto* wall = new OxaDbWall(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0), 0.3, 2);
    wall->setDatabaseDefaults(db());
    {
        KoDbObjectPointer<KoDbBlockTableRecord> space(db()->modelSpaceId(), KoDb::kForWrite);
        ASSERT_EQ(space->appendKoDbEntity(wall), Kova::eOk);
        wall->close();
    }
    saveDrawingAs(tempDir("caller") / "package.dwg");

    {
        OxaObjectExploderImp unconverted;
        // convertDatabase depends on preDatabaseProcessing having run; without it the call is
        // refused with an error and does not fall back to preparing by itself.
        EXPECT_EQ(unconverted.convertDatabase(db()), Kova::eInvalidInput) << "no preparation";
        ASSERT_EQ(unconverted.preDatabaseProcessing(db(), KoDb::kDwgVersion31), Kova::eOk);
        // The target is the caller's database itself and no copy. The exporter goes out of scope
        // on the next line with this pointer still set, so its destructor must not treat the
        // target as its own.
        EXPECT_EQ(unconverted.targetDatabase, db());
    }
    ASSERT_NE(db()->numObjects(), 0u) << "destroying a prepared exporter leaves the caller's drawing";

    // Declared before the exporter, so it is in place during preparation and conversion and is
    // destroyed after it.
    OxaObjExplodeAction transmittal(OxaObjExplodeAction::kTransmittal);
    OxaObjectExploderImp exporter;
    ASSERT_EQ(exporter.preDatabaseProcessing(db(), KoDb::kDwgVersion31), Kova::eOk);
    EXPECT_EQ(exporter.convertDatabase(db()), Kova::eOk) << log();
    // After a conversion the exporter holds neither pointer any more, so the caller may use or
    // delete the drawing without regard to the exporter.
    EXPECT_EQ(exporter.targetDatabase, nullptr);
    EXPECT_EQ(exporter.sourceDatabase, nullptr);
    int addOn = 0, plain = 0;
    db()->kohostForEachObject([&](KoDbObject* o) {
        addOn += o->isKindOf(OxaDbEntity::desc());
        // Viewports are left out because they are entities that do not come from the wall;
        // counting them could make the last check pass although the wall had vanished without a
        // trace.
        plain += o->isKindOf(KoDbEntity::desc()) && !o->isKindOf(KoDbViewport::desc());
    });
    EXPECT_EQ(addOn, 0);
    EXPECT_GT(plain, 0) << "the wall's graphics took its place";
}

} // namespace
