// Picking a closed area inside selected linework, with the area under the cursor previewed.
#include "UtilsFixture.h"
#include "App/OxaCoreApp.h"
#include "OxaDbDispRepConfig.h"
#include "OxaGeProfile.h"
#include "Utils/OxaPointMonitorBoundaryDetect.h"
#include "Utils/OxauCoordinates.h"
#include "ap/KoApDocument.h"
#include "db/entities/KoDbCircle.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ed/jig/KoEdView.h"
#include "gi/KoGiRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Replies that note, when each is read, what the point monitors showed for the last move.
class WatchingInput : public kohost::KoEdInputSource {
public:
    explicit WatchingInput(std::initializer_list<std::wstring> lines) : m_lines(lines) {}
    bool readLine(std::wstring& line) override
    {
        // The note is taken before a reply is handed out, so entry i shows what reply i - 1
        // caused. A read that finds the queue empty still adds an entry, then reports the end of
        // input.
        KoEdInputPointManager* mgr = kodocManager()->curDocument()->inputPointManager();
        graphics.push_back(mgr->lastMonitorGraphics());
        tooltips.push_back(mgr->lastTooltips().empty() ? L"" : mgr->lastTooltips().front());
        monitors.push_back(mgr->monitors().size());
        if (m_lines.empty())
            return false;
        line = m_lines.front();
        m_lines.pop_front();
        return true;
    }
    std::vector<kohost::KoGiRecording> graphics;
    std::vector<std::wstring> tooltips;
    std::vector<size_t> monitors;

private:
    std::deque<std::wstring> m_lines;
};

class BoundaryTest : public StartedUtilsSession {
protected:
    void SetUp() override
    {
        StartedUtilsSession::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so it has to be asked for
        // here before the drawing is used.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db()), Kova::eOk);
    }

    // A square of 10 split at x = 5.
    void drawSplitSquare()
    {
        addLine({0, 0, 0}, {10, 0, 0});
        addLine({10, 0, 0}, {10, 10, 0});
        addLine({10, 10, 0}, {0, 10, 0});
        addLine({0, 10, 0}, {0, 0, 0});
        // Cuts the 10 by 10 square into two halves of 5 by 10, so a half measures 50 and the whole
        // 100.
        addLine({5, 0, 0}, {5, 10, 0});
        addLine({7, 7, 0}, {7, 7, 0}); // of no length: adds nothing
    }

    // The host takes ownership of the source; the returned pointer is only for reading the notes
    // and must not be deleted.
    WatchingInput* watch(std::initializer_list<std::wstring> lines)
    {
        auto in = std::make_unique<WatchingInput>(lines);
        WatchingInput* raw = in.get();
        kohost::setDefaultInput(std::move(in));
        return raw;
    }

    int pick(bool fallBack, bool& fellBack)
    {
        // The previous area goes first, so a non-null area after the call comes from this call and
        // repeated picks in one test do not leak.
        delete m_area;
        m_area = nullptr;
        return Oxau::promptForClosedBoundary(m_area, OxaRmCString(L"Select linework"), OxaRmCString(L"Pick an area"),
                                             fallBack, fellBack);
    }

    void TearDown() override
    {
        delete m_area;
        StartedUtilsSession::TearDown();
    }

    static KoGeExtents3d extentsOf(const kohost::KoGiRecording& rec) { return kohost::extentsOf(rec); }

    OxaGeProfile* m_area = nullptr;
};

TEST_F(BoundaryTest, PointInsideAnAreaGivesThatArea)
{
    drawSplitSquare();
    WatchingInput* in = watch({L"ALL", L"", L"~move 2,5", L"~move 3,6", L"~move 8,5", L"2,2"});
    // Starts as the opposite of the expected answer, so the check below shows that the call wrote
    // it.
    bool fellBack = true;
    EXPECT_EQ(pick(true, fellBack), 3);
    ASSERT_NE(m_area, nullptr);
    EXPECT_FALSE(fellBack);
    EXPECT_NEAR(m_area->area(), 50, 1e-9);
    // The answer is 0 for a point inside the profile and 1 for one outside: (2,2) lies in the left
    // half, (8,2) in the right.
    EXPECT_EQ(m_area->pointInProfile(KoGePoint2d(2, 2)), 0);
    EXPECT_EQ(m_area->pointInProfile(KoGePoint2d(8, 2)), 1);

    // Lines read: ALL, end of selection, three moves, the point; each read sees the last move.
    ASSERT_EQ(in->graphics.size(), 6u);
    EXPECT_EQ(in->monitors[2], 1u) << "the monitor is there during the point prompt";
    // The preview is shrunk by two pixel sizes on each side, so for the left half x runs from
    // inset to 5 - inset.
    const double inset = 2 * Oxau::pixelSize();
    // Entries 3 and 4 follow the moves to (2,5) and (3,6), both in the left half; entry 5 follows
    // the move to (8,5).
    for (size_t i : {3u, 4u}) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(in->graphics[i].empty()) << "the area under the cursor is drawn at every move";
        const KoGeExtents3d ext = extentsOf(in->graphics[i]);
        EXPECT_NEAR(ext.minPoint().x, inset, 1e-9) << "drawn just inside the area";
        EXPECT_NEAR(ext.maxPoint().x, 5 - inset, 1e-9);
        EXPECT_EQ(in->graphics[i].front().traits.color, 1);
        EXPECT_EQ(in->tooltips[i], L"");
    }
    const KoGeExtents3d right = extentsOf(in->graphics[5]);
    EXPECT_NEAR(right.minPoint().x, 5 + inset, 1e-9) << "a move into the other half previews that half";
    EXPECT_EQ(kodocManager()->curDocument()->inputPointManager()->monitors().size(), 0u) << "removed afterwards";
    EXPECT_EQ(kodocManager()->curDocument()->inputPointManager()->forcedPickCount(), 0);
}

