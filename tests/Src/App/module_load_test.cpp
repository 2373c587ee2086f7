// The module as the host sees it: a library loaded through the dynamic linker.
#include "App/OxaCoreApp.h"
#include "HostSession.h"
#include "KoText.h"
#include "OxaAppDictionary.h"
#include "OxaAppEditorServices.h"
#include "OxaBaseServices.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbEntity.h"
#include "OxaImpLayerKeyStyle.h"
#include "OxaRmStrings.h"
#include "Utils/LispImp.h"
#include "db/KoDbEntity.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdConstrBarVisibilityPE.h"
#include "ed/KoEdScript.h"
#include "ed/KoEdUIContext.h"
#include "rx/KoRxDynamicLinker.h"
#include "rx/KoRxSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Loads the built module through the host's linker and checks what it publishes, such as its
// application, services, command group, menu and script functions, and that these are gone after
// the unload. The module locks itself when it starts, so the tests that load it finish with
// unlockApplication and then unloadModule; without the first the second is refused. One test
// drives LispImp directly, without loading the library, to see the functions defined and
// undefined.
class ModuleLoadTest : public HostSession {};

TEST_F(ModuleLoadTest, LoadsFromTheBuildAndUnloadLeavesNothingRegistered)
{
    const std::filesystem::path file(OXACORE_MODULE);
    // The path has to lie in the build's lib directory, so that a library from elsewhere is not
    // tested by mistake.
    ASSERT_EQ(file.parent_path(), std::filesystem::path(OXA_BINARY_DIR) / "lib");
    const std::wstring path = kohost::fromUtf8(file.string());
    KoRxDynamicLinker* linker = korxDynamicLinker();
    // Nothing may be registered yet; otherwise the checks after the load would pass on what was
    // there before it.
    ASSERT_EQ(OxaAppDictionary::getApp(L"OxaCore70"), nullptr);
    ASSERT_EQ(OxaBaseServices::service(), nullptr);

    ASSERT_TRUE(linker->loadModule(path.c_str()));
    HMODULE module = GetModuleHandleW(path.c_str());
    ASSERT_NE(module, nullptr);

    // Attaching made the one application; the start message reached it.
    OxaAppNol* app = OxaAppDictionary::getApp(L"OxaCore70");
    ASSERT_NE(app, nullptr);
    EXPECT_STREQ(app->displayName(), L"OxaCore");
    EXPECT_TRUE(app->isStarted());
    EXPECT_EQ(app->kovaAppPtr(), linker->appIdOf(L"OxaCore"));
    EXPECT_EQ(app->moduleHandle(), module);
    ASSERT_NE(app->isA(), nullptr);
    EXPECT_STREQ(app->isA()->name(), L"OxaCoreApp");
    EXPECT_TRUE(app->isKindOf(OxaAppNol::desc()));
    EXPECT_NE(OxaBaseServices::service(), nullptr);
    // Its services hub and editor services are published; its object menu is offered.
    KoRxDictionary* services = korxServiceDictionary();
    EXPECT_TRUE(services->has(L"OxaCoreServices"));
    EXPECT_TRUE(services->has(OxaAppEditorServices::serviceName()));
    EXPECT_EQ(kohost::objectContextMenusFor(KoDbEntity::desc()).size(), 1u);
    // The group names are read anew on each call, so the same lambda serves before and after the
    // unload.
    auto hasGroup = [] {
        const std::vector<std::wstring> groups = koedCommandStack()->groupNames();
        return std::find(groups.begin(), groups.end(), L"OxaCore70") != groups.end();
    };
    EXPECT_TRUE(hasGroup());

    // The exported globals are the module's own.
    auto* thisApp = reinterpret_cast<OxaCoreApp**>(GetProcAddress(module, "ThisApp"));
    // GetProcAddress gives the address of the exported variable, not its value, hence the extra
    // level of pointer: *thisApp is the application and *handle the module handle.
    auto* handle = reinterpret_cast<HINSTANCE*>(GetProcAddress(module, "_hdllInstance"));
    FARPROC entry = GetProcAddress(module, "korxEntryPoint");
    ASSERT_TRUE(thisApp && handle && entry);
    EXPECT_EQ(static_cast<OxaAppNol*>(*thisApp), app);
    EXPECT_EQ(*handle, module);
    // An address inside the library must lead back to its own handle.
    EXPECT_EQ(Mac_GetCurrentModule(reinterpret_cast<const void*>(entry)), module);
    auto explodeType =
        reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "activeExplodeType")));
    ASSERT_NE(explodeType, nullptr);
    (*thisApp)->setExplodeType(3);
    // The 3 set through ThisApp comes back through the exported function, so both reach the same
    // application object. It is set back to 0 afterwards.
    EXPECT_EQ(explodeType(), 3);
    (*thisApp)->setExplodeType(0);
    EXPECT_NE(GetProcAddress(module, "promptForClosedBoundaryExt"), nullptr) << "sibling modules link against it";

    // Its messages are compiled in.
    const std::wstring* component = OxaRm::findString(L"OxaCore70", 12280);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(app->getComponentName().str(), *component);
    EXPECT_FALSE(component->empty());

    // It locked itself when it started: only an unlocked module unloads.
    void* appId = linker->appIdOf(L"OxaCore");
    EXPECT_TRUE(linker->isAppLocked(appId));
    EXPECT_FALSE(linker->unloadModule(L"OxaCore"));
    EXPECT_TRUE(linker->isApplicationLoaded(L"OxaCore"));
    ASSERT_TRUE(linker->unlockApplication(appId));
    ASSERT_TRUE(linker->unloadModule(L"OxaCore"));
    EXPECT_FALSE(linker->isApplicationLoaded(L"OxaCore"));
    EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr);
    EXPECT_EQ(OxaAppDictionary::getApp(L"OxaCore70"), nullptr);
    EXPECT_TRUE(OxaAppDictionary::getApps().empty());
    EXPECT_FALSE(korxClassDictionary()->has(L"OxaCoreApp"));
    EXPECT_FALSE(OxaRm::isModuleRegistered(L"OxaCore70"));
    EXPECT_EQ(OxaBaseServices::service(), nullptr);
    // services was fetched before the unload and is still used here, so the dictionary has to
    // belong to the host and not to the module.
    EXPECT_FALSE(services->has(L"OxaCoreServices"));
    EXPECT_FALSE(services->has(OxaAppEditorServices::serviceName()));
    EXPECT_TRUE(kohost::objectContextMenusFor(KoDbEntity::desc()).empty());
    EXPECT_FALSE(hasGroup());
}

