#include "core_fixture.h"

#include <memory>

namespace {

// Adds a block that references another drawing (resolved when xdb is given).
KoDbObjectId addXref(KoDbDatabase* host, const wchar_t* name, KoDbDatabase* xdb)
{
    KoDbObjectPointer<KoDbBlockTable> bt(host->blockTableId(), KoDb::kForWrite);
    auto* btr = new KoDbBlockTableRecord();
    btr->setName(name);
    btr->setPathName((std::wstring(L"/plans/") + name + L".dwg").c_str());
    btr->setXrefDatabase(xdb);
    KoDbObjectId id;
    EXPECT_EQ(bt->add(id, btr), Kova::eOk);
    btr->close();
    return id;
}

TEST_F(DbCore, ReferenceGraphHasTheHostFirstAndEveryReferencedDrawingOnce)
{
    KoDbDatabase site(true, true), plan(true, true), grid(true, true);
    KoDbObjectId siteBlock = addXref(db, L"Site", &site);
    addXref(db, L"Plan", &plan);
    addXref(&plan, L"Grid", &grid);
    addXref(&site, L"Grid", &grid); // the same drawing through two references
    addXref(db, L"Missing", nullptr);

    KoDbXrefGraph graph;
    ASSERT_EQ(kodbGetHostDwgXrefGraph(db, graph, false), Kova::eOk);
    ASSERT_EQ(graph.numNodes(), 4);
    KoDbXrefGraphNode* root = graph.rootNode();
    EXPECT_STREQ(root->name(), L"");
    EXPECT_TRUE(root->btrId().isNull());
    EXPECT_EQ(root->database(), db);
    EXPECT_EQ(root->xrefStatus(), KoDb::kXrfResolved);
    EXPECT_EQ(root->numOut(), 2);
    KoDbXrefGraphNode* g = graph.xrefNode(&grid);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->numIn(), 2);
    EXPECT_TRUE(g->isNested());
    EXPECT_FALSE(graph.xrefNode(L"site")->isNested());
    EXPECT_EQ(graph.xrefNode(siteBlock)->database(), &site);

    ASSERT_EQ(kodbGetHostDwgXrefGraph(db, graph, true), Kova::eOk);
    ASSERT_EQ(graph.numNodes(), 5);
    EXPECT_EQ(graph.xrefNode(L"Missing")->xrefStatus(), KoDb::kXrfFileNotFound);
    root = graph.rootNode();
    root->markAs(1);
    EXPECT_TRUE(root->isMarkedAs(1));
    graph.clearAllMarks(1);
    EXPECT_FALSE(root->isMarkedAs(1));
}

} // namespace
