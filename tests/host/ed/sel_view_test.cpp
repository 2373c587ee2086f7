/*
 * Checks that the editor's view, its system variables, the graphics system view and coordinate
 * conversions agree with one another, then covers transient drawables and temporary vectors. Tests
 * change the state through one interface and read it back through another, such as setting a view
 * frame and reading VIEWSIZE. They run on the HostSession fixture and rely on its starting view,
 * which is 100 units high and looks down the z axis.
 */
#include "HostSession.h"
#include "KoText.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEditor.h"
#include "ed/jig/KoEdView.h"
#include "ed/jig/KoGiTransientManager.h"
#include "kodb.h"
#include "kogi.h"
#include "kogs.h"

#include <cmath>

namespace {

class ViewTest : public HostSession {};

KoGePoint3d getPoint(const wchar_t* name)
{
    resbuf rb{};
    // EXPECT is used because the ASSERT macros return without a value and would not compile in a
    // function that returns a point.
    EXPECT_EQ(koedGetVar(name, &rb), KoRes::kNorm) << kohost::toUtf8(name);
    return {rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]};
}

// Converts between coordinate systems given by number: the tests use 0 for world, 1 for the user
// coordinate system and 2 for display. A nonzero disp marks p as a displacement, not a position.
KoGePoint3d trans(const KoGePoint3d& p, short from, short to, int disp = 0)
{
    resbuf f{}, t{};
    f.restype = t.restype = KoRt::kShort;
    f.resval.rint = from;
    t.resval.rint = to;
    kods_point in = {p.x, p.y, p.z}, out;
    EXPECT_EQ(koedTrans(in, &f, &t, disp, out), KoRes::kNorm);
    return {out[0], out[1], out[2]};
}

TEST_F(ViewTest, ViewVariablesFollowTheCurrentView)
{
    EXPECT_DOUBLE_EQ(kohost::sysvarReal(L"VIEWSIZE", 0), 100.0);
    EXPECT_TRUE(getPoint(L"SCREENSIZE").isEqualTo({1024, 768, 0}));
    EXPECT_TRUE(getPoint(L"VIEWDIR").isEqualTo({0, 0, 1}));

    kohost::KoGiViewFrame v = kohost::currentView();
    // The last two arguments are width and height; VIEWSIZE reports the height, 60.
    v.setFromDirection({5, 5, 0}, KoGeVector3d(1, 1, 1), 0.3, 80, 60);
    kohost::setCurrentView(v);
    EXPECT_DOUBLE_EQ(kohost::sysvarReal(L"VIEWSIZE", 0), 60.0);
    EXPECT_NEAR(kohost::sysvarReal(L"VIEWTWIST", 0), 0.3, 1e-9);
    // The direction was given with length √3 but reads back as a unit vector, about 0.577 on each
    // axis.
    EXPECT_TRUE(getPoint(L"VIEWDIR").isEqualTo(KoGePoint3d(1, 1, 1) * (1 / std::sqrt(3.0))));
    EXPECT_TRUE(getPoint(L"VIEWCTR").isEqualTo({5, 5, 0}));
    // A pixel is the view height divided by the screen height, 60 / 768 = 0.078125 units.
    EXPECT_NEAR(kohost::pixelSize(), 60.0 / 768, 1e-12);

    // The target is the display origin, and the view direction its z axis.
    EXPECT_TRUE(trans({5, 5, 0}, 0, 2).isEqualTo(KoGePoint3d::kOrigin));
    EXPECT_TRUE(trans(KoGePoint3d(5, 5, 0) + KoGeVector3d(1, 1, 1).normal() * 2, 0, 2).isEqualTo({0, 0, 2}));
    // A point away from the target, in a twisted view, must survive the trip to display
    // coordinates and back.
    KoGePoint3d back = trans(trans({3, -4, 7}, 0, 2), 2, 0);
    EXPECT_TRUE(back.isEqualTo({3, -4, 7}));
}

struct ViewWatcher : KoEditorReactor {
    int changes = 0;
    void viewChanged() override { ++changes; }
};

