// The editor while an in-place edit session runs: picks redirected between the parent and its
// stand-in, commands the session refuses, erasures passed on to the session, the message
// objects, and the repair after an undo.
#include "InplaceSession.h"

#include "App/OxaAppHul.h"
#include "Cmd/OxaUiCmd.h"
#include "Cmd/OxaUiCmdMgr.h"
#include "KoText.h"
#include "win/CWnd.h"
#include "ed/KoEditor.h"

#include <stdexcept>
#include <utility>

namespace {

using Handler = OxaUiInplaceEditorCommandHandler;

// The product module's command object for the probe sessions: hears what happens to them and,
// when the parent goes, closes the session as such a module does.
class ProbeCommands : public OxaUiCmd {
public:
    // The arguments of one notification, kept as ids so that they can be compared after the
    // objects are erased.
    struct Heard {
        int cmdId;
        KoDbObjectId entity, editor, parent;
    };
    std::vector<Heard> heard;
    bool closeOnParentErase = false;
    // Names the session class this command object is responsible for. The sessions of the tests
    // are of that class, and their events arrive in onInplaceEditingCommand.
    void worksWith(KoArray<KoRxClass*>& classes) override { classes.append(ProbeEditor::desc()); }
    bool onInplaceEditingCommand(const KoRxClass*, const KoRxClass*, int cmdId, KoDbObjectId entity,
                                 KoDbObjectId editor, KoDbObjectId parent) override
    {
        // Recorded before anything else, because closing the session below happens inside this
        // same notification.
        heard.push_back({cmdId, entity, editor, parent});
        // Closes the session from within the notification that its parent is being erased, and
        // only when the test has asked for it.
        if (cmdId == OxaUiInplaceEditor::kParentEntityErased && closeOnParentErase)
            OxaUiInplaceEditor::closeInplaceEditOperationOnParentEntityErase(parent);
        return true;
    }
};

// A product module that knows one command and says whether a session refuses it.
class KnowingApp : public OxaAppHul {
public:
    KnowingApp(const wchar_t* name, bool refuses) : OxaAppHul(name, nullptr, m_extension, name), m_refuses(refuses) {}
    // The return value says whether the command is known at all, and the verdict goes into
    // invalid. For an unknown command invalid is left as it was.
    bool isInvalidInPlaceEditCommand(const wchar_t* globalName, bool active, bool& invalid) override
    {
        if (std::wstring(globalName) != L"OXAPROBE")
            return false;
        // A known command is refused only while a session is active, and only by a module made to
        // refuse.
        invalid = active && m_refuses;
        return true;
    }

private:
    AFX_EXTENSION_MODULE m_extension;
    bool m_refuses;
};

class InplaceEditorTest : public InplaceSession {
protected:
    void SetUp() override
    {
        InplaceSession::SetUp();
        if (HasFatalFailure())
            return;
        // The command object is a member of the fixture and is registered by address, so TearDown
        // removes it again.
        hub->cmdMgr()->addCommandToSystem(&commands);
        // Two lines at y = 20 and y = 30 that have no part in the session. They show what happens
        // to ordinary objects.
        other = appendEntity(db()->modelSpaceId(), new KoDbLine({0, 20, 0}, {5, 20, 0}));
        another = appendEntity(db()->modelSpaceId(), new KoDbLine({0, 30, 0}, {5, 30, 0}));
    }
    void TearDown() override
    {
        // The manager can be missing when the set-up failed early, so both pointers are checked.
        // The removal comes before the base's TearDown, while the manager is still there.
        if (hub && hub->cmdMgr())
            hub->cmdMgr()->removeCommandFromSystem(&commands);
        InplaceSession::TearDown();
    }
    bool said(const std::wstring& text) const { return log().find(text) != std::wstring::npos; }

