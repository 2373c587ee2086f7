/*
 * Registers menus against classes and for the application as a whole, then reads the host's lists
 * back to see which menus apply. A lookup for a class gathers its own menu and those of its base
 * classes, while default menus sit in a separate list.
 */
#include "HostSession.h"

#include "ed/KoEdUIContext.h"
#include "kodb.h"

namespace {

// The overrides do nothing because the test compares only the addresses of the menus.
struct Menu : KoEdUIContext {
    void* getMenuContext(const KoRxClass*, const KoDbObjectIdArray&) override { return nullptr; }
    void onCommand(unsigned) override {}
};

using ContextMenus = HostSession;

TEST_F(ContextMenus, ObjectMenusFollowTheClassTree)
{
    Menu forRecords, forLayers, app;
    EXPECT_TRUE(koedAddObjectContextMenu(KoDbSymbolTableRecord::desc(), &forRecords, nullptr));
    EXPECT_TRUE(koedAddObjectContextMenu(KoDbLayerTableRecord::desc(), &forLayers, nullptr));
    EXPECT_FALSE(koedAddObjectContextMenu(KoDbLayerTableRecord::desc(), &forLayers, nullptr));
    // The nearest class comes first: the layer record's own menu, then the one inherited from the
    // symbol table record.
    EXPECT_EQ(kohost::objectContextMenusFor(KoDbLayerTableRecord::desc()),
              (std::vector<KoEdUIContext*>{&forLayers, &forRecords}));
    EXPECT_TRUE(kohost::objectContextMenusFor(KoDbDatabase::desc()).empty());
    EXPECT_TRUE(koedRemoveObjectContextMenu(KoDbSymbolTableRecord::desc(), &forRecords));
    EXPECT_FALSE(koedRemoveObjectContextMenu(KoDbSymbolTableRecord::desc(), &forRecords));
    EXPECT_EQ(kohost::objectContextMenusFor(KoDbLayerTableRecord::desc()), (std::vector<KoEdUIContext*>{&forLayers}));

    EXPECT_TRUE(koedAddDefaultContextMenu(&app, nullptr, L"App"));
    EXPECT_FALSE(koedAddDefaultContextMenu(&app, nullptr, L"App"));
    EXPECT_EQ(kohost::defaultContextMenus(), (std::vector<KoEdUIContext*>{&app}));
    EXPECT_TRUE(koedRemoveDefaultContextMenu(&app));
    EXPECT_STREQ(KoEdUIContext::desc()->name(), L"KoEdUiContext");
}

} // namespace
