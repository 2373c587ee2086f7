// The edit-mode companions of a grip drag: Ctrl releases step the mode on, the mode shows under
// the cursor's tooltip; and the dimension sets of edge and vertex grips, which show nothing.
#include "GripSession.h"

#include "EditDimensions/OxaGripDimensionsEdge.h"
#include "EditDimensions/OxaGripDimensionsVertex.h"
#include "Grips/OxaGripEditModeMessageHandler.h"
#include "Grips/OxaGripEditModePointMonitor.h"
#include "OxaPolygon/OxaPolygonProfileEdgeMonitor.h"
#include "Profile/OxaPointMonitorProfile.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "OxaGripEditModeSwitch.h"
#include "ed/select/KoEdInputPointManager.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using EditMode = GripSession;

// Builds a message from the two fields these tests vary; nothing else in it is given a value here.
tagMSG key(UINT message, WPARAM code)
{
    tagMSG m;
    m.message = message;
    m.wParam = code;
    return m;
}

TEST_F(EditMode, CtrlReleasesStepTheModeOn)
{
    // Three modes, numbered 0 to 2 and starting at 0.
    OxaGripEditModeSwitchBase modes(3);
    OxaGripEditModeMessageHandler handler;
    const tagMSG ctrlUp = key(WM_KEYUP, VK_CONTROL);
    handler.message(&ctrlUp);
    EXPECT_EQ(handler.count(), 0) << "no owner yet";

    handler.setOwnerEditModeSwitch(&modes);
    // Only the release of Ctrl may count. Windows repeats WM_KEYDOWN while a key is held, so a
    // handler that stepped on key-down would run through the modes for as long as Ctrl stayed
    // pressed.
    for (const tagMSG& other : {key(WM_KEYDOWN, VK_CONTROL), key(WM_KEYUP, VK_SHIFT), key(WM_KEYUP, VK_TAB)})
        handler.message(&other);
    EXPECT_EQ(handler.count(), 0);
    EXPECT_EQ(modes.mode(), 0);

    // Two releases lead from mode 0 over 1 to 2, and the third wraps round to 0. The handler's own
    // count does not wrap with the mode; it goes on until active or deActive clears it.
    handler.message(&ctrlUp);
    handler.message(&ctrlUp);
    EXPECT_EQ(handler.count(), 2);
    EXPECT_EQ(modes.mode(), 2);
    handler.message(&ctrlUp);
    EXPECT_EQ(modes.mode(), 0) << "after the last mode the first";
    handler.active();
    EXPECT_EQ(handler.count(), 0);
    // One more release makes the count nonzero again, so that the zero after deActive is its own
    // doing and not left over from active.
    handler.message(&ctrlUp);
    handler.deActive();
    EXPECT_EQ(handler.count(), 0);
    // A null message has to be tolerated. There is nothing to compare afterwards: the test passes
    // if the call returns.
    handler.message(nullptr);
}

TEST_F(EditMode, ModeTextGoesUnderTheTooltip)
{
    OxaGripEditModePointMonitor monitor;
    KoEdInputPoint input;
    KoEdInputPointMonitorResult result;
    // A marker text, so that a monitor which wrote an empty string would be told apart from one
    // that wrote nothing.
    result.setAdditionalTooltipString(L"untouched");
    ASSERT_EQ(monitor.monitorInputPoint(input, result), Kova::eOk);
    EXPECT_STREQ(result.additionalTooltipString(), L"untouched") << "no mode text";

    monitor.setModeText(L"Stretch");
    monitor.monitorInputPoint(input, result);
    EXPECT_STREQ(result.additionalTooltipString(), L"Stretch");
    // With a tooltip already there, the mode text starts with a line break and so stands on its
    // own line below. Without one, as in the step before, the break is left out, or the text would
    // begin with an empty line.
    input.m_tooltip = L"Endpoint";
    monitor.monitorInputPoint(input, result);
    EXPECT_STREQ(result.additionalTooltipString(), L"\nStretch");
    EXPECT_STREQ(monitor.tooltipText().GetString(), L"\nStretch");
}

TEST_F(EditMode, MonitorJoinsTheDocumentOnce)
{
    KoEdInputPointManager* points = kohost::inputPointManager();
    ASSERT_NE(points, nullptr);
    // Counts entries instead of just finding one, so that a monitor registered twice shows up as
    // 2.
    const auto count = [&](const KoEdInputPointMonitor* m) {
        return std::count(points->monitors().begin(), points->monitors().end(), m);
    };
    {
        OxaGripEditModePointMonitor monitor;
        monitor.setModeText(L"Offset");
        ASSERT_EQ(monitor.activate(), Kova::eOk);
        // Activating again succeeds but must not add a second entry, which would leave one behind
        // after a single deactivate.
        ASSERT_EQ(monitor.activate(), Kova::eOk);
        EXPECT_TRUE(monitor.isRegistered());
        EXPECT_EQ(count(&monitor), 1);

        kohost::cursorMoved(KoGePoint3d(1, 1, 0));
        EXPECT_NE(std::find(points->lastTooltips().begin(), points->lastTooltips().end(), L"Offset"),
                  points->lastTooltips().end());

        monitor.deactivate();
        EXPECT_FALSE(monitor.isRegistered());
        EXPECT_EQ(count(&monitor), 0);
        // Joined once more so that the end of the scope destroys a monitor that is still
        // registered; the check after the scope then covers the destructor and not deactivate.
        monitor.activate();
    }
    EXPECT_TRUE(points->monitors().empty()) << "a monitor destroyed while active leaves the document";
    EXPECT_STREQ(OxaGripEditModePointMonitor::desc()->myParent()->name(), L"KoEdInputPointMonitor");
}

