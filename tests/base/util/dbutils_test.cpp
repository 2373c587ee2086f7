/*
 * Runs the drawing-database helpers against a live host session and checks both the status they
 * return and the state they leave in the drawing. The database tests work on the session's own
 * db(), so an object left open by one step would disturb the next. Several of them first make a
 * helper fail, by holding its owner open or by throwing from a reactor, and then repeat the same
 * call once the obstacle is gone. The repeat must succeed, which shows that the failure left
 * nothing behind that blocks it.
 */
#include "HostSession.h"
#include "OxaAppStamp.h"
#include "OxaAppXdata.h"
#include "OxaBaseUtils.h"
#include "OxaDbClassificationSystemDef.h"
#include "OxaDbDictRecord.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbUtils.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaDict.h"
#include "OxaDictBlockRefPath.h"
#include "OxaGripUtils.h"
#include "OxaRefPtr.h"
#include "RefusingReactor.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"
#include "db/KoDbXrecord.h"
#include "db/entities/KoDbLine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

class DbUtilsTest : public HostSession {};

// A shared pointer that holds nothing counts no holder, however it came to hold nothing; the
// others go on sharing what it dropped.
TEST(RefPtr, APointerHoldingNothingCountsNoHolder)
{
    EXPECT_EQ(OxaRefPtr<int>(nullptr).refCount(), 0);
    OxaRefPtr<int> first(new int(7));
    OxaRefPtr<int> second = first;
    EXPECT_EQ(first.refCount(), 2);
    // Two holders become one: second now counts 1 and still reads 7, while first reports 0 and not
    // the count of the holder that remains.
    first.reset();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(first.refCount(), 0);
    EXPECT_EQ(second.refCount(), 1);
    EXPECT_EQ(*second, 7);
    // Resetting to an explicit null must end at 0 as well, not at 1 for a counted null.
    second.reset(nullptr);
    EXPECT_EQ(second.refCount(), 0);
}

// A named dictionary that is not there and cannot be made says why; one that is made is found
// again under its name.
TEST_F(DbUtilsTest, ANamedDictionaryThatCannotBeFoundOrMadeSaysWhy)
{
    // Opens the dictionary afresh and closes it on return, so that counting never holds it open
    // while a helper needs to write to it. A failed open counts as 0 entries.
    const auto entries = [&] {
        KoDbObjectPointer<KoDbDictionary> nod(db()->namedObjectsDictionaryId(), KoDb::kForRead);
        return nod.openStatus() == Kova::eOk ? nod->numEntries() : 0u;
    };
    const std::uint32_t before = entries();
    // The id starts out valid on purpose: finding it null after the failed lookup proves that the
    // helper clears it.
    KoDbObjectId id = db()->namedObjectsDictionaryId();
    EXPECT_EQ(Oxa::namedDictionaryId(id, db(), L"TEST_DICT", false), Kova::eKeyNotFound);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(Oxa::namedDictionaryId(id, nullptr, L"TEST_DICT", true), Kova::eNullObjectPointer);
    // The class asked for is not a dictionary, so the call is refused even though creation is
    // allowed.
    EXPECT_EQ(Oxa::namedDictionaryId(id, db(), L"TEST_DICT", true, KoDbXrecord::desc()), Kova::eNotThatKindOfClass);
    {
        // Adding an entry needs the owner open for write, which this read hold prevents. The scope
        // must end before the creation below, or that would fail in the same way.
        KoDbObjectPointer<KoDbObject> held(db()->namedObjectsDictionaryId(), KoDb::kForRead);
        ASSERT_EQ(held.openStatus(), Kova::eOk);
        EXPECT_EQ(Oxa::namedDictionaryId(id, db(), L"TEST_DICT", true), Kova::eWasOpenForRead);
        EXPECT_TRUE(id.isNull());
    }
    // None of the four failed calls may have added an entry.
    EXPECT_EQ(entries(), before);
    ASSERT_EQ(Oxa::namedDictionaryId(id, db(), L"TEST_DICT", true), Kova::eOk);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(entries(), before + 1);
    KoDbObjectId again;
    EXPECT_EQ(Oxa::namedDictionaryId(again, db(), L"TEST_DICT", false), Kova::eOk);
    EXPECT_EQ(again, id);
    // The form that returns the id directly must find the existing dictionary, although it is
    // allowed to create one.
    EXPECT_EQ(Oxa::namedDictionaryId(db(), L"TEST_DICT", true), id);
}

