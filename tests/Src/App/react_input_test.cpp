// The input-context reactor of a document, and the editor-state events that reach the base
// library's notifications and grip colours.
#include "ReactSession.h"

#include "App/OxaBaseEditorReactor.h"
#include "App/OxaEdInputContextReactor.h"
#include "OxaAppEditorServicesGui.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaDbWall.h"
#include "OxaGripManager.h"
#include "OxaNotificationMgr.h"
#include "Utils/OxauVariables.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdSysVars.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"
#include "db/KoDbAnnotationScale.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"
#include "gs/KoGsManager.h"
#include "gs/KoGsModel.h"
#include "gs/KoGsView.h"

#include <memory>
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

// The objects the drawing's graphics model is told were modified.
struct ModifiedObjects : KoGsModelReactor {
    std::vector<KoDbObjectId> ids;
    bool onModified(KoGsModel*, KoGiDrawable* modified, KoGiDrawable*) override
    {
        if (auto* obj = dynamic_cast<KoDbObject*>(modified))
            ids.push_back(obj->objectId());
        return true;
    }
};

TEST_F(ReactInputTest, TheAnnouncementsChangeTheDrawing)
{
    // Another current viewport: the add-on objects are shown again, in its configuration.
    const KoDbObjectId wall =
        appendEntity(db()->modelSpaceId(), new OxaDbWall(KoGePoint3d(0, 0, 0), KoGePoint3d(4, 0, 0), 0.2, 2.5));
    appendEntity(db()->modelSpaceId(), new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    KoGsModel* model = kogsGetGsManager()->modelOf(db(), true);
    ModifiedObjects seen;
    model->addModelReactor(&seen);
    hub->editorReactor()->sysVarChanged(L"CVPORT", true);
    EXPECT_EQ(seen.ids, std::vector<KoDbObjectId>{wall}) << "the add-on objects, and only those";
    model->removeModelReactor(&seen);

    // A new annotation scale becomes the drawing scale of the setup, which the drawing takes
    // again when it is opened.
    {
        OxaDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
        ASSERT_EQ(setup->setDwgScale(1), Kova::eOk);
        setup->close();
    }
    resbuf rb{};
    rb.restype = KoRt::kStr;
    rb.resval.rstring = const_cast<wchar_t*>(L"1:50");
    ASSERT_EQ(koedSetVar(L"CANNOSCALE", &rb), KoRes::kNorm);
    {
        KoDbObjectPointer<OxaDbVarsDwgSetup> setup(OxaDbVarsDwgSetup::find(db()), KoDb::kForRead);
        ASSERT_EQ(setup.openStatus(), Kova::eOk);
        EXPECT_EQ(setup->dwgScale(), 50);
    }
    bool changed = true;
    ASSERT_EQ(OxaDbVarsDwgSetup::syncDwgScale(db(), changed), Kova::eOk);
    EXPECT_FALSE(changed);
    std::unique_ptr<KoDbAnnotationScale> current(db()->cannoscale());
    ASSERT_TRUE(current);
    std::wstring name;
    current->getName(name);
    EXPECT_EQ(name, L"1:50");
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
