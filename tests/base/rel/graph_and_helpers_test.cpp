// The relationship graph, the product's extended data, notifications and the block and layer
// helpers.
#include "om_fixture.h"

#include "OxaAnnotationUtil.h"
#include "OxaAppXdata.h"
#include "OxaDbAnchorEntToCurve.h"
#include "OxaScaleInfo.h"
#include "db/KoDbAnnotative.h"
#include "OxaDbColumn.h"
#include "OxaDbEntRef.h"
#include "OxaDbUtils.h"
#include "OxaDbWall.h"
#include "OxaMsgObject.h"
#include "OxaNotificationMgr.h"
#include "OxaObjRelGraph.h"
#include "OxaStrObjIdList.h"
#include "db/KoDbLayerTable.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbLine.h"

#include <stdexcept>

namespace {

using namespace omtest;

TEST_F(OmTest, TheGraphFindsObjectsByClassInHandleOrder)
{
    // The five objects are added in turn, so their handles rise in the order w, c, r, gone, line;
    // the expected lists below rely on that order.
    const KoDbObjectId w = add(new OxaDbWall(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0), 0.2, 2));
    const KoDbObjectId c = add(new OxaDbColumn(KoGePoint3d(0, 0, 0), 0.3, 0.3, 2));
    const KoDbObjectId r = add(new OxaDbEntRef(w, KoGeMatrix3d::kIdentity));
    const KoDbObjectId gone = add(new OxaDbColumn(KoGePoint3d(5, 0, 0), 0.3, 0.3, 2));
    const KoDbObjectId line = add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0)));
    {
        // The scope closes the erased column before the graph is asked. It keeps its id, so a
        // query that asks for erased objects can still return it.
        KoDbObjectPointer<KoDbEntity> e(gone, KoDb::kForWrite);
        ASSERT_EQ(e->erase(), Kova::eOk);
    }
    OxaObjRelGraph graph(db());
    // The two flags go to getObjectsOfType in this order. Asking for OxaDbEntity without derived
    // classes gives an empty list, because the wall, column and reference are each of a class
    // derived from it; the plain line appears in no row.
    struct Case {
        const KoRxClass* cls;
        bool erased, derived;
        std::vector<KoDbObjectId> expect;
    } cases[] = {
        {OxaDbEntity::desc(), false, true, {w, c, r}},
        {OxaDbEntity::desc(), false, false, {}},
        {OxaDbColumn::desc(), true, true, {c, gone}},
        {OxaDbEntRef::desc(), false, false, {r}},
    };
    for (const Case& k : cases) {
        KoDbObjectIdArray ids;
        ASSERT_EQ(graph.getObjectsOfType(k.cls, ids, k.erased, k.derived), Kova::eOk);
        EXPECT_EQ(std::vector<KoDbObjectId>(ids.begin(), ids.end()), k.expect) << k.cls->name();
    }
    KoDbObjectIdArray none;
    EXPECT_EQ(graph.getObjectsOfType(nullptr, none), Kova::eNullObjectPointer);

    // Several classes in one walk: each object in the list of the first class it is of.
    struct Several {
        // The order of the classes decides the result. With the column class first, c and gone go
        // to its list and the entity class gets only w and r; with the entity class first it takes
        // all four, and the column list stays empty although two columns exist.
        const KoRxClass *first, *second;
        bool erased;
        std::vector<KoDbObjectId> expectFirst, expectSecond;
    } several[] = {
        {OxaDbColumn::desc(), OxaDbEntity::desc(), true, {c, gone}, {w, r}},
        {OxaDbEntity::desc(), OxaDbColumn::desc(), true, {w, c, r, gone}, {}},
        {OxaDbEntRef::desc(), KoDbLine::desc(), false, {r}, {line}},
    };
    for (const Several& k : several) {
        KoDbObjectIdArray a, b;
        ASSERT_EQ(graph.getObjectsOfTypes({{k.first, &a}, {k.second, &b}}, k.erased), Kova::eOk);
        EXPECT_EQ(std::vector<KoDbObjectId>(a.begin(), a.end()), k.expectFirst) << k.first->name();
        EXPECT_EQ(std::vector<KoDbObjectId>(b.begin(), b.end()), k.expectSecond) << k.second->name();
    }
    // The null class comes second, yet nothing is put in the list of the valid class before it:
    // the whole request is refused before the walk.
    EXPECT_EQ(graph.getObjectsOfTypes({{OxaDbEntity::desc(), &none}, {nullptr, &none}}), Kova::eNullObjectPointer);
    EXPECT_TRUE(none.isEmpty());
}

