/*
 * Checks the host's dynamic linker, system variables and event reactors, mostly by loading a real
 * shared library and comparing return values, registries and the output log. The linker tests
 * steer that library through entries in the system registry, which its entry point looks up when a
 * message arrives, and it answers with [rxmod ...] notes in the log. Function pointers, objects
 * and app ids taken from the library are good only while it is open, so the order of use and
 * unload matters. The variable and event tests load no library and reset the host themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "KoHost.h"
#include "KoText.h"
#include "ed/KoEdIo.h"
#include "korx.h"

namespace {

// Entries the test module looks for in the system registry.
void setSwitch(const wchar_t* name, bool on)
{
    // Only the presence of the entry counts, because the module asks has() and never looks at the
    // object. Whatever atPut or remove hands back is deleted here, so a replaced entry does not
    // leak; delete accepts a null result.
    if (on)
        delete korxSysRegistry()->atPut(name, new KoRxService());
    else
        delete korxSysRegistry()->remove(name);
}

// Appends one word per notice, so a single string comparison checks both which notices came and in
// what order. The linker gets a bare pointer to it, so it must be detached before it goes out of
// scope.
class Recorder : public KoRxDLinkerReactor {
public:
    std::wstring events;
    void rxAppLoaded(const wchar_t*) override { events += L"loaded;"; }
    void rxAppWillBeUnloaded(const wchar_t*) override { events += L"willUnload;"; }
    void rxAppUnloaded(const wchar_t*) override { events += L"unloaded;"; }
};

class RxLinkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kohost::KoHost::reset();
        linker = korxDynamicLinker();
    }
    void TearDown() override { kohost::KoHost::reset(); }
    KoRxDynamicLinker* linker = nullptr;
    const std::wstring module = kohost::fromUtf8(RX_TEST_MODULE);
};

} // namespace

TEST_F(RxLinkerTest, LoadSendsMessagesAndUnloadCleansUp)
{
    Recorder rec;
    linker->addReactor(&rec);
    ASSERT_TRUE(linker->loadModule(module.c_str()));
    EXPECT_TRUE(linker->isApplicationLoaded(module.c_str()));
    // Folder, lib prefix, .so suffix and letter case make no difference to the match.
    for (const wchar_t* name : {L"rx_test_module", L"librx_test_module.so", L"LIBRX_TEST_MODULE"})
        EXPECT_TRUE(linker->isApplicationLoaded(name)) << kohost::toUtf8(name);
    // The second load succeeds without starting the module again; the single init note and single
    // loaded event expected below depend on that.
    EXPECT_TRUE(linker->loadModule(L"rx_test_module")) << "a loaded module loads once";
    EXPECT_EQ(linker->loadedModules().size(), 1u);

    void* app = linker->appIdOf(L"rx_test_module");
    ASSERT_NE(app, nullptr);
    // The module compares its packet with the registry pointer and notes a match, so the log shows
    // that the packet arrived unchanged: message 2 gives [rxmod msg 2 registry], while message 4
    // with a null packet gives [rxmod msg 4].
    EXPECT_EQ(linker->broadcast(KoRx::kLoadDwgMsg, korxSysRegistry()), KoRx::kRetOK);
    EXPECT_EQ(linker->sendMessage(app, KoRx::kInvkSubrMsg, nullptr), KoRx::kRetOK);
    // The recorder's address is no app id, so the module must get no call; one more msg note would
    // break the log comparison below.
    EXPECT_EQ(linker->sendMessage(&rec, KoRx::kInvkSubrMsg, nullptr), KoRx::kRetError);

    // What the module registered while it started.
    ASSERT_TRUE(linker->isServiceRegistered(L"RxTestModuleService"));
    KoRxClass* made = KoRxClass::cast(korxClassDictionary()->at(L"RxMadeByName"));
    KoRxClass* thing = KoRxClass::cast(korxClassDictionary()->at(L"RxModuleThing"));
    ASSERT_TRUE(made && thing);
    EXPECT_EQ(made->myParent(), thing);
    std::unique_ptr<KoRxObject> obj(made->create());
    ASSERT_NE(obj, nullptr);
    // The maker function behind RxMadeByName returns a plain RxModuleThing, so the object reports
    // that class and not the one it was created through.
    EXPECT_EQ(obj->isA(), thing);
    // The object's destructor lives in the module, so the object has to go before the library is
    // closed.
    obj.reset();

    using Answer = int (*)();
    auto viaService = reinterpret_cast<Answer>(linker->getSymbolAddress(L"RxTestModuleService", L"rxTestAnswer"));
    auto viaModule = reinterpret_cast<Answer>(linker->getSymbolAddress(L"rx_test_module", L"rxTestAnswer"));
    ASSERT_NE(viaService, nullptr);
    EXPECT_EQ(viaService(), 42);
    EXPECT_EQ(viaModule, viaService);
    EXPECT_EQ(linker->getSymbolAddress(L"rx_test_module", L"noSuchSymbol"), nullptr);

    ASSERT_TRUE(linker->unloadModule(L"rx_test_module"));
    EXPECT_FALSE(linker->isApplicationLoaded(module.c_str()));
    EXPECT_EQ(kohost::outputLog(), L"[rxmod init][rxmod msg 2 registry][rxmod msg 4][rxmod unload]");
    EXPECT_EQ(rec.events, L"loaded;willUnload;unloaded;");
    // Nothing that points into the closed library is left usable.
    EXPECT_FALSE(linker->isServiceRegistered(L"RxTestModuleService"));
    // The class objects can still be asked after the unload, but their maker functions lay in the
    // closed library, so create() must give null instead of calling them.
    EXPECT_EQ(made->create(), nullptr);
    EXPECT_EQ(thing->create(), nullptr);
    EXPECT_EQ(linker->getSymbolAddress(L"rx_test_module", L"rxTestAnswer"), nullptr);
    EXPECT_FALSE(linker->unloadModule(L"rx_test_module"));
    linker->removeReactor(&rec);
}

TEST_F(RxLinkerTest, LockedOrUnwillingModulesStay)
{
    // Has to be set before the load, since the module reads it only at init, where it locks itself
    // using the packet as its app id.
    setSwitch(L"RxTestLock", true);
    ASSERT_TRUE(linker->loadModule(module.c_str()));
    void* app = linker->appIdOf(module.c_str());
    EXPECT_TRUE(linker->isAppLocked(app));
    EXPECT_FALSE(linker->unloadModule(module.c_str(), true));
    EXPECT_NE(kohost::outputLog().find(L"locked"), std::wstring::npos);
    EXPECT_TRUE(linker->isApplicationLoaded(module.c_str()));

    EXPECT_TRUE(linker->unlockApplication(app));
    setSwitch(L"RxTestRefuseUnload", true);
    EXPECT_FALSE(linker->unloadModule(module.c_str()));
    EXPECT_TRUE(linker->isApplicationLoaded(module.c_str()));
    // The module reads the refusal afresh at each unload message, so clearing the entry is enough
    // for the next attempt to succeed.
    setSwitch(L"RxTestRefuseUnload", false);
    EXPECT_TRUE(linker->unloadModule(module.c_str()));
    EXPECT_FALSE(linker->lockApplication(app)) << "the id died with the module";
}

TEST_F(RxLinkerTest, FailedLoadsLeaveNothingLoaded)
{
    struct Case {
        std::wstring path;
        // A label for the test output only; it is not matched against the log.
        const wchar_t* because;
    };
    // Stays on for all the cases, but only the third gets as far as the entry point that reads it.
    setSwitch(L"RxTestRefuseInit", true);
    const Case cases[] = {
        {L"/no/such/folder/libmissing.so", L"missing file"},
        {kohost::fromUtf8(RX_NO_ENTRY_MODULE), L"no korxEntryPoint"},
        {module, L"refused to start"},
        {L"", L"no file name"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, or the message of an earlier failure would satisfy the search.
        kohost::clearOutputLog();
        EXPECT_FALSE(linker->loadModule(c.path.c_str(), true)) << kohost::toUtf8(c.because);
        EXPECT_NE(kohost::outputLog().find(L"Cannot load module"), std::wstring::npos);
    }
    EXPECT_TRUE(linker->loadedModules().empty());
    EXPECT_FALSE(linker->isServiceRegistered(L"RxTestModuleService"));
}

// A module that fails to start after registering things, by a refusal or a throw, takes them along:
// its service and classes would outlive the closed library.
TEST_F(RxLinkerTest, AModuleThatFailsLateAsItStartsLeavesNothingOfItsOwn)
{
    // Both toggles act after the service and RxMadeByName are registered. One makes init return an
    // error, the other makes it throw; the linker turns the throw into a failed load and logs the
    // exception's text.
    const struct {
        const wchar_t* toggle;
        const wchar_t* said;
    } cases[] = {
        {L"RxTestRefuseLateInit", L"refused to start"},
        {L"RxTestThrowAtInit", L"init thrown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kohost::toUtf8(c.toggle));
        setSwitch(c.toggle, true);
        kohost::clearOutputLog();
        EXPECT_FALSE(linker->loadModule(module.c_str(), true));
        EXPECT_NE(kohost::outputLog().find(c.said), std::wstring::npos) << kohost::toUtf8(kohost::outputLog());
        EXPECT_FALSE(linker->isApplicationLoaded(module.c_str()));
        EXPECT_FALSE(linker->isServiceRegistered(L"RxTestModuleService"));
        for (const wchar_t* name : {L"RxMadeByName", L"RxModuleThing"}) {
            // Either outcome passes: the class is gone from the dictionary, or it remains without
            // a constructor. What may not remain is a pointer into the closed library.
            if (KoRxClass* cls = KoRxClass::cast(korxClassDictionary()->at(name))) {
                EXPECT_EQ(cls->constructor(), nullptr) << kohost::toUtf8(name);
            }
        }
        setSwitch(c.toggle, false);
        ASSERT_TRUE(linker->loadModule(module.c_str()));
        EXPECT_TRUE(linker->isServiceRegistered(L"RxTestModuleService"));
        // Loaded again, it makes its objects again, by its definitions and by name.
        for (const wchar_t* name : {L"RxMadeByName", L"RxModuleThing"}) {
            KoRxClass* cls = KoRxClass::cast(korxClassDictionary()->at(name));
            ASSERT_NE(cls, nullptr) << kohost::toUtf8(name);
            // The temporary owner destroys the object at the end of this statement, while the
            // module with its destructor is still open.
            EXPECT_NE(std::unique_ptr<KoRxObject>(cls->create()), nullptr) << kohost::toUtf8(name);
        }
        // The next round needs this: with the module still loaded, loadModule would succeed
        // without running init, and the expected failure would not come.
        ASSERT_TRUE(linker->unloadModule(module.c_str()));
    }
}

// A module whose entry point throws is no longer running: a service the host registers afterwards
// is the host's, and stays when the module goes.
TEST_F(RxLinkerTest, AModuleThatThrowsAtAMessageOwnsNothingRegisteredAfter)
{
    ASSERT_TRUE(linker->loadModule(module.c_str()));
    setSwitch(L"RxTestThrowAtMessage", true);
    // A throw during init only fails the load, but one during a message passes through sendMessage
    // to the caller.
    EXPECT_THROW(linker->sendMessage(linker->appIdOf(module.c_str()), KoRx::kInvkSubrMsg, nullptr),
                 std::runtime_error);
    setSwitch(L"RxTestThrowAtMessage", false);
    ASSERT_NE(linker->registerService(L"RxTestHostService", new KoRxService()), nullptr);
    ASSERT_TRUE(linker->unloadModule(module.c_str()));
    EXPECT_TRUE(linker->isServiceRegistered(L"RxTestHostService"));
}

TEST_F(RxLinkerTest, SymbolsOfHostServices)
{
    auto* svc = new KoRxService();
    ASSERT_EQ(linker->registerService(L"RxHostService", svc), svc);
    // A service registered outside any module answers with the host library's symbols.
    void* sym = linker->getSymbolAddress(L"RxHostService", L"_Z15korxSysRegistryv");
    // The string asked for is the mangled name of korxSysRegistry(): 15 is the length of the name
    // and v the empty parameter list. Renaming the function or changing its parameters means
    // changing the string too.
    EXPECT_EQ(sym, reinterpret_cast<void*>(&korxSysRegistry));
    EXPECT_EQ(linker->getSymbolAddress(L"NoSuchService", L"_Z15korxSysRegistryv"), nullptr);
}

TEST(RxVariableTest, SetValueChecksTypeAndTellsReactors)
{
    kohost::KoHost::reset();
    // In changing() the variable still holds the old value and nv the new one; in changed() the
    // variable already holds the new one.
    struct Watch : KoRxVariableReactor {
        std::wstring seen;
        void changing(const KoRxVariable* v, const resbuf& nv) override
        {
            seen += L"changing " + std::to_wstring(v->value().resval.rint) + L"->" + std::to_wstring(nv.resval.rint) + L";";
        }
        void changed(const KoRxVariable* v, const resbuf&) override
        {
            seen += L"changed " + std::to_wstring(v->value().resval.rint) + L";";
        }
    } watch;
    KoRxVariablesDictionary* vars = KoRxVariablesDictionary::get();
    EXPECT_EQ(vars, KoRxVariablesDictionary::get());
    KoRxVariable* iso = vars->getVariable(L"oxaobjectisolatemode");
    ASSERT_NE(iso, nullptr);
    ASSERT_NE(vars->getVariable(L"OXAEIPINPROGRESS"), nullptr);
    EXPECT_EQ(vars->getVariable(L"NOSUCHVAR"), nullptr);
    iso->addReactor(&watch);

    resbuf one{};
    one.restype = KoRt::kShort;
    one.resval.rint = 1;
    int owner = 0;
    EXPECT_EQ(iso->setValue(one, &owner, nullptr), Kova::eOk);
    EXPECT_EQ(iso->value().resval.rint, 1);
    EXPECT_EQ(iso->lastOwner(), &owner);
    EXPECT_EQ(watch.seen, L"changing 0->1;changed 1;");

    resbuf text{};
    text.restype = KoRt::kStr;
    text.resval.rstring = const_cast<wchar_t*>(L"on");
    std::wstring why;
    EXPECT_EQ(iso->setValue(text, nullptr, &why), Kova::eInvalidInput);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(iso->value().resval.rint, 1);

    KoRxVariable* label = vars->addVariable(L"RXTESTLABEL", text, KoRxVariable::kReadOnly);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(vars->addVariable(L"rxtestlabel", text), nullptr);
    EXPECT_EQ(label->setValue(text), Kova::eIsWriteProtected);
    EXPECT_STREQ(label->value().resval.rstring, L"on");
    EXPECT_NE(label->value().resval.rstring, text.resval.rstring) << "the variable keeps its own copy";
    EXPECT_TRUE(vars->deleteVariable(L"RXTESTLABEL"));
    iso->removeReactor(&watch);
}

TEST(RxEventTest, DatabaseEventsReachReactorsStillAttached)
{
    kohost::KoHost::reset();
    // With other set, it detaches that reactor from inside the callback, so the reactor list
    // changes while the event is still going through it.
    struct Count : KoRxEventReactor {
        KoRxEvent* ev = nullptr;
        Count* other = nullptr;
        int built = 0, dying = 0;
        void databaseConstructed(KoDbDatabase*) override
        {
            ++built;
            if (other)
                ev->removeReactor(other);
        }
        void databaseToBeDestroyed(KoDbDatabase*) override { ++dying; }
    } first, second;
    KoRxEvent* ev = korxEvent();
    ASSERT_EQ(ev, KoRxEvent::cast(korxSysRegistry()->at(L"KoRxEvent")));
    first.ev = ev;
    first.other = &second;
    // Attached twice, yet called once a round. It also comes before second, so it can take second
    // out before its turn.
    ev->addReactor(&first);
    ev->addReactor(&first);
    ev->addReactor(&second);
    auto* db = reinterpret_cast<KoDbDatabase*>(&first);
    ev->fireDatabaseConstructed(db);
    ev->fireDatabaseToBeDestroyed(db);
    EXPECT_EQ(first.built, 1);
    EXPECT_EQ(first.dying, 1);
    EXPECT_EQ(second.built, 0) << "removed during the round";
    ev->removeReactor(&first);
}
