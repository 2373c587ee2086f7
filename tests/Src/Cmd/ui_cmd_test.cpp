/*
 * Drives a command class through a scripted subclass and checks what reaches the host's command
 * stack, what the class records for itself and which names the host refuses. SetUp hands one
 * ScriptedCmd to the application. A test then fills its command list, calls registerAll, and binds
 * or unbinds host dialogs around the delayed register and unregister calls. A command with dialogs
 * has a record whose registered flag follows those dialogs, so many checks compare the stack with
 * the record. The last tests turn to queued command texts, menus, images and the erasing of
 * converted entities.
 */
#include "cmd_fixture.h"

#include "Cmd/OxaUiCmdMenuImages.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApHostDialog.h"
#include "ed/KoEdCommandLine.h"
#include "KoText.h"
#include "osx/CMenu.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A command object whose commands are given by the test.
class ScriptedCmd : public OxaUiCmd {
public:
    // One row of the script. An empty dialogs list makes a command that waits for nothing;
    // otherwise the command goes to the host only while all the listed dialogs are bound.
    struct Command {
        std::wstring global, local;
        int flags;
        OxaHostDialogList dialogs;
    };
    // Read at registration time and not before, so a test can fill it after SetUp has handed the
    // object over, and a second registerAll replays the same rows.
    std::vector<Command> commands;
    // Both arguments are ignored. addCommand is told neither stack nor group, so the group name
    // that the first test sees comes by way of the owning application.
    void registerCommandLineFunctions(KoEdCommandStack*, const wchar_t*) override
    {
        // Rows are offered in list order. The test with a name used twice relies on this: the
        // earlier row wins and the later one is refused.
        for (const Command& c : commands)
            addCommand(c.global.c_str(), c.local.c_str(), &testCommandFn, c.flags, c.dialogs);
    }
};

// Tests bind this to make a dialog available and bind null to take it away again; what matters to
// the command class is that a function is bound.
Kova::ErrorStatus dialogOk(KoApHostDialogParams*) { return Kova::eOk; }

class UiCmdTest : public CmdSession {
protected:
    void SetUp() override
    {
        CmdSession::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the lines below could use an application that was never set up.
        if (HasFatalFailure())
            return;
        cmd = new ScriptedCmd;
        app->addCommandClass(cmd);
    }
    void registerAll() { cmd->registerCommandLineFunctions(stack, app->appName()); }

    ScriptedCmd* cmd = nullptr; // owned by the application
    // The dialogs take the addresses of impA and impB, so the two must be declared first: members
    // are built in declaration order and destroyed in reverse.
    KoApHostDialogImp impA, impB;
    KoApHostDialog dlgA{&impA}, dlgB{&impB};
};

TEST_F(UiCmdTest, CommandsReachTheHostUnderTheApplicationsGroup)
{
    EXPECT_EQ(cmd->owner(), app.get());
    cmd->commands = {{L"OxaFirst", L"First", Kova::kModal | Kova::kUsePickSet, {}},
                     {L"-OxaSecond", L"-Second", Kova::kTransparent, {}}};
    registerAll();
    const KoEdCommand* first = hostCommand(L"OxaFirst");
    const KoEdCommand* second = hostCommand(L"-OxaSecond");
    ASSERT_TRUE(first && second);
    EXPECT_STREQ(first->groupName(), L"TestApp70");
    EXPECT_STREQ(first->localName(), L"First");
    // The row asked for kModal | kUsePickSet, so kModal must leave no bit of its own in the stored
    // flags.
    EXPECT_EQ(first->commandFlags(), Kova::kUsePickSet);
    EXPECT_EQ(first->functionAddr(), &testCommandFn);
    // The script gives neither a function code nor a UI context, and the host shows that as -1 and
    // null.
    EXPECT_EQ(first->functionCode(), -1);
    EXPECT_EQ(first->commandUIContext(), nullptr);
    EXPECT_EQ(second->commandFlags(), Kova::kTransparent);
    // Commands without dialogs keep no record.
    EXPECT_TRUE(cmd->commandInfos().empty());
}

