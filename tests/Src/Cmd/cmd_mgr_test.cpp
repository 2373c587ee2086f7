#include "cmd_fixture.h"
#include "model_menus.h"

#include "App/OxaCoreDll.h"
#include "App/OxaCoreServices.h"
#include "Utils/OxaUiDraftingTools.h"
#include "ap/KoApDocManager.h"
#include "db/entities/KoDbCircle.h"

#include <gtest/gtest.h>

namespace {

// A command object for chosen classes, with a menu and answers set by the test.
class FakeCmd : public OxaUiCmd {
public:
    FakeCmd(std::vector<KoRxClass*> classes, std::vector<ModelMenus::Spec> menu = {}, ModelMenus* menus = nullptr)
        : classes(std::move(classes)), menu(std::move(menu)), menus(menus)
    {
    }
    void worksWith(KoArray<KoRxClass*>& out) override
    {
        for (KoRxClass* c : classes)
            out.append(c);
    }
    CMenu* objectMenu(const KoRxClass* cls, const KoDbObjectIdArray&) override
    {
        menuAsked.push_back(cls);
        return menus && !menu.empty() ? menus->make(menu) : nullptr;
    }
    void processMenuForDisplay(CMenu*) override { ++shown; }
    bool onCmdMessage(unsigned int id) override
    {
        chosen.push_back(id);
        return true;
    }
    bool editObject(KoDbObject*, CWnd*, bool&) override
    {
        ++asked;
        return accept;
    }
    bool editObjects(const KoRxClass*, const KoDbObjectIdArray&, CWnd*, bool&) override
    {
        ++asked;
        return accept;
    }
    bool setByPicking(KoDbObject*, bool flag) override
    {
        pickFlags.push_back(flag);
        return flag ? acceptForced : accept;
    }
    Kova::ErrorStatus setToSample(KoDbObject*, KoDbDatabase*) override
    {
        ++asked;
        return sampleStatus;
    }
    bool onDraftingToolsCommand(OxaUiDraftingToolCmdParams&) override
    {
        ++asked;
        return accept;
    }
    bool onDraftingToolsCommandPrompt(int, const KoDbObjectIdArray&, bool&) override
    {
        ++asked;
        return accept;
    }

    std::vector<KoRxClass*> classes;
    std::vector<ModelMenus::Spec> menu;
    ModelMenus* menus;
    bool accept = false;
    bool acceptForced = false;
    Kova::ErrorStatus sampleStatus = Kova::eInvalidInput;
    int asked = 0;
    int shown = 0;
    std::vector<const KoRxClass*> menuAsked;
    std::vector<unsigned int> chosen;
    std::vector<bool> pickFlags;
};

class CmdMgrTest : public CmdSession {
protected:
    FakeCmd* add(std::vector<KoRxClass*> classes, std::vector<ModelMenus::Spec> menu = {})
    {
        auto* cmd = new FakeCmd(std::move(classes), std::move(menu), &menus);
        owned.emplace_back(cmd);
        mgr.addCommandToSystem(cmd);
        return cmd;
    }
    KoDbObjectIdArray lines(int n)
    {
        KoDbObjectIdArray ids;
        for (int i = 0; i < n; ++i)
            ids.append(addLine());
        return ids;
    }

