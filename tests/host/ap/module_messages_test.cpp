#include "HostSession.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbHostApplicationServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

class ModuleMessages : public HostSession {};

size_t count(const std::wstring& text, const std::wstring& what)
{
    size_t n = 0;
    for (size_t p = text.find(what); p != std::wstring::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

TEST_F(ModuleMessages, AModuleHearsOfOpenDocumentsAndOfThoseThatComeAndGo)
{
    const std::filesystem::path module = std::filesystem::path(OXA_BINARY_DIR) / "lib" / "libapp_test_module.so";
    ASSERT_TRUE(std::filesystem::exists(module)) << module;
    ASSERT_TRUE(loadModule(kohost::fromUtf8(module.string())));
    // Loaded with one document open: told of it right after its start.
    EXPECT_NE(log().find(L"[appmod init]"), std::wstring::npos);
    EXPECT_LT(log().find(L"[appmod init]"), log().find(L"[appmod drawing]"));
    EXPECT_EQ(count(log(), L"[appmod drawing]"), 1u);

    ASSERT_EQ(kodocManager()->appContextNewDocument(nullptr), Kova::eOk);
    EXPECT_EQ(count(log(), L"[appmod drawing]"), 2u);
    ASSERT_EQ(kodocManager()->closeDocument(curDoc()), Kova::eOk);
    EXPECT_EQ(count(log(), L"[appmod drawing-end]"), 1u);
}

// A module that throws as it hears of a drawing that comes or goes, which it hears with that drawing's
// document current, leaves the document that was current before current again.
TEST_F(ModuleMessages, AModuleThatThrowsAsItHearsOfADrawingLeavesTheCurrentDocumentCurrent)
{
    const std::filesystem::path module = std::filesystem::path(OXA_BINARY_DIR) / "lib" / "libapp_test_module.so";
    ASSERT_TRUE(loadModule(kohost::fromUtf8(module.string())));
    KoApDocManager* dm = kodocManager();
    KoApDocument* first = curDoc();
    ASSERT_EQ(dm->appContextNewDocument(nullptr), Kova::eOk);
    KoApDocument* second = curDoc();
    ASSERT_NE(second, first);
    ASSERT_EQ(dm->setCurDocument(first), Kova::eOk);
    setenv("APPTEST_THROW_AT_DRAWING", "1", 1);
    EXPECT_THROW(dm->appContextNewDocument(nullptr), std::runtime_error);
    EXPECT_EQ(curDoc(), first);
    EXPECT_EQ(kodbHostApplicationServices()->workingDatabase(), first->database());
    EXPECT_THROW(dm->closeDocument(second), std::runtime_error);
    unsetenv("APPTEST_THROW_AT_DRAWING");
    EXPECT_EQ(curDoc(), first);
    EXPECT_EQ(kodbHostApplicationServices()->workingDatabase(), first->database());
    ASSERT_TRUE(dm->isOpen(second)); // the close cut short closes when asked again
    EXPECT_EQ(dm->closeDocument(second), Kova::eOk);
    EXPECT_FALSE(dm->isOpen(second));
}

} // namespace
