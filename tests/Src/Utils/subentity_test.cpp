#include "UtilsFixture.h"
#include "Utils/OxaPointMonitorBoundaryDetect.h"
#include "Utils/OxaSubEntityHighlightMonitor.h"
#include "Utils/OxaUiSubentitySSGetFilter.h"
#include "Utils/OxauInputPoints.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "gi/KoGiWorldDraw.h"
#include "gi/KoGiSubEntityTraits.h"
#include "ed/KoEdInput.h"
#include "ed/select/KoDbFullSubentPath.h"

#include <algorithm>
#include <memory>

namespace {

class SubentityTest : public StartedUtilsSession {};

// Two sides with markers of their own, as an object with parts draws them.
class TwoSided : public KoDbEntity {
public:
    bool worldDraw(KoGiWorldDraw* wd) override
    {
        const KoGePoint3d bottom[2] = {{0, 0, 0}, {10, 0, 0}};
        const KoGePoint3d right[2] = {{10, 0, 0}, {10, 10, 0}};
        wd->subEntityTraits().setSelectionMarker(1);
        wd->geometry().polyline(2, bottom);
        wd->subEntityTraits().setSelectionMarker(2);
        wd->geometry().polyline(2, right);
        return true;
    }
};

TEST_F(SubentityTest, MonitorKeepsThePointAndMarkerOfThePartUnderTheCursor)
{
    appendEntity(db()->currentSpaceId(), new TwoSided);
    KoEdInputPointManager* manager = doc()->inputPointManager();
    ASSERT_NE(manager, nullptr);
    const int forcedBefore = manager->forcedPickCount();

    {
        OxaSubEntityHighlightMonitor monitor;
        EXPECT_EQ(manager->forcedPickCount(), forcedBefore + 1);
        EXPECT_EQ(monitor.gsMarker(), 0);
        kods_point result;
        answer({L"~move 5,0", L"1,1"});
        ASSERT_EQ(koedGetPoint(nullptr, L"Point", result), KoRes::kNorm);
        EXPECT_TRUE(monitor.mousePoint().isEqualTo({5, 0, 0}));
        EXPECT_EQ(monitor.gsMarker(), 1);
        answer({L"~move 10,5", L"~move 40,40", L"1,1"});
        ASSERT_EQ(koedGetPoint(nullptr, L"Point", result), KoRes::kNorm);
        EXPECT_TRUE(monitor.mousePoint().isEqualTo({10, 5, 0})) << "empty space changes nothing";
        EXPECT_EQ(monitor.gsMarker(), 2) << "the other side";
    }
    EXPECT_EQ(manager->forcedPickCount(), forcedBefore);
    EXPECT_TRUE(manager->monitors().empty() ||
                std::find_if(manager->monitors().begin(), manager->monitors().end(), [](KoEdInputPointMonitor* m) {
                    return OxaSubEntityHighlightMonitor::cast(m) != nullptr;
                }) == manager->monitors().end());
}

bool hasMonitor(KoEdInputPointManager* manager, const KoEdInputPointMonitor* monitor)
{
    return std::find(manager->monitors().begin(), manager->monitors().end(), monitor) != manager->monitors().end();
}

// A picking monitor leaves the document it joined, even when another one is current by then.
TEST_F(SubentityTest, PickingMonitorsLeaveTheDocumentTheyJoined)
{
    struct Plain : KoEdInputPointMonitor {
        Plain() { Oxau::addPickingPointMonitor(this); }
        ~Plain() override { Oxau::removePickingPointMonitor(this); }
    };
    struct Boundary : OxaPointMonitorBoundaryDetect {
        Boundary() { activate(); }
    };
    using Make = std::unique_ptr<KoEdInputPointMonitor> (*)();
    const Make makers[] = {[]() -> std::unique_ptr<KoEdInputPointMonitor> {
                               return std::make_unique<OxaSubEntityHighlightMonitor>();
                           },
                           []() -> std::unique_ptr<KoEdInputPointMonitor> { return std::make_unique<Plain>(); },
                           []() -> std::unique_ptr<KoEdInputPointMonitor> { return std::make_unique<Boundary>(); }};
    for (Make make : makers) {
        KoApDocument* first = kodocManager()->curDocument();
        KoEdInputPointManager* firstManager = first->inputPointManager();
        const int forced = firstManager->forcedPickCount();
        std::unique_ptr<KoEdInputPointMonitor> monitor = make();
        ASSERT_TRUE(hasMonitor(firstManager, monitor.get()));
        EXPECT_EQ(firstManager->forcedPickCount(), forced + 1);

        KoApDocument* second = openSecondDocument();
        KoEdInputPointManager* secondManager = second->inputPointManager();
        const int secondForced = secondManager->forcedPickCount();
        monitor.reset();
        EXPECT_FALSE(hasMonitor(firstManager, monitor.get())) << "no freed monitor is left behind";
        EXPECT_TRUE(firstManager->monitors().empty());
        EXPECT_EQ(firstManager->forcedPickCount(), forced);
        EXPECT_EQ(secondManager->forcedPickCount(), secondForced) << "the current document is not touched";

        // Its document closed first: nothing is left to leave.
        monitor = make();
        ASSERT_TRUE(hasMonitor(secondManager, monitor.get()));
        ASSERT_EQ(kodocManager()->closeDocument(second), Kova::eOk);
        ASSERT_EQ(kodocManager()->setCurDocument(first, KoAp::kNone, false), Kova::eOk);
        monitor.reset();
        EXPECT_TRUE(firstManager->monitors().empty());
        EXPECT_EQ(firstManager->forcedPickCount(), forced);
    }
}

class CountedChecker : public OxaUiSubentityChecker {
public:
    explicit CountedChecker(int& alive) : m_alive(alive) { ++m_alive; }
    ~CountedChecker() override { --m_alive; }
    bool isValid(const KoDbObjectId&, KoGePoint3d, long long marker) const override { return marker == 2; }

private:
    int& m_alive;
};

TEST_F(SubentityTest, FiltersOwnTheirCheckerAndShareTheDefault)
{
    const OxaUiSubentityChecker* shared = OxaUiSubentityChecker::defaultChecker();
    {
        OxaUiSubentitySSGetFilter plain(nullptr);
        EXPECT_EQ(plain.checker(), shared);
        EXPECT_TRUE(plain.checker()->isValid(KoDbObjectId(), KoGePoint3d(), 12345));
        EXPECT_EQ(plain.worksWith(), nullptr);
        KoDbFullSubentPath picked, out;
        KoDbObjectId id;
        KoArray<std::int64_t> markers;
        markers.append(7);
        EXPECT_EQ(plain.ssgetRolloverFilter(picked, out, id, markers), 0);
        EXPECT_EQ(markers.length(), 1);
    }
    EXPECT_EQ(OxaUiSubentityChecker::defaultChecker(), shared);
    EXPECT_TRUE(shared->isValid(KoDbObjectId(), KoGePoint3d(), 0)) << "the shared checker outlives filters";

    int alive = 0;
    {
        OxaUiSubentitySSGetFilter own(new CountedChecker(alive));
        EXPECT_EQ(alive, 1);
        EXPECT_FALSE(own.checker()->isValid(KoDbObjectId(), KoGePoint3d(), 1));
        EXPECT_TRUE(own.checker()->isValid(KoDbObjectId(), KoGePoint3d(), 2));
    }
    EXPECT_EQ(alive, 0);
    // Handing in the shared one by mistake does not delete it.
    { OxaUiSubentitySSGetFilter wrong(shared); }
    EXPECT_TRUE(OxaUiSubentityChecker::defaultChecker()->isValid(KoDbObjectId(), KoGePoint3d(), 0));
}

} // namespace
