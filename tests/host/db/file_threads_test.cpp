// Large drawings are saved and read on several threads: what that gives must not differ from one
// thread in any way a caller can see, for good files and damaged ones alike.
#include "BlockDamage.h"
#include "file_sample.h"

#include "db/KoDbSortentsTable.h"
#include "db/file/KoDwgStream.h"
#include "db/file/KoDxfOut.h"

#include <cstdlib>
#include <functional>
#include <cstring>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

// An attribute of a module's own class: it may only be written while it is open, as any object a
// module defines.
class FileThreadsAttribute : public KoDbAttribute {
public:
    KORX_DECLARE(FileThreadsAttribute);
    using KoDbAttribute::KoDbAttribute;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* f) const override
    {
        assertReadEnabled();
        return KoDbAttribute::dxfOutFields(f);
    }
};
KORX_DEFINE_CREATABLE(FileThreadsAttribute, KoDbAttribute, L"ATTRIB", L"FileTests")

// A module's object that cannot be filed.
class FileThreadsUnfiled : public KoDbXrecord {
public:
    KORX_DECLARE(FileThreadsUnfiled);
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler*) const override { return Kova::eInvalidInput; }
};
KORX_DEFINE_CREATABLE(FileThreadsUnfiled, KoDbXrecord, L"XRECORD", L"FileTests")

// A module's object that cannot be read back.
class FileThreadsUnread : public KoDbXrecord {
public:
    KORX_DECLARE(FileThreadsUnread);
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler*) override { return Kova::eWrongObjectType; }
};
KORX_DEFINE_CREATABLE(FileThreadsUnread, KoDbXrecord, L"XRECORD", L"FileTests")

namespace {

using namespace filetest;

// Sets the thread count of drawing files for one scope.
class Threads {
public:
    explicit Threads(const char* n) { ::setenv("MORVIK_FILE_THREADS", n, 1); }
    ~Threads() { ::unsetenv("MORVIK_FILE_THREADS"); }
};

// Where each object record of a drawing file starts, by handle.
std::map<std::uint64_t, std::size_t> recordOffsets(const std::string& file)
{
    std::map<std::uint64_t, std::size_t> at;
    std::size_t pos = 16;
    for (int section = 0; section < 2; ++section) {
        std::uint64_t size = 0;
        std::memcpy(&size, file.data() + pos + 4, 8);
        pos += 12 + size;
    }
    std::uint64_t count = 0;
    std::memcpy(&count, file.data() + pos + 4, 8);
    pos += 12;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t handle = 0;
        std::uint32_t dataSize = 0, graphicsSize = 0;
        std::memcpy(&handle, file.data() + pos, 8);
        std::memcpy(&dataSize, file.data() + pos + 12, 4);
        at[handle] = pos;
        std::memcpy(&graphicsSize, file.data() + pos + 20 + dataSize, 4);
        pos += 24 + dataSize + graphicsSize;
    }
    return at;
}

struct ReadResult {
    Kova::ErrorStatus es = Kova::eOk;
    std::map<std::uint64_t, std::pair<std::wstring, std::vector<std::uint8_t>>> contents;
    std::uint64_t handseed = 0;
    bool referenceErased = false; // the stub of a handle that only a reference names
    unsigned threads = 0;
};

class FileThreads : public FileTest {
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        if (HasFatalFailure())
            return;
        s = buildSample(db);
        // A reference to an object that is gone when the file is written: its reader cannot find
        // a stub for it among the file's records.
        auto* gone = new KoDbXrecord();
        {
            KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
            ASSERT_EQ(nod->setAt(L"GONE", gone, goneId), Kova::eOk);
            gone->close();
        }
        // An object nothing names, below the entities, erased before saving.
        {
            auto* lonely = new KoDbXrecord();
            ASSERT_EQ(db->addKoDbObject(lonelyId, lonely), Kova::eOk);
            ASSERT_EQ(lonely->erase(), Kova::eOk);
            lonely->close();
        }
        KoDbObjectId ms = db->modelSpaceId();
        for (int i = 0; i < 9000; ++i) {
            const double x = i % 100, y = i / 100;
            KoDbEntity* e;
            switch (i % 3) {
            case 0: e = new KoDbLine(KoGePoint3d(x, y, 0), KoGePoint3d(x + 1, y, 0)); break;
            case 1: {
                auto* pl = new KoDbPolyline();
                pl->addVertexAt(0, KoGePoint2d(x, y));
                pl->addVertexAt(1, KoGePoint2d(x + 1, y + 1), 0.3);
                e = pl;
                break;
            }
            default: e = new KoDbBlockReference(KoGePoint3d(x, y, 0), s.door); break;
            }
            const KoDbObjectId id = append(ms, e, db);
            ids.push_back(id);
            if (i % 3 == 2) {
                KoDbObjectPointer<KoDbBlockReference> r(id, KoDb::kForWrite);
                auto* a = new KoDbAttribute(KoGePoint3d(x, y, 0), std::to_wstring(i).c_str(), L"NUMBER", 0.25);
                a->setDatabaseDefaults(db);
                ASSERT_EQ(r->appendAttribute(a), Kova::eOk);
                a->close();
            }
        }
        {
            KoDbObjectPointer<KoDbLine> l(ids[4500], KoDb::kForWrite);
            l->addPersistentReactor(goneId);
        }
        {
            KoDbObjectPointer<KoDbXrecord> g(goneId, KoDb::kForWrite);
            ASSERT_EQ(g->erase(), Kova::eOk);
        }
        ASSERT_EQ(db->saveAs(path("big.dwg").c_str()), Kova::eOk);
        good = slurp(dir / "big.dwg");
        ASSERT_GT(good.size(), std::size_t{2} << 20) << "the drawing must be large enough for threads";
        offsets = recordOffsets(good);
    }

    KoDbObjectId addBlock(const wchar_t* name)
    {
        auto* rec = new KoDbBlockTableRecord();
        rec->setName(name);
        KoDbObjectId block;
        KoDbObjectPointer<KoDbBlockTable> table(db->blockTableId(), KoDb::kForWrite);
        if (table->add(block, rec) != Kova::eOk) {
            delete rec;
            return KoDbObjectId();
        }
        rec->close();
        return block;
    }

    ReadResult readWith(const char* threads, const std::string& bytes)
    {
        put(dir / "in.dwg", bytes);
        Threads t(threads);
        KoDbDatabase back(false, true);
        ReadResult r;
        r.es = back.readDwgFile(path("in.dwg").c_str());
        r.threads = kohost::dwgLastReadThreads();
        if (r.es != Kova::eOk)
            return r;
        r.contents = filedContents(&back);
        r.handseed = back.handseed().value();
        KoDbObjectId ref;
        r.referenceErased = back.getObjectId(ref, false, KoDbHandle(goneId.handle().value())) == Kova::eOk &&
                            ref.isErased() && !ref.isValid();
        return r;
    }
    // Reads the bytes on one thread and on several: both must agree in everything.
    void expectSameRead(const std::string& bytes, const std::string& what)
    {
        const ReadResult one = readWith("1", bytes), many = readWith("6", bytes);
        ASSERT_EQ(one.threads, 1u) << what;
        ASSERT_EQ(many.threads, 6u) << what;
        ASSERT_EQ(many.es, one.es) << what;
        EXPECT_EQ(many.handseed, one.handseed) << what;
        EXPECT_EQ(many.referenceErased, one.referenceErased) << what;
        EXPECT_TRUE(many.contents == one.contents) << what;
    }
    // The drawing saved on that many threads as the file name: its bytes, and the threads used.
    std::pair<std::string, unsigned> savedOn(const char* threads, const char* name)
    {
        Threads t(threads);
        EXPECT_EQ(db->saveAs(path(name).c_str()), Kova::eOk);
        return {slurp(dir / name), kohost::dwgLastSaveThreads()};
    }
    std::size_t recordOf(KoDbObjectId id) const { return offsets.at(id.handle().value()); }
    static void reseal(std::string& bytes)
    {
        const std::uint32_t crc = kohost::dwgChecksum(bytes.data(), bytes.size() - 4);
        std::memcpy(bytes.data() + bytes.size() - 4, &crc, 4);
    }

    Sample s;
    KoDbObjectId goneId, lonelyId;
    std::vector<KoDbObjectId> ids;
    std::string good;
    std::map<std::uint64_t, std::size_t> offsets;
};

