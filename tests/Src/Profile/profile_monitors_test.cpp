// Point monitors other modules' commands use while asking for points on profiles: the nearest
// segment of a linework, the profile preview and its vertex-adding variant. The host reports
// each cursor move to them and shows what they draw.
#include "ModuleSession.h"

#include "OxaGeProfile.h"
#include "OxaRmCString.h"
#include "Profile/OxaPointMonitorLineworkSegment.h"
#include "Profile/OxaPointMonitorProfileVertexAddRemove.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "ed/select/KoEdInputPointManager.h"
#include "gi/KoGiRecorder.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Kind = kohost::KoGiPrimitiveKind;

std::vector<const kohost::KoGiPrimitive*> drawn(Kind kind)
{
    std::vector<const kohost::KoGiPrimitive*> out;
    for (const kohost::KoGiPrimitive& p : kohost::inputPointManager()->lastMonitorGraphics())
        if (p.kind == kind)
            out.push_back(&p);
    return out;
}

bool attached(const KoEdInputPointMonitor* m)
{
    const auto& all = kohost::inputPointManager()->monitors();
    return std::find(all.begin(), all.end(), m) != all.end();
}

OxaGeProfile* rectangle(double x0, double y0, double x1, double y1)
{
    auto* p = new OxaGeProfile;
    p->addRing(new OxaGeRing(KoGePoint2dArray{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}));
    return p;
}

// The profile a command would compute: here one given by a function of the point.
class ScriptedProfileMonitor : public OxaPointMonitorProfile {
public:
    std::function<OxaGeProfile*(const KoGePoint2d&)> make;
    KoGePoint2d& cursorToProfilePoint(const KoGePoint3d& raw, KoGePoint2d& point) override
    {
        point = KoGePoint2d(raw.x, raw.y);
        return point;
    }
    OxaGeProfile* profile(KoGePoint2d& point) override { return make ? make(point) : nullptr; }
};

class VertexMonitor : public OxaPointMonitorProfileVertexAddRemove {
public:
    KoGePoint2d& cursorToProfilePoint(const KoGePoint3d& raw, KoGePoint2d& point) override
    {
        point = KoGePoint2d(raw.x, raw.y);
        return point;
    }
    bool isRemovingVertices() const override { return false; }
};

bool hasVertex(const OxaGeProfile& p, const KoGePoint2d& at)
{
    for (int i = 0; i < p.ringAt(0)->numCurves(); ++i) {
        KoGePoint2d end;
        if (p.ringAt(0)->curveAt(i)->hasEndPoint(end) && end.isEqualTo(at))
            return true;
    }
    return false;
}

class ProfileMonitors : public ModuleSession {
protected:
    static void moveTo(double x, double y) { kohost::cursorMoved(KoGePoint3d(x, y, 0)); }
};

