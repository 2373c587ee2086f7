/*
 * Checks the graphics system's manager, models and views through the events they send and the
 * matrices they give. The manager hands out views by viewport number and models by database, and
 * reactors write what they hear into logs that are compared whole, so a missing, repeated or
 * misplaced event fails. The manager comes from kogsGetGsManager() in each test instead of being
 * built there, so tests that add local reactors to it take them off again before they end.
 */
#include "TestDrawable.h"
#include "kogs.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

struct LoggingModelReactor : KoGsModelReactor {
    // A reference, so several reactors can write into one log and the order between them can be
    // checked. The log has to outlive the reactor.
    std::vector<std::string>& log;
    std::string name;
    LoggingModelReactor(std::vector<std::string>& l, std::string n) : log(l), name(std::move(n)) {}
    bool onSceneGraphRootAdded(KoGsModel*, KoGiDrawable*) override { return note("rootAdded"); }
    bool onSceneGraphRootErased(KoGsModel*, KoGiDrawable*) override { return note("rootErased"); }
    bool onModified(KoGsModel*, KoGiDrawable*, KoGiDrawable*) override { return note("modified"); }
    // Noted under its own name, so the log tells which overload of onModified was called.
    bool onModified(KoGsModel*, KoGiDrawable*, std::intptr_t) override { return note("modifiedById"); }
    bool onErased(KoGsModel*, KoGiDrawable*, KoGiDrawable*) override { return note("erased"); }
    bool note(const char* what)
    {
        log.push_back(name + ":" + what);
        return true;
    }
};

struct LoggingGsReactor : KoGsReactor {
    std::vector<std::string> log;
    void viewWasCreated(KoGsView* v) override
    {
        log.push_back("created " + std::to_string(v->getClientViewInfo().viewportId));
    }
    void viewToBeDestroyed(KoGsView* v) override
    {
        // Reads the view, so it relies on the event being sent before the view is freed.
        log.push_back("destroyed " + std::to_string(v->getClientViewInfo().viewportId));
    }
    void viewWasUpdated(KoGsView*, int count) override { log.push_back("updated " + std::to_string(count)); }
};

TEST(GsManager, ViewsPerViewportNumber)
{
    LoggingGsReactor gsReactor;
    KoGsManager* mgr = kogsGetGsManager();
    ASSERT_NE(mgr, nullptr);
    mgr->gsClassFactory()->addReactor(&gsReactor);

    // With false the call just looks the view up and creates nothing.
    EXPECT_EQ(kogsGetGsView(2, false), nullptr);
    KoGsView* v = kogsGetGsView(2, true);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getClientViewInfo().viewportId, 2);
    EXPECT_EQ(kogsGetGsView(2, false), v);
    EXPECT_EQ(kogsGetGsView(0, true), nullptr); // no viewport 0

    v->update();
    v->setUpdatesIgnored(true);
    v->update();
    // The ignored update neither counts nor reaches the reactor, whose log below holds a single
    // "updated 1".
    EXPECT_EQ(v->updateCount(), 1u);
    mgr->releaseView(2);
    EXPECT_EQ(kogsGetGsView(2, false), nullptr);
    EXPECT_EQ(gsReactor.log, (std::vector<std::string>{"created 2", "updated 1", "destroyed 2"}));

    // The editor supplies the parameters of its viewports.
    mgr->setParametersSource([](int n, kohost::KoGiViewFrame& f) {
        // A false return means the viewport is unknown, and kogsGetViewParameters then fails, as
        // for viewport 4 below.
        if (n != 3)
            return false;
        f.setFromDirection({1, 2, 0}, {0, -1, 1}, pi / 4, 30, 15);
        return true;
    });
    std::vector<int> stored;
    mgr->setParametersSink([&](int n, const kohost::KoGiViewFrame&, bool regen) {
        // The sign records the regen flag: 3 stored with true gives 3, and 5 stored with false
        // gives -5. The sink is asked about 5 as well, and its refusal becomes the result of
        // kogsSetViewParameters.
        stored.push_back(regen ? n : -n);
        return n == 3;
    });
    KoGsView* temp = mgr->gsKernel()->createView();
    ASSERT_TRUE(kogsGetViewParameters(3, temp));
    EXPECT_TRUE(temp->target().isEqualTo({1, 2, 0}));
    EXPECT_NEAR(temp->fieldHeight(), 15, 1e-12);
    EXPECT_NEAR(temp->frame().twist(), pi / 4, 1e-9);
    EXPECT_FALSE(kogsGetViewParameters(4, temp));
    EXPECT_FALSE(kogsGetViewParameters(3, nullptr));
    EXPECT_TRUE(kogsSetViewParameters(3, temp, true, false));
    EXPECT_FALSE(kogsSetViewParameters(5, temp, false, false));
    EXPECT_EQ(stored, (std::vector<int>{3, -5}));
    // A view made for a known viewport starts from its parameters.
    EXPECT_TRUE(kogsGetGsView(3, true)->target().isEqualTo({1, 2, 0}));
    mgr->gsKernel()->deleteView(temp);
    mgr->gsClassFactory()->removeReactor(&gsReactor);
}

