// Object isolation: hiding and isolating in the current space, the record kept in the drawing
// and the marks on hidden objects, showing them again; the module's isolation commands and the
// reactors on the host's own.
#include "../App/CmdSession.h"

#include "App/OxaCoreServices.h"
#include "Isolation/OxaIsolateObjectsUtils.h"
#include "Isolation/OxaIsolationCommandReactor.h"
#include "OxaAppXdata.h"
#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "RefusingReactor.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbXrecord.h"
#include "db/entities/KoDbLine.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"
#include "rx/KoRxVariable.h"

#include <algorithm>
#include <stdexcept>

namespace {

using Utils = OxaIsolateObjectsUtils;

class IsolationTest : public CmdSession {
protected:
    KoDbObjectId line(double y, KoDbObjectId layer = KoDbObjectId())
    {
        const KoDbObjectId id = add(new KoDbLine(KoGePoint3d(0, y, 0), KoGePoint3d(10, y, 0)));
        if (!layer.isNull()) {
            KoDbObject* obj = nullptr;
            EXPECT_EQ(kodbOpenObjectOnLockedLayerForWrite(obj, id), Kova::eOk);
            EXPECT_EQ(KoDbEntity::cast(obj)->setLayer(layer, true, true), Kova::eOk);
            obj->close();
        }
        return id;
    }
    KoDbObjectId layer(const wchar_t* name, bool off, bool frozen, bool locked)
    {
        KoDbObjectPointer<KoDbLayerTable> table(db()->layerTableId(), KoDb::kForWrite);
        auto* rec = new KoDbLayerTableRecord;
        rec->setName(name);
        rec->setIsOff(off);
        rec->setIsFrozen(frozen);
        rec->setIsLocked(locked);
        KoDbObjectId id;
        EXPECT_EQ(table->add(id, rec), Kova::eOk);
        rec->close();
        return id;
    }
    static bool visible(KoDbObjectId id)
    {
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
        return e->visibility() == KoDb::kVisible;
    }
    static bool marked(KoDbObjectId id)
    {
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
        OxaAppXdata x(Utils::kXdataApp, e->database(), false);
        std::int32_t v = 0;
        return x.getXdata(e.object()) == Kova::eOk && x.getInt(100, v) == Kova::eOk && v == 1;
    }
    // The record's chain as (group code, object) pairs; the marker shows as (70, null).
    std::vector<std::pair<int, KoDbObjectId>> record()
    {
        std::vector<std::pair<int, KoDbObjectId>> out;
        KoDbObjectId id;
        if (Utils::getIsolateObjectsXRecordId(db(), id) != Kova::eOk)
            return out;
        KoDbObjectPointer<KoDbXrecord> rec(id, KoDb::kForRead);
        resbuf* chain = nullptr;
        rec->rbChain(&chain, db());
        for (resbuf* rb = chain; rb; rb = rb->rbnext) {
            KoDbObjectId obj;
            if (rb->restype == 340)
                kodbGetObjectId(obj, rb->resval.rlname);
            out.emplace_back(rb->restype == 70 ? 70 - 1 - rb->resval.rint : rb->restype, obj);
        }
        koutRelRb(chain);
        return out;
    }
    static OxaObjectIdSet set(std::initializer_list<KoDbObjectId> ids) { return OxaObjectIdSet(ids); }
};

TEST_F(IsolationTest, NothingHiddenWritesNoRecord)
{
    const KoDbObjectId frozenLayer = layer(L"FROZEN", false, true, false);
    const KoDbObjectId offLayer = layer(L"OFF", true, false, false);
    const KoDbObjectId onFrozen = line(0, frozenLayer), onOff = line(1, offLayer), shown = line(2);
    {
        KoDbObjectPointer<KoDbEntity> e(shown, KoDb::kForWrite);
        e->setVisibility(KoDb::kInvisible);
    }
    Utils::isolateObjects(db(), set({onFrozen, onOff, shown}), true);
    Utils::isolateObjects(db(), OxaObjectIdSet(), true);
    KoDbObjectId id;
    EXPECT_EQ(Utils::getIsolateObjectsXRecordId(db(), id), Kova::eNullObjectId);
    EXPECT_TRUE(visible(onFrozen));
    EXPECT_FALSE(Utils::hasHiddenObjectsInDb(db()));
}

TEST_F(IsolationTest, IsolatingAnEmptySetHidesTheWholeCurrentSpace)
{
    const KoDbObjectId a = line(0), b = line(1);
    Utils::isolateObjects(db(), KoDbObjectIdArray(), false);
    EXPECT_FALSE(visible(a));
    EXPECT_FALSE(visible(b));
    EXPECT_TRUE(marked(a) && marked(b));
    EXPECT_EQ(record(), (std::vector<std::pair<int, KoDbObjectId>>{{340, std::min(a, b)}, {340, std::max(a, b)}}));
}

TEST_F(IsolationTest, HidingTwiceKeepsBothListsUntilAllIsShown)
{
    const KoDbObjectId a = line(0), b = line(1), c = line(2);
    Utils::isolateObjects(db(), KoDbObjectIdArray{b, b}, true);
    Utils::isolateObjects(db(), set({a, b}), true); // b is hidden already
    EXPECT_EQ(record(), (std::vector<std::pair<int, KoDbObjectId>>{{340, b}, {340, a}}));
    EXPECT_TRUE(Utils::hasHiddenObjectsInDb(db()));
    EXPECT_TRUE(visible(c));

    Utils::unisolateObjects(db());
    EXPECT_TRUE(visible(a) && visible(b));
    EXPECT_FALSE(marked(a) || marked(b));
    EXPECT_EQ(record(), (std::vector<std::pair<int, KoDbObjectId>>{{70, KoDbObjectId()}}));
    EXPECT_FALSE(Utils::hasHiddenObjectsInDb(db()));

    // From the empty marker a new hide writes a fresh list.
    Utils::isolateObjects(db(), set({c}), true);
    EXPECT_EQ(record(), (std::vector<std::pair<int, KoDbObjectId>>{{340, c}}));
}

TEST_F(IsolationTest, ShowingWhatWasNeverHiddenSaysSo)
{
    Utils::unisolateObjects(db());
    EXPECT_EQ(numbers(), std::vector<int>{23914});
    const KoDbObjectId a = line(0);
    Utils::isolateObjects(db(), set({a}), true);
    Utils::unisolateObjects(db());
    clearLog();
    Utils::unisolateObjects(db());
    EXPECT_EQ(numbers(), std::vector<int>{23914});
}

TEST_F(IsolationTest, ALockedLayerIsUnlockedForTheHideOnly)
{
    const KoDbObjectId locked = layer(L"LOCKED", false, false, true);
    const KoDbObjectId a = line(0, locked);
    Utils::isolateObjects(db(), set({a}), true);
    EXPECT_FALSE(visible(a));
    EXPECT_TRUE(marked(a));
    KoDbObjectPointer<KoDbLayerTableRecord> rec(locked, KoDb::kForRead);
    EXPECT_TRUE(rec->isLocked());
    rec.close();
    Utils::unisolateObjects(db());
    EXPECT_TRUE(visible(a));
}

// A reactor that throws as the entity on the unlocked layer opens for write: the layer is locked again.
TEST_F(IsolationTest, ALockedLayerIsLockedAgainWhenTheHideIsCutShort)
{
    struct Refusing : KoDbDatabaseReactor {
        KoDbObjectId refused;
        void objectOpenedForModify(const KoDbDatabase*, const KoDbObject* obj) override
        {
            if (obj->objectId() == refused)
                throw std::runtime_error("refused");
        }
    } refusing;
    const KoDbObjectId locked = layer(L"LOCKED", false, false, true);
    refusing.refused = line(0, locked);
    db()->addReactor(&refusing);
    try {
        Utils::isolateObjects(db(), set({refusing.refused}), true);
    } catch (const std::runtime_error&) {
    }
    db()->removeReactor(&refusing);
    KoDbObjectPointer<KoDbLayerTableRecord> rec(locked, KoDb::kForRead);
    EXPECT_TRUE(rec->isLocked());
}

TEST_F(IsolationTest, MarkedObjectsComeBackWithoutTheRecord)
{
    const KoDbObjectId a = line(0), b = line(1);
    Utils::isolateObjects(db(), set({a, b}), true);
    const auto before = record();
    Utils::unisolateObjectsMarkedWithXData(db());
    EXPECT_TRUE(visible(a) && visible(b));
    EXPECT_FALSE(marked(a));
    EXPECT_EQ(record(), before);
}

TEST_F(IsolationTest, TheDrawingDataKnowsWhileObjectsAreHiddenOrShown)
{
    struct Watch : KoDbDatabaseReactor {
        void objectModified(const KoDbDatabase* d, const KoDbObject*) override
        {
            OxaDatabaseDataOxaBase* data = OxaBaseServices::service()->getDatabaseData(d);
            hiding = hiding || data->m_hidingObjects;
            showing = showing || data->m_showingObjects;
        }
        bool hiding = false, showing = false;
    } watch;
    const KoDbObjectId a = line(0);
    db()->addReactor(&watch);
    Utils::isolateObjects(db(), set({a}), true);
    EXPECT_TRUE(watch.hiding);
    EXPECT_FALSE(watch.showing);
    Utils::unisolateObjects(db());
    EXPECT_TRUE(watch.showing);
    db()->removeReactor(&watch);
    OxaDatabaseDataOxaBase* data = OxaBaseServices::service()->getDatabaseData(db());
    EXPECT_FALSE(data->m_hidingObjects || data->m_showingObjects);
}

TEST_F(IsolationTest, HiddenObjectsAreFoundInTheRecordOrInTheHostsState)
{
    const KoDbObjectId a = line(0), b = line(1);
    EXPECT_FALSE(Utils::hasHiddenObjects(db()));
    Utils::isolateObjects(db(), set({a}), true);
    EXPECT_FALSE(Utils::hasHiddenObjectsInMemory(db()));
    EXPECT_TRUE(Utils::hasHiddenObjects(db()));
    Utils::unisolateObjects(db());
    ASSERT_EQ(run(L"HIDEOBJECTS", {pick(b), L""}), Kova::eOk);
    EXPECT_TRUE(Utils::hasHiddenObjectsInMemory(db()));
    EXPECT_FALSE(Utils::hasHiddenObjectsInDb(db()));
    EXPECT_TRUE(Utils::allowIsolateObjectsCommands(db()));
    EXPECT_FALSE(Utils::allowIsolateObjectsCommands(nullptr));
}

// The record of the hidden objects, refused by a reactor's throw as it joins its dictionary: the throw
// reaches the caller, the record is freed (the sanitizers' leak check holds that), and the next write
// makes it.
TEST_F(IsolationTest, ARecordARefusedAddGivesBackIsFreedAndMadeByTheNextWrite)
{
    RefusingReactor refusing;
    refusing.refuse(KoDbXrecord::desc());
    const KoDbObjectId a = line(0);
    db()->addReactor(&refusing);
    EXPECT_THROW(Utils::addIsolatedObjectsToIsolateObjectsDictionary(db(), set({a})), std::runtime_error);
    refusing.refuse(nullptr);
    EXPECT_TRUE(record().empty());
    Utils::addIsolatedObjectsToIsolateObjectsDictionary(db(), set({a}));
    db()->removeReactor(&refusing);
    const std::vector<std::pair<int, KoDbObjectId>> written = record();
    EXPECT_NE(std::find(written.begin(), written.end(), std::pair<int, KoDbObjectId>(340, a)), written.end());
}

TEST_F(IsolationTest, ChainsWithoutObjects)
{
    EXPECT_EQ(Utils::objectIdsToResBuf(OxaObjectIdSet()), nullptr);
    EXPECT_FALSE(Utils::resBufContainsObjectIds(nullptr));
    resbuf* marker = koutNewRb(70);
    marker->resval.rint = -1;
    EXPECT_FALSE(Utils::resBufContainsObjectIds(marker));
    OxaObjectIdSet ids;
    Utils::resBufToObjectIds(marker, ids);
    EXPECT_TRUE(ids.empty());
    koutRelRb(marker);
}

class IsolationCommandsTest : public IsolationTest {
protected:
    void SetUp() override
    {
        IsolationTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(OxaCoreServices::registerNonOECommands(), Kova::eOk);
        registerIsolationCommandReactors();
    }
    void TearDown() override
    {
        unRegisterIsolationCommandReactors();
        IsolationTest::TearDown();
    }
    static int isolateMode()
    {
        KoRxVariable* v = KoRxVariablesDictionary::get()->getVariable(L"OXAOBJECTISOLATEMODE");
        return v ? v->value().resval.rint : -1;
    }
};

TEST_F(IsolationCommandsTest, HideHandsThePreselectionToTheHostCommand)
{
    const KoDbObjectId a = line(0), b = line(1), c = line(2);
    kods_name ss = {0, 0};
    for (KoDbObjectId id : {a, b}) {
        kods_name name = {0, 0};
        ASSERT_EQ(kodbGetKodsName(name, id), Kova::eOk);
        kods_name result = {0, 0};
        ASSERT_EQ(koedSSAdd(name, ss[0] ? ss : nullptr, result), KoRes::kNorm);
        ss[0] = result[0];
        ss[1] = result[1];
    }
    ASSERT_EQ(koedSSSetFirst(ss, nullptr), KoRes::kNorm);
    koedSSFree(ss);
    ASSERT_EQ(run(L"OxaHideObjects"), Kova::eOk);
    EXPECT_FALSE(visible(a));
    EXPECT_FALSE(visible(b));
    EXPECT_TRUE(visible(c));
    EXPECT_EQ(isolateMode(), 1);
    kods_name kept = {0, 0};
    EXPECT_FALSE(Utils::getPickFirstSet(kept));

    ASSERT_EQ(run(L"OxaUnIsolateObjects"), Kova::eOk);
    EXPECT_TRUE(visible(a) && visible(b));
    EXPECT_EQ(isolateMode(), 0);
}

TEST_F(IsolationCommandsTest, IsolateAsksForObjectsWithoutAPreselection)
{
    const KoDbObjectId a = line(0), b = line(1);
    ASSERT_EQ(run(L"OxaIsolateObjects", {pick(a), L""}), Kova::eOk);
    EXPECT_TRUE(visible(a));
    EXPECT_FALSE(visible(b));
    EXPECT_EQ(isolateMode(), 1);
}

TEST_F(IsolationCommandsTest, UnisolatingANeverIsolatedDrawingClearsTheMode)
{
    Oxau::setRxVariable(L"OXAOBJECTISOLATEMODE", 1, nullptr);
    ASSERT_EQ(run(L"OxaUnIsolateObjects"), Kova::eOk);
    EXPECT_EQ(isolateMode(), 0);
}

TEST_F(IsolationCommandsTest, ReactorsFollowOnlyTheirOwnCommand)
{
    KoEdCommand* isolate = koedCommandStack()->lookupGlobalCmd(L"ISOLATEOBJECTS");
    ASSERT_NE(isolate, nullptr);
    OxaHideCommandReactor hide;
    hide.registerCommandReactor(isolate); // not its command: nothing attached
    const KoDbObjectId a = line(0);
    Oxau::setRxVariable(L"OXAOBJECTISOLATEMODE", 0, nullptr);
    unRegisterIsolationCommandReactors();
    ASSERT_EQ(run(L"ISOLATEOBJECTS", {pick(a), L""}), Kova::eOk);
    EXPECT_EQ(isolateMode(), 0);
    registerIsolationCommandReactors();
}

} // namespace
