/*
 * Measures drawing objects through OxaUiZoomToObject and checks the view that results. calculate()
 * draws the objects, nested ones through their reference path, into an OxaStreamExtent that
 * collects their extents; zoomTo() turns those into a window grown by m_zoomFactor and zooms to
 * it, at once or queued when m_useCommandLine is set. The host's view and CMDECHO are global
 * state, so the tests read both back after the call. Distinct statuses tell apart an empty list,
 * nothing measurable and a locked viewport.
 */
#include "OxaDbColumn.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbMvBlock.h"
#include "OxaIdAndBlockRefPathContainer.h"
#include "OxaStreamExtent.h"
#include "UtilsFixture.h"
#include "Utils/OxaSysVarState.h"
#include "Utils/OxaUiZoomToObject.h"
#include "db/KoDbDictionary.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbText.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEditor.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEdViewports.h"
#include "ed/jig/KoEdView.h"

#include <cmath>
#include <stdexcept>

namespace {

// A column whose code throws as it is drawn.
class ThrowingColumn : public OxaDbColumn {
public:
    KORX_DECLARE(ThrowingColumn);
    using OxaDbColumn::OxaDbColumn;
    void drawRepresentation(OxaStreamKova*, OxaDispRepKind) override { throw std::runtime_error("draw"); }
};
KORX_DEFINE(ThrowingColumn, OxaDbColumn)

class ZoomTest : public StartedUtilsSession {
protected:
    void SetUp() override
    {
        StartedUtilsSession::SetUp();
        if (HasFatalFailure())
            return;
        // Objects are drawn through a display configuration (see m_viewConfigId), so the standard
        // ones are created before a zoom object is made.
        ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db()), Kova::eOk);
    }
    static KoGePoint3d viewCentre() { return kohost::currentView().target(); }
    static double viewHeight() { return kohost::currentView().fieldHeight(); }
};

TEST_F(ZoomTest, TheWindowIsTheExtentsGrownByTheFactor)
{
    const KoDbObjectId line = addLine({0, 0, 0}, {10, 10, 10});
    OxaUiZoomToObject zoom(db());
    OxaStreamExtent stream(db());
    OxaIdAndBlockRefPathContainer objects;
    objects.append(line);
    ASSERT_TRUE(zoom.calculate(stream, objects));
    EXPECT_TRUE(stream.extents().maxPoint().isEqualTo({10, 10, 10}));

    // Set to 1 first, so a zoom that left the echo off would be noticed at the end.
    kohost::setSysvarInt(L"CMDECHO", 1);
    KoDbObjectIdArray ids;
    ids.append(line);
    ASSERT_EQ(zoom.zoomTo(ids), Kova::eOk);
    // (-0.5, -0.5) to (10.5, 10.5): 11 high on the screen, centred on the middle.
    EXPECT_TRUE(viewCentre().isEqualTo({5, 5, 5}, KoGeTol(1e-6, 1e-6)));
    EXPECT_NEAR(viewHeight(), 11.0, 1e-6);
    EXPECT_EQ(kohost::sysvarInt(L"CMDECHO", 0), 1) << "restored";
}

TEST_F(ZoomTest, CornersAreInTheUcsAndSmallObjectsKeepTheirSize)
{
    KoGeMatrix3d ucs;
    // In this UCS the world point (3.0000004, 3.0000004) has x = 3.0000004 and y = 100 - 3.0000004
    // = 96.9999996. Corners passed on as world coordinates would put the view elsewhere.
    ucs.setCoordSystem({100, 0, 0}, KoGeVector3d::kYAxis, -KoGeVector3d::kXAxis, KoGeVector3d::kZAxis);
    ASSERT_EQ(koedSetCurrentUCS(ucs), Kova::eOk);
    const KoDbObjectId tiny = addLine({3.0000004, 3.0000004, 0}, {3.0000124, 3.0000124, 0});
    OxaUiZoomToObject zoom(db());
    // No margin, so the height is that of the line itself: 3.0000124 - 3.0000004 = 0.000012.
    // Corners rounded to six decimals would move the centre from 3.0000064 to 3.000006, outside
    // the tolerance.
    zoom.m_zoomFactor = 1.0;
    KoDbObjectIdArray ids;
    ids.append(tiny);
    ASSERT_EQ(zoom.zoomTo(ids), Kova::eOk);
    EXPECT_TRUE(viewCentre().isEqualTo({3.0000064, 3.0000064, 0}, KoGeTol(1e-9, 1e-9)));
    EXPECT_NEAR(viewHeight(), 0.000012, 1e-9);
}

