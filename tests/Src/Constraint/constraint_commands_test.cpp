// The module following the host's constraint commands: which commands it attaches to, what a
// command's start and end leave, TAB presses during a pick, the picks' callbacks, the
// highlight of the part under the cursor and the temporary Fix constraint.
#include "../App/ReactSession.h"
#include "ProbeMonitor.h"

#include "App/OxaCoreConstraintCommandStackReactor.h"
#include "Constraint/OxaConstraintAddingContext.h"
#include "Constraint/OxaConstraintInputContextReactor.h"
#include "OxaConstraintUtils.h"
#include "OxaDbColumn.h"
#include "OxaQAFlags.h"
#include "ap/KoApApp.h"
#include "assoc/KoConstraintSelectionCallback.h"
#include "assoc/KoDbAssocManager.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbText.h"
#include "ed/KoEdInput.h"
#include "ed/jig/KoGiTransientManager.h"
#include "ed/select/KoEdInputPointManager.h"
#include "gi/KoGiRecorder.h"

#include <functional>
#include <vector>

namespace {

using Ctx = OxaConstraintAddingContext;

// Runs scripted constraint commands with a probe on the cursor. The checks on a command's inner
// state sit in the probe's onMove, since most of that state is gone once the command has ended.
class ConstraintCommandsTest : public ReactSession {
protected:
    void SetUp() override
    {
        ReactSession::SetUp();
        if (HasFatalFailure())
            return;
        manager()->addPointMonitor(&probe);
    }
    void TearDown() override
    {
        // The manager was given the address of a member, so the probe has to be taken out before
        // the fixture is destroyed.
        manager()->removePointMonitor(&probe);
        // The flag outlives the fixture, so it is switched off here by hand.
        OxaQAFlagsFactory::set(L"AddTempFixConstraintOnFirstSubent", false);
        ReactSession::TearDown();
    }
    static KoEdInputPointManager* manager() { return kohost::inputPointManager(); }
    KoDbObjectId column(double x)
    {
        return appendEntity(db()->modelSpaceId(), new OxaDbColumn(KoGePoint3d(x, 0, 0), 2, 2, 3));
    }
    // The status is that of the command's end (a cancel is one).
    void run(const wchar_t* command, std::initializer_list<std::wstring> lines)
    {
        // The answers are queued first because the command takes them while it runs. A line
        // starting with ~ moves the cursor or presses a key, ^C cancels, and other lines are typed
        // input.
        answer(lines);
        kohost::runCommandLine(command);
    }
    // Joins the class names of all constraint reactors on the command, so a second one attached by
    // mistake would make the comparison fail. A command that does not exist gives an empty string,
    // as does one without such reactors.
    static std::wstring reactorClassOf(const wchar_t* name)
    {
        std::wstring out;
        KoEdCommand* cmd = koedCommandStack()->lookupGlobalCmd(name);
        for (KoEdCommandReactor* r : cmd ? cmd->reactors() : std::vector<KoEdCommandReactor*>())
            if (OxaCommandReactorConstraintBase::cast(r))
                out += r->isA()->name();
        return out;
    }
    bool keywordReactorAttached() const
    {
        for (KoEdInputContextReactor* r : manager()->reactors())
            if (dynamic_cast<OxaConstraintInputContextReactor*>(r))
                return true;
        return false;
    }
    // Lists the constraints of model space, or nothing when there is no group to open.
    std::vector<KoGeomConstraint*> constraints()
    {
        std::vector<KoGeomConstraint*> out;
        KoDbObjectPointer<KoDbAssoc2dConstraintGroup> g(
            OxaConstraintUtils::getSpaceModelConstraintGroup(db(), false, KoGePlane::kXYPlane), KoDb::kForRead);
        if (g.openStatus() == Kova::eOk)
            g->getConstraints(out);
        return out;
    }