    ModelMenus menus;
    OxaUiCmdMgr mgr;
    std::vector<std::unique_ptr<FakeCmd>> owned;
};

TEST_F(CmdMgrTest, ClassMapFollowsWhatCommandObjectsWorkWith)
{
    FakeCmd* both = add({KoDbEntity::desc(), KoDbLine::desc()});
    FakeCmd* line = add({KoDbLine::desc()});
    mgr.addCommandToSystem(both); // listed once per class

    std::vector<OxaUiCmd*> found;
    EXPECT_EQ(mgr.getCommandClasses(KoDbLine::desc(), found), Kova::eOk);
    EXPECT_EQ(found, (std::vector<OxaUiCmd*>{both, line}));
    found.clear();
    EXPECT_EQ(mgr.getCommandClasses(KoDbCircle::desc(), found), Kova::eInvalidInput);
    EXPECT_TRUE(found.empty());

    mgr.removeCommandFromSystem(both);
    mgr.removeCommandFromSystem(line);
    EXPECT_EQ(mgr.getCommandClasses(KoDbLine::desc(), found), Kova::eInvalidInput);
    EXPECT_EQ(mgr.getCommandClasses(KoDbEntity::desc(), found), Kova::eInvalidInput);
}

TEST_F(CmdMgrTest, ContextMenuListsParentItemsFirstAndRoutesChoicesBack)
{
    FakeCmd* entity = add({KoDbEntity::desc()}, {{1, L"Move"}, {2, L"Copy"}});
    FakeCmd* line = add({KoDbLine::desc()}, {{1, L"Trim"}});
    FakeCmd* quiet = add({KoDbLine::desc()});
    KoDbObjectIdArray ids = lines(1);

    CMenu* menu = mgr.buildPopUpMenu(KoDbLine::desc(), ids);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menus.texts(menu), (std::vector<std::wstring>{L"Move", L"Copy", L"-", L"Trim"}));
    EXPECT_EQ(menus.items(menu)[0].id, 12000u);
    EXPECT_EQ(menus.items(menu)[1].id, 12001u);
    EXPECT_EQ(menus.items(menu)[3].id, 12002u);
    EXPECT_EQ(entity->menuAsked, (std::vector<const KoRxClass*>{KoDbEntity::desc()}));
    EXPECT_EQ(line->menuAsked, (std::vector<const KoRxClass*>{KoDbLine::desc()}));
    EXPECT_EQ(quiet->shown, 1); // asked to look at the menu although it gave nothing

    EXPECT_TRUE(mgr.onCommand(12002));
    EXPECT_TRUE(mgr.onCommand(12001));
    EXPECT_EQ(line->chosen, std::vector<unsigned int>{1});
    EXPECT_EQ(entity->chosen, std::vector<unsigned int>{2});
    EXPECT_FALSE(mgr.onCommand(12003));
    // Identifiers are 16-bit: one that only truncates to an item is not that item.
    EXPECT_FALSE(mgr.onCommand(12000 + 0x10000));
    EXPECT_EQ(entity->chosen.size(), 1u);
    menus.destroy(menu);

    // Entity level only: no separator.
    menu = mgr.buildPopUpMenu(KoDbEntity::desc(), ids);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menus.texts(menu), (std::vector<std::wstring>{L"Move", L"Copy"}));
    menus.destroy(menu);
}

TEST_F(CmdMgrTest, NoContextMenuWhenNoCommandObjectGivesOne)
{
    add({KoDbLine::desc()});
    EXPECT_EQ(mgr.buildPopUpMenu(KoDbCircle::desc(), KoDbObjectIdArray()), nullptr);
    EXPECT_EQ(mgr.buildPopUpMenu(KoDbLine::desc(), KoDbObjectIdArray()), nullptr);
    EXPECT_EQ(mgr.buildPopUpMenu(nullptr, KoDbObjectIdArray()), nullptr);
}

TEST_F(CmdMgrTest, WeightsGroupItemsIntoOrderedSections)
{
    namespace W = OxaMenuWeightEx;
    FakeCmd* cmd = add({KoDbEntity::desc()}, {{1, L"Plain"},
                                              {2, L"B", W::make(2, 1)},
                                              {3, L"C", W::make(1, 3)},
                                              {4, L"D", W::make(1, 1)},
                                              {5, L"E", W::make(2, 0)},
                                              {6, L"Tail"}});
    CMenu* menu = mgr.buildPopUpMenu(KoDbLine::desc(), KoDbObjectIdArray());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menus.texts(menu), (std::vector<std::wstring>{L"Plain", L"Tail", L"-", L"D", L"C", L"-", L"E", L"B"}));
    // Moved items keep their identifiers and weights, so each still reaches its own item.
    std::vector<unsigned int> expectedSource = {1, 6, 0, 4, 3, 0, 5, 2};
    const auto& items = menus.items(menu);
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].flags & MF_SEPARATOR)
            continue;
        ASSERT_TRUE(mgr.onCommand(items[i].id)) << i;
        EXPECT_EQ(cmd->chosen.back(), expectedSource[i]) << i;
    }
    EXPECT_EQ(W::getWeight(menu, 3, true), W::make(1, 1));
    EXPECT_EQ(W::getWeight(menu, 7, true), W::make(2, 1));
    menus.destroy(menu);
}