TEST_F(ModuleLoadTest, ItsScriptFunctionsLiveInTheDocumentWhileItRuns)
{
    KoRxDynamicLinker* linker = korxDynamicLinker();
    const std::wstring path = kohost::fromUtf8(OXACORE_MODULE);
    ASSERT_TRUE(linker->loadModule(path.c_str()));

    std::wstring error;
    // With no display configuration in the drawing the function answers nil and no error.
    resbuf* result = kohost::evaluateScript(L"(OxaDisplayConfigCurrent)", error);
    EXPECT_TRUE(error.empty()) << kohost::toUtf8(error);
    EXPECT_EQ(kohost::scriptValueText(result), L"nil");
    // Each result chain is released before the variable takes the next one; without that the
    // earlier buffers would leak.
    koutRelRb(result);
    // With display configurations the current viewport's is named.
    ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db()), Kova::eOk);
    OxaDictDispRepConfig configs(db(), true);
    KoDbObjectId standard;
    ASSERT_EQ(configs.getAt(L"Standard", standard), Kova::eOk);
    result = kohost::evaluateScript(L"(OxaDisplayConfigCurrent)", error);
    EXPECT_TRUE(error.empty()) << kohost::toUtf8(error);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->restype, KoRt::kListBegin) << kohost::toUtf8(kohost::scriptValueText(result));
    // The expected chain is list begin, entity name, string, so both following nodes must exist
    // before their values are read.
    ASSERT_TRUE(result->rbnext && result->rbnext->rbnext);
    EXPECT_EQ(result->rbnext->restype, KoRt::kEName);
    KoDbObjectId named;
    ASSERT_EQ(kodbGetObjectId(named, result->rbnext->resval.rlname), Kova::eOk);
    EXPECT_EQ(named, standard);
    EXPECT_STREQ(result->rbnext->rbnext->resval.rstring, L"Standard");
    koutRelRb(result);
    // A wrong argument is ignored.
    result = kohost::evaluateScript(L"(wuv_endcheckin_message \"x\")", error);
    EXPECT_TRUE(error.empty()) << kohost::toUtf8(error);
    koutRelRb(result);

    ASSERT_TRUE(linker->unlockApplication(linker->appIdOf(L"OxaCore")));
    ASSERT_TRUE(linker->unloadModule(L"OxaCore"));
}

TEST_F(ModuleLoadTest, UnloadingTheFunctionsUndefinesThemInTheDocument)
{
    LispImp lisp;
    std::wstring error;
    // An undefined function shows up as an error text, so an empty text counts as defined. The
    // text is cleared first so that a failure of an earlier expression is not taken for this one.
    auto defined = [&error](const wchar_t* expr) {
        error.clear();
        koutRelRb(kohost::evaluateScript(expr, error));
        return error.empty();
    };
    EXPECT_FALSE(defined(L"(OxaDisplayConfigCurrent)"));
    EXPECT_EQ(lisp.loadFunc(), 1);
    EXPECT_TRUE(defined(L"(OxaDisplayConfigCurrent)"));
    EXPECT_TRUE(defined(L"(wuv_endcheckin_message 5)"));
    EXPECT_EQ(lisp.unloadFunc(), 1);
    EXPECT_FALSE(defined(L"(OxaDisplayConfigCurrent)"));
    EXPECT_FALSE(defined(L"(wuv_endcheckin_message 5)"));
}

TEST_F(ModuleLoadTest, LoadsAgainAfterAnUnloadAndLeavesNothingInstalled)
{
    KoRxDynamicLinker* linker = korxDynamicLinker();
    const std::wstring path = kohost::fromUtf8(OXACORE_MODULE);
    // The second round starts from whatever the first unload left, so a service or extension that
    // is not made again on load fails here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(linker->loadModule(path.c_str()));
        OxaAppNol* app = OxaAppDictionary::getApp(L"OxaCore70");
        ASSERT_NE(app, nullptr);
        EXPECT_TRUE(app->isStarted()) << "the services hub was made again";
        EXPECT_TRUE(korxServiceDictionary()->has(L"OxaCoreServices"));
        EXPECT_NE(OxaImpLayerKeyStyle::initKeyingFunction(), nullptr);
        EXPECT_NE(OxaDbEntity::desc()->getX(koedConstrBarVisibilityPE::desc()), nullptr);
        ASSERT_TRUE(linker->unlockApplication(linker->appIdOf(L"OxaCore")));
        ASSERT_TRUE(linker->unloadModule(L"OxaCore"));
        // A function pointer or protocol extension left after the unload would point into code
        // that is no longer mapped.
        EXPECT_EQ(OxaImpLayerKeyStyle::initKeyingFunction(), nullptr);
        EXPECT_EQ(OxaDbEntity::desc()->getX(koedConstrBarVisibilityPE::desc()), nullptr);
        EXPECT_FALSE(korxServiceDictionary()->has(L"OxaCoreServices"));
    }
}

} // namespace