TEST_F(ProfileMonitors, LineworkIsClosedOnceAndItsNearestSegmentMarked)
{
    const KoGePoint3dArray open{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    OxaPointMonitorLineworkSegment monitor(doc(), open);
    EXPECT_TRUE(monitor.isActive());
    EXPECT_TRUE(attached(&monitor));
    ASSERT_EQ(monitor.points().length(), 4);
    EXPECT_TRUE(monitor.points().last() == KoGePoint3d(0, 0, 0));
    OxaPointMonitorLineworkSegment closed(doc(), monitor.points());
    EXPECT_EQ(closed.points().length(), 4) << "a closed linework is not closed again";
    closed.deactivate();
    EXPECT_FALSE(attached(&closed));

    // The closing segment (from the third vertex back to the first) is nearest.
    moveTo(4, 6);
    EXPECT_TRUE(monitor.lastPoint() == KoGePoint3d(4, 6, 0));
    auto xlines = drawn(Kind::Xline);
    ASSERT_EQ(xlines.size(), 1u);
    EXPECT_EQ(xlines[0]->traits.color, 1);
    EXPECT_TRUE(xlines[0]->points[0] == KoGePoint3d(10, 10, 0));
    EXPECT_TRUE(xlines[0]->points[1] == KoGePoint3d(0, 0, 0));

    // Equally near to the first and the second segment: the first is taken.
    EXPECT_EQ(monitor.getNearestSegment({11, -1, 0}), 0);
    EXPECT_EQ(monitor.getNearestSegment({11, 5, 0}), 1);
}

// The monitor's drawing closed before the monitor goes: there is nothing left to leave, and the
// closed document is not reached (the sanitizers' build sees it).
TEST_F(ProfileMonitors, LineworkMonitorOutlivesItsDocument)
{
    KoApDocument* first = doc();
    ASSERT_EQ(kodocManager()->appContextNewDocument(nullptr), Kova::eOk);
    KoApDocument* second = kodocManager()->curDocument();
    ASSERT_NE(second, first);
    auto monitor = std::make_unique<OxaPointMonitorLineworkSegment>(
        second, KoGePoint3dArray{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    ASSERT_TRUE(monitor->isActive());
    ASSERT_EQ(kodocManager()->activateDocument(first), Kova::eOk);
    ASSERT_EQ(kodocManager()->closeDocument(second), Kova::eOk);
    monitor->deactivate();
    EXPECT_FALSE(monitor->isActive());
    monitor.reset();
}

TEST_F(ProfileMonitors, LineworkPlaneAndDegenerateLinework)
{
    // A linework in the plane x = 2: its plane's coordinate system is kept for drawing.
    OxaPointMonitorLineworkSegment upright(doc(), KoGePoint3dArray{{2, 0, 0}, {2, 5, 0}, {2, 5, 5}});
    KoGePoint3d origin;
    KoGeVector3d x, y, z;
    upright.ecsToWcs().getCoordSystem(origin, x, y, z);
    EXPECT_TRUE(origin == KoGePoint3d(2, 0, 0));
    EXPECT_TRUE(z.isParallelTo(KoGeVector3d::kXAxis));
    EXPECT_TRUE(x.isPerpendicularTo(z) && y.isPerpendicularTo(z));
    upright.deactivate();

    for (const KoGePoint3dArray& few : {KoGePoint3dArray{}, KoGePoint3dArray{{1, 1, 0}}}) {
        OxaPointMonitorLineworkSegment monitor(doc(), few);
        EXPECT_TRUE(monitor.ecsToWcs().isEqualTo(KoGeMatrix3d()));
        EXPECT_EQ(monitor.getNearestSegment({0, 0, 0}), 0);
        moveTo(3, 3);
        EXPECT_TRUE(drawn(Kind::Xline).empty());
        EXPECT_TRUE(monitor.lastPoint() == KoGePoint3d(3, 3, 0));
    }
}

TEST_F(ProfileMonitors, ProfilePreviewIsGreenWhenValidAndRedWithAWarningWhenNot)
{
    OxaRmCString warning;
    warning.LoadString(L"OxaCore70", 24069);
    ASSERT_FALSE(warning.IsEmpty());
    {
        ScriptedProfileMonitor monitor;
        EXPECT_TRUE(attached(&monitor));
        EXPECT_EQ(kohost::inputPointManager()->forcedPickCount(), 1);
        monitor.make = [](const KoGePoint2d& p) { return rectangle(0, 0, p.x, p.y); };
        moveTo(4, 2);
        auto lines = drawn(Kind::Polyline);
        ASSERT_EQ(lines.size(), 4u);
        for (const auto* l : lines)
            EXPECT_EQ(l->traits.color, 3);
        EXPECT_TRUE(kohost::inputPointManager()->lastTooltips().empty() ||
                    kohost::inputPointManager()->lastTooltips().front().empty());
        // Drawn a pixel outside the profile, in the plane placed by the transform.
        const double xs[] = {lines[0]->points[0].x, lines[0]->points[1].x};
        EXPECT_LT(std::min(xs[0], xs[1]), 0.0);

        // Two rings that touch make no valid profile.
        monitor.make = [](const KoGePoint2d&) {
            OxaGeProfile* p = rectangle(0, 0, 2, 2);
            p->addRing(new OxaGeRing(KoGePoint2dArray{{2, 0}, {4, 0}, {4, 2}, {2, 2}}));
            return p;
        };
        KoGeMatrix3d up;
        up.setToTranslation({0, 0, 5});
        monitor.setTransformEcsToWcs(up);
        moveTo(1, 1);
        lines = drawn(Kind::Polyline);
        ASSERT_FALSE(lines.empty());
        for (const auto* l : lines) {
            EXPECT_EQ(l->traits.color, 1);
            EXPECT_DOUBLE_EQ(l->points[0].z, 5);
        }
        const auto& tips = kohost::inputPointManager()->lastTooltips();
        EXPECT_NE(std::find(tips.begin(), tips.end(), std::wstring(warning.GetString())), tips.end());

        monitor.make = nullptr;
        moveTo(2, 2);
        EXPECT_TRUE(kohost::inputPointManager()->lastMonitorGraphics().empty());
    }
    EXPECT_EQ(kohost::inputPointManager()->forcedPickCount(), 0);
    EXPECT_TRUE(kohost::inputPointManager()->monitors().empty());
}

TEST_F(ProfileMonitors, ProfileThatCannotBeOffsetIsShownAsItIs)
{
    ScriptedProfileMonitor monitor;
    // A single open-ended ring of two lines cannot be offset; it is still shown (and invalid).
    monitor.make = [](const KoGePoint2d&) {
        auto* p = new OxaGeProfile;
        auto* ring = new OxaGeRing;
        ring->appendCurve(new KoGeLineSeg2d(KoGePoint2d(0, 0), KoGePoint2d(3, 0)));
        ring->appendCurve(new KoGeLineSeg2d(KoGePoint2d(3, 0), KoGePoint2d(0, 0)));
        p->addRing(ring);
        return p;
    };
    moveTo(1, 1);
    auto lines = drawn(Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0]->points[0] == KoGePoint3d(0, 0, 0));
    EXPECT_TRUE(lines[0]->points[1] == KoGePoint3d(3, 0, 0));
    EXPECT_EQ(lines[0]->traits.color, 1);
}

TEST_F(ProfileMonitors, VertexPreviewTakesTheCandidateWithTheNearestSegment)
{
    std::unique_ptr<OxaGeProfile> near(rectangle(0, 0, 4, 4)), far(rectangle(10, 0, 14, 4));
    VertexMonitor monitor;
    KoGePoint2d at(5, 2);
    EXPECT_EQ(monitor.profile(at), nullptr) << "no candidates";
    monitor.profiles() = {far.get(), nullptr, near.get()};
    std::unique_ptr<OxaGeProfile> preview(monitor.profile(at));
    ASSERT_NE(preview, nullptr);
    // The right edge of the near rectangle runs through the new vertex now: a triangle more.
    EXPECT_EQ(preview->ringAt(0)->numCurves(), 5);
    EXPECT_TRUE(hasVertex(*preview, at));
    EXPECT_NEAR(preview->area(), 16 + 2, 1e-9);
    EXPECT_EQ(near->ringAt(0)->numCurves(), 4) << "the candidates stay as they are";

    // Nearer to the far one, it wins though it comes first.
    KoGePoint2d left(9, 2);
    preview.reset(monitor.profile(left));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(hasVertex(*preview, left));
    EXPECT_NEAR(preview->centroid().x, (12 * 16 + (10 - 1.0 / 3) * 2) / 18, 1e-9);
}

} // namespace