TEST_F(CmdMgrTest, AppendingCopiesTextItemsAndSeparatorsOnly)
{
    CMenu* src = menus.make({{7, L"Rotate"}, {77, L"", 0, MF_SEPARATOR}, {8, L""}, {9, L"Scale", 0, MF_GRAYED}});
    CMenu* dst = menus.createPopup();
    FakeCmd cmd({});
    mgr.resetCommandMapping();
    mgr.appendMenu(dst, src, &cmd);
    const auto& items = menus.items(dst);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, 12000u);
    EXPECT_EQ(items[1].id, 77u);
    EXPECT_TRUE(items[1].flags & MF_SEPARATOR);
    EXPECT_EQ(items[2].id, 12001u);
    EXPECT_TRUE(items[2].flags & MF_GRAYED);
    ASSERT_NE(mgr.itemRecord(12001), nullptr);
    EXPECT_EQ(mgr.itemRecord(12001)->id, 9u);
    EXPECT_EQ(mgr.itemRecord(12001)->cmd, &cmd);

    mgr.resetCommandMapping();
    EXPECT_EQ(mgr.itemRecord(12000), nullptr);
    mgr.appendMenu(dst, src, &cmd);
    EXPECT_EQ(menus.items(dst)[3].id, 12000u); // numbering starts again
}

TEST_F(CmdMgrTest, RemovingAnItemByTheIdentifierItsObjectGaveIt)
{
    FakeCmd* first = add({KoDbEntity::desc()}, {{1, L"First one"}});
    FakeCmd* second = add({KoDbEntity::desc()}, {{1, L"Second one"}, {2, L"Other"}});
    CMenu* menu = mgr.buildPopUpMenu(KoDbEntity::desc(), KoDbObjectIdArray());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(mgr.removeMenuItem(menu, 1, MF_BYCOMMAND, second));
    EXPECT_EQ(menus.texts(menu), (std::vector<std::wstring>{L"First one", L"Other"}));
    EXPECT_FALSE(mgr.removeMenuItem(menu, 3, MF_BYCOMMAND, second));
    EXPECT_TRUE(mgr.removeMenuItem(menu, 1, MF_BYCOMMAND, first));
    EXPECT_TRUE(mgr.removeMenuItem(menu, 0, MF_BYPOSITION));
    EXPECT_TRUE(menus.items(menu).empty());
    menus.destroy(menu);
}

TEST_F(CmdMgrTest, ACommandObjectRemovesItsOwnItemThroughTheServicesHub)
{
    int handle = 0;
    ASSERT_EQ(DllMain(reinterpret_cast<HINSTANCE>(&handle), DLL_PROCESS_ATTACH, nullptr), TRUE);
    ASSERT_EQ(korxEntryPoint(KoRx::kInitAppMsg, &handle), KoRx::kRetOK);
    OxaUiCmdMgr* hubMgr = OxaCoreServices::service() ? OxaCoreServices::service()->cmdMgr() : nullptr;
    ASSERT_NE(hubMgr, nullptr);
    FakeCmd first({KoDbEntity::desc()}, {{1, L"First one"}}, &menus);
    FakeCmd second({KoDbEntity::desc()}, {{1, L"Second one"}}, &menus);
    hubMgr->addCommandToSystem(&first);
    hubMgr->addCommandToSystem(&second);
    CMenu* menu = hubMgr->buildPopUpMenu(KoDbEntity::desc(), KoDbObjectIdArray());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(second.removeMenuItem(menu, 1, MF_BYCOMMAND));
    EXPECT_EQ(menus.texts(menu), std::vector<std::wstring>{L"First one"});
    menus.destroy(menu);
    hubMgr->removeCommandFromSystem(&first);
    hubMgr->removeCommandFromSystem(&second);
    EXPECT_EQ(korxEntryPoint(KoRx::kUnloadAppMsg, &handle), KoRx::kRetOK);
    DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
}

TEST_F(CmdMgrTest, NumberingStopsBeforeTheIdentifiersWrap)
{
    std::vector<ModelMenus::Spec> many;
    const int room = 0x10000 - OxaUiCmdMgr::kFirstItemId; // 12000 .. 65535
    for (int i = 0; i < room + 2; ++i)
        many.push_back({static_cast<UINT>(i + 1), L"Item"});
    FakeCmd* cmd = add({KoDbEntity::desc()}, many);
    CMenu* menu = mgr.buildPopUpMenu(KoDbEntity::desc(), KoDbObjectIdArray());
    ASSERT_NE(menu, nullptr);
    const auto& items = menus.items(menu);
    ASSERT_EQ(items.size(), static_cast<size_t>(room));
    EXPECT_EQ(items.front().id, 12000u);
    EXPECT_EQ(items.back().id, 65535u);
    ASSERT_TRUE(mgr.onCommand(65535));
    EXPECT_EQ(cmd->chosen.back(), static_cast<unsigned int>(room));
    EXPECT_EQ(mgr.itemRecord(0), nullptr);
    menus.destroy(menu);
}