// A watcher that throws as it hears of an object nobody held open (as after an undo): the object the
// graph opened for it is closed again, so that it can be opened for write. It stayed open for read.
TEST_F(OmTest, AMessageThatThrowsLeavesTheObjectItWasReadOpenClosed)
{
    struct Throwing : OxaMsgObject {
        int heard = 0;
        void message(int, const KoDbObjectId&, const KoDbObject*) override
        {
            ++heard;
            throw std::runtime_error("refused");
        }
    };
    const KoDbObjectId id = add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0)));
    OxaObjRelGraph graph(db());
    auto* watcher = new Throwing;
    ASSERT_EQ(graph.registerMsgObject(id, watcher), Kova::eOk);
    // The pointer is taken while the line is open and used after the scope has closed it. That is
    // the state the message needs, since an object still open here would not have to be opened by
    // the graph.
    const KoDbObject* closed = nullptr;
    {
        KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForRead);
        closed = obj.object();
    }
    // The exception must reach the caller with its type intact. The count that follows shows that
    // the watcher really was called, so the throw is its own and it was told once.
    EXPECT_THROW(graph.sendMessage(OxaMsgObject::kModified, closed), std::runtime_error);
    EXPECT_EQ(watcher->heard, 1);
    KoDbObjectPointer<KoDbObject> writable(id, KoDb::kForWrite);
    EXPECT_EQ(writable.openStatus(), Kova::eOk);
}

TEST_F(OmTest, ExtendedDataKeepsKeyedItemsPerApplication)
{
    const KoDbObjectId id = add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0)));
    KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForWrite);
    {
        // The last argument is false here, and the application name has not been registered in
        // this drawing, so writing is refused. The next object passes true for its own name and
        // can write.
        OxaAppXdata unregistered(L"OXA_NOT_THERE", db(), false);
        unregistered.setInt(1, 7);
        EXPECT_EQ(unregistered.setXdata(obj.object()), Kova::eInvalidInput);
    }
    OxaAppXdata xd(L"OXAGUIBASE", db(), true);
    xd.setString(100, L"Plan");
    xd.setReal(101, 2.5);
    xd.setInt(102, -3);
    xd.setString(100, L"Model"); // replaces
    ASSERT_EQ(xd.setXdata(obj.object()), Kova::eOk);

    // A second object reads the data back, so the values must come from the line itself and not
    // from what xd still holds in memory.
    OxaAppXdata back(L"OXAGUIBASE", db(), false);
    ASSERT_EQ(back.getXdata(obj.object()), Kova::eOk);
    std::wstring text;
    double real = 0;
    std::int32_t whole = 0;
    ASSERT_EQ(back.getString(100, text), Kova::eOk);
    EXPECT_EQ(text, L"Model");
    ASSERT_EQ(back.getReal(101, real), Kova::eOk);
    EXPECT_EQ(real, 2.5);
    ASSERT_EQ(back.getInt(102, whole), Kova::eOk);
    EXPECT_EQ(whole, -3);
    // A key that exists with another type and a key that is absent give different errors: 101
    // holds a real, 999 was never set.
    EXPECT_EQ(back.getString(101, text), Kova::eWrongObjectType);
    EXPECT_EQ(back.getString(999, text), Kova::eKeyNotFound);

    // Three keyed items count as one entry, because the list counts applications. The name is
    // looked up without regard to case.
    OxaAppXdataList all(obj.object());
    ASSERT_EQ(all.count(), 1);
    EXPECT_TRUE(all.hasApp(L"oxaguibase"));

    // Empty data removes the application's.
    back.adoptResbufChain(nullptr);
    ASSERT_EQ(back.setXdata(obj.object()), Kova::eOk);
    EXPECT_EQ(OxaAppXdataList(obj.object()).count(), 0);
}

