#include "HostSession.h"
#include "KoText.h"
#include "OxaAppDictionary.h"
#include "OxaAppNol.h"
#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "OxaDatabaseDataMgr.h"
#include "ap/KoApDocManager.h"
#include "rx/KoRxDynamicLinker.h"
#include "rx/KoRxSystem.h"

#include <gtest/gtest.h>

namespace {

class BaseModuleTest : public HostSession {};

TEST_F(BaseModuleTest, HostMessagesRunTheHooksFromLoadToUnload)
{
    const std::wstring path = kohost::fromUtf8(BASE_TEST_MODULE);
    KoRxDynamicLinker* linker = korxDynamicLinker();
    clearLog();
    ASSERT_TRUE(linker->loadModule(path.c_str()));
    // The session's drawing is open already: the module hears of it once it has started.
    EXPECT_EQ(log(), L"[registerServices][initApp][impInitAppHook][initDwg]");
    OxaAppNol* app = OxaAppDictionary::getApp(L"BaseTest70");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->kovaAppPtr(), linker->appIdOf(L"base_test_module"));
    EXPECT_FALSE(app->appPath().IsEmpty());
    EXPECT_NE(path.find(app->appPath().str()), std::wstring::npos);

    // The module's class exists, and so does its packet for the open drawing.
    ASSERT_TRUE(korxClassDictionary()->has(L"BaseTestPacket"));
    OxaDatabaseDataMgr* mgr = OxaDatabaseDataMgrDictionary::getMgr(L"BaseTest70");
    ASSERT_NE(mgr, nullptr);
    ASSERT_NE(mgr->getDatabaseData(db()), nullptr);
    EXPECT_STREQ(mgr->getDatabaseData(db())->isA()->name(), L"BaseTestPacket");
    ASSERT_NE(OxaBaseServices::service(), nullptr);

    clearLog();
    linker->broadcast(KoRx::kPostInitAppMsg, nullptr);
    linker->broadcast(KoRx::kLoadDwgMsg, doc());
    linker->broadcast(KoRx::kUnloadDwgMsg, doc());
    EXPECT_EQ(log(), L"[impInitAppPostHook][initDwg][exitDwg]");

    clearLog();
    ASSERT_TRUE(linker->unloadModule(L"base_test_module"));
    EXPECT_EQ(log(), L"[impExitAppHook][exitApp][unRegisterServices]");
    EXPECT_FALSE(korxClassDictionary()->has(L"BaseTestPacket"));
    EXPECT_EQ(OxaDatabaseDataMgrDictionary::getMgr(L"BaseTest70"), nullptr);
    EXPECT_EQ(OxaBaseServices::service(), nullptr);

    // A second load starts it all again.
    clearLog();
    ASSERT_TRUE(linker->loadModule(path.c_str()));
    EXPECT_EQ(log(), L"[registerServices][initApp][impInitAppHook][impInitAppPostHook][initDwg]");
    EXPECT_NE(OxaDatabaseDataMgrDictionary::getMgr(L"BaseTest70"), nullptr);
    ASSERT_TRUE(linker->unloadModule(L"base_test_module"));
}

} // namespace