TEST_F(CmdMgrTest, AMenuThatUsedEveryIdentifierIsLeftInTheOrderItWasBuilt)
{
    // Sorting moves items through a fresh identifier; with none left nothing can move, and
    // the sort must give up rather than try the same move again and again.
    namespace W = OxaMenuWeightEx;
    std::vector<ModelMenus::Spec> many = {{1, L"Late", W::make(1, 3)}, {2, L"Early", W::make(1, 1)}};
    const int room = 0x10000 - OxaUiCmdMgr::kFirstItemId;
    for (int i = 2; i < room; ++i)
        many.push_back({static_cast<UINT>(i + 1), L"Item"});
    FakeCmd* cmd = add({KoDbEntity::desc()}, many);
    CMenu* menu = mgr.buildPopUpMenu(KoDbEntity::desc(), KoDbObjectIdArray());
    ASSERT_NE(menu, nullptr);
    const auto& items = menus.items(menu);
    ASSERT_EQ(items.size(), static_cast<size_t>(room));
    EXPECT_EQ(items[0].text, L"Late");
    EXPECT_EQ(items[1].text, L"Early");
    ASSERT_TRUE(mgr.onCommand(items[1].id));
    EXPECT_EQ(cmd->chosen.back(), 2u);
    ASSERT_TRUE(mgr.onCommand(items.back().id));
    EXPECT_EQ(cmd->chosen.back(), static_cast<unsigned int>(room));
    menus.destroy(menu);
}

TEST_F(CmdMgrTest, AMenuThatWillNotGiveUpItemsStillEndsAndRoutes)
{
    // Items cannot move where nothing can be removed: the steps must end, with every item
    // still leading to the object that gave it.
    struct StuckMenus : ModelMenus {
        BOOL remove(CMenu*, UINT, UINT) override { return FALSE; }
    } stuck;
    namespace W = OxaMenuWeightEx;
    FakeCmd cmd({KoDbEntity::desc()},
                {{1, L"Late", W::make(1, 3)}, {2, L"Early", W::make(1, 1)}, {3, L"Plain"}, {4, L"Other", W::make(2, 1)}},
                &stuck);
    mgr.addCommandToSystem(&cmd);
    CMenu* menu = mgr.buildPopUpMenu(KoDbEntity::desc(), KoDbObjectIdArray());
    ASSERT_NE(menu, nullptr);
    const std::vector<std::wstring> texts = stuck.texts(menu);
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(std::vector<std::wstring>(texts.begin(), texts.begin() + 4),
              (std::vector<std::wstring>{L"Late", L"Early", L"Plain", L"Other"}));
    for (const auto& item : stuck.items(menu)) {
        if (item.flags & MF_SEPARATOR)
            continue;
        ASSERT_TRUE(mgr.onCommand(item.id)) << item.id;
        EXPECT_EQ(item.text, (std::vector<std::wstring>{L"Late", L"Early", L"Plain", L"Other"})[cmd.chosen.back() - 1]);
    }

    CMenu* separators = stuck.make({{0, L"", 0, MF_SEPARATOR}, {0, L"", 0, MF_SEPARATOR}, {5, L"Kept"}});
    OxaUiCmdMgr::cleanupDuplicates(separators);
    EXPECT_EQ(stuck.texts(separators), (std::vector<std::wstring>{L"-", L"-", L"Kept"}));
    mgr.removeCommandFromSystem(&cmd);
    OxaUiCmdMenuOps::setCurrent(&menus);
}