// A reactor that deletes a view as it hears the view is to be destroyed does not free it twice,
// nor under the reactor after it, which still reads the view.
TEST(GsManager, AViewDeletedAsItIsToldItGoesIsFreedOnce)
{
    struct Deleting : KoGsReactor {
        void viewToBeDestroyed(KoGsView* v) override { kogsGetGsManager()->gsKernel()->deleteView(v); }
    } deleting;
    LoggingGsReactor logging;
    KoGsKernel* kernel = kogsGetGsManager()->gsKernel();
    KoGsClientViewInfo info{};
    info.viewportId = 7;
    KoGsView* view = kernel->createView(&info);
    // Added before the logging reactor, so the nested deleteView happens while the logging one has
    // still to be told. It must then read the number 7 from a live view, and be told once.
    kernel->addReactor(&deleting);
    kernel->addReactor(&logging);
    kernel->deleteView(view);
    kernel->removeReactor(&deleting);
    kernel->removeReactor(&logging);
    EXPECT_EQ(logging.log, (std::vector<std::string>{"destroyed 7"}));
}

TEST(GsModel, RootsAndChangesReachTheReactors)
{
    std::vector<std::string> log;
    LoggingModelReactor own(log, "own"), all(log, "all");
    KoGsManager* mgr = kogsGetGsManager();
    const auto* db = reinterpret_cast<const KoDbDatabase*>(&log); // only its address is used
    EXPECT_EQ(mgr->modelOf(db, false), nullptr);
    KoGsModel* model = mgr->modelOf(db, true);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(mgr->modelOf(db, false), model);
    model->addModelReactor(&own);
    model->addModelReactor(&own); // kept once
    // Added to the manager, not to the model, yet it hears the model's events, after the model's
    // own reactor.
    mgr->addModelReactor(&all);

    TestDrawable root, item;
    KoGsView* v1 = kogsGetGsView(1, true);
    KoGsView* v2 = kogsGetGsView(2, true);
    EXPECT_TRUE(v1->add(&root, model));
    EXPECT_FALSE(v1->add(&root, model)); // already shown
    EXPECT_TRUE(v2->add(&root, model));  // the same root: no second event
    EXPECT_EQ(v1->getModelList(), std::vector<KoGsModel*>{model});
    model->onModified(&item, &root);
    model->onModified(&item, std::intptr_t(42));
    v1->erase(&root);
    // The second view still shows the root, so the model keeps it. The erase from the last view is
    // what sends rootErased.
    EXPECT_TRUE(model->hasSceneGraphRoot(&root));
    v2->erase(&root);
    EXPECT_FALSE(model->hasSceneGraphRoot(&root));
    EXPECT_EQ(log, (std::vector<std::string>{"own:rootAdded", "all:rootAdded", "own:modified", "all:modified",
                                             "own:modifiedById", "all:modifiedById", "own:rootErased",
                                             "all:rootErased"}));

    // A reactor may leave while it is being told.
    struct Leaving : KoGsModelReactor {
        KoGsModel* m = nullptr;
        int calls = 0;
        bool onErased(KoGsModel*, KoGiDrawable*, KoGiDrawable*) override
        {
            ++calls;
            // The list of reactors changes here while it is being walked. The other two must still
            // be told of both events, and this one is not called for the second.
            m->removeModelReactor(this);
            return true;
        }
    } leaving;
    leaving.m = model;
    model->addModelReactor(&leaving);
    log.clear();
    model->onErased(&item, &root);
    model->onErased(&item, &root);
    EXPECT_EQ(leaving.calls, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"own:erased", "all:erased", "own:erased", "all:erased"}));

    // Releasing the drawing's model takes it out of the views that show it.
    v1->add(&root, model);
    mgr->releaseModel(db);
    EXPECT_TRUE(v1->getModelList().empty());
    EXPECT_EQ(mgr->modelOf(db, false), nullptr);
    // The reactor is a local object, and the manager would otherwise keep a pointer to it after
    // the test.
    mgr->removeModelReactor(&all);
}

