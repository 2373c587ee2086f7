// The conversion of the working copy before its add-on objects are exploded: proxies replaced by
// plain geometry, external references bound or listed, and a copy whose references cannot be
// resolved stopped with a message.
#include "ExportSession.h"
#include "KoText.h"
#include "OxaBaseEventReactor.h"
#include "OxaBaseServices.h"
#include "OxaDbDispRepConfig.h"
#include "ed/KoEditor.h"

#include "ObjectExploderImp/OxaObjExplodeAction.h"
#include "RefusingReactor.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbExtents.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXref.h"
#include "db/KoRxObjectArray.h"
#include "db/entities/KoDb3dPolyline.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/file/KoDbProxyEntity.h"
#include "ed/KoEdXref.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// Entities of a module that is not there when the working copy is read: a cross that explodes,
// and a piece that cannot be exploded.
class ExportTestPiece : public KoDbEntity {
public:
    explicit ExportTestPiece(const wchar_t* cls = L"") : m_cls(cls) {}
    // Looked up by name on each call, so a piece can be asked for its class only while that class
    // is registered. This is why the drawing that holds the pieces must be gone before the classes
    // are deleted.
    KoRxClass* isA() const override { return KoRxClass::cast(korxClassDictionary()->at(m_cls.c_str())); }
    Kova::ErrorStatus explode(KoRxObjectArray& out) const override
    {
        // Every other class refuses, which leaves the conversion only the extents to build a
        // replacement from.
        if (m_cls != L"ExportTestCross")
            return Kova::eNotApplicable;
        // s = 1 gives the line from (-2, -2) to (2, 2), s = -1 the one from (-2, 2) to (2, -2):
        // the two strokes of the cross.
        for (double s : {1.0, -1.0}) {
            auto* l = new KoDbLine(KoGePoint3d(-2, -2 * s, 0), KoGePoint3d(2, 2 * s, 0));
            l->setPropertiesFrom(this);
            out.append(l);
        }
        return Kova::eOk;
    }
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override
    {
        // The same for each piece, and the source of the corner points and heights expected of the
        // box in the proxy test. The two have to be changed together.
        return ext.set(KoGePoint3d(-2, -1, 0), KoGePoint3d(2, 1, 3));
    }

private:
    std::wstring m_cls;
};