TEST_F(FileThreads, ManyThreadsReadWhatOneReads)
{
    const ReadResult one = readWith("1", good), many = readWith("6", good);
    EXPECT_EQ(many.threads, 6u);
    ASSERT_EQ(one.es, Kova::eOk);
    ASSERT_EQ(many.es, Kova::eOk);
    EXPECT_EQ(many.handseed, one.handseed);
    EXPECT_TRUE(one.referenceErased);
    EXPECT_TRUE(many.referenceErased);
    EXPECT_TRUE(many.contents == one.contents);
    // And both are the drawing that was saved.
    EXPECT_TRUE(one.contents == filedContents(db));
}

TEST_F(FileThreads, ARecordOfTheStructureAfterTheEntitiesNamingAnErasedObjectReadsAsOnOneThread)
{
    // An xrecord made after every entity, so filed after them, names an erased object nothing
    // else names, whose handle lies below the entities: its stub is made while their segments may
    // be on workers.
    KoDbObjectId late;
    {
        KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
        auto* x = new KoDbXrecord();
        ASSERT_EQ(nod->setAt(L"LATE", x, late), Kova::eOk);
        x->addPersistentReactor(lonelyId);
        x->close();
    }
    ASSERT_LT(lonelyId.handle().value(), ids.front().handle().value());
    ASSERT_GT(late.handle().value(), ids.back().handle().value());
    ASSERT_EQ(db->saveAs(path("late.dwg").c_str()), Kova::eOk);
    const std::string bytes = slurp(dir / "late.dwg");
    expectSameRead(bytes, "late structure record");
    put(dir / "in.dwg", bytes);
    Threads t("6");
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(path("in.dwg").c_str()), Kova::eOk);
    KoDbObjectId lonely;
    ASSERT_EQ(back.getObjectId(lonely, false, KoDbHandle(lonelyId.handle().value())), Kova::eOk);
    EXPECT_TRUE(lonely.isErased());
    EXPECT_FALSE(lonely.isValid());
    EXPECT_TRUE(filedContents(&back) == filedContents(db));
}

TEST_F(FileThreads, ManyThreadsSaveTheFileOneSaves)
{
    const auto [many, manyThreads] = savedOn("5", "many.dwg");
    EXPECT_EQ(manyThreads, 5u);
    const auto [one, oneThreads] = savedOn("1", "one.dwg");
    EXPECT_EQ(oneThreads, 1u);
    EXPECT_TRUE(many == one);
    EXPECT_TRUE(many == good);
}

// A drawing of many small blocks, each referenced once, as an export leaves it: the blocks' records
// go to the workers with the entities around them, and the file is still the one a single thread
// writes, an erased entity of a block left out on every thread.
TEST_F(FileThreads, ManyBlocksAmongTheEntitiesSaveAsOneThreadSaves)
{
    for (int i = 0; i < 3000; ++i) {
        const KoDbObjectId block =
            addRecord<KoDbBlockTable>(db, new KoDbBlockTableRecord(), (L"PIECE" + std::to_wstring(i)).c_str());
        for (int k = 0; k < 3; ++k)
            append(block, new KoDbLine(KoGePoint3d(k, i, 0), KoGePoint3d(k + 1, i, 0)), db);
        if (i % 7 == 0) {
            KoDbObjectPointer<KoDbEntity> e(append(block, new KoDbLine(), db), KoDb::kForWrite);
            ASSERT_EQ(e->erase(), Kova::eOk);
        }
        append(db->modelSpaceId(), new KoDbBlockReference(KoGePoint3d(0, i, 0), block), db);
    }
    const auto [many, manyThreads] = savedOn("5", "many.dwg");
    EXPECT_EQ(manyThreads, 5u);
    EXPECT_TRUE(many == savedOn("1", "one.dwg").first);
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(path("many.dwg").c_str()), Kova::eOk);
    EXPECT_TRUE(filedContents(&back) == filedContents(db));
}

