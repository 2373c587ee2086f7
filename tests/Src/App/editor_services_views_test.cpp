// The editor services' view variables, graphics views and regeneration kinds.
#include "ServicesSession.h"

#include "OxaAppEditorServices.h"
#include "ed/KoEdSysVars.h"
#include "ed/jig/KoEdView.h"
#include "ed/jig/KoGiTransientManager.h"
#include "ed/select/KoDbFullSubentPath.h"
#include "ed/select/KoEdSelection.h"
#include "db/entities/KoDbLine.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbViewportTable.h"
#include "db/KoDbVisualStyle.h"
#include "ed/KoEdViewports.h"
#include "gi/KoGiRecorder.h"
#include "gs/KoGsManager.h"
#include "OxaStreamKova.h"

#include <cmath>
#include <numbers>

namespace {

// Checks what the services tell about the current view, the graphics view of a viewport number,
// highlights, the draw stream and the kind of regeneration. The tests change a system variable, a
// view or the document's plot and render flags, then ask again, since the answers must follow the
// state at the call. Viewports get their graphics view on demand: asking with true makes one, and
// some tests first look at the answer without it. The second fixture, further down, covers drawing
// contexts and visual styles.
class EditorServicesViewsTest : public ServicesSession {};

TEST_F(EditorServicesViewsTest, ViewVariablesAreReadAtTheCall)
{
    setShort(L"GRIPSIZE", 7);
    setShort(L"SELECTIONANNODISPLAY", 0);
    setShort(L"PREVIEWEFFECT", 1);
    setShort(L"VPLAYEROVERRIDESMODE", 0);
    EXPECT_EQ(services->getKovaGripSize(), 7);
    EXPECT_FALSE(services->selectAnnoDisplay());
    EXPECT_EQ(services->getPreviewEffect(), 1);
    EXPECT_FALSE(services->isLayerViewportOverrideModeOn());
    // Changed after it was read once, so a value remembered from the first call would fail.
    setShort(L"SELECTIONANNODISPLAY", 1);
    EXPECT_TRUE(services->selectAnnoDisplay());
    EXPECT_DOUBLE_EQ(services->getCurrentViewSize(), kohost::currentView().fieldHeight());
    EXPECT_EQ(services->getCurrentVportNumber(), kohost::currentViewportNumber());
}

TEST_F(EditorServicesViewsTest, TheViewFrameIsRightHandedAndTwistedAboutTheViewDirection)
{
    // The untwisted view checks the plain frame, and pi/6 shows the sense of the turn, which a
    // half turn could not.
    for (double twist : {0.0, std::numbers::pi / 6}) {
        SCOPED_TRACE(twist);
        // Starts from the current view so that its width and height carry over and only centre,
        // direction and twist change.
        kohost::KoGiViewFrame view = kohost::currentView();
        // Oblique, so no axis of the frame falls on a world axis, and of unit length, because z is
        // compared with it directly.
        const KoGeVector3d dir = KoGeVector3d(1, -2, 3).normal();
        view.setFromDirection(KoGePoint3d(4, 5, 6), dir, twist, view.fieldWidth(), view.fieldHeight());
        kohost::setCurrentView(view);
        KoGePoint3d centre, c1, c2;
        KoGeVector3d x, y, z;
        ASSERT_EQ(services->getCurrentViewTransformationAndExtentsInWCS(centre, x, y, z, c1, c2), Kova::eOk);
        EXPECT_NEAR(services->viewTwist(), twist, 1e-9);
        EXPECT_TRUE(z.isEqualTo(dir));
        EXPECT_TRUE(x.crossProduct(y).isEqualTo(z)) << "right-handed";
        const double h = services->getCurrentViewSize();
        // From the centre to the first corner: half the height up along y and to the negative side
        // of x, the upper left. With a height of 10 its part along y would be 5. The second corner
        // is the same step the other way, the lower right.
        const KoGeVector3d half = c1 - centre;
        EXPECT_NEAR(half.dotProduct(y), 0.5 * h, 1e-9);
        EXPECT_LT(half.dotProduct(x), 0.0);
        EXPECT_TRUE((c2 - centre).isEqualTo(-half));
        // Untwisted, y is the direction's own up; a twist turns it by minus the twist about z (so
        // the way back from y to that up is the twist).
        KoGeVector3d up = dir.crossProduct(dir.perpVector().normal()).normal();
        // The angle is measured about z from y to the untwisted up. A twist of 30 degrees turns y
        // by -30, so the way back is +30.
        EXPECT_NEAR(y.angleTo(up, z), twist, 1e-9);
    }
}

TEST_F(EditorServicesViewsTest, RegenerationKindsFollowTheRenderModeUnlessAPlotOrRenderRuns)
{
    const int vport = 5;
    KoGsView* view = kogsGetGsView(vport, true);
    ASSERT_NE(view, nullptr);
    // `kind` is the number the service must answer for this render mode together with this
    // regeneration type.
    struct Case {
        KoGsView::RenderMode mode;
        int regenType;
        int kind;
    };
    // Both inputs count: in the optimized 2D mode type 4 gives 2 but type 2 gives 1, while
    // wireframe turns the same type 4 into 1.
    const Case cases[] = {
        {KoGsView::k2DOptimized, 4, 2}, {KoGsView::k2DOptimized, 2, 1}, {KoGsView::kWireframe, 4, 1},
        {KoGsView::kHiddenLine, 2, 2},  {KoGsView::kGouraudShaded, 2, 4}, {KoGsView::kRealistic, 3, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode << "/" << c.regenType);
        view->setMode(c.mode);
        EXPECT_EQ(services->currentViewportRegenType(vport, static_cast<KoGiRegenType>(c.regenType)), c.kind);
    }
    EXPECT_EQ(services->currentViewportRegenType(0, kKoGiShadedDisplay), 1) << "no viewport";
    // Relies on the loop's last case, which left the view in the realistic mode.
    EXPECT_TRUE(services->isGsShadedViewport(vport));
    view->setMode(KoGsView::kFlatShaded);
    EXPECT_FALSE(services->isGsShadedViewport(vport));

    // Set directly in the document's data in place of a real plot. Hiding then gives 8 and shaded
    // display 9 whatever the view's mode, while a standard display still follows the mode, here
    // flat shaded, and gives 3.
    data()->m_plotActive = true;
    EXPECT_EQ(services->currentViewportRegenType(vport, kKoGiHideOrShadeCommand), 8);
    EXPECT_EQ(services->currentViewportRegenType(vport, kKoGiShadedDisplay), 9);
    EXPECT_EQ(services->currentViewportRegenType(vport, kKoGiStandardDisplay), 3) << "by the view's mode";
    data()->m_plotActive = false;
    data()->m_renderActive = true;
    // A running render needs neither a viewport nor a shaded regeneration type: viewport 0 gives 9
    // here, where it gave 1 before.
    EXPECT_EQ(services->currentViewportRegenType(0, kKoGiStandardDisplay), 9);
    // The view is still flat shaded, which answered false above, so it is the render that makes
    // this true.
    EXPECT_TRUE(services->isGsShadedViewport(vport));
    data()->m_renderActive = false;
}

TEST_F(EditorServicesViewsTest, TheGraphicsViewOfAViewportNumber)
{
    // Starts as true so that the failed call must be seen to clear `current`.
    bool perspective = true, current = true;
    KoGePoint3d position, target;
    KoGeVector3d up;
    double width = -1, height = -1;
    KoGeMatrix3d m[5];
    // No graphics view exists for number 9 yet, and the query does not make one; it answers
    // eNotApplicable instead.
    EXPECT_EQ(services->getCurrentModelSpaceVportInfo(9, perspective, position, target, up, width, height, current,
                                                       m[0], m[1], m[2], m[3], m[4]),
              Kova::eNotApplicable);
    EXPECT_FALSE(current);
    KoGePoint2d pixels;
    EXPECT_EQ(services->getNumPixelsInUnitSquareFromGsView(9, KoGePoint3d::kOrigin, pixels, true), Kova::eNotApplicable);

    KoGsView* view = kogsGetGsView(9, true);
    ASSERT_EQ(services->getCurrentModelSpaceVportInfo(9, perspective, position, target, up, width, height, current,
                                                       m[0], m[1], m[2], m[3], m[4]),
              Kova::eOk);
    EXPECT_EQ(position, view->position());
    EXPECT_EQ(target, view->target());
    // The fourth of the five matrices is the world to device one, and the short variant below must
    // return the same.
    EXPECT_EQ(m[3], view->worldToDeviceMatrix());
    // Width still holds its starting value although the call succeeded, so a caller must not take
    // it as a size.
    EXPECT_DOUBLE_EQ(width, -1) << "the sizes are not the view's to give";
    KoGeMatrix3d one;
    bool p2 = true, c2 = true;
    ASSERT_EQ(services->getCurrentModelSpaceVportInfo(9, p2, c2, one), Kova::eOk);
    EXPECT_EQ(one, m[3]);
    EXPECT_EQ(services->getNumPixelsInUnitSquareFromGsView(9, KoGePoint3d::kOrigin, pixels, true), Kova::eOk);
    EXPECT_GT(pixels.x, 0.0);
}

TEST_F(EditorServicesViewsTest, APathHighlightIsATopmostTransientOfTheCurrentViewport)
{
    const int vport = services->currentCVPort();
    // The line lives on the stack and is in no drawing, so its link has a null id and just the
    // drawable. The transient is found by the line's address, so it has to be removed before the
    // test returns.
    KoDbLine line({0, 0, 0}, {5, 0, 0});
    KoArray<kohost::KoGsDrawableLink> path{{KoDbObjectId(), &line}};
    KoArray<kohost::KoGsDrawableLink> noDrawable{{KoDbObjectId(), nullptr}};
    KoGiTransientManager* transients = kogiGetTransientManager();
    // The current viewport may already have a view, so the refusal without one can be checked only
    // if it has none.
    if (!kogsGetGsView(vport, false)) {
        EXPECT_FALSE(services->highlightPath(nullptr, &path, 0, 0, nullptr, false, false)) << "no view";
    }

    KoGsView* view = kogsGetGsView(vport, true);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(services->highlightPath(nullptr, nullptr, 0, 0, nullptr, false, false));
    EXPECT_FALSE(services->highlightPath(nullptr, &noDrawable, 0, 0, nullptr, false, false));
    // Neither a missing path nor a link without a drawable may leave a transient behind.
    EXPECT_EQ(transients->find(&line), nullptr);

    // Taken before the highlight, because the count only has to grow; its starting value does not
    // matter.
    const std::uint32_t updates = view->updateCount();
    ASSERT_TRUE(services->highlightPath(nullptr, &path, 0, 0, nullptr, false, false));
    const KoGiTransientManager::KoTransient* shown = transients->find(&line);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->mode, kKoGiDirectTopmost);
    EXPECT_EQ(shown->subDrawingMode, 1);
    EXPECT_EQ(shown->viewports, std::vector<int>{vport});
    EXPECT_GT(view->updateCount(), updates);