TEST_F(UiCmdTest, ARefusedNameIsReportedOnceAndTheOthersStillRegister)
{
    // The second row collides with the first. Its refusal must not end the run, so the third row
    // still has to arrive.
    cmd->commands = {{L"OxaTwice", L"Twice", 0, {}}, {L"OxaTwice", L"Twice2", 0, {}}, {L"OxaAfter", L"After", 0, {}}};
    registerAll();
    cmd->addCommand(nullptr, L"Nameless", &testCommandFn, 0); // refused, reported without a name
    EXPECT_EQ(refusals(L""), 1);
    EXPECT_EQ(refusals(L"OxaTwice"), 1);
    EXPECT_STREQ(hostCommand(L"OxaTwice")->localName(), L"Twice");
    EXPECT_NE(hostCommand(L"OxaAfter"), nullptr);
}

TEST_F(UiCmdTest, ACommandWaitsForItsDialogsAndFollowsThem)
{
    // Only dlgA is bound before registering, so OxaNeedsA can go to the host at once while
    // OxaNeedsBoth has to wait for dlgB.
    koapBindHostDialog(&dlgA, &dialogOk);
    cmd->commands = {{L"OxaNeedsBoth", L"NeedsBoth", 0, OxaHostDialogList() << &dlgA << &dlgB},
                     {L"OxaNeedsA", L"NeedsA", 0, OxaHostDialogList() << &dlgA}};
    registerAll();
    // Both commands have a record, the registered one too, because it must be withdrawn again when
    // its dialog goes. Records keep the order of adding, so front is OxaNeedsBoth and back is
    // OxaNeedsA.
    ASSERT_EQ(cmd->commandInfos().size(), 2u);
    EXPECT_EQ(hostCommand(L"OxaNeedsBoth"), nullptr);
    EXPECT_FALSE(cmd->commandInfos().front().isRegistered());
    EXPECT_NE(hostCommand(L"OxaNeedsA"), nullptr);
    EXPECT_TRUE(cmd->commandInfos().back().isRegistered());

    cmd->registerDelayedCommands(); // still missing one
    EXPECT_EQ(hostCommand(L"OxaNeedsBoth"), nullptr);

    koapBindHostDialog(&dlgB, &dialogOk);
    // Called twice on purpose: the second pass must skip a command that is already registered, or
    // the host would refuse the duplicate and the count below would be 1.
    cmd->registerDelayedCommands();
    cmd->registerDelayedCommands();
    EXPECT_NE(hostCommand(L"OxaNeedsBoth"), nullptr);
    EXPECT_TRUE(cmd->commandInfos().front().isRegistered());
    EXPECT_EQ(refusals(L"OxaNeedsBoth"), 0);

    // Losing one dialog is enough. dlgB stays bound, yet OxaNeedsBoth has to go as well, since it
    // needs both.
    koapBindHostDialog(&dlgA, nullptr);
    cmd->unregisterDelayedCommands();
    cmd->unregisterDelayedCommands();
    EXPECT_EQ(hostCommand(L"OxaNeedsBoth"), nullptr);
    EXPECT_EQ(hostCommand(L"OxaNeedsA"), nullptr);
    // Withdrawing clears the flag but leaves the records in the list.
    for (const auto& info : cmd->commandInfos())
        EXPECT_FALSE(info.isRegistered()) << info.globalName();
    EXPECT_EQ(refusals(L"OxaNeedsBoth") + refusals(L"OxaNeedsA"), 0);
}

TEST_F(UiCmdTest, RecordsKeepTheirOwnCopyOfTheNames)
{
    wchar_t global[32], local[32];
    std::wcscpy(global, L"OxaBuffered");
    std::wcscpy(local, L"Buffered");
    // dlgA is not bound yet, so the names are first used by registerDelayedCommands, long after
    // the buffers have changed. A record that kept the pointers would register "Overwritten".
    cmd->addCommand(global, local, &testCommandFn, 0, OxaHostDialogList() << &dlgA);
    std::wcscpy(global, L"Overwritten");
    std::wcscpy(local, L"Overwritten");
    ASSERT_EQ(cmd->commandInfos().size(), 1u);
    EXPECT_STREQ(cmd->commandInfos().front().globalName(), L"OxaBuffered");
    EXPECT_STREQ(cmd->commandInfos().front().localName(), L"Buffered");

    koapBindHostDialog(&dlgA, &dialogOk);
    cmd->registerDelayedCommands();
    ASSERT_NE(hostCommand(L"OxaBuffered"), nullptr);
    EXPECT_STREQ(hostCommand(L"OxaBuffered")->localName(), L"Buffered");
}