// Enough objects that the save's first walk over the stubs runs on the workers, in pieces: each
// class still comes where one walk meets it first (the leaders' in a middle piece, the
// dimensions' in a later one), and an erased block met in a late piece still keeps its entities out.
TEST_F(FileThreads, ClassesFirstMetInLaterPiecesOfALargeDrawingSaveAsOneThreadSaves)
{
    const KoDbObjectId ms = db->modelSpaceId();
    for (int i = 0; i < 530000; ++i) {
        KoDbEntity* e = nullptr;
        if (i == 200000 || i == 500000)
            e = new KoDbLeader();
        else if (i == 400000)
            e = new KoDbRotatedDimension();
        else
            e = new KoDbLine(KoGePoint3d(i, 0, 0), KoGePoint3d(i, 1, 0));
        append(ms, e, db);
    }
    const KoDbObjectId block = addBlock(L"LATEGONE");
    ASSERT_TRUE(block.isValid());
    const KoDbObjectId held = append(block, new KoDbLine(KoGePoint3d(0, -1, 0), KoGePoint3d(1, -1, 0)), db);
    // An erased block makes the save walk its stubs again, here: first the pieces' walk alone.
    const std::string whole = savedOn("5", "whole.dwg").first;
    EXPECT_TRUE(whole == savedOn("1", "whole1.dwg").first);
    {
        KoDbObjectPointer<KoDbBlockTableRecord> b(block, KoDb::kForWrite);
        ASSERT_EQ(b->erase(), Kova::eOk);
    }
    const std::string many = savedOn("5", "many.dwg").first, one = savedOn("1", "one.dwg").first;
    EXPECT_TRUE(many == one);
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(path("many.dwg").c_str()), Kova::eOk);
    const auto contents = filedContents(&back);
    EXPECT_EQ(contents.count(held.handle().value()), 0u);
    EXPECT_EQ(back.instanceCount(KoDbLeader::desc()), 2u);
    EXPECT_EQ(back.instanceCount(KoDbRotatedDimension::desc()), 1u);
    EXPECT_EQ(back.instanceCount(KoDbLine::desc()), db->instanceCount(KoDbLine::desc()) - 1);
}

// DXF of a large drawing is formatted on workers in runs; entities that cannot be (with extended
// data, or of a kind written as what it explodes into) go out between the runs, in their turn.
TEST_F(FileThreads, ManyThreadsWriteTheDxfOneWrites)
{
    KoGePoint3dArray pts;
    pts.append(KoGePoint3d(0, 0, 0));
    pts.append(KoGePoint3d(1, 1, 0));
    for (int i = 0; i < 600; ++i) {
        append(db->modelSpaceId(), new KoDb2dPolyline(KoDb::k2dSimplePoly, pts, 0.5 * i, i % 2 == 0), db);
        if (i % 97 == 0) {
            auto* leader = new KoDbLeader();
            leader->appendVertex(KoGePoint3d(i, 0, 0));
            leader->appendVertex(KoGePoint3d(i, 3, 0));
            append(db->modelSpaceId(), leader, db);
        }
    }
    std::string one, many;
    {
        Threads t("1");
        ASSERT_EQ(db->dxfOut(path("one.dxf").c_str(), 16, KoDb::kDwgVersion27), Kova::eOk);
        EXPECT_EQ(kohost::dxfLastThreads(), 1u);
        one = slurp(dir / "one.dxf");
    }
    {
        Threads t("4");
        ASSERT_EQ(db->dxfOut(path("many.dxf").c_str(), 16, KoDb::kDwgVersion27), Kova::eOk);
        EXPECT_EQ(kohost::dxfLastThreads(), 4u);
        many = slurp(dir / "many.dxf");
    }
    ASSERT_GT(one.size(), std::size_t{1} << 20);
    EXPECT_TRUE(many == one);
    // Nothing stays open once the file is written.
    for (const KoDbObjectId& id : ids) {
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForWrite);
        ASSERT_EQ(e.openStatus(), Kova::eOk);
    }
}

// A whole-drawing copy of a large drawing fills the copies of entities on workers. It must be the
// copy one thread makes, with the blocks' records and the tables read after the entities, and the
// line whose reactor is an erased object (no object in the copy, so no stub for a worker to find).
TEST_F(FileThreads, ManyThreadsCopyTheWholeDrawingAsOneCopies)
{
    const auto copyOn = [&](const char* threads) {
        Threads t(threads);
        KoDbDatabase* raw = nullptr;
        EXPECT_EQ(db->wblock(raw), Kova::eOk);
        return std::make_pair(std::unique_ptr<KoDbDatabase>(raw), kohost::dwgLastCopyThreads());
    };
    const auto [one, oneThreads] = copyOn("1");
    const auto [many, manyThreads] = copyOn("6");
    ASSERT_TRUE(one && many);
    EXPECT_EQ(oneThreads, 1u);
    EXPECT_EQ(manyThreads, 6u);
    const auto contents = filedContents(many.get());
    EXPECT_TRUE(contents == filedContents(one.get()));
    EXPECT_TRUE(contents == filedContents(db));
    KoDbObjectId line;
    ASSERT_EQ(many->getObjectId(line, false, ids[4500].handle()), Kova::eOk);
    KoDbObjectPointer<KoDbLine> l(line, KoDb::kForRead);
    ASSERT_EQ(l.openStatus(), Kova::eOk);
    ASSERT_EQ(l->getPersistentReactors().length(), 1);
    EXPECT_EQ(l->getPersistentReactors()[0].handle(), goneId.handle());
    EXPECT_EQ(many->handseed(), db->handseed());
}

