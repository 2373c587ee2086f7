// The module's object context menu.
#include "AppSession.h"
#include "../Cmd/model_menus.h"

#include "Cmd/OxaEdUiContext.h"
#include "Cmd/OxaUiCmd.h"
#include "db/KoDbEntity.h"
#include "osx/CMenu.h"
#include "rx/KoRxSystem.h"

namespace {

// Offers a two-item menu for every class and counts the menus it handed out.
class MenuCmd : public OxaUiCmd {
public:
    // Makes a fresh menu on the heap for each call and keeps no pointer to it, so whoever receives
    // the menu is responsible for it. The counter goes up first and lets a test see whether this
    // object was asked at all.
    CMenu* objectMenu(const KoRxClass*, const KoDbObjectIdArray&) override
    {
        ++made;
        auto* menu = new CMenu();
        menu->CreatePopupMenu();
        menu->AppendMenu(MF_STRING, 7, L"First");
        menu->AppendMenu(MF_STRING, 8, L"Second");
        return menu;
    }
    int made = 0;
};

class ContextMenuTest : public AppSession {};

TEST_F(ContextMenuTest, TheRuntimeClassIsMadeOnlyOnRequest)
{
    ASSERT_EQ(start(), KoRx::kRetOK);
    // Starting the module does not register this class. It enters the dictionary through the
    // explicit rxInit() call, so desc() and cast() are used only after that.
    EXPECT_FALSE(korxClassDictionary()->has(L"OxaEdUiContext"));
    OxaEdUiContext::rxInit();
    KoRxClass* cls = OxaEdUiContext::desc();
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->isDerivedFrom(KoEdUIContext::desc()));
    EXPECT_EQ(cls->proxyFlags(), 1);
    // The object made by the class belongs to the caller, so the smart pointer deletes it even
    // when a later check fails.
    std::unique_ptr<KoRxObject> made(cls->create());
    ASSERT_NE(OxaEdUiContext::cast(made.get()), nullptr);
    EXPECT_EQ(made->isA(), cls);
}

TEST_F(ContextMenuTest, NoNativeMenuReachesTheHostOnThisPlatform)
{
    ASSERT_EQ(start(), KoRx::kRetOK);
    OxaEdUiContext* context = app()->contextMenu();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->getMenuContext(KoDbEntity::desc(), KoDbObjectIdArray()), nullptr);

    // The context's own builder asks only its first command object, and only for a real class.
    MenuCmd first, second;
    // The list holds plain pointers to two local objects, while the context belongs to the
    // application and outlives this test body. They must be taken out again before the function
    // returns.
    context->commandObjects().push_back(&first);
    context->commandObjects().push_back(&second);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    context->buildPopUpMenu(nullptr, menu, KoDbObjectIdArray());
    // A class as general as KoRxObject is treated like a null class: no command object is asked,
    // and the count stays at 0 after both calls.
    context->buildPopUpMenu(KoRxObject::desc(), menu, KoDbObjectIdArray());
    EXPECT_EQ(first.made, 0);
    context->buildPopUpMenu(KoDbEntity::desc(), menu, KoDbObjectIdArray());
    EXPECT_EQ(first.made, 1);
    EXPECT_EQ(second.made, 0);
    // The platform menu cannot be read back, so nothing is copied or numbered.
    EXPECT_TRUE(context->commandMap().empty());
    // Still the first number of the range, because numbers are used up per copied item and not per
    // menu requested.
    EXPECT_EQ(context->nextMenuId(), 12000);
    // Without this the application's context would keep two dangling pointers when the local
    // command objects go out of scope.
    context->commandObjects().clear();
}

TEST_F(ContextMenuTest, TheOwnBuilderRenumbersTextedItemsAndKeepsSeparators)
{
    ASSERT_EQ(start(), KoRx::kRetOK);
    ModelMenus menus;
    // A context of its own, not the application's, so its command map is empty and its numbering
    // starts fresh.
    OxaEdUiContext context;
    MenuCmd cmd;
    // One item for each case: 41 has text and becomes 12000, 42 has none and is dropped, 43 is a
    // separator and is copied as it is, 44 has text and becomes 12001.
    CMenu* source = menus.make({{41, L"Walls"}, {42, L""}, {43, L"", 0, MF_SEPARATOR}, {44, L"Doors"}});
    CMenu* destination = menus.createPopup();
    context.appendMenu(destination, source, &cmd);

    const auto& items = menus.items(destination);
    ASSERT_EQ(items.size(), 3u); // the untexted non-separator is dropped
    EXPECT_EQ(items[0].id, 12000u);
    EXPECT_EQ(items[0].text, L"Walls");
    EXPECT_TRUE(items[1].flags & MF_SEPARATOR);
    EXPECT_EQ(items[1].id, 43u); // a separator keeps its own identifier
    EXPECT_EQ(items[2].id, 12001u);
    // The map leads from the new number back to the source number and its command object, so a
    // choice of 12001 can be passed on as 44. The separator gets no entry, hence two entries for
    // three items.
    ASSERT_EQ(context.commandMap().size(), 2u);
    EXPECT_EQ(context.commandMap().at(12001).sourceId, 44u);
    EXPECT_EQ(context.commandMap().at(12001).cmd, &cmd);
    EXPECT_EQ(context.nextMenuId(), 12002);

    context.resetCommandMapping();
    EXPECT_TRUE(context.commandMap().empty());
    CMenu* again = menus.createPopup();
    context.appendMenu(again, source, &cmd);
    // The reset also sets the counter back. Without that, the first item here would get 12002.
    EXPECT_EQ(menus.items(again)[0].id, 12000u);
}

} // namespace
