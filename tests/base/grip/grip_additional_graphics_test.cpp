// What the framework's drag shows of a grip's additional graphics: the draw type of each stage
// (hovered, hot, drag image), the grip's size in the view they are drawn in, and nothing left
// on screen once the hover or the drag ends.
#include "HostSession.h"
#include "KoResbuf.h"
#include "OxaGrip.h"
#include "OxaGripDrag.h"
#include "OxaStreamKova.h"
#include "db/KoDbDatabase.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdSysVars.h"
#include "ed/jig/KoEdView.h"
#include "ed/jig/KoGiTransientManager.h"

namespace {

using KoDbGripOperations::kDragImageGrip;
using KoDbGripOperations::kHotGrip;
using KoDbGripOperations::kHoverGrip;

// Draws, from where the grip is drawn, a line along X as long as the size it is given.
class SizedGrip : public OxaGrip {
public:
    void drawAdditionalGraphics(OxaStreamKova* stream, KoDbGripOperations::DrawType type, double size) override
    {
        const KoGePoint3d at = type == kDragImageGrip ? proposedPoint() : basePoint();
        stream->line(at, at + KoGeVector3d(size, 0, 0));
    }
};

class GripGraphics : public HostSession {
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        if (HasFatalFailure())
            return;
        setGripSize(6);
        zoom(10.0);
    }
    static void setGripSize(short pixels)
    {
        resbuf v{};
        v.restype = KoRt::kShort;
        v.resval.rint = pixels;
        ASSERT_EQ(koedSetVar(L"GRIPSIZE", &v), KoRes::kNorm);
    }
    // A plan view of pixelsPerUnit pixels to the drawing unit.
    static void zoom(double pixelsPerUnit)
    {
        kohost::KoGiViewFrame view;
        view.setView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 100 / pixelsPerUnit, 100 / pixelsPerUnit, false);
        view.setScreenSize(100, 100);
        kohost::setCurrentView(view);
    }
    static const kohost::KoGiRecording* onScreen(const OxaGripDrag& drag)
    {
        const KoGiTransientManager::KoTransient* t =
            drag.additionalGraphics() ? kogiGetTransientManager()->find(drag.additionalGraphics()) : nullptr;
        return t ? &t->graphics : nullptr;
    }
    // The one line on screen, from and to.
    static void expectLine(const OxaGripDrag& drag, const KoGePoint3d& from, double length)
    {
        const kohost::KoGiRecording* shown = onScreen(drag);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->size(), 1u);
        ASSERT_EQ(shown->front().points.size(), 2u);
        EXPECT_LT(shown->front().points[0].distanceTo(from), 1e-9);
        EXPECT_NEAR(shown->front().points[1].x - from.x, length, 1e-9);
    }
};

TEST_F(GripGraphics, EachStageDrawsItsTypeAtTheGripSizeOfTheView)
{
    SizedGrip grip;
    grip.setBasePoint({2, 1, 0});
    OxaGripDrag drag(&grip, nullptr, nullptr, 1.0);
    EXPECT_EQ(drag.additionalGraphics(), nullptr);

    drag.hover();
    EXPECT_EQ(drag.additionalGraphicsDrawType(), kHoverGrip);
    expectLine(drag, {2, 1, 0}, 0.6); // 6 pixels at 10 pixels per unit
    drag.endHover();
    EXPECT_EQ(drag.additionalGraphics(), nullptr);
    EXPECT_TRUE(kogiGetTransientManager()->transients().empty());

    drag.begin({2, 1, 0});
    EXPECT_EQ(drag.additionalGraphicsDrawType(), kHotGrip);
    expectLine(drag, {2, 1, 0}, 0.6);
    drag.hover();
    EXPECT_EQ(drag.additionalGraphicsDrawType(), kHotGrip) << "no hover during a drag";

    ASSERT_EQ(drag.move({5, 3, 0}), Kova::eOk);
    EXPECT_EQ(drag.additionalGraphicsDrawType(), kDragImageGrip);
    expectLine(drag, {5, 3, 0}, 0.6);

    // Zoomed in: the grip keeps its pixels, so it spans fewer drawing units.
    zoom(40.0);
    setGripSize(8);
    drag.move({6, 3, 0});
    expectLine(drag, {6, 3, 0}, 0.2);
    EXPECT_EQ(kogiGetTransientManager()->transients().size(), 1u) << "one transient, redrawn";

    drag.end();
    EXPECT_EQ(drag.additionalGraphics(), nullptr);
    EXPECT_TRUE(kogiGetTransientManager()->transients().empty());
}

TEST_F(GripGraphics, AGripWithoutAdditionalGraphicsShowsNothing)
{
    // A grip of an entity in the drawing that names no additional graphics.
    OxaGrip grip(appendEntity(db()->modelSpaceId(), new KoDbLine(KoGePoint3d(1, 1, 0), KoGePoint3d(3, 1, 0))));
    grip.setBasePoint({1, 1, 0});
    OxaGripDrag drag(&grip, nullptr, nullptr, 1.0);
    drag.hover();
    ASSERT_NE(onScreen(drag), nullptr);
    EXPECT_TRUE(onScreen(drag)->empty());
    drag.begin({1, 1, 0});
    drag.move({4, 1, 0});
    ASSERT_NE(onScreen(drag), nullptr);
    EXPECT_TRUE(onScreen(drag)->empty());
    EXPECT_EQ(grip.additionalGraphics(), nullptr);
    drag.end();
    EXPECT_TRUE(kogiGetTransientManager()->transients().empty());
}

} // namespace
