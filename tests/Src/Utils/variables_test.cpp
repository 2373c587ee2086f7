// System, runtime and script variables, for the current document and for another drawing.
#include "UtilsFixture.h"
#include "Utils/OxaDocLockWrite.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbDatabase.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEditor.h"
#include "ed/KoEdScript.h"
#include "ed/KoEdSysVars.h"
#include "ge/KoGePoint2d.h"
#include "ge/KoGePoint3d.h"
#include "rx/KoRxVariable.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Writes and reads system, script and runtime variables through the Oxau functions, for the
// current document and for a drawing passed as a database. A drawing that is not current has to be
// made current and locked for a moment, so several tests check that the current document and the
// lock are put back, even when a reactor throws. Others check that a refused call returns
// eInvalidInput and leaves the caller's variable as it was. SetUp adds a writable 2D point
// variable to the host's table.
class VariablesTest : public UtilsSession {
protected:
    void SetUp() override
    {
        UtilsSession::SetUp();
        // The variable is defined only when the session has started.
        if (HasFatalFailure())
            return;
        // A writable 2D point variable (the host's own are read-only).
        kohost::KoSysVarDef def;
        def.name = L"OXATESTPT2";
        def.type = kohost::KoSysVarType::kPoint2d;
        def.scope = kohost::KoSysVarScope::kDocument;
        kohost::sysvars().define(def);
    }
};

TEST_F(VariablesTest, EveryTypeRoundTrips)
{
    int i = 0;
    ASSERT_EQ(Oxau::setSysVar(L"ERRNO", -1), Kova::eOk);
    ASSERT_EQ(Oxau::getSysVar(L"ERRNO", i), Kova::eOk);
    EXPECT_EQ(i, -1); // sign-extended
    // The lowest value of a 16-bit integer; one below it is refused in the next test.
    ASSERT_EQ(Oxau::setSysVar(L"ERRNO", -32768), Kova::eOk);
    ASSERT_EQ(Oxau::getSysVar(L"ERRNO", i), Kova::eOk);
    EXPECT_EQ(i, -32768);

    double r = 0;
    ASSERT_EQ(Oxau::setSysVar(L"HPSCALE", 0.125), Kova::eOk);
    ASSERT_EQ(Oxau::getSysVar(L"HPSCALE", r), Kova::eOk);
    EXPECT_DOUBLE_EQ(r, 0.125);

    OxaRmCString s;
    ASSERT_EQ(Oxau::setSysVar(L"HPNAME", L"NET"), Kova::eOk);
    ASSERT_EQ(Oxau::getSysVar(L"HPNAME", s), Kova::eOk);
    EXPECT_EQ(s, L"NET");

    KoGePoint2d p2;
    ASSERT_EQ(Oxau::setSysVar(L"OXATESTPT2", KoGePoint2d(3, 4)), Kova::eOk);
    // Read from the host directly, since getSysVar into a 2D point would not show the third
    // coordinate.
    resbuf raw{};
    ASSERT_EQ(koedGetVar(L"OXATESTPT2", &raw), KoRes::kNorm);
    EXPECT_EQ(raw.restype, KoRt::kPoint);
    EXPECT_DOUBLE_EQ(raw.resval.rpoint[2], 0.0); // sent with z = 0
    ASSERT_EQ(Oxau::getSysVar(L"OXATESTPT2", p2), Kova::eOk);
    EXPECT_EQ(p2, KoGePoint2d(3, 4));

    KoGePoint3d p3;
    ASSERT_EQ(Oxau::setSysVar(L"LASTPOINT", KoGePoint3d(1, -2, 5)), Kova::eOk);
    ASSERT_EQ(Oxau::getSysVar(L"LASTPOINT", p3), Kova::eOk);
    EXPECT_EQ(p3, KoGePoint3d(1, -2, 5));
}