// Lines are copied without a round trip through the filer unless they carry something beyond
// their fields: every property and field of theirs must come across to the bit, on one thread and
// on workers, as must the side records of those that carry one, and a line naming an object the
// copy leaves out (an erased layer) names its handle still.
TEST_F(FileThreads, LinesOfEveryKindCopyToTheBitOnAnyThreads)
{
    const KoDbObjectId gone = addRecord<KoDbLayerTable>(db, new KoDbLayerTableRecord(), L"GoneLayer");
    const KoDbObjectId block = addBlock(L"LINES");
    ASSERT_TRUE(gone.isValid() && block.isValid());
    KoCmColor trueColor;
    trueColor.setRGB(12, 200, 7);
    using Change = std::function<void(KoDbLine*)>;
    const std::vector<std::pair<const char*, Change>> changes = {
        {"color index", [](KoDbLine* l) { l->setColorIndex(3); }},
        {"true color", [&](KoDbLine* l) { l->setColor(trueColor); }},
        {"layer", [&](KoDbLine* l) { l->setLayer(s.walls); }},
        {"erased layer", [&](KoDbLine* l) { l->setLayer(gone); }},
        {"linetype", [&](KoDbLine* l) { l->setLinetype(s.dashed); }},
        {"linetype scale", [](KoDbLine* l) { l->setLinetypeScale(0.37); }},
        {"line weight", [](KoDbLine* l) { l->setLineWeight(KoDb::kLnWt050); }},
        {"invisible", [](KoDbLine* l) { l->setVisibility(KoDb::kInvisible); }},
        {"normal and thickness", [](KoDbLine* l) {
             l->setNormal(KoGeVector3d(0, 0.6, 0.8));
             l->setThickness(-0.0);
         }},
        {"far points", [](KoDbLine* l) {
             l->setStartPoint(KoGePoint3d(1e300, -5e-324, 0.1));
             l->setEndPoint(KoGePoint3d(-0.0, 3.25, -7e12));
         }},
        {"plot style name", [](KoDbLine* l) { l->setPlotStyleName(L"Thick"); }},
        {"extended data", [](KoDbLine* l) {
             resbuf* xd = koutBuildList(1001, L"FILETEST", 1000, L"LINE", 0);
             EXPECT_EQ(l->setXData(xd), Kova::eOk);
             koutRelRb(xd);
         }},
        {"extension dictionary", [](KoDbLine* l) { EXPECT_EQ(l->createExtensionDictionary(), Kova::eOk); }},
    };
    // Each change on two lines spread over model space and on two lines one after the other in
    // the block (neighbours naming the same object, as many do).
    std::vector<std::pair<const char*, KoDbObjectId>> changed;
    for (std::size_t c = 0; c < changes.size(); ++c)
        for (int k = 0; k < 4; ++k) {
            const KoDbObjectId id = k < 2 ? ids[3 * (c * 200 + k * 97)]
                                          : append(block, new KoDbLine(KoGePoint3d(c, k, 0), KoGePoint3d(c, k + 1, 0)), db);
            KoDbObjectPointer<KoDbLine> l(id, KoDb::kForWrite);
            ASSERT_EQ(l.openStatus(), Kova::eOk) << changes[c].first;
            changes[c].second(l.object());
            changed.emplace_back(changes[c].first, id);
        }
    {
        KoDbObjectPointer<KoDbLayerTableRecord> layer(gone, KoDb::kForWrite);
        ASSERT_EQ(layer->erase(), Kova::eOk);
    }
    const auto source = filedContents(db);
    for (const char* threads : {"1", "6"}) {
        SCOPED_TRACE(threads);
        Threads t(threads);
        KoDbDatabase* raw = nullptr;
        ASSERT_EQ(db->wblock(raw), Kova::eOk);
        std::unique_ptr<KoDbDatabase> copy(raw);
        ASSERT_EQ(kohost::dwgLastCopyThreads(), static_cast<unsigned>(std::atoi(threads)));
        const auto copied = filedContents(copy.get());
        for (const auto& [what, id] : changed) {
            const auto at = copied.find(id.handle().value());
            ASSERT_NE(at, copied.end()) << what;
            EXPECT_TRUE(at->second == source.at(id.handle().value())) << what;
        }
        EXPECT_TRUE(copied == source);
        KoDbObjectId line, layer;
        ASSERT_EQ(copy->getObjectId(line, false, changed[4 * 3].second.handle()), Kova::eOk);
        layer = KoDbObjectPointer<KoDbLine>(line, KoDb::kForRead)->layerId();
        EXPECT_EQ(layer.handle(), gone.handle());
        EXPECT_EQ(layer.database(), copy.get());
    }
}

// The workers' copy keeps what one thread keeps of a drawing with an erased block (none of the
// block's entities), counts each class's objects and the copy's stubs as it does, and a new object
// of either copy takes the same handle.
TEST_F(FileThreads, ManyThreadsCopyLeavesOutAnErasedBlocksEntitiesAndCountsAsOne)
{
    const KoDbObjectId block = addBlock(L"GONEBLOCK");
    ASSERT_TRUE(block.isValid());
    std::vector<KoDbObjectId> held;
    for (int i = 0; i < 600; ++i)
        held.push_back(append(block, new KoDbLine(KoGePoint3d(i, -1, 0), KoGePoint3d(i, -2, 0)), db));
    {
        KoDbObjectPointer<KoDbBlockTableRecord> b(block, KoDb::kForWrite);
        ASSERT_EQ(b->erase(), Kova::eOk);
    }
    const auto copyOn = [](KoDbDatabase* from, const char* threads) {
        Threads t(threads);
        KoDbDatabase* raw = nullptr;
        EXPECT_EQ(from->wblock(raw), Kova::eOk);
        EXPECT_EQ(kohost::dwgLastCopyThreads(), static_cast<unsigned>(std::atoi(threads)));
        return std::unique_ptr<KoDbDatabase>(raw);
    };
    const auto one = copyOn(db, "1"), many = copyOn(db, "6");
    ASSERT_TRUE(one && many);
    const auto contents = filedContents(many.get());
    EXPECT_TRUE(contents == filedContents(one.get()));
    for (const KoDbObjectId& id : {held.front(), held.back()})
        EXPECT_EQ(contents.count(id.handle().value()), 0u);
    EXPECT_EQ(contents.count(ids.front().handle().value()), 1u);
    for (const KoRxClass* cls : {KoDbLine::desc(), KoDbPolyline::desc(), KoDbBlockReference::desc(),
                                 KoDbAttribute::desc(), KoDbBlockTableRecord::desc()}) {
        SCOPED_TRACE(cls->name());
        EXPECT_EQ(many->instanceCount(cls), one->instanceCount(cls));
    }
    EXPECT_EQ(many->instanceCount(KoDbLine::desc()), db->instanceCount(KoDbLine::desc()) - held.size());
    EXPECT_EQ(many->handseed(), one->handseed());
    // The copy counts its stubs as the drawing does: as large, it is copied on threads again.
    EXPECT_TRUE(copyOn(many.get(), "6"));
    const auto added = [](KoDbDatabase* d) {
        return append(d->modelSpaceId(), new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0)), d).handle().value();
    };
    EXPECT_EQ(added(many.get()), added(one.get()));
}

