// The document reactor: commands refused on a drawing of a newer version, the global command
// name a lock change is judged by, and the progressive update parked while a document rests.
#include "ReactSession.h"

#include "App/OxaAppHul.h"
#include "App/OxaBaseDocumentReactor.h"
#include "KoText.h"
#include "OxaAppNol.h"
#include "OxaDbEditInViewEditor.h"
#include "OxaDbWall.h"
#include "OxaGsMarkerInfoMap.h"
#include "OxaInplaceEditorUtils.h"
#include "OxaTol.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEditor.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"
#include "gs/KoGsHighlight.h"

#include <vector>

namespace {

// The search in said is for a substring anywhere in the captured log, so text left by an earlier
// step matches too. The looping tests that check messages therefore clear the log before each
// case.
class ReactDocumentsTest : public ReactSession {
protected:
    bool said(const wchar_t* text) const { return log().find(text) != std::wstring::npos; }
};

// A product application that refuses one command while an in-place or reference edit is open.
class RefusingApp : public OxaAppHul {
public:
    RefusingApp() : OxaAppHul(L"OxaRefusingProbe", nullptr, m_extension, L"OxaRefusingProbe") {}
    // The return value says whether this application judges the command at all; invalid is written
    // only when it does. For OXAPROBE the verdict equals sessionOpen, so the same command passes
    // with nothing open and is refused during an edit. The comparison is case-sensitive.
    bool isInvalidInPlaceEditCommand(const wchar_t* globalName, bool sessionOpen, bool& invalid) override
    {
        if (std::wstring(globalName) != L"OXAPROBE")
            return false;
        invalid = sessionOpen;
        return true;
    }

private:
    AFX_EXTENSION_MODULE m_extension;
};

TEST_F(ReactDocumentsTest, TheProductsCommandsAreRefusedOnANewerDrawing)
{
    bool ran = false;
    defineCommand(L"-OxaDwgUnits", [&] { ran = true; });
    defineCommand(L"OXAPROBE", [&] { ran = true; });
    defineCommand(L"PROBELINE", [&] { ran = true; });

    // The current version refuses nothing.
    ASSERT_EQ(kohost::runCommandLine(L"-OxaDwgUnits"), Kova::eOk);
    EXPECT_TRUE(ran);

    // One step above the current version is enough to count as newer. It is set only after the
    // first run, so the same command is seen to pass before and to be refused after.
    db()->setOriginalFileVersion(static_cast<KoDb::KoDbDwgVersion>(KoDb::kDwgVersionCurrent + 1));
    struct Case {
        const wchar_t* typed;
        bool refused;
    };
    // The two refused names differ in their leading dash and in letter case: oxaprobe is typed in
    // lower case although it was defined in upper case. PROBELINE is defined in the same way but
    // runs, so a newer drawing does not block every command.
    for (const Case& c : {Case{L"-OxaDwgUnits", true}, Case{L"oxaprobe", true}, Case{L"PROBELINE", false}}) {
        SCOPED_TRACE(kohost::toUtf8(c.typed));
        ran = false;
        // The answer has to be in place before the command runs, because the refusal is reported
        // from inside runCommandLine.
        answer({L""});
        clearLog();
        Kova::ErrorStatus es = kohost::runCommandLine(c.typed);
        EXPECT_EQ(es, c.refused ? Kova::eLockViolation : Kova::eOk);
        EXPECT_EQ(ran, !c.refused);
        EXPECT_EQ(log().find(L"newer version") != std::wstring::npos, c.refused);
        EXPECT_EQ(data()->commandLevel(), 0) << "a refused command leaves no level behind";
    }
}

TEST_F(ReactDocumentsTest, TheGlobalNameComesFromTheCommandStack)
{
    defineCommand(L"OXAPROBE");
    struct Case {
        const wchar_t* name;
        const wchar_t* global;
    };
    // A known name comes back in the spelling it was defined with, and an unknown one comes back
    // as it was given. A Lisp expression or a variable reference is no command and gives an empty
    // name.
    const Case cases[] = {
        {L"oxaprobe", L"OXAPROBE"},   {L"OXAPROBE", L"OXAPROBE"}, {L"NoSuchCommand", L"NoSuchCommand"},
        {L"(command \"LINE\")", L""}, {L"!variable", L""},
    };
    for (const Case& c : cases) {
        // The output starts out filled, so the cases that expect an empty name prove that the call
        // clears it and does not merely leave it alone.
        OxaRmCString global(L"stale");
        OxaBaseDocumentReactor::ensureGlobalCommandName(c.name, global);
        EXPECT_EQ(std::wstring(global.GetString()), c.global) << kohost::toUtf8(c.name);
    }
}

TEST_F(ReactDocumentsTest, TheTolerancesFollowTheUnitsOfTheDrawingWorkedOn)
{
    // The factor is the number of drawing units in one inch. The permitted error scales with it:
    // for 25.4 the loose tolerance may be off by 2.54e-11 and the tight one by 2.54e-15. Both
    // tolerances are static, so one pair of values serves all documents and must be refreshed when
    // another drawing is worked on.
    auto expectLengthsScaledBy = [](double factor) {
        EXPECT_NEAR(OxaTol::sLoose, OxaTol::kLooseInches * factor, 1e-12 * factor);
        EXPECT_NEAR(OxaTol::sTight, OxaTol::kTightInches * factor, 1e-16 * factor);
    };
    // Kept because curDoc() returns the new document once it has been created, and the test has to
    // switch back to this one.
    KoApDocument* first = curDoc();
    ASSERT_EQ(db()->setInsunits(4), Kova::eOk); // millimetres
    ASSERT_EQ(kodocManager()->appContextNewDocument(L""), Kova::eOk);
    KoApDocument* second = curDoc();
    ASSERT_EQ(second->database()->setInsunits(6), Kova::eOk); // metres

    ASSERT_EQ(kodocManager()->activateDocument(first), Kova::eOk);
    // One inch is 25.4 millimetres, and in the second drawing 0.0254 metres.
    expectLengthsScaledBy(25.4);
    ASSERT_EQ(kodocManager()->activateDocument(second), Kova::eOk);
    expectLengthsScaledBy(0.0254);

    // A command taking the drawing picks up units changed meanwhile.
    ASSERT_EQ(kodocManager()->activateDocument(first), Kova::eOk);
    // Changing the units is not followed by an activation here, so the command that runs next is
    // what brings the tolerances up to date. One inch is then 1/12 of a foot.
    ASSERT_EQ(db()->setInsunits(2), Kova::eOk); // feet
    bool ran = false;
    defineCommand(L"PROBELINE", [&] { ran = true; });
    ASSERT_EQ(kohost::runCommandLine(L"PROBELINE"), Kova::eOk);
    ASSERT_TRUE(ran);
    expectLengthsScaledBy(1.0 / 12.0);
    ASSERT_EQ(db()->setInsunits(0), Kova::eOk); // unitless counts as inches
    ASSERT_EQ(kohost::runCommandLine(L"PROBELINE"), Kova::eOk);
    expectLengthsScaledBy(1.0);
}

TEST_F(ReactDocumentsTest, AnOpenInPlaceEditRefusesWhatItsApplicationsRefuse)
{
    // The object is not handed to anything, so constructing it is what makes it known to the
    // check. It has to stay alive until the commands below have run.
    RefusingApp app;
    bool ran = false;
    defineCommand(L"OXAPROBE", [&] { ran = true; });
    ASSERT_EQ(kohost::runCommandLine(L"OXAPROBE"), Kova::eOk) << "nothing open, nothing refused";
    EXPECT_TRUE(ran);

    const KoDbObjectId parent = db()->modelSpaceId(), edited = db()->paperSpaceId();
    // With true the call records that edited is open in place under parent. That entry is what
    // turns sessionOpen on for the application; no real editor is started.
    ASSERT_EQ(OxaInplaceEditorUtils::handleInplaceEditorMapOperation(parent, edited, true), Kova::eOk);
    ran = false;
    answer({L""});
    EXPECT_EQ(kohost::runCommandLine(L"OXAPROBE"), Kova::eLockViolation);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(said(L"The command OXAPROBE is not available while objects are edited in place."));

    // Nor may the drawing be saved.
    answer({L""});
    // Only the notification is fired and nothing is written. The result is true when a reactor has
    // vetoed the save.
    EXPECT_TRUE(koedEditor()->fireVetoable([&](KoEditorReactor* r) { r->beginSave(db(), L"probe.dwg"); }));
    EXPECT_TRUE(said(L"cannot be saved while objects are edited in place"));
    // With false and a null id the entry of this parent is taken out again. The same notification
    // then passes, so the veto hangs on the entry alone.
    ASSERT_EQ(OxaInplaceEditorUtils::handleInplaceEditorMapOperation(parent, KoDbObjectId(), false), Kova::eOk);
    EXPECT_FALSE(koedEditor()->fireVetoable([&](KoEditorReactor* r) { r->beginSave(db(), L"probe.dwg"); }));
}

TEST_F(ReactDocumentsTest, AnEditInViewSessionRefusesWritingAndLeaving)
{
    bool ran = false;
    for (const wchar_t* name : {L"QSAVE", L"-WBLOCK", L"REFCLOSE", L"OXAPROBE"})
        defineCommand(name, [&] { ran = true; });
    struct Case {
        const wchar_t* name;
        bool refEditAtStart;
        bool refused;
    };
    // REFCLOSE appears twice because its verdict depends on how the session began: it is refused
    // only if a reference edit was already active at the start. OXAPROBE shows that an unrelated
    // command still runs during a session.
    const Case cases[] = {
        {L"QSAVE", false, true},   {L"-WBLOCK", false, true},   {L"REFCLOSE", false, false},
        {L"REFCLOSE", true, true}, {L"OXAPROBE", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kohost::toUtf8(c.name));
        auto* session = new OxaDbEditInViewEditor;
        session->setRefEditActiveAtStart(c.refEditAtStart);
        KoDbObjectId sessionId;
        ASSERT_EQ(OxaEditInViewEditorUtils::beginSession(db(), session, sessionId), Kova::eOk);
        ran = false;
        clearLog();
        answer({L""});
        EXPECT_EQ(kohost::runCommandLine(c.name), c.refused ? Kova::eLockViolation : Kova::eOk);
        EXPECT_EQ(ran, !c.refused);
        EXPECT_EQ(said(L"is not available while a view is edited"), c.refused);
        // Each case ends its own session, so the next beginSession finds the database without one.
        ASSERT_EQ(OxaEditInViewEditorUtils::endSession(db()), Kova::eOk);
    }
    ran = false;
    ASSERT_EQ(kohost::runCommandLine(L"QSAVE"), Kova::eOk) << "after the session";
    EXPECT_TRUE(ran);
}

} // namespace