    EXPECT_TRUE(services->unhighlightPath(nullptr, &path, 0, nullptr));
    EXPECT_EQ(transients->find(&line), nullptr);
}

TEST_F(EditorServicesViewsTest, TheDrawStreamIsTheServicesOwnSetToTheDrawingAskedFor)
{
    // Vectors drawn earlier would upset the count of one below.
    kohost::clearGrDraw();
    OxaStreamKova* stream = services->grDrawStream(db());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->database(), db());
    stream->streamWcs(KoGePoint3d(0, 0, 0), KoGePoint3d(2, 0, 0));
    ASSERT_EQ(kohost::grDrawVectors().size(), 1u) << "a temporary vector, not part of the drawing";
    EXPECT_TRUE(kohost::grDrawVectors()[0].to.isEqualTo(KoGePoint3d(2, 0, 0)));

    KoDbDatabase other(true, true);
    EXPECT_EQ(services->grDrawStream(&other), stream) << "one stream, handed out again";
    EXPECT_EQ(stream->database(), &other);
    // The one stream keeps the drawing it was last set to. This call clears it, so it does not go
    // on pointing at `other`, which ends with the test.
    EXPECT_EQ(services->grDrawStream(nullptr)->database(), nullptr);
}

TEST_F(EditorServicesViewsTest, OnlyWhatTheCursorRestsOnIsHighlightedForRollover)
{
    const KoDbObjectId line = appendEntity(db()->modelSpaceId(), new KoDbLine({0, 0, 0}, {10, 0, 0}));
    // Lies 50 units above the line being pointed at, so the cursor does not rest on it.
    const KoDbObjectId other = appendEntity(db()->modelSpaceId(), new KoDbLine({0, 50, 0}, {10, 50, 0}));
    EXPECT_FALSE(services->isHighlightedForRollover(KoDbFullSubentPath())) << "nothing under the cursor yet";

    // The first reply moves the cursor to the middle of the line, the second cancels the pick. The
    // result of koedEntSel is not checked, since what counts is the highlight left by the move.
    answer({L"~move 5,0", L"^C"});
    kods_name ename;
    kods_point at;
    koedEntSel(L"Pick", ename, at);
    const KoDbFullSubentPath& shown = kohost::rolloverHighlight();
    // An empty path would make the checks below meaningless, so the test stops here if nothing was
    // highlighted.
    ASSERT_FALSE(shown.objectIds().isEmpty());
    EXPECT_TRUE(services->isHighlightedForRollover(shown));
    EXPECT_FALSE(services->isHighlightedForRollover(KoDbFullSubentPath(other, KoDb::kNullSubentType, 0)));
    EXPECT_FALSE(services->isHighlightedForRollover(KoDbFullSubentPath()));
    EXPECT_EQ(shown.objectIds(), KoDbObjectIdArray{line});
}

} // namespace

