// The services hub: who depends on it, its drawing list, and what its end lets others see.
#include "AppSession.h"

#include "App/OxaAppEditorServicesKova.h"
#include "App/OxaCoreServices.h"
#include "Misc/OxaRolloverPointMonitorMgr.h"
#include "OxaDatabaseData.h"
#include "OxaDatabaseDataMgr.h"
#include "db/KoDbDatabase.h"
#include "ed/select/KoEdInputPointManager.h"
#include "Utils/OxaWarningSymbolMonitor.h"
#include "osx/OxaEntityInspectorPointMonitor.h"

#include <memory>
#include <vector>

namespace {

// A drawing packet that notes what it can reach of the hub when it goes.
std::vector<OxaCoreServices*> gHubSeenAtPacketEnd;

class ProbePacket : public OxaDatabaseData {
public:
    KORX_DECLARE(ProbePacket);
    ~ProbePacket() override { gHubSeenAtPacketEnd.push_back(OxaCoreServices::service()); }
};

KORX_DEFINE_CREATABLE(ProbePacket, OxaDatabaseData, nullptr, nullptr)

class CoreServicesTest : public AppSession {};

TEST_F(CoreServicesTest, EachApplicationIsADependencyOfBothServices)
{
    EXPECT_EQ(OxaCoreServices::service(), nullptr);
    ASSERT_EQ(start(), KoRx::kRetOK);
    OxaCoreServices* hub = OxaCoreServices::service();
    ASSERT_NE(hub, nullptr);
    OxaAppEditorServicesKova* editor = hub->editorServices();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->dependencyCount(), 1);
    // The entity inspector's monitor takes part in rollovers.
    const auto& monitors = hub->rolloverPointMonitorMgr()->monitors();
    ASSERT_FALSE(monitors.empty());
    EXPECT_EQ(monitors.back().monitor, hub->entityInspectorPointMonitor());
    EXPECT_EQ(monitors.back().priority, 400);
    EXPECT_FALSE(monitors.back().flag);
    // So does the warning-symbol monitor, ahead of it.
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors.front().monitor, static_cast<KoEdInputPointMonitor*>(hub->warningSymbolMonitor()));
    EXPECT_EQ(monitors.front().priority, 100);
    EXPECT_TRUE(monitors.front().flag);

    // A second application registering finds the hub and only depends on it.
    ASSERT_EQ(OxaCoreServices::registerService(app()), Kova::eOk);
    EXPECT_EQ(OxaCoreServices::service(), hub);
    EXPECT_EQ(hub->dependencyCount(), 2);
    EXPECT_EQ(editor->dependencyCount(), 2);

    // The first to unregister leaves the hub to the other.
    OxaCoreServices::unRegisterService(app());
    EXPECT_EQ(OxaCoreServices::service(), hub);
    EXPECT_EQ(editor->dependencyCount(), 1);
    EXPECT_TRUE(korxServiceDictionary()->has(OxaAppEditorServices::serviceName()));

    end();
    EXPECT_EQ(OxaCoreServices::service(), nullptr);
    EXPECT_FALSE(korxServiceDictionary()->has(L"OxaCoreServices"));
    EXPECT_FALSE(korxServiceDictionary()->has(OxaAppEditorServices::serviceName()));
}

TEST_F(CoreServicesTest, DrawingsAwaitingTheirScaleDefault)
{
    ASSERT_EQ(start(), KoRx::kRetOK);
    OxaCoreServices* hub = OxaCoreServices::service();
    KoDbDatabase other(true, true);

    hub->addDbScaleListDefaults(nullptr);
    EXPECT_FALSE(hub->isDbInScaleList(nullptr));
    hub->addDbScaleListDefaults(db());
    hub->addDbScaleListDefaults(db());
    EXPECT_TRUE(hub->isDbInScaleList(db()));
    EXPECT_FALSE(hub->isDbInScaleList(&other));
    hub->removeDbFromDbScaleListDefaults(db());
    EXPECT_TRUE(hub->isDbInScaleList(db())) << "listed twice, removed once";
    hub->removeDbFromDbScaleListDefaults(&other);
    hub->removeDbFromDbScaleListDefaults(db());
    EXPECT_FALSE(hub->isDbInScaleList(db()));

    // promoteDb takes a listed drawing off the list.
    KoDbObjectIdArray ids;
    hub->addDbScaleListDefaults(db());
    EXPECT_EQ(app()->promoteDb(&other, 0, ids), Kova::eOk);
    EXPECT_TRUE(hub->isDbInScaleList(db()));
    EXPECT_EQ(app()->promoteDb(db(), 0, ids), Kova::eOk);
    EXPECT_FALSE(hub->isDbInScaleList(db()));
}

