#include "HostSession.h"
#include "ed/jig/KoEdView.h"
#include "kogs.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using GsEditorTest = HostSession;

// The graphics system and the editor agree on the current viewport's view.
TEST_F(GsEditorTest, CurrentViewportParametersComeFromTheEditor)
{
    const int cvport = kohost::currentViewportNumber();
    kohost::KoGiViewFrame side;
    side.setScreenSize(800, 600);
    side.setFromDirection({5, 5, 0}, KoGeVector3d::kXAxis, std::numbers::pi / 6, 40, 30);
    kohost::setCurrentView(side);

    KoGsView* temp = kogsGetGsManager()->gsKernel()->createView();
    ASSERT_TRUE(kogsGetViewParameters(cvport, temp));
    EXPECT_TRUE(temp->target().isEqualTo({5, 5, 0}));
    EXPECT_TRUE(temp->frame().viewDirection().isEqualTo(KoGeVector3d::kXAxis));
    EXPECT_NEAR(temp->fieldHeight(), 30, 1e-12);
    EXPECT_EQ(temp->getDevice()->width(), 800);
    EXPECT_FALSE(kogsGetViewParameters(cvport + 7, temp));

    // A view made for the current viewport starts from the editor's view...
    KoGsView* own = kogsGetGsView(cvport, true);
    EXPECT_NEAR(own->frame().twist(), std::numbers::pi / 6, 1e-9);

    // ...and storing parameters for it changes the editor's view.
    temp->setView({1, 2, 50}, {1, 2, 0}, KoGeVector3d::kYAxis, 20, 15);
    ASSERT_TRUE(kogsSetViewParameters(cvport, temp, true, false));
    EXPECT_TRUE(kohost::currentView().target().isEqualTo({1, 2, 0}));
    EXPECT_TRUE(kohost::currentView().viewDirection().isEqualTo(KoGeVector3d::kZAxis));
    EXPECT_TRUE(own->target().isEqualTo({1, 2, 0}));
    kogsGetGsManager()->gsKernel()->deleteView(temp);
}

} // namespace