// Sibling modules reach the prompt through the module's plain export; it answers as the prompt does.
TEST_F(BoundaryTest, ExportedPromptForwardsEveryArgumentAndTheResult)
{
    drawSplitSquare();
    const OxaRmCString select(L"Select the walls"), point(L"Point into a room");
    for (const bool fallBack : {true, false}) {
        SCOPED_TRACE(fallBack);
        // The point (20,5) lies outside the square, so the outcome depends on fallBack: 3 with the
        // whole area of 100, or 0 with no area.
        watch({L"ALL", L"", L"20,5"});
        delete m_area;
        m_area = nullptr;
        bool fellBack = !fallBack;
        const int status = promptForClosedBoundaryExt(m_area, select, point, fallBack, fellBack);
        EXPECT_NE(log().find(L"Select the walls"), std::wstring::npos);
        EXPECT_NE(log().find(L"Point into a room"), std::wstring::npos);
        EXPECT_EQ(status, fallBack ? 3 : 0);
        EXPECT_EQ(fellBack, fallBack);
        EXPECT_EQ(m_area != nullptr, fallBack);
        if (m_area) {
            EXPECT_NEAR(m_area->area(), 100, 1e-9);
        }
    }
}

TEST_F(BoundaryTest, PointOutsideEveryAreaFallsBackOrFails)
{
    drawSplitSquare();
    WatchingInput* in = watch({L"ALL", L"", L"~move 20,5", L"20,5"});
    bool fellBack = false;
    EXPECT_EQ(pick(true, fellBack), 3);
    ASSERT_NE(m_area, nullptr);
    EXPECT_TRUE(fellBack);
    EXPECT_NEAR(m_area->area(), 100, 1e-9) << "the whole enclosed area";
    const KoGeExtents3d ext = extentsOf(in->graphics[3]);
    EXPECT_NEAR(ext.minPoint().x, -2 * Oxau::pixelSize(), 1e-9) << "the fall-back is drawn just outside";

    in = watch({L"ALL", L"", L"~move 20,5", L"20,5"});
    EXPECT_EQ(pick(false, fellBack), 0);
    EXPECT_EQ(m_area, nullptr);
    EXPECT_EQ(in->tooltips[3], L"No boundary detected");
    EXPECT_TRUE(in->graphics[3].empty());
}

TEST_F(BoundaryTest, CircleAloneAndCancelledPoint)
{
    auto* circle = new KoDbCircle(KoGePoint3d(3, 3, 0), KoGeVector3d::kZAxis, 2);
    circle->setDatabaseDefaults(db());
    appendEntity(db()->currentSpaceId(), circle);

    // The point (3,4) is 1 away from the centre (3,3) of a circle of radius 2, hence inside; the
    // area is pi * 2 * 2.
    watch({L"ALL", L"", L"3,4"});
    bool fellBack = true;
    EXPECT_EQ(pick(false, fellBack), 3);
    ASSERT_NE(m_area, nullptr);
    EXPECT_NEAR(m_area->area(), 4 * kPi, 1e-6);

    // Cancelling at the point gives no area even though falling back is allowed.
    watch({L"ALL", L"", L"^C"});
    EXPECT_EQ(pick(true, fellBack), 0);
    EXPECT_EQ(m_area, nullptr);
}

TEST_F(BoundaryTest, NoAreaNoPointPrompt)
{
    addLine({0, 0, 0}, {10, 0, 0});
    addLine({10, 0, 0}, {10, 10, 0});
    // Two sides of a square enclose nothing, so the third reply stays unread: only ALL and the
    // empty line that ends the selection are taken.
    WatchingInput* in = watch({L"ALL", L"", L"5,5"});
    bool fellBack = false;
    EXPECT_EQ(pick(true, fellBack), 0);
    EXPECT_EQ(m_area, nullptr);
    EXPECT_EQ(in->graphics.size(), 2u) << "the point is never asked for";

    watch({L"^C"});
    EXPECT_EQ(pick(true, fellBack), 0) << "a cancelled selection";
}

TEST_F(BoundaryTest, AreaInUserCoordinates)
{
    drawSplitSquare();
    KoGeMatrix3d ucs;
    ucs.setToTranslation(KoGeVector3d(100, 0, 0));
    ASSERT_EQ(koedSetCurrentUCS(ucs), Kova::eOk);
    // With the user origin at (100,0,0), the typed (-98,2) is (2,2) in world coordinates, in the
    // left half.
    watch({L"ALL", L"", L"-98,2"});
    bool fellBack = true;
    EXPECT_EQ(pick(false, fellBack), 3);
    ASSERT_NE(m_area, nullptr);
    // The returned profile is in user coordinates too: (2,2) in them is (102,2) in the world,
    // outside the square.
    EXPECT_EQ(m_area->pointInProfile(KoGePoint2d(-98, 2)), 0);
    EXPECT_EQ(m_area->pointInProfile(KoGePoint2d(2, 2)), 1);
}

} // namespace