TEST_F(VariablesTest, RefusalsAndMismatchesGiveThreeAndLeaveTheValue)
{
    // None of the variables read below is expected to hold these values, so a refused read that
    // wrote anything would show at the end.
    int i = 42;
    double r = 4.5;
    OxaRmCString s(L"kept");
    KoGePoint3d p(9, 9, 9);
    struct Case {
        const wchar_t* what;
        Kova::ErrorStatus es;
    };
    // The calls run here, in row order, as the table is filled; the loop below only compares their
    // statuses.
    const Case cases[] = {
        {L"unknown int", Oxau::getSysVar(L"NOSUCHVAR", i)},
        {L"string read as int", Oxau::getSysVar(L"CLAYER", i)},
        {L"int read as string", Oxau::getSysVar(L"ERRNO", s)},
        {L"point read as real", Oxau::getSysVar(L"LASTPOINT", r)},
        {L"real read as point", Oxau::getSysVar(L"HPSCALE", p)},
        {L"above 16 bits", Oxau::setSysVar(L"ERRNO", 32768)},
        {L"below 16 bits", Oxau::setSysVar(L"ERRNO", -32769)},
        {L"read-only", Oxau::setSysVar(L"CMDACTIVE", 1)},
        {L"wrong type", Oxau::setSysVar(L"ERRNO", 1.5)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.es, Kova::eInvalidInput) << c.what;
    EXPECT_EQ(i, 42);
    EXPECT_DOUBLE_EQ(r, 4.5);
    EXPECT_EQ(s, L"kept");
    EXPECT_EQ(p, KoGePoint3d(9, 9, 9));
    // The host refused two writes, each named in an alert; range errors never reached it.
    EXPECT_EQ(occurrences(moduleText(11748, L"CMDACTIVE")), 1u);
    // The table holds three bad writes to ERRNO: 32768, -32769 and 1.5. Only 1.5 fits the range
    // check and gets as far as the host, hence one alert.
    EXPECT_EQ(occurrences(moduleText(11748, L"ERRNO")), 1u);
}

TEST_F(VariablesTest, DrawingThatIsNotCurrent)
{
    KoApDocument* first = doc();
    KoApDocument* second = openSecondDocument();
    // Each document keeps its own ERRNO: 5 here and 11 in the first, so a write that landed in the
    // wrong document would show in the reads below.
    ASSERT_EQ(Oxau::setSysVar(L"ERRNO", 5), Kova::eOk); // in the second, current document

    ASSERT_EQ(Oxau::setSysVar(L"ERRNO", 11, first->database()), Kova::eOk);
    EXPECT_EQ(kodocManager()->curDocument(), second);
    // The write lock taken on the first document for the call has been released.
    EXPECT_FALSE(first->myLockMode() & KoAp::kWrite);

    int v = 0;
    ASSERT_EQ(Oxau::getSysVar(L"ERRNO", v), Kova::eOk);
    EXPECT_EQ(v, 5);
    ASSERT_EQ(Oxau::getSysVar(L"ERRNO", v, first->database()), Kova::eOk);
    EXPECT_EQ(v, 11);
    EXPECT_EQ(kodocManager()->curDocument(), second);

    // Script symbols belong to a document too: the symbol exists in the first drawing only, so the
    // read without a database fails.
    ASSERT_EQ(Oxau::setLispVar(L"oxaTestSym", 7, first->database()), Kova::eOk);
    EXPECT_EQ(Oxau::getLispVar(L"oxaTestSym", v), Kova::eInvalidInput); // not in this document
    ASSERT_EQ(Oxau::getLispVar(L"oxaTestSym", v, first->database()), Kova::eOk);
    EXPECT_EQ(v, 7);
}

TEST_F(VariablesTest, AThrowingReactorLeavesTheOtherDrawingUnlockedAndNotCurrent)
{
    // Throws while the change is being told, when the other drawing is still current and locked,
    // so the way out of the exception has to restore both.
    struct Thrower : KoEditorReactor {
        void sysVarChanged(const wchar_t*, bool) override { throw std::runtime_error("reactor"); }
    } thrower;
    KoApDocument* first = doc();
    KoApDocument* second = openSecondDocument();
    koedEditor()->addReactor(&thrower);
    EXPECT_THROW(Oxau::setSysVar(L"ERRNO", 11, first->database()), std::runtime_error);
    // The reactor is a local of this test and must leave the editor before the test returns.
    koedEditor()->removeReactor(&thrower);
    EXPECT_EQ(kodocManager()->curDocument(), second);
    EXPECT_FALSE(first->myLockMode() & KoAp::kWrite);
}

TEST_F(VariablesTest, DrawingWithoutDocument)
{
    auto side = std::make_unique<KoDbDatabase>(true, true);
    ASSERT_EQ(Oxau::setSysVar(L"ERRNO", 3), Kova::eOk);
    int v = 0;
    ASSERT_EQ(Oxau::getSysVar(L"ERRNO", v, side.get()), Kova::eOk); // reads the current document
    EXPECT_EQ(v, 3);
    // Writing is stricter than reading: with no document for the drawing the call is refused, as
    // it would otherwise change the current document. The 3 read at the end shows it did not.
    EXPECT_EQ(Oxau::setSysVar(L"ERRNO", 4, side.get()), Kova::eInvalidInput);
    EXPECT_EQ(Oxau::setLispVar(L"x", 1, side.get()), Kova::eInvalidInput);
    EXPECT_EQ(Oxau::setLispVar(L"x", 1.0, side.get()), Kova::eInvalidInput);
    EXPECT_EQ(Oxau::setLispVar(L"x", L"a", side.get()), Kova::eInvalidInput);
    ASSERT_EQ(Oxau::getSysVar(L"ERRNO", v), Kova::eOk);
    EXPECT_EQ(v, 3);
}

TEST_F(VariablesTest, ScriptSymbolsAreReadOnlyAsTheirOwnType)
{
    ASSERT_EQ(Oxau::setLispVar(L"r", 2.5), Kova::eOk);
    ASSERT_EQ(Oxau::setLispVar(L"i", -7), Kova::eOk);
    double r = 0;
    int i = 0;
    OxaRmCString s(L"kept");
    ASSERT_EQ(Oxau::getLispVar(L"r", r), Kova::eOk);
    EXPECT_DOUBLE_EQ(r, 2.5);
    ASSERT_EQ(Oxau::getLispVar(L"i", i), Kova::eOk);
    EXPECT_EQ(i, -7);
    // A symbol is never read as a type it does not hold.
    EXPECT_EQ(Oxau::getLispVar(L"i", s), Kova::eInvalidInput);
    // The 2.5 is not cut to 2; i still holds the -7 read before.
    EXPECT_EQ(Oxau::getLispVar(L"r", i), Kova::eInvalidInput);
    EXPECT_EQ(Oxau::getLispVar(L"unset", r), Kova::eInvalidInput);
    EXPECT_EQ(s, L"kept");
    EXPECT_EQ(i, -7);
    // Integers are sent as 16 bits, so 70000 is out of range.
    EXPECT_EQ(Oxau::setLispVar(L"i", 70000), Kova::eInvalidInput);
}

TEST_F(VariablesTest, QueuedStringAssignmentKeepsTheValueAndOnlyAssigns)
{
    // Quotes, backslashes and a line break all mean something in a script expression, so they have
    // to be escaped for the same text to come back.
    const wchar_t* value = L"say \"hi\" C:\\temp\\x\nnext";
    ASSERT_EQ(Oxau::setLispVar(L"oxaText", value), Kova::eOk);
    OxaRmCString s;
    EXPECT_EQ(Oxau::getLispVar(L"oxaText", s), Kova::eInvalidInput); // not evaluated yet
    // The string form queues an expression and sets nothing itself; the symbol has its value only
    // after the queue has run.
    kohost::runQueuedCommands();
    ASSERT_EQ(Oxau::getLispVar(L"oxaText", s), Kova::eOk);
    EXPECT_EQ(s, value);

    // A name that is more than a symbol could smuggle in a second expression.
    EXPECT_EQ(Oxau::setLispVar(L"a \"x\") (setq b", L"y"), Kova::eInvalidInput);
    EXPECT_EQ(Oxau::setLispVar(L"", L"y"), Kova::eInvalidInput);
    // A name made of digits would be read as a number and not as a symbol.
    EXPECT_EQ(Oxau::setLispVar(L"12", L"y"), Kova::eInvalidInput);
    EXPECT_EQ(Oxau::setLispVar(L"long", std::wstring(600, L'x').c_str()), Kova::eInvalidInput);
    // Runs whatever was queued, so the checks below show that the refused calls queued nothing:
    // neither b nor long has a value.
    kohost::runQueuedCommands();
    EXPECT_EQ(Oxau::getLispVar(L"b", s), Kova::eInvalidInput);
    EXPECT_EQ(Oxau::getLispVar(L"long", s), Kova::eInvalidInput);
}

TEST_F(VariablesTest, RuntimeVariable)
{
    // Only the address matters: it marks who changed the variable last and is read back through
    // lastOwner.
    int owner = 0;
    ASSERT_EQ(Oxau::setRxVariable(L"OXAOBJECTISOLATEMODE", 1, &owner), Kova::eOk);
    KoRxVariable* var = KoRxVariablesDictionary::get()->getVariable(L"OXAOBJECTISOLATEMODE");
    ASSERT_NE(var, nullptr);
    EXPECT_EQ(var->value().resval.rint, 1);
    EXPECT_EQ(var->lastOwner(), &owner);
    EXPECT_EQ(Oxau::setRxVariable(L"NOSUCHRXVAR", 1, nullptr), Kova::eInvalidInput);
    // Above the 16-bit limit of 32767, so it is refused and the 1 stays.
    EXPECT_EQ(Oxau::setRxVariable(L"OXAOBJECTISOLATEMODE", 40000, nullptr), Kova::eInvalidInput);
    EXPECT_EQ(var->value().resval.rint, 1);
}

TEST_F(VariablesTest, LockDatabaseForWrite)
{
    // A pointer that is never followed. It only has to differ from null, so that the test can see
    // that a refused call does not write to the argument.
    OxaDocLockWrite* lock = reinterpret_cast<OxaDocLockWrite*>(this);
    EXPECT_EQ(Oxau::lockDatabaseForWrite(nullptr, lock, true, false), Kova::eInvalidInput);
    EXPECT_EQ(lock, reinterpret_cast<OxaDocLockWrite*>(this)); // untouched

    KoApDocument* first = doc();
    KoApDocument* second = openSecondDocument();
    // On success the caller owns the lock; until it is deleted the first document is current and
    // locked for writing.
    ASSERT_EQ(Oxau::lockDatabaseForWrite(first->database(), lock, true, false), Kova::eOk);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(kodocManager()->curDocument(), first);
    EXPECT_TRUE(first->myLockMode() & KoAp::kWrite);
    // Deleting the lock releases the document and makes the second one current again.
    delete lock;
    EXPECT_EQ(kodocManager()->curDocument(), second);
    EXPECT_FALSE(first->myLockMode() & KoAp::kWrite);
}

} // namespace