TEST_F(ViewTest, GraphicsSystemViewsShareTheEditorsViewParameters)
{
    ViewWatcher w;
    koedEditor()->addReactor(&w);
    KoGsView* gs = kohost::currentGsView();
    ASSERT_NE(gs, nullptr);
    EXPECT_EQ(gs, kogsGetGsView(kohost::currentViewportNumber(), false));
    EXPECT_DOUBLE_EQ(gs->fieldHeight(), 100.0);

    gs->setView({0, 0, 10}, {0, 0, 0}, KoGeVector3d::kYAxis, 40, 30);
    // Passes the parameters of gs to the editor, which takes the new height of 30 and notifies its
    // reactors once.
    ASSERT_TRUE(kogsSetViewParameters(kohost::currentViewportNumber(), gs, false, false));
    EXPECT_DOUBLE_EQ(kohost::sysvarReal(L"VIEWSIZE", 0), 30.0);
    EXPECT_EQ(w.changes, 1);

    kohost::KoGiViewFrame f = kohost::currentView();
    f.setFromDirection({1, 2, 3}, KoGeVector3d::kXAxis, 0, 20, 10);
    kohost::setCurrentView(f);
    // The other direction needs no explicit call: setting the editor's view also moves the target
    // of gs.
    EXPECT_TRUE(gs->target().isEqualTo({1, 2, 3}));
    KoGsView* other = kogsGetGsView(kohost::currentViewportNumber(), true);
    ASSERT_TRUE(kogsGetViewParameters(kohost::currentViewportNumber(), other));
    EXPECT_DOUBLE_EQ(other->fieldHeight(), 10.0);
    // The editor was given the address of a local object, so it must be removed before w goes out
    // of scope.
    koedEditor()->removeReactor(&w);

    // Tile mode: no viewport entity, nor a floating viewport for picks.
    EXPECT_TRUE(koedGetCurViewportObjectId().isNull());
    EXPECT_TRUE(koedGetSelectionServiceVportId().isNull());
}

TEST_F(ViewTest, UserCoordinateSystemIsSetReadAndUsedByConversions)
{
    KoGeMatrix3d ucs;
    // The origin lies at world x = 10, with the x axis along world Y and the y axis along world
    // -X.
    ucs.setCoordSystem({10, 0, 0}, KoGeVector3d::kYAxis, -KoGeVector3d::kXAxis, KoGeVector3d::kZAxis);
    ASSERT_EQ(koedSetCurrentUCS(ucs), Kova::eOk);
    KoGeMatrix3d got;
    ASSERT_EQ(koedGetCurrentUCS(got), Kova::eOk);
    EXPECT_TRUE(got.isEqualTo(ucs));
    EXPECT_EQ(kohost::sysvarInt(L"WORLDUCS", -1), 0);

    // One unit along the UCS x axis is one unit along world Y, so the result is (10, 0, 0) + (0,
    // 1, 0).
    EXPECT_TRUE(trans({1, 0, 0}, 1, 0).isEqualTo({10, 1, 0}));
    EXPECT_TRUE(trans({10, 1, 0}, 0, 1).isEqualTo({1, 0, 0}));
    EXPECT_TRUE(trans({1, 0, 0}, 1, 0, 1).isEqualTo({0, 1, 0})); // a displacement is only turned
    // Seen from the UCS origin, the world origin is 10 units along world -X, which is the UCS y
    // axis.
    EXPECT_TRUE(getPoint(L"VIEWCTR").isEqualTo({0, 10, 0}));     // the world origin, in the UCS

    KoGeMatrix3d scaled = KoGeMatrix3d::scaling(2.0);
    KoGeMatrix3d mirrored;
    mirrored.setCoordSystem(KoGePoint3d::kOrigin, KoGeVector3d::kXAxis, KoGeVector3d::kYAxis,
                            -KoGeVector3d::kZAxis);
    // Axes must be of unit length and right-handed; here one matrix has axes of length 2 and the
    // other a reversed z axis. A refused matrix leaves the current UCS as it was.
    EXPECT_EQ(koedSetCurrentUCS(scaled), Kova::eBadUCS);
    EXPECT_EQ(koedSetCurrentUCS(mirrored), Kova::eBadUCS);
    ASSERT_EQ(koedGetCurrentUCS(got), Kova::eOk);
    EXPECT_TRUE(got.isEqualTo(ucs));

    ASSERT_EQ(koedSetCurrentUCS(KoGeMatrix3d::kIdentity), Kova::eOk);
    EXPECT_EQ(kohost::sysvarInt(L"WORLDUCS", -1), 1);

    resbuf bad{}, world{};
    bad.restype = world.restype = KoRt::kShort;
    bad.resval.rint = 7;
    kods_point p = {0, 0, 0}, out;
    EXPECT_EQ(koedTrans(p, &bad, &world, 0, out), KoRes::kError);
    // A null source system is an error and does not fall back to a default.
    EXPECT_EQ(koedTrans(p, nullptr, &world, 0, out), KoRes::kError);
}

