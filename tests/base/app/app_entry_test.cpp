/*
 * Sends host messages to a recording application and checks which hooks run, in what order, and
 * what is undone when a start fails. A start runs registerServices, initApp and impInitAppHook,
 * and the end runs their counterparts in reverse; document and script messages cause no hooks
 * before a start. Further tests cover the dictionary that lists applications while they exist, the
 * registry keys derived for them, and the runtime classes that a start creates for its own module
 * and an end removes.
 */
#include "HostSession.h"
#include "ap/KoApApp.h"
#include "win/CWnd.h"
#include "OxaAppDictionary.h"
#include "OxaAppNol.h"
#include "OxaRxClassDecorator.h"
#include "rx/KoRxSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records every hook in the order the entry point calls it; one hook may be made to fail.
class RecordingApp : public OxaAppNol {
public:
    RecordingApp(const wchar_t* name, HINSTANCE module = nullptr)
        : OxaAppNol(name, module, m_ext, L"Recording")
    {
    }
    // Hooks in call order. failAt and throwAt hold a hook's name; left empty they match none, so
    // every hook succeeds.
    std::vector<std::string> hooks;
    std::string failAt;
    std::string throwAt;

    Kova::ErrorStatus rec(const char* hook)
    {
        // Recorded before failing or throwing, so a hook that goes wrong still appears in the
        // list.
        hooks.push_back(hook);
        if (throwAt == hook)
            throw std::runtime_error(hook);
        return failAt == hook ? Kova::eInvalidInput : Kova::eOk;
    }
    Kova::ErrorStatus registerServices() override { return rec("registerServices"); }
    Kova::ErrorStatus unRegisterServices() override { return rec("unRegisterServices"); }
    Kova::ErrorStatus initApp() override { return rec("initApp"); }
    Kova::ErrorStatus exitApp() override { return rec("exitApp"); }
    Kova::ErrorStatus initDwg() override { return rec("initDwg"); }
    Kova::ErrorStatus exitDwg() override { return rec("exitDwg"); }
    Kova::ErrorStatus invokeSubr() override { return rec("invokeSubr"); }
    Kova::ErrorStatus impInitAppHook() override { return rec("impInitAppHook"); }
    Kova::ErrorStatus impExitAppHook() override { return rec("impExitAppHook"); }
    Kova::ErrorStatus impInitAppPostHook() override { return rec("impInitAppPostHook"); }
    Kova::ErrorStatus impInitDwgHook() override { return rec("impInitDwgHook"); }

private:
    AFX_EXTENSION_MODULE m_ext;
};

// One message sequence with the complete list of hooks it must cause. startResult applies to the
// first kInitAppMsg only.
struct HookCase {
    const char* name;
    std::vector<KoRx::AppMsgCode> messages;
    const char* failAt;
    std::vector<std::string> hooks;
    KoRx::AppRetCode startResult;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const HookCase& c, std::ostream* os)
{
    *os << c.name;
}

using namespace KoRx;

