// The command handler of in-place edits: a session's start, cancel, save all and save one,
// with what each leaves in the drawing, the editor and the architectural services.
#define INPLACE_DEFINE_PROBES
#include "InplaceSession.h"

#include "OxaDbDispRepSet.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbLongTransaction.h"
#include "ap/KoApLongTransactionManager.h"

namespace {

using Handler = OxaUiInplaceEditorCommandHandler;
using Strings = std::vector<std::string>;

class InplaceHandlerTest : public InplaceSession {};

KoGeMatrix3d shifted()
{
    KoGeMatrix3d m;
    m(0, 3) = 100;
    m(1, 3) = 50;
    return m;
}

TEST_F(InplaceHandlerTest, AStartInstallsTheSessionAndACancelTakesItAllBack)
{
    ASSERT_EQ(koedSetCurrentUCS(shifted()), Kova::eOk);
    koedSetKeepPickfirstSelectionSet(true);
    ASSERT_TRUE(startSession());
    const KoDbObjectId editor = session(), stand = component();
    ASSERT_FALSE(editor.isNull());
    ASSERT_FALSE(stand.isNull());
    EXPECT_TRUE(OxaInplaceEditorUtils::isInplaceEditSessionInProgress(parent));
    EXPECT_EQ(OxaInplaceEditorUtils::inplaceEditorIdForInplaceEditEntityId(stand), editor);
    EXPECT_EQ(msgObjectsOn(parent), 1);
    EXPECT_EQ(msgObjectsOn(editor), 1);
    EXPECT_EQ(msgObjectsOn(stand), 1);
    EXPECT_TRUE(ProbeComponentState::cast(stateOf(stand)));
    EXPECT_EQ(stateOf(parent), nullptr) << "component mode gives the parent no state";
    EXPECT_EQ(pickfirst(), KoDbObjectIdArray({stand}));
    EXPECT_EQ(eipInProgress(), 1);
    EXPECT_FALSE(koedGetKeepPickfirstSelectionSet());
    EXPECT_NE(data()->inplaceEditSelectionReactor(), nullptr);
    EXPECT_TRUE(currentUcs().isEqualTo(KoGeMatrix3d())) << "the stand-in's own coordinate system";
    EXPECT_EQ(arch.heard, (Strings{"start", "startedNoLt"}));

    ProbeHandler cancel(parent, Handler::kCancelAndClose);
    cancel.useEntityUcs = false; // a cancel restores the coordinate system whatever this says
    ASSERT_TRUE(cancel.go());
    EXPECT_FALSE(OxaInplaceEditorUtils::isInplaceEditSessionInProgress(db()));
    EXPECT_TRUE(session().isNull());
    EXPECT_TRUE(editor.isErased());
    EXPECT_TRUE(stand.isErased()) << "the session's discard throws the stand-in away";
    EXPECT_EQ(msgObjectsOn(parent) + msgObjectsOn(editor) + msgObjectsOn(stand), 0);
    EXPECT_EQ(stateOf(stand), nullptr);
    EXPECT_TRUE(pickfirst().isEmpty());
    EXPECT_TRUE(currentUcs().isEqualTo(shifted()));
    EXPECT_EQ(eipInProgress(), 0);
    EXPECT_EQ(data()->inplaceEditSelectionReactor(), nullptr);
    EXPECT_EQ(arch.heard, (Strings{"start", "startedNoLt", "closedNoLt", "closed"}));
    EXPECT_EQ(cancel.postCancelHooks, 1);
}

// Which operation go runs: saveAll wins over everything but a start and a cancel.
TEST_F(InplaceHandlerTest, GoRunsTheOperationItIsGiven)
{
    struct Recorder : Handler {
        std::string ran;
        bool cancelAndClose() override { return ran = "cancel", true; }
        bool saveAllAndClose() override { return ran = "saveAll", true; }
        bool saveSingle() override { return ran = "saveOne", true; }
    };
    struct Case {
        int operation;
        bool saveAll;
        const char* runs;
    };
    const Case cases[] = {{-1, true, "saveAll"}, {1, true, "saveAll"}, {1, false, "saveOne"}, {2, true, "cancel"},
                          {3, false, "saveAll"}, {5, false, ""}};
    for (const Case& c : cases) {
        Recorder r;
        r.operation = c.operation;
        r.saveAll = c.saveAll;
        EXPECT_TRUE(r.go()) << c.operation;
        EXPECT_EQ(r.ran, c.runs) << c.operation << " saveAll " << c.saveAll;
    }
    Recorder defaults;
    EXPECT_EQ(defaults.operation, -1);
    defaults.go();
    EXPECT_EQ(defaults.ran, "saveAll") << "a handler left as made saves all and closes";
}

TEST_F(InplaceHandlerTest, AStartThatCannotRunLeavesNoSessionBehind)
{
    // A second start on a parent being edited.
    ASSERT_TRUE(startSession());
    const KoDbObjectId editor = session();
    arch.heard.clear();
    clearLog();
    EXPECT_FALSE(startSession());
    EXPECT_EQ(numbers(), std::vector<int>{23532});
    EXPECT_EQ(arch.heard, (Strings{"start", "startFailed"}));
    EXPECT_EQ(session(), editor);
    EXPECT_FALSE(editor.isErased());
    ASSERT_TRUE(ProbeHandler(parent, Handler::kCancelAndClose).go());

    // A session whose start step draws no stand-in is taken out of the parent again.
    ProbeEditorSetup::makesEntity = false;
    arch.heard.clear();
    ProbeHandler empty(parent, Handler::kStart);
    EXPECT_FALSE(empty.go());
    EXPECT_TRUE(session().isNull());
    EXPECT_FALSE(OxaInplaceEditorUtils::isInplaceEditSessionInProgress(db()));
    EXPECT_EQ(empty.postCancelHooks, 1);
    EXPECT_EQ(arch.heard, (Strings{"start", "startFailed"}));

    // A command's own step refusing after the session was attached: nothing stays attached,
    // so the next start is not told that a session runs.
    ProbeEditorSetup::makesEntity = true;
    ProbeHandler refused(parent, Handler::kStart);
    refused.intermediateAnswer = false;
    EXPECT_FALSE(refused.go());
    EXPECT_TRUE(session().isNull());
    clearLog();
    EXPECT_TRUE(startSession());
    EXPECT_TRUE(numbers().empty());
}

TEST_F(InplaceHandlerTest, TheEditStateModeDecidesStatesAndPicking)
{
    const KoDbObjectId other = appendEntity(db()->modelSpaceId(), new KoDbLine({0, 9, 0}, {1, 9, 0}));
    setPickfirst({other});
    ASSERT_TRUE(startSession(Handler::kNoEditStates));
    EXPECT_EQ(pickfirst(), KoDbObjectIdArray({other})) << "no states: the user's selection stays";
    EXPECT_EQ(OxaEditStateManager::instance()->stateCount(), 0u);
    ProbeHandler close(parent, Handler::kCancelAndClose);
    close.editStateMode = Handler::kNoEditStates;
    ASSERT_TRUE(close.go());

    // A session that keeps picks on its parent (else the editor would hand the pick on).
    ProbeEditorSetup::selectsComponents = false;
    ASSERT_TRUE(startSession(Handler::kParentEditState));
    EXPECT_TRUE(ProbeParentState::cast(stateOf(parent)));
    EXPECT_EQ(stateOf(component()), nullptr);
    EXPECT_EQ(pickfirst(), KoDbObjectIdArray({parent}));
    ProbeHandler closeParent(parent, Handler::kCancelAndClose);
    closeParent.editStateMode = Handler::kParentEditState;
    ASSERT_TRUE(closeParent.go());
    EXPECT_EQ(stateOf(parent), nullptr);
}

TEST_F(InplaceHandlerTest, SaveAllRestoresTheCoordinateSystemOnlyWhenAsked)
{
    for (bool useEntityUcs : {false, true}) {
        SCOPED_TRACE(useEntityUcs);
        ASSERT_EQ(koedSetCurrentUCS(shifted()), Kova::eOk);
        ASSERT_TRUE(startSession());
        arch.heard.clear();
        ProbeHandler save(parent, Handler::kSaveAllAndClose);
        save.useEntityUcs = useEntityUcs;
        ASSERT_TRUE(save.go());
        EXPECT_EQ(currentUcs().isEqualTo(shifted()), useEntityUcs);
        EXPECT_EQ(arch.heard, (Strings{"beforeSave", "afterSave", "closedNoLt", "closed"}));
        EXPECT_TRUE(session().isNull());
    }
}

// The command's last step answering false does not keep a closed session's filter and flag.
TEST_F(InplaceHandlerTest, AClosedSessionStopsFilteringWhateverTheLastStepSays)
{
    ASSERT_TRUE(startSession());
    ProbeHandler save(parent, Handler::kSaveAllAndClose);
    save.finalAnswer = false;
    EXPECT_FALSE(save.go());
    EXPECT_TRUE(session().isNull());
    EXPECT_EQ(eipInProgress(), 0);
    EXPECT_EQ(data()->inplaceEditSelectionReactor(), nullptr);
    EXPECT_EQ(arch.heard.back(), "closed");
}

TEST_F(InplaceHandlerTest, ClosingWithoutASessionIsRefusedAndWorksWithoutTheServices)
{
    for (int op : {Handler::kCancelAndClose, Handler::kSaveAllAndClose, Handler::kSaveSingle}) {
        clearLog();
        EXPECT_FALSE(ProbeHandler(parent, op).go()) << op;
        EXPECT_EQ(numbers(), std::vector<int>{23533}) << op;
    }
    // A session started without the architectural services can still be closed.
    base->setNolServicesArch(nullptr);
    ASSERT_TRUE(startSession());
    EXPECT_TRUE(ProbeHandler(parent, Handler::kCancelAndClose).go());
    EXPECT_TRUE(session().isNull());
    EXPECT_TRUE(arch.heard.empty());
}

TEST_F(InplaceHandlerTest, SavingOneComponentHidesOnlyTheStylesTheSaveAdded)
{
    OxaStyleRegister* styles = OxaStyleRegister::instance();
    ASSERT_NE(styles, nullptr);
    KoDbObjectId before, added;
    for (KoDbObjectId* id : {&before, &added}) {
        auto* style = new OxaDbProfileDef;
        ASSERT_EQ(db()->addKoDbObject(*id, style), Kova::eOk);
        style->close();
    }
    ProbeEditorSetup::hiddenStyles = {before};
    ProbeEditorSetup::stylesAddedBySave = {added};
    ASSERT_TRUE(startSession());
    EXPECT_FALSE(styles->isVisibleInStyleMgr(before));
    ASSERT_TRUE(styles->setVisibleInStyleMgr(before, true)); // the user showed it meanwhile
    EXPECT_TRUE(styles->isVisibleInStyleMgr(added));

    ProbeHandler saveOne(parent, Handler::kSaveSingle);
    saveOne.componentIndex = 0;
    ASSERT_TRUE(saveOne.go());
    EXPECT_FALSE(styles->isVisibleInStyleMgr(added));
    EXPECT_TRUE(styles->isVisibleInStyleMgr(before)) << "not hidden a second time";
    EXPECT_FALSE(session().isNull()) << "the session runs on";

    ProbeHandler badIndex(parent, Handler::kSaveSingle);
    badIndex.componentIndex = 3;
    EXPECT_FALSE(badIndex.go());

    ASSERT_TRUE(ProbeHandler(parent, Handler::kCancelAndClose).go());
    EXPECT_TRUE(styles->isVisibleInStyleMgr(added));
}

TEST_F(InplaceHandlerTest, ALongTransactionHoldsTheStandInsWhileTheSessionRuns)
{
    ASSERT_TRUE(startSession(Handler::kComponentEditStates, true));
    KoDbObjectId transaction;
    {
        KoDbObjectPointer<OxaDbInplaceEditor> editor(session(), KoDb::kForRead);
        ASSERT_EQ(editor.openStatus(), Kova::eOk);
        transaction = editor->longTransactionId();
    }
    ASSERT_FALSE(transaction.isNull());
    EXPECT_EQ(koapLongTransactionManagerPtr()->currentLongTransactionFor(curDoc()), transaction);
    EXPECT_EQ(arch.heard, (Strings{"start"}));
    ASSERT_TRUE(ProbeHandler(parent, Handler::kCancelAndClose).go());
    EXPECT_TRUE(koapLongTransactionManagerPtr()->currentLongTransactionFor(curDoc()).isNull());
    EXPECT_EQ(arch.heard, (Strings{"start", "closed"}));
}

// A close whose long transaction does not end (here held open elsewhere) leaves the edited
// objects checked out, neither saved nor discarded: the close says it failed, for both ways.
TEST_F(InplaceHandlerTest, ACloseWhoseLongTransactionDoesNotEndFails)
{
    for (int op : {Handler::kSaveAllAndClose, Handler::kCancelAndClose}) {
        SCOPED_TRACE(op);
        ASSERT_TRUE(startSession(Handler::kComponentEditStates, true));
        KoDbObjectId transaction;
        {
            KoDbObjectPointer<OxaDbInplaceEditor> editor(session(), KoDb::kForRead);
            ASSERT_EQ(editor.openStatus(), Kova::eOk);
            transaction = editor->longTransactionId();
        }
        {
            KoDbObjectPointer<KoDbLongTransaction> held(transaction, KoDb::kForRead);
            ASSERT_EQ(held.openStatus(), Kova::eOk);
            EXPECT_FALSE(ProbeHandler(parent, op).go());
        }
        EXPECT_EQ(koapLongTransactionManagerPtr()->currentLongTransactionFor(curDoc()), transaction);
        EXPECT_TRUE(session().isNull());
        EXPECT_EQ(eipInProgress(), 0);
        ASSERT_EQ(koapLongTransactionManagerPtr()->abortLongTransaction(transaction), Kova::eOk);
    }
}

// The draw order saved before a session comes back; without one the block keeps its own.
TEST_F(InplaceHandlerTest, TheDrawOrderFromBeforeTheSessionComesBack)
{
    ASSERT_TRUE(startSession(Handler::kComponentEditStates, true));
    KoDbObjectId transaction, block;
    {
        KoDbObjectPointer<OxaDbInplaceEditor> editor(session(), KoDb::kForRead);
        transaction = editor->longTransactionId();
        KoDbObjectPointer<KoDbLongTransaction> lt(transaction, KoDb::kForRead);
        block = lt->destinationBlock();
    }
    auto entries = [&](KoDbObjectId& sortents, KoDbObjectId& refedit) {
        KoDbObjectPointer<KoDbBlockTableRecord> space(block, KoDb::kForRead);
        KoDbObjectPointer<KoDbDictionary> dict(space->extensionDictionary(), KoDb::kForRead);
        sortents = refedit = KoDbObjectId();
        if (dict.openStatus() != Kova::eOk)
            return;
        dict->getAt(L"KOVA_SORTENTS", sortents);
        dict->getAt(L"KOVA_REFEDIT", refedit);
    };
    KoDbObjectId now, saved;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> space(block, KoDb::kForWrite);
        ASSERT_EQ(space->createExtensionDictionary(), Kova::eOk);
        KoDbObjectPointer<KoDbDictionary> dict(space->extensionDictionary(), KoDb::kForWrite);
        auto* order = new KoDbDictionary;
        ASSERT_EQ(dict->setAt(L"KOVA_SORTENTS", order, now), Kova::eOk);
        order->close();
    }
    Handler probe;
    probe.restoreDrawOrder(transaction);
    KoDbObjectId sortents, refedit;
    entries(sortents, refedit);
    EXPECT_EQ(sortents, now) << "nothing saved: the current order stays";