TEST_F(ZoomTest, NestedObjectsAreMeasuredThroughTheirPath)
{
    const KoDbObjectId inner = addBlock(L"INNER");
    const KoDbObjectId nested = appendEntity(inner, new KoDbLine({0, 0, 0}, {1, 1, 0}));
    const KoDbObjectId outer = addBlock(L"OUTER");
    auto* innerRef = new KoDbBlockReference({10, 0, 0}, inner);
    innerRef->setRotation(M_PI / 2);
    const KoDbObjectId innerRefId = appendEntity(outer, innerRef);
    auto* outerRef = new KoDbBlockReference({100, 0, 0}, outer);
    const KoDbObjectId outerRefId = appendEntity(db()->currentSpaceId(), outerRef);

    OxaIdAndBlockRefPathContainer objects;
    KoDbObjectIdArray path;
    // Outermost reference first, then the inner one; the object itself is passed separately.
    path.append(outerRefId);
    path.append(innerRefId);
    objects.append(nested, path);
    OxaUiZoomToObject zoom(db());
    OxaStreamExtent stream(db());
    ASSERT_TRUE(zoom.calculate(stream, objects));
    // (1,1) turned a quarter, moved by (10,0) and then by (100,0).
    EXPECT_TRUE(stream.extents().minPoint().isEqualTo({109, 0, 0}));
    // (1,1) turns to (-1,1), then moves to (9,1) and (109,1); the line's start goes from (0,0) to
    // (110,0). The box around both is (109,0) to (110,1).
    EXPECT_TRUE(stream.extents().maxPoint().isEqualTo({110, 1, 0}));
    EXPECT_TRUE(stream.isBalanced());
}

TEST_F(ZoomTest, TextsAndMultiViewBlocksAreMeasuredByWhatTheyShow)
{
    // Five characters 2 high take 6 by 2 in the host's text model.
    const KoDbObjectId text = appendEntity(db()->currentSpaceId(), new KoDbText({0, 0, 0}, L"ABCDE", 2));
    // A chair of radius 1 shown at (20,0) at twice its size.
    const KoDbObjectId plan = addBlock(L"CHAIR-PLAN");
    appendEntity(plan, new KoDbCircle({0, 0, 0}, KoGeVector3d::kZAxis, 1));
    auto* def = new OxaDbMvBlockDef();
    ASSERT_EQ(def->setViewBlock(OxaDbDispRepConfig::kTop, plan), Kova::eOk);
    KoDbObjectId defId;
    {
        KoDbObjectPointer<KoDbDictionary> dict(OxaDictMvBlockDef::dictionaryId(db(), true), KoDb::kForWrite);
        ASSERT_EQ(dict->setAt(L"CHAIR", def, defId), Kova::eOk);
        // def is a plain pointer that nothing closes at the end of the scope, so it is closed by
        // hand before a reference to it is made.
        def->close();
    }
    const KoDbObjectId chair =
        appendEntity(db()->currentSpaceId(), new OxaDbMvBlockRef(defId, KoGePoint3d(20, 0, 0), 0, 2));

    struct Case {
        KoDbObjectId id;
        // The chair's circle has radius 1, doubled to 2 around (20,0), which gives (18,-2) to
        // (22,2).
        KoGePoint3d min, max;
    } cases[] = {{text, {0, 0, 0}, {6, 2, 0}}, {chair, {18, -2, 0}, {22, 2, 0}}};
    for (const Case& c : cases) {
        OxaUiZoomToObject zoom(db());
        OxaStreamExtent stream(db());
        OxaIdAndBlockRefPathContainer objects;
        objects.append(c.id);
        ASSERT_TRUE(zoom.calculate(stream, objects));
        EXPECT_TRUE(stream.extents().minPoint().isEqualTo(c.min, KoGeTol(1e-9, 1e-9)))
            << stream.extents().minPoint().x << "," << stream.extents().minPoint().y;
        EXPECT_TRUE(stream.extents().maxPoint().isEqualTo(c.max, KoGeTol(1e-9, 1e-9)))
            << stream.extents().maxPoint().x << "," << stream.extents().maxPoint().y;
        EXPECT_TRUE(stream.isBalanced());
    }
}