TEST(GsView, MatricesAgreeWithTheFrame)
{
    KoGsView* v = kogsGetGsView(1, true);
    // The device size enters the screen matrix: with 640 by 480 the target lands at (320, 240).
    v->getDevice()->onSize(640, 480);
    for (bool perspective : {false, true}) {
        SCOPED_TRACE(perspective);
        v->setView({10, -20, 30}, {1, 2, 3}, {0, 0, 1}, 40, 30,
                   perspective ? KoGsView::kPerspective : KoGsView::kParallel);
        EXPECT_EQ(v->isPerspective(), perspective);
        for (const KoGePoint3d& p : {KoGePoint3d(1, 2, 3), KoGePoint3d(5, 0, 7), KoGePoint3d(-4, 4, 0)}) {
            KoGePoint3d want;
            ASSERT_TRUE(v->frame().project(p, want));
            // The combined matrix must agree with the frame's own projection. Depth is not
            // compared, just the place on the screen.
            const KoGePoint3d got = v->worldToDeviceMatrix() * p;
            EXPECT_NEAR(got.x, want.x, 1e-9);
            EXPECT_NEAR(got.y, want.y, 1e-9);
        }
        // Read from the right: world to eye, then projection, then pixels. The point is the view's
        // target, so it falls in the middle of the screen in both projections.
        EXPECT_TRUE((v->screenMatrix() * v->projectionMatrix() * v->viewingMatrix() * KoGePoint3d(1, 2, 3))
                        .isEqualTo({320, 240, 0}, KoGeTol(1e-9, 1e-9)));
    }
    KoGePoint2d ppu;
    // A field of 64 by 48 units on 640 by 480 pixels gives 10 pixels to the unit in both
    // directions.
    v->setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 64, 48);
    v->getNumPixelsInUnitSquare({0, 0, 0}, ppu);
    EXPECT_NEAR(ppu.x, 10, 1e-12);
    EXPECT_NEAR(ppu.y, 10, 1e-12);

    // A draw for the view knows it, and sees the view's frame.
    kohost::KoGiRecorder rec;
    rec.setGsView(v);
    EXPECT_EQ(kogsViewViewport(rec.viewportDraw()), v);
    EXPECT_EQ(kogsViewWorld(rec.worldDraw()), v);
    EXPECT_EQ(rec.viewport().viewportId(), 1);
    EXPECT_NEAR(rec.viewport().viewSize(), 48, 1e-12);
    // A recorder that was given no view answers null instead of some default view.
    kohost::KoGiRecorder plain;
    EXPECT_EQ(kogsViewViewport(plain.viewportDraw()), nullptr);
    EXPECT_EQ(kogsViewWorld(nullptr), nullptr);
}

} // namespace