    ProbeMonitor probe;
};

TEST_F(ConstraintCommandsTest, EachReactorAttachesToItsOwnCommandOnly)
{
    EXPECT_EQ(reactorClassOf(L"gcHorizontal"), L"OxaCommandReactorGeomConstraintHorizontal")
        << "the host's commands were there before the module";
    EXPECT_EQ(reactorClassOf(L"AutoConstrain"), L"OxaCommandReactorAutoConstraint");
    EXPECT_EQ(reactorClassOf(L"dcDiameter"), L"OxaCommandReactorDimConstraintDiameter");
    defineCommand(L"DCANGULAR");
    KoEdCommand* added = nullptr;
    // The host has a command of this name too, and a lookup by name could return that one. The
    // test's own command is therefore taken from its group.
    for (std::unique_ptr<KoEdCommandIterator> it(koedCommandStack()->iterator(L"REACTPROBES")); !it->done(); it->next())
        added = const_cast<KoEdCommand*>(it->command());
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(added->reactors().size(), 1u) << "a name that differs in case only";
    EXPECT_STREQ(added->reactors()[0]->isA()->name(), L"OxaCommandReactorDimConstraintAngular");
    // Begins with the name of a constraint command, but a common beginning is not enough for a
    // reactor to attach.
    defineCommand(L"gcHorizontally");
    EXPECT_EQ(reactorClassOf(L"gcHorizontally"), L"");

    // Suspended by hand and then ended by a command that no constraint reactor follows, so
    // restoring it cannot depend on one of those.
    OxaConstraintUtils::suspendConstraintEvaluation();
    run(L"gcHorizontally", {});
    EXPECT_FALSE(OxaConstraintUtils::isConstraintEvaluationSuspended()) << "any command's end restores evaluation";

    OxaCoreConstraintCommandStackReactor::unRegisterOxaCoreCommandStackReactor();
    EXPECT_EQ(reactorClassOf(L"gcHorizontal"), L"");
    int stillAttached = 0;
    // Walks the whole stack, because a lookup by name would reach only one of the two commands
    // that share a name.
    for (std::unique_ptr<KoEdCommandIterator> it(koedCommandStack()->iterator()); !it->done(); it->next())
        for (KoEdCommandReactor* r : it->command()->reactors())
            stillAttached += OxaCommandReactorConstraintBase::cast(r) != nullptr;
    EXPECT_EQ(stillAttached, 0) << "both commands named dcAngular let go";
    defineCommand(L"gcFix");
    EXPECT_EQ(reactorClassOf(L"gcFix"), L"") << "the stack reactor is gone";
    // Registered again, so that the module's reactor is not left missing after this test.
    OxaCoreConstraintCommandStackReactor::registerOxaCoreCommandStackReactor();
}

TEST_F(ConstraintCommandsTest, TabDuringAPickCountsAndNudgesTheCursor)
{
    column(0);
    // Gives the cursor a known place, from which the small movements below can be measured.
    SetCursorPos(100, 50);
    struct Seen {
        int tabs;
        POINT mouse;
    };
    std::vector<Seen> seen;
    probe.onMove = [&](const KoEdInputPoint&) {
        // A modulus of 1000 is far above the number of TABs pressed, so this reads as the plain
        // count.
        seen.push_back({Ctx::getSubEntityTabMode(1000), KoApApp::theApp().lastMouseMove()});
    };
    run(L"gcHorizontal", {L"~move 30,30", L"~key TAB", L"~keyup TAB", L"~key SHIFT", L"~key TAB", L"^C"});
    // One entry for the scripted move and one for each of the two TAB presses. Releasing TAB and
    // pressing SHIFT add none.
    ASSERT_EQ(seen.size(), 3u) << "each TAB makes the host process the cursor again";
    EXPECT_EQ(seen[1].tabs, 1);
    // The two TABs report (101, 51) and then (99, 49), one pixel to either side of the (100, 50)
    // set above. The position has to change, or the host would have no movement to process.
    EXPECT_EQ(seen[1].mouse.x, 101);
    EXPECT_EQ(seen[1].mouse.y, 51);
    EXPECT_EQ(seen[2].tabs, 2) << "key-up and other keys count nothing";
    EXPECT_EQ(seen[2].mouse.x, 99);
    EXPECT_EQ(seen[2].mouse.y, 49);

    EXPECT_EQ(Ctx::getConstraintCommandType(), Ctx::kNoConstraintCommand) << "a cancelled command ends too";
    EXPECT_EQ(Ctx::getSubEntityTabMode(1000), 0);
    EXPECT_FALSE(keywordReactorAttached());
    EXPECT_EQ(kohost::constraintSelectionCallback(), nullptr);

    seen.clear();
    run(L"dcLinear", {L"~move 30,30", L"~key TAB", L"^C"});
    ASSERT_EQ(seen.size(), 2u);
    // The last TAB went to the minus side, so the first TAB of this new command takes the plus
    // side again.
    EXPECT_EQ(seen[1].mouse.x, 101) << "the offset is not reset between commands";

    seen.clear();
    run(L"AutoConstrain", {L"~move 30,30", L"~key TAB", L"^C"});
    // The temporary buffer lives until the whole call has finished, which is long enough here
    // because the text is not used afterwards.
    defineCommand(L"PLAIN", [] { koedGetString(0, L"\nText: ", std::vector<wchar_t>(64).data(), 64); });
    run(L"PLAIN", {L"~move 30,30", L"~key TAB", L"x"});
    // AutoConstrain gives two entries, its scripted move and the one caused by TAB. PLAIN gives
    // just its scripted move.
    EXPECT_EQ(seen.size(), 3u) << "TAB outside a constraint command moves nothing";
}

TEST_F(ConstraintCommandsTest, StartAndEndOfTheCommandKinds)
{
    KoDbObjectId a = column(0);
    KoDbObjectPointer<KoDbEntity> ent(a, KoDb::kForRead);
    const KoDbSubentId edge(KoDb::kEdgeSubentType, 1);
    struct Case {
        const wchar_t* command;
        Ctx::EConstraintCommandType type;
        // True for the command that works on whole objects: while it runs, a rule refuses every
        // edge the probe asks about.
        bool partsRefused;
    };
    const Case cases[] = {
        {L"GeomConstraint", Ctx::kGeomConstraintCommand, false},
        {L"dcRadius", Ctx::kDimConstraintCommand, false},
        {L"AutoConstrain", Ctx::kAutoConstrainCommand, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(k.command)));
        // The checks below sit inside the callback and would pass unnoticed if it never ran, so
        // the number of calls is checked as well.
        int calls = 0;
        probe.onMove = [&](const KoEdInputPoint&) {
            ++calls;
            EXPECT_EQ(Ctx::getConstraintCommandType(), k.type);
            EXPECT_EQ(OxaConstraintUtils::isValidSubent(ent, edge), !k.partsRefused);
            EXPECT_TRUE(keywordReactorAttached());
            EXPECT_NE(kohost::constraintSelectionCallback(), nullptr);
        };
        run(k.command, {L"~move 30,30", L"^C"});
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(Ctx::getConstraintCommandType(), Ctx::kNoConstraintCommand);
        EXPECT_TRUE(OxaConstraintUtils::isValidSubent(ent, edge)) << "every end removes the rule";
        // The keyword reactor must go with every command, or they would pile up on the input
        // manager.
        EXPECT_FALSE(keywordReactorAttached());
    }
}

