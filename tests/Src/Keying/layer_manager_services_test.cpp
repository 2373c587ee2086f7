// The layer manager's service: its life, the data it keeps per drawing, and the reactors that
// keep the shadow layer table in step with layers and layer commands.
#include "../App/AppSession.h"

#include "Keying/CLayerInfo.h"
#include "Keying/OxaLMgrServices.h"
#include "Keying/OxaLayerDictionary.h"
#include "Keying/OxaLayerShadowLayerTable.h"
#include "KoOxaBinRecord.h"
#include "OxaDbUtils.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoEdCommandLine.h"
#include "rx/KoRxDictionary.h"
#include "rx/KoRxService.h"
#include "rx/KoRxSystem.h"

#include <gtest/gtest.h>

namespace {

// Each test begins with the service registered once. The helpers reach the data of the current
// drawing through the service, so they cannot be used once a test has taken the service down.
class LayerManagerServicesTest : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(start(), KoRx::kRetOK);
        ASSERT_EQ(OxaLMgrServices::registerService(nullptr), Kova::eOk);
    }
    void TearDown() override
    {
        // Registrations are counted, and a test may end with none, one or several left.
        // Unregistering until the service is gone covers each case and keeps it from outliving the
        // session.
        while (OxaLMgrServices::service())
            OxaLMgrServices::unRegisterService(nullptr);
        AppSession::TearDown();
    }
    OxaLMgrDatabaseData* data() { return OxaLMgrServices::service()->getDatabaseData(db()); }
    // Erases or restores a layer by name. An erased layer is not found by the ordinary lookup, so
    // the id is then fetched from the layer table with erased entries included, and the record is
    // opened with erased objects allowed for the same reason. The table is closed before the
    // record is written.
    void setErased(const wchar_t* name, bool erased)
    {
        KoDbObjectId id = Oxa::getLayerId(name, db());
        if (id.isNull()) {
            KoDbLayerTable* table = nullptr;
            ASSERT_EQ(db()->getLayerTable(table, KoDb::kForRead), Kova::eOk);
            table->getAt(name, id, true);
            table->close();
        }
        KoDbObjectPointer<KoDbLayerTableRecord> rec(id, KoDb::kForWrite, true);
        ASSERT_EQ(rec.openStatus(), Kova::eOk);
        ASSERT_EQ(rec->erase(erased), Kova::eOk);
    }
};

TEST_F(LayerManagerServicesTest, OneServiceCountedByDependencies)
{
    OxaLMgrServices* svc = OxaLMgrServices::service();
    ASSERT_NE(svc, nullptr);
    EXPECT_EQ(korxServiceDictionary()->at(OxaLMgrServices::serviceName()), svc);
    // SetUp made the first registration and this is the second, so the count is 2. The first
    // unregister brings it to 1 and the service stays; the second brings it to 0 and the service
    // leaves the dictionary as well.
    ASSERT_EQ(OxaLMgrServices::registerService(nullptr), Kova::eOk);
    EXPECT_EQ(OxaLMgrServices::service(), svc) << "a second registration only adds a dependency";
    OxaLMgrServices::unRegisterService(nullptr);
    EXPECT_EQ(OxaLMgrServices::service(), svc);
    OxaLMgrServices::unRegisterService(nullptr);
    EXPECT_EQ(OxaLMgrServices::service(), nullptr);
    EXPECT_EQ(korxServiceDictionary()->at(OxaLMgrServices::serviceName()), nullptr);
    EXPECT_EQ(OxaLMgrServices::registerService(nullptr), Kova::eOutOfMemory) << "not made twice in a run";
}

// Starts the application but does not register the service, so that its name is still free for
// another object to take.
class LayerManagerServiceNameTest : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        ASSERT_EQ(start(), KoRx::kRetOK);
    }
};

// Another object under the service's name: no service is made, and the caller hears so.
TEST_F(LayerManagerServiceNameTest, TakenByAnotherObjectIsAFailure)
{
    KoRxDictionary* services = korxServiceDictionary();
    ASSERT_EQ(services->at(OxaLMgrServices::serviceName()), nullptr);
    auto* other = new KoRxService();
    services->atPut(OxaLMgrServices::serviceName(), other);
    EXPECT_NE(OxaLMgrServices::registerService(nullptr), Kova::eOk);
    EXPECT_EQ(OxaLMgrServices::service(), nullptr);
    EXPECT_EQ(services->at(OxaLMgrServices::serviceName()), other) << "the other object is left alone";
    // The object is taken out of the dictionary before it is deleted, since the entry would
    // otherwise point to freed memory. The cast chooses the removal by object, not by name.
    services->remove(static_cast<const KoRxObject*>(other));
    delete other;
}

