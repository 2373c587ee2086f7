// The loaded module finds its task-dialog templates among the resources installed with it.
#include "HostSession.h"
#include "KoText.h"
#include "osx/OxaUiTaskDialog.h"
#include "rx/KoRxDynamicLinker.h"
#include "win/KoWinModule.h"

#include <filesystem>

namespace {

using ModuleTemplates = HostSession;

// Loaded by a name relative to the working folder, which then changes.
TEST_F(ModuleTemplates, TheLoadedModuleResolvesTemplatesBesideItsFolder)
{
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(OXA_BINARY_DIR));
    const std::wstring path = kohost::fromUtf8("./" + std::filesystem::relative(OXACORE_MODULE).string());
    KoRxDynamicLinker* linker = korxDynamicLinker();
    ASSERT_TRUE(linker->loadModule(path.c_str()));
    HMODULE module = GetModuleHandleW(path.c_str());
    ASSERT_NE(module, nullptr);
    // The module's own copy of the function, not the one linked into this program.
    decltype(&OxaGetTemplateFilePath) resolve = reinterpret_cast<decltype(&OxaGetTemplateFilePath)>(
        reinterpret_cast<void*>(GetProcAddress(module, "_Z22OxaGetTemplateFilePathB5cxx11PKw")));
    ASSERT_NE(resolve, nullptr);
    ASSERT_NE(reinterpret_cast<void*>(resolve), reinterpret_cast<void*>(&OxaGetTemplateFilePath));

    std::filesystem::current_path("/");
    const std::filesystem::path found(kohost::toUtf8(resolve(L"/OxaUiWindows;component/TaskDialogs.xaml")));
    EXPECT_EQ(found, std::filesystem::path(OXACORE_MODULE).parent_path().parent_path() / "share" / "OxaCore" /
                         "TaskDialogs.xaml");
    EXPECT_TRUE(std::filesystem::is_regular_file(found));
    EXPECT_EQ(kohost::fromUtf8(found.string()), OxaGetTemplateFilePath(L"TaskDialogs.xaml"))
        << "a program linked with the module finds the same file";

    std::filesystem::current_path(OXA_BINARY_DIR);
    ASSERT_TRUE(linker->unlockApplication(linker->appIdOf(L"OxaCore")));
    ASSERT_TRUE(linker->unloadModule(L"OxaCore"));
    std::filesystem::current_path(started);
}

} // namespace