TEST_F(CmdMgrTest, PlatformMenusGiveNoItemsToCopy)
{
    OxaUiCmdMenuOps::setCurrent(nullptr);
    struct PlatformCmd : OxaUiCmd {
        CMenu* objectMenu(const KoRxClass*, const KoDbObjectIdArray&) override
        {
            auto* m = new CMenu;
            m->CreatePopupMenu();
            m->AppendMenu(MF_STRING, 5, L"Edit");
            return m;
        }
    } cmd;
    mgr.addCommandToSystem(&cmd);
    CMenu* menu = mgr.buildPopUpMenu(KoDbLine::desc(), KoDbObjectIdArray());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(mgr.itemRecord(12000), nullptr);
    EXPECT_FALSE(mgr.onCommand(12000));
    delete menu;
    mgr.removeCommandFromSystem(&cmd);
    OxaUiCmdMenuOps::setCurrent(&menus);
}

TEST_F(CmdMgrTest, ObjectRequestsWalkUpTheClassesToTheFirstTaker)
{
    FakeCmd* entity = add({KoDbEntity::desc()});
    FakeCmd* lineA = add({KoDbLine::desc()});
    FakeCmd* lineB = add({KoDbLine::desc()});
    KoDbLine obj;
    bool flag = false;

    EXPECT_FALSE(mgr.editObject(&obj, nullptr, flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(lineA->asked + lineB->asked + entity->asked, 3);

    lineA->accept = lineB->accept = true;
    EXPECT_TRUE(mgr.editObject(&obj, nullptr, flag));
    EXPECT_EQ(lineA->asked, 2);
    EXPECT_EQ(lineB->asked, 1); // the first taker ends the walk
    EXPECT_EQ(entity->asked, 1);

    lineA->accept = lineB->accept = false;
    entity->accept = true;
    KoDbObjectIdArray ids = lines(2);
    EXPECT_TRUE(mgr.editObjects(KoDbLine::desc(), ids, nullptr, flag, true));
    EXPECT_EQ(entity->asked, 2);
}

TEST_F(CmdMgrTest, EditsOfObjectsFromSeveralDrawingsAreRefused)
{
    FakeCmd* cmd = add({KoDbEntity::desc()});
    cmd->accept = true;
    KoDbObjectIdArray ids = lines(1);
    KoDbDatabase other;
    KoDbObjectId foreign;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(other.modelSpaceId(), KoDb::kForWrite);
        auto* line = new KoDbLine();
        ASSERT_EQ(ms->appendKoDbEntity(foreign, line), Kova::eOk);
        line->close();
    }
    ids.append(foreign);
    bool flag = false;
    EXPECT_FALSE(mgr.editObjects(KoDbLine::desc(), ids, nullptr, flag, false));
    EXPECT_FALSE(mgr.editObjectsModeless(KoDbLine::desc(), ids, nullptr, flag));
    EXPECT_FALSE(mgr.endModelessObjectEdit(KoDbLine::desc(), ids));
    EXPECT_FALSE(mgr.modelessEditCanceled(KoDbLine::desc(), ids));
    EXPECT_EQ(cmd->asked, 0);
}

TEST_F(CmdMgrTest, EditingObjectsOfOneDrawingCanMakeItsDocumentCurrent)
{
    FakeCmd* cmd = add({KoDbEntity::desc()});
    cmd->accept = true;
    KoApDocument* first = doc();
    KoDbObjectIdArray ids = lines(1);
    KoApDocManager* docs = kodocManager();
    ASSERT_EQ(docs->appContextNewDocument(L""), Kova::eOk);
    ASSERT_NE(docs->curDocument(), first);
    bool flag = false;
    EXPECT_TRUE(mgr.editObjects(KoDbLine::desc(), ids, nullptr, flag, true));
    EXPECT_EQ(docs->curDocument(), first);
    EXPECT_EQ(cmd->asked, 1);

    // A drawing without a document cannot be made current: the edit is refused.
    KoDbDatabase loose;
    KoDbObjectIdArray looseIds;
    looseIds.append(loose.modelSpaceId());
    EXPECT_FALSE(mgr.editObjects(KoDbLine::desc(), looseIds, nullptr, flag, true));
    EXPECT_TRUE(mgr.editObjects(KoDbLine::desc(), looseIds, nullptr, flag, false));
    EXPECT_EQ(cmd->asked, 2);
}

TEST_F(CmdMgrTest, SampleAndPickingAnswers)
{
    KoDbLine obj;
    EXPECT_EQ(mgr.setToSample(&obj, db()), static_cast<Kova::ErrorStatus>(1)); // nobody asked

    FakeCmd* line = add({KoDbLine::desc()});
    FakeCmd* entity = add({KoDbEntity::desc()});
    line->sampleStatus = Kova::eKeyNotFound;
    entity->sampleStatus = Kova::eNotApplicable;
    EXPECT_EQ(mgr.setToSample(&obj, db()), Kova::eNotApplicable); // the last status
    entity->sampleStatus = Kova::eOk;
    EXPECT_EQ(mgr.setToSample(&obj, db()), Kova::eOk);

    struct Case {
        bool accept, acceptForced, flag, result;
        std::vector<bool> lineFlags;
        size_t entityAsks;
    } cases[] = {
        {true, false, false, true, {false}, 0},
        {false, true, false, false, {false, true}, 0}, // taken only when forced: ends unhandled
        {false, false, false, false, {false, true}, 2},
    };
    for (const Case& c : cases) {
        line->pickFlags.clear();
        entity->pickFlags.clear();
        line->accept = c.accept;
        line->acceptForced = c.acceptForced;
        EXPECT_EQ(mgr.setByPicking(&obj, c.flag), c.result);
        EXPECT_EQ(line->pickFlags, c.lineFlags);
        EXPECT_EQ(entity->pickFlags.size(), c.entityAsks);
    }
}

TEST_F(CmdMgrTest, DraftingToolsAskEachCommandObjectOnce)
{
    FakeCmd* both = add({KoDbLine::desc(), KoDbCircle::desc()});
    FakeCmd* circle = add({KoDbCircle::desc()});
    KoDbObjectIdArray ids = lines(1);
    {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db()->modelSpaceId(), KoDb::kForWrite);
        auto* c = new KoDbCircle();
        KoDbObjectId id;
        ASSERT_EQ(ms->appendKoDbEntity(id, c), Kova::eOk);
        c->close();
        ids.append(id);
    }
    OxaUiDraftingToolCmdParams params(ids, KoDbObjectIdArray(), OxaUiDraftingTools::LineworkCommandType{});
    EXPECT_FALSE(mgr.onDraftingToolsCommand(params));
    EXPECT_EQ(both->asked, 1);
    EXPECT_EQ(circle->asked, 1);
    circle->accept = true;
    EXPECT_TRUE(mgr.onDraftingToolsCommand(params));

    // The prompt form asks the command objects of every core-kind application.
    auto* owned = new FakeCmd({});
    owned->accept = true;
    app->addCommandClass(owned);
    bool flag = false;
    EXPECT_TRUE(mgr.onDraftingToolsCommandPrompt(1, ids, flag));
    EXPECT_EQ(owned->asked, 1);
}