// A drawing of many blocks, each with its extension dictionary holding its draw order (as an
// export makes them), copies on workers what one thread copies: the records, dictionaries and draw
// orders are filled beside the entities, and every draw order names its copied entities.
TEST_F(FileThreads, ManyBlocksWithTheirDrawOrdersCopyAsOnOneThread)
{
    std::vector<std::pair<KoDbObjectId, std::vector<KoDbObjectId>>> blocks;
    for (int b = 0; b < 300; ++b) {
        const KoDbObjectId block = addBlock(L"*U");
        ASSERT_TRUE(block.isValid());
        std::vector<KoDbObjectId> lines;
        for (int i = 0; i < 3; ++i)
            lines.push_back(append(block, new KoDbLine(KoGePoint3d(i, b, 0), KoGePoint3d(i + 1, b, 0)), db));
        KoDbSortentsTable* order = nullptr;
        ASSERT_EQ(kodbGetSortentsTable(block, order, KoDb::kForWrite, true), Kova::eOk);
        KoDbObjectIdArray top;
        top.append(lines[b % 3]);
        ASSERT_EQ(order->moveToTop(top), Kova::eOk);
        order->close();
        blocks.emplace_back(block, lines);
    }
    const auto copyOn = [&](const char* threads) {
        Threads t(threads);
        KoDbDatabase* raw = nullptr;
        EXPECT_EQ(db->wblock(raw), Kova::eOk);
        EXPECT_EQ(kohost::dwgLastCopyThreads(), static_cast<unsigned>(std::atoi(threads)));
        return std::unique_ptr<KoDbDatabase>(raw);
    };
    const auto one = copyOn("1"), many = copyOn("6");
    ASSERT_TRUE(one && many);
    const auto contents = filedContents(many.get());
    EXPECT_TRUE(contents == filedContents(one.get()));
    EXPECT_TRUE(contents == filedContents(db));
    for (int b : {0, 151, 299}) {
        KoDbObjectId block;
        ASSERT_EQ(many->getObjectId(block, false, blocks[b].first.handle()), Kova::eOk);
        KoDbSortentsTable* order = nullptr;
        ASSERT_EQ(kodbGetSortentsTable(block, order, KoDb::kForRead, false), Kova::eOk);
        KoDbObjectIdArray drawn;
        ASSERT_EQ(order->getFullDrawOrder(drawn), Kova::eOk);
        order->close();
        ASSERT_EQ(drawn.length(), 3);
        EXPECT_EQ(drawn[2].handle(), blocks[b].second[b % 3].handle()) << "drawn last";
        EXPECT_EQ(drawn[2].database(), many.get());
        EXPECT_TRUE(drawn[2].isValid());
    }
}

// The model space's draw order of a large drawing names every entity, erased ones among them:
// copied on workers (where the erased ones have no stub yet, so it is read again on the caller)
// and through a file read on workers, it keeps every entity in its place.
TEST_F(FileThreads, ALongDrawOrderNamingErasedEntitiesComesBackInItsOrder)
{
    KoDbSortentsTable* order = nullptr;
    ASSERT_EQ(kodbGetSortentsTable(db->modelSpaceId(), order, KoDb::kForWrite, true), Kova::eOk);
    KoDbObjectIdArray top;
    for (std::size_t i = 0; i < ids.size(); i += 7)
        top.append(ids[i]);
    ASSERT_EQ(order->moveToTop(top), Kova::eOk);
    const KoDbObjectId orderId = order->objectId();
    order->close();
    for (std::size_t i = 3; i < ids.size(); i += 11) {
        KoDbObjectPointer<KoDbEntity> e(ids[i], KoDb::kForWrite);
        ASSERT_EQ(e->erase(), Kova::eOk);
    }
    const auto drawnHandles = [](KoDbDatabase* in) {
        std::vector<std::uint64_t> handles;
        KoDbSortentsTable* t = nullptr;
        EXPECT_EQ(kodbGetSortentsTable(in->modelSpaceId(), t, KoDb::kForRead, false), Kova::eOk);
        if (!t)
            return handles;
        KoDbObjectIdArray drawn;
        EXPECT_EQ(t->getFullDrawOrder(drawn), Kova::eOk);
        t->close();
        for (const KoDbObjectId& id : drawn) {
            EXPECT_EQ(id.database(), in);
            handles.push_back(id.handle().value());
        }
        return handles;
    };
    const std::vector<std::uint64_t> expected = drawnHandles(db);
    const std::set<std::uint64_t> drawn(expected.begin(), expected.end());
    for (std::size_t i = 0; i < ids.size(); ++i)
        ASSERT_EQ(drawn.count(ids[i].handle().value()), i % 11 == 3 ? 0u : 1u) << i;
    EXPECT_EQ(expected.back(), ids[ids.size() - 1 - (ids.size() - 1) % 7].handle().value()) << "moved to the top";
    const auto bytesOf = [&orderId](KoDbDatabase* in) { return filedContents(in)[orderId.handle().value()]; };

    Threads t("6");
    KoDbDatabase* raw = nullptr;
    ASSERT_EQ(db->wblock(raw), Kova::eOk);
    const std::unique_ptr<KoDbDatabase> copy(raw);
    ASSERT_EQ(kohost::dwgLastCopyThreads(), 6u);
    EXPECT_EQ(drawnHandles(copy.get()), expected);
    EXPECT_TRUE(bytesOf(copy.get()) == bytesOf(db));

    ASSERT_EQ(db->saveAs(path("order.dwg").c_str()), Kova::eOk);
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(path("order.dwg").c_str()), Kova::eOk);
    ASSERT_EQ(kohost::dwgLastReadThreads(), 6u);
    EXPECT_EQ(drawnHandles(&back), expected);
    EXPECT_TRUE(bytesOf(&back) == bytesOf(db));
}

