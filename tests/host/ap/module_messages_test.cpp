#include "HostSession.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "ed/KoEditor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

std::vector<KoApDocument*> openDocuments()
{
    std::vector<KoApDocument*> docs;
    std::unique_ptr<KoApDocumentIterator> it(kodocManager()->newKoApDocumentIterator());
    for (; !it->done(); it->step())
        docs.push_back(it->document());
    return docs;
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
    // The making cut short is taken back: no document is left open that no one was given; an open
    // of a file so cut short ends as failed.
    EXPECT_EQ(openDocuments(), (std::vector<KoApDocument*>{first, second}));
    struct Opens : KoEditorReactor {
        std::vector<std::wstring> seen;
        void beginDwgOpen(const wchar_t*) override { seen.push_back(L"begin open"); }
        void endDwgOpen(const wchar_t*, KoDbDatabase* db) override { seen.push_back(db ? L"end open" : L"open failed"); }
    } opens;
    const std::wstring plan = kohost::fromUtf8((home() / "plan.dwg").string());
    ASSERT_EQ(first->database()->saveAs(plan.c_str()), Kova::eOk);
    koedEditor()->addReactor(&opens);
    EXPECT_THROW(dm->appContextOpenDocument(plan.c_str()), std::runtime_error);
    koedEditor()->removeReactor(&opens);
    EXPECT_EQ(opens.seen, (std::vector<std::wstring>{L"begin open", L"open failed"}));
    EXPECT_EQ(openDocuments(), (std::vector<KoApDocument*>{first, second}));
    EXPECT_THROW(dm->closeDocument(second), std::runtime_error);
    unsetenv("APPTEST_THROW_AT_DRAWING");
    EXPECT_EQ(curDoc(), first);
    EXPECT_EQ(kodbHostApplicationServices()->workingDatabase(), first->database());
    ASSERT_TRUE(dm->isOpen(second)); // the close cut short closes when asked again
    EXPECT_EQ(dm->closeDocument(second), Kova::eOk);
    EXPECT_FALSE(dm->isOpen(second));
}

// A module loaded while documents are open hears of each of them once, also when it closes or opens
// one as it hears: the walk over the open documents was upset by it, skipping one and telling
// of freed memory.
class ModuleLoadedAmongDocuments : public HostSession, public ::testing::WithParamInterface<const char*> {};

TEST_P(ModuleLoadedAmongDocuments, HearsOfEachOpenOneOnceAlsoWhenItClosesOrOpensOne)
{
    const std::filesystem::path module = std::filesystem::path(OXA_BINARY_DIR) / "lib" / "libapp_test_module.so";
    const std::string act = GetParam();
    KoApDocManager* dm = kodocManager();
    // Four: a fifth outgrows the list's room.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(dm->appContextNewDocument(nullptr), Kova::eOk);
    const std::vector<KoApDocument*> open = openDocuments();
    std::vector<std::wstring> titles;
    for (KoApDocument* doc : open)
        titles.push_back(doc->docTitle());
    ASSERT_EQ(open.size(), 4u);
    setenv("APPTEST_NAME_DRAWINGS", "1", 1);
    setenv("APPTEST_AT_DRAWING", act.c_str(), 1);
    const bool loaded = loadModule(kohost::fromUtf8(module.string()));
    unsetenv("APPTEST_NAME_DRAWINGS");
    unsetenv("APPTEST_AT_DRAWING");
    ASSERT_TRUE(loaded);
    for (const std::wstring& title : titles)
        EXPECT_EQ(count(log(), L"[appmod of " + title + L"]"), 1u) << kohost::toUtf8(title);
    EXPECT_EQ(count(log(), L"[appmod of nothing]"), 0u);
    if (act == "close") {
        // Held open while the module heard of it, it closes after.
        EXPECT_FALSE(dm->isOpen(open.front()));
        EXPECT_TRUE(dm->isOpen(open[1]) && dm->isOpen(open[2]) && dm->isOpen(open[3]));
    } else {
        EXPECT_EQ(openDocuments().size(), open.size() + 1);
        for (KoApDocument* doc : open)
            EXPECT_TRUE(dm->isOpen(doc));
    }
}

INSTANTIATE_TEST_SUITE_P(Acts, ModuleLoadedAmongDocuments, ::testing::Values("close", "new"));

} // namespace
