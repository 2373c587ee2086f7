// The host's memory filer takes the fields every object and entity has as one piece: the bytes
// must be those of a filer that takes them one by one, and each must read what the other wrote.
#include "KoHost.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbMemoryFiler.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"
#include "db/KoDbXrecord.h"
#include "db/entities/KoDbArc.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbPoint.h"
#include "KoResbuf.h"

#include "OneByOneFiler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// One row of the suite: both parameterised tests call make on the fresh database of their fixture,
// then open the returned id for read themselves. That is why make has to leave the object closed
// and hand back an id, not a pointer.
struct Case {
    const char* name;
    // Makes the object in model space (entities) or the named-object dictionary, and closes it.
    std::function<KoDbObjectId(KoDbDatabase*)> make;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// e with the colour and linetype scale the test reads back, in model space.
template <class E>
KoDbObjectId append(KoDbDatabase* db, E* e, const std::function<void(E*)>& dress = nullptr)
{
    // Model space stays open for write until the function returns, so it outlives the close of the
    // entity.
    KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
    // Defaults go first, so that the colour 3 and scale 0.25 set after them are what gets filed.
    e->setDatabaseDefaults(db);
    e->setColorIndex(3);
    e->setLinetypeScale(0.25);
    KoDbObjectId id;
    EXPECT_EQ(ms->appendKoDbEntity(id, e), Kova::eOk);
    // The dressing runs while the entity is still open for write and already in the database,
    // which suits steps such as giving it an extension dictionary. A null function, the default,
    // leaves the entity plain.
    if (dress)
        dress(e);
    // After the append the database owns the entity, so it is closed here and not deleted.
    e->close();
    return id;
}

KoDbObjectId appendLine(KoDbDatabase* db, const std::function<void(KoDbLine*)>& dress = nullptr)
{
    return append(db, new KoDbLine(KoGePoint3d(1, 2, 3), KoGePoint3d(4, 5, 6)), dress);
}

// Off the defaults: a normal off the Z axis, a thickness, a lineweight, hidden.
void dressEntity(KoDbEntity* e)
{
    EXPECT_EQ(e->setLineWeight(KoDb::kLnWt050), Kova::eOk);
    EXPECT_EQ(e->setVisibility(KoDb::kInvisible), Kova::eOk);
}
// Already of unit length (0.36 + 0.64 = 1), so the direction needs no scaling when it is used as a
// normal.
const KoGeVector3d kTilted = KoGeVector3d(0.6, 0, 0.8);

// Each row runs through both parameterised tests. The rows vary the optional parts of the common
// data (plot style name, extended data, extension dictionary, reactors) as well as the class,
// since those parts change what is filed.
const Case kCases[] = {
    {"plain_line", [](KoDbDatabase* db) { return appendLine(db); }},
    {"line_with_a_plot_style_name",
     [](KoDbDatabase* db) { return appendLine(db, [](KoDbLine* l) { EXPECT_EQ(l->setPlotStyleName(L"Heavy"), Kova::eOk); }); }},
    {"line_with_extended_data",
     [](KoDbDatabase* db) {
         return appendLine(db, [](KoDbLine* l) {
             // The application name is registered before the extended data that refers to it. The
             // call takes no database, so it relies on the working database chosen in SetUp.
             kodbRegApp(L"FILINGAPP");
             // Group 1001 names the application, 1000 is a string, 1070 a 16-bit integer, and the
             // closing 0 ends the argument list.
             resbuf* xd = koutBuildList(1001, L"FILINGAPP", 1000, L"tag", 1070, 7, 0);
             EXPECT_EQ(l->setXData(xd), Kova::eOk);
             koutRelRb(xd);
         });
     }},
    {"line_with_an_extension_dictionary_and_a_reactor",
     [](KoDbDatabase* db) {
         return appendLine(db, [db](KoDbLine* l) {
             EXPECT_EQ(l->createExtensionDictionary(), Kova::eOk);
             // The layer serves only as an id that exists in the database, which makes the reactor
             // list non-empty.
             l->addPersistentReactor(db->layerZero());
         });
     }},
    {"tilted_thick_hidden_line",
     [](KoDbDatabase* db) {
         return appendLine(db, [](KoDbLine* l) {
             dressEntity(l);
             EXPECT_EQ(l->setNormal(kTilted), Kova::eOk);
             EXPECT_EQ(l->setThickness(1.5), Kova::eOk);
         });
     }},
    {"circle",
     [](KoDbDatabase* db) {
         // The lambda is wrapped in std::function because append deduces E from both arguments,
         // and a bare lambda would make that deduction fail. appendLine is no template, so its
         // callers can pass lambdas as they are.
         return append(db, new KoDbCircle(KoGePoint3d(7, 8, 9), kTilted, 2.5), std::function<void(KoDbCircle*)>([](KoDbCircle* c) {
                           dressEntity(c);
                           EXPECT_EQ(c->setThickness(0.5), Kova::eOk);
                       }));
     }},
    {"arc", [](KoDbDatabase* db) { return append(db, new KoDbArc(KoGePoint3d(-1, 2, 0), kTilted, 3, 0.25, 4.5)); }},
    {"arc_with_a_plot_style_name",
     [](KoDbDatabase* db) {
         return append(db, new KoDbArc(KoGePoint3d(-1, 2, 0), kTilted, 3, 0.25, 4.5),
                       std::function<void(KoDbArc*)>([](KoDbArc* a) { EXPECT_EQ(a->setPlotStyleName(L"Heavy"), Kova::eOk); }));
     }},
    {"point",
     [](KoDbDatabase* db) {
         return append(db, new KoDbPoint(KoGePoint3d(5, 6, 7)), std::function<void(KoDbPoint*)>([](KoDbPoint* p) {
                           dressEntity(p);
                           EXPECT_EQ(p->setNormal(kTilted), Kova::eOk);
                           EXPECT_EQ(p->setThickness(2), Kova::eOk);
                           EXPECT_EQ(p->setEcsRotation(1.25), Kova::eOk);
                       }));
     }},
    {"point_with_a_reactor",
     [](KoDbDatabase* db) {
         return append(db, new KoDbPoint(KoGePoint3d(5, 6, 7)),
                       std::function<void(KoDbPoint*)>([db](KoDbPoint* p) { p->addPersistentReactor(db->layerZero()); }));
     }},
    {"block_reference",
     [](KoDbDatabase* db) {
         KoDbObjectId block;
         {
             // The inner scope closes the block table before the reference is made, leaving only
             // the id of the new block.
             KoDbObjectPointer<KoDbBlockTable> table(db->blockTableId(), KoDb::kForWrite);
             auto* rec = new KoDbBlockTableRecord();
             rec->setName(L"FILINGBLOCK");
             EXPECT_EQ(table->add(block, rec), Kova::eOk);
             rec->close();
         }
         return append(db, new KoDbBlockReference(KoGePoint3d(1, 1, 0), block),
                       std::function<void(KoDbBlockReference*)>([](KoDbBlockReference* r) {
                           dressEntity(r);
                           EXPECT_EQ(r->setRotation(0.75), Kova::eOk);
                       }));
     }},
    {"xrecord",
     [](KoDbDatabase* db) {
         KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
         auto* x = new KoDbXrecord();
         // Group 1 carries a string and 40 a real, so the record holds two differently typed
         // values; the 0 ends the list.
         resbuf* data = koutBuildList(1, L"text", 40, 1.5, 0);
         x->setFromRbChain(*data);
         koutRelRb(data);
         KoDbObjectId id;
         // setAt fills in the id that the test will open, so it comes before the close and the
         // return.
         EXPECT_EQ(nod->setAt(L"FILING", x, id), Kova::eOk);
         x->close();
         return id;
     }},
};

class ObjectFiling : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        kohost::KoHost::reset();
        db = std::make_unique<KoDbDatabase>();
        // Code that takes no database argument, such as the application registration in one of the
        // cases, works on this one.
        kodbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override
    {
        // The database is destroyed before the host is reset, so it never outlives the host state
        // it was made under.
        db.reset();
        kohost::KoHost::reset();
    }
    std::unique_ptr<KoDbDatabase> db;
};

