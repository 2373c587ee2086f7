// Attach, messages and detach, driven through the module's entries directly.
#include "App/OxaCoreApp.h"
#include "App/OxaCoreDll.h"
#include "HostSession.h"
#include "KoText.h"
#include "OxaAppDictionary.h"
#include "rx/KoRxSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Calls DllMain, korxEntryPoint and the initialize and shutdown functions directly, and checks the
// state they share: ThisApp, _hdllInstance, the OxaCoreDll record and the application dictionary.
// Attaching with a handle creates the application, the init message starts it, the unload message
// ends it, and detaching removes it. TearDown detaches once more before the host session ends, so
// that a test that stops early leaves no application to the next one.
class DllMainTest : public HostSession {
protected:
    void TearDown() override
    {
        DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
        HostSession::TearDown();
    }
    // Any non-null address serves as a handle; the decorators follow _hdllInstance.
    HINSTANCE handle() { return reinterpret_cast<HINSTANCE>(&m_anchor); }

    // _hdllInstance is not checked here because its value depends on the path: a detach with an
    // application clears it, one without an application keeps it.
    void expectDetached()
    {
        EXPECT_EQ(ThisApp, nullptr);
        EXPECT_EQ(GetOxaCoreApp(), nullptr);
        EXPECT_EQ(OxaCoreApp::getApp(), nullptr);
        EXPECT_EQ(OxaCoreDll.bInitialized, FALSE);
        EXPECT_EQ(OxaCoreDll.hModule, nullptr);
        EXPECT_EQ(OxaCoreDll.hResource, nullptr);
        EXPECT_EQ(OxaAppDictionary::getApp(L"OxaCore70"), nullptr);
        EXPECT_EQ(activeExplodeType(), 0);
    }

private:
    int m_anchor = 0;
};

TEST_F(DllMainTest, AttachWithoutAHandleCreatesNothing)
{
    EXPECT_EQ(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr), FALSE);
    EXPECT_EQ(_hdllInstance, nullptr);
    expectDetached();
    // Without an application the entry point answers with an error, even to the init message.
    EXPECT_EQ(korxEntryPoint(KoRx::kInitAppMsg, this), KoRx::kRetError);
}