TEST_F(ConstraintCommandsTest, PicksReachTheContextAndTheTemporaryFixLastsTheCommand)
{
    // The temporary Fix is part of every constraint command, unless QA switches it off.
    EXPECT_TRUE(OxaQAFlagsFactory::isSet(L"AddTempFixConstraintOnFirstSubent"));
    KoDbObjectId a = column(0), b = column(10);
    std::vector<Ctx::ESubentSelectingMode> modes;
    probe.onMove = [&](const KoEdInputPoint&) {
        modes.push_back(Ctx::getSubentSelectingMode());
        EXPECT_TRUE(Ctx::isSelectingSubentityForAddingConstraint());
        EXPECT_EQ(Ctx::getGeomConstraintAddingType(), Ctx::kGeomParallel);
    };
    // The move and the first pick hit edge 1 of column a at (0, -1); the second pick at (10, 1)
    // hits column b.
    run(L"gcParallel", {L"~move 0,-1", L"0,-1", L"10,1"});
    // Only the scripted move reaches the probe, so there is one entry, and a parallel constraint
    // asks for edges.
    EXPECT_EQ(modes, std::vector<Ctx::ESubentSelectingMode>{Ctx::kSelectingEdge});
    EXPECT_FALSE(Ctx::isSelectingSubentityForAddingConstraint());

    // The parallel constraint and the temporary Fix on the first pick.
    std::vector<KoGeomConstraint*> all = constraints();
    ASSERT_EQ(all.size(), 2u);
    // The command has ended by now and its Fix is still there: the end of the command alone does
    // not delete it.
    ASSERT_EQ(Ctx::countOfTemporaryConstraints(), 1);
    // The order in which the group lists its constraints is not relied on, so the Fix is found by
    // its type.
    KoGeomConstraint* fix = all[0]->constraintType() == KoGeomConstraint::kFix ? all[0] : all[1];
    EXPECT_EQ(fix->nodeId(), Ctx::getTemporaryConstraint(0));
    EXPECT_TRUE(OxaConstraintUtils::isSubentFixed(KoDbFullSubentPath(a, KoDb::kEdgeSubentType, 1)));
    EXPECT_FALSE(OxaConstraintUtils::objectHasFixConstraint(b));

    // An evaluation during a command keeps it; one after the command deletes it.
    defineCommand(L"EVALUATE", [] { KoDbAssocManager::fireEndActionEvaluation(nullptr); });
    run(L"EVALUATE", {});
    EXPECT_EQ(constraints().size(), 2u);
    // Called directly with no command active. This is the moment at which the temporary Fix goes
    // and the parallel constraint stays.
    KoDbAssocManager::fireEndActionEvaluation(nullptr);
    all = constraints();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->constraintType(), KoGeomConstraint::kParallel);
    EXPECT_EQ(Ctx::countOfTemporaryConstraints(), 0);
}

