#include "HostSession.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"

#include <gtest/gtest.h>

#include <filesystem>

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

} // namespace