    ProbeCommands commands;
    KoDbObjectId other, another;
};

TEST_F(InplaceEditorTest, PickingTheParentOrItsStandInSelectsTheOtherAsTheSessionSays)
{
    ASSERT_TRUE(startSession());
    const KoDbObjectId stand = component();
    // The picks are set as the user's would be. The session's reaction has already changed the set
    // when pickfirst reads it back.
    setPickfirst({parent});
    EXPECT_EQ(pickfirst(), KoDbObjectIdArray({stand})) << "a session that selects its components";
    setPickfirst({stand});
    EXPECT_EQ(pickfirst(), KoDbObjectIdArray({stand}));

    ProbeEditorSetup::selectsComponents = false;
    setPickfirst({});
    setPickfirst({stand});
    EXPECT_EQ(pickfirst(), KoDbObjectIdArray({parent})) << "a session that selects its parent";
    setPickfirst({parent});
    EXPECT_EQ(pickfirst(), KoDbObjectIdArray({parent}));
    setPickfirst({other});
    EXPECT_EQ(pickfirst(), KoDbObjectIdArray({other})) << "objects outside the session are left alone";
    // The module keeps its own record of the set, and it must agree with the editor's after each
    // redirect.
    EXPECT_EQ(data()->pickfirstIds(), KoDbObjectIdArray({other}));
}

// A reactor's throw as the pick is redirected reaches the caller, and the picks after it are
// followed again: the module's record of the pick-first set does not stay where the throw left it.
TEST_F(InplaceEditorTest, APickThatAReactorsThrowCutsShortLeavesLaterPicksFollowed)
{
    struct ThrowsOnce : KoEditorReactor {
        bool armed = false;
        void pickfirstModified() override
        {
            // Disarmed in the same step as the test, so it throws once and lets later
            // notifications through.
            if (std::exchange(armed, false))
                throw std::runtime_error("refused");
        }
    } reactor;
    // The session starts before the reactor is added, so nothing in the start can set it off.
    ASSERT_TRUE(startSession());
    koedEditor()->addReactor(&reactor);
    reactor.armed = true;
    EXPECT_THROW(setPickfirst({parent}), std::runtime_error);
    EXPECT_FALSE(reactor.armed) << "thrown as the pick was redirected";
    setPickfirst({other});
    // The reactor is a local object and has to be taken off the editor before the test returns.
    koedEditor()->removeReactor(&reactor);
    EXPECT_EQ(data()->pickfirstIds(), KoDbObjectIdArray({other}));
}

TEST_F(InplaceEditorTest, AmongSeveralPicksTheParentGivesWayToItsStandIn)
{
    ASSERT_TRUE(startSession());
    const KoDbObjectId stand = component();
    setPickfirst({other, parent, another});
    EXPECT_EQ(pickfirst(), KoDbObjectIdArray({other, another, stand}));
    EXPECT_EQ(data()->pickfirstIds(), KoDbObjectIdArray({other, another, stand}));
    setPickfirst({stand, other, parent});
    EXPECT_EQ(pickfirst(), KoDbObjectIdArray({stand, other})) << "the stand-in once";
}

TEST_F(InplaceEditorTest, SelectingTheStandInMakesItsCoordinateSystemCurrent)
{
    ASSERT_TRUE(startSession());
    KoGeMatrix3d shifted;
    // Moves the coordinate system by 40 along x, so that a return to the identity can be noticed.
    shifted(0, 3) = 40;
    ASSERT_EQ(koedSetCurrentUCS(shifted), Kova::eOk);
    setPickfirst({other});
    EXPECT_TRUE(currentUcs().isEqualTo(shifted)) << "another object leaves it";
    setPickfirst({component()});
    EXPECT_TRUE(currentUcs().isEqualTo(KoGeMatrix3d()));
}

TEST_F(InplaceEditorTest, EraseKeepsTheParentAndHandsErasedStandInsToTheSession)
{
    ASSERT_TRUE(startSession());
    const KoDbObjectId stand = component(), editor = session();
    setPickfirst({});
    answer({pickAnswer(parent), pickAnswer(stand), L""});
    ASSERT_EQ(kohost::runCommandLine(L"ERASE"), Kova::eOk);
    EXPECT_EQ(numbers(), std::vector<int>{11915});
    EXPECT_FALSE(parent.isErased());
    EXPECT_TRUE(stand.isErased());
    // The erasure is passed on twice: to the session object, checked here, and to the product's
    // command object, checked next.
    EXPECT_EQ(ProbeEditorSetup::erasedComponents, std::vector<KoDbObjectId>{stand});
    ASSERT_EQ(commands.heard.size(), 1u);
    EXPECT_EQ(commands.heard[0].cmdId, OxaUiInplaceEditor::kInplaceEditEntityErased);
    EXPECT_EQ(commands.heard[0].entity, stand);
    EXPECT_EQ(commands.heard[0].editor, editor);
    EXPECT_EQ(commands.heard[0].parent, parent);
    EXPECT_EQ(component(), KoDbObjectId()) << "the session forgot its erased stand-in";
}

TEST_F(InplaceEditorTest, ErasingTheParentClosesTheSession)
{
    ASSERT_TRUE(startSession());
    const KoDbObjectId stand = component(), editor = session();
    // Must be set before the erase, since the closing happens while the erasure is being reported.
    commands.closeOnParentErase = true;
    {
        // Erased directly through the database, without the ERASE command, which would have kept
        // the parent. The inner block closes the line before the checks.
        KoDbObjectPointer<KoDbLine> line(parent, KoDb::kForWrite);
        ASSERT_EQ(line->erase(), Kova::eOk);
    }
    ASSERT_EQ(commands.heard.size(), 1u);
    EXPECT_EQ(commands.heard[0].cmdId, OxaUiInplaceEditor::kParentEntityErased);
    EXPECT_EQ(commands.heard[0].editor, editor);
    // There is no in-place entity to name when the parent goes, so this argument is null.
    EXPECT_TRUE(commands.heard[0].entity.isNull());
    EXPECT_FALSE(OxaInplaceEditorUtils::isInplaceEditSessionInProgress(db()));
    EXPECT_TRUE(stand.isErased());
    EXPECT_EQ(eipInProgress(), 0);
    EXPECT_EQ(data()->inplaceEditSelectionReactor(), nullptr);
    EXPECT_EQ(stateOf(stand), nullptr);
    clearLog();
    // A second close is harmless: it finds no session and reports that with one message.
    OxaUiInplaceEditor::closeInplaceEditOperationOnParentEntityErase(parent);
    EXPECT_EQ(numbers(), std::vector<int>{11771}) << "no session left to close";
}

TEST_F(InplaceEditorTest, MessageObjectsAreRegisteredOnceAndRemovedFromTheParentDown)
{
    ASSERT_TRUE(startSession());
    const KoDbObjectId stand = component(), editor = session();
    {
        KoDbObjectPointer<KoDbEntity> p(parent, KoDb::kForRead);
        KoDbObjectPointer<OxaDbInplaceEditor> e(editor, KoDb::kForRead);
        OxaUiInplaceEditor::registerInplaceEditorMessagingObjects(p.object(), e.object(), true);
    }
    EXPECT_EQ(msgObjectsOn(parent) + msgObjectsOn(editor) + msgObjectsOn(stand), 3) << "none added twice";

    std::vector<OxaMsgObject*> onParent;
    graph()->getAllOxaMsgObjectReferences(parent, onParent);
    // Takes the parent's message object away by hand. Unregistering leaves the object alive, so it
    // is deleted separately.
    ASSERT_EQ(graph()->unRegisterMsgObject(parent, onParent.front()), Kova::eOk);
    delete onParent.front();
    {
        KoDbObjectPointer<KoDbEntity> p(parent, KoDb::kForRead);
        KoDbObjectPointer<OxaDbInplaceEditor> e(editor, KoDb::kForRead);
        OxaUiInplaceEditor::unRegisterInplaceEditorMessagingObjects(p.object(), e.object());
    }
    EXPECT_EQ(msgObjectsOn(editor), 1) << "without the parent's, the session's stay";
    EXPECT_EQ(msgObjectsOn(stand), 1);
}

// The flag shows the document's window when the ribbon is hidden (the host's default), and a
// caller without the document's data still sets the flag.
TEST_F(InplaceEditorTest, TheInProgressFlagFollowsTheSession)
{
    auto* window = new CWnd();
    // Created hidden, so that it is the flag that makes it visible.
    ASSERT_TRUE(window->CreateEx(0));
    data()->setInPlaceEditWindow(window);
    // Switched on before each call, so that finding it off afterwards proves that the call did it.
    koedSetKeepPickfirstSelectionSet(true);
    OxaUiInplaceEditor::setEIPInProgress(true, data());
    EXPECT_EQ(eipInProgress(), 1);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_FALSE(koedGetKeepPickfirstSelectionSet());
    koedSetKeepPickfirstSelectionSet(true);
    // Without the document's data the variable is still set to 0, but the window cannot be reached
    // and stays as it is.
    OxaUiInplaceEditor::setEIPInProgress(false, nullptr);
    EXPECT_EQ(eipInProgress(), 0);
    EXPECT_FALSE(koedGetKeepPickfirstSelectionSet()) << "switched off also when the flag goes off";
    EXPECT_TRUE(window->IsWindowVisible()) << "no data: no window to hide";
    OxaUiInplaceEditor::setEIPInProgress(false, data());
    EXPECT_FALSE(window->IsWindowVisible());
}

TEST_F(InplaceEditorTest, TheFirstModuleThatKnowsACommandDecides)
{
    EXPECT_FALSE(OxaUiInplaceEditor::isInvalidInPlaceEditCommand(true, L"OXAPROBE")) << "no module knows it";
    // The modules are asked in the order they were made. This one knows the command and allows it,
    // so the one made next, which would refuse, has no say.
    KnowingApp allows(L"OxaAllowingProbe", false);
    KnowingApp refuses(L"OxaRefusingProbe", true);
    EXPECT_FALSE(OxaUiInplaceEditor::isInvalidInPlaceEditCommand(true, L"OXAPROBE"));
    // Neither module knows this name, and a command nobody knows is allowed.
    EXPECT_FALSE(OxaUiInplaceEditor::isInvalidInPlaceEditCommand(true, L"OTHER"));
    // The same question asked by drawing instead of by flag. No session has been started in this
    // one.
    EXPECT_FALSE(OxaUiInplaceEditor::isInvalidInPlaceEditCommand(db(), L"OXAPROBE"));
}

// What the session refuses when a command takes the drawing, and what it keeps out of the
// selection of a command it restricts.
TEST_F(InplaceEditorTest, CommandsTheSessionRefusesAreVetoedWithTheirMessage)
{
    // Shared by the commands defined below, whose bodies do nothing but set it. It shows whether a
    // command got past the veto.
    bool ran = false;
    for (const wchar_t* name : {L"CLOSE", L"COPY", L"PROBEDRAW"})
        defineCommand(name, [&] { ran = true; });
    ASSERT_TRUE(startSession());
    const KoDbObjectId stand = component();
    struct Case {
        const wchar_t* name;
        bool standPicked;
        bool refused;
        const wchar_t* message;
    };
    const Case cases[] = {
        {L"CLOSE", false, true, L"cannot be closed while objects of it are edited in place"},
        {L"SAVE", false, true, L"The command SAVE is not available while objects are edited in place"},
        {L"COPY", true, true, L"The command COPY cannot work on objects that are edited in place"},
        {L"COPY", false, false, nullptr},
        {L"PROBEDRAW", true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kohost::toUtf8(c.name));
        setPickfirst({});
        if (c.standPicked)
            setPickfirst({stand});
        ran = false;
        clearLog();
        answer({L""});
        // A veto reaches the caller as eLockViolation, and the command's body must then not have
        // run.
        EXPECT_EQ(kohost::runCommandLine(c.name), c.refused ? Kova::eLockViolation : Kova::eOk);
        EXPECT_EQ(ran, !c.refused);
        if (c.message) {
            EXPECT_TRUE(said(c.message)) << kohost::toUtf8(log());
        }
    }
}

TEST_F(InplaceEditorTest, ARestrictedCommandsSelectionLeavesTheStandInsOut)
{
    // Filled by the command's body and declared outside it, so that it can be read once the
    // command has ended.
    KoDbObjectIdArray selected;
    defineCommand(L"COPY", [&] {
        kods_name ss;
        // Asks for a selection without any filter of its own, so what is missing from the result
        // was taken out by the session.
        if (koedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != KoRes::kNorm)
            return;
        std::int32_t n = 0;
        koedSSLength(ss, &n);
        for (std::int32_t i = 0; i < n; ++i) {
            kods_name e;
            KoDbObjectId id;
            if (koedSSName(ss, i, e) == KoRes::kNorm && kodbGetObjectId(id, e) == Kova::eOk)
                selected.append(id);
        }
        koedSSFree(ss);
    });
    ASSERT_TRUE(startSession());
    const KoDbObjectId stand = component();
    setPickfirst({});
    answer({pickAnswer(other), pickAnswer(stand), L""});
    ASSERT_EQ(kohost::runCommandLine(L"COPY"), Kova::eOk);
    EXPECT_EQ(selected, KoDbObjectIdArray({other}));
    EXPECT_EQ(numbers(), std::vector<int>{11767});
    // The mark that restricts selections is set for the running command. If it stayed, the
    // selections of later commands would be filtered too.
    EXPECT_FALSE(data()->m_invalidInInplaceEdit) << "cleared with the command";
}

TEST_F(InplaceEditorTest, DuringASessionCurveEditsCountAsTrimming)
{
    bool trimming = false;
    // The flag is read inside the command's body, while the command is running.
    defineCommand(L"FILLET", [&] { trimming = data()->m_trimExtendActive; });
    ASSERT_EQ(kohost::runCommandLine(L"FILLET"), Kova::eOk);
    EXPECT_FALSE(trimming) << "no session";
    ASSERT_TRUE(startSession());
    // The same command again. The session is the only difference between the two runs.
    ASSERT_EQ(kohost::runCommandLine(L"FILLET"), Kova::eOk);
    EXPECT_TRUE(trimming);
}

// Undo and redo across a session: a later command undone leaves the session repaired, the
// start undone takes the session away, and redoing it brings it back.
TEST_F(InplaceEditorTest, UndoRepairsTheSessionOrTakesItAway)
{
    // Start and drawing are commands of their own, so each U below takes back exactly one of them.
    defineCommand(L"PROBESTART", [&] { EXPECT_TRUE(startSession()); });
    defineCommand(L"PROBEDRAW", [&] { appendEntity(db()->modelSpaceId(), new KoDbLine({0, 40, 0}, {1, 40, 0})); });
    ASSERT_EQ(kohost::runCommandLine(L"PROBESTART"), Kova::eOk);
    const KoDbObjectId stand = component(), editor = session();
    ASSERT_FALSE(editor.isNull());
    ASSERT_EQ(kohost::runCommandLine(L"PROBEDRAW"), Kova::eOk);

    // What the session lost meanwhile.
    for (const KoDbObjectId& id : {parent, editor, stand}) {
        std::vector<OxaMsgObject*> msgs;
        // The pointers are copied into a list first, so that unregistering inside the loop does
        // not disturb the walk.
        graph()->getAllOxaMsgObjectReferences(id, msgs);
        for (OxaMsgObject* m : msgs) {
            graph()->unRegisterMsgObject(id, m);
            delete m;
        }
    }
    OxaEditStateManager::instance()->unregisterState(stand);
    OxaUiInplaceEditor::setEIPInProgress(false, data());
    // The session now also asks for its parent to be regenerated after an undo, so the repair runs
    // with that step included.
    ProbeEditorSetup::regenParent = true;

    // Takes back PROBEDRAW, which had nothing to do with the session. The undo is still the
    // occasion on which the missing parts are restored.
    ASSERT_EQ(kohost::runCommandLine(L"U"), Kova::eOk);
    EXPECT_EQ(msgObjectsOn(parent), 1);
    EXPECT_EQ(msgObjectsOn(editor), 1);
    EXPECT_EQ(msgObjectsOn(stand), 1);
    EXPECT_TRUE(ProbeComponentState::cast(stateOf(stand)));
    EXPECT_TRUE(ProbeParentState::cast(stateOf(parent)));
    EXPECT_EQ(eipInProgress(), 1);

    // Takes back PROBESTART. The session object is then erased, and the flag has to follow.
    ASSERT_EQ(kohost::runCommandLine(L"U"), Kova::eOk);
    EXPECT_TRUE(editor.isErased());
    EXPECT_FALSE(OxaInplaceEditorUtils::isInplaceEditSessionInProgress(db()));
    EXPECT_EQ(eipInProgress(), 0);
    // Asks the reactors about a save without saving anything. A result of false means that none of
    // them objected.
    EXPECT_FALSE(koedEditor()->fireVetoable([&](KoEditorReactor* r) { r->beginSave(db(), L"probe.dwg"); }))
        << "with the session gone the drawing can be saved";

    ASSERT_EQ(kohost::runCommandLine(L"REDO"), Kova::eOk);
    EXPECT_FALSE(editor.isErased());
    EXPECT_TRUE(OxaInplaceEditorUtils::isInplaceEditSessionInProgress(parent));
    EXPECT_EQ(eipInProgress(), 1);
    // One message object, not two: the redo registers what is missing without doubling it.
    EXPECT_EQ(msgObjectsOn(editor), 1);
}

// A session closed by saving or cancelling, and the close undone: the session object and its
// stand-in come back and the session runs again, so that it can be closed once more.
TEST_F(InplaceEditorTest, UndoingACloseBringsTheSessionBack)
{
    // The command captures this by reference, so the one PROBECLOSE saves in the first round and
    // cancels in the second.
    int op = 0;
    defineCommand(L"PROBESTART", [&] { EXPECT_TRUE(startSession()); });
    defineCommand(L"PROBECLOSE", [&] { EXPECT_TRUE(ProbeHandler(parent, op).go()); });
    for (int close : {OxaUiInplaceEditorCommandHandler::kSaveAllAndClose, OxaUiInplaceEditorCommandHandler::kCancelAndClose}) {
        SCOPED_TRACE(close);
        op = close;
        ASSERT_EQ(kohost::runCommandLine(L"PROBESTART"), Kova::eOk);
        // The ids are kept from before the close. Afterwards the session can no longer be found
        // through the parent, but the erased objects can still be checked by id.
        const KoDbObjectId stand = component(), editor = session();
        ASSERT_EQ(kohost::runCommandLine(L"PROBECLOSE"), Kova::eOk);
        ASSERT_TRUE(editor.isErased());
        ASSERT_FALSE(OxaInplaceEditorUtils::isInplaceEditSessionInProgress(db()));

        // One U takes back the close alone. The start is a separate command and stays, so the
        // session has to be running again.
        ASSERT_EQ(kohost::runCommandLine(L"U"), Kova::eOk);
        EXPECT_FALSE(editor.isErased());
        EXPECT_FALSE(stand.isErased());
        EXPECT_TRUE(OxaInplaceEditorUtils::isInplaceEditSessionInProgress(parent));
        EXPECT_EQ(eipInProgress(), 1);
        EXPECT_EQ(msgObjectsOn(parent), 1);
        EXPECT_TRUE(data()->inplaceEditSelectionReactor()) << "the session's selection filter is back too";

        // Closing again shows that the restored session really works. It also leaves the parent
        // without a session, which the next round's start needs.
        ASSERT_EQ(kohost::runCommandLine(L"PROBECLOSE"), Kova::eOk);
        EXPECT_TRUE(editor.isErased());
        EXPECT_FALSE(OxaInplaceEditorUtils::isInplaceEditSessionInProgress(db()));
        EXPECT_EQ(eipInProgress(), 0);
        EXPECT_FALSE(data()->inplaceEditSelectionReactor());
    }
}

} // namespace
