// Constraint inference switched off and on for a command, the alert about it, and the
// constraint bar of the product's objects.
#include "../App/ReactSession.h"

#include "Constraint/OxaUiConstraintUtils.h"
#include "OxaConstraintUtils.h"
#include "OxaDbEntity.h"
#include "Utils/OxauVariables.h"

namespace {

// Drives the constraint helpers inside a live session and reads their effect back from the
// CONSTRAINTINFER system variable, the session's log and the constraint bar's visibility. The
// variable is shared state that the helpers and the tests both write, so the tests set it before
// they rely on it.
class ConstraintUtilsTest : public ReactSession {
protected:
    static int infer()
    {
        // Starts at a value that is neither 0 nor 1, so a read that leaves v untouched fails the
        // comparisons.
        int v = -1;
        Oxau::getSysVar(L"CONSTRAINTINFER", v);
        return v;
    }
    static void setInfer(int v) { ASSERT_EQ(Oxau::setSysVar(L"CONSTRAINTINFER", v), Kova::eOk); }
    static KoEdCommand* command(const wchar_t* name)
    {
        // Defined only when the lookup finds nothing, so a command that already exists is used as
        // it is and a name asked for twice is not defined twice.
        if (!koedCommandStack()->lookupGlobalCmd(name))
            defineCommand(name);
        return koedCommandStack()->lookupGlobalCmd(name);
    }
};

TEST_F(ConstraintUtilsTest, InferenceIsSwitchedOffForACommandAndBackOnce)
{
    using U = OxaUiConstraintUtils;
    setInfer(1);
    U::disableConstraintInferring(nullptr, false);
    EXPECT_EQ(infer(), 0);
    U::restoreConstraintInferring(nullptr);
    EXPECT_EQ(infer(), 1);
    // The first restore used up what the disable had remembered; a second one must not write 1
    // over this 0.
    setInfer(0);
    U::restoreConstraintInferring(nullptr);
    EXPECT_EQ(infer(), 0) << "a restore without its disable leaves the user's choice";

    U::disableConstraintInferring(nullptr, true); // found it off: nothing to restore
    U::restoreConstraintInferring(nullptr);
    EXPECT_EQ(infer(), 0);

    U::enableConstraintInferring(nullptr);
    EXPECT_EQ(infer(), 1);
    // These names deal with the setting itself, so a disable for them must change nothing. They
    // differ in case and one has a leading plus, and the match has to cope with both.
    for (const wchar_t* own : {L"setvar", L"CONSTRAINTINFER", L"ConstraintSettings", L"+CONSTRAINTSETTINGS"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(own)));
        U::disableConstraintInferring(command(own), true);
        EXPECT_EQ(infer(), 1) << "left alone";
    }
    // Starting from 0 makes a wrongly applied enable visible as 1.
    setInfer(0);
    U::enableConstraintInferring(command(L"SETVAR"));
    EXPECT_EQ(infer(), 0);
    U::disableConstraintInferring(command(L"LINE"), true);
    U::restoreConstraintInferring(command(L"LINE"));
    EXPECT_EQ(infer(), 0);
}

TEST_F(ConstraintUtilsTest, AlertOnlyWhileInferenceIsOn)
{
    // The silent case runs first, so no earlier alert can be in the log when its absence is
    // checked.
    setInfer(0);
    answer({L"~dialog 1"});
    OxaUiConstraintUtils::promptConstraintInferringDisabledInZEB();
    EXPECT_EQ(log().find(L"Constraints are not inferred"), std::wstring::npos);
    setInfer(1);
    OxaUiConstraintUtils::promptConstraintInferringDisabledInZEB();
    EXPECT_NE(log().find(L"Constraints are not inferred"), std::wstring::npos);
    // Commands may still switch it off afterwards.
    OxaUiConstraintUtils::disableConstraintInferring(nullptr, false);
    EXPECT_EQ(infer(), 0);
}

TEST_F(ConstraintUtilsTest, BarOfAProductObjectHiddenWhileEvaluationIsHeld)
{
    auto* pe = static_cast<koedConstrBarVisibilityPE*>(OxaDbEntity::desc()->queryX(koedConstrBarVisibilityPE::desc()));
    ASSERT_NE(pe, nullptr);
    KoGeomConstraint parallel(KoGeomConstraint::kParallel, {1, 2});
    EXPECT_TRUE(pe->isConstrBarVisible(&parallel));
    // The hold is set by a static call and not on the constraint, so it has to be lifted again by
    // the matching restore.
    OxaConstraintUtils::suspendConstraintEvaluation();
    EXPECT_FALSE(pe->isConstrBarVisible(&parallel));
    OxaConstraintUtils::restoreConstraintEvaluation();
    EXPECT_FALSE(pe->isConstrBarVisible(nullptr));
}

} // namespace