TEST_F(ConstraintCommandsTest, CoincidentKeywordTakesWholeObjectsForTheCommand)
{
    KoDbObjectId a = column(0);
    KoDbObjectPointer<KoDbEntity> ent(a, KoDb::kForRead);
    std::vector<bool> valid;
    probe.onMove = [&](const KoEdInputPoint&) {
        valid.push_back(OxaConstraintUtils::isValidSubent(ent, KoDbSubentId(KoDb::kVertexSubentType, 2)));
        // Neither keyword changes the mode: it is still vertex at the move after AUTOCONSTRAIN,
        // when parts are refused.
        EXPECT_EQ(Ctx::getSubentSelectingMode(), Ctx::kSelectingVertex);
    };
    run(L"gcCoincident", {L"~move 5,5", L"object", L"~move 5,5", L"AUTOCONSTRAIN", L"~move 5,5", L"^C"});
    // One answer per move: parts are valid at the start and after "object", and refused once
    // AUTOCONSTRAIN has been typed.
    EXPECT_EQ(valid, (std::vector<bool>{true, true, false}));
    // The refusal lasts no longer than the command, even one that was cancelled.
    EXPECT_TRUE(OxaConstraintUtils::isValidSubent(ent, KoDbSubentId(KoDb::kVertexSubentType, 2)));
}

TEST_F(ConstraintCommandsTest, TheHighlightFollowsThePartUnderTheCursor)
{
    KoDbObjectId a = column(0);
    // Stands well away from the column, so that the move to (21, 0.5) meets the text alone.
    appendEntity(db()->modelSpaceId(), new KoDbText(KoGePoint3d(20, 0, 0), L"plain text", 2.0));
    KoGiTransientManager* tm = kogiGetTransientManager();
    struct Shown {
        bool any;
        bool seenBefore; // the same transient as at the move before
        KoDbFullSubentPath path;
        size_t primitives;
    };
    std::vector<Shown> shown;
    // Each transient seen is marked through its node slot: a new one comes unmarked.
    static KoGsNode* const kSeen = reinterpret_cast<KoGsNode*>(&shown);
    probe.onMove = [&](const KoEdInputPoint&) {
        Shown s{false, false, {}, 0};
        for (const auto& t : tm->transients())
            if (auto* d = dynamic_cast<OxaConstraintAddingEdgeSubentDisplay*>(t.drawable)) {
                // The mark must be read before it is set in the next line; the other way round,
                // every highlight would look as if it had been seen before.
                s = {true, d->gsNode() == kSeen, d->path(), t.graphics.size()};
                d->setGsNode(kSeen);
            }
        shown.push_back(s);
    };
    // The probe runs before the module's monitor, so it sees what the move before showed.
    run(L"gcHorizontal", {L"~move 0,-1", L"~move 0.3,-1", L"~move 1,0.2", L"~move 21,0.5", L"~move 1,0.2",
                          L"~move 60,60", L"~move 61,61", L"^C"});
    // Entry n shows what move n - 1 left behind: the first entry is empty, and entry 1 shows the
    // edge found at (0, -1). The final move to (61, 61) is there only to let the probe see what
    // (60, 60) did.
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_FALSE(shown[0].any);
    EXPECT_EQ(shown[1].path, KoDbFullSubentPath(a, KoDb::kEdgeSubentType, 1));
    EXPECT_FALSE(shown[1].seenBefore);
    EXPECT_EQ(shown[1].primitives, 1u) << "the edge drawn by the object's extension";
    EXPECT_TRUE(shown[2].seenBefore) << "the same edge is not drawn again";
    // The point (1, 0.2) lies on another edge of the same column, so the old highlight is replaced
    // by a new one.
    EXPECT_EQ(shown[3].path, KoDbFullSubentPath(a, KoDb::kEdgeSubentType, 2));
    EXPECT_FALSE(shown[3].seenBefore);
    EXPECT_TRUE(shown[4].seenBefore) << "text has no parts: the highlight stays";
    EXPECT_TRUE(shown[5].any);
    EXPECT_FALSE(shown[5].seenBefore) << "back on the same edge: drawn again";
    EXPECT_FALSE(shown[6].any) << "empty space erases it";
}