    {
        KoDbObjectPointer<KoDbBlockTableRecord> space(block, KoDb::kForRead);
        KoDbObjectPointer<KoDbDictionary> dict(space->extensionDictionary(), KoDb::kForWrite);
        auto* order = new KoDbDictionary;
        ASSERT_EQ(dict->setAt(L"KOVA_REFEDIT", order, saved), Kova::eOk);
        order->close();
    }
    probe.restoreDrawOrder(transaction);
    entries(sortents, refedit);
    EXPECT_EQ(sortents, saved);
    EXPECT_TRUE(refedit.isNull());
    EXPECT_TRUE(now.isErased());
}

// An in-place edit profile is drawn in every display configuration while it is edited.
TEST_F(InplaceHandlerTest, AnEditedProfileJoinsEveryDisplaySet)
{
    auto add = [&](KoDbObject* obj) {
        KoDbObjectId id;
        EXPECT_EQ(db()->addKoDbObject(id, obj), Kova::eOk);
        obj->close();
        return id;
    };
    const KoDbObjectId rep = add(new OxaDbDispRepEditInPlaceProfile), plainRep = add(new OxaDbDispRep);
    const KoDbObjectId emptySet = add(new OxaDbDispRepSet), holding = add(new OxaDbDispRepSet);
    {
        KoDbObjectPointer<OxaDbDispRepSet> set(holding, KoDb::kForWrite);
        ASSERT_EQ(set->appendView(rep), Kova::eOk);
    }
    const KoDbObjectId profile = appendEntity(db()->modelSpaceId(), new OxaDbEditInPlaceProfile);
    auto views = [](const KoDbObjectId& setId) {
        KoDbObjectPointer<OxaDbDispRepSet> set(setId, KoDb::kForRead);
        return set->views();
    };
    Handler probe;
    probe.turnInplaceEditEntityDisplayRepsOn(parent);
    EXPECT_TRUE(views(emptySet).isEmpty()) << "a plain entity changes nothing";
    probe.turnInplaceEditEntityDisplayRepsOn(profile);
    EXPECT_EQ(views(emptySet), KoDbObjectIdArray({rep}));
    EXPECT_EQ(views(holding), KoDbObjectIdArray({rep})) << "held once";
    EXPECT_FALSE(views(emptySet).contains(plainRep));
}

} // namespace