// Takes the conversion first in single steps, with proxies through convertProxies and references
// through processXrefs, and then through the whole export. The helpers write real drawings to the
// test's own folders, because proxies arise on reading a file and references are resolved by file
// name. Several tests compare exact message numbers, so they clear the log between two runs of the
// same exporter.
class ExportConvertTest : public ExportSession {
protected:
    std::vector<KoDbObjectId> entitiesOf(KoDbObjectId block)
    {
        std::vector<KoDbObjectId> out;
        KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
        KoDbBlockTableRecordIterator* raw = nullptr;
        rec->newIterator(raw);
        // The iterator is handed over as a raw pointer for the caller to free, so the unique_ptr
        // takes it at once. The ids come out in the block's order, which the proxy test relies on
        // to tell the cross from the box.
        for (std::unique_ptr<KoDbBlockTableRecordIterator> it(raw); !it->done(); it->step()) {
            KoDbObjectId id;
            it->getEntityId(id);
            out.push_back(id);
        }
        return out;
    }
    // A drawing written while the module's classes were there, read back without them.
    std::unique_ptr<KoDbDatabase> drawingWithProxies(KoDbObjectId& walls)
    {
        const fs::path file = tempDir("proxies") / "pieces.dwg";
        struct Kind {
            const wchar_t* name;
            int flags;
        };
        std::vector<KoRxClass*> classes;
        // The flags decide what the conversion may do later: the first two allow their proxies to
        // be erased and replaced, while the third, with 0, has to be left in place.
        for (const Kind& k : {Kind{L"ExportTestCross", KoDb::kProxyEraseAllowed},
                              Kind{L"ExportTestBox", KoDb::kProxyEraseAllowed}, Kind{L"ExportTestKept", 0}})
            classes.push_back(newKoRxClass(k.name, L"KoDbEntity", k.flags, nullptr, nullptr, L"ExportTestApp"));
        {
            // The source drawing lives in this inner block so that it and its pieces are destroyed
            // before the classes they look up are deleted.
            KoDbDatabase source(true, true);
            auto* layer = new KoDbLayerTableRecord;
            layer->setName(L"Walls");
            KoDbObjectPointer<KoDbLayerTable> layers(source.layerTableId(), KoDb::kForWrite);
            KoDbObjectId wallsId;
            layers->add(wallsId, layer);
            layer->close();
            layers.close();
            KoDbObjectPointer<KoDbBlockTableRecord> space(source.modelSpaceId(), KoDb::kForWrite);
            for (const wchar_t* name : {L"ExportTestCross", L"ExportTestBox", L"ExportTestKept"}) {
                auto* piece = new ExportTestPiece(name);
                piece->setDatabaseDefaults(&source);
                // Layer and colour are set to values other than the defaults, so the test can see
                // that a replacement took them over from its proxy.
                piece->setLayer(wallsId);
                piece->setColorIndex(3);
                space->appendKoDbEntity(piece);
                piece->close();
            }
            // Closed before saving, so that model space is not held open for write while the
            // drawing is written.
            space.close();
            EXPECT_EQ(source.saveAs(file.wstring().c_str()), Kova::eOk);
        }
        // Without their classes the pieces can only be read back as proxies. This has to happen
        // after the source drawing is gone and before the file is read.
        for (KoRxClass* c : classes)
            deleteKoRxClass(c);
        auto back = std::make_unique<KoDbDatabase>(false, true);
        EXPECT_EQ(back->readDwgFile(file.wstring().c_str()), Kova::eOk);
        KoDbObjectPointer<KoDbLayerTable> layers(back->layerTableId(), KoDb::kForRead);
        // The layer is looked up again by name, since its id in the source drawing means nothing
        // in the one read back.
        layers->getAt(L"Walls", walls);
        return back;
    }
    // An empty drawing written as file in dir, attached by that name to the user's drawing, saved
    // in dir beforehand and afterwards.
    KoDbObjectId attachEmptyDrawing(const fs::path& dir, const wchar_t* file, const wchar_t* name)
    {
        {
            KoDbDatabase other(true, true);
            EXPECT_EQ(other.saveAs((dir / file).wstring().c_str()), Kova::eOk);
        }
        // The file is attached by its bare name, so the drawing needs a place in the same folder
        // first. The second save puts the reference itself into host.dwg on disk.
        saveDrawingAs(dir / "host.dwg");
        KoDbObjectId block;
        EXPECT_EQ(koedXrefAttach(file, name, &block), Kova::eOk);
        saveDrawingAs(dir / "host.dwg");
        return block;
    }
};

// What a proxy becomes, refused by a reactor's throw as it joins the working copy: the throw reaches
// the caller, what was made is freed (the sanitizers' leak check holds that) and no block is left open.
TEST_F(ExportConvertTest, WhatAProxyBecomesARefusedAppendGivesBackIsFreed)
{
    // Declared outside the loop, so it outlives each copy it is attached to.
    RefusingReactor refusing;
    // One class for each thing the conversion makes: lines from the exploded cross, polylines for
    // the box, and the block reference that takes the proxy's place.
    for (const KoRxClass* kind : {KoDbLine::desc(), KoDb3dPolyline::desc(), KoDbBlockReference::desc()}) {
        SCOPED_TRACE(kohost::toUtf8(kind->name()));
        KoDbObjectId walls;
        std::unique_ptr<KoDbDatabase> copy = drawingWithProxies(walls);
        refusing.refuse(kind);
        // Attached only once the copy has been read, so the refusal meets the conversion and not
        // the loading. It is taken off again before the blocks are examined.
        copy->addReactor(&refusing);
        OxaObjectExploderImp exporter;
        KoDbObjectIdArray made;
        EXPECT_THROW(exporter.convertProxies(copy.get(), made), std::runtime_error);
        copy->removeReactor(&refusing);
        KoDbObjectPointer<KoDbBlockTable> table(copy->blockTableId(), KoDb::kForRead);
        // An object that is still open elsewhere cannot be opened for write, so trying each record
        // finds a block that the throw left open.
        for (KoDbObjectId id : table->recordIds())
            EXPECT_EQ(KoDbObjectPointer<KoDbBlockTableRecord>(id, KoDb::kForWrite).openStatus(), Kova::eOk)
                << "a block was left open";
    }
}

