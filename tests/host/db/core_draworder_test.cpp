/*
 * Checks the order in which a block's entities are drawn, and the index of ids beneath it. The
 * first test takes one table through a chain of moves, then through calls it must refuse, and last
 * through an addition and an erasure made while the table is closed. The second fills an index,
 * looks each id up again and clears it, with the null id used as a key like the others.
 */
#include "core_fixture.h"
#include "db/KoDbIdIndex.h"

#include <functional>

namespace {

TEST_F(DbCore, DrawOrderMovesEntitiesAndKeepsNewOnesInBlockOrder)
{
    KoDbObjectId a = addDot(1), b = addDot(2), c = addDot(3), d = addDot(4);
    KoDbSortentsTable* t = nullptr;
    // Without the create argument a missing table is reported as eKeyNotFound; the next call
    // passes true and gets a new one.
    EXPECT_EQ(kodbGetSortentsTable(db->modelSpaceId(), t, KoDb::kForRead), Kova::eKeyNotFound);
    ASSERT_EQ(kodbGetSortentsTable(db->modelSpaceId(), t, KoDb::kForWrite, true), Kova::eOk);
    KoDbObjectIdArray order;
    t->getFullDrawOrder(order);
    EXPECT_EQ(order, KoDbObjectIdArray({a, b, c, d}));

    struct Row {
        const char* what;
        std::function<Kova::ErrorStatus()> move;
        KoDbObjectIdArray expected;
    };
    // Each row starts from the order the row before it left, so rows can't be moved or dropped
    // alone. Moving a and c to the top turns a, b, c, d into b, d, a, c, and c to the bottom then
    // gives c, b, d, a.
    const Row rows[] = {
        {"to top", [&] { return t->moveToTop(KoDbObjectIdArray({a, c})); }, {b, d, a, c}},
        {"to bottom", [&] { return t->moveToBottom(KoDbObjectIdArray({c})); }, {c, b, d, a}},
        {"above", [&] { return t->moveAbove(KoDbObjectIdArray({c}), d); }, {b, d, c, a}},
        {"below", [&] { return t->moveBelow(KoDbObjectIdArray({a}), b); }, {a, b, d, c}},
        {"swap", [&] { return t->swapOrder(a, c); }, {c, b, d, a}},
        // The given ones fill the places they hold among themselves: 1st and 4th here.
        {"relative", [&] { return t->setRelativeDrawOrder(KoDbObjectIdArray({a, c})); }, {a, b, d, c}},
        {"whole", [&] { return t->setRelativeDrawOrder(KoDbObjectIdArray({d, c, b, a})); }, {d, c, b, a}},
    };
    for (const Row& r : rows) {
        ASSERT_EQ(r.move(), Kova::eOk) << r.what;
        t->getFullDrawOrder(order);
        EXPECT_EQ(order, r.expected) << r.what;
    }
    // Refused are a target that is itself moved, an id that is no entity of the block, and a
    // repeated id. The last two calls begin with good ids, so the whole list has to be checked
    // before a place changes.
    EXPECT_EQ(t->moveAbove(KoDbObjectIdArray({a}), a), Kova::eInvalidInput);
    EXPECT_EQ(t->moveToTop(KoDbObjectIdArray({db->layerZero()})), Kova::eInvalidInput);
    EXPECT_EQ(t->setRelativeDrawOrder(KoDbObjectIdArray({a, b, a})), Kova::eInvalidInput);
    EXPECT_EQ(t->setRelativeDrawOrder(KoDbObjectIdArray({a, db->layerZero()})), Kova::eInvalidInput);
    t->getFullDrawOrder(order);
    EXPECT_EQ(order, KoDbObjectIdArray({d, c, b, a})) << "a refused order changes nothing";
    // This order differs from block order, so the result below tells a kept order from a rebuilt
    // one: without b it is c, d, a, and not a, c, d.
    ASSERT_EQ(t->setRelativeDrawOrder(KoDbObjectIdArray({c, b, d, a})), Kova::eOk);
    t->close();

    // An entity added later draws on top; an erased one drops out.
    KoDbObjectId e = addDot(5);
    {
        KoDbObjectPointer<CoreTestDot> gone(b, KoDb::kForWrite);
        gone->erase();
    }
    ASSERT_EQ(kodbGetSortentsTable(db->modelSpaceId(), t, KoDb::kForRead), Kova::eOk);
    t->getFullDrawOrder(order);
    EXPECT_EQ(order, KoDbObjectIdArray({c, d, a, e}));
    // The array is sorted in place: e goes in first but comes out last.
    KoDbObjectIdArray some({e, c});
    ASSERT_EQ(t->getRelativeDrawOrder(some), Kova::eOk);
    EXPECT_EQ(some, KoDbObjectIdArray({c, e}));
    t->close();
}

} // namespace

namespace {

// The index the draw order numbers a block's entities with: every id keeps the number it was first
// added with through the table's growth, and ids never added are not found.
TEST_F(DbCore, TheIdIndexKeepsEveryIdItWasGivenAsItGrows)
{
    std::vector<KoDbObjectId> ids;
    for (int i = 0; i < 3000; ++i)
        ids.push_back(addDot(i));
    kohost::KoDbIdIndex index;
    for (int i = 0; i < static_cast<int>(ids.size()); ++i)
        ASSERT_TRUE(index.insert(ids[static_cast<size_t>(i)], i).second) << i;
    // A second insert reports false and leaves the first number standing; the loop below still
    // expects 7 here, not -1.
    EXPECT_FALSE(index.insert(ids[7], -1).second);
    EXPECT_FALSE(index.contains(KoDbObjectId()));
    // The null id is absent until it is inserted and then counts as an entry, so the index can't
    // take a null key alone as the sign of a free slot.
    EXPECT_TRUE(index.insert(KoDbObjectId(), 5).second);
    EXPECT_EQ(index.size(), ids.size() + 1);
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
        const int* at = index.find(ids[static_cast<size_t>(i)]);
        ASSERT_NE(at, nullptr) << i;
        EXPECT_EQ(*at, i);
    }
    EXPECT_EQ(*index.find(KoDbObjectId()), 5);
    EXPECT_FALSE(index.contains(db->layerZero()));
    index.clear();
    EXPECT_TRUE(index.empty());
    EXPECT_FALSE(index.contains(ids[0]));
}

} // namespace