TEST_F(UiCmdTest, RegisteringTheGroupAgainKeepsOneRecordPerCommand)
{
    koapBindHostDialog(&dlgA, &dialogOk);
    cmd->commands = {{L"OxaWithDialog", L"WithDialog", 0, OxaHostDialogList() << &dlgA}};
    registerAll();
    ASSERT_NE(hostCommand(L"OxaWithDialog"), nullptr);
    // This empties the host's group without telling the command class, so its record still says
    // registered when registerAll runs again.
    ASSERT_EQ(stack->removeGroup(L"TestApp70"), Kova::eOk);
    registerAll();
    // The second registerAll has to find the existing record by name and use it again; appending
    // would give 2 here.
    ASSERT_EQ(cmd->commandInfos().size(), 1u);
    EXPECT_TRUE(cmd->commandInfos().front().isRegistered());
    // Nothing is left to do for this pass. Offering the command once more would show up as a
    // refusal below.
    cmd->registerDelayedCommands();
    EXPECT_NE(hostCommand(L"OxaWithDialog"), nullptr);
    EXPECT_EQ(refusals(L"OxaWithDialog"), 0);
}

TEST_F(UiCmdTest, CommandsLeftOutByTheRegistryAreNeitherOfferedNorWithdrawn)
{
    // One entry under Commands turns the registry into a selection: names that are not listed
    // there are held back from the host.
    ASSERT_TRUE(app->appRegistryInfo()->writeRegistryBool(L"Commands", L"OxaWanted", true));
    // The selection is read here, so this must come after the write and before registerAll.
    app->grabCommandInfoFromRegistry();
    koapBindHostDialog(&dlgA, &dialogOk);
    cmd->commands = {{L"OxaWanted", L"Wanted", 0, {}},
                     {L"oxawanted", L"Lower", 0, {}},
                     {L"OxaLeftOut", L"LeftOut", 0, OxaHostDialogList() << &dlgA}};
    registerAll();
    EXPECT_NE(hostCommand(L"OxaWanted"), nullptr);
    // A name differing in case is not selected: not even offered, so the host refused nothing.
    EXPECT_EQ(hostCommand(L"oxawanted"), nullptr);
    EXPECT_EQ(refusals(L"oxawanted"), 0);
    EXPECT_EQ(stack->lookupGlobalCmd(L"OxaLeftOut"), nullptr);
    // OxaWanted has no dialogs and so no record. OxaLeftOut does get one, although it was held
    // back, and that record must not claim to be registered.
    ASSERT_EQ(cmd->commandInfos().size(), 1u);
    EXPECT_FALSE(cmd->commandInfos().front().isRegistered());

    // Its dialog is bound, so the registry selection alone keeps OxaLeftOut off the stack, and the
    // delayed pass has to respect it too.
    cmd->registerDelayedCommands();
    EXPECT_EQ(stack->lookupGlobalCmd(L"OxaLeftOut"), nullptr);
    koapBindHostDialog(&dlgA, nullptr);
    cmd->unregisterDelayedCommands();
    EXPECT_EQ(refusals(L"OxaLeftOut"), 0);
}

TEST_F(UiCmdTest, ASecondCommandOfARegisteredNameLeavesTheFirstAlone)
{
    koapBindHostDialog(&dlgA, &dialogOk);
    cmd->addCommand(L"OxaDialogCmd", L"First", &testCommandFn, 0, OxaHostDialogList() << &dlgA);
    cmd->addCommand(L"OxaDialogCmd", L"Second", &testCommandFn, 0, OxaHostDialogList() << &dlgA);
    EXPECT_EQ(refusals(L"OxaDialogCmd"), 1);
    // The refused command leaves no record, otherwise a later pass would try it again. The refusal
    // count stays at 1 after the delayed pass for the same reason.
    ASSERT_EQ(cmd->commandInfos().size(), 1u);
    EXPECT_TRUE(cmd->commandInfos().front().isRegistered());
    EXPECT_STREQ(cmd->commandInfos().front().localName(), L"First");
    cmd->registerDelayedCommands();
    EXPECT_EQ(refusals(L"OxaDialogCmd"), 1);

    // Once the group is gone, losing the dialog withdraws nothing and reports nothing.
    ASSERT_EQ(stack->removeGroup(L"TestApp70"), Kova::eOk);
    koapBindHostDialog(&dlgA, nullptr);
    cmd->unregisterDelayedCommands();
    // The flag is cleared even though the host had nothing left to remove.
    EXPECT_FALSE(cmd->commandInfos().front().isRegistered());
    EXPECT_EQ(refusals(L"OxaDialogCmd"), 1);
}