namespace {

// The host's internal locks redraw the object first in the pick-first set: its selected
// components are highlighted, the whole object no longer; a new pick-first set ends the
// selection of components unless a prompt for them runs.
TEST_F(ReactDocumentsTest, InternalLocksHighlightTheSelectedComponentsAlone)
{
    const KoDbObjectId wall =
        appendEntity(db()->modelSpaceId(), new OxaDbWall(KoGePoint3d(0, 0, 0), KoGePoint3d(4, 0, 0), 0.2, 2.5));
    const KoDbObjectId line = appendEntity(db()->modelSpaceId(), new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0)));
    data()->pickfirstIds().append(wall);
    // The tree is found by object id. Components selected through this pointer are the ones the
    // reactor later finds for the wall.
    OxaGsMarkerInfoTree* tree = OxaGsMarkerInfoMap::gsMarkerInfoTreeForObjectId(wall, true);
    ASSERT_NE(tree, nullptr);
    // The lock is released at once, so each call starts from an unlocked document. A failed
    // assertion inside the lambda leaves only the lambda; the test itself goes on.
    const auto lockFor = [&](const wchar_t* name) {
        ASSERT_EQ(kodocManager()->lockDocument(curDoc(), KoAp::kWrite, name), Kova::eOk) << "never refused";
        ASSERT_EQ(kodocManager()->unlockDocument(curDoc()), Kova::eOk);
    };
    // The smart pointer closes the wall when the lambda returns, before a lock makes the reactor
    // work on it.
    const auto wholeHighlighted = [&] {
        KoDbObjectPointer<KoDbEntity> e(wall, KoDb::kForRead);
        e->highlight();
    };

    // Nothing selected, or a lock of another name: the highlight stays as it is.
    wholeHighlighted();
    lockFor(L"#GRIP_EDIT");
    // Selected as 5 and then 3 on purpose: the highlighted parts are expected in this order, that
    // of selection and not of number.
    tree->selectComponent(5);
    tree->selectComponent(3);
    // One name has an extra letter and the other lacks the leading #, so neither a prefix nor a
    // bare command name may count as a match.
    lockFor(L"#PARTIALREGENX");
    lockFor(L"PARTIALREGEN");
    EXPECT_TRUE(kohost::isHighlighted(wall));
    EXPECT_TRUE(kohost::highlightedParts(wall).empty());

    for (const wchar_t* name : {L"#GRIP_EDIT", L"#PARTIALREGEN", L"#PPGETKOVAINPUT"}) {
        SCOPED_TRACE(kohost::toUtf8(name));
        // Wipes the parts highlighted for the previous name, so that each name has to produce the
        // result by itself.
        kohost::clearHighlights();
        wholeHighlighted();
        lockFor(name);
        EXPECT_FALSE(kohost::isHighlighted(wall));
        EXPECT_EQ(kohost::highlightedParts(wall),
                  (std::vector<KoDbSubentId>{{KoDb::kClassSubentType, 5}, {KoDb::kClassSubentType, 3}}));
    }

    // A plain object first in the set has no components to show.
    kohost::clearHighlights();
    data()->pickfirstIds().removeAll();
    data()->pickfirstIds().append(line);
    // The line does get a selected component, so the empty result comes from the kind of object
    // and not from an empty selection.
    OxaGsMarkerInfoMap::gsMarkerInfoTreeForObjectId(line, true)->selectComponent(1);
    lockFor(L"#GRIP_EDIT");
    EXPECT_TRUE(kohost::highlightedParts(line).empty());

    kods_name ename = {0, 0};
    ASSERT_EQ(kodbGetPqlName(ename, wall), Kova::eOk);
    kods_name set = {0, 0};
    // Adding to a null set creates a new one, which the test has to free at the end.
    ASSERT_EQ(koedSSAdd(ename, nullptr, set), KoRes::kNorm);
    OxaGsMarkerInfoMap::setComponentSelectionActive(true);
    ASSERT_EQ(koedSSSetFirst(set, nullptr), KoRes::kNorm);
    // The line put in by hand is gone: the new set replaces the old contents instead of adding to
    // them.
    ASSERT_EQ(data()->pickfirstIds().length(), 1);
    EXPECT_EQ(data()->pickfirstIds()[0], wall);
    EXPECT_TRUE(tree->areComponentsSelected()) << "chosen while the prompt for components runs";
    // The flag is static, so it must be switched off again. The next change of the pick-first set,
    // here to nothing, then drops the selected components as well.
    OxaGsMarkerInfoMap::setComponentSelectionActive(false);
    ASSERT_EQ(koedSSSetFirst(nullptr, nullptr), KoRes::kNorm);
    EXPECT_TRUE(data()->pickfirstIds().isEmpty());
    EXPECT_FALSE(tree->areComponentsSelected());
    koedSSFree(set);
}

} // namespace