TEST_P(ObjectFiling, BothFilersFileTheSameBytesAndReadEachOther)
{
    const KoDbObjectId id = GetParam().make(db.get());
    KoDbObjectPointer<KoDbObject> o(id, KoDb::kForRead);
    ASSERT_EQ(o.openStatus(), Kova::eOk);
    // Objects may file different data depending on the filer type, so the whole comparison is
    // repeated for each of these four.
    for (KoDb::FilerType type : {KoDb::kFileFiler, KoDb::kCopyFiler, KoDb::kUndoFiler, KoDb::kWblockCloneFiler}) {
        SCOPED_TRACE(static_cast<int>(type));
        kohost::KoDbMemoryFiler whole(db.get(), type);
        OneByOne single(db.get(), type);
        ASSERT_EQ(o->dwgOut(&whole), Kova::eOk);
        ASSERT_EQ(o->dwgOut(&single), Kova::eOk);
        const std::vector<std::uint8_t> bytes = whole.buffer();
        // Everything below reads from this one buffer on behalf of both filers, so a difference
        // here ends the test.
        ASSERT_EQ(bytes, single.m.buffer());

        // What one reads, the other writes back as it was.
        kohost::KoDbMemoryFiler wholeIn(db.get(), type, bytes.data(), bytes.size());
        std::unique_ptr<KoDbObject> viaWhole = readInto(*o, wholeIn);
        ASSERT_TRUE(viaWhole);
        // Nothing may be left over: a reader that stopped early could otherwise still return an
        // object.
        EXPECT_EQ(wholeIn.remaining(), 0u);
        OneByOne singleIn(db.get(), type, bytes);
        std::unique_ptr<KoDbObject> viaSingle = readInto(*o, singleIn);
        ASSERT_TRUE(viaSingle);
        EXPECT_EQ(singleIn.m.remaining(), 0u);
        // The filers swap roles: what the whole filer read is written one by one, and the reverse.
        // A field lost or altered in reading then shows as a difference from the first bytes.
        OneByOne again(db.get(), type);
        kohost::KoDbMemoryFiler againWhole(db.get(), type);
        ASSERT_EQ(viaWhole->dwgOut(&again), Kova::eOk);
        ASSERT_EQ(viaSingle->dwgOut(&againWhole), Kova::eOk);
        EXPECT_EQ(again.m.buffer(), bytes);
        EXPECT_EQ(againWhole.buffer(), bytes);
        EXPECT_EQ(viaWhole->ownerId(), viaSingle->ownerId());
        EXPECT_EQ(viaWhole->extensionDictionary(), viaSingle->extensionDictionary());
        // The cast gives null for the xrecord, which has no layer, colour or linetype scale to
        // check.
        if (const auto* e = KoDbEntity::cast(viaWhole.get())) {
            EXPECT_EQ(e->layerId(), db->layerZero());
            EXPECT_EQ(e->colorIndex(), 3);
            // Exact comparison is fine here, as 0.25 has an exact binary form.
            EXPECT_EQ(e->linetypeScale(), 0.25);
        }
    }
}

