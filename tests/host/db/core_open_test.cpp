/*
 * Checks opening, closing, erasing and naming of database objects by comparing the status each
 * call gives with an expected one. A table of cases drives one parameterized test, which prepares
 * a dot, makes a single request and closes whatever it opened; the other tests each walk one
 * scenario on the fixture's `db`. The braces around the KoDbObjectPointer variables matter: an
 * object left open for write makes the next open fail, so a pointer has to be closed before the
 * object is opened again. The last tests make drawings of their own, to save and read back or to
 * fail in the making.
 */
#include "core_fixture.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

KORX_DEFINE_CREATABLE(CoreTestDot, KoDbEntity, L"KOTESTDOT", L"CoreTests")
KORX_DEFINE_CREATABLE(CoreTestRefusing, CoreTestDot, L"KOTESTREFUSING", L"CoreTests")

namespace {

using Kova::ErrorStatus;

// One row: how the object is held before, what is asked, what the host answers.
struct OpenCase {
    const char* what;
    // Opened in this order on the same dot before the request. An upgrade works on the last of
    // them, so a row with `upgrade` set needs at least one.
    std::vector<KoDb::OpenMode> held;
    // Not read when `upgrade` is set, because upgradeOpen takes no mode.
    KoDb::OpenMode asked;
    // The rows fill these by position, so their order here is part of the table: the row "locked
    // layer, upgrade" ends in false, false, true, true and means a locked layer and an upgrade,
    // nothing erased.
    bool erased = false, openErased = false, lockedLayer = false, upgrade = false;
    ErrorStatus expected;
};

class OpenRules : public DbCore, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenRules, AnswerTheHostStatus)
{
    const OpenCase& c = GetParam();
    KoDbObjectId dot = addDot(1);
    // The dot moves to the layer before the layer is locked; afterwards a plain open of the dot
    // for write would be refused with eOnLockedLayer.
    if (c.lockedLayer) {
        KoDbObjectId layer = addLayer(L"Locked", false);
        KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForWrite);
        ASSERT_EQ(d->setLayer(layer), Kova::eOk);
        d.close();
        KoDbObjectPointer<KoDbLayerTableRecord> l(layer, KoDb::kForWrite);
        l->setIsLocked(true);
    }
    if (c.erased) {
        KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForWrite);
        ASSERT_EQ(d->erase(), Kova::eOk);
    }
    std::vector<KoDbObject*> opens;
    for (KoDb::OpenMode m : c.held) {
        KoDbObject* o = nullptr;
        ASSERT_EQ(kodbOpenObject(o, dot, m, true), Kova::eOk);
        opens.push_back(o);
    }
    KoDbObject* o = nullptr;
    ErrorStatus es;
    // With two readers held, back() is the second one, and it is the first, still open, that makes
    // the upgrade answer eHadMultipleReaders.
    if (c.upgrade)
        es = opens.back()->upgradeOpen();
    else
        es = kodbOpenObject(o, dot, c.asked, c.openErased);
    EXPECT_EQ(es, c.expected) << c.what;
    // An upgrade never touches `o`, so it stays null there. For an open, the pointer is set
    // exactly when the status is eOk: "write while read" must give both eWasOpenForRead and null.
    EXPECT_EQ(o != nullptr, !c.upgrade && es == Kova::eOk) << c.what;
    if (o)
        o->close();
    // A successful upgrade is not a further open: the reader that became a writer still needs just
    // this one close.
    for (KoDbObject* h : opens)
        h->close();
    // Every open is matched by a close: the object ends closed.
    ASSERT_TRUE(dot.isValid());
    // Asked through the stub, since opening the object to find out would itself make it open.
    EXPECT_FALSE(dot.stub()->object->isOpen()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Database, OpenRules,
    ::testing::Values(
        OpenCase{"read while read", {KoDb::kForRead}, KoDb::kForRead, false, false, false, false, Kova::eOk},
        OpenCase{"write while read", {KoDb::kForRead}, KoDb::kForWrite, false, false, false, false, Kova::eWasOpenForRead},
        OpenCase{"read while write", {KoDb::kForWrite}, KoDb::kForRead, false, false, false, false, Kova::eWasOpenForWrite},
        OpenCase{"write while write", {KoDb::kForWrite}, KoDb::kForWrite, false, false, false, false, Kova::eWasOpenForWrite},
        OpenCase{"notify while write", {KoDb::kForWrite}, KoDb::kForNotify, false, false, false, false, Kova::eOk},
        OpenCase{"upgrade of a write", {KoDb::kForWrite}, KoDb::kForWrite, false, false, false, true, Kova::eWasOpenForWrite},
        OpenCase{"upgrade with two readers", {KoDb::kForRead, KoDb::kForRead}, KoDb::kForWrite, false, false, false, true, Kova::eHadMultipleReaders},
        OpenCase{"upgrade of one reader", {KoDb::kForRead}, KoDb::kForWrite, false, false, false, true, Kova::eOk},
        OpenCase{"erased", {}, KoDb::kForRead, true, false, false, false, Kova::eWasErased},
        OpenCase{"erased, asked for", {}, KoDb::kForWrite, true, true, false, false, Kova::eOk},
        OpenCase{"locked layer, write", {}, KoDb::kForWrite, false, false, true, false, Kova::eOnLockedLayer},
        OpenCase{"locked layer, read", {}, KoDb::kForRead, false, false, true, false, Kova::eOk},
        OpenCase{"locked layer, upgrade", {KoDb::kForRead}, KoDb::kForWrite, false, false, true, true, Kova::eOnLockedLayer}),
    [](const ::testing::TestParamInfo<OpenCase>& info) {
        // gtest accepts only ASCII letters, digits and underscores in these names and needs them
        // unique, so "erased, asked for" becomes "erased__asked_for". Two rows must not differ in
        // punctuation alone.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(DbCore, OpenRefusesNullUnknownAndWrongClass)
{
    KoDbObject* o = nullptr;
    EXPECT_EQ(kodbOpenObject(o, KoDbObjectId(), KoDb::kForRead), Kova::eNullObjectId);
    KoDbObjectId placeholder;
    // With true as second argument an id is given even though no object has this handle. Such an
    // id is not null, so opening it answers eUnknownHandle and not eNullObjectId.
    ASSERT_EQ(db->getObjectId(placeholder, true, KoDbHandle(0xFFFF0)), Kova::eOk);
    EXPECT_FALSE(placeholder.isValid());
    EXPECT_EQ(kodbOpenObject(o, placeholder, KoDb::kForRead), Kova::eUnknownHandle);

    // The type of the pointer decides which class is asked for; a dot does not fit a layer record,
    // and the pointer stays null.
    KoDbLayerTableRecord* layer = nullptr;
    EXPECT_EQ(kodbOpenObject(layer, addDot(2), KoDb::kForRead), Kova::eNotThatKindOfClass);
    EXPECT_EQ(layer, nullptr);
}

TEST_F(DbCore, LockedLayerOpenForWriteOnRequest)
{
    KoDbObjectId dot = addDot(1);
    KoDbObjectId layer = addLayer(L"Frozen walls");
    {
        KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForWrite);
        ASSERT_EQ(d->setLayer(L"FROZEN WALLS"), Kova::eOk); // names ignore case
        EXPECT_EQ(d->layerId(), layer);
    }
    {
        KoDbObjectPointer<KoDbLayerTableRecord> l(layer, KoDb::kForWrite);
        l->setIsLocked(true);
    }
    KoDbObject* o = nullptr;
    // The same open through kodbOpenObject is refused with eOnLockedLayer, as the table above
    // shows.
    ASSERT_EQ(kodbOpenObjectOnLockedLayerForWrite(o, dot), Kova::eOk);
    static_cast<CoreTestDot*>(o)->setValue(5);
    o->close();
    EXPECT_EQ(valueOf(dot), 5);
}

TEST_F(DbCore, DowngradeKeepsTheObjectReadableAndLetsOthersRead)
{
    KoDbObjectId dot = addDot(1);
    KoDbObject* w = nullptr;
    // The downgrade changes this open in place and adds none, so one close ends it and a second
    // close answers eNotOpenForRead.
    ASSERT_EQ(kodbOpenObject(w, dot, KoDb::kForWrite), Kova::eOk);
    ASSERT_EQ(w->downgradeOpen(), Kova::eOk);
    EXPECT_TRUE(w->isReadEnabled());
    EXPECT_FALSE(w->isWriteEnabled());
    KoDbObject* r = nullptr;
    // This would answer eWasOpenForWrite if the downgrade had left the object open for write.
    EXPECT_EQ(kodbOpenObject(r, dot, KoDb::kForRead), Kova::eOk);
    r->close();
    EXPECT_EQ(w->downgradeOpen(), Kova::eNotOpenForWrite);
    w->close();
    EXPECT_EQ(w->close(), Kova::eNotOpenForRead);
}

TEST_F(DbCore, ChangingAnObjectOpenForReadStopsTheHost)
{
    // Declared before `d` so that it is destroyed after it and still stands when `d` closes.
    kohost::KoAbortInterceptor intercept;
    KoDbObjectPointer<CoreTestDot> d(addDot(1), KoDb::kForRead);
    EXPECT_THROW(d->setValue(3), kohost::KoHostAbort);
}

TEST_F(DbCore, EraseAndUneraseStatuses)
{
    KoDbObjectId dot = addDot(1);
    // One write open serves all the calls: the pointer goes on working while the object is erased,
    // when a new plain open would answer eWasErased.
    KoDbObjectPointer<CoreTestDot> d(dot, KoDb::kForWrite);
    EXPECT_EQ(d->erase(false), Kova::eWasNotErased);
    EXPECT_EQ(d->erase(), Kova::eOk);
    EXPECT_TRUE(dot.isErased());
    EXPECT_EQ(d->erase(), Kova::eWasErased);
    EXPECT_EQ(d->erase(false), Kova::eOk);
    EXPECT_FALSE(dot.isErased());
    d.close();
    KoDbObjectPointer<CoreTestDot> r(dot, KoDb::kForRead);
    EXPECT_EQ(r->erase(), Kova::eNotOpenForWrite);
}

TEST_F(DbCore, IdsAndEntityNamesNameOneObjectOfOneDatabase)
{
    KoDbObjectId a = addDot(1), b = addDot(2);
    EXPECT_NE(a, b);
    EXPECT_LT(a, b); // creation order
    EXPECT_EQ(a.database(), db);
    EXPECT_EQ(a.objectClass(), CoreTestDot::desc());
    KoDbObjectId again;
    ASSERT_EQ(db->getObjectId(again, false, a.handle()), Kova::eOk);
    EXPECT_EQ(again, a);
    // Equal ids need equal hashes, or an unordered container would miss an id that was looked up
    // anew.
    EXPECT_EQ(std::hash<KoDbObjectId>()(again), std::hash<KoDbObjectId>()(a));

    kods_name name;
    ASSERT_EQ(kodbGetKodsName(name, b), Kova::eOk);
    KoDbObjectId back;
    ASSERT_EQ(kodbGetObjectId(back, name), Kova::eOk);
    EXPECT_EQ(back, b);

    // A name of a database that is gone, or a made-up one, is refused without following anything.
    auto* other = new KoDbDatabase();
    KoDbObjectId o = addDot(3, other);
    kods_name stale;
    // Taken while the drawing lives. Its numbers outlast the drawing, so the look-up has to notice
    // that nothing stands behind them any more.
    ASSERT_EQ(kodbGetKodsName(stale, o), Kova::eOk);
    delete other;
    EXPECT_EQ(kodbGetObjectId(back, stale), Kova::eInvalidAdsName);
    kods_name madeUp = {0x7777, 0x12345};
    EXPECT_EQ(kodbGetObjectId(back, madeUp), Kova::eInvalidAdsName);
}

TEST_F(DbCore, HandlesPrintAndParseAsHexadecimal)
{
    EXPECT_EQ(KoDbHandle(0x1A2F).ascii(), L"1A2F");
    EXPECT_EQ(KoDbHandle(L"1a2f"), KoDbHandle(0x1A2F));
    // Text that cannot be a handle gives the null handle; there is no status to check.
    EXPECT_TRUE(KoDbHandle(L"12G").isNull());
    EXPECT_TRUE(KoDbHandle(L"11112222333344445").isNull()); // more than 64 bits
}

TEST_F(DbCore, DeletedWorkingDatabaseStopsBeingWorking)
{
    auto* side = new KoDbDatabase(false, true);
    kodbHostApplicationServices()->setWorkingDatabase(side);
    EXPECT_EQ(kodbActiveDatabaseArray().size(), 2u);
    delete side;
    // The working database becomes null and does not fall back to `db`, which is still there as
    // the one active database.
    EXPECT_EQ(kodbHostApplicationServices()->workingDatabase(), nullptr);
    EXPECT_EQ(kodbActiveDatabaseArray().size(), 1u);
}

} // namespace

