// Drag-driven point and angle prompts answered through the drag's input: samples, vetoes,
// the result of every kind of reply, reference points and the angle's base and axis.
#include "ModuleSession.h"
#include "OxaStreamKova.h"
#include "Prompt/OxaUiJigForPromptDynamic.h"
#include "Prompt/OxaUiPromptAngleDynamic.h"
#include "Prompt/OxaUiPromptPointDynamic.h"
#include "Utils/OxauVariables.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "ed/jig/KoEdJig.h"
#include "ed/jig/KoEdView.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <numbers>
#include <string>
#include <vector>

namespace {

using Replies = std::vector<std::wstring>;

// The owner of a dynamic prompt: records what the drag tells it, vetoes samples beyond a
// limit and draws a line from the origin to the dragged point.
class DragOwner : public OxaUiPrJigBase {
public:
    DragOwner() : OxaUiPrJigBase(L"", L"") {}
    // Set after construction, because the prompt's own constructor needs the owner first. Until
    // then onChange records the origin and onDraw draws nothing.
    OxaUiPromptPointDynamic* prompt = nullptr;
    // Holds the vetoed samples too, as each one is recorded before the limit is tested.
    std::vector<KoGePoint3d> changes;
    int updates = 0;
    int draws = 0;
    double vetoBeyondX = 1e9;
    // Starts as true so that finding it false after a drag proves onChange ran while activation
    // was off.
    bool activationEnabledInDrag = true;
    KoGeMatrix3d ucsInDrag;