// Cut short anywhere, the data is refused by both.
TEST_P(ObjectFiling, BothFilersRefuseDataCutShort)
{
    const KoDbObjectId id = GetParam().make(db.get());
    KoDbObjectPointer<KoDbObject> o(id, KoDb::kForRead);
    ASSERT_EQ(o.openStatus(), Kova::eOk);
    kohost::KoDbMemoryFiler out(db.get(), KoDb::kUndoFiler);
    ASSERT_EQ(o->dwgOut(&out), Kova::eOk);
    const std::vector<std::uint8_t> bytes = out.buffer();
    // Starts with no data at all and stops one byte short of the full length, since the full data
    // is valid. For 100 bytes the cuts are 0 to 99.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        kohost::KoDbMemoryFiler whole(db.get(), KoDb::kUndoFiler, part.data(), part.size());
        OneByOne single(db.get(), KoDb::kUndoFiler, part);
        // Fresh objects for every cut, so a partly read one never carries over to the next. They
        // are not added to the database, so the unique pointers own them.
        std::unique_ptr<KoDbObject> a(KoDbObject::cast(o->isA()->create())), b(KoDbObject::cast(o->isA()->create()));
        const Kova::ErrorStatus viaWhole = a->dwgIn(&whole), viaSingle = b->dwgIn(&single);
        EXPECT_NE(viaWhole, Kova::eOk) << "cut at " << cut << " of " << bytes.size();
        EXPECT_NE(viaSingle, Kova::eOk) << "cut at " << cut << " of " << bytes.size();
    }
}