TEST_F(ExportConvertTest, ProxiesBecomeReferencesToTheirGraphicsOrToABoxOfTheirExtents)
{
    KoDbObjectId walls;
    std::unique_ptr<KoDbDatabase> copy = drawingWithProxies(walls);
    OxaObjectExploderImp exporter;
    KoDbObjectIdArray made;
    ASSERT_EQ(exporter.convertProxies(copy.get(), made), Kova::eOk);

    int proxies = 0;
    std::vector<std::vector<KoDbObjectId>> replacements;
    for (KoDbObjectId id : entitiesOf(copy->modelSpaceId())) {
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        // After the conversion an entity of model space is either a proxy that had to stay or a
        // reference to a block made for one.
        if (KoDbProxyEntity::cast(ent.object())) {
            ++proxies;
            continue;
        }
        auto* ref = KoDbBlockReference::cast(ent.object());
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->layerId(), walls);
        EXPECT_EQ(ref->colorIndex(), 3);
        // The new references are also reported to the caller, so the array has to hold each of
        // them.
        EXPECT_TRUE(made.contains(id));
        replacements.push_back(entitiesOf(ref->blockTableRecord()));
    }
    EXPECT_EQ(proxies, 1) << "a proxy that may not be erased stays";
    // Two of the three pieces are replaced, and their order follows the one they were written in:
    // first the cross, then the box.
    ASSERT_EQ(replacements.size(), 2u);
    EXPECT_EQ(replacements[0].size(), 2u) << "the cross's two lines";
    ASSERT_EQ(replacements[1].size(), 6u) << "two faces and four edges";
    // The box of the extents (-2,-1,0)..(2,1,3): the faces at the bottom and the top, closed, then the
    // vertical edges from the top down, at the four corners in the faces' order.
    const KoGePoint3d corners[] = {{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}};
    for (size_t i = 0; i < 6; ++i) {
        // The first two entities are the faces, told apart by height: 0, then 3. From i = 2 on
        // they are the edges, so i = 3 belongs to corners[1] and runs from (2, -1, 3) to (2, -1,
        // 0).
        KoDbObjectPointer<KoDb3dPolyline> poly(replacements[1][i], KoDb::kForRead);
        ASSERT_EQ(poly.openStatus(), Kova::eOk);
        KoDbExtents ext;
        ASSERT_EQ(poly->getGeomExtents(ext), Kova::eOk);
        KoGePoint3d start, end;
        poly->getStartPoint(start);
        poly->getEndPoint(end);
        if (i < 2) {
            const double z = i == 0 ? 0 : 3;
            EXPECT_TRUE(poly->isClosed()) << i;
            EXPECT_TRUE(ext.minPoint().isEqualTo(KoGePoint3d(-2, -1, z))) << i;
            EXPECT_TRUE(ext.maxPoint().isEqualTo(KoGePoint3d(2, 1, z))) << i;
        } else {
            const KoGePoint3d& c = corners[i - 2];
            EXPECT_FALSE(poly->isClosed()) << i;
            EXPECT_TRUE(start.isEqualTo(KoGePoint3d(c.x, c.y, 3))) << i;
            EXPECT_TRUE(end.isEqualTo(c)) << i;
        }
    }
}

