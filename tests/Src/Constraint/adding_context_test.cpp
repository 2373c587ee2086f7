// The state of a constraint command in progress: rules and their cache, the picks, the TAB
// count and the temporary Fix constraint.
#include "HostSession.h"

#include "Constraint/OxaConstraintAddingContext.h"
#include "OxaConstraintUtils.h"
#include "OxaDbColumn.h"
#include "OxaQAFlags.h"
#include "assoc/KoDbAssoc2dConstraintGroup.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"

namespace {

using Ctx = OxaConstraintAddingContext;

// Rules are plain function pointers and cannot carry state, so the counter and the answer live
// here. SetUp resets both for every test.
int gCalls = 0;
bool gAnswer = true;
bool countingRule(const KoDbEntity*, const KoDbSubentId&, const Ctx*)
{
    ++gCalls;
    return gAnswer;
}
// Looks at the index alone, not at the kind of part: index 3 gives 3 % 2 = 1 and is refused, index
// 4 gives 0 and is accepted.
bool refuseOddEdges(const KoDbEntity*, const KoDbSubentId& s, const Ctx*)
{
    return s.index() % 2 == 0;
}

class AddingContextTest : public HostSession {
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        if (HasFatalFailure())
            return;
        // Starts each test without picks, TAB count or temporary constraints. It does not drop the
        // rules, which is why TearDown removes those by name.
        Ctx::init();
        gCalls = 0;
        gAnswer = true;
    }
    void TearDown() override
    {
        // The context outlives the host of one test: leave it clean.
        Ctx::removeRuleOfSelectableOnSubent(&countingRule);
        Ctx::removeRuleOfSelectableOnSubent(&refuseOddEdges);
        Ctx::removeRuleOfDisplaySubent(&refuseOddEdges);
        Ctx::resetSubentSelectableCache();
        HostSession::TearDown();
    }
    // Serves as the product object in these tests; a KoDbLine is used where a plain entity is
    // wanted.
    KoDbObjectId column(double x)
    {
        return appendEntity(db()->modelSpaceId(), new OxaDbColumn(KoGePoint3d(x, 0, 0), 2, 2, 3));
    }
    static KoDbFullSubentPath edge(const KoDbObjectId& id, int index)
    {
        return KoDbFullSubentPath(id, KoDb::kEdgeSubentType, index);
    }
    // A group that cannot be opened gives an empty list, so a drawing that has no constraints yet
    // counts as zero and not as an error.
    std::vector<KoGeomConstraint*> constraintsOn(const KoDbObjectId& id)
    {
        std::vector<KoGeomConstraint*> out;
        KoDbObjectPointer<KoDbAssoc2dConstraintGroup> g(
            OxaConstraintUtils::getSpaceModelConstraintGroup(db(), false, KoGePlane::kXYPlane), KoDb::kForRead);
        if (g.openStatus() == Kova::eOk)
            g->getConstraintsOn(id, out);
        return out;
    }
};