TEST_F(OmTest, NotificationsWaitWhileSuppressedAndComeOncePerKey)
{
    OxaNotificationMgr mgr;
    std::vector<std::wstring> got;
    // The listener registers with an empty key and hears both A and B, so it is not tied to one
    // key. It writes to a local by reference and is removed before that local goes away.
    const int n = mgr.addListener(L"", [&](KoDbDatabase*, const std::wstring& k) { got.push_back(k); });
    mgr.sendChangeNotification(db(), L"A", false, true);
    EXPECT_EQ(got, (std::vector<std::wstring>{L"A"}));
    mgr.pushSuppressNotification();
    mgr.sendChangeNotification(db(), L"B", false, true);
    mgr.sendChangeNotification(db(), L"B", false, true);
    // Processing while suppressed delivers nothing and must not drop the queue either: B still
    // arrives after the pop, and once, though it was sent twice.
    mgr.processQueuedNotifications(db());
    EXPECT_EQ(got.size(), 1u);
    mgr.popSuppressNotification();
    mgr.processQueuedNotifications(db());
    EXPECT_EQ(got, (std::vector<std::wstring>{L"A", L"B"}));
    mgr.removeListener(n);
    mgr.sendChangeNotification(db(), L"C", false, false);
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(OmTest, BlockAndLayerHelpers)
{
    KoDbObjectId layer, again;
    ASSERT_EQ(Oxa::addNewLayer(L"V-PLAN", db(), layer), Kova::eOk);
    // Layer names match without regard to case, so the second call succeeds and returns the first
    // layer's id instead of making another.
    ASSERT_EQ(Oxa::addNewLayer(L"v-plan", db(), again), Kova::eOk);
    EXPECT_EQ(again, layer);
    EXPECT_EQ(Oxa::addNewLayer(L"bad<name", db(), again), Kova::eInvalidInput);
    EXPECT_EQ(Oxa::getLayerId(L"V-PLAN", db()), layer);
    EXPECT_TRUE(Oxa::getLayerId(L"NONE", db()).isNull());
    EXPECT_TRUE(Oxa::symbolExists(KoDbLayerTableRecord::desc(), L"0", db()));
    OxaStrObjIdList layers;
    ASSERT_EQ(Oxa::collectSymbolIds(KoDbLayerTableRecord::desc(), layers, false, db()), Kova::eOk);
    EXPECT_EQ(layers.findId(L"v-plan"), layer);

    KoDbBlockTableRecord* blk = nullptr;
    KoDbObjectId anon;
    // The block comes back open, and so does the line after it is added. Both are closed before
    // the block is read again through its id.
    ASSERT_EQ(Oxa::defineNewAnonymousBlock(db(), blk, anon), Kova::eOk);
    EXPECT_TRUE(blk->isAnonymous());
    auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
    line->setDatabaseDefaults(db());
    ASSERT_EQ(Oxa::addToBlockRec(blk, line), Kova::eOk);
    line->close();
    blk->close();
    KoDbObjectIdArray ents;
    ASSERT_EQ(Oxa::collectBlkEnts(anon, ents, false), Kova::eOk);
    EXPECT_EQ(ents.length(), 1);
    // The list is emptied first, so the next length speaks for the second call alone. With the
    // last argument true the plain line is left out and nothing is collected.
    ents.setLogicalLength(0);
    ASSERT_EQ(Oxa::collectBlkEnts(anon, ents, true), Kova::eOk);
    EXPECT_EQ(ents.length(), 0);

    OxaStrObjIdList blocks;
    // With these flags both model space and the anonymous block are listed. With all four false,
    // as in the later call, neither is.
    ASSERT_EQ(Oxa::collectBlockIds(db(), blocks, false, true, true, false), Kova::eOk);
    EXPECT_FALSE(blocks.findId(L"*Model_Space").isNull());
    std::wstring name;
    EXPECT_TRUE(blocks.findName(anon, name));
    OxaStrObjIdList named;
    ASSERT_EQ(Oxa::collectBlockIds(db(), named, false, false, false, false), Kova::eOk);
    EXPECT_FALSE(named.findName(anon, name));
    EXPECT_TRUE(named.findId(L"*Model_Space").isNull());

    // The transform of a chain of references, outermost first.
    auto* outer = new KoDbBlockReference(KoGePoint3d(10, 0, 0), anon);
    auto* inner = new KoDbBlockReference(KoGePoint3d(0, 5, 0), anon);
    inner->setRotation(3.14159265358979323846 / 2);
    const KoDbObjectIdArray path{add(outer), add(inner)};
    KoGeMatrix3d x;
    ASSERT_EQ(Oxa::modelToWorldTransform(path, x), Kova::eOk);
    // The inner reference acts first: the quarter turn takes (1, 0, 0) to (0, 1, 0) and its
    // position moves that to (0, 6, 0). The outer one then adds 10 along x, giving (10, 6, 0).
    // Multiplied the other way round, the point would come out elsewhere.
    const KoGePoint3d p = x * KoGePoint3d(1, 0, 0);
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_NEAR(p.y, 6, 1e-9);
    // A path may hold block references only; a layer's id is refused even though it is valid.
    EXPECT_EQ(Oxa::modelToWorldTransform(KoDbObjectIdArray{layer}, x), Kova::eInvalidInput);

    EXPECT_EQ(Oxa::objToClassAndHandleStr(layer).str(),
              L"KoDbLayerTableRecord(" + layer.handle().ascii() + L")");
    EXPECT_EQ(Oxa::objToHandleStr(KoDbObjectId()).str(), L"<null>");
}

} // namespace