namespace {

class EditorServicesStylesTest : public ServicesSession {};

TEST_F(EditorServicesStylesTest, DrawsTakeTheirKindFromTheViewportsVisualStyle)
{
    const KoDbObjectId record = kodbGetCurVportTableRecordId(db());
    KoGsClientViewInfo info;
    info.viewportId = 6;
    // Ties the view to the drawing's current viewport record, whose visual style is set further
    // down.
    info.viewportObjectId = record;
    KoGsView* view = kogsGetGsManager()->gsKernel()->createView(&info);
    kohost::KoGiRecorder onView(kKoGiStandardDisplay, db());
    onView.setGsView(view);
    onView.setViewportObjectId(record);
    // Has the same regeneration type but no view, for the answer 1 below.
    kohost::KoGiRecorder offView(kKoGiStandardDisplay, db());

    // Asks both services anew at each call, the viewport's kind first and the world's second, so
    // it can be repeated after every change.
    auto kinds = [&] {
        return std::pair{services->viewportRegenType(onView.viewportDraw()), services->worldRegenType(onView.worldDraw())};
    };
    EXPECT_EQ(kinds(), std::pair(2, 2)) << "no visual style";
    EXPECT_EQ(services->viewportRegenType(offView.viewportDraw()), 1) << "not drawn for a view";
    EXPECT_EQ(services->worldRegenType(nullptr), 1);

    auto* style = new KoDbVisualStyle();
    ASSERT_EQ(style->setType(KoGsView::kGouraudShaded), Kova::eOk);
    KoDbObjectId styleId;
    ASSERT_EQ(db()->addKoDbObject(styleId, style), Kova::eOk);
    // The style is closed and not deleted, as the drawing has taken it.
    style->close();
    {
        // Opened for writing in a block of its own, so the record is closed again before kinds()
        // asks about it.
        KoDbObjectPointer<KoDbViewportTableRecord> open(record, KoDb::kForWrite);
        ASSERT_EQ(open->setVisualStyle(styleId), Kova::eOk);
    }
    EXPECT_EQ(kinds(), std::pair(4, 4));

    onView.setRegenType(kKoGiHideOrShadeCommand);
    data()->m_plotActive = true;
    EXPECT_EQ(kinds(), std::pair(8, 8));
    data()->m_plotActive = false;
    // The plot flag is down again, so the 9 comes from the device's full renderer, although the
    // regeneration type is still the one that gave 8.
    view->getDevice()->setRendererType(KoGsDevice::kFullRender);
    EXPECT_EQ(kinds(), std::pair(9, 9));
    // The view was made directly by the kernel and not on demand, so the test deletes it, after
    // the last use through the recorder.
    kogsGetGsManager()->gsKernel()->deleteView(view);
}

} // namespace
