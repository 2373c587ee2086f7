#include "HostSession.h"
#include "OxaDatabaseData.h"
#include "OxaDatabaseDataMgr.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDatabaseReactor.h"
#include "rx/KoRxSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// Runtime classes are outside the anonymous namespace: their members are reached by name.
static int gLive = 0;
static std::vector<KoDbDatabase*> gInitFor;

// Counts itself and the drawings it was initialised for.
class TestPacket : public OxaDatabaseData {
public:
    KORX_DECLARE(TestPacket);
    TestPacket() { ++gLive; }
    ~TestPacket() override { --gLive; }
    Kova::ErrorStatus init() override
    {
        OxaDatabaseData::init();
        gInitFor.push_back(database());
        return Kova::eOk;
    }
};
KORX_DEFINE_CREATABLE(TestPacket, OxaDatabaseData, nullptr, L"OxaTest70")

// Keeps a reactor on its drawing, as module packets do: it must go while the drawing is alive.
static int gOutlived = 0;
class WatchingPacket : public OxaDatabaseData {
public:
    KORX_DECLARE(WatchingPacket);
    WatchingPacket() { ++gLive; }
    ~WatchingPacket() override
    {
        --gLive;
        if (m_reactor.gone)
            ++gOutlived;
        else if (database())
            database()->removeReactor(&m_reactor);
    }
    Kova::ErrorStatus init() override
    {
        database()->addReactor(&m_reactor);
        return OxaDatabaseData::init();
    }

private:
    struct Reactor : KoDbDatabaseReactor {
        void goodbye(const KoDbDatabase*) override { gone = true; }
        bool gone = false;
    } m_reactor;
};
KORX_DEFINE_CREATABLE(WatchingPacket, OxaDatabaseData, nullptr, L"OxaTest70")

// A packet class that cannot be made by name, and a creatable class that is no packet.
class UnmadePacket : public OxaDatabaseData {
public:
    KORX_DECLARE(UnmadePacket);
};
KORX_DEFINE(UnmadePacket, OxaDatabaseData)

class NotAPacket : public KoRxObject {
public:
    KORX_DECLARE(NotAPacket);
};
KORX_DEFINE_CREATABLE(NotAPacket, KoRxObject, nullptr, L"OxaTest70")

namespace {

class DatabaseDataTest : public HostSession {
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        if (HasFatalFailure())
            return;
        gLive = 0;
        gInitFor.clear();
    }
};

TEST_F(DatabaseDataTest, OnePacketPerDrawingFromRegistrationToTheDrawingsEnd)
{
    auto second = std::make_unique<KoDbDatabase>();
    ASSERT_EQ(OxaDatabaseDataMgrDictionary::registerPacketType(L"OxaTest70", TestPacket::desc()), Kova::eOk);
    OxaDatabaseDataMgr* mgr = OxaDatabaseDataMgrDictionary::getMgr(L"OxaTest70");
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(gLive, 2);
    EXPECT_EQ(gInitFor, (std::vector<KoDbDatabase*>{db(), second.get()}));
    ASSERT_NE(mgr->getDatabaseData(second.get()), nullptr);
    EXPECT_EQ(mgr->getDatabaseData(second.get())->database(), second.get());
    EXPECT_NE(mgr->getDatabaseData(db()), mgr->getDatabaseData(second.get()));

    // A drawing made later gets its packet; one that goes takes it along.
    auto third = std::make_unique<KoDbDatabase>(false, true);
    EXPECT_EQ(gLive, 3);
    EXPECT_EQ(gInitFor.back(), third.get());
    mgr->addDatabaseData(third.get()); // already has one
    EXPECT_EQ(gLive, 3);
    second.reset();
    EXPECT_EQ(gLive, 2);
    std::vector<OxaDatabaseData*> all{nullptr};
    mgr->getAllDatabaseData(all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->database(), db());
    EXPECT_EQ(all[1]->database(), third.get());

    // The document's drawing goes with the document.
    ASSERT_EQ(kodocManager()->closeDocument(doc()), Kova::eOk);
    EXPECT_EQ(gLive, 1);

    ASSERT_EQ(OxaDatabaseDataMgrDictionary::unRegisterPacketType(L"OxaTest70"), Kova::eOk);
    EXPECT_EQ(gLive, 0);
    EXPECT_EQ(OxaDatabaseDataMgrDictionary::getMgr(L"OxaTest70"), nullptr);
    // Drawings made afterwards get nothing; registering again starts afresh.
    auto fourth = std::make_unique<KoDbDatabase>(false, true);
    EXPECT_EQ(gLive, 0);
    ASSERT_EQ(OxaDatabaseDataMgrDictionary::registerPacketType(L"OxaTest70", TestPacket::desc()), Kova::eOk);
    EXPECT_EQ(gLive, 2); // third and fourth
}

