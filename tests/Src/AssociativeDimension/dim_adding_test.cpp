// Adding host dimensions to the product's objects: the document's flags, the dimension command
// reactor with TAB held, the conceptual curves drawn under the cursor and the nested picks.
#include "../App/ReactSession.h"
#include "ProbeMonitor.h"

#include "AssociativeDimension/OxaAssocDimAddingContext.h"
#include "AssociativeDimension/OxaCommandReactorDim.h"
#include "AssociativeDimension/OxaDimAddingPointMonitor.h"
#include "OxaDbGeo.h"
#include "OxaStreamKoGi.h"
#include "Utils/OxauCoordinates.h"
#include "db/KoDbDatabase.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbDimension.h"
#include "ed/KoEdWinMsg.h"
#include "ed/select/KoEdInputPointManager.h"
#include "gi/KoGiRecorder.h"
#include "win/CWnd.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The window with the focus: where key messages end up after the watch functions.
class KeyWindow : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN || message == WM_KEYUP)
            keys.emplace_back(message, wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<UINT, WPARAM>> keys;
};

class DimAddingTest : public ReactSession {
protected:
    void SetUp() override
    {
        ReactSession::SetUp();
        if (HasFatalFailure())
            return;
        kohost::inputPointManager()->addPointMonitor(&probe);
        for (const wchar_t* name : {L"DIMLINEAR", L"DIMALIGNED"})
            OxaCommandReactorDim::commandReactorDim()->registerCommandReactor(
                koedCommandStack()->lookupGlobalCmd(name));
    }
    void TearDown() override
    {
        kohost::inputPointManager()->removePointMonitor(&probe);
        for (const wchar_t* name : {L"DIMLINEAR", L"DIMALIGNED"})
            OxaCommandReactorDim::commandReactorDim()->unRegisterCommandReactor(
                koedCommandStack()->lookupGlobalCmd(name));
        ReactSession::TearDown();
    }
    static OxaAssocDimAddingContext* context() { return OxaAssocDimAddingContext::currentAssocDimAddingContext(); }
    KoDbObjectId symbol(const KoDbObjectId& block, double x, double width)
    {
        auto* geo = new OxaDbGeoSymbol();
        geo->setLocation(KoGePoint3d(x, 0, 0));
        geo->setWidth(width);
        return appendEntity(block, geo);
    }
public:
    // The filled areas the monitors drew at the last cursor move.
    static std::vector<std::vector<KoGePoint3d>> bands()
    {
        std::vector<std::vector<KoGePoint3d>> out;
        for (const kohost::KoGiPrimitive& p : kohost::inputPointManager()->lastMonitorGraphics())
            if (p.kind == kohost::KoGiPrimitiveKind::Polygon)
                out.push_back(p.points);
        return out;
    }
protected:
    static void expectBandAlong(const std::vector<KoGePoint3d>& band, double x0, double x1)
    {
        const double half = Oxau::pixelSize(); // two pixels wide
        double minX = 1e9, maxX = -1e9;
        for (const KoGePoint3d& p : band) {
            EXPECT_NEAR(std::fabs(p.y), half, 1e-9);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
        EXPECT_NEAR(minX, x0, 1e-9);
        EXPECT_NEAR(maxX, x1, 1e-9);
    }

    ProbeMonitor probe;
};

TEST_F(DimAddingTest, ReactorTakesTheDimensionCommandsOnly)
{
    ASSERT_NE(context(), nullptr);
    EXPECT_FALSE(context()->objectSelectedByDim || context()->dimensioningConceptualCurves ||
                 context()->dimAddCommandActive);
    OxaCommandReactorDim* reactor = OxaCommandReactorDim::commandReactorDim();
    for (const wchar_t* name : {L"dimOrdinate", L"DIMSTYLE", L"DIMREASSOCIATEX"})
        defineCommand(name);
    auto attached = [&](const wchar_t* name) {
        KoEdCommand* cmd = koedCommandStack()->lookupGlobalCmd(name);
        reactor->registerCommandReactor(cmd);
        const auto& rs = cmd->reactors();
        return std::find(rs.begin(), rs.end(), reactor) != rs.end();
    };
    EXPECT_TRUE(attached(L"dimOrdinate"));
    EXPECT_FALSE(attached(L"DIMSTYLE"));
    EXPECT_FALSE(attached(L"DIMREASSOCIATEX"));
    reactor->registerCommandReactor(nullptr);
    EXPECT_FALSE(OxaCommandReactorDim::isDimAddCommand(nullptr));
}

TEST_F(DimAddingTest, TabHeldOffersConceptualCurvesUntilReleased)
{
    KeyWindow focus;
    ASSERT_TRUE(focus.CreateEx(WS_VISIBLE));
    focus.SetFocus();
    std::vector<std::pair<bool, bool>> flags; // dimensioning, command active
    probe.onMove = [&](const KoEdInputPoint&) {
        flags.emplace_back(context()->dimensioningConceptualCurves, context()->dimAddCommandActive);
    };
    answer({L"~move 1,1", L"~keydown TAB", L"~move 1,1", L"~keydown TAB", L"~keydown A", L"~keyup TAB",
            L"~move 1,1", L"~keydown TAB", L"^C"});
    kohost::runCommandLine(L"DIMLINEAR");
    EXPECT_EQ(flags, (std::vector<std::pair<bool, bool>>{{false, true}, {true, true}, {false, true}}));
    const std::vector<std::pair<UINT, WPARAM>> keys = {
        {WM_KEYDOWN, VK_TAB}, {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'}, {WM_KEYUP, VK_TAB}, {WM_KEYDOWN, VK_TAB}};
    EXPECT_EQ(focus.keys, keys) << "the repeats of a held TAB arrive as SHIFT";
    EXPECT_FALSE(context()->dimensioningConceptualCurves || context()->dimAddCommandActive)
        << "all clear after the command, TAB still held";
}

std::vector<std::vector<std::vector<KoGePoint3d>>> gSeen;

// A SHIFT press reads what the monitors drew at the cursor move before it.
void readBands(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_SHIFT)
        gSeen.push_back(DimAddingTest::bands());
}

TEST_F(DimAddingTest, BandsAlongTheConceptualCurvesUnderTheCursor)
{
    symbol(db()->modelSpaceId(), 0, 4);
    const KoDbObjectId block = addBlock(L"SYM");
    symbol(block, 0, 2);
    appendEntity(db()->modelSpaceId(), new KoDbBlockReference(KoGePoint3d(10, 0, 0), block));

    gSeen.clear();
    koedRegisterWatchWinMsg(&readBands);
    answer({L"~move 1,0", L"~key SHIFT", L"~keydown TAB", L"~move 1,0", L"~key SHIFT", L"~move 10.5,0",
            L"~key SHIFT", L"~move 50,50", L"~key SHIFT", L"~keyup TAB", L"~move 1,0", L"~key SHIFT", L"^C"});
    kohost::runCommandLine(L"DIMALIGNED");
    koedRemoveWatchWinMsg(&readBands);
    ASSERT_EQ(gSeen.size(), 5u);
    EXPECT_TRUE(gSeen[0].empty()) << "nothing without TAB";
    // A picked object comes once as picked and once as its own nesting path.
    ASSERT_EQ(gSeen[1].size(), 2u);
    expectBandAlong(gSeen[1][0], -2, 2);
    EXPECT_EQ(gSeen[1][0], gSeen[1][1]);
    ASSERT_EQ(gSeen[2].size(), 1u) << "the symbol inside the reference";
    expectBandAlong(gSeen[2][0], 9, 11);
    EXPECT_TRUE(gSeen[3].empty());
    EXPECT_TRUE(gSeen[4].empty()) << "TAB released";
}

TEST_F(DimAddingTest, OffsetsAndBandsOfSingleCurves)
{
    const KoGeLineSeg2d line(KoGePoint2d(0, 0), KoGePoint2d(4, 0));
    std::unique_ptr<KoGeCurve2d> left(OxaDimAddingPointMonitor::getOffsetCurve(&line, 0.5));
    ASSERT_NE(left, nullptr);
    auto* seg = dynamic_cast<KoGeLineSeg2d*>(left.get());
    ASSERT_NE(seg, nullptr);
    EXPECT_NEAR(seg->startPoint().y, 0.5, 1e-12) << "positive distances go left";
    const KoGeCircArc2d arc(KoGePoint2d(0, 0), 1.0, 0, 3.0);
    std::unique_ptr<KoGeCurve2d> in(OxaDimAddingPointMonitor::getOffsetCurve(&arc, 0.25));
    ASSERT_NE(dynamic_cast<KoGeCircArc2d*>(in.get()), nullptr);
    EXPECT_NEAR(static_cast<KoGeCircArc2d*>(in.get())->radius(), 0.75, 1e-12) << "left of a ccw arc is inward";
    EXPECT_EQ(OxaDimAddingPointMonitor::getOffsetCurve(&arc, 1.5), nullptr);
    EXPECT_EQ(OxaDimAddingPointMonitor::getOffsetCurve(nullptr, 1.0), nullptr);

    kohost::KoGiRecorder rec(kKoGiStandardDisplay, db());
    KoGiViewportDraw* vd = rec.viewportDraw();
    OxaStreamKoGi stream(db(), vd, &vd->geometry());
    OxaDimAddingPointMonitor::drawThickCurve(stream, &arc, 3.0);
    EXPECT_TRUE(rec.recording().empty()) << "no inner offset: no band";
    OxaDimAddingPointMonitor::drawThickCurve(stream, &arc, 0.5);
    ASSERT_EQ(rec.recording().size(), 1u);
    EXPECT_EQ(rec.recording()[0].kind, kohost::KoGiPrimitiveKind::Polygon);
    EXPECT_TRUE(stream.isBalanced());
}

TEST_F(DimAddingTest, ANestedPickMarksTheObjectSelectedUntilItFails)
{
    symbol(db()->modelSpaceId(), 0, 4);
    OxaEdDimInputContextReactor picks;
    picks.registerContextReactor(koedCommandStack()->lookupGlobalCmd(L"DIMLINEAR"));
    defineCommand(L"DIMORDINATE");
    OxaEdDimInputContextReactor ordinate;
    ordinate.registerContextReactor(koedCommandStack()->lookupGlobalCmd(L"DIMORDINATE"));
    const auto& reactors = kohost::inputPointManager()->reactors();
    EXPECT_EQ(std::count(reactors.begin(), reactors.end(), &picks), 1);
    EXPECT_EQ(std::count(reactors.begin(), reactors.end(), &ordinate), 0) << "DIMORDINATE picks no object";

    std::vector<bool> selected;
    probe.onMove = [&](const KoEdInputPoint&) { selected.push_back(context()->objectSelectedByDim); };
    answer({L"", L"~move 0,0", L"1,0", L"~move 0,0", L"0,3"});
    kohost::runCommandLine(L"DIMLINEAR");
    EXPECT_EQ(selected, (std::vector<bool>{true, true})) << "set from the pick's start, kept by a good pick";
    EXPECT_FALSE(context()->objectSelectedByDim) << "the command's end clears it";

    selected.clear();
    OxaCommandReactorDim::commandReactorDim()->unRegisterCommandReactor(koedCommandStack()->lookupGlobalCmd(L"DIMLINEAR"));
    answer({L"", L"~move 0,0", L"^C"});
    kohost::runCommandLine(L"DIMLINEAR");
    EXPECT_EQ(selected, std::vector<bool>{true});
    EXPECT_FALSE(context()->objectSelectedByDim) << "a cancelled pick clears it";
    picks.unRegisterContextReactor(koedCommandStack()->lookupGlobalCmd(L"DIMLINEAR"));
    EXPECT_EQ(std::count(reactors.begin(), reactors.end(), &picks), 0);
}

} // namespace