    std::int8_t onChange(std::int8_t& veto) override
    {
        // Reads the sample from the jig, which is the position still to be judged; onDraw uses the
        // prompt's point instead.
        KoGePoint3d p = prompt ? prompt->jig()->getPoint() : KoGePoint3d();
        changes.push_back(p);
        activationEnabledInDrag = kodocManager()->isDocumentActivationEnabled();
        koedGetCurrentUCS(ucsInDrag);
        // The flag is only raised here, never cleared, so a sample within the limit leaves it as
        // the caller passed it.
        if (p.x > vetoBeyondX)
            veto = 1;
        return 0;
    }
    std::int8_t onUpdate() override
    {
        ++updates;
        return 0;
    }
    std::int8_t onDraw(OxaStreamKova* stream) override
    {
        ++draws;
        if (stream && prompt)
            stream->line(KoGePoint3d::kOrigin, prompt->point());
        return 0;
    }
};

class DynamicPromptTest : public ModuleSession {};

TEST_F(DynamicPromptTest, PointDragSamplesAreFilteredVetoedAndAccepted)
{
    DragOwner owner;
    OxaUiPromptPointDynamic p(L"Insertion point", L"", &owner);
    owner.prompt = &p;
    owner.vetoBeyondX = 100.0;
    // The first sample counts even at the origin; a repeated position and a vetoed one do
    // not update the drag.
    replies({L"~move 0,0", L"~move 0,0", L"~move 4,5", L"~move 200,0", L"7,8"});
    EXPECT_EQ(p.go(), OxaUiPr::eOk);
    EXPECT_TRUE(p.point().isEqualTo(KoGePoint3d(7, 8, 0)));
    // Five replies give four changes, (0,0), (4,5), (200,0) and (7,8), since the repeated origin
    // is dropped. The final pick passes through onChange like a move. The count is asserted
    // because the next lines index into the vector.
    ASSERT_EQ(owner.changes.size(), 4u);
    EXPECT_TRUE(owner.changes[0].isEqualTo(KoGePoint3d(0, 0, 0)));
    EXPECT_TRUE(owner.changes[2].isEqualTo(KoGePoint3d(200, 0, 0)));
    // Of the four changes, (200,0) is vetoed for lying beyond x = 100, which leaves three updates.
    EXPECT_EQ(owner.updates, 3);
    EXPECT_GT(owner.draws, 0);
    EXPECT_FALSE(owner.activationEnabledInDrag);
    EXPECT_TRUE(kodocManager()->isDocumentActivationEnabled());
    // The prompt line is written once for the whole drag, not once per sample.
    EXPECT_EQ(occurrences(L"\nInsertion point: "), 1);
}

TEST_F(DynamicPromptTest, PointDragResultsByReply)
{
    // Each row starts from the point (1,1,0). Only an accepted point or the default point may
    // change it, so after a move to 3,3 a cancel, or an empty reply with no default, must show
    // (1,1,0) again.
    struct Case {
        const wchar_t* name;
        Replies replies;
        int defaultKind; // 0 none, 1 point, 2 keyword
        OxaUiPr::Status status;
        KoGePoint3d point;
        const wchar_t* picked;
    } cases[] = {
        {L"cancel puts the point back", {L"~move 3,3", L"^C"}, 1, OxaUiPr::eCancel, {1, 1, 0}, L""},
        {L"empty reply takes the default point", {L"~move 3,3", L""}, 1, OxaUiPr::eOk, {9, 9, 0}, L""},
        {L"empty reply takes the default keyword", {L""}, 2, OxaUiPr::eKeyWord, {1, 1, 0}, L"Second"},
        {L"empty reply without a default", {L"~move 3,3", L""}, 0, OxaUiPr::eNone, {1, 1, 0}, L""},
        {L"second keyword gives its global", {L"b"}, 0, OxaUiPr::eKeyWord, {1, 1, 0}, L"Second"},
        {L"first keyword by its global", {L"_First"}, 0, OxaUiPr::eKeyWord, {1, 1, 0}, L"First"},
        {L"modeless interruption", {L"~modeless"}, 0, OxaUiPr::eNone, {1, 1, 0}, L""},
    };
    for (const Case& c : cases) {
        DragOwner owner;
        OxaUiPromptPointDynamic p(L"Corner", L"Alpha Beta _ First Second", &owner);
        owner.prompt = &p;
        p.setPoint(KoGePoint3d(1, 1, 0));
        // Marks an empty reply as acceptable, which the empty-reply rows rely on.
        p.addUserInputControls(KoEdJig::kNullResponseAccepted);
        // The value and its display text are given separately. From the default "Second Menu text"
        // only the keyword before the blank is reported as picked.
        if (c.defaultKind == 1)
            p.setDefaultPoint(KoGePoint3d(9, 9, 0), L" <9,9>");
        else if (c.defaultKind == 2)
            p.setDefaultKeyWord(L"Second Menu text", L" <Second>");
        replies(c.replies);
        EXPECT_EQ(p.go(), c.status) << c.name;
        EXPECT_TRUE(p.point().isEqualTo(c.point)) << c.name;
        EXPECT_STREQ(p.keyWordPicked(), c.picked) << c.name;
    }
    // The default text follows the message on the prompt line.
    DragOwner owner;
    OxaUiPromptPointDynamic p(L"Corner", L"", &owner);
    p.setDefaultNone(L" <none>");
    // Cancelling at once is enough, since only the text on the prompt line is checked.
    replies({L"^C"});
    p.go();
    EXPECT_EQ(occurrences(L"\nCorner <none>: "), 1);
}

TEST_F(DynamicPromptTest, OneShotReferencePointHoldsForOneAcceptedPoint)
{
    DragOwner owner;
    OxaUiPromptPointDynamic p(L"Point", L"", &owner);
    owner.prompt = &p;
    p.setReferencePoint(KoGePoint3d(2, 2, 0));
    // A cancel keeps the one-shot reference; an accepted point uses it up.
    replies({L"^C"});
    EXPECT_EQ(p.go(), OxaUiPr::eCancel);
    EXPECT_EQ(p.referenceMode(), OxaUiPromptDynamicBase::kReferenceOnce);
    replies({L"5,5"});
    EXPECT_EQ(p.go(), OxaUiPr::eOk);
    // The jig still shows how the finished drag was acquired, while referenceMode() tells what the
    // next one will use. After the accepted point they differ: the drag ran from (2,2,0), but no
    // reference is left for the next go().
    EXPECT_EQ(p.jig()->acquireMode(), OxaUiJigForPromptDynamic::kPointFromBase);
    EXPECT_TRUE(p.jig()->basePoint().isEqualTo(KoGePoint3d(2, 2, 0)));
    EXPECT_EQ(p.referenceMode(), OxaUiPromptDynamicBase::kNoReference);
    replies({L"6,6"});
    EXPECT_EQ(p.go(), OxaUiPr::eOk);
    EXPECT_EQ(p.jig()->acquireMode(), OxaUiJigForPromptDynamic::kPoint);

    // A fixed reference survives accepted points, so the loop accepts two in a row and expects
    // both drags to start from the base.
    p.fixReferencePoint(KoGePoint3d(3, 0, 0));
    for (const wchar_t* reply : {L"1,1", L"2,2"}) {
        replies({reply});
        EXPECT_EQ(p.go(), OxaUiPr::eOk);
        EXPECT_EQ(p.jig()->acquireMode(), OxaUiJigForPromptDynamic::kPointFromBase);
        EXPECT_EQ(p.referenceMode(), OxaUiPromptDynamicBase::kReferenceFixed);
    }
}

TEST_F(DynamicPromptTest, AngleRubberBandsFromReferenceOrLastPoint)
{
    // A UCS moved by (10, 0, 0): LASTPOINT is read in it and the base is in world.
    KoGeMatrix3d ucs = KoGeMatrix3d::translation(KoGeVector3d(10, 0, 0));
    ASSERT_EQ(koedSetCurrentUCS(ucs), Kova::eOk);
    ASSERT_EQ(Oxau::setSysVar(L"LASTPOINT", KoGePoint3d(1, 1, 0)), Kova::eOk);
    DragOwner owner;
    OxaUiPromptAngleDynamic a(L"Rotation", L"", &owner);
    // The reply is read in the UCS too, so "1,3" is (11,3,0) in world. Seen from the base (11,1,0)
    // it lies straight up, which gives pi/2.
    replies({L"1,3"});
    EXPECT_EQ(a.go(), OxaUiPr::eOk);
    EXPECT_EQ(a.jig()->acquireMode(), OxaUiJigForPromptDynamic::kAngleFromBase);
    EXPECT_TRUE(a.jig()->basePoint().isEqualTo(KoGePoint3d(11, 1, 0)));
    EXPECT_NEAR(a.angle(), std::numbers::pi / 2, 1e-9);

    // The reference point is in world: here the UCS origin, so "-1,0" lies to its left.
    a.setReferencePoint(KoGePoint3d(10, 0, 0));
    // In world the reply is (9,0,0), one unit to the left of the base (10,0,0), hence pi. The
    // explicit reference takes precedence over LASTPOINT.
    replies({L"-1,0"});
    EXPECT_EQ(a.go(), OxaUiPr::eOk);
    EXPECT_TRUE(a.jig()->basePoint().isEqualTo(KoGePoint3d(10, 0, 0)));
    EXPECT_NEAR(a.angle(), std::numbers::pi, 1e-9);

    a.setDefaultAngle(0.25, L" <0.25>");
    a.addUserInputControls(KoEdJig::kNullResponseAccepted);
    replies({L""});
    EXPECT_EQ(a.go(), OxaUiPr::eOk);
    EXPECT_DOUBLE_EQ(a.angle(), 0.25);
    // A cancel returns to the last angle picked in a drag, pi, and not to the 0.25 that the
    // default supplied in between.
    replies({L"^C"});
    EXPECT_EQ(a.go(), OxaUiPr::eCancel);
    EXPECT_NEAR(a.angle(), std::numbers::pi, 1e-9); // the accepted angle comes back
}

TEST_F(DynamicPromptTest, ReferenceAxisSetsAUcsForTheDragOnly)
{
    // The UCS has to be captured inside the drag, because by the time go() returns the earlier one
    // is back.
    struct AngleOwner : OxaUiPrJigBase {
        AngleOwner() : OxaUiPrJigBase(L"", L"") {}
        KoGeMatrix3d ucsInDrag;
        std::int8_t onChange(std::int8_t&) override
        {
            koedGetCurrentUCS(ucsInDrag);
            return 0;
        }
    };
    // Shifted away from the world origin, so that a reset to the identity would not pass for a
    // restore.
    const KoGeMatrix3d before = KoGeMatrix3d::translation(KoGeVector3d(5, 0, 0));
    ASSERT_EQ(koedSetCurrentUCS(before), Kova::eOk);
    struct Case {
        KoGeVector3d axis;
        // The drag's X axis is the reference axis flattened into the UCS plane and brought to unit
        // length: (1,1,5) loses its z and becomes (1,1,0) divided by the square root of 2. An axis
        // along Z flattens to nothing, so there is no direction to turn to.
        KoGeVector3d xInDrag;
        bool throughCancel;
    } cases[] = {
        {{0, 1, 0}, {0, 1, 0}, false},
        {{1, 1, 5}, {1 / std::numbers::sqrt2, 1 / std::numbers::sqrt2, 0}, true},
        {{0, 0, 1}, {1, 0, 0}, false}, // parallel to the UCS Z axis: the UCS stays
    };
    for (const Case& c : cases) {
        AngleOwner owner;
        OxaUiPromptAngleDynamic a(L"Angle", L"", &owner);
        a.setReferenceAxis(c.axis, true);
        // Gives the angle a base of its own, so the result does not depend on LASTPOINT.
        a.fixReferencePoint(KoGePoint3d::kOrigin);
        // The move comes before the answer so that onChange captures a UCS in the cancelled case
        // as well.
        replies({L"~move 1,1", c.throughCancel ? L"^C" : L"0,1"});
        a.go();
        KoGePoint3d o;
        KoGeVector3d x, y, z;
        owner.ucsInDrag.getCoordSystem(o, x, y, z);
        EXPECT_TRUE(x.isEqualTo(c.xInDrag)) << x.x << "," << x.y << "," << x.z;
        // The turn happens within the plane: Z stays put even for the axis that leans out of it.
        EXPECT_TRUE(z.isEqualTo(KoGeVector3d::kZAxis));
        KoGeMatrix3d after;
        koedGetCurrentUCS(after);
        // Holds for accepted and cancelled drags alike.
        EXPECT_TRUE(after.isEqualTo(before));
    }
}

// A handler that throws during the drag leaves neither activation off nor the drag's UCS behind.
TEST_F(DynamicPromptTest, AThrowingHandlerRestoresActivationAndTheUcs)
{
    struct Throwing : OxaUiPrJigBase {
        Throwing() : OxaUiPrJigBase(L"", L"") {}
        std::int8_t onChange(std::int8_t&) override { throw std::runtime_error("handler failed"); }
    };
    const KoGeMatrix3d before = KoGeMatrix3d::translation(KoGeVector3d(5, 0, 0));
    ASSERT_EQ(koedSetCurrentUCS(before), Kova::eOk);
    Throwing owner;
    OxaUiPromptAngleDynamic a(L"Angle", L"", &owner);
    // The axis makes the drag's UCS differ from the one before it; without it the last check would
    // pass even if nothing were restored.
    a.setReferenceAxis({0, 1, 0}, true);
    a.fixReferencePoint(KoGePoint3d::kOrigin);
    replies({L"~move 1,1", L"0,1"});
    // The exception must reach the caller of go(), with the state put back on its way out.
    EXPECT_THROW(a.go(), std::runtime_error);
    EXPECT_TRUE(kodocManager()->isDocumentActivationEnabled());
    KoGeMatrix3d after;
    koedGetCurrentUCS(after);
    EXPECT_TRUE(after.isEqualTo(before));
}

TEST_F(DynamicPromptTest, PreviewEntityAvoidsALayerThatIsOff)
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    // The record and the table are both closed before the id is returned, so that later code can
    // open the layer again. Once added, the record belongs to the table and is closed, not
    // deleted.
    auto addLayer = [&](const wchar_t* name, bool off) {
        KoDbLayerTable* table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, KoDb::kForWrite), Kova::eOk);
        auto* rec = new KoDbLayerTableRecord;
        rec->setName(name);
        rec->setIsOff(off);
        KoDbObjectId id;
        EXPECT_EQ(table->add(id, rec), Kova::eOk);
        rec->close();
        table->close();
        return id;
    };
    // The pointer closes the record when the lambda ends, so the change is complete before the
    // next entity is built.
    auto setOff = [](KoDbObjectId id, bool off) {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(id, KoDb::kForWrite);
        rec->setIsOff(off);
    };
    const KoDbObjectId zero = db->layerZero();
    const KoDbObjectId hidden = addLayer(L"Hidden", true);
    const KoDbObjectId shown = addLayer(L"Shown", false);
    DragOwner owner;

    // The current layer is off: the first visible layer in table order.
    db->setClayer(hidden);
    // The layer is chosen while the entity is constructed, so each check builds a new one after
    // the layers have changed.
    EXPECT_EQ(OxaUiEntityForPromptDynamic(&owner).layerId(), zero);
    // With layer zero off as well, the search passes over it and over Hidden and stops at Shown.
    setOff(zero, true);
    EXPECT_EQ(OxaUiEntityForPromptDynamic(&owner).layerId(), shown);
    // Every layer off: it stays where the defaults put it.
    setOff(shown, true);
    EXPECT_EQ(OxaUiEntityForPromptDynamic(&owner).layerId(), hidden);
    // A visible current layer is kept.
    setOff(shown, false);
    db->setClayer(shown);
    EXPECT_EQ(OxaUiEntityForPromptDynamic(&owner).layerId(), shown);
}

} // namespace
