// The display-configuration popup of the current viewport: what it lists and checks, and where
// the choice goes (the drawing's default on the model tab, the chosen viewports in a layout).
#include "CmdSession.h"

#include "OxaBaseServices.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDispRepMgr.h"
#include "OxaRmStrings.h"
#include "OxaStrObjIdList.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbLayout.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdInput.h"

namespace {

// Runs the OxaDisplayManagerConfigsSelection command with scripted answers, then checks the popup
// text it printed and the configuration ids stored afterwards. SetUp fills configs from the
// drawing's standard configurations, and its order gives the menu order: index 0 is position 1. In
// a layout two more positions follow, count() + 1 for no configuration of its own and count() + 2
// for *VARIES*. The viewport tests call layoutWith first and pass the ids it returns to the
// command as picks.
class ConfigMenuTest : public CmdSession {
protected:
    void SetUp() override
    {
        CmdSession::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would use a session that is not ready.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db()), Kova::eOk);
        ASSERT_EQ(OxaDictDispRepConfig(db(), true).getRecordList(configs), Kova::eOk);
        // The tests use indices 0 to 2 and position 3 directly, so they need at least three
        // configurations.
        ASSERT_GE(configs.count(), 3);
    }
    OxaDispRepMgr* mgr() { return OxaBaseServices::service()->dispRepMgr(db()); }
    // The status is ignored: a null id is the answer for a viewport without a configuration of its
    // own.
    KoDbObjectId own(KoDbObjectId vp)
    {
        KoDbObjectId c;
        mgr()->getViewConfigId(vp, c);
        return c;
    }
    // The drawing's paper layout, current, with n floating viewports; in paper space.
    std::vector<KoDbObjectId> layoutWith(int n)
    {
        const KoDbObjectId block = db()->paperSpaceId();
        std::wstring name;
        {
            // The record and the layout are open only inside this block. The name is copied so
            // that it outlasts them when the layout is made current.
            KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
            KoDbObjectPointer<KoDbLayout> layout(rec->getLayoutId(), KoDb::kForRead);
            const wchar_t* text = nullptr;
            layout->getLayoutName(text);
            name = text;
        }
        EXPECT_EQ(kodbLayoutManager()->setCurrentLayout(name.c_str(), db()), Kova::eOk);
        // The layout's first viewport is its paper-space one.
        std::vector<KoDbObjectId> made;
        {
            KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
            for (KoDbObjectId id : rec->entityIds())
                if (id.objectClass() && id.objectClass()->isDerivedFrom(KoDbViewport::desc()))
                    made.push_back(id);
        }
        // The paper-space viewport counts too, so the loop stops at n + 1 entries. With n = 2 and
        // one viewport found, it adds two, centred at x = 15 and x = 25; at 8 units wide they do
        // not overlap.
        while (static_cast<int>(made.size()) <= n) {
            auto* v = new KoDbViewport;
            v->setDatabaseDefaults(db());
            v->setCenterPoint(KoGePoint3d(5 + 10 * static_cast<double>(made.size()), 5, 0));
            v->setWidth(8);
            v->setHeight(8);
            made.push_back(add(v, block));
            KoDbObjectPointer<KoDbViewport> on(made.back(), KoDb::kForWrite);
            on->setOn();
        }
        // Callers get floating viewports only, so vps[0] is the first of those.
        made.erase(made.begin());
        koedCommand(KoRt::kStr, L"_PSPACE", 0);
        return made;
    }
    // CVPORT is 1 while paper space is active. If the variable cannot be read the result stays -1,
    // which matches no viewport.
    int cvport()
    {
        int v = -1;
        Oxau::getSysVar(L"CVPORT", v);
        return v;
    }
    // The item line the popup shows at a position.
    bool listed(int position, const std::wstring& text, bool checked)
    {
        // The closing newline makes the whole name match, and the count of 1 rules out repeats. A
        // checked second item reads "  2. [x] Name", so the unchecked form does not match it.
        return count(L"  " + std::to_wstring(position) + L". " + (checked ? L"[x] " : L"") + text + L"\n") == 1;
    }
    OxaStrObjIdList configs;
};

