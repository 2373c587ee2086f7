#include "HostSession.h"
#include "OxaAppXdata.h"
#include "OxaDbUtils.h"
#include "OxaRefPtr.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"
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
    first.reset();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(first.refCount(), 0);
    EXPECT_EQ(second.refCount(), 1);
    EXPECT_EQ(*second, 7);
    second.reset(nullptr);
    EXPECT_EQ(second.refCount(), 0);
}

// A named dictionary that is not there and cannot be made says why; one that is made is found
// again under its name.
TEST_F(DbUtilsTest, ANamedDictionaryThatCannotBeFoundOrMadeSaysWhy)
{
    const auto entries = [&] {
        KoDbObjectPointer<KoDbDictionary> nod(db()->namedObjectsDictionaryId(), KoDb::kForRead);
        return nod.openStatus() == Kova::eOk ? nod->numEntries() : 0u;
    };
    const std::uint32_t before = entries();
    KoDbObjectId id = db()->namedObjectsDictionaryId();
    EXPECT_EQ(Oxa::namedDictionaryId(id, db(), L"TEST_DICT", false), Kova::eKeyNotFound);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(Oxa::namedDictionaryId(id, nullptr, L"TEST_DICT", true), Kova::eNullObjectPointer);
    EXPECT_EQ(Oxa::namedDictionaryId(id, db(), L"TEST_DICT", true, KoDbXrecord::desc()), Kova::eNotThatKindOfClass);
    {
        KoDbObjectPointer<KoDbObject> held(db()->namedObjectsDictionaryId(), KoDb::kForRead);
        ASSERT_EQ(held.openStatus(), Kova::eOk);
        EXPECT_EQ(Oxa::namedDictionaryId(id, db(), L"TEST_DICT", true), Kova::eWasOpenForRead);
        EXPECT_TRUE(id.isNull());
    }
    EXPECT_EQ(entries(), before);
    ASSERT_EQ(Oxa::namedDictionaryId(id, db(), L"TEST_DICT", true), Kova::eOk);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(entries(), before + 1);
    KoDbObjectId again;
    EXPECT_EQ(Oxa::namedDictionaryId(again, db(), L"TEST_DICT", false), Kova::eOk);
    EXPECT_EQ(again, id);
    EXPECT_EQ(Oxa::namedDictionaryId(db(), L"TEST_DICT", true), id);
}

// A record that cannot be added because its table is read elsewhere says so, rather than that the
// table was not open for write; once the table is free the record is added.
TEST_F(DbUtilsTest, ARecordItsTableCannotTakeSaysTheTableIsReadElsewhere)
{
    const KoDbObjectId line = appendEntity(db()->modelSpaceId(), new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0)));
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
             return obj.openStatus() ? obj.openStatus() : xd.setXdata(obj.object());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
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
    for (int i = 0; i < 48; ++i) {
        auto* next = new KoDbDictionary();
        KoDbObjectId id;
        KoDbObjectPointer<KoDbDictionary> dict(parent, KoDb::kForWrite);
        ASSERT_EQ(dict.openStatus(), Kova::eOk);
        ASSERT_EQ(dict->setAt(L"A", next, id), Kova::eOk);
        KoDbObjectId again;
        ASSERT_EQ(dict->setAt(L"B", next, again), Kova::eOk);
        ASSERT_EQ(again, id);
        next->close();
        parent = id;
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Oxa::eraseProxiesFromDictionaries(db()), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

} // namespace