// A post-start message that comes early is remembered: in LateStartGetsPostStartAtOnce the start
// itself goes on to run impInitAppPostHook, while a second post-start message adds nothing. What
// an error undoes depends on the hook that returns it. When initApp fails, exitApp is skipped and
// only the services are unregistered; when impInitAppHook fails, the whole start is undone, its
// own counterpart included. When registerServices fails, nothing is undone, and the later
// kLoadDwgMsg causes no initDwg.
const HookCase kHookCases[] = {
    {"Start", {kInitAppMsg}, "", {"registerServices", "initApp", "impInitAppHook"}, kRetOK},
    {"PostStartRunsOnce",
     {kInitAppMsg, kPostInitAppMsg, kPostInitAppMsg},
     "",
     {"registerServices", "initApp", "impInitAppHook", "impInitAppPostHook"},
     kRetOK},
    {"LateStartGetsPostStartAtOnce",
     {kPostInitAppMsg, kInitAppMsg},
     "",
     {"registerServices", "initApp", "impInitAppHook", "impInitAppPostHook"},
     kRetOK},
    {"DocumentsAndScripts",
     {kInitAppMsg, kLoadDwgMsg, kInvkSubrMsg, kUnloadDwgMsg},
     "",
     {"registerServices", "initApp", "impInitAppHook", "initDwg", "impInitDwgHook", "invokeSubr", "exitDwg"},
     kRetOK},
    {"EndUndoesStartInReverse",
     {kInitAppMsg, kUnloadAppMsg, kUnloadAppMsg},
     "",
     {"registerServices", "initApp", "impInitAppHook", "impExitAppHook", "exitApp", "unRegisterServices"},
     kRetOK},
    {"RestartAfterEnd",
     {kInitAppMsg, kUnloadAppMsg, kInitAppMsg},
     "",
     {"registerServices", "initApp", "impInitAppHook", "impExitAppHook", "exitApp", "unRegisterServices",
      "registerServices", "initApp", "impInitAppHook"},
     kRetOK},
    {"NothingBeforeStart",
     {kLoadDwgMsg, kUnloadDwgMsg, kInvkSubrMsg, kUnloadAppMsg, kQuitMsg},
     "",
     {},
     kRetOK},
    {"FailedServicesRefuseTheLoad",
     {kInitAppMsg, kLoadDwgMsg},
     "registerServices",
     {"registerServices"},
     kRetError},
    {"FailedInitAppUnregistersServices",
     {kInitAppMsg, kPostInitAppMsg},
     "initApp",
     {"registerServices", "initApp", "unRegisterServices"},
     kRetError},
    {"FailedInitHookEndsTheApplication",
     {kInitAppMsg},
     "impInitAppHook",
     {"registerServices", "initApp", "impInitAppHook", "impExitAppHook", "exitApp", "unRegisterServices"},
     kRetError},
};

class HookOrder : public HostSession, public ::testing::WithParamInterface<HookCase> {};

TEST_P(HookOrder, FollowsTheMessages)
{
    const HookCase& c = GetParam();
    RecordingApp app(L"OxaRec70");
    app.failAt = c.failAt;
    int appId = 0;
    bool started = false;
    for (AppMsgCode m : c.messages) {
        AppRetCode rc = app.entryPoint(m, m == kInitAppMsg ? &appId : nullptr);
        // A later start in the same case, as in RestartAfterEnd, is judged by its hooks and not by
        // its result.
        if (m == kInitAppMsg && !started) {
            EXPECT_EQ(rc, c.startResult);
            started = true;
        }
    }
    EXPECT_EQ(app.hooks, c.hooks);
}

INSTANTIATE_TEST_SUITE_P(OxaAppNol, HookOrder, ::testing::ValuesIn(kHookCases),
                         [](const ::testing::TestParamInfo<HookCase>& i) {
                             // This becomes part of the test's name, so it must be unique and hold
                             // only letters, digits and underscores.
                             return std::string(i.param.name);
                         });

class OxaAppNolTest : public HostSession {};