TEST_F(DllMainTest, AttachStartEndDetach)
{
    ASSERT_EQ(DllMain(handle(), DLL_PROCESS_ATTACH, nullptr), TRUE);
    ASSERT_NE(ThisApp, nullptr);
    OxaCoreApp* app = ThisApp;
    EXPECT_EQ(_hdllInstance, handle());
    EXPECT_EQ(OxaCoreDll.bInitialized, TRUE);
    EXPECT_EQ(OxaCoreDll.hModule, handle());
    EXPECT_EQ(OxaCoreDll.hResource, nullptr);
    EXPECT_EQ(GetOxaCoreApp(), app);
    EXPECT_EQ(OxaCoreApp::getApp(), app);
    EXPECT_EQ(OxaAppDictionary::getApp(L"OxaCore70"), app);
    EXPECT_STREQ(GetOxaCoreAppName(), L"OxaCore70");
    EXPECT_EQ(app->explodeType(), 0);
    EXPECT_EQ(&app->extensionModule(), &OxaCoreDll);

    // Thread attach and detach change nothing.
    for (DWORD reason : {DLL_THREAD_ATTACH, DLL_THREAD_DETACH}) {
        EXPECT_EQ(DllMain(handle(), reason, nullptr), TRUE) << reason;
        EXPECT_EQ(ThisApp, app);
        EXPECT_EQ(_hdllInstance, handle());
        EXPECT_EQ(OxaCoreDll.bInitialized, TRUE);
        EXPECT_EQ(OxaCoreDll.hModule, handle());
    }

    // The messages go to the base entry point, which starts and ends the application.
    int appId = 0;
    // The address of appId stands for the host's application pointer. kovaAppPtr must return the
    // same address, so the variable has to live until the unload message.
    ASSERT_EQ(korxEntryPoint(KoRx::kInitAppMsg, &appId), KoRx::kRetOK);
    EXPECT_TRUE(app->isStarted());
    EXPECT_EQ(app->kovaAppPtr(), &appId);
    // The class is in the dictionary only between the init and unload messages; the same lookup
    // fails below.
    ASSERT_TRUE(korxClassDictionary()->has(L"OxaCoreApp"));
    EXPECT_EQ(app->isA(), OxaCoreApp::desc());
    EXPECT_EQ(OxaCoreApp::cast(app), app);
    // The class descriptor is a runtime object too, but not an OxaCoreApp, so the cast gives null.
    EXPECT_EQ(OxaCoreApp::cast(OxaCoreApp::desc()), nullptr);
    EXPECT_EQ(korxEntryPoint(KoRx::kUnloadAppMsg, &appId), KoRx::kRetOK);
    EXPECT_FALSE(app->isStarted());
    EXPECT_FALSE(korxClassDictionary()->has(L"OxaCoreApp"));

    // A value other than 0 lets expectDetached show that the active explode type went away with
    // the application.
    app->setExplodeType(2);
    EXPECT_EQ(activeExplodeType(), 2);

    EXPECT_EQ(DllMain(handle(), DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(_hdllInstance, nullptr);
    expectDetached();
    EXPECT_EQ(korxEntryPoint(KoRx::kLoadDwgMsg, doc()), KoRx::kRetError);

    // A detach without an application only clears the extension record.
    _hdllInstance = handle();
    // The record is filled by hand while ThisApp is null, to reach the detach path that has no
    // application to end.
    OxaCoreDll.bInitialized = TRUE;
    OxaCoreDll.hModule = handle();
    EXPECT_EQ(DllMain(handle(), DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(_hdllInstance, handle());
    expectDetached();
}

TEST_F(DllMainTest, RepeatedInitializeMakesAFurtherApplication)
{
    ASSERT_EQ(OxaUiBaseInitialize(), TRUE);
    OxaCoreApp* first = ThisApp;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(_hdllInstance, nullptr);
    // No handle is passed in this way of starting, so the expected one is looked up from the
    // address of a function inside the module.
    EXPECT_EQ(_hdllInstance, Mac_GetCurrentModule(reinterpret_cast<const void*>(&OxaUiBaseInitialize)));
    ASSERT_EQ(OxaUiBaseInitialize(), TRUE);
    // The first application is still alive, so the second cannot share its address. Both stay in
    // the dictionary, hence the size of 2.
    EXPECT_NE(ThisApp, first);
    EXPECT_NE(ThisApp, nullptr);
    EXPECT_EQ(OxaAppDictionary::getApps().size(), 2u);

    // Shutting down ends only the application in ThisApp. The lookup by name then finds the first
    // one, which is still registered.
    EXPECT_EQ(OxaUiBaseShutDown(), TRUE);
    EXPECT_EQ(ThisApp, nullptr);
    EXPECT_EQ(OxaAppDictionary::getApp(L"OxaCore70"), first);
    // The earlier one is no longer the module's; only its owner here can end it.
    delete first;
    expectDetached();
    EXPECT_TRUE(OxaAppDictionary::getApps().empty());
}

// Throwing leaves rxInit at the point of the abort and brings control back to the test, with the
// message as the exception's text.
[[noreturn]] void throwingAbort(const wchar_t* message)
{
    throw std::runtime_error(kohost::toUtf8(message));
}

TEST_F(DllMainTest, AnotherClassUnderTheNameStopsTheHost)
{
    // The parent class is registered first, so that the descriptor of OxaCoreApp can be derived
    // from it.
    OxaAppHul::rxInit();
    OxaCoreApp::rxInit();
    KoRxClass* own = OxaCoreApp::desc();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->isDerivedFrom(OxaAppHul::desc()));
    EXPECT_TRUE(own->isDerivedFrom(OxaAppNol::desc()));
    OxaCoreApp::rxInit(); // again: nothing changes
    EXPECT_EQ(OxaCoreApp::desc(), own);

    // Another class takes the name (kept apart from the first, so that it cannot reuse its address).
    std::unique_ptr<KoRxObject> removed(korxClassDictionary()->remove(L"OxaCoreApp"));
    ASSERT_EQ(removed.get(), own);
    // The new descriptor has the same name but a different parent and address, so rxInit finds a
    // class that is not its own.
    KoRxClass* intruder = newKoRxClass(L"OxaCoreApp", L"KoRxObject");
    ASSERT_NE(intruder, nullptr);
    ASSERT_NE(intruder, own);
    kohost::setAbortHandler(&throwingAbort);
    try {
        OxaCoreApp::rxInit();
        // Reached only if rxInit returned normally, which would mean the mismatch went unnoticed.
        ADD_FAILURE() << "the host was not stopped";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Class mismatch");
    }
}

} // namespace