TEST_F(CoreServicesTest, WhatTheHubsEndDeletesNoLongerFindsIt)
{
    // The drawing packets of the module's name are the hub's to end, whoever registered them.
    ASSERT_EQ(OxaDatabaseDataMgrDictionary::registerPacketType(L"OxaCore70", ProbePacket::desc()), Kova::eOk);
    ASSERT_EQ(start(), KoRx::kRetOK);
    OxaCoreServices* hub = OxaCoreServices::service();
    ASSERT_NE(hub, nullptr);
    // Its own packet type could not be registered: it finds no packets of its own.
    EXPECT_EQ(hub->getDatabaseData(db()), nullptr);
    EXPECT_EQ(hub->databaseDataMgr(), nullptr);

    end();
    ASSERT_FALSE(gHubSeenAtPacketEnd.empty());
    for (OxaCoreServices* seen : gHubSeenAtPacketEnd)
        EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(OxaDatabaseDataMgrDictionary::getMgr(L"OxaCore70"), nullptr);
}

TEST_F(CoreServicesTest, AHostEndingUnderTheRunningModuleEndsTheHubOnce)
{
    ASSERT_EQ(start(), KoRx::kRetOK);
    ASSERT_NE(OxaCoreServices::service(), nullptr);
    // The host's service dictionary ends both published services, the editor services first.
    kohost::KoHost::reset();
    EXPECT_EQ(OxaCoreServices::service(), nullptr);
    EXPECT_EQ(OxaCoreServices::registerService(nullptr), Kova::eOutOfMemory);
}

TEST_F(CoreServicesTest, NonOECommandsNeedTheApplication)
{
    DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    ASSERT_EQ(ThisApp, nullptr);
    EXPECT_EQ(OxaCoreServices::registerNonOECommands(), Kova::eInvalidInput);
}

TEST(RolloverPointMonitorMgr, KeepsMonitorsByPriority)
{
    OxaRolloverPointMonitorMgr mgr;
    KoEdInputPointMonitor a, b, c;
    EXPECT_EQ(mgr.registerMonitor(&a, 400, false), Kova::eOk);
    EXPECT_EQ(mgr.registerMonitor(&b, 100, true), Kova::eOk);
    EXPECT_EQ(mgr.registerMonitor(&c, 250, false), Kova::eOk);
    EXPECT_EQ(mgr.registerMonitor(&a, 50, false), Kova::eDuplicateKey);
    EXPECT_EQ(mgr.registerMonitor(&b, 400, false), Kova::eDuplicateKey);
    EXPECT_EQ(mgr.registerMonitor(nullptr, 1, false), Kova::eNullObjectPointer);

    ASSERT_EQ(mgr.monitors().size(), 3u);
    EXPECT_EQ(mgr.monitors()[0].monitor, &b);
    EXPECT_TRUE(mgr.monitors()[0].flag);
    EXPECT_EQ(mgr.monitors()[1].monitor, &c);
    EXPECT_EQ(mgr.monitors()[2].monitor, &a);

    EXPECT_EQ(mgr.unregisterMonitor(&c), Kova::eOk);
    EXPECT_EQ(mgr.unregisterMonitor(&c), Kova::eKeyNotFound);
    ASSERT_EQ(mgr.monitors().size(), 2u);
    // A freed priority can be taken again.
    EXPECT_EQ(mgr.registerMonitor(&c, 250, false), Kova::eOk);
}

} // namespace