// A hook that throws has done part of its work: it is undone with what came before, and the
// exception still reaches the host, which then closes the library.
TEST_F(OxaAppNolTest, AThrowingStartTakesBackWhatItDidAndCanStartAgain)
{
    // A throw from initApp does call exitApp, unlike an error returned by it in kHookCases.
    // registerServices is different: when it throws, unRegisterServices is not called.
    struct Case {
        const char* throwAt;
        std::vector<std::string> hooks;
    };
    const Case cases[] = {
        {"registerServices", {"registerServices"}},
        {"initApp", {"registerServices", "initApp", "exitApp", "unRegisterServices"}},
        {"impInitAppHook",
         {"registerServices", "initApp", "impInitAppHook", "impExitAppHook", "exitApp", "unRegisterServices"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.throwAt);
        RecordingApp app(L"OxaRec70");
        app.throwAt = c.throwAt;
        int appId = 0;
        EXPECT_THROW(app.entryPoint(kInitAppMsg, &appId), std::runtime_error);
        EXPECT_EQ(app.hooks, c.hooks);
        EXPECT_FALSE(app.isStarted());
        EXPECT_EQ(app.kovaAppPtr(), nullptr);
        app.throwAt.clear();
        app.hooks.clear();
        // Same object and same id: once the failure is cleared, a full start must run, so nothing
        // of the first attempt may linger.
        EXPECT_EQ(app.entryPoint(kInitAppMsg, &appId), kRetOK);
        EXPECT_EQ(app.hooks, (std::vector<std::string>{"registerServices", "initApp", "impInitAppHook"}));
    }
}

TEST_F(OxaAppNolTest, KeepsTheHostIdOfTheStartAndTheNames)
{
    RecordingApp app(L"OxaRec70");
    EXPECT_EQ(app.kovaAppPtr(), nullptr);
    int appId = 0;
    ASSERT_EQ(app.entryPoint(kInitAppMsg, &appId), kRetOK);
    EXPECT_EQ(app.kovaAppPtr(), &appId);
    EXPECT_TRUE(app.isStarted());
    EXPECT_STREQ(app.appName(), L"OxaRec70");
    EXPECT_STREQ(app.displayName(), L"Recording");
    // No module file: no folder.
    EXPECT_TRUE(app.appPath().IsEmpty());
}

TEST_F(OxaAppNolTest, DictionaryListsTheLivingApplications)
{
    EXPECT_EQ(OxaAppDictionary::getApp(L"OxaRec70"), nullptr);
    // Allocated with new so that it can be destroyed halfway: applications enter the list on
    // construction and leave it on destruction.
    auto* first = new RecordingApp(L"OxaRec70");
    RecordingApp second(L"OxaOther70");
    // Names match without regard to case, and getApps() keeps the order of construction.
    EXPECT_EQ(OxaAppDictionary::getApp(L"oxarec70"), first);
    EXPECT_EQ(OxaAppDictionary::getApp(L"OxaOther70"), &second);
    EXPECT_EQ(OxaAppDictionary::getApps(), (std::vector<OxaAppNol*>{first, &second}));
    delete first;
    EXPECT_EQ(OxaAppDictionary::getApp(L"OxaRec70"), nullptr);
    EXPECT_EQ(OxaAppDictionary::getApps(), (std::vector<OxaAppNol*>{&second}));
    EXPECT_EQ(OxaAppDictionary::getApp(nullptr), nullptr);
}

// The list of applications and the host's own application state are separate areas of the
// host, though both libraries keep theirs in a file-local type of the same name.
TEST_F(OxaAppNolTest, DictionaryKeepsItsOwnHostAreaBesideTheHostApplication)
{
    // Read before the application exists, so that the comparison below would reveal a list entry
    // written over the host's state.
    CWnd* main = KoApApp::theApp().mainWindow();
    ASSERT_NE(main, nullptr);
    RecordingApp app(L"OxaRec70");
    EXPECT_EQ(OxaAppDictionary::getApps(), (std::vector<OxaAppNol*>{&app}));
    EXPECT_EQ(KoApApp::theApp().mainWindow(), main);
    EXPECT_EQ(KoApApp::theApp().mainWindowHandle(), main->GetSafeHwnd());
}

TEST_F(OxaAppNolTest, RegistryAreasSitBelowTheProductKeyAndTheProfile)
{
    // The name given here ends up in both keys: the machine key is the product root, OXA and then
    // the application's name, while the user key is the profile key and OXA alone.
    struct NamedApp : RecordingApp {
        NamedApp() : RecordingApp(L"OxaRec70") {}
        void getRegistryInfo(OxaRmCString& name, int& reasons) override
        {
            name = L"OXA";
            reasons = 12;
        }
    } app;
    OxaRegistryInfo* machine = app.appRegistryInfo();
    OxaRegistryInfo* user = app.userRegistryInfo();
    ASSERT_TRUE(machine && user);
    EXPECT_EQ(machine->root(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(machine->key(), std::wstring(kohost::kProductRootKey) + L"\\OXA\\OxaRec70");
    EXPECT_EQ(user->root(), HKEY_CURRENT_USER);
    EXPECT_EQ(user->key(), kohost::currentProfileKey() + L"\\OXA");
    // A second call answers the same object, so a pointer obtained earlier stays current.
    EXPECT_EQ(app.appRegistryInfo(), machine);

    ASSERT_TRUE(kohost::setCurrentProfile(L"Drafting"));
    // The object moves to the profile now in force. The search for "Drafting" is needed as well,
    // since the equality alone would also hold if the profile had not changed.
    user->setToCurrentProfileKey();
    EXPECT_EQ(user->key(), kohost::currentProfileKey() + L"\\OXA");
    EXPECT_NE(user->key().find(L"Drafting"), std::wstring::npos);
}

// ---- runtime classes of a module ----

HINSTANCE gFakeModule = nullptr;
// The decorators are given the addresses of these handles and not their values, since they are
// constructed while both are still null. The test fills the handles in before it starts the
// application.
HINSTANCE gOtherModule = nullptr;
std::vector<std::wstring> gInitOrder;

// The init functions note their call and then create the class, so gInitOrder shows the order in
// which a start used them.
void initChild()
{
    gInitOrder.push_back(L"OxaTestChild");
    newKoRxClass(L"OxaTestChild", L"OxaTestParent");
}
void initParent()
{
    gInitOrder.push_back(L"OxaTestParent");
    newKoRxClass(L"OxaTestParent", L"KoRxObject");
}
void initForeign()
{
    gInitOrder.push_back(L"OxaTestForeign");
    newKoRxClass(L"OxaTestForeign", L"KoRxObject");
}
KoRxClass* noDesc()
{
    return nullptr;
}

// Declared child first: the parent must still be made first.
OxaRxClassDecorator gOxaDecoratorOxaTestChild(L"OxaTestChild", L"OxaTestParent", initChild, noDesc,
                                              &gFakeModule, -1, -1);
OxaRxClassDecorator gOxaDecoratorOxaTestParent(L"OxaTestParent", L"KoRxObject", initParent, noDesc,
                                               &gFakeModule, -1, -1);
// Belongs to the other module, so a start for gFakeModule must pass it over. 7 and 8 are read back
// through first() and second().
OxaRxClassDecorator gOxaDecoratorOxaTestForeign(L"OxaTestForeign", L"KoRxObject", initForeign, noDesc,
                                                &gOtherModule, 7, 8);

TEST_F(OxaAppNolTest, StartMakesTheModulesClassesParentsFirstAndEndRemovesThem)
{
    int moduleTag = 0, otherTag = 0;
    gFakeModule = reinterpret_cast<HINSTANCE>(&moduleTag);
    gOtherModule = reinterpret_cast<HINSTANCE>(&otherTag);
    gInitOrder.clear();
    EXPECT_EQ(gOxaDecoratorOxaTestForeign.first(), 7);
    EXPECT_EQ(gOxaDecoratorOxaTestForeign.second(), 8);

    struct ClassCheckingApp : RecordingApp {
        using RecordingApp::RecordingApp;
        // Looks in the dictionary before recording, which pins the order: classes first, then
        // registerServices.
        Kova::ErrorStatus registerServices() override
        {
            // Packet classes are registered here: they must exist already.
            sawClass = korxClassDictionary()->has(L"OxaTestChild");
            return RecordingApp::registerServices();
        }
        bool sawClass = false;
    } app(L"OxaRec70", gFakeModule);
    int appId = 0;
    ASSERT_EQ(app.entryPoint(kInitAppMsg, &appId), kRetOK);
    EXPECT_TRUE(app.sawClass);
    // Reverse of the declaration order above: the child names OxaTestParent as its base, so that
    // class has to exist first.
    EXPECT_EQ(gInitOrder, (std::vector<std::wstring>{L"OxaTestParent", L"OxaTestChild"}));
    KoRxClass* child = KoRxClass::cast(korxClassDictionary()->at(L"OxaTestChild"));
    ASSERT_NE(child, nullptr);
    EXPECT_STREQ(child->myParent()->name(), L"OxaTestParent");
    EXPECT_FALSE(korxClassDictionary()->has(L"OxaTestForeign"));

    app.entryPoint(kUnloadAppMsg, &appId);
    EXPECT_FALSE(korxClassDictionary()->has(L"OxaTestChild"));
    EXPECT_FALSE(korxClassDictionary()->has(L"OxaTestParent"));

    // A start that throws leaves none of them either: their code goes with the library.
    app.throwAt = "initApp";
    // initApp comes after registerServices, where the classes were seen to exist, so by the time
    // it throws there is something to remove.
    EXPECT_THROW(app.entryPoint(kInitAppMsg, &appId), std::runtime_error);
    EXPECT_FALSE(korxClassDictionary()->has(L"OxaTestChild"));
    EXPECT_FALSE(korxClassDictionary()->has(L"OxaTestParent"));
    // The handles point at locals of this test and would dangle once it returns.
    gFakeModule = gOtherModule = nullptr;
}

} // namespace