TEST_F(ZoomTest, AnObjectThatThrowsAsItIsDrawnLeavesTheConfigurationClosedAndItsViewOffTheStream)
{
    // The runtime class is registered before its first object is made.
    ThrowingColumn::rxInit();
    const KoDbObjectId plain = appendEntity(db()->currentSpaceId(), new ThrowingColumn(KoGePoint3d(0, 0, 0), 2, 2, 3));
    const KoDbObjectId block = addBlock(L"THROWS");
    const KoDbObjectId nested = appendEntity(block, new ThrowingColumn(KoGePoint3d(0, 0, 0), 2, 2, 3));
    const KoDbObjectId ref = appendEntity(db()->currentSpaceId(), new KoDbBlockReference({10, 0, 0}, block));
    KoDbObjectIdArray path;
    path.append(ref);
    // Once drawn directly and once through a reference, since a nested object brings a path that
    // has to unwind as well.
    for (const KoDbObjectIdArray& through : {KoDbObjectIdArray(), path}) {
        OxaUiZoomToObject zoom(db());
        ASSERT_TRUE(zoom.m_viewConfigId.isValid());
        OxaStreamExtent stream(db());
        OxaIdAndBlockRefPathContainer objects;
        objects.append(through.isEmpty() ? plain : nested, through);
        EXPECT_THROW(zoom.calculate(stream, objects), std::runtime_error);
        EXPECT_EQ(stream.viewParams(), nullptr) << "the configuration's view parameters are off the stream";
        // An open for write is refused while a reader still has the object open, so eOk shows that
        // the exception did not skip the close.
        KoDbObjectPointer<KoDbObject> config(zoom.m_viewConfigId, KoDb::kForWrite);
        EXPECT_EQ(config.openStatus(), Kova::eOk) << "the configuration is not left open for read";
    }
}

TEST_F(ZoomTest, NothingToMeasureSendsNoCommand)
{
    const KoGePoint3d before = viewCentre();
    OxaUiZoomToObject zoom(db());
    EXPECT_EQ(zoom.zoomTo(KoDbObjectIdArray()), Kova::eInvalidInput);
    const KoDbObjectId gone = addLine({0, 0, 0}, {50, 50, 0});
    {
        KoDbObjectPointer<KoDbEntity> e(gone, KoDb::kForWrite);
        e->erase();
    }
    // The erased object and the null id leave nothing to measure, and the status then differs from
    // that of an empty list.
    KoDbObjectIdArray ids;
    ids.append(gone);
    ids.append(KoDbObjectId());
    EXPECT_EQ(zoom.zoomTo(ids), static_cast<Kova::ErrorStatus>(30));
    EXPECT_TRUE(viewCentre().isEqualTo(before));
    EXPECT_EQ(occurrences(L"zoom"), 0u);
}

