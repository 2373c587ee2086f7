// The input-context reactor of a document, and the editor-state events that reach the base
// library's notifications and grip colours.
#include "ReactSession.h"

#include "App/OxaBaseEditorReactor.h"
#include "App/OxaEdInputContextReactor.h"
#include "OxaAppEditorServicesGui.h"
#include "OxaGripManager.h"
#include "OxaNotificationMgr.h"
#include "Utils/OxauVariables.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdSysVars.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"
#include "gs/KoGsManager.h"
#include "gs/KoGsView.h"

#include <string>
#include <vector>

namespace {

class ReactInputTest : public ReactSession {
protected:
    OxaEdInputContextReactor* reactor() { return data()->inputContextReactor(); }
    // The keys the notification manager delivers for the drawing, in order.
    void listen(const wchar_t* key)
    {
        base->notificationMgr()->addListener(key, [this](KoDbDatabase* d, const std::wstring& k) {
            if (d == db())
                heard.push_back(k);
        });
    }
    std::vector<std::wstring> heard;
};

TEST_F(ReactInputTest, OnlyTheExactUndoKeywordMarksUndoing)
{
    ASSERT_NE(reactor(), nullptr);
    struct Case {
        int status;
        const wchar_t* keyword;
        bool undoing;
    };
    const Case cases[] = {
        {KoRes::kKeyword, L"Undo", true},
        {KoRes::kKeyword, L"undo", false},
        {KoRes::kNorm, L"Undo", false},
        {KoRes::kKeyword, nullptr, false},
    };
    for (const Case& c : cases) {
        const wchar_t* kw = c.keyword;
        reactor()->endGetPoint(c.status, KoGePoint3d(), kw);
        EXPECT_EQ(reactor()->isUndoing(), c.undoing) << c.status;
        EXPECT_EQ(data()->undoCommandActive(), c.undoing);
    }
}

TEST_F(ReactInputTest, TheObjectOptionCountsOnlyWithinTheCoordinateSystemCommand)
{
    const wchar_t* kw = L"OBject";
    reactor()->endGetKeyword(KoRes::kKeyword, kw);
    EXPECT_FALSE(data()->ucsObjectCommandActive());

    bool during = false;
    defineCommand(L"UCS", [&] {
        wchar_t answerKw[64] = {};
        koedInitGet(0, L"OBject World");
        koedGetKword(L"\nOption: ", answerKw, 64);
        during = data()->ucsObjectCommandActive();
        // The next keyword request starts afresh.
        reactor()->beginGetKeyword(L"", 0, L"");
        EXPECT_FALSE(data()->ucsObjectCommandActive());
    });
    answer({L"ob"});
    ASSERT_EQ(kohost::runCommandLine(L"UCS"), Kova::eOk);
    EXPECT_TRUE(during);
    EXPECT_FALSE(data()->ucsObjectCommandActive()) << "cleared at the command's end";
}

TEST_F(ReactInputTest, QueuedNotificationsWaitForTheIdleEditor)
{
    listen(L"OXATEST|QUEUED");
    base->notificationMgr()->sendChangeNotification(db(), L"OXATEST|QUEUED", true, true);
    EXPECT_TRUE(heard.empty());
    reactor()->beginQuiescentState();
    EXPECT_EQ(heard, std::vector<std::wstring>{L"OXATEST|QUEUED"});
}

TEST_F(ReactInputTest, ViewportAndLayoutChangesAreAnnounced)
{
    for (const wchar_t* key :
         {L"OXADISPLAY|CONFIGSETONOBJ", L"OXADBVARSDWGSETUP|DWGSCALE", L"OXADBVARSDWGSETUP|VPSCALE"})
        listen(key);
    OxaBaseEditorReactor* editor = hub->editorReactor();
    editor->sysVarChanged(L"CVPORT", false);
    EXPECT_TRUE(heard.empty()) << "a failed change announces nothing";
    editor->sysVarChanged(L"CVPORT", true);
    EXPECT_EQ(heard, std::vector<std::wstring>{L"OXADISPLAY|CONFIGSETONOBJ"});
    heard.clear();
    editor->sysVarChanged(L"cvport", true);
    EXPECT_TRUE(heard.empty()) << "names are compared exactly";
    editor->layoutSwitched(L"Layout1");
    EXPECT_EQ(heard, (std::vector<std::wstring>{L"OXADISPLAY|CONFIGSETONOBJ", L"OXADBVARSDWGSETUP|DWGSCALE",
                                                L"OXADBVARSDWGSETUP|VPSCALE"}));
}

TEST_F(ReactInputTest, GripColoursFollowTheirVariables)
{
    resbuf rb{};
    rb.restype = KoRt::kShort;
    rb.resval.rint = 5;
    ASSERT_EQ(koedSetVar(L"GRIPHOVER", &rb), KoRes::kNorm);
    EXPECT_EQ(base->gripManager()->hoverGripColor(), 5);
    rb.resval.rint = 6;
    ASSERT_EQ(koedSetVar(L"GRIPHOT", &rb), KoRes::kNorm);
    EXPECT_EQ(base->gripManager()->hotGripColor(), 6);
}

TEST_F(ReactInputTest, TheDynamicInputModeReachesTheEditingGui)
{
    OxaAppEditorServicesGui* gui = base->editorServicesGui();
    ASSERT_NE(gui, nullptr);
    resbuf rb{};
    rb.restype = KoRt::kShort;
    rb.resval.rint = 1;
    ASSERT_EQ(koedSetVar(L"DYNMODE", &rb), KoRes::kNorm);
    EXPECT_EQ(gui->dynamicInputMode(), 1);
    EXPECT_FALSE(gui->dimensionalInputOn());
    rb.resval.rint = -3;
    ASSERT_EQ(koedSetVar(L"DYNMODE", &rb), KoRes::kNorm);
    EXPECT_FALSE(gui->dimensionalInputOn()) << "switched off for a moment";
    rb.resval.rint = 2;
    ASSERT_EQ(koedSetVar(L"DYNMODE", &rb), KoRes::kNorm);
    EXPECT_TRUE(gui->dimensionalInputOn());
    // A refused change tells nobody: the value is read again only after a change.
    rb.resval.rint = 9;
    EXPECT_NE(koedSetVar(L"DYNMODE", &rb), KoRes::kNorm);
    EXPECT_EQ(gui->dynamicInputMode(), 2);
    // The host's own changes are heard as well.
    kohost::KoSysVarValue off;
    ASSERT_TRUE(kohost::sysvars().hostSet(L"DYNMODE", off));
    EXPECT_EQ(gui->dynamicInputMode(), 0);
    // A change reported as failed is not read: the module keeps what it had.
    koedEditor()->removeReactor(hub->editorReactor());
    kohost::KoSysVarValue two;
    two.i = 2;
    ASSERT_TRUE(kohost::sysvars().hostSet(L"DYNMODE", two));
    koedEditor()->addReactor(hub->editorReactor());
    hub->editorReactor()->sysVarChanged(L"DYNMODE", false);
    EXPECT_EQ(gui->dynamicInputMode(), 0);
    hub->editorReactor()->sysVarChanged(L"DYNMODE", true);
    EXPECT_EQ(gui->dynamicInputMode(), 2);
}

TEST_F(ReactInputTest, RenderExpressionsMarkTheDocumentUntilTheNextEnds)
{
    OxaBaseEditorReactor* editor = hub->editorReactor();
    editor->lispWillStart(L"(C:RENDER)");
    EXPECT_TRUE(editor->lispIsActive());
    KoGeVector3d dir;
    EXPECT_TRUE(data()->renderCommandActive(dir));
    EXPECT_NEAR(dir.z, 1.0, 1e-9) << "the view direction of the plan view";
    editor->lispEnded();
    EXPECT_FALSE(editor->lispIsActive());
    EXPECT_FALSE(data()->renderCommandActive(dir));
    editor->lispWillStart(L"(c:render)");
    EXPECT_FALSE(data()->renderCommandActive(dir)) << "exact comparison";
    editor->lispCancelled();
}

// Only a change of the normalised view direction makes the view drop its cached geometry.
TEST_F(ReactInputTest, TheViewRefreshesOnlyForARealChangeOfDirection)
{
    int cvport = 0;
    ASSERT_EQ(Oxau::getSysVar(L"CVPORT", cvport), Kova::eOk);
    KoGsView* view = kogsGetGsView(cvport, true);
    ASSERT_NE(view, nullptr);
    OxaBaseEditorReactor* editor = hub->editorReactor();

    // Nothing was cached before: the direction counts as changed.
    view->update();
    editor->sysVarChanged(L"VIEWDIR", true);
    EXPECT_FALSE(view->isValid());

    view->update();
    editor->sysVarWillChange(L"VIEWDIR");
    editor->sysVarChanged(L"VIEWDIR", true);
    EXPECT_TRUE(view->isValid()) << "the same direction";

    view->update();
    editor->sysVarWillChange(L"viewdir");
    editor->sysVarChanged(L"viewdir", true);
    EXPECT_TRUE(view->isValid()) << "names are compared exactly";
}

TEST_F(ReactInputTest, ThePickfirstSetIsNotRecordedWhileAnArrayRuns)
{
    answer({L"0,0", L"10,0", L""});
    ASSERT_EQ(kohost::runCommandLine(L"LINE"), Kova::eOk);
    kods_name ss = {0, 0};
    answer({L"ALL", L""});
    ASSERT_EQ(koedSSGet(nullptr, nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    defineCommand(L"ARRAY", [&] { ASSERT_EQ(koedSSSetFirst(ss, nullptr), KoRes::kNorm); });
    ASSERT_EQ(kohost::runCommandLine(L"ARRAY"), Kova::eOk);
    EXPECT_TRUE(data()->pickfirstIds().isEmpty());
    defineCommand(L"OXAPROBE", [&] { ASSERT_EQ(koedSSSetFirst(ss, nullptr), KoRes::kNorm); });
    koedSSSetFirst(nullptr, nullptr);
    ASSERT_EQ(kohost::runCommandLine(L"OXAPROBE"), Kova::eOk);
    EXPECT_EQ(data()->pickfirstIds().length(), 1);
    koedSSFree(ss);
}

} // namespace