TEST_F(ConfigMenuTest, TheModelTabChoosesTheDrawingsDefault)
{
    const KoDbObjectId before = mgr()->defaultViewConfigId();
    // Counted from 1 like the menu, so 0 means the default was not found in the list.
    int defaultAt = 0;
    for (int i = 0; i < configs.count(); ++i)
        if (configs.idAt(i) == before)
            defaultAt = i + 1;
    ASSERT_GT(defaultAt, 0);
    const int other = defaultAt == 1 ? 2 : 1;
    ASSERT_EQ(run(L"OxaDisplayManagerConfigsSelection", {std::to_wstring(other)}), Kova::eOk);
    // The popup was printed before the choice took effect, so the check mark is still on the old
    // default.
    for (int i = 0; i < configs.count(); ++i)
        EXPECT_TRUE(listed(i + 1, configs.nameAt(i), i + 1 == defaultAt)) << i;
    EXPECT_EQ(count(L"  " + std::to_wstring(configs.count() + 1) + L". "), 0) << "names only";
    EXPECT_EQ(mgr()->defaultViewConfigId(), configs.idAt(other - 1));
}

TEST_F(ConfigMenuTest, ItemIdsSkipTheModulesMessageNumbers)
{
    // Collects the first three numbers from 11926 upwards that have no string in the module. If
    // 11927 had one, they would be 11926, 11928 and 11929. The last one belongs to the third
    // configuration, index 2.
    std::vector<unsigned int> ids;
    for (unsigned int id = 11926; ids.size() < 3; ++id)
        if (!OxaRm::findString(L"OxaCore70", id))
            ids.push_back(id);
    ASSERT_EQ(run(L"OxaDisplayManagerConfigsSelection", {L"~dialog " + std::to_wstring(ids[2])}), Kova::eOk);
    EXPECT_EQ(mgr()->defaultViewConfigId(), configs.idAt(2));
}

TEST_F(ConfigMenuTest, ViewportsOfDifferentConfigurationsShowTheVariesItem)
{
    const auto vps = layoutWith(2);
    ASSERT_EQ(mgr()->setViewConfigId(vps[0], configs.idAt(0)), Kova::eOk);
    ASSERT_EQ(mgr()->setViewConfigId(vps[1], configs.idAt(1)), Kova::eOk);
    const int last = configs.count() + 2;
    // The empty answer ends the picking and the next one chooses the item. Choosing *VARIES* must
    // leave both viewports as they were.
    ASSERT_EQ(run(L"OxaDisplayManagerConfigsSelection", {pick(vps[0]), pick(vps[1]), L"", std::to_wstring(last)}),
              Kova::eOk);
    EXPECT_TRUE(listed(last, L"*VARIES*", true));
    EXPECT_EQ(count(L"[x]"), 1);
    EXPECT_EQ(own(vps[0]), configs.idAt(0));
    EXPECT_EQ(own(vps[1]), configs.idAt(1));

    // One configuration for both: paper space is active again afterwards.
    ASSERT_EQ(run(L"OxaDisplayManagerConfigsSelection", {pick(vps[0]), pick(vps[1]), L"", L"3"}), Kova::eOk);
    EXPECT_EQ(own(vps[0]), configs.idAt(2));
    EXPECT_EQ(own(vps[1]), configs.idAt(2));
    EXPECT_EQ(cvport(), 1);
}

TEST_F(ConfigMenuTest, NoConfigurationOfItsOwnForOneViewportKeepsItsModelSpace)
{
    const auto vps = layoutWith(2);
    ASSERT_EQ(mgr()->setViewConfigId(vps[1], configs.idAt(1)), Kova::eOk);
    const int none = configs.count() + 1;
    const std::wstring noneText = *OxaRm::findString(L"OxaCore70", 11894);
    ASSERT_EQ(run(L"OxaDisplayManagerConfigsSelection", {pick(vps[1]), L"", std::to_wstring(none)}), Kova::eOk);
    EXPECT_TRUE(listed(2, configs.nameAt(1), true));
    EXPECT_TRUE(listed(none, noneText, false));
    EXPECT_TRUE(own(vps[1]).isNull());
    KoDbObjectPointer<KoDbViewport> vp(vps[1], KoDb::kForRead);
    // With a single viewport picked, CVPORT is that viewport's own number instead of 1.
    EXPECT_EQ(cvport(), vp->number());
}

TEST_F(ConfigMenuTest, ACancelledViewportQuestionShowsNoMenu)
{
    const auto vps = layoutWith(1);
    ASSERT_EQ(mgr()->setViewConfigId(vps[0], configs.idAt(1)), Kova::eOk);
    // The returned status is not checked; what counts is that no menu was printed and the
    // configuration stayed.
    run(L"OxaDisplayManagerConfigsSelection", {L"^C"});
    EXPECT_EQ(count(L"Choose an item"), 0);
    EXPECT_EQ(own(vps[0]), configs.idAt(1));
}

} // namespace