TEST(StyleToCommandMap, FirstFunctionStaysAndUnmappedClassesAreRefused)
{
    static int runs[2];
    auto& map = COxaUiMapStyleToCmdMgr::instance();
    KoRxClass* cls = reinterpret_cast<KoRxClass*>(&runs); // the map only compares classes
    EXPECT_EQ(map.addCommand(cls, [] { ++runs[0]; }), Kova::eOk);
    EXPECT_EQ(map.addCommand(cls, [] { ++runs[1]; }), Kova::eDuplicateClassEntry);
    EXPECT_EQ(map.runCommand(cls), Kova::eOk);
    EXPECT_EQ(runs[0], 1);
    EXPECT_EQ(runs[1], 0);
    EXPECT_EQ(map.removeCommand(cls), Kova::eOk);
    EXPECT_EQ(map.removeCommand(cls), Kova::eOk);
    EXPECT_EQ(map.runCommand(cls), Kova::eKeyNotFound);
    EXPECT_EQ(&COxaUiMapStyleToCmdMgr::instance(), &map);
}

} // namespace

namespace {

TEST(MenuImages, NoImageIsKeptAndTheCallerKeepsItsIcon)
{
    OxaUiCmdMenuImages images;
    HICON icon = CreateIcon(nullptr, 16, 16, 1, 32, nullptr, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(images.addImage(12000, icon, true));
    int w = 0, h = 0;
    EXPECT_TRUE(kohost::iconSize(icon, w, h)); // not destroyed
    EXPECT_EQ(images.count(), 0);
    EXPECT_EQ(images.image(5), nullptr);
    EXPECT_FALSE(images.removeImage(5, true));
    EXPECT_FALSE(images.destroyImage(nullptr));
    OxaUiCmdMenuImages other;
    images.append(other);
    EXPECT_EQ(images.count(), 0);
    DestroyIcon(icon);
}

} // namespace
