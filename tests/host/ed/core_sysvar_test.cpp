/*
 * Sets and reads the editor's system variables by three routes, which are the koedSetVar and
 * koedGetVar calls, typed command lines and script lines, and checks that they work on the same
 * values. A call that succeeds gives 5100 and one that is refused gives -5001. Values travel in a
 * resbuf, whose restype says which member of resval holds the value. HostSession supplies the open
 * document, its drawing, the log and the queue of replies that answer fills before a command runs.
 * Some tests hang a reactor on the editor to record the order in which changes are announced, and
 * the last ones tell session settings from those a document or drawing keeps.
 */
#include "HostSession.h"

#include "ap/KoApDocManager.h"
#include "KoText.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdScript.h"
#include "ed/KoEdSysVars.h"
#include "ed/jig/KoEdView.h"
#include "gi/KoGiViewFrame.h"
#include "ed/KoEditor.h"
#include "kodb.h"

namespace {

using SysVars = HostSession;

// The braces zero the whole buffer first, so the parts a short does not use hold no leftovers.
resbuf shortValue(short v)
{
    resbuf rb{};
    rb.restype = KoRt::kShort;
    rb.resval.rint = v;
    return rb;
}

// The rows of the table run in order on one session and an accepted value stays in force, so the
// reads after the loop see the last accepted value of each name.
TEST_F(SysVars, TypesRangesAndReadOnly)
{
    {
        // CLAYER takes a layer that exists in the drawing, so A-WALL has to be in the table before
        // the cases run. Record and table are closed again first, so no write access is still held
        // when the name is looked up.
        KoDbLayerTable* layers = nullptr;
        ASSERT_EQ(db()->getLayerTable(layers, KoDb::kForWrite), Kova::eOk);
        auto* rec = new KoDbLayerTableRecord();
        rec->setName(L"A-WALL");
        ASSERT_EQ(layers->add(rec), Kova::eOk);
        // Once added, the record belongs to the table, so it is closed here and not deleted.
        rec->close();
        layers->close();
    }
    struct Case {
        const wchar_t* name;
        resbuf value;
        int status;
    };
    resbuf real{};
    real.restype = KoRt::kReal;
    real.resval.rreal = 2.5;
    resbuf str{};
    str.restype = KoRt::kStr;
    // The string member is a plain wchar_t pointer, hence the cast. The literal behind it must not
    // be written to.
    str.resval.rstring = const_cast<wchar_t*>(L"A-WALL");
    resbuf nolayer = str;
    nolayer.resval.rstring = const_cast<wchar_t*>(L"NOSUCH");
    resbuf pt{};
    pt.restype = KoRt::kPoint;
    pt.resval.rpoint[0] = 3;
    pt.resval.rpoint[1] = 4;
    // A z other than 0 lets the read further down show that a value typed as a 2D point loses its
    // third coordinate.
    pt.resval.rpoint[2] = 9;
    // DIMSCALE takes 2.5, then the short 2, then refuses the string, so it reads back as 2.0.
    // PREVIEWFILTER takes 3 and refuses 8, so it stays 3. A refused value leaves the old one in
    // place.
    const Case cases[] = {
        {L"PREVIEWFILTER", shortValue(3), 5100},
        {L"previewfilter", shortValue(8), -5001}, // beyond its range
        {L"LUNITS", shortValue(0), -5001},
        {L"DIMSCALE", real, 5100},
        {L"DIMSCALE", shortValue(2), 5100},     // a whole number for a real
        {L"DIMSCALE", str, -5001},
        {L"CLAYER", str, 5100},
        {L"CLAYER", nolayer, -5001},            // no such layer in the drawing
        {L"CMDACTIVE", shortValue(1), -5001},   // kept by the host
        {L"VIEWSIZE", real, -5001},
        {L"LASTPOINT", pt, 5100},
        {L"NOSUCHVAR", shortValue(1), -5001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(koedSetVar(c.name, &c.value), c.status) << testing::PrintToString(std::wstring(c.name));

    resbuf out{};
    ASSERT_EQ(koedGetVar(L"PREVIEWFILTER", &out), 5100);
    EXPECT_EQ(out.restype, KoRt::kShort);
    EXPECT_EQ(out.resval.rint, 3);
    ASSERT_EQ(koedGetVar(L"DIMSCALE", &out), 5100);
    EXPECT_DOUBLE_EQ(out.resval.rreal, 2.0);
    ASSERT_EQ(koedGetVar(L"LASTPOINT", &out), 5100);
    // The point went in as kPoint and comes back as kPoint3d, so a caller must go by the type it
    // gets and not by the one it set.
    EXPECT_EQ(out.restype, KoRt::kPoint3d);
    EXPECT_DOUBLE_EQ(out.resval.rpoint[2], 0.0); // a 2D point sets z to 0
    ASSERT_EQ(koedGetVar(L"CLAYER", &out), 5100);
    EXPECT_EQ(std::wstring(out.resval.rstring), L"A-WALL");
    // The string read back belongs to the caller, who has to free it with koutDelBuffer.
    koutDelBuffer(out.resval.rstring);
    // The current layer is the drawing's own setting.
    EXPECT_EQ(db()->clayer(), [&] {
        KoDbLayerTable* layers = nullptr;
        KoDbObjectId id;
        db()->getLayerTable(layers, KoDb::kForRead);
        layers->getAt(L"A-WALL", id);
        layers->close();
        return id;
    }());
    EXPECT_EQ(koedGetVar(L"NOSUCHVAR", &out), -5001);
    EXPECT_EQ(koedGetVar(nullptr, &out), -5001);
}

// The current colour is a 32-bit value of the drawing: served and set whole.
TEST_F(SysVars, TheCurrentColourIsAThirtyTwoBitVariable)
{
    resbuf rb{};
    ASSERT_EQ(koedGetVar(L"CECOLOR", &rb), 5100);
    EXPECT_EQ(rb.restype, KoRt::kLong);
    EXPECT_EQ(rb.resval.rlong, db()->cecolorPacked());
    resbuf red{};
    red.restype = KoRt::kLong;
    // The top bit is set, so as a signed 32-bit number this is -1023410175. Cut to 16 bits it
    // would come back as 1, which the two checks below would catch.
    red.resval.rlong = static_cast<std::int32_t>(0xC3000001u);
    ASSERT_EQ(koedSetVar(L"CECOLOR", &red), 5100);
    EXPECT_EQ(db()->cecolorPacked(), red.resval.rlong);
    ASSERT_EQ(koedGetVar(L"CECOLOR", &rb), 5100);
    EXPECT_EQ(rb.resval.rlong, red.resval.rlong);
}

// As 16 bits, -1 is 0xFFFF. Widened without its sign on the way out, it would read 65535.
TEST_F(SysVars, NegativeShortsComeBackSigned)
{
    resbuf v = shortValue(-1);
    ASSERT_EQ(koedSetVar(L"ERRNO", &v), 5100);
    resbuf out{};
    ASSERT_EQ(koedGetVar(L"ERRNO", &out), 5100);
    EXPECT_EQ(out.resval.rint, -1);
}

// Writes each notification down as text in the order it arrives, so a test can compare a whole
// sequence at once. The names are copied into strings, so nothing depends on the pointers after
// the callback returns.
struct Watch : KoEditorReactor {
    std::vector<std::wstring> seen;
    void sysVarWillChange(const wchar_t* n) override { seen.push_back(L"will " + std::wstring(n)); }
    void sysVarChanged(const wchar_t* n, bool ok) override
    {
        seen.push_back(L"changed " + std::wstring(n) + (ok ? L" ok" : L" failed"));
    }
    void layoutToBeSwitched(const wchar_t* from, const wchar_t* to) override
    {
        seen.push_back(L"layout " + std::wstring(from) + L" to " + to);
    }
    void layoutSwitched(const wchar_t* to) override { seen.push_back(L"layout switched " + std::wstring(to)); }
};

// The value 99 is refused before anything is announced, so the list holds just the pair for the
// good value. The name typed in lower case is reported in the table's own spelling.
TEST_F(SysVars, ReactorsHearChangesOfAcceptedValuesOnly)
{
    Watch w;
    koedEditor()->addReactor(&w);
    resbuf good = shortValue(0), bad = shortValue(99);
    EXPECT_EQ(koedSetVar(L"pickfirst", &good), 5100);
    EXPECT_EQ(koedSetVar(L"PICKFIRST", &bad), -5001);
    EXPECT_EQ(w.seen, (std::vector<std::wstring>{L"will PICKFIRST", L"changed PICKFIRST ok"}));
}

TEST_F(SysVars, TheHostsOwnChangesAndLayoutSwitchesAreHeardInOrder)
{
    Watch w;
    koedEditor()->addReactor(&w);
    kohost::setSysvarInt(L"CVPORT", 2); // already so: no change
    EXPECT_TRUE(w.seen.empty());
    // A real change made by the host gives the same will and changed pair as koedSetVar, while
    // setting the value already held above gave none.
    kohost::setSysvarInt(L"CVPORT", 3);
    EXPECT_EQ(w.seen, (std::vector<std::wstring>{L"will CVPORT", L"changed CVPORT ok"}));

    w.seen.clear();
    // The replies are used up in order: the option first, then the layout name.
    answer({L"Set", L"Layout1"});
    ASSERT_EQ(kohost::runCommandLine(L"LAYOUT"), Kova::eOk);
    // The notices nest. The CTAB pair encloses the layout pair, which encloses the changes of
    // TILEMODE and CVPORT. A reactor told that the layout has switched can therefore count on both
    // of those being changed already, but CTAB itself is still to be reported.
    EXPECT_EQ(w.seen, (std::vector<std::wstring>{L"will CTAB", L"layout Model to Layout1", L"will TILEMODE",
                                                 L"changed TILEMODE ok", L"will CVPORT", L"changed CVPORT ok",
                                                 L"layout switched Layout1", L"changed CTAB ok"}));
    w.seen.clear();
    answer({L"Set", L"Layout1"}); // the layout already current: nothing happens
    ASSERT_EQ(kohost::runCommandLine(L"LAYOUT"), Kova::eOk);
    // Naming the layout already current still announces CTAB, unlike the host's repeated CVPORT
    // above, but no layout notice falls between the two.
    EXPECT_EQ(w.seen, (std::vector<std::wstring>{L"will CTAB", L"changed CTAB ok"}));
    w.seen.clear();
    resbuf model{};
    model.restype = KoRt::kStr;
    model.resval.rstring = const_cast<wchar_t*>(L"model");
    ASSERT_EQ(koedSetVar(L"CTAB", &model), 5100);
    // Entry 0 is the notice for CTAB itself, so the layout notice is entry 1. The name given as
    // "model" is reported as "Model".
    EXPECT_EQ(w.seen.at(1), L"layout Layout1 to Model");
    EXPECT_EQ(db()->tilemode(), true);
    model.resval.rstring = const_cast<wchar_t*>(L"NoSuchLayout");
    EXPECT_EQ(koedSetVar(L"CTAB", &model), -5001);
    // An unknown layout name ends in a failed notice, whereas the out-of-range PICKFIRST was
    // turned down without any. A reactor that prepares something on the will notice must be ready
    // to undo it.
    EXPECT_EQ(w.seen.back(), L"changed CTAB failed");

    // A view change names the view variables it changes.
    w.seen.clear();
    kohost::KoGiViewFrame view = kohost::currentView();
    // The target moves while direction, twist and size are handed back as they were, which is why
    // VIEWCTR is the one variable announced.
    view.setFromDirection(KoGePoint3d(50, 0, 0), view.viewDirection(), view.twist(), view.fieldWidth(),
                          view.fieldHeight());
    kohost::storeView(kohost::currentViewportNumber(), view);
    EXPECT_EQ(w.seen, (std::vector<std::wstring>{L"will VIEWCTR", L"changed VIEWCTR ok"}));
    koedEditor()->removeReactor(&w);
}

// A typed variable name whose SETVAR an abort cuts short as it starts is not taken by the next
// SETVAR, which asks for its name.
TEST_F(SysVars, ANameTypedForASetvarThatAbortsIsNotTakenByTheNext)
{
    // Throws as SETVAR starts, which is before the command has had a chance to use the name typed
    // for it.
    struct Aborts : KoEditorReactor {
        void commandWillStart(const wchar_t* name) override
        {
            if (std::wstring(name) == L"SETVAR")
                throw 7;
        }
    } aborts;
    // Kept so that the end of the test can show that neither command touched ORTHOMODE.
    const int ortho = kohost::sysvarInt(L"ORTHOMODE", -1);
    koedEditor()->addReactor(&aborts);
    answer({});
    // Typing a variable's name runs SETVAR for it, so the reactor sees SETVAR here. The exception
    // passes out through runCommandLine as an int.
    EXPECT_THROW(kohost::runCommandLine(L"ORTHOMODE"), int);
    koedEditor()->removeReactor(&aborts);
    // If ORTHOMODE were still waiting, SETVAR would not ask for a name and "LUPREC" would be taken
    // as a value. LUPREC reaching 4 shows that both replies went to the right prompts.
    answer({L"LUPREC", L"4"});
    ASSERT_EQ(kohost::runCommandLine(L"SETVAR"), Kova::eOk);
    EXPECT_EQ(kohost::sysvarInt(L"LUPREC", -1), 4);
    EXPECT_EQ(kohost::sysvarInt(L"ORTHOMODE", -1), ortho);
}

TEST_F(SysVars, SetvarAndTypedNamesSetEveryKindAndRefuseReadOnly)
{
    // The 12 lies outside 0 to 8, so SETVAR prints the range and asks again, and the 3 answers
    // that second prompt.
    answer({L"LUPREC", L"12", L"3"});
    ASSERT_EQ(kohost::runCommandLine(L"SETVAR"), Kova::eOk);
    EXPECT_EQ(kohost::sysvarInt(L"LUPREC", -1), 3);
    EXPECT_NE(log().find(L"Requires an integer between 0 and 8."), std::wstring::npos);
    struct Case {
        const wchar_t* name;
        const wchar_t* reply;
    } cases[] = {{L"orthomode", L"1"}, {L"ELEVATION", L"2.5"}, {L"HPNAME", L"two words"},
                 {L"LASTPOINT", L"1,2,3"}, {L"ANGBASE", L"90"}};
    for (const Case& c : cases) {
        answer({c.reply});
        ASSERT_EQ(kohost::runCommandLine(c.name), Kova::eOk) << kohost::toUtf8(c.name);
    }
    EXPECT_EQ(kohost::sysvarInt(L"ORTHOMODE", -1), 1);
    EXPECT_DOUBLE_EQ(kohost::sysvarReal(L"ELEVATION", 0), 2.5);
    EXPECT_EQ(kohost::sysvarString(L"HPNAME"), L"two words");
    EXPECT_NEAR(kohost::sysvarReal(L"ANGBASE", 0), 1.5707963267948966, 1e-12);
    resbuf pt{};
    ASSERT_EQ(koedGetVar(L"LASTPOINT", &pt), 5100);
    EXPECT_EQ(pt.resval.rpoint[2], 3.0);
    // The line remembered is the name as typed, not the SETVAR that served it.
    EXPECT_EQ(kohost::lastCommandLine(), L"ANGBASE");

    // A read-only variable is shown without a prompt, so no reply is queued. It reads 1 because a
    // command is running while it is shown.
    answer({});
    ASSERT_EQ(kohost::runCommandLine(L"CMDACTIVE"), Kova::eOk);
    EXPECT_NE(log().find(L"CMDACTIVE = 1 (read only)"), std::wstring::npos);
    answer({L"nosuch"});
    ASSERT_EQ(kohost::runCommandLine(L"SETVAR"), Kova::eOk);
    EXPECT_NE(log().find(L"Unknown variable name."), std::wstring::npos);
    // Outside SETVAR, a name that is neither a command nor a variable is an error of the command
    // line. Inside SETVAR the same mistake gives a message and the command still ends with eOk.
    EXPECT_EQ(kohost::runCommandLine(L"NOSUCHNAME"), Kova::eKeyNotFound);

    // The script evaluator reads and sets the same table.
    answer({});
    EXPECT_TRUE(kohost::evaluateScriptLine(L"(setvar \"dimscale\" 2.5)"));
    EXPECT_DOUBLE_EQ(kohost::sysvarReal(L"DIMSCALE", 0), 2.5);
    EXPECT_TRUE(kohost::evaluateScriptLine(L"(getvar \"LUPREC\")"));
    // The 3 was left by the SETVAR at the top of this test, so the steps above must not change
    // LUPREC after that.
    EXPECT_NE(log().rfind(L"\n3\n"), std::wstring::npos);
    EXPECT_TRUE(kohost::evaluateScriptLine(L"(getvar \"nosuch\")"));
    // Reading an unknown name gives nil and the line still counts as evaluated, while the rejected
    // setting below is looked for in the log.
    EXPECT_NE(log().rfind(L"nil"), std::wstring::npos);
    kohost::evaluateScriptLine(L"(setvar \"CMDACTIVE\" 0)");
    EXPECT_NE(log().find(L"variable setting rejected: CMDACTIVE"), std::wstring::npos);
}

// CVPORT belongs to the document: 3 in the first, 2 in the new one, and 3 again on return.
// PREVIEWFILTER belongs to the session, so the 1 set in the first document is also read in the
// second.
TEST_F(SysVars, DocumentVariablesFollowTheCurrentDocument)
{
    KoApDocument* first = doc();
    resbuf one = shortValue(3);
    ASSERT_EQ(koedSetVar(L"CVPORT", &one), 5100);
    resbuf pf = shortValue(1);
    ASSERT_EQ(koedSetVar(L"PREVIEWFILTER", &pf), 5100); // a session setting
    // The new document also becomes the current one, so the reads that follow are answered for it.
    ASSERT_EQ(kodocManager()->appContextNewDocument(nullptr), Kova::eOk);
    ASSERT_NE(doc(), first);
    resbuf out{};
    ASSERT_EQ(koedGetVar(L"CVPORT", &out), 5100);
    EXPECT_EQ(out.resval.rint, 2);
    ASSERT_EQ(koedGetVar(L"PREVIEWFILTER", &out), 5100);
    EXPECT_EQ(out.resval.rint, 1);
    ASSERT_EQ(kodocManager()->setCurDocument(first), Kova::eOk);
    ASSERT_EQ(koedGetVar(L"CVPORT", &out), 5100);
    EXPECT_EQ(out.resval.rint, 3);
}

} // namespace

namespace {

// Checks both directions: a value set through the editor shows up in the database, and one set on
// the database is read through the editor.
TEST_F(SysVars, DrawingVariablesLiveInTheDrawing)
{
    resbuf u = shortValue(4);
    ASSERT_EQ(koedSetVar(L"LUNITS", &u), 5100);
    EXPECT_EQ(db()->lunits(), 4);
    ASSERT_EQ(db()->setLtscale(2.5), Kova::eOk);
    // A header variable the editor does not list itself is still a variable of the drawing.
    resbuf out{};
    ASSERT_EQ(koedGetVar(L"LTSCALE", &out), 5100);
    EXPECT_EQ(out.restype, KoRt::kReal);
    EXPECT_DOUBLE_EQ(out.resval.rreal, 2.5);
    // Another drawing has its own.
    ASSERT_EQ(kodocManager()->appContextNewDocument(nullptr), Kova::eOk);
    ASSERT_EQ(koedGetVar(L"LUNITS", &out), 5100);
    // The 4 set above stayed with the first drawing, and the new one starts at 2.
    EXPECT_EQ(out.resval.rint, 2);
}

} // namespace