// A segment from the origin to `end`.
class Segment : public KoGiDrawable {
public:
    // Public so that a test can move the end after the segment is added and see when the recorded
    // graphics follow.
    KoGePoint3d end{1, 0, 0};
    bool isPersistent() const override { return false; }
    void setGsNode(KoGsNode*) override {}
    KoGsNode* gsNode() const override { return nullptr; }

protected:
    std::uint32_t subSetAttributes(KoGiDrawableTraits*) override { return kKoGiDrawableNone; }
    bool subWorldDraw(KoGiWorldDraw* wd) override
    {
        KoGePoint3d pts[2] = {KoGePoint3d::kOrigin, end};
        return wd->geometry().polyline(2, pts);
    }
    // Empty because the segment looks the same in every viewport and subWorldDraw draws all of it.
    void subViewportDraw(KoGiViewportDraw*) override {}
};

TEST_F(ViewTest, TransientsAreRecordedUpdatedAndErased)
{
    KoGiTransientManager* tm = kogiGetTransientManager();
    Segment a, b;
    KoArray<int> none, vp2{2}, vp3{3};
    ASSERT_TRUE(tm->addTransient(&a, kKoGiDirectTopmost, 0, none));
    // A drawable can be registered only once, even under another sub-mode.
    EXPECT_FALSE(tm->addTransient(&a, kKoGiDirectTopmost, 1, none));
    EXPECT_FALSE(tm->addTransient(nullptr, kKoGiMain, 0, none));
    ASSERT_TRUE(tm->addTransient(&b, kKoGiDirectTopmost, 1, KoArray<int>{2, 3}));
    const auto* t = tm->find(&a);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->graphics.size(), 1u);
    // Adding draws the segment at once and keeps the result; point 1 is its end.
    EXPECT_TRUE(t->graphics[0].points[1].isEqualTo({1, 0, 0}));

    a.end = {4, 4, 0};
    // Draws the segment again, replacing the stored points. Only this call counts as an update,
    // not the add.
    tm->updateTransient(&a, none);
    EXPECT_TRUE(tm->find(&a)->graphics[0].points[1].isEqualTo({4, 4, 0}));
    EXPECT_EQ(tm->find(&a)->updates, 1);

    int sub = -1;
    // Sub-modes 0 and 1 are taken by a and b, so the first free one is 2.
    tm->getFreeSubDrawingMode(kKoGiDirectTopmost, sub, none);
    EXPECT_EQ(sub, 2);

    EXPECT_TRUE(tm->eraseTransient(&b, vp2));
    ASSERT_NE(tm->find(&b), nullptr); // still shown in viewport 3
    EXPECT_EQ(tm->find(&b)->viewports, std::vector<int>{3});
    // Erases by mode and sub-mode. Viewport 3 was the last one showing b, so its entry goes away,
    // while a stays under sub-mode 0.
    EXPECT_TRUE(tm->eraseTransients(kKoGiDirectTopmost, 1, vp3));
    EXPECT_EQ(tm->find(&b), nullptr);
    // An empty viewport list matches the one a was added with and removes it entirely.
    EXPECT_TRUE(tm->eraseTransient(&a, none));
    EXPECT_FALSE(tm->eraseTransient(&a, none));
    EXPECT_TRUE(tm->transients().empty());
}

TEST_F(ViewTest, TemporaryVectorsInExclusiveOrInkCancelOut)
{
    KoGeMatrix3d ucs = KoGeMatrix3d::translation({0, 0, 5});
    ASSERT_EQ(koedSetCurrentUCS(ucs), Kova::eOk);
    kods_point p = {0, 0, 0}, q = {2, 0, 0};
    EXPECT_EQ(koedGrDraw(p, q, 6, 1), KoRes::kNorm);
    EXPECT_EQ(koedGrDraw(p, q, 6, 0), KoRes::kNorm);
    EXPECT_EQ(koedGrDraw(p, q, -1, 0), KoRes::kNorm);
    ASSERT_EQ(kohost::grDrawVectors().size(), 3u);
    // End points are given in the UCS but stored in world coordinates, so z = 0 becomes 5.
    EXPECT_TRUE(kohost::grDrawVectors()[0].to.isEqualTo({2, 0, 5}));
    EXPECT_TRUE(kohost::grDrawVectors()[0].highlight);
    EXPECT_EQ(koedGrDraw(q, p, -1, 0), KoRes::kNorm); // the same vector again, either way round
    // The repeat removes the stored vector and adds none, taking the count from 3 to 2. The two
    // vectors in colour 6 stay, although they share its end points.
    EXPECT_EQ(kohost::grDrawVectors().size(), 2u);
    kohost::clearGrDraw();
    EXPECT_TRUE(kohost::grDrawVectors().empty());
}

} // namespace