TEST_F(ExportConvertTest, OnlyTopLevelReferencesAreBoundOrListed)
{
    const fs::path dir = tempDir("xrefs");
    {
        KoDbDatabase inner(true, true);
        ASSERT_EQ(inner.saveAs((dir / "b.dwg").wstring().c_str()), Kova::eOk);
        KoDbDatabase outer(true, true);
        // The outer drawing is not on disk yet, so it is given its file name first; b.dwg is named
        // relative to that place.
        outer.setFilename((dir / "a.dwg").wstring());
        KoDbObjectId block;
        ASSERT_EQ(kodbAttachXref(&outer, L"b.dwg", L"B", block), Kova::eOk);
        ASSERT_EQ(outer.saveAs((dir / "a.dwg").wstring().c_str()), Kova::eOk);
    }
    saveDrawingAs(dir / "host.dwg");
    KoDbObjectId a;
    ASSERT_EQ(koedXrefAttach(L"a.dwg", L"A", &a), Kova::eOk);

    OxaObjectExploderImp exporter;
    // With binding off the references are only listed. The host refers to A and A refers to B, so
    // the message names A alone.
    exporter.bindXrefs = false;
    EXPECT_TRUE(exporter.scanForXrefs(db()));
    EXPECT_EQ(exporter.processXrefs(db()), Kova::eOk);
    EXPECT_EQ(numbers(), std::vector<int>{12015});
    EXPECT_EQ(argsOf(12015), std::vector<std::wstring>{L"A"});

    clearLog();
    exporter.bindXrefs = true;
    EXPECT_EQ(exporter.processXrefs(db()), Kova::eOk);
    EXPECT_EQ(numbers(), std::vector<int>{12013}) << "B arrives with A";
    // The scan answers whether references are left. It said yes while binding was off and says no
    // now, so B did not stay behind as a reference of its own.
    EXPECT_FALSE(exporter.scanForXrefs(db()));
}

TEST_F(ExportConvertTest, ReferencesThatReferToEachOtherAreBoundOnce)
{
    const fs::path dir = tempDir("cycle");
    auto drawing = [&](const char* name, const wchar_t* refFile, const wchar_t* refName) {
        KoDbDatabase d(true, true);
        d.setFilename((dir / name).wstring());
        KoDbObjectId block;
        if (refFile) {
            // This assertion leaves only the lambda, not the test. A null refFile writes a drawing
            // without references.
            ASSERT_EQ(kodbAttachXref(&d, refFile, refName, block), Kova::eOk);
        }
        ASSERT_EQ(d.saveAs((dir / name).wstring().c_str()), Kova::eOk);
    };
    // The circle takes three steps: a.dwg has to exist before b.dwg can attach it, so it is
    // written empty first and then overwritten with a drawing that refers to b.dwg.
    drawing("a.dwg", nullptr, nullptr);
    drawing("b.dwg", L"a.dwg", L"A");
    drawing("a.dwg", L"b.dwg", L"B");
    saveDrawingAs(dir / "host.dwg");
    ASSERT_EQ(koedXrefAttach(L"a.dwg", L"A", nullptr), Kova::eOk);

    OxaObjectExploderImp exporter;
    exporter.bindXrefs = false;
    EXPECT_EQ(exporter.processXrefs(db()), Kova::eOk);
    EXPECT_EQ(argsOf(12015), std::vector<std::wstring>{L"A"}) << "the top-level reference is listed";

    clearLog();
    exporter.bindXrefs = true;
    // Following a to b and back to a must come to an end, and the single message shows that A was
    // bound once and B not counted as a second top-level reference.
    EXPECT_EQ(exporter.processXrefs(db()), Kova::eOk) << log();
    EXPECT_EQ(numbers(), std::vector<int>{12013});
    EXPECT_EQ(argsOf(12013), std::vector<std::wstring>{L"A"});
    EXPECT_FALSE(exporter.scanForXrefs(db())) << "nothing is left to a file outside the drawing";
}

TEST_F(ExportConvertTest, OnTheTransmittalPathReferencesStayUnbound)
{
    const KoDbObjectId block = attachEmptyDrawing(tempDir("package"), L"b.dwg", L"B");

    // Not handed to the exporter: its existence alone marks the transmittal, so it has to be made
    // before the processing starts and stay alive until convertDatabase has returned.
    OxaObjExplodeAction transmittal(OxaObjExplodeAction::kTransmittal);
    OxaObjectExploderImp exporter;
    ASSERT_EQ(exporter.preDatabaseProcessing(db(), KoDb::kDwgVersion31), Kova::eOk) << log();
    EXPECT_TRUE(exporter.xrefsPresent);
    // The bind switch stays on, so it is not what keeps the references unbound here.
    EXPECT_TRUE(exporter.bindXrefs);
    EXPECT_EQ(exporter.convertDatabase(db()), Kova::eOk) << log();
    EXPECT_FALSE(printed(12013) || printed(12015)) << "neither bound nor listed";
    KoDbObjectPointer<KoDbBlockTableRecord> reference(block, KoDb::kForRead);
    ASSERT_EQ(reference.openStatus(), Kova::eOk);
    // The block is read again from the drawing, because silence in the log alone would not show
    // that the reference is still external.
    EXPECT_TRUE(reference->isFromExternalReference());
}