TEST_F(LayerManagerServicesTest, EveryDrawingHasDataStartedOnFirstUse)
{
    OxaLMgrDatabaseData* d = data();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isStarted());
    ASSERT_NE(d->dictionary(), nullptr);
    EXPECT_TRUE(d->dictionary()->isBuffered());
    EXPECT_NE(d->standards(), nullptr);
    EXPECT_NE(d->layerReactor(), nullptr);
    ASSERT_NE(d->layerTable(), nullptr);
    EXPECT_NE(d->layerTable()->Find(L"0"), nullptr);

    // Drawings made later are reported; destroyed ones leave.
    auto side = std::make_unique<KoDbDatabase>(true, true);
    // Kept as a plain address for the lookup after the database is destroyed; it serves as a key
    // there and must not be followed.
    KoDbDatabase* sidePtr = side.get();
    OxaLMgrDatabaseData* sideData = OxaLMgrServices::service()->getDatabaseData(sidePtr);
    ASSERT_NE(sideData, nullptr);
    EXPECT_FALSE(sideData->dictionary()->isBuffered()) << "not the current document's drawing";
    side.reset();
    EXPECT_EQ(OxaLMgrServices::service()->getDatabaseData(sidePtr), nullptr);
    // The address of a local int belongs to no database. The lookup has to answer null by
    // comparing addresses, without reading through the pointer.
    int never = 0;
    EXPECT_EQ(OxaLMgrServices::service()->getDatabaseData(reinterpret_cast<KoDbDatabase*>(&never)), nullptr);

    OxaRmCString name;
    const KoDbObjectId continuous = db()->continuousLinetype();
    ASSERT_EQ(d->lineTypeNameByObjectId(&continuous, name), Kova::eOk);
    EXPECT_STREQ(name, L"Continuous");
    // A valid object id of the wrong class: the name lookup must check that the object is a
    // linetype and not simply return the name it finds.
    const KoDbObjectId layerZero = db()->layerZero();
    EXPECT_NE(d->lineTypeNameByObjectId(&layerZero, name), Kova::eOk) << "not a linetype";
}

TEST_F(LayerManagerServicesTest, LayersAppendedErasedAndUnerasedReachTheTable)
{
    // The pointer is fetched once and used throughout, so the layer has to appear and vanish in
    // this same table; the last check confirms that the data did not replace it.
    OxaLayerShadowLayerTable* table = data()->layerTable();
    KoDbObjectId id;
    ASSERT_EQ(Oxa::addNewLayer(L"Wall", db(), id), Kova::eOk);
    CLayerInfo* wall = table->Find(L"WALL");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->table(), table);

    setErased(L"Wall", true);
    EXPECT_EQ(table->Find(L"WALL"), nullptr);
    EXPECT_STREQ(wall->name(), L"Wall") << "a record a caller holds stays alive";
    setErased(L"Wall", false);
    // After the layer is restored the table must list it again. Whether it is the same record as
    // wall is left open, so a caller should look it up anew.
    ASSERT_NE(table->Find(L"WALL"), nullptr);
    EXPECT_EQ(data()->layerTable(), table);
}

TEST_F(LayerManagerServicesTest, LayerCommandsMarkTheTableOrRestartTheData)
{
    OxaLMgrDatabaseData* d = data();
    OxaLayerShadowLayerTable* table = d->layerTable();
    // Pending data of the buffered dictionary tells whether the data was started afresh.
    const char pending[] = "pending";
    // The dictionary of the current drawing is buffered, so this value waits in memory. It
    // survives as long as the data does and is lost when the data is started afresh.
    d->dictionary()->set(OxaLayerDictKey::LAYER_SHEET, L"S", pending, sizeof pending);
    // The command is only asked to list layers, and the table is marked as changed all the same.
    // The mark is true after the command, and calling layerTable() brings the table up to date and
    // clears it.
    answer({L"?", L"", L""});
    koedCommand(KoRt::kStr, L"LAYER", 0);
    EXPECT_TRUE(d->hasLayerChanged()) << "until the table is used";
    EXPECT_EQ(d->layerTable(), table);
    EXPECT_FALSE(d->hasLayerChanged());
    KoOxaBinRecord* kept = d->dictionary()->getBinary(OxaLayerDictKey::LAYER_SHEET, L"S");
    EXPECT_NE(kept, nullptr) << "a layer command that ends keeps the data";
    OxaLayerDictionary::closeRecord(kept);

    // A layer made by the command reloads the table at once.
    answer({L"New", L"Door", L""});
    koedCommand(KoRt::kStr, L"LAYER", 0);
    // The lookup goes through the pointer held since the start and not through layerTable(),
    // because that call would itself refresh the table and hide a reload that had not happened.
    EXPECT_NE(table->Find(L"DOOR"), nullptr);

    // Cancelling takes the other path: the data is started again, which drops the pending value.
    // From here the table is asked for anew, since the earlier pointer belongs to the data before
    // the restart.
    answer({L"^C"});
    koedCommand(KoRt::kStr, L"LAYER", 0);
    EXPECT_TRUE(d->isStarted());
    EXPECT_EQ(d->dictionary()->getBinary(OxaLayerDictKey::LAYER_SHEET, L"S"), nullptr)
        << "a cancelled layer command starts the data afresh";
    EXPECT_TRUE(d->hasLayerChanged());
    ASSERT_NE(d->layerTable(), nullptr);
    EXPECT_NE(d->layerTable()->Find(L"DOOR"), nullptr);

    // Other commands leave the data alone.
    answer({L""});
    koedCommand(KoRt::kStr, L"REGEN", 0);
    // The table was used just above, which cleared the mark, so a mark set now could only come
    // from REGEN.
    EXPECT_FALSE(d->hasLayerChanged());
}

} // namespace