// Needs no fixture, since the callback writes only to the static context, which init resets first.
TEST(ConstraintSelectionCallbackTest, HostKindsBecomeAddingTypes)
{
    OxaConstraintSelectionCallback cb;
    Ctx::init();
    Ctx::setConstraintCommandType(Ctx::kGeomConstraintCommand);
    // The last argument decides the kind of part: 1 asks for a vertex, while 0 and 2 ask for an
    // edge, as the loop below shows.
    cb.inputPoint(KoGePoint3d(1, 2, 3), KoGeomConstraint::kCoincident, 1);
    EXPECT_EQ(Ctx::getGeomConstraintAddingType(), Ctx::kGeomCoincident);
    EXPECT_EQ(Ctx::getSubentSelectingMode(), Ctx::kSelectingVertex);
    EXPECT_EQ(Ctx::getSelectingPointWhileAddingConstraint(), KoGePoint3d(1, 2, 3));
    for (unsigned flags : {0u, 2u}) {
        cb.inputPoint(KoGePoint3d(), KoGeomConstraint::kFix, flags);
        EXPECT_EQ(Ctx::getSubentSelectingMode(), Ctx::kSelectingEdge);
    }
    EXPECT_EQ(Ctx::getGeomConstraintAddingType(), Ctx::kGeomFix);

    // Pairs each dimensional kind of the host with the adding type it must become. The order
    // matters at the end of the test, where the last row's value is expected to remain.
    const std::pair<KoGeomConstraint::GeomConstraintType, Ctx::DimConstraintAddingType> dims[] = {
        {KoGeomConstraint::kLinearDim, Ctx::kDimLinear},         {KoGeomConstraint::kAlignedDim, Ctx::kDimAligned},
        {KoGeomConstraint::kHorizontalDim, Ctx::kDimHorizontal}, {KoGeomConstraint::kVerticalDim, Ctx::kDimVertical},
        {KoGeomConstraint::kAngularDim, Ctx::kDimAngular},       {KoGeomConstraint::kRadiusDim, Ctx::kDimRadius},
        {KoGeomConstraint::kDiameterDim, Ctx::kDimDiameter},
    };
    for (const auto& [host, adding] : dims) {
        cb.getConstraintType(host);
        EXPECT_EQ(Ctx::getDimConstraintAddingType(), adding);
        // Still the Fix from the loop above: a dimensional kind sets its own type and does not
        // reset the geometric one.
        EXPECT_EQ(Ctx::getGeomConstraintAddingType(), Ctx::kGeomFix) << "the other kind stays";
    }
    // A number that matches no row above. It is ignored, so both types keep their last values,
    // kDimDiameter and kGeomFix.
    cb.getConstraintType(static_cast<KoGeomConstraint::GeomConstraintType>(19));
    EXPECT_EQ(Ctx::getDimConstraintAddingType(), Ctx::kDimDiameter);
    EXPECT_EQ(Ctx::getGeomConstraintAddingType(), Ctx::kGeomFix);
}

} // namespace
