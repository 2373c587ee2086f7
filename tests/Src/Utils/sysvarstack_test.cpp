// The system-variable stack: saves, sets and restores, newest first.
#include "UtilsFixture.h"
#include "Utils/OxaSysVarStack.h"
#include "Utils/OxauVariables.h"
#include "ge/KoGePoint2d.h"
#include "ge/KoGePoint3d.h"

#include <gtest/gtest.h>

namespace {

// Drives the stack against live system variables and reads them back through Oxau::getSysVar, so a
// pushed value and its restoration are both seen from outside the stack. Where restoring is the
// point, the stack sits in an inner block: its destructor does the work, and the checks after the
// block see the result. Other tests take entries off by name with pop, or push values that cannot
// be read or written and look for the message.
class SysVarStackTest : public UtilsSession {
protected:
    int intVar(const wchar_t* name)
    {
        // A value no test expects, so a failed read cannot pass for a real one. EXPECT_EQ is used
        // because ASSERT_EQ cannot stand in a function that returns a value.
        int v = -99;
        EXPECT_EQ(Oxau::getSysVar(name, v), Kova::eOk);
        return v;
    }
};

TEST_F(SysVarStackTest, DestructionRestoresNewestFirst)
{
    ASSERT_EQ(Oxau::setSysVar(L"ORTHOMODE", 0), Kova::eOk);
    {
        OxaSysVarStack stack;
        stack.push(L"ORTHOMODE", 1);
        EXPECT_EQ(intVar(L"ORTHOMODE"), 1);
        stack.push(L"CMDECHO", 0);
        // The ORTHOMODE entries save 0, 1 and 0 in turn, with CMDECHO's entry between them, so
        // each name has to be restored from its own entries.
        stack.push(L"ORTHOMODE", 0);
        stack.push(L"ORTHOMODE", 1);
        EXPECT_EQ(intVar(L"ORTHOMODE"), 1);
        EXPECT_EQ(intVar(L"CMDECHO"), 0);
    }
    EXPECT_EQ(intVar(L"ORTHOMODE"), 0);
    EXPECT_EQ(intVar(L"CMDECHO"), 1);
}

TEST_F(SysVarStackTest, PopRestoresOnlyTheNewestEntryOfThatName)
{
    OxaSysVarStack stack;
    stack.push(L"ERRNO", 1);
    stack.push(L"ERRNO", 2);
    // The second entry saved the value 1, so taking it off writes 1 back and leaves the first
    // entry in place.
    stack.pop(L"ERRNO");
    EXPECT_EQ(intVar(L"ERRNO"), 1);
    EXPECT_EQ(stack.size(), 1);
    stack.pop(L"errno"); // names match exactly
    EXPECT_EQ(intVar(L"ERRNO"), 1);
    EXPECT_EQ(stack.size(), 1);
    stack.pop(L"NOTPUSHED");
    EXPECT_EQ(stack.size(), 1);
}

TEST_F(SysVarStackTest, PushWithoutValueBringsBackTheEarlierValue)
{
    ASSERT_EQ(Oxau::setSysVar(L"HPSCALE", 2.5), Kova::eOk);
    {
        OxaSysVarStack stack;
        stack.push(L"HPSCALE");
        // Written past the stack, which still holds 2.5 and puts it back over the 7.0.
        ASSERT_EQ(Oxau::setSysVar(L"HPSCALE", 7.0), Kova::eOk);
    }
    double v = 0;
    ASSERT_EQ(Oxau::getSysVar(L"HPSCALE", v), Kova::eOk);
    EXPECT_DOUBLE_EQ(v, 2.5);
}

TEST_F(SysVarStackTest, EveryValueTypeIsSetAndRestored)
{
    ASSERT_EQ(Oxau::setSysVar(L"CLAYER", L"0"), Kova::eOk);
    ASSERT_EQ(Oxau::setSysVar(L"LASTPOINT", KoGePoint3d(1, 2, 3)), Kova::eOk);
    {
        OxaSysVarStack stack;
        stack.push(L"HPNAME", L"SOLID");
        stack.push(L"LASTPOINT", KoGePoint3d(4, 5, 6));
        stack.push(L"HPANG", 0.5);
        OxaRmCString s;
        ASSERT_EQ(Oxau::getSysVar(L"HPNAME", s), Kova::eOk);
        EXPECT_EQ(s, L"SOLID");
        KoGePoint3d p;
        ASSERT_EQ(Oxau::getSysVar(L"LASTPOINT", p), Kova::eOk);
        EXPECT_EQ(p, KoGePoint3d(4, 5, 6));
        // A 2D point goes into a 3D variable with z = 0. This entry saves (4, 5, 6), so unwinding
        // passes through that value before it reaches (1, 2, 3).
        stack.push(L"LASTPOINT", KoGePoint2d(7, 8));
        ASSERT_EQ(Oxau::getSysVar(L"LASTPOINT", p), Kova::eOk);
        EXPECT_EQ(p, KoGePoint3d(7, 8, 0));
    }
    OxaRmCString s;
    ASSERT_EQ(Oxau::getSysVar(L"HPNAME", s), Kova::eOk);
    // The test never set HPNAME or HPANG itself; ANSI31 and 0.0 are what the session held before
    // the pushes.
    EXPECT_EQ(s, L"ANSI31");
    KoGePoint3d p;
    ASSERT_EQ(Oxau::getSysVar(L"LASTPOINT", p), Kova::eOk);
    EXPECT_EQ(p, KoGePoint3d(1, 2, 3));
    double a = -1;
    ASSERT_EQ(Oxau::getSysVar(L"HPANG", a), Kova::eOk);
    EXPECT_DOUBLE_EQ(a, 0.0);
}

TEST_F(SysVarStackTest, UnknownVariableIsReportedOnceAndRestoresNothing)
{
    const std::wstring cannotRead = moduleText(11747, L"NOSUCHVAR");
    {
        OxaSysVarStack stack;
        stack.push(L"NOSUCHVAR", 3);
        // The read fails before anything is saved, so the block's end has nothing to write: no
        // second read message, and no write message either.
        EXPECT_EQ(occurrences(cannotRead), 1u);
    }
    EXPECT_EQ(occurrences(cannotRead), 1u);
    EXPECT_EQ(occurrences(moduleText(11748, L"NOSUCHVAR")), 0u);
}

TEST_F(SysVarStackTest, RefusedValueIsReportedAndTheOldValueStays)
{
    OxaSysVarStack stack;
    stack.push(L"ORTHOMODE", 9); // out of the variable's own range
    EXPECT_EQ(occurrences(moduleText(11748, L"ORTHOMODE")), 1u);
    EXPECT_EQ(intVar(L"ORTHOMODE"), 0);
    EXPECT_EQ(OxaSysVarStack::setVar(L"CMDACTIVE", nullptr), Kova::eInvalidInput);
}

} // namespace
