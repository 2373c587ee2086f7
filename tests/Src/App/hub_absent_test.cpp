// What a sibling module gets from the module's services while the services hub is not running:
// before the first start, and after the module ended and refused to start again in the same
// process. Every call answers with a status; none may reach through the missing hub.
#include "AppSession.h"

#include "App/OxaCoreServices.h"
#include "Keying/OxaLayerKeyAPI.h"
#include "Keying/SnapShot.h"
#include "OxaRmCString.h"
#include "Prompt/OxaUiPrString.h"

namespace {

class HubAbsentTest : public AppSession {
protected:
    void expectStatusesWithoutHub()
    {
        ASSERT_EQ(OxaCoreServices::service(), nullptr);
        EXPECT_EQ(OxaCoreServices::registerNonOECommands(), Kova::eInvalidInput);
        // A sibling application built on the module's application base registers its commands
        // through the hub's command manager.
        EXPECT_EQ(app()->registerCommands(), Kova::eInvalidInput);
        EXPECT_EQ(app()->registerDelayedCommands(), Kova::eInvalidInput);

        KoArray<KoString> sheets;
        EXPECT_EQ(getLayerSnapshotNames(sheets), Kova::eOk);
        EXPECT_EQ(sheets.length(), 0);
        EXPECT_EQ(restoreLayerSnapshot(L"Plan"), Kova::eInvalidKey);

        OxaLayerKeyAPI keys(db(), true);
        OxaRmCString layer;
        EXPECT_EQ(keys.generateLayerName(L"WALL", layer), Kova::eInvalidInput);
        EXPECT_EQ(keys.updateOverrideMenuStatus(), 0);

        // The prompts need no hub.
        answer({L"Hall"});
        OxaUiPrString name(L"Name", false);
        EXPECT_EQ(name.go(), OxaUiPr::eOk);
        EXPECT_EQ(name.value().str(), L"Hall");
    }
};

TEST_F(HubAbsentTest, BeforeTheFirstStart)
{
    expectStatusesWithoutHub();
}

TEST_F(HubAbsentTest, AfterTheModuleRefusedToStartAgain)
{
    ASSERT_EQ(start(), KoRx::kRetOK);
    end();
    ASSERT_EQ(start(), KoRx::kRetError);
    expectStatusesWithoutHub();
}

} // namespace