TEST_F(UiCmdTest, LocalNameByNumberFromTheOwnersStrings)
{
    // The u suffix selects the overload that takes a string number. The owner's strings have an
    // entry 5 but none for 6.
    cmd->addCommand(L"OxaNumbered", 5u, &testCommandFn, 0);
    // With dlgA unbound this command would normally be kept as a waiting record, so the empty list
    // below shows that the name is checked first.
    cmd->addCommand(L"OxaMissing", 6u, &testCommandFn, 0, OxaHostDialogList() << &dlgA);
    ASSERT_NE(hostCommand(L"OxaNumbered"), nullptr);
    EXPECT_STREQ(hostCommand(L"OxaNumbered")->localName(), L"TestLocal");
    EXPECT_EQ(cmd->getString(5), L"TestLocal");
    // A missing local name adds nothing at all, not even a waiting record.
    EXPECT_EQ(hostCommand(L"OxaMissing"), nullptr);
    EXPECT_TRUE(cmd->commandInfos().empty());
}

TEST_F(UiCmdTest, WithoutAnOwnerNothingReachesTheHost)
{
    // Never passed to addCommandClass, so it has no owner, and addCommand must cope with that
    // instead of using one.
    ScriptedCmd loose;
    loose.addCommand(L"OxaLoose", L"Loose", &testCommandFn, 0);
    EXPECT_EQ(stack->lookupGlobalCmd(L"OxaLoose"), nullptr);
}

TEST_F(UiCmdTest, BaseBehaviour)
{
    KoArray<KoRxClass*> classes;
    cmd->worksWith(classes);
    EXPECT_EQ(classes, (KoArray<KoRxClass*>{KoDbEntity::desc()}));
    EXPECT_EQ(cmd->setToSample(nullptr, db()), Kova::eInvalidInput);
    EXPECT_FALSE(cmd->onCmdMessage(12000));
    EXPECT_EQ(cmd->objectMenu(KoDbEntity::desc(), KoDbObjectIdArray()), nullptr);

    // The scaling menu's numbers run from 12043 to 12046. The rows test both ends and the first
    // number outside on either side.
    struct Id {
        unsigned int id;
        bool fromMenu;
    } ids[] = {{12042, false}, {12043, true}, {12046, true}, {12047, false}};
    for (const Id& c : ids)
        EXPECT_EQ(OxaUiCmd::isCmdIdFromAnnotationScalingMenu(c.id), c.fromMenu) << c.id;
}

TEST_F(UiCmdTest, CommandTextsAreQueuedForAfterTheCurrentCommand)
{
    KoApDocManager* docs = kodocManager();
    EXPECT_FALSE(cmd->dispatchCmdToKova(0, true));
    EXPECT_FALSE(cmd->dispatchCmdToKova(8, true)); // no such text
    // A refused number must not leave an empty entry in the queue.
    EXPECT_EQ(docs->inputPending(doc()), 0);
    EXPECT_TRUE(cmd->dispatchCmdToKova(7, true));
    EXPECT_EQ(docs->inputPending(doc()), 1);

    EXPECT_FALSE(cmd->dispatchAnnoScaleCmdToKova(12047, true));
    EXPECT_FALSE(cmd->dispatchAnnoScaleCmdToKova(12042, true));
    EXPECT_TRUE(cmd->dispatchAnnoScaleCmdToKova(12045, true));
    // One entry from text 7 and one from item 12045; the two refused items on either side of the
    // range added nothing.
    EXPECT_EQ(docs->inputPending(doc()), 2);
}