// A whole-drawing copy that could not file or read an object would lose it: the copy is refused,
// with the status of the first such object in handle order, on one thread and on many.
TEST_F(FileThreads, AWholeDrawingCopyThatCannotFileAnObjectFails)
{
    const auto addBad = [this](const wchar_t* key, KoDbXrecord* bad) {
        KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(nod->setAt(key, bad, id), Kova::eOk);
        bad->close();
        return id;
    };
    const auto copyFails = [this](Kova::ErrorStatus expected) {
        for (const char* threads : {"1", "6"}) {
            SCOPED_TRACE(threads);
            Threads t(threads);
            KoDbDatabase* raw = reinterpret_cast<KoDbDatabase*>(1);
            EXPECT_EQ(db->wblock(raw), expected);
            EXPECT_EQ(raw, nullptr);
            delete raw;
        }
    };
    const KoDbObjectId unfiled = addBad(L"UNFILED", new FileThreadsUnfiled());
    addBad(L"UNREAD", new FileThreadsUnread());
    copyFails(Kova::eInvalidInput);
    // The one that cannot be filed goes, and comes again after the other in handle order.
    {
        KoDbObjectPointer<KoDbObject> gone(unfiled, KoDb::kForWrite);
        ASSERT_EQ(gone->erase(), Kova::eOk);
    }
    addBad(L"UNFILED AGAIN", new FileThreadsUnfiled());
    copyFails(Kova::eWrongObjectType);
}

// Entities read or copied on workers with extended data or an extension dictionary are known to
// have them, as the export's walks and a drawing's freeing ask; a watched one hears goodbye when
// its drawing goes.
TEST_F(FileThreads, WhatWorkersReadOrCopyKeepsItsExtrasKnown)
{
    const int tagged = 3001, withDict = 6001, plain = 4497;
    {
        KoDbObjectPointer<KoDbEntity> l(ids[tagged], KoDb::kForWrite);
        resbuf* xd = koutBuildList(1001, L"FILETEST", 1000, L"TAG", 0);
        ASSERT_EQ(l->setXData(xd), Kova::eOk);
        koutRelRb(xd);
    }
    {
        KoDbObjectPointer<KoDbEntity> l(ids[withDict], KoDb::kForWrite);
        ASSERT_EQ(l->createExtensionDictionary(), Kova::eOk);
    }
    ASSERT_EQ(db->saveAs(path("extras.dwg").c_str()), Kova::eOk);
    Threads t("6");
    const auto expectKnown = [&](KoDbDatabase* d, const char* what) {
        SCOPED_TRACE(what);
        const auto idOf = [&](int i) {
            KoDbObjectId id;
            EXPECT_EQ(d->getObjectId(id, false, ids[i].handle()), Kova::eOk);
            return id;
        };
        EXPECT_TRUE(idOf(tagged).kohostMayHaveExtras());
        EXPECT_TRUE(idOf(withDict).kohostMayHaveExtras());
        EXPECT_FALSE(idOf(plain).kohostMayHaveExtras());
    };
    struct Goodbye : KoDbObjectReactor {
        int heard = 0;
        void goodbye(const KoDbObject*) override { ++heard; }
    } watcher;
    {
        auto back = std::make_unique<KoDbDatabase>(false, true);
        ASSERT_EQ(back->readDwgFile(path("extras.dwg").c_str()), Kova::eOk);
        ASSERT_EQ(kohost::dwgLastReadThreads(), 6u);
        expectKnown(back.get(), "read");
        KoDbObjectId id;
        ASSERT_EQ(back->getObjectId(id, false, ids[tagged].handle()), Kova::eOk);
        KoDbObjectPointer<KoDbEntity>(id, KoDb::kForRead)->addReactor(&watcher);
    }
    EXPECT_EQ(watcher.heard, 1);
    KoDbDatabase* raw = nullptr;
    ASSERT_EQ(db->wblock(raw), Kova::eOk);
    std::unique_ptr<KoDbDatabase> copy(raw);
    ASSERT_EQ(kohost::dwgLastCopyThreads(), 6u);
    expectKnown(copy.get(), "copied");
}

// Workers take runs of entities by their classes alone; one they find they cannot write (a reference
// whose attribute is of a module's class) is written by the caller between the lines before and
// after it, once no worker runs. Extended data goes out with its entity on any thread.
TEST_F(FileThreads, WhatAWorkerCannotWriteGoesOutInItsPlace)
{
    for (int at : {1001, 4445, 7001}) {
        KoDbObjectPointer<KoDbBlockReference> r(ids[at], KoDb::kForWrite);
        ASSERT_EQ(r.openStatus(), Kova::eOk);
        auto* a = new FileThreadsAttribute(KoGePoint3d(0, 0, 0), (L"MODULE" + std::to_wstring(at)).c_str(),
                                           L"OWN", 0.25);
        a->setDatabaseDefaults(db);
        ASSERT_EQ(r->appendAttribute(a), Kova::eOk);
        a->close();
    }
    for (int at : {30, 3000, 6000}) {
        KoDbObjectPointer<KoDbLine> l(ids[at], KoDb::kForWrite);
        resbuf* xd = koutBuildList(1001, L"FILETEST", 1000, (L"NOTE" + std::to_wstring(at)).c_str(), 1040, 0.1 * at, 0);
        ASSERT_EQ(l->setXData(xd), Kova::eOk);
        koutRelRb(xd);
    }
    std::string one, many;
    {
        Threads t("1");
        ASSERT_EQ(db->dxfOut(path("one.dxf").c_str(), 16, KoDb::kDwgVersion27), Kova::eOk);
        one = slurp(dir / "one.dxf");
    }
    {
        Threads t("4");
        ASSERT_EQ(db->dxfOut(path("many.dxf").c_str(), 16, KoDb::kDwgVersion27), Kova::eOk);
        EXPECT_EQ(kohost::dxfLastThreads(), 4u);
        many = slurp(dir / "many.dxf");
    }
    for (const char* text : {"\nMODULE1001\n", "\nMODULE4445\n", "\nMODULE7001\n", "\nNOTE3000\n"})
        EXPECT_NE(many.find(text), std::string::npos) << text;
    EXPECT_TRUE(many == one);
    for (const KoDbObjectId& id : ids) {
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForWrite);
        ASSERT_EQ(e.openStatus(), Kova::eOk);
    }
}