TEST_F(ZoomTest, ALockedViewportIsNotZoomed)
{
    const KoDbObjectId line = addLine({0, 0, 0}, {10, 10, 0});
    // The answers are queued before the command that reads them: first the layout to set, then the
    // two corners of the viewport.
    answer({L"Set", L"Layout1"});
    ASSERT_EQ(kohost::runCommandLine(L"LAYOUT"), Kova::eOk);
    answer({L"10,10", L"200,150"});
    ASSERT_EQ(kohost::runCommandLine(L"MVIEW"), Kova::eOk);
    // Switches into the viewport just made, so that it is the current one whose id and lock are
    // read.
    ASSERT_EQ(koedMspace(), Kova::eOk);
    const KoDbObjectId vpId = koedGetCurViewportObjectId();
    ASSERT_TRUE(vpId.isValid());
    {
        KoDbObjectPointer<KoDbViewport> vp(vpId, KoDb::kForWrite);
        ASSERT_EQ(vp->setLocked(true), Kova::eOk);
    }
    OxaUiZoomToObject zoom(db());
    KoDbObjectIdArray ids;
    ids.append(line);
    EXPECT_TRUE(zoom.viewportLocked());
    EXPECT_EQ(zoom.zoomTo(ids), static_cast<Kova::ErrorStatus>(320));
    {
        KoDbObjectPointer<KoDbViewport> vp(vpId, KoDb::kForWrite);
        vp->setLocked(false);
    }
    // The same zoom object sees the unlock, so the lock is read at the call and not kept from
    // construction.
    EXPECT_FALSE(zoom.viewportLocked());
}

TEST_F(ZoomTest, QueuedZoomRunsAfterTheCall)
{
    const KoDbObjectId line = addLine({20, 20, 0}, {30, 30, 0});
    OxaUiZoomToObject zoom(db());
    zoom.m_useCommandLine = true;
    KoDbObjectIdArray ids;
    ids.append(line);
    // The echo is off while the queued ZOOM runs, and back afterwards.
    struct EchoAtZoom : KoEditorReactor {
        // Stays -1 if no ZOOM starts, so the later check for 0 also proves that the command ran.
        int echo = -1;
        void commandWillStart(const wchar_t* name) override
        {
            if (std::wstring(name) == L"ZOOM")
                echo = kohost::sysvarInt(L"CMDECHO", -1);
        }
    } watch;
    koedEditor()->addReactor(&watch);
    kohost::setSysvarInt(L"CMDECHO", 1);
    const KoGePoint3d before = viewCentre();
    ASSERT_EQ(zoom.zoomTo(ids), Kova::eOk);
    EXPECT_TRUE(viewCentre().isEqualTo(before)) << "only queued";
    kohost::runQueuedCommands();
    // watch lives on the stack, so it is taken off the editor before the test function ends.
    koedEditor()->removeReactor(&watch);
    EXPECT_TRUE(viewCentre().isEqualTo({25, 25, 0}, KoGeTol(1e-6, 1e-6)));
    EXPECT_EQ(watch.echo, 0);
    EXPECT_EQ(kohost::sysvarInt(L"CMDECHO", -1), 1);
}

TEST_F(ZoomTest, VariableStateSetsForItsScopeOnlyWhatItCouldRead)
{
    kohost::setSysvarInt(L"CMDECHO", 1);
    {
        // The inner scope sets the lifetime: the constructor saves 1 and sets 0, the destructor
        // puts 1 back.
        OxaSysVarState<int> state(L"CMDECHO", 0);
        EXPECT_EQ(state.status(), Kova::eOk);
        EXPECT_EQ(kohost::sysvarInt(L"CMDECHO", -1), 0);
    }
    EXPECT_EQ(kohost::sysvarInt(L"CMDECHO", -1), 1);
    // An unknown name is reported through status(), not by an exception.
    OxaSysVarState<int> missing(L"NOSUCHVARIABLE", 3);
    EXPECT_NE(missing.status(), Kova::eOk);
}

} // namespace