TEST_F(UiCmdTest, EachAnnotationScaleItemQueuesItsOwnCommand)
{
    struct Case {
        unsigned int itemId;
        const wchar_t* queued;
    } cases[] = {{12043, L"_OBJECTSCALE _Add"},
                 {12044, L"_OBJECTSCALE _Remove"},
                 {12045, L"_OBJECTSCALE _Current"},
                 {12046, L"_OBJECTSCALE _Synchronize"}};
    for (const Case& c : cases) {
        // Cleared for each item, so that a match below can only come from this item's own command.
        clearLog();
        ASSERT_TRUE(cmd->dispatchAnnoScaleCmdToKova(c.itemId, false)) << c.itemId;
        // Exactly 1 each time round, because runQueuedCommands emptied the queue in the round
        // before.
        ASSERT_EQ(kodocManager()->inputPending(doc()), 1);
        kohost::runQueuedCommands();
        // The newline is part of the search text, so a command with further words after the
        // expected ones would not match.
        EXPECT_NE(log().find(std::wstring(L"Command: ") + c.queued + L"\n"), std::wstring::npos)
            << c.itemId << ": " << kohost::toUtf8(log());
    }
}

TEST_F(UiCmdTest, MenusAndImagesThisPlatformHasNot)
{
    EXPECT_EQ(cmd->loadMenu(12047), nullptr);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 100, L"Scale"));
    EXPECT_FALSE(cmd->insertAnnotationScalingMenu(&menu, 0, true, true));
    CStdStr text;
    // GetMenuString returns the length of the text. "Scale" has 5 characters; it was appended at
    // position 0 and is read at position 1 after the call.
    EXPECT_EQ(menu.GetMenuString(1, text, MF_BYPOSITION), 5);
    EXPECT_EQ(menu.GetMenuString(2, text, MF_BYPOSITION), 0);

    OxaUiCmdMenuImages images;
    EXPECT_FALSE(cmd->addImage(12000, 3, images));
    EXPECT_FALSE(cmd->addClassImage(12000, KoDbLine::desc(), images));
    // The cast is needed to choose the overload taking a class name, since a bare nullptr would
    // fit the class pointer equally well.
    EXPECT_FALSE(cmd->addClassImage(12000, static_cast<const wchar_t*>(nullptr), images));
    EXPECT_FALSE(cmd->addClassImage(12000, L"NoSuchClass", images));
    EXPECT_EQ(images.count(), 0);
    // Without the services hub there is no built menu to take an item from.
    EXPECT_FALSE(cmd->removeMenuItem(&menu, 100, MF_BYCOMMAND));
}

TEST_F(UiCmdTest, ErasingConvertedEntitiesSkipsThoseOnLockedLayers)
{
    KoDbObjectId layer = addLayer(L"Frozen work");
    KoDbObjectIdArray ids;
    // The middle line alone is on the layer to be locked, so the third line shows that the loop
    // goes on after a skipped entity.
    ids.append(addLine());
    ids.append(addLine(layer));
    ids.append(addLine());
    lockLayer(layer);
    clearLog();
    cmd->eraseConvertedEntities(ids);
    EXPECT_TRUE(ids[0].isErased());
    EXPECT_FALSE(ids[1].isErased());
    EXPECT_TRUE(ids[2].isErased());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].number, 11731);
    // The argument is the number of entities skipped, here one of three, and there is a single
    // message for the whole call.
    EXPECT_EQ(messages()[0].args, std::vector<std::wstring>{L"1"});
}

TEST_F(UiCmdTest, AnEntityThatWillNotOpenIsReportedButNotCountedAsLocked)
{
    KoDbObjectId gone = addLine();
    {
        // The inner block closes the line again before it is passed on, so the failure comes from
        // its being erased and not from its still being open for write.
        KoDbObjectPointer<KoDbEntity> ent(gone, KoDb::kForWrite);
        ASSERT_EQ(ent->erase(), Kova::eOk);
    }
    KoDbObjectIdArray ids;
    ids.append(gone);
    ids.append(addLine());
    clearLog();
    cmd->eraseConvertedEntities(ids);
    // The entity that failed to open comes first in the list and must not keep the next one from
    // being erased.
    EXPECT_TRUE(ids[1].isErased());
    // The status is reported; no "not erased on locked layers" count follows.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].module, L"OxaBase70");
    EXPECT_NE(messages()[0].number, 11731);
}

} // namespace