TEST_F(EditMode, EdgeAndVertexSetsShowNothing)
{
    OxaGripDimensionsEdge edge(&grip);
    OxaGripDimensionsVertex vertex(&grip);
    // The casts give the braced list one element type, and the calls then go through the base
    // class, as a caller holding any dimension set would make them.
    for (OxaGripDimensions* set :
         {static_cast<OxaGripDimensions*>(&edge), static_cast<OxaGripDimensions*>(&vertex)}) {
        KoArray<KoDbDimData*> dims;
        EXPECT_EQ(set->getHoverDimensions(KoDbObjectId(), 1.0, dims), Kova::eOk);
        EXPECT_EQ(set->getHotDimensions(KoDbObjectId(), 1.0, dims), Kova::eOk);
        set->updateDimensions(nullptr, &dims);
        EXPECT_EQ(dims.length(), 0);
        // The two sets differ here: the edge set ignores the request and goes on reporting false,
        // while the vertex set remembers it.
        set->setDimensionInvisible(true);
    }
    EXPECT_FALSE(edge.isDimensionInvisible());
    EXPECT_TRUE(vertex.isDimensionInvisible());
    EXPECT_STREQ(OxaGripDimensionsEdge::desc()->myParent()->name(), L"OxaGripDimensions");
    EXPECT_STREQ(OxaGripDimensionsVertex::desc()->myParent()->name(), L"OxaGripDimensions");
}

} // namespace

namespace {

// The least a profile monitor needs for this test: it hands the given point back and has no
// profile, so only joining and leaving the document matters.
struct ProbeProfileMonitor : OxaPointMonitorProfile {
    KoGePoint2d& cursorToProfilePoint(const KoGePoint3d&, KoGePoint2d& point) override { return point; }
    OxaGeProfile* profile(KoGePoint2d&) override { return nullptr; }
};

// Monitors of the current document's input points leave the document they joined, though another
// is current when they go.
TEST_F(EditMode, MonitorsLeaveTheDocumentTheyJoined)
{
    using Make = std::function<std::unique_ptr<KoEdInputPointMonitor>()>;
    // The first two kinds join the document through activate. The polygon edge monitor gets no
    // such call and has to join in its constructor, as the check right after make() demands. The
    // return type is spelled out in the first two so that their unique_ptr converts to the base
    // class.
    const std::pair<const char*, Make> makers[] = {
        {"edit mode",
         [] {
             auto m = std::make_unique<OxaGripEditModePointMonitor>();
             m->activate();
             return std::unique_ptr<KoEdInputPointMonitor>(std::move(m));
         }},
        {"profile",
         [] {
             auto m = std::make_unique<ProbeProfileMonitor>();
             m->activate();
             return std::unique_ptr<KoEdInputPointMonitor>(std::move(m));
         }},
        {"polygon edges", [] { return std::make_unique<OxaPolygonProfileEdgeMonitor>(KoDbObjectId()); }},
    };
    // Compares addresses without following them, so it may be asked about a monitor that has
    // already been destroyed.
    const auto has = [](KoEdInputPointManager* points, const KoEdInputPointMonitor* m) {
        return std::find(points->monitors().begin(), points->monitors().end(), m) != points->monitors().end();
    };
    for (const auto& [what, make] : makers) {
        SCOPED_TRACE(what);
        KoApDocument* first = kodocManager()->curDocument();
        KoEdInputPointManager* firstPoints = first->inputPointManager();
        std::unique_ptr<KoEdInputPointMonitor> monitor = make();
        ASSERT_TRUE(has(firstPoints, monitor.get()));
        // The second document has to become current between making and destroying the monitor. A
        // destructor that looked up the current document would then search the wrong one and leave
        // a dangling pointer in the first.
        ASSERT_EQ(kodocManager()->appContextNewDocument(nullptr), Kova::eOk);
        KoApDocument* second = kodocManager()->curDocument();
        ASSERT_NE(second, first);
        const KoEdInputPointMonitor* gone = monitor.get();
        monitor.reset();
        EXPECT_FALSE(has(firstPoints, gone)) << "no freed monitor is left in the first document";
        // Going back to the first document before closing the second lets the next kind of monitor
        // start from the same state.
        ASSERT_EQ(kodocManager()->activateDocument(first), Kova::eOk);
        ASSERT_EQ(kodocManager()->closeDocument(second), Kova::eOk);
    }
}

} // namespace