TEST_F(DatabaseDataTest, RegistrationErrors)
{
    EXPECT_EQ(OxaDatabaseDataMgrDictionary::registerPacketType(L"OxaTest70", nullptr),
              Kova::eNullObjectPointer);
    EXPECT_EQ(OxaDatabaseDataMgrDictionary::registerPacketType(nullptr, TestPacket::desc()),
              Kova::eInvalidInput);
    EXPECT_EQ(OxaDatabaseDataMgrDictionary::registerPacketType(L"", TestPacket::desc()), Kova::eInvalidInput);
    EXPECT_EQ(OxaDatabaseDataMgrDictionary::registerPacketType(L"OxaTest70", NotAPacket::desc()),
              Kova::eWrongObjectType);
    EXPECT_EQ(gLive, 0);
    ASSERT_EQ(OxaDatabaseDataMgrDictionary::registerPacketType(L"OxaTest70", TestPacket::desc()), Kova::eOk);
    OxaDatabaseDataMgr* first = OxaDatabaseDataMgrDictionary::getMgr(L"OxaTest70");
    EXPECT_EQ(OxaDatabaseDataMgrDictionary::registerPacketType(L"oxatest70", TestPacket::desc()),
              Kova::eInvalidInput);
    EXPECT_EQ(OxaDatabaseDataMgrDictionary::getMgr(L"OxaTest70"), first);
    EXPECT_EQ(gLive, 1);
    EXPECT_EQ(OxaDatabaseDataMgrDictionary::unRegisterPacketType(L"OxaNone70"), Kova::eKeyNotFound);
    EXPECT_EQ(OxaDatabaseDataMgrDictionary::unRegisterPacketType(nullptr), Kova::eKeyNotFound);
}

TEST_F(DatabaseDataTest, AClassThatMakesNoPacketIsReportedAndLeavesNone)
{
    clearLog();
    ASSERT_EQ(OxaDatabaseDataMgrDictionary::registerPacketType(L"OxaTest70", UnmadePacket::desc()),
              Kova::eOk);
    OxaDatabaseDataMgr* mgr = OxaDatabaseDataMgrDictionary::getMgr(L"OxaTest70");
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->getDatabaseData(db()), nullptr);
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back().module, L"OxaBase70");
    EXPECT_EQ(messages().back().number, 102);
    EXPECT_EQ(messages().back().args, (std::vector<std::wstring>{L"UnmadePacket"}));
    EXPECT_NE(log().find(L"UnmadePacket"), std::wstring::npos);
}

TEST_F(DatabaseDataTest, ManagersAreListedInRegistrationOrder)
{
    ASSERT_EQ(OxaDatabaseDataMgrDictionary::registerPacketType(L"OxaB70", TestPacket::desc()), Kova::eOk);
    ASSERT_EQ(OxaDatabaseDataMgrDictionary::registerPacketType(L"OxaA70", TestPacket::desc()), Kova::eOk);
    std::vector<OxaDatabaseDataMgr*> mgrs;
    OxaDatabaseDataMgrDictionary::getMgrs(mgrs);
    EXPECT_EQ(mgrs, (std::vector<OxaDatabaseDataMgr*>{OxaDatabaseDataMgrDictionary::getMgr(L"OxaB70"),
                                                      OxaDatabaseDataMgrDictionary::getMgr(L"OxaA70")}));
    EXPECT_EQ(gLive, 2);
}

TEST_F(DatabaseDataTest, AtTheHostsEndPacketsGoBeforeTheirDrawingsWhicheverCameFirst)
{
    for (bool packetsFirst : {false, true}) {
        SCOPED_TRACE(packetsFirst ? "packet type registered before any drawing" : "drawing made first");
        gOutlived = 0;
        if (packetsFirst) {
            kohost::KoHost::reset();
            ASSERT_EQ(OxaDatabaseDataMgrDictionary::registerPacketType(L"OxaTest70", WatchingPacket::desc()),
                      Kova::eOk);
            ASSERT_EQ(kohost::startSession(true), Kova::eOk);
        } else {
            ASSERT_EQ(OxaDatabaseDataMgrDictionary::registerPacketType(L"OxaTest70", WatchingPacket::desc()),
                      Kova::eOk);
        }
        ASSERT_EQ(gLive, 1);
        kohost::KoHost::reset();
        EXPECT_EQ(gLive, 0);
        EXPECT_EQ(gOutlived, 0);
    }
}

TEST_F(DatabaseDataTest, APacketWithoutADrawingStopsTheHost)
{
    kohost::KoAbortInterceptor intercept;
    TestPacket p;
    EXPECT_THROW(p.init(), kohost::KoHostAbort);
}

} // namespace