// The threads of one save or read are kept for the next; a child made by fork has none of them and
// starts its own rather than waiting for threads that are not there.
TEST_F(FileThreads, LaterSavesAndReadsUseTheThreadsOfTheFirst)
{
    Threads t("4");
    const auto saveAndRead = [&](const char* name) {
        if (db->saveAs(path(name).c_str()) != Kova::eOk || kohost::dwgLastSaveThreads() != 4u)
            return false;
        KoDbDatabase back(false, true);
        return back.readDwgFile(path(name).c_str()) == Kova::eOk && kohost::dwgLastReadThreads() == 4u &&
               slurp(dir / name) == good;
    };
    ASSERT_TRUE(saveAndRead("first.dwg"));
    const std::uint64_t started = kohost::dwgThreadsStarted();
    EXPECT_GE(started, 4u) << "three workers and the writer at least";
    ASSERT_TRUE(saveAndRead("second.dwg"));
    ASSERT_TRUE(saveAndRead("third.dwg"));
    EXPECT_EQ(kohost::dwgThreadsStarted(), started);

    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(60); // a child waiting for its parent's threads would wait for ever
        std::_Exit(saveAndRead("child.dwg") && kohost::dwgThreadsStarted() > started ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(FileThreads, DamageInTheMiddleFailsAsOnOneThread)
{
    // Entity records early, in the middle and late in the file.
    const std::size_t early = recordOf(ids[300]), middle = recordOf(ids[4501]), late = recordOf(ids[8700]);
    const auto setSize = [](std::string& b, std::size_t at, std::uint32_t dataSize) {
        std::memcpy(b.data() + at + 12, &dataSize, 4);
    };
    // The object's count of persistent reactors, after its owner and extension dictionary.
    const auto badCount = [](std::string& b, std::size_t at) { std::memset(b.data() + at + 20 + 16, 0xff, 4); };
    // Every field: handles no record has, then counts that cannot be honest.
    const auto badEverything = [](std::string& b, std::size_t at) {
        std::uint32_t dataSize = 0;
        std::memcpy(&dataSize, b.data() + at + 12, 4);
        std::memset(b.data() + at + 20, 0xff, dataSize);
    };
    const auto damaged = [&](auto&&... steps) {
        std::string b = good;
        (steps(b), ...);
        reseal(b);
        return b;
    };
    // A low byte of the last coordinate a line files.
    const auto lineEnd = [&](KoDbObjectId line) {
        const std::size_t at = recordOf(line);
        std::uint32_t fieldsSize = 0;
        std::memcpy(&fieldsSize, good.data() + at + 16, 4);
        return at + 20 + fieldsSize - 8;
    };
    // A flipped byte the records do not notice: the checksum must, wherever it lies (in a segment a
    // worker sums, or between them, where the first pass does).
    const auto flipped = [&](std::size_t at) {
        std::string b = good;
        b[at] = static_cast<char>(b[at] ^ 0x5a);
        return b;
    };
    const std::string unsealed = flipped(middle + 30);
    const struct {
        const char* what;
        std::string bytes;
        Kova::ErrorStatus es;
    } cases[] = {
        {"record longer than the file", damaged([&](std::string& b) { setSize(b, middle, 0x7fffffff); }),
         Kova::eDwgNotRecoverable},
        {"record shorter than its fields", damaged([&](std::string& b) { setSize(b, middle, 8); }),
         Kova::eDwgNotRecoverable},
        {"record too short for what it files", damaged([&](std::string& b) {
             setSize(b, middle, 8);
             std::memset(b.data() + middle + 16, 0, 4);
         }),
         Kova::eDwgObjectImproperlyRead},
        {"a count that cannot be honest", damaged([&](std::string& b) { badCount(b, middle); }),
         Kova::eDwgObjectImproperlyRead},
        {"handles no record has", damaged([&](std::string& b) { badEverything(b, middle); }),
         Kova::eDwgObjectImproperlyRead},
        {"flipped byte, checksum not sealed", unsealed, Kova::eDwgCRCDoesNotMatch},
        {"flipped byte in the header", flipped(60), Kova::eDwgCRCDoesNotMatch},
        {"flipped byte in the first line", flipped(lineEnd(ids[0])), Kova::eDwgCRCDoesNotMatch},
        {"flipped byte in the last line", flipped(lineEnd(ids[8997])), Kova::eDwgCRCDoesNotMatch},
        {"flipped byte in the trailer's length", flipped(good.size() - 10), Kova::eDwgNotRecoverable},
        {"cut in the middle", good.substr(0, middle + 100), Kova::eDwgNotRecoverable},
        // Of two damaged records, the earlier one's failure is reported.
        {"broken framing before broken fields",
         damaged([&](std::string& b) { setSize(b, early, 0x7fffffff); }, [&](std::string& b) { badCount(b, late); }),
         Kova::eDwgNotRecoverable},
        {"broken fields before broken framing",
         damaged([&](std::string& b) { badCount(b, middle); }, [&](std::string& b) { setSize(b, late, 0x7fffffff); }),
         Kova::eDwgObjectImproperlyRead},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readWith("1", c.bytes).es, c.es) << c.what;
        expectSameRead(c.bytes, c.what);
    }
}

// Each field of a record's head, and its graphics size, damaged in the middle of a long run of
// entity records that the first pass frames on its own: whatever the field says, the read ends
// as on one thread, with the same status and the same drawing.
TEST_F(FileThreads, ARecordHeadDamagedInARunReadsAsOnOneThread)
{
    const std::size_t at = recordOf(ids[4501]), next = recordOf(ids[4502]);
    const auto field = [&](std::size_t offset, auto value) {
        std::string b = good;
        std::memcpy(b.data() + at + offset, &value, sizeof value);
        reseal(b);
        return b;
    };
    std::uint32_t dataSize = 0, fieldsSize = 0;
    std::memcpy(&dataSize, good.data() + at + 12, 4);
    std::memcpy(&fieldsSize, good.data() + at + 16, 4);
    const std::uint64_t handle = ids[4501].handle().value();
    const std::size_t graphics = 20 + std::size_t{dataSize};
    ASSERT_EQ(at + graphics + 4, next) << "a record without graphics";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"handle of the record before", field(0, ids[4500].handle().value())},
        {"handle of the record after", field(0, ids[4502].handle().value())},
        {"handle one past", field(0, handle + 1)},
        {"handle zero", field(0, std::uint64_t{0})},
        {"handle far out", field(0, std::uint64_t{1} << 40)},
        {"handle of the drawing's structure", field(0, ids[4501].database()->blockTableId().handle().value())},
        {"class past the classes", field(8, std::uint32_t{60000})},
        {"class of the structure", field(8, std::uint32_t{0})},
        {"data shorter than the fields", field(12, fieldsSize - 1)},
        {"data into the next record", field(12, dataSize + 4)},
        {"data past the file", field(12, std::uint32_t{0x7fffffff})},
        {"fields longer than the data", field(16, dataSize + 1)},
        {"fields shorter than they are", field(16, fieldsSize - 8)},
        {"graphics into the next record", field(graphics, std::uint32_t{1})},
        {"graphics past the buffer", field(graphics, std::uint32_t{3} << 20)},
        {"graphics past the file", field(graphics, std::uint32_t{0xffffffff})},
    };
    for (const auto& c : cases)
        expectSameRead(c.bytes, c.what);
}