TEST_F(AddingContextTest, SelectableAnswersAreCachedPerPartUntilTabOrSelectingChanges)
{
    KoDbObjectId id = appendEntity(db()->modelSpaceId(), new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    KoDbObjectPointer<KoDbEntity> line(id, KoDb::kForRead);
    const KoDbSubentId edge1(KoDb::kEdgeSubentType, 1), vertex1(KoDb::kVertexSubentType, 1);

    EXPECT_TRUE(Ctx::isSubentSelectable(line, edge1)) << "no rules: every part of a valid object";
    Ctx::addRuleOfSelectableOnSubent(&countingRule);
    Ctx::addRuleOfSelectableOnSubent(&countingRule);
    // The question above was answered without rules. The cache is emptied so that this old answer
    // cannot hide the new rule.
    Ctx::resetSubentSelectableCache();
    gAnswer = false;
    EXPECT_FALSE(Ctx::isSubentSelectable(line, edge1));
    EXPECT_EQ(gCalls, 1) << "a rule added twice runs once";
    // The rule would now say yes, but it is not asked: the answer stays no until something clears
    // the cache.
    gAnswer = true;
    EXPECT_FALSE(Ctx::isSubentSelectable(line, edge1)) << "the cached answer";
    EXPECT_TRUE(Ctx::isSubentSelectable(line, vertex1)) << "a vertex of the same index is another part";
    // One call for the edge and one for the vertex; the repeated question about the edge added
    // none.
    EXPECT_EQ(gCalls, 2);

    Ctx::increaseSubEntityTabMode();
    EXPECT_TRUE(Ctx::isSubentSelectable(line, edge1)) << "TAB clears the cache";
    Ctx::setIsSelectingSubentityForAddingConstraint(true);
    gAnswer = false;
    EXPECT_FALSE(Ctx::isSubentSelectable(line, edge1)) << "so does the selecting flag";
    // The third call came after TAB and the fourth after the selecting flag. The rule's answer was
    // flipped each time, so a stale cache would also show in the results.
    EXPECT_EQ(gCalls, 4);

    // Never added to a database, so it has no object id under which an answer could be asked for
    // or cached.
    KoDbLine loose(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
    EXPECT_FALSE(Ctx::isSubentSelectable(&loose, edge1)) << "no valid id";
    bool cached = true;
    EXPECT_FALSE(Ctx::getSubentSelectableInCache(&loose, edge1, cached));
    Ctx::setIsSelectingSubentityForAddingConstraint(false);
}

TEST_F(AddingContextTest, SelectingFlagMakesTheRulesThoseOfTheBaseLibrary)
{
    KoDbObjectId id = column(0);
    KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
    Ctx::addRuleOfSelectableOnSubent(&refuseOddEdges);
    const KoDbSubentId odd(KoDb::kEdgeSubentType, 1), even(KoDb::kEdgeSubentType, 2);
    EXPECT_TRUE(OxaConstraintUtils::isValidSubent(ent, odd)) << "not while no pick runs";

    // The mode is set before the flag. Turning the flag on leaves it as it is, while turning the
    // flag off puts it back to kSelectingNone.
    Ctx::setSubentSelectingMode(Ctx::kSelectingVertex);
    Ctx::setIsSelectingSubentityForAddingConstraint(true);
    // Turning the flag on has already registered the callback. After this second call, a single
    // turning off must still be enough to remove it.
    Ctx::addCallBackFuncToCheckSubentIsSelectable(); // registered once however often
    EXPECT_FALSE(OxaConstraintUtils::isValidSubent(ent, odd));
    EXPECT_TRUE(OxaConstraintUtils::isValidSubent(ent, even));
    EXPECT_EQ(Ctx::getSubentSelectingMode(), Ctx::kSelectingVertex);

    Ctx::setIsSelectingSubentityForAddingConstraint(false);
    EXPECT_TRUE(OxaConstraintUtils::isValidSubent(ent, odd));
    EXPECT_EQ(Ctx::getSubentSelectingMode(), Ctx::kSelectingNone);
}

TEST_F(AddingContextTest, DisplayRulesAndValidIds)
{
    KoDbObjectId id = column(0);
    KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
    Ctx::addRuleOfDisplaySubent(&refuseOddEdges);
    EXPECT_FALSE(Ctx::isDisplaySubentForSubent(ent, KoDbSubentId(KoDb::kEdgeSubentType, 3)));
    EXPECT_TRUE(Ctx::isDisplaySubentForSubent(ent, KoDbSubentId(KoDb::kEdgeSubentType, 4)));
    // No cache reset is needed here: display answers follow the list of rules at once, unlike the
    // selectable ones.
    Ctx::removeRuleOfDisplaySubent(&refuseOddEdges);
    Ctx::removeRuleOfDisplaySubent(&refuseOddEdges); // not there: nothing changes
    EXPECT_TRUE(Ctx::isDisplaySubentForSubent(ent, KoDbSubentId(KoDb::kEdgeSubentType, 3)));
    EXPECT_FALSE(Ctx::isDisplaySubentForSubent(nullptr, KoDbSubentId(KoDb::kEdgeSubentType, 3)));
}

TEST_F(AddingContextTest, PicksTabCountAndCommandState)
{
    KoDbObjectId a = column(0);
    // Setting a command type moves both adding types to their None values. After init they read
    // NotSet instead, which the end of this test checks for the geometric one.
    Ctx::setConstraintCommandType(Ctx::kGeomConstraintCommand);
    EXPECT_EQ(Ctx::getGeomConstraintAddingType(), Ctx::kGeomNone);
    EXPECT_EQ(Ctx::getDimConstraintAddingType(), Ctx::kDimNone);

    KoArray<KoDbFullSubentPath> out;
    EXPECT_FALSE(Ctx::getAllSelectedSubents(out));
    KoDbFullSubentPath first;
    EXPECT_FALSE(Ctx::getFirstSelectedSubent(first));
    // A pick of the whole object takes the first place in the list. Asking for it returns false,
    // yet still fills in the path, so the caller can learn which object was picked.
    Ctx::addSelectedSubent(KoDbFullSubentPath(a, kNullSubentId));
    Ctx::addSelectedSubent(edge(a, 2));
    EXPECT_FALSE(Ctx::getFirstSelectedSubent(first)) << "the whole object names no part";
    EXPECT_EQ(first.objectIds().last(), a);
    KoDbFullSubentPath second;
    EXPECT_TRUE(Ctx::getSecondSelectedSubent(second));
    EXPECT_EQ(second, edge(a, 2));
    // The list already holds one path before the call, so the two picks bring it to 3. A call that
    // cleared it first would give 2.
    out.append(edge(a, 9));
    ASSERT_TRUE(Ctx::getAllSelectedSubents(out));
    EXPECT_EQ(out.length(), 3) << "appended to what was there";

    // The mode is the number of TABs modulo the argument: counts 1, 2, 3 and 4 give 1, 0, 1 and 0
    // for 2. An argument of 0 returns the plain count, 4.
    for (int expected : {1, 0, 1, 0}) {
        Ctx::increaseSubEntityTabMode();
        EXPECT_EQ(Ctx::getSubEntityTabMode(2), expected);
    }
    EXPECT_EQ(Ctx::getSubEntityTabMode(0), 4) << "no modulo by zero";

    // The list keeps each id once, so the second 7 is dropped and the count is 2. An index past
    // the end gives 0, and removing 7 moves 9 to index 0.
    Ctx::addTemporaryConstraint(7);
    Ctx::addTemporaryConstraint(7);
    Ctx::addTemporaryConstraint(9);
    EXPECT_EQ(Ctx::countOfTemporaryConstraints(), 2);
    EXPECT_EQ(Ctx::getTemporaryConstraint(5), 0u);
    Ctx::removeTemporaryConstraint(7);
    EXPECT_EQ(Ctx::getTemporaryConstraint(0), 9u);

    Ctx::addRuleOfSelectableOnSubent(&countingRule);
    Ctx::init();
    EXPECT_EQ(Ctx::getConstraintCommandType(), Ctx::kCommandTypeNotSet);
    EXPECT_EQ(Ctx::getGeomConstraintAddingType(), Ctx::kGeomNotSet);
    // A large argument is used so that a count left over from the TABs above would show and not
    // vanish in the modulo.
    EXPECT_EQ(Ctx::getSubEntityTabMode(100), 0);
    EXPECT_EQ(Ctx::countOfTemporaryConstraints(), 0);
    EXPECT_FALSE(Ctx::getAllSelectedSubents(out));
    KoDbObjectPointer<KoDbEntity> ent(a, KoDb::kForRead);
    gAnswer = false;
    Ctx::resetSubentSelectableCache();
    EXPECT_FALSE(Ctx::isSubentSelectable(ent, KoDbSubentId(KoDb::kEdgeSubentType, 1))) << "init keeps the rules";
}

TEST_F(AddingContextTest, TemporaryFixGoesOnTheFirstOfTwoProductObjects)
{
    OxaQAFlagsFactory::set(L"AddTempFixConstraintOnFirstSubent", true);
    KoDbObjectId a = column(0), b = column(10), c = column(20);
    KoDbObjectId line = appendEntity(db()->modelSpaceId(), new KoDbLine(KoGePoint3d(0, 5, 0), KoGePoint3d(1, 5, 0)));

    struct Case {
        const char* what;
        KoDbFullSubentPath first, second;
        bool fixes;
    };
    // The order of the rows matters. The third one puts a Fix on column a, and the last two depend
    // on finding it there.
    const Case cases[] = {
        {"same object", edge(a, 1), edge(a, 2), false},
        {"a plain line", edge(a, 1), edge(line, 1), false},
        {"two product objects", edge(a, 1), edge(b, 1), true},
        {"the first object is fixed now", edge(a, 3), edge(c, 1), false},
        {"the second object is fixed", edge(c, 1), edge(a, 2), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Empties the picks and the list of temporary ids but leaves the drawing alone. The count
        // below therefore belongs to one row, while the Fix from an earlier row stays in force.
        Ctx::init();
        Ctx::addSelectedSubent(k.first);
        Ctx::addSelectedSubent(k.second);
        Ctx::addTempFixConstraintOnFirstSubent();
        EXPECT_EQ(Ctx::countOfTemporaryConstraints(), k.fixes ? 1 : 0);
    }
    // Five rows have added one constraint between them. It fixes edge 1 only: edge 2 of the same
    // column is not fixed, although the column as an object counts as having a Fix.
    ASSERT_EQ(constraintsOn(a).size(), 1u);
    EXPECT_EQ(constraintsOn(a)[0]->constraintType(), KoGeomConstraint::kFix);
    EXPECT_TRUE(OxaConstraintUtils::isSubentFixed(edge(a, 1)));
    EXPECT_FALSE(OxaConstraintUtils::isSubentFixed(edge(a, 2)));

    // The pick of a fixed part of an unfixed object is refused too.
    KoDbObjectId d = column(30);
    Ctx::init();
    Ctx::addSelectedSubent(edge(d, 1));
    // In the last row of the table the second pick was another edge of the fixed column; here it
    // is the very edge that carries the Fix.
    Ctx::addSelectedSubent(edge(a, 1));
    Ctx::addTempFixConstraintOnFirstSubent();
    EXPECT_EQ(Ctx::countOfTemporaryConstraints(), 0);

    OxaQAFlagsFactory::set(L"AddTempFixConstraintOnFirstSubent", false);
    Ctx::init();
    // Neither b nor c carries a Fix, so with the flag on this pair would get one, as a and b did.
    Ctx::addSelectedSubent(edge(b, 1));
    Ctx::addSelectedSubent(edge(c, 1));
    Ctx::addTempFixConstraintOnFirstSubent();
    EXPECT_EQ(Ctx::countOfTemporaryConstraints(), 0) << "the QA flag is off";
}

TEST_F(AddingContextTest, ClearingDeletesOnlyTheTemporaryConstraints)
{
    OxaQAFlagsFactory::set(L"AddTempFixConstraintOnFirstSubent", true);
    KoDbObjectId a = column(0), b = column(10);
    Ctx::addSelectedSubent(edge(a, 1));
    Ctx::addSelectedSubent(edge(b, 1));
    Ctx::addTempFixConstraintOnFirstSubent();
    ASSERT_EQ(Ctx::countOfTemporaryConstraints(), 1);
    KoArray<KoGeomConstraint*> kept;
    KoArray<KoConstrainedGeometry*> geoms;
    // Made directly and never entered in the context's list, so clearing has no id by which to
    // find it.
    ASSERT_EQ(OxaConstraintUtils::addFixConstraintOnSubent(edge(b, 2), kept, geoms), Kova::eOk);
    Ctx::addTemporaryConstraint(4711); // no such node: dropped all the same

    // Works through the listed ids: a's Fix is deleted, and an id without a node is dropped
    // without stopping the rest.
    Ctx::clearTemporaryConstraint();
    EXPECT_EQ(Ctx::countOfTemporaryConstraints(), 0);
    EXPECT_TRUE(constraintsOn(a).empty());
    EXPECT_EQ(constraintsOn(b).size(), 1u) << "a Fix that was not temporary stays";
}

} // namespace
