// The graphics events keep the drawing's shared geometry up to date, and live previews are
// refused while add-on objects are selected.
#include "ReactSession.h"

#include "App/OxaDatabaseDataOxaCore.h"
#include "OxaDbWall.h"
#include "OxaGiDrawableManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdLivePreview.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"
#include "gs/KoGsManager.h"

namespace {

class ReactGeomShareTest : public ReactSession {
protected:
    void SetUp() override
    {
        ReactSession::SetUp();
        if (HasFatalFailure())
            return;
        wall = appendEntity(db()->modelSpaceId(), new OxaDbWall({0, 0, 0}, {5, 0, 0}, 0.3, 3));
        line = appendEntity(db()->modelSpaceId(), new KoDbLine({0, 2, 0}, {5, 2, 0}));
        mgr = base->drawableMgr(db());
        ASSERT_NE(mgr, nullptr);
    }
    // A view of the viewport number that shows the drawing's model space.
    KoGsView* showDrawing(int viewportNumber)
    {
        KoGsClientViewInfo info;
        info.viewportId = viewportNumber;
        KoGsView* view = kogsGetGsManager()->gsKernel()->createView(&info);
        KoDbObjectPointer<KoDbBlockTableRecord> space(db()->modelSpaceId(), KoDb::kForRead);
        view->add(space.object(), db()->gsModel());
        return view;
    }
    template <class T> void touch(const KoDbObjectId& id)
    {
        KoDbObjectPointer<T> open(id, KoDb::kForWrite);
        open->setColorIndex(3);
    }
    void select(const KoDbObjectIdArray& ids)
    {
        kods_name ss = {0, 0};
        koedSSAdd(nullptr, nullptr, ss);
        for (const KoDbObjectId& id : ids) {
            kods_name e;
            ASSERT_EQ(kodbGetKodsName(e, id), Kova::eOk);
            koedSSAdd(e, ss, ss);
        }
        koedSSSetFirst(ss, nullptr);
        koedSSFree(ss);
    }

    KoDbObjectId wall, line;
    OxaGiDrawableManager* mgr = nullptr;
};

TEST_F(ReactGeomShareTest, ADrawingGetsItsModelReactorWithItsFirstSceneRootOnly)
{
    OxaDatabaseDataOxaCore* core = hub->getDatabaseData(db());
    touch<OxaDbWall>(wall);
    appendEntity(db()->modelSpaceId(), new KoDbLine({0, 0, 0}, {1, 1, 0}));
    EXPECT_EQ(core->geometryShareModelReactor(), nullptr) << "changes alone give no reactor";
    KoGsView* view = showDrawing(2);
    EXPECT_NE(core->geometryShareModelReactor(), nullptr);
    kogsGetGsManager()->gsKernel()->deleteView(view);
}

TEST_F(ReactGeomShareTest, ChangedAndErasedAddOnEntitiesLoseTheirSharedGeometry)
{
    KoGsView* view = showDrawing(2);
    for (const KoDbObjectId& id : {wall, line})
        mgr->shareGeometry(id, 2);

    touch<KoDbLine>(line);
    EXPECT_TRUE(mgr->isShared(line, 2)) << "host objects are not the drawable manager's";
    touch<OxaDbWall>(wall);
    EXPECT_FALSE(mgr->isShared(wall, 2));
    EXPECT_EQ(mgr->sharedEntityCount(), 2) << "a changed entity keeps its entry until the views update";
    view->update();
    EXPECT_EQ(mgr->sharedEntityCount(), 1);

    mgr->shareGeometry(wall, 2);
    {
        KoDbObjectPointer<OxaDbWall> open(wall, KoDb::kForWrite);
        ASSERT_EQ(open->erase(), Kova::eOk);
    }
    EXPECT_FALSE(mgr->isShared(wall, 2));
    EXPECT_EQ(mgr->sharedEntityCount(), 1);
    kogsGetGsManager()->gsKernel()->deleteView(view);
}

TEST_F(ReactGeomShareTest, ViewsClosingAndUpdatingReachTheDrawingsTheyShow)
{
    KoGsView* second = showDrawing(2);
    KoGsView* third = showDrawing(3);
    mgr->shareGeometry(wall, 2);
    mgr->shareGeometry(wall, 3);

    const int updates = mgr->viewUpdates();
    third->setUpdatesIgnored(true);
    third->update();
    EXPECT_EQ(mgr->viewUpdates(), updates) << "an ignored update is not reported";
    second->update();
    EXPECT_EQ(mgr->viewUpdates(), updates + 1);

    kogsGetGsManager()->gsKernel()->deleteView(second);
    EXPECT_FALSE(mgr->isShared(wall, 2));
    EXPECT_TRUE(mgr->isShared(wall, 3));

    KoGsView* unnumbered = showDrawing(0);
    kogsGetGsManager()->gsKernel()->deleteView(unnumbered);
    EXPECT_TRUE(mgr->isShared(wall, 3)) << "a view without a viewport closes none";
    kogsGetGsManager()->gsKernel()->deleteView(third);
    EXPECT_FALSE(mgr->isShared(wall, 3));
}

TEST_F(ReactGeomShareTest, LivePreviewIsRefusedWhileAnAddOnObjectIsSelected)
{
    struct Case {
        const char* what;
        KoDbObjectIdArray selected;
        int answer;
    };
    const Case cases[] = {
        {"nothing selected", {}, 0},
        {"host objects only", {line}, 0},
        {"an add-on object among others", {line, wall}, 20117},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.selected);
        EXPECT_EQ(koedLivePreviewWillStart(curDoc()), c.answer);
    }
}

} // namespace