// A cycle of owners or blocks damaged in behind a good checksum is refused whichever thread read
// the records on it: a worker (entities of one segment), the caller's thread again at the end (an
// entity naming a later one), or the caller's thread in turn (a block's record).
TEST_F(FileThreads, CyclesWhereverTheirRecordsAreReadAreRefusedAsOnOneThread)
{
    const KoDbObjectId ms = db->modelSpaceId();
    const KoDbObjectId a = addRecord<KoDbBlockTable>(db, new KoDbBlockTableRecord(), L"A");
    const KoDbObjectId b = addRecord<KoDbBlockTable>(db, new KoDbBlockTableRecord(), L"B");
    append(a, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)), db);
    append(a, new KoDbBlockReference(KoGePoint3d(), b), db);
    const KoDbObjectId back = append(b, new KoDbBlockReference(KoGePoint3d(), s.door), db);
    const struct {
        const char* what;
        std::function<void()> damage, repair;
    } cases[] = {
        {"two lines of one segment owning each other",
         [&] { forceOwnerOf(ids[300], ids[303]), forceOwnerOf(ids[303], ids[300]); },
         [&] { forceOwnerOf(ids[300], ms), forceOwnerOf(ids[303], ms); }},
        {"the first line owned by the last, which it owns",
         [&] { forceOwnerOf(ids[0], ids[8997]), forceOwnerOf(ids[8997], ids[0]); },
         [&] { forceOwnerOf(ids[0], ms), forceOwnerOf(ids[8997], ms); }},
        {"a block owned by a line of model space that it owns",
         [&] { forceOwnerOf(s.door, ids[4500]), forceOwnerOf(ids[4500], s.door); },
         [&] { forceOwnerOf(s.door, db->blockTableId()), forceOwnerOf(ids[4500], ms); }},
        {"a reference of model space to model space", [&] { forceBlockOfReference(ids[4502], ms); },
         [&] { forceBlockOfReference(ids[4502], s.door); }},
        {"two blocks each holding the other", [&] { forceBlockOfReference(back, a); },
         [&] { forceBlockOfReference(back, s.door); }},
    };
    {
        Threads t("1");
        ASSERT_EQ(db->saveAs(path("sound.dwg").c_str()), Kova::eOk);
    }
    const std::string sound = slurp(dir / "sound.dwg");
    ASSERT_EQ(readWith("6", sound).es, Kova::eOk);
    for (const auto& c : cases) {
        c.damage();
        {
            Threads t("1");
            ASSERT_EQ(db->saveAs(path("cycle.dwg").c_str()), Kova::eOk) << c.what;
        }
        c.repair();
        const std::string bytes = slurp(dir / "cycle.dwg");
        EXPECT_EQ(readWith("6", bytes).es, Kova::eSelfReference) << c.what;
        EXPECT_EQ(readWith("1", bytes).es, Kova::eSelfReference) << c.what;
    }
    // Each repair took its cycle away again, so that each case shows only its own.
    {
        Threads t("1");
        ASSERT_EQ(db->saveAs(path("repaired.dwg").c_str()), Kova::eOk);
    }
    const std::string repaired = slurp(dir / "repaired.dwg");
    EXPECT_EQ(readWith("6", repaired).es, Kova::eOk);
    EXPECT_EQ(readWith("1", repaired).es, Kova::eOk);
}

TEST_F(FileThreads, RandomDamageBehindAGoodChecksumReadsAsOnOneThread)
{
    std::mt19937 rng(31);
    for (int i = 0; i < 24; ++i) {
        std::string bad = good;
        for (int k = 0; k < 1 + i % 3; ++k) {
            const std::size_t at = rng() % (bad.size() - 4);
            bad[at] = static_cast<char>(rng());
        }
        reseal(bad);
        expectSameRead(bad, "damage " + std::to_string(i));
    }
}

} // namespace

TEST_F(FileThreads, ADatabaseReadIntoAgainOnThreadsTakesNewObjectsBesideTheReadOnes)
{
    put(dir / "in.dwg", good);
    Threads t("6");
    KoDbDatabase back(false, true);
    // The second read replaces what the first brought, stubs and all.
    ASSERT_EQ(back.readDwgFile(path("in.dwg").c_str()), Kova::eOk);
    ASSERT_EQ(back.readDwgFile(path("in.dwg").c_str()), Kova::eOk);
    ASSERT_EQ(kohost::dwgLastReadThreads(), 6u);
    const std::uint64_t seed = back.handseed().value();
    std::vector<KoDbObjectId> added;
    for (int i = 0; i < 3000; ++i)
        added.push_back(append(back.modelSpaceId(), new KoDbLine(KoGePoint3d(i, -1, 0), KoGePoint3d(i, -2, 0)), &back));
    std::set<std::uint64_t> handles;
    for (const KoDbObjectId& id : added) {
        ASSERT_TRUE(id.isValid());
        EXPECT_EQ(id.database(), &back);
        EXPECT_GE(id.handle().value(), seed);
        handles.insert(id.handle().value());
    }
    EXPECT_EQ(handles.size(), added.size());
    for (const KoDbObjectId& id : ids) {
        KoDbObjectId read;
        ASSERT_EQ(back.getObjectId(read, false, id.handle()), Kova::eOk);
        ASSERT_TRUE(read.isValid());
        EXPECT_EQ(read.handle(), id.handle());
    }
    ASSERT_EQ(back.saveAs(path("grown.dwg").c_str()), Kova::eOk);
    KoDbDatabase again(false, true);
    ASSERT_EQ(again.readDwgFile(path("grown.dwg").c_str()), Kova::eOk);
    EXPECT_TRUE(filedContents(&again) == filedContents(&back));
}