// A record that cannot be added because its table is read elsewhere says so, rather than that the
// table was not open for write; once the table is free the record is added.
TEST_F(DbUtilsTest, ARecordItsTableCannotTakeSaysTheTableIsReadElsewhere)
{
    const KoDbObjectId line = appendEntity(db()->modelSpaceId(), new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0)));
    // One helper that adds a record to a table. The add function runs twice, so it has to open and
    // close whatever it uses within a single call.
    struct Case {
        const char* what;
        KoDbObjectId table;
        std::function<Kova::ErrorStatus()> add;
    } cases[] = {
        {"layer", db()->layerTableId(),
         [&] {
             KoDbObjectId id;
             return Oxa::addNewLayer(L"HELD", db(), id);
         }},
        {"application", db()->regAppTableId(),
         [&] {
             KoDbObjectPointer<KoDbObject> obj(line, KoDb::kForWrite);
             OxaAppXdata xd(L"OXA_HELD", db(), true);
             xd.setInt(1, 7);
             // Success is zero, so a nonzero open status is returned first and the object is used
             // only when it did open.
             return obj.openStatus() ? obj.openStatus() : xd.setXdata(obj.object());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The read hold lasts for this scope only. The first add runs inside it and fails, the
            // second runs after it and must succeed.
            KoDbObjectPointer<KoDbObject> held(c.table, KoDb::kForRead);
            ASSERT_EQ(held.openStatus(), Kova::eOk);
            EXPECT_EQ(c.add(), Kova::eHadMultipleReaders);
        }
        EXPECT_EQ(c.add(), Kova::eOk);
    }
}