// A filer that finds stubs without making any (a whole-drawing copy's) keeps the chunks it found
// ids in: whatever chunks the handles hop between, each id read is the table's own, and a handle
// without a stub, or past the limit, reads as null and is noted, also in a chunk it kept.
TEST(FindOnlyFiler, ReadsTheTablesIdsWhicheverChunksTheHandlesHopBetween)
{
    kohost::KoHost::reset();
    auto db = std::make_unique<KoDbDatabase>();
    kodbHostApplicationServices()->setWorkingDatabase(db.get());
    std::vector<std::uint64_t> lines;
    for (int i = 0; i < 1300; ++i) // three chunks of stubs and more
        lines.push_back(appendLine(db.get()).handle().value());
    // The handle seed is the next handle to be given out, so no object has it yet, while the one
    // just below it is taken. The neighbours used in the reads, such as first + 1, count on the
    // lines getting consecutive handles.
    const std::uint64_t layer = db->layerZero().handle().value(), first = lines.front(), mid = lines[700],
                        last = lines.back(), none = db->handseed().value();
    {
        KoDbObjectId erased;
        ASSERT_EQ(db->getObjectId(erased, false, KoDbHandle(lines[701])), Kova::eOk);
        KoDbObjectPointer<KoDbObject> o(erased, KoDb::kForWrite);
        ASSERT_EQ(o->erase(), Kova::eOk);
    }
    // The expected answer, asked of the database itself; false means that no stub is made for an
    // unknown handle, which gives a null id here.
    const auto tableId = [&](std::uint64_t h) {
        KoDbObjectId id;
        return db->getObjectId(id, false, KoDbHandle(h)) == Kova::eOk ? id : KoDbObjectId();
    };
    struct Read {
        std::uint64_t handle;
        std::uint64_t limit;
        bool found;
    };
    // All bits set is the largest 64-bit value, so no handle lies past this limit.
    const std::uint64_t all = ~std::uint64_t{0};
    const Read reads[] = {
        {first, all, true},    {layer, all, true},     {first + 1, all, true},  {layer, all, true},
        {mid, all, true},      {last, all, true},      {none, all, false},      {first + 2, all, true},
        {mid + 1, all, true},  {last - 1, all, true},  {mid, mid - 1, false},   {mid, all, true},
        {none - 1, none - 2, false}, {none - 1, all, true}, {mid - 1, all, true}, {layer, all, true},
    };
    kohost::KoDbMemoryFiler out(db.get(), KoDb::kWblockCloneFiler);
    // The handles are written as plain 64-bit numbers and read back below as ids, which works
    // because the filer stores an id as its handle.
    for (const Read& r : reads)
        out.writeUInt64(r.handle);
    const std::vector<std::uint8_t> bytes = out.buffer();
    kohost::KoDbMemoryFiler in(db.get(), KoDb::kWblockCloneFiler, bytes.data(), bytes.size());
    in.setFindOnly(true);
    // One filer serves all the reads, so chunks kept from earlier ones are in play. Reading mid
    // with the limit mid - 1 must fail though its chunk was just used, and the next read, without
    // that limit, must find it again.
    for (const Read& r : reads) {
        SCOPED_TRACE(r.handle);
        in.setFindLimit(r.limit);
        // Cleared before each read, or an earlier miss would still show on a later hit.
        in.clearMissed();
        KoDbObjectId id;
        ASSERT_EQ(in.readSoftPointerId(&id), Kova::eOk);
        EXPECT_EQ(id, r.found ? tableId(r.handle) : KoDbObjectId());
        // Guards the line above: if the table itself had no id for a handle meant to be found,
        // both sides there would be null and agree.
        EXPECT_EQ(id.isNull(), !r.found);
        EXPECT_EQ(in.missed(), !r.found);
    }
    EXPECT_TRUE(tableId(mid + 1).isErased());

    // A list read the same way: one chunk after another, with a hole in a chunk it looks in.
    std::vector<std::uint64_t> list(lines.begin() + 400, lines.end());
    // The hole is followed by a handle that exists, so the reading has to carry on past a miss.
    list.push_back(none);
    list.push_back(layer);
    kohost::KoDbMemoryFiler listOut(db.get(), KoDb::kWblockCloneFiler);
    for (std::uint64_t h : list)
        listOut.writeUInt64(h);
    const std::vector<std::uint8_t> listBytes = listOut.buffer();
    kohost::KoDbMemoryFiler listIn(db.get(), KoDb::kWblockCloneFiler, listBytes.data(), listBytes.size());
    listIn.setFindOnly(true);
    KoDbObjectIdArray ids;
    ids.append(KoDbObjectId()); // what the list had before stays first
    ASSERT_EQ(listIn.readHardOwnershipIds(static_cast<std::uint32_t>(list.size()), ids), Kova::eOk);
    // 900 lines, the hole and the layer make 902 ids, so 903 with the null one already there. The
    // hole keeps its place as a null id, which keeps the positions of the rest in step.
    ASSERT_EQ(ids.length(), static_cast<int>(list.size()) + 1);
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(ids[static_cast<int>(i) + 1], list[i] == none ? KoDbObjectId() : tableId(list[i])) << list[i];
    // A single hole among the 902 is enough to set the flag for the whole list.
    EXPECT_TRUE(listIn.missed());
    db.reset();
    kohost::KoHost::reset();
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Objects, ObjectFiling, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