// A class no other derives from, which a module could delete.
class OpenTestLeaf : public CoreTestDot {
public:
    KORX_DECLARE(OpenTestLeaf);
};
KORX_DEFINE_CREATABLE(OpenTestLeaf, CoreTestDot, L"KOTESTLEAF", L"CoreTests")

// A module that unloads deletes its classes, maybe while a drawing still holds objects of them: the
// drawing still saves them under their class, read back as what they were.
TEST_F(DbCore, ADrawingWhoseObjectsClassWasDeletedStillSavesThem)
{
    auto* leaf = new OpenTestLeaf();
    leaf->setValue(7.5);
    KoDbObjectId id;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
        // The drawing takes the new object over, so `leaf` is closed afterwards and not deleted.
        ASSERT_EQ(ms->appendKoDbEntity(id, leaf), Kova::eOk);
        leaf->close();
    }
    // Deleted while the drawing still holds the object, so the save below has to write one whose
    // class is gone.
    ASSERT_TRUE(deleteKoRxClass(OpenTestLeaf::desc()));
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "deleted_class.dwg";
    ASSERT_EQ(db->saveAs(file.wstring().c_str()), Kova::eOk);
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(file.wstring().c_str()), Kova::eOk);
    std::filesystem::remove(file);
    KoDbObjectId backId;
    // An id belongs to its own database, but the handle goes through the file unchanged and finds
    // the object in the other one.
    ASSERT_EQ(back.getObjectId(backId, false, id.handle()), Kova::eOk);
    KoDbObjectPointer<OpenTestLeaf> read(backId, KoDb::kForRead);
    ASSERT_EQ(read.openStatus(), Kova::eOk);
    EXPECT_EQ(read->value(), 7.5);
}

// A drawing whose making a reactor of the host's events ends by throwing goes whole: no list keeps
// its address for the next look-up of an entity name to follow.
TEST_F(DbCore, ADrawingWhoseMakingThrowsLeavesNothingBehind)
{
    struct Throwing : KoRxEventReactor {
        void databaseConstructed(KoDbDatabase*) override { throw std::runtime_error("reactor"); }
    } throwing;
    korxEvent()->addReactor(&throwing);
    // The exception leaves the constructor, so the delete is never reached; the language itself
    // frees the memory of the unfinished object.
    EXPECT_THROW(delete new KoDbDatabase(), std::runtime_error);
    // Has to come before the next drawing is made, which would otherwise throw as well.
    korxEvent()->removeReactor(&throwing);
    // A drawing made later is looked for past where the one that failed was listed.
    KoDbDatabase later;
    const KoDbObjectId dot = addDot(1.5, &later);
    kods_name name{};
    ASSERT_EQ(kodbGetKodsName(name, dot), Kova::eOk);
    KoDbObjectId found;
    ASSERT_EQ(kodbGetObjectId(found, name), Kova::eOk);
    EXPECT_EQ(found, dot);
}