// A chain of dictionaries, each listing the next under two keys, has 2^depth paths: the walk
// must visit each dictionary once, not once per path.
TEST_F(DbUtilsTest, ProxyEraseWalksADictionarySharedManyTimesOverOnce)
{
    KoDbObjectId parent = db()->namedObjectsDictionaryId();
    // With 48 levels there are 48 dictionaries but 2^48 paths, about 280 million million, so a
    // walk that followed each path would never finish in practice.
    for (int i = 0; i < 48; ++i) {
        auto* next = new KoDbDictionary();
        KoDbObjectId id;
        KoDbObjectPointer<KoDbDictionary> dict(parent, KoDb::kForWrite);
        ASSERT_EQ(dict.openStatus(), Kova::eOk);
        ASSERT_EQ(dict->setAt(L"A", next, id), Kova::eOk);
        KoDbObjectId again;
        // The second key points to the dictionary already added under the first, so the id given
        // back must be the same one.
        ASSERT_EQ(dict->setAt(L"B", next, again), Kova::eOk);
        ASSERT_EQ(again, id);
        // The new dictionary becomes the parent of the next round, which opens it for write, so it
        // must be closed here.
        next->close();
        parent = id;
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Oxa::eraseProxiesFromDictionaries(db()), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A record a helper makes for the drawing, refused by a reactor's throw as it joins its owner: the
// throw reaches the caller, the record is freed (the leak check of the sanitizer build holds that),
// the owner is not left open, and the same call then makes it.
TEST_F(DbUtilsTest, ARecordARefusedAddGivesBackIsFreedAndItsOwnerClosed)
{
    RefusingReactor refusing;
    const KoDbObjectId line = appendEntity(db()->modelSpaceId(), new KoDbLine());
    // Turns the result of helpers that return only an id into a status, so that they fit the table
    // of cases.
    const auto found = [](KoDbObjectId id) { return id.isNull() ? Kova::eKeyNotFound : Kova::eOk; };
    OxaDict styles(db(), L"REFUSED_STYLES");
    KoDbObjectId source;
    OxaDbDictRecord* record = styles.newRecord();
    // The source of the style copy is added before the reactor is attached, and closed afterwards
    // so that the copy case can open it for read.
    ASSERT_EQ(styles.addRecord(L"Source", record, source), Kova::eOk);
    record->close();
    // One helper, the class of the record whose adding is refused, and the owner that must be free
    // again afterwards. A null owner skips that check.
    struct Case {
        const char* what;
        const KoRxClass* record;
        KoDbObjectId owner;
        std::function<Kova::ErrorStatus()> call;
    };
    const Case cases[] = {
        {"a layer", KoDbLayerTableRecord::desc(), db()->layerTableId(),
         [&] {
             KoDbObjectId id;
             return Oxa::addNewLayer(L"Refused", db(), id);
         }},
        {"an anonymous block", KoDbBlockTableRecord::desc(), db()->blockTableId(),
         [&] {
             KoDbBlockTableRecord* block = nullptr;
             KoDbObjectId id;
             const Kova::ErrorStatus es = Oxa::defineNewAnonymousBlock(db(), block, id);
             // On success the new block comes back open, so it is closed here.
             if (block)
                 block->close();
             return es;
         }},
        {"a named dictionary", KoDbDictionary::desc(), db()->namedObjectsDictionaryId(),
         [&] {
             KoDbObjectId id;
             return Oxa::namedDictionaryId(id, db(), L"REFUSED_NAMED", true);
         }},
        {"a regular dictionary", KoDbDictionary::desc(), db()->namedObjectsDictionaryId(),
         [&] { return found(Oxa::getRegularDictionaryId(L"REFUSED_REGULAR", true, db())); }},
        {"the grip graphics linetype", KoDbLinetypeTableRecord::desc(), db()->linetypeTableId(),
         [&] {
             const KoDbObjectId id = Oxa::getGripGraphicsLTypeID(OxaGripUtils::AddnGraphics);
             // Getting the continuous linetype back counts as a failure, since the case is about
             // making a linetype of its own.
             return id == db()->continuousLinetype() ? Kova::eKeyNotFound : Kova::eOk;
         }},
        {"the product's stamp", KoDbXrecord::desc(), db()->namedObjectsDictionaryId(),
         [&] { return OxaAppStamp::write(db(), OxaAppStamp{}); }},
        {"the drawing setup", OxaDbVarsDwgSetup::desc(), db()->namedObjectsDictionaryId(),
         [&] {
             OxaDbVarsDwgSetup* setup = nullptr;
             const Kova::ErrorStatus es = OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db());
             if (setup)
                 setup->close();
             return es;
         }},
        {"an application's registration", KoDbRegAppTableRecord::desc(), db()->regAppTableId(),
         [&] { return OxaAppXdata::setStringOf(line, L"OXAREFUSED", 1, L"text"); }},
        {"the classifications' registration", KoDbRegAppTableRecord::desc(), db()->regAppTableId(),
         [&] { return OxaDbClassificationSystemDef::setClassifications(line, {}); }},
        {"a standard display configuration", OxaDbDispRepConfig::desc(), KoDbObjectId(),
         [&] { return OxaDictDispRepConfig::createStandardConfigs(db()); }},
        {"a copied style record", OxaDbDictRecord::desc(), styles.dictId(),
         [&] {
             // Closes on return and also when the copy throws, so the source can be opened again
             // for the second call.
             KoDbObjectPointer<OxaDbDictRecord> from(source, KoDb::kForRead);
             KoDbObjectId id;
             return styles.copyRecord(from, L"Copy", id);
         }},
        {"a reference path record", OxaDbBlockRefPathDictRec::desc(), KoDbObjectId(),
         [&] {
             KoDbObjectId id;
             return OxaDictBlockRefPath(db()).addRecord(L"Refused", id);
         }},
    };
    // Attached only after the setup above. The loop uses EXPECT and not ASSERT, so a failed check
    // does not return past the removal at the end.
    db()->addReactor(&refusing);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refusing.refuse(c.record);
        EXPECT_THROW((void)c.call(), std::runtime_error);
        // Disarmed before the checks, so that the second call can add its record.
        refusing.refuse(nullptr);
        if (!c.owner.isNull()) {
            // The temporary pointer opens the owner for write and closes it within this statement.
            // An owner still held by the refused call would give another status.
            EXPECT_EQ(KoDbObjectPointer<KoDbObject>(c.owner, KoDb::kForWrite).openStatus(), Kova::eOk)
                << "the owner was left open";
        }
        // Matters for the two registration cases, which work on this line; for the others it
        // simply stays free.
        EXPECT_EQ(KoDbObjectPointer<KoDbObject>(line, KoDb::kForWrite).openStatus(), Kova::eOk)
            << "the object was left open";
        EXPECT_EQ(c.call(), Kova::eOk);
    }
    // The reactor is a local object, so the database must let go of it before the test returns.
    db()->removeReactor(&refusing);
}

} // namespace