namespace {

using namespace omtest;

TEST_F(OmTest, AnnotativeBlocksAreKnownByTheirOwnMark)
{
    KoDbBlockTableRecord* blk = nullptr;
    KoDbObjectId id;
    ASSERT_EQ(Oxa::defineNewAnonymousBlock(db(), blk, id), Kova::eOk);
    // A block is not annotative until marked, and clearing the mark brings it back to that state.
    // A null block counts as not annotative.
    EXPECT_FALSE(OxaAnnotationUtil::isBlockDefAnnotative(blk));
    ASSERT_EQ(kodbSetAnnotative(blk, true), Kova::eOk);
    EXPECT_TRUE(OxaAnnotationUtil::isBlockDefAnnotative(blk));
    ASSERT_EQ(kodbSetAnnotative(blk, false), Kova::eOk);
    EXPECT_FALSE(OxaAnnotationUtil::isBlockDefAnnotative(blk));
    blk->close();
    EXPECT_FALSE(OxaAnnotationUtil::isBlockDefAnnotative(nullptr));
}

TEST_F(OmTest, RescalingByATransformOrByItsSizesOnly)
{
    KoGeMatrix3d m;
    // Scaling by 2 about (10, 0, 0) sends the wall's start from x = 0 to 10 + 2 * (0 - 10) = -10,
    // so a move can be told from a mere change of size.
    m.setToScaling(2, KoGePoint3d(10, 0, 0));
    OxaScaleInfo info(m);
    EXPECT_DOUBLE_EQ(info.uniformScale(), 2);
    EXPECT_EQ(info.matrix(), m);
    EXPECT_FALSE(info.isIdentity());

    const KoDbObjectId wall = add(new OxaDbWall(KoGePoint3d(0, 0, 0), KoGePoint3d(4, 0, 0), 0.2, 2.5));
    KoDbObjectPointer<OxaDbWall> w(wall, KoDb::kForWrite);
    ASSERT_EQ(w->scaleBy(info), Kova::eOk);
    EXPECT_NEAR(w->startPoint().distanceTo(KoGePoint3d(-10, 0, 0)), 0, 1e-12) << "placed by the transform";
    EXPECT_NEAR(w->width(), 0.4, 1e-12);
    info.setSizesOnly(true);
    ASSERT_EQ(w->scaleBy(info), Kova::eOk);
    EXPECT_NEAR(w->startPoint().distanceTo(KoGePoint3d(-10, 0, 0)), 0, 1e-12) << "sizes only: it stays";
    EXPECT_NEAR(w->width(), 0.8, 1e-12);
    // Both calls scale the sizes, whatever the sizes-only flag says: 2.5 becomes 5, then 10. The
    // width goes from 0.2 to 0.4 to 0.8 in the same way.
    EXPECT_NEAR(w->height(), 10, 1e-12);

    auto* anchor = new OxaDbAnchorEntToCurve(KoDbObjectId(), OxaAnchorToCurveX::kFromEnd, -1.5);
    KoDbObjectId anchorId;
    ASSERT_EQ(db()->addKoDbObject(anchorId, anchor), Kova::eOk);
    EXPECT_TRUE(anchor->isKindOf(OxaDbAnchor::desc()));
    // The offset is a length, so it is multiplied by 1000 and keeps its sign: -1.5 becomes -1500.
    // The anchor has a null curve id, which does not stop the scaling.
    ASSERT_EQ(anchor->unitScale(OxaScaleInfo(1000)), Kova::eOk);
    EXPECT_DOUBLE_EQ(anchor->offsetDistance(), -1500);
    anchor->close();
}

} // namespace