// A drawing in a folder where the working copy cannot be kept (here: no temporary name fits in it)
// is copied through the system's temporary folder; its references, given relative to the drawing,
// are still found and bound.
TEST_F(ExportConvertTest, ACopyKeptOutsideTheDrawingsFolderStillFindsItsReferences)
{
    fs::path dir = tempDir("far");
    // Adds folders of at most 40 letters until the path has exactly 252; the -1 is for the
    // separator. From 200 characters, a 40-letter folder gives 241 and a 10-letter one gives 241 +
    // 1 + 10 = 252.
    while (dir.string().size() < 252)
        dir /= std::string(std::min<size_t>(40, 252 - dir.string().size() - 1), 'd');
    // Stops the test if the temporary folder was already longer than this, as the loop would then
    // add nothing.
    ASSERT_EQ(dir.string().size(), 252u);
    fs::create_directories(dir);
    {
        KoDbDatabase other(true, true);
        // One-letter names are needed here: 252 characters with the separator and s.dwg make 258,
        // just under the Windows limit of 259 for a plain path.
        ASSERT_EQ(other.saveAs((dir / "s.dwg").wstring().c_str()), Kova::eOk);
    }
    saveDrawingAs(dir / "h.dwg");
    ASSERT_EQ(koedXrefAttach(L"s.dwg", L"S", nullptr), Kova::eOk);
    saveDrawingAs(dir / "h.dwg");

    // The result goes to a short folder, since plain.dwg in the long one would come to 262
    // characters.
    const fs::path out = tempDir("near") / "plain.dwg";
    OxaObjectExploderImp exporter;
    EXPECT_EQ(exporter.exportToMorvik_Guts(out.wstring(), KoDb::kDwgVersion31, true), Kova::eOk) << log();
    EXPECT_FALSE(printed(12012)) << log();
    EXPECT_EQ(argsOf(12013), std::vector<std::wstring>{L"S"}) << "bound";
    // Only the drawing and its reference may be in the folder, so the detour through the temporary
    // folder left no file here.
    EXPECT_EQ(filesIn(dir), (std::vector<std::wstring>{L"h.dwg", L"s.dwg"}));
}

