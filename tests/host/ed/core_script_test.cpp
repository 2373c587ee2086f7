#include "HostSession.h"

#include "ap/KoApDocManager.h"
#include "KoText.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbUndoController.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdScript.h"

#include <stdexcept>

namespace {

class Script : public HostSession {
protected:
    std::wstring value(const std::wstring& expr)
    {
        std::wstring error;
        resbuf* v = kohost::evaluateScript(expr, error);
        if (!v)
            return L"error: " + error;
        std::wstring s = kohost::scriptValueText(v);
        koutRelRb(v);
        return s;
    }
};

TEST_F(Script, LiteralsSetqAndLists)
{
    struct Case {
        const wchar_t* expr;
        const wchar_t* shown;
    } cases[] = {
        {L"12", L"12"},
        {L"-2.5", L"-2.5"},
        {L"\"a\\\"b\\\\c\\nd\"", L"\"a\\\"b\\\\c\\nd\""},
        {L"nil", L"nil"},
        {L"T", L"T"},
        {L"(setq x 3)", L"3"},
        {L"x", L"3"},
        {L"(setq a 1 b \"two\")", L"\"two\""},
        {L"(list a b)", L"(1 \"two\")"},
        {L"'(1 2)", L"(1.0 2.0)"},     // two numbers make a point
        {L"(list 1 2 3)", L"(1.0 2.0 3.0)"},
        {L"'(1 (2 \"x\") nil)", L"(1 (2 \"x\") nil)"},
        {L"unsetsymbol", L"nil"},
        {L"(setq x nil)", L"nil"},
        {L"x", L"nil"},
        {L"100000", L"100000"},
        {L"(nosuch 1)", L"error: no function definition: NOSUCH"},
        {L"(setq 1 2)", L"error: bad argument type: symbolp 1"},
        // An error after a pair was set drops that pair's value (the sanitizers see a leak).
        {L"(setq y \"kept\" 2 3)", L"error: bad argument type: symbolp 2"},
        {L"(setq y (list 1 \"a\") z (nosuch))", L"error: no function definition: NOSUCH"},
        {L"y", L"(1 \"a\")"},
        {L"(setq x", L"error: malformed list on input"},
        {L"\"open", L"error: malformed string on input"},
        {L"(list 1) 2", L"error: extra input after the expression"},
        {L")", L"error: extra right paren on input"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(c.expr), c.shown) << testing::PrintToString(std::wstring(c.expr));
}

TEST_F(Script, SymbolsAreKeptPerDocumentAndCopied)
{
    resbuf* v = koutBuildList(KoRt::kReal, 2.5, 0);
    ASSERT_EQ(koedPutSym(L"width", v), 5100);
    koutRelRb(v);
    resbuf* got = nullptr;
    ASSERT_EQ(koedGetSym(L"WIDTH", &got), 5100);
    ASSERT_NE(got, nullptr);
    EXPECT_DOUBLE_EQ(got->resval.rreal, 2.5);
    koutRelRb(got);
    EXPECT_EQ(value(L"width"), L"2.5");

    ASSERT_EQ(kodocManager()->appContextNewDocument(nullptr), Kova::eOk);
    EXPECT_EQ(koedGetSym(L"WIDTH", &got), -5001);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(koedPutSym(L"T", v = koutBuildList(KoRt::kShort, 1, 0)), -5001);
    koutRelRb(v);
}

// An external function answered by the host itself: echoes its arguments as a list.
TEST_F(Script, ExternalFunctionsGetTypedArgumentsAndReturnValues)
{
    std::vector<int> codes;
    kohost::setScriptDispatcher([&](int fcode) {
        codes.push_back(koedGetFunCode());
        if (fcode == 1) {
            koedRetList(koedGetArgs());
        } else if (fcode == 2) {
            resbuf* a = koedGetArgs();
            if (a && a->restype == KoRt::kLong)
                koedRetInt(a->resval.rlong + 1);
            else
                koedRetNil();
        } else {
            return false;
        }
        return true;
    });
    ASSERT_EQ(koedDefun(L"echo", 1), 5100);
    ASSERT_EQ(koedDefun(L"next", 2), 5100);
    EXPECT_EQ(value(L"(echo \"s\" 1.5 7 '(1 2 3) nil)"), L"(\"s\" 1.5 7 (1.0 2.0 3.0) nil)");
    EXPECT_EQ(value(L"(next 70000)"), L"70001");
    EXPECT_EQ(value(L"(next \"x\")"), L"nil");
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(koedGetFunCode(), -5001); // outside a call

    // Undefining needs the right code; then the name is gone.
    EXPECT_EQ(koedUndef(L"ECHO", 2), -5001);
    EXPECT_EQ(koedUndef(L"ECHO", 1), 5100);
    EXPECT_EQ(value(L"(echo 1)"), L"error: no function definition: ECHO");
}

TEST_F(Script, CommandLineRunsExpressionsAndScriptCommands)
{
    int calls = 0;
    kohost::setScriptDispatcher([&](int fcode) {
        if (fcode != 5)
            return false;
        ++calls;
        koedRetVoid();
        return true;
    });
    ASSERT_EQ(koedDefun(L"c:hello", 5), 5100);
    EXPECT_EQ(kohost::runCommandLine(L"HELLO"), Kova::eOk);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(kohost::runCommandLine(L"(setq n 4)"), Kova::eOk);
    EXPECT_NE(log().find(L"\n4\n"), std::wstring::npos);
    EXPECT_EQ(kohost::runCommandLine(L"(bad"), Kova::eInvalidInput);
    EXPECT_NE(log().find(L"; error: malformed list on input"), std::wstring::npos);

    // A queued assignment with quotes and backslashes reads back unchanged.
    ASSERT_EQ(pql_queueexpr(L"(setq s \"say \\\"hi\\\" \\\\ bye\")"), 5100);
    kohost::runQueuedCommands();
    resbuf* got = nullptr;
    ASSERT_EQ(koedGetSym(L"S", &got), 5100);
    EXPECT_EQ(std::wstring(got->resval.rstring), L"say \"hi\" \\ bye");
    koutRelRb(got);
}

// A module's function that throws fails its expression or script command as a command that throws
// fails: the session goes on, no call is left open, and the document is quiet again.
TEST_F(Script, AFunctionThatThrowsFailsItsExpressionAndLeavesNoCallOpen)
{
    kohost::setScriptDispatcher([&](int fcode) {
        if (fcode == 3)
            throw std::runtime_error("boom");
        if (fcode != 1)
            return false;
        koedRetList(koedGetArgs());
        return true;
    });
    ASSERT_EQ(koedDefun(L"boom", 3), KoRes::kNorm);
    ASSERT_EQ(koedDefun(L"c:boom", 3), KoRes::kNorm);
    ASSERT_EQ(koedDefun(L"echo", 1), KoRes::kNorm);
    for (const wchar_t* typed : {L"(boom)", L"(echo 1 (boom))", L"BOOM"}) {
        SCOPED_TRACE(kohost::toUtf8(typed));
        clearLog();
        EXPECT_NO_THROW(kohost::runCommandLine(typed));
        EXPECT_NE(log().find(L"; error: boom"), std::wstring::npos) << kohost::toUtf8(log());
        EXPECT_EQ(koedGetFunCode(), -5001);
        EXPECT_TRUE(doc()->isQuiescent());
    }
    EXPECT_EQ(value(L"(echo 2)"), L"(2)");
}

// An expression or a script command at Command: that changes the drawing in several places is
// one undo step, even when it fails half-way.
TEST_F(Script, WhatAScriptDoesAtTheCommandPromptIsOneUndoStep)
{
    const KoDbObjectId ms = db()->modelSpaceId();
    const KoDbObjectId line = appendEntity(ms, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    const auto colour = [&] {
        KoDbObjectPointer<KoDbLine> l(line, KoDb::kForRead);
        return l->colorIndex();
    };
    kohost::setScriptDispatcher([&](int fcode) {
        if (fcode != 7 && fcode != 8)
            return false;
        {
            KoDbObjectPointer<KoDbLine> l(line, KoDb::kForWrite);
            l->setColorIndex(static_cast<std::int16_t>(l->colorIndex() + 1));
        }
        appendEntity(ms, new KoDbLine(KoGePoint3d(0, 1, 0), KoGePoint3d(1, 1, 0)));
        if (fcode == 8)
            return false; // half done, then no answer: the expression fails
        koedRetVoid();
        return true;
    });
    ASSERT_EQ(koedDefun(L"bump", 7), KoRes::kNorm);
    ASSERT_EQ(koedDefun(L"c:bump", 7), KoRes::kNorm);
    ASSERT_EQ(koedDefun(L"halfbump", 8), KoRes::kNorm);
    KoDbUndoController* undo = db()->undoController();
    const std::int16_t start = colour();
    const std::size_t lines = entitiesOf(ms, KoDbLine::desc()).size();
    for (const wchar_t* typed : {L"(bump)", L"BUMP", L"(list (bump) (bump))", L"(halfbump)"}) {
        SCOPED_TRACE(kohost::toUtf8(typed));
        const int steps = undo->undoSteps();
        kohost::runCommandLine(typed);
        EXPECT_EQ(undo->undoSteps(), steps + 1);
        EXPECT_NE(colour(), start);
        ASSERT_EQ(undo->undo(1), Kova::eOk);
        EXPECT_EQ(colour(), start);
        EXPECT_EQ(entitiesOf(ms, KoDbLine::desc()).size(), lines);
        EXPECT_FALSE(undo->isGroupOpen());
    }
}

// Text nested beyond any script's need is refused with an error, not a crash; what a script
// really nests still works.
TEST_F(Script, DeeplyNestedTextIsAnErrorNotACrash)
{
    auto nested = [](const std::wstring& open, const std::wstring& inner, const std::wstring& close, int n) {
        std::wstring s;
        for (int k = 0; k < n; ++k)
            s += open;
        s += inner;
        for (int k = 0; k < n; ++k)
            s += close;
        return s;
    };
    EXPECT_EQ(value(nested(L"(", L"", L"", 60000)), L"error: lists nested too deeply on input");
    EXPECT_EQ(value(nested(L"(", L"", L")", 60000)), L"error: lists nested too deeply on input");
    EXPECT_EQ(value(nested(L"'", L"1", L"", 60000)), L"error: lists nested too deeply on input");
    EXPECT_EQ(value(nested(L"'(", L"1", L")", 60000)), L"error: lists nested too deeply on input");
    EXPECT_EQ(value(nested(L"(list ", L"1", L")", 200)), nested(L"(", L"1", L")", 200));
    EXPECT_FALSE(kohost::runCommandLine(nested(L"(list ", L"1", L")", 60000)) == Kova::eOk);
}

// A number stands for one object of one drawing: once that drawing is closed, no other drawing
// answers to it, not even a newer one made at the same address with the same handles.
TEST_F(Script, ObjectNumbersOfAClosedDrawingNameNothing)
{
    KoApDocManager* docs = kodocManager();
    KoApDocument* first = doc();
    ASSERT_EQ(docs->appContextNewDocument(nullptr), Kova::eOk);
    KoApDocument* second = docs->curDocument();
    ASSERT_NE(second, first);
    const KoDbObjectId table = second->database()->blockTableId();
    const std::int32_t n = koedObjectIdToInt(table);
    ASSERT_NE(n, 0);
    EXPECT_EQ(koedIntToObjectId(n), table);
    const void* closedAt = second->database();
    ASSERT_EQ(docs->closeDocument(second), Kova::eOk);
    EXPECT_TRUE(koedIntToObjectId(n).isNull());

    // Drawings made after it often take the freed address.
    bool reused = false;
    for (int k = 0; k < 20 && !reused; ++k) {
        ASSERT_EQ(docs->appContextNewDocument(nullptr), Kova::eOk);
        KoApDocument* newer = docs->curDocument();
        reused = newer->database() == closedAt;
        EXPECT_TRUE(koedIntToObjectId(n).isNull()) << "drawing " << k << (reused ? " at the old address" : "");
        if (!reused) {
            ASSERT_EQ(docs->closeDocument(newer), Kova::eOk);
        }
    }
    EXPECT_EQ(koedIntToObjectId(koedObjectIdToInt(first->database()->blockTableId())),
              first->database()->blockTableId());
}

} // namespace
