// The module's object context menu.
#include "AppSession.h"

#include "Cmd/OxaEdUiContext.h"
#include "Cmd/OxaUiCmd.h"
#include "db/KoDbEntity.h"
#include "osx/CMenu.h"
#include "rx/KoRxSystem.h"

namespace {

// Offers a two-item menu for every class and counts the menus it handed out.
class MenuCmd : public OxaUiCmd {
public:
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
    EXPECT_FALSE(korxClassDictionary()->has(L"OxaEdUiContext"));
    OxaEdUiContext::rxInit();
    KoRxClass* cls = OxaEdUiContext::desc();
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->isDerivedFrom(KoEdUIContext::desc()));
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
    context->commandObjects().push_back(&first);
    context->commandObjects().push_back(&second);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    context->buildPopUpMenu(nullptr, menu, KoDbObjectIdArray());
    context->buildPopUpMenu(KoRxObject::desc(), menu, KoDbObjectIdArray());
    EXPECT_EQ(first.made, 0);
    context->buildPopUpMenu(KoDbEntity::desc(), menu, KoDbObjectIdArray());
    EXPECT_EQ(first.made, 1);
    EXPECT_EQ(second.made, 0);
    // The platform menu cannot be read back, so nothing is copied or numbered.
    EXPECT_TRUE(context->commandMap().empty());
    EXPECT_EQ(context->nextMenuId(), 12000);
    context->commandObjects().clear();
}

} // namespace