// Through the command, with the referenced file removed or renamed after it was attached: as with
// any drawing whose reference has lost its file, the export goes on; the plain drawing keeps the
// reference as the user's drawing has it, nothing else is left behind and the user's drawing, on
// disk and open, is as it was.
class ExportLostReferenceTest : public ExportConvertTest, public ::testing::WithParamInterface<bool> {
protected:
    static std::string bytesOf(const fs::path& path)
    {
        // Read as binary, so that line-end conversion cannot alter the bytes that are compared.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_P(ExportLostReferenceTest, GoesOnAndKeepsTheReferenceAsTheDrawingHasIt)
{
    const bool renamed = GetParam();
    const fs::path dir = tempDir("lost");
    const KoDbObjectId block = attachEmptyDrawing(dir, L"gone.dwg", L"GONE");
    // Taken after the helper's second save, so these bytes already hold the reference. The export
    // must leave them as they are.
    const std::string saved = bytesOf(dir / "host.dwg");
    if (renamed)
        fs::rename(dir / "gone.dwg", dir / "moved.dwg");
    else
        fs::remove(dir / "gone.dwg");
    // Counted before the export, so that objects added to the open drawing would show even if the
    // file on disk is unchanged.
    const size_t objects = db()->numObjects();

    replies({L"", (dir / "plain.dwg").wstring()});
    OxaObjectExploderImp exporter;
    EXPECT_EQ(exporter.exportToMorvikOE(), Kova::eOk) << log();
    EXPECT_FALSE(printed(12012)) << log();
    EXPECT_TRUE(argsOf(12013).empty()) << "nothing there to bind";
    // The renamed file has to stay under its new name, so each case has its own list. Both include
    // the plain drawing and would show a working copy that was not removed.
    EXPECT_EQ(filesIn(dir), renamed ? (std::vector<std::wstring>{L"host.dwg", L"moved.dwg", L"plain.dwg"})
                                    : (std::vector<std::wstring>{L"host.dwg", L"plain.dwg"}))
        << "no temporary file left";
    EXPECT_EQ(bytesOf(dir / "host.dwg"), saved);
    EXPECT_EQ(db()->numObjects(), objects);
    KoDbObjectPointer<KoDbBlockTableRecord> reference(block, KoDb::kForRead);
    ASSERT_EQ(reference.openStatus(), Kova::eOk);
    std::wstring name;
    reference->getName(name);
    EXPECT_EQ(name, L"GONE");
    EXPECT_TRUE(reference->isFromExternalReference()) << "not bound into the user's drawing";

    // The plain drawing is read into a database of its own, so the reference found below comes
    // from the exported file and not from the open drawing.
    KoDbDatabase plain(false, true);
    ASSERT_EQ(plain.readDwgFile((dir / "plain.dwg").wstring().c_str()), Kova::eOk);
    KoDbObjectPointer<KoDbBlockTable> blocks(plain.blockTableId(), KoDb::kForRead);
    KoDbObjectId kept;
    ASSERT_EQ(blocks->getAt(L"GONE", kept), Kova::eOk);
    KoDbObjectPointer<KoDbBlockTableRecord> keptBlock(kept, KoDb::kForRead);
    EXPECT_TRUE(keptBlock->isFromExternalReference());
}

// Bool gives false and then true: first the removed file, then the renamed one.
INSTANTIATE_TEST_SUITE_P(RemovedOrRenamed, ExportLostReferenceTest, ::testing::Bool());

TEST_F(ExportConvertTest, WithoutADrawingTheEntriesRefuse)
{
    OxaObjectExploderImp exporter;
    KoDbObjectId block;
    // On refusal the block id stays null, so a caller cannot go on with an id that names nothing.
    EXPECT_EQ(OxaObjectExploderImp::defineNewBlock(OxaRmCString(L"B"), block, nullptr), Kova::eInvalidInput);
    EXPECT_TRUE(block.isNull());
    EXPECT_EQ(exporter.preDatabaseProcessing(nullptr, KoDb::kDwgVersion31), Kova::eInvalidInput);
    // The refusal comes before the exporter takes on a target, so no half-set state remains for a
    // later call.
    EXPECT_EQ(exporter.targetDatabase, nullptr);
    kodbHostApplicationServices()->setWorkingDatabase(nullptr);
    // The result is kept and judged only after the working database is back. That setting belongs
    // to the whole host, and the rest of the session depends on it.
    const Kova::ErrorStatus es = exporter.exportToMorvik_Guts(OxaRmCString(L"never.dwg"), KoDb::kDwgVersion31, true);
    kodbHostApplicationServices()->setWorkingDatabase(db());
    EXPECT_EQ(es, Kova::eExplodeBeforeTransform) << "no working drawing";
    EXPECT_EQ(exporter.sourceDatabase, nullptr);
}

TEST_F(ExportConvertTest, AThrowingCopyLeavesNoConfigurationsToRideAlong)
{
    struct Thrower : KoEditorReactor {
        KoDbDatabase* from = nullptr;
        void beginWblock(KoDbDatabase*, KoDbDatabase* source) override
        {
            // Throws only when the session's own drawing is the source, so copies of other
            // drawings pass undisturbed.
            if (source == from)
                throw std::runtime_error("reactor");
        }
    } thrower;
    // Gives the drawing configurations that an export would take along. Without them the final
    // check for an empty list would show little.
    ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db()), Kova::eOk);
    thrower.from = db();
    OxaObjectExploderImp exporter;
    koedEditor()->addReactor(&thrower);
    // EXPECT rather than ASSERT, so that a failure here still reaches the removal of the reactor,
    // which is a local and would otherwise be left registered after its end.
    EXPECT_THROW(exporter.exportToMorvik_Guts(OxaRmCString(L"never.dwg"), KoDb::kDwgVersion31, true),
                 std::runtime_error);
    koedEditor()->removeReactor(&thrower);
    // The list belongs to the service's event reactor and outlives the exporter, so an entry left
    // behind by the throw would still be there at the next copy.
    EXPECT_TRUE(OxaBaseServices::service()->eventReactor()->importExportInfo().empty());
}

} // namespace
