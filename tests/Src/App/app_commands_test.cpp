// The application's command objects and their commands in the host: the registry's command
// list, the separately kept commands, menu items.
#include "AppSession.h"

#include "App/OxaCoreServices.h"
#include "Cmd/OxaEdUiContext.h"
#include "Cmd/OxaUiCmd.h"
#include "App/OxaUiCmdObjRelGraph.h"
#include "App/OxaUiCmdCourtesyMessages.h"
#include "App/OxaUiCmdVersionInfo.h"
#include "Isolation/OxaUiCmdIsolateObjects.h"
#include "KoText.h"
#include "ObjectExploderImp/OxaUiCmdExportToMorvik.h"
#include "ap/KoApHostDialog.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdUIContext.h"

#include <memory>

namespace {

// Exercises how command objects get their commands into the host and out again. Tests hand probe
// objects to the application, trigger a registration pass, then look the names up in the host's
// command stack or read its message log. Settings that select commands are written before start(),
// since registration happens during the start. The probes are allocated with new and never deleted
// by the tests, because the application takes them over. This empty function is the body of the
// probe commands, so its address also tells a probe from a real command.
void noop() {}

// A command object with one command and an answer for one menu item.
class ProbeCmd : public OxaUiCmd {
public:
    // The name pointer is stored, not copied, so it must outlive the object; the tests pass
    // literals. The optional counter lets a test see the destruction, which happens after the test
    // has given the object away.
    ProbeCmd(const wchar_t* name, unsigned int item, int* deleted = nullptr)
        : m_name(name), m_item(item), m_deleted(deleted)
    {
    }
    ~ProbeCmd() override
    {
        if (m_deleted)
            ++*m_deleted;
    }
    void registerCommandLineFunctions(KoEdCommandStack*, const wchar_t*) override
    {
        // The same text is used for both names, so a lookup by global name finds the command.
        addCommand(m_name, m_name, &noop, Kova::kModal);
    }
    bool onCmdMessage(unsigned int item) override
    {
        // Recorded before the answer, so a test can tell an object that declined an item from one
        // that was never offered it.
        asked = true;
        return item == m_item;
    }
    bool asked = false;

private:
    const wchar_t* m_name;
    unsigned int m_item;
    int* m_deleted;
};

// Finds a command by its global name, but gives null unless it belongs to the application's group.
// A command of the same name from another group therefore counts as absent.
KoEdCommand* hostCommand(const wchar_t* name)
{
    KoEdCommand* cmd = koedCommandStack()->lookupGlobalCmd(name);
    return cmd && std::wstring(cmd->groupName()) == L"OxaCore70" ? cmd : nullptr;
}

class AppCommandsTest : public AppSession {
protected:
    // The name of the registry value is what lists a command; its data is left empty. Has to run
    // before the list is read, either by start() or by an explicit grabCommandInfoFromRegistry().
    void listCommand(const wchar_t* name) { putString(app()->appRegistryInfo(), L"Commands", name, L""); }
};

TEST_F(AppCommandsTest, CommandsRegisterUnderTheApplicationsGroupUntilItEnds)
{
    // The application is attached but not started at this point, so registration has to report an
    // error instead of going ahead.
    EXPECT_EQ(app()->registerCommands(), Kova::eInvalidInput) << "no hub yet";
    ASSERT_EQ(start(), KoRx::kRetOK);
    // The application's own command objects, in the order they are made.
    const auto& cmds = app()->commandObjects();
    ASSERT_EQ(cmds.length(), 4);
    EXPECT_NE(dynamic_cast<OxaUiCmdObjRelGraph*>(cmds[0]), nullptr);
    EXPECT_NE(dynamic_cast<OxaUiCmdVersionInfo*>(cmds[1]), nullptr);
    EXPECT_NE(dynamic_cast<OxaUiCmdCourtesyMessages*>(cmds[2]), nullptr);
    EXPECT_NE(dynamic_cast<OxaUiCmdExportToMorvik*>(cmds[3]), nullptr);
    // The isolation commands wait until another module asks for them.
    ASSERT_EQ(app()->nonOECommandObjects().length(), 1);
    EXPECT_NE(dynamic_cast<OxaUiCmdIsolateObjects*>(app()->nonOECommandObjects()[0]), nullptr);
    // Having no owner marks an object that is kept but not yet registered; registration sets the
    // owner to the application.
    EXPECT_EQ(app()->nonOECommandObjects()[0]->owner(), nullptr);
    EXPECT_EQ(hostCommand(L"OxaHideObjects"), nullptr);
    for (OxaUiCmd* cmd : cmds)
        EXPECT_EQ(cmd->owner(), app());
    for (const wchar_t* name : {L"OxaObjRelShow", L"OxaObjRelUpdate", L"OxaPostDxfinFix", L"OxaVersion",
                                L"-OxaDwgUnits", L"OxaSetXrefConfig", L"OxaFileSaveMessage", L"-OxaExportToMorvik"})
        EXPECT_NE(hostCommand(name), nullptr) << kohost::toUtf8(name);
    EXPECT_EQ(hostCommand(L"OxaObjRelUpdate")->commandFlags() & Kova::kUsePickSet, Kova::kUsePickSet);
    end();
    EXPECT_EQ(hostCommand(L"-OxaExportToMorvik"), nullptr);
    const std::vector<std::wstring> groups = koedCommandStack()->groupNames();
    // The whole group has to be gone from the host, not just the one command looked up above.
    EXPECT_EQ(std::find(groups.begin(), groups.end(), L"OxaCore70"), groups.end());
    EXPECT_TRUE(app()->commandObjects().isEmpty());
}

TEST_F(AppCommandsTest, TheRegistryListSelectsCommandsByExactName)
{
    EXPECT_TRUE(app()->isDesiredCommand(L"Anything")) << "no list: every command";
    listCommand(L"OxaVersion");
    listCommand(L"-OxaExportToMorvik");
    // The list is taken in by this call, so values written to the registry earlier have no effect
    // until it runs.
    app()->grabCommandInfoFromRegistry();
    struct Case {
        const wchar_t* name;
        bool wanted;
    };
    // Covers a match, a difference in case, a longer name that begins with a listed one, and the
    // empty name. Only the exact spellings are wanted.
    for (const Case& c :
         {Case{L"OxaVersion", true}, Case{L"-OxaExportToMorvik", true}, Case{L"oxaversion", false},
          Case{L"OXAVERSION", false}, Case{L"OxaVersion2", false}, Case{L"", false}})
        EXPECT_EQ(app()->isDesiredCommand(c.name), c.wanted) << kohost::toUtf8(c.name);
    // A null name is refused even though a list is present, and must not be dereferenced.
    EXPECT_FALSE(app()->isDesiredCommand(nullptr));
}

TEST_F(AppCommandsTest, OnlyListedCommandsReachTheHost)
{
    listCommand(L"OxaVersion");
    listCommand(L"-oxaexporttomorvik"); // differs in case only: does not select
    ASSERT_EQ(start(), KoRx::kRetOK);
    EXPECT_EQ(hostCommand(L"-OxaExportToMorvik"), nullptr);
    EXPECT_NE(hostCommand(L"OxaVersion"), nullptr);
    EXPECT_EQ(hostCommand(L"OxaDwgVersion"), nullptr);
    // The command object is still the application's.
    bool kept = false;
    // The list filters the commands, not the objects: the object whose command was left out still
    // has to be among the application's own.
    for (OxaUiCmd* cmd : app()->commandObjects())
        kept = kept || dynamic_cast<OxaUiCmdExportToMorvik*>(cmd) != nullptr;
    EXPECT_TRUE(kept);
}

TEST_F(AppCommandsTest, SeparatelyKeptCommandsRegisterOnceOnRequest)
{
    ASSERT_EQ(start(), KoRx::kRetOK);
    // Counts both lists, because registration moves objects from the kept list to the main one.
    // With 4 main and 1 kept object this is 5; adding the probe and moving both kept ones gives 6
    // in the main list, which is the before + 1 expected below.
    const int before = app()->commandObjects().length() + app()->nonOECommandObjects().length();
    auto* iso = new ProbeCmd(L"OxaProbeIsolate", 0);
    app()->addNonOECommandClass(iso);
    EXPECT_EQ(iso->owner(), nullptr);
    EXPECT_EQ(hostCommand(L"OxaProbeIsolate"), nullptr);

    clearLog();
    EXPECT_EQ(OxaCoreServices::registerNonOECommands(), Kova::eOk);
    EXPECT_NE(hostCommand(L"OxaProbeIsolate"), nullptr);
    EXPECT_EQ(iso->owner(), app());
    EXPECT_TRUE(app()->nonOECommandObjects().isEmpty());
    EXPECT_EQ(app()->commandObjects().last(), iso);

    // The kept list is empty by now, so a second request succeeds, adds nothing and offers no name
    // again.
    EXPECT_EQ(app()->registerNonOECommands(), Kova::eOk);
    EXPECT_EQ(app()->commandObjects().length(), before + 1);
    for (const kohost::KoLoggedMessage& m : messages())
        EXPECT_NE(m.number, 11699u) << "a command was offered twice";
}

TEST_F(AppCommandsTest, ANameTakenAlreadyIsRefusedAndTheFirstCommandKept)
{
    ASSERT_EQ(start(), KoRx::kRetOK);
    const KoEdCommand* taken = hostCommand(L"-OxaExportToMorvik");
    ASSERT_NE(taken, nullptr);
    // The function address identifies which command holds the name later on. It must differ from
    // noop, or the comparison after the clash could not tell the first command from the probe's.
    const auto function = taken->functionAddr();
    ASSERT_NE(function, &noop);

    clearLog();
    app()->addNonOECommandClass(new ProbeCmd(L"-OxaExportToMorvik", 0));
    // The refused name does not make the whole request fail; the clash shows up only in the
    // message log.
    EXPECT_EQ(OxaCoreServices::registerNonOECommands(), Kova::eOk);
    ASSERT_NE(hostCommand(L"-OxaExportToMorvik"), nullptr);
    EXPECT_EQ(hostCommand(L"-OxaExportToMorvik")->functionAddr(), function);
    int refused = 0;
    // Module, number and argument all have to match, so an unrelated message cannot be counted as
    // the refusal.
    for (const kohost::KoLoggedMessage& m : messages())
        if (m.module == L"OxaCore70" && m.number == 11699 &&
            m.args == std::vector<std::wstring>{L"-OxaExportToMorvik"})
            ++refused;
    EXPECT_EQ(refused, 1);
}

TEST_F(AppCommandsTest, KeptCommandObjectsThatNeverRegisteredGoAtExit)
{
    int deleted = 0;
    ASSERT_EQ(start(), KoRx::kRetOK);
    app()->addNonOECommandClass(new ProbeCmd(L"OxaProbeIsolate", 0, &deleted));
    // Ending the application has to delete the kept object exactly once, although nothing ever
    // asked for its registration.
    end();
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(app()->nonOECommandObjects().isEmpty());
}

TEST_F(AppCommandsTest, AMenuItemGoesToTheFirstCommandObjectThatTakesIt)
{
    ASSERT_EQ(start(), KoRx::kRetOK);
    // Both probes answer to item 7, so only the order in which they were added decides which one
    // gets it.
    auto* first = new ProbeCmd(L"OxaProbeA", 7);
    auto* second = new ProbeCmd(L"OxaProbeB", 7);
    app()->addCommandClass(first);
    app()->addCommandClass(second);
    EXPECT_TRUE(app()->processCmd(7));
    EXPECT_TRUE(first->asked);
    EXPECT_FALSE(second->asked);
    // Nobody takes item 8, so the search runs through to the second probe, which item 7 never
    // reached.
    EXPECT_FALSE(app()->processCmd(8));
    EXPECT_TRUE(second->asked);
}

TEST_F(AppCommandsTest, TheApplicationMenuRoutesItsItemsToTheCommandObjects)
{
    ASSERT_EQ(start(), KoRx::kRetOK);
    auto* probe = new ProbeCmd(L"OxaProbeA", 9);
    app()->addCommandClass(probe);
    app()->registerAppMenu();
    OxaEdUiContextApp* context = app()->appMenuContext();
    ASSERT_NE(context, nullptr);
    std::vector<KoEdUIContext*> menus = kohost::defaultContextMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], context);
    // The application offers no menu of its own: the host gets none.
    EXPECT_EQ(context->getMenuContext(nullptr, KoDbObjectIdArray()), nullptr);
    // The item travels from the menu context through the application to the probe, which takes 9.
    context->onCommand(9);
    EXPECT_TRUE(probe->asked);

    app()->unRegisterAppMenu();
    EXPECT_EQ(app()->appMenuContext(), nullptr);
    EXPECT_TRUE(kohost::defaultContextMenus().empty());
}

// A command that needs a dialog of another module.
class DialogCmd : public OxaUiCmd {
public:
    // The dialog is only pointed to and stays the test's, so the test must keep it alive while its
    // commands can be registered or withdrawn.
    explicit DialogCmd(KoApHostDialog* dialog, const wchar_t* name = L"OxaProbeDialog")
        : m_dialog(dialog), m_name(name)
    {
    }
    void registerCommandLineFunctions(KoEdCommandStack*, const wchar_t*) override
    {
        // Naming the dialog as a requirement holds the command back from the host until that
        // dialog is bound.
        addCommand(m_name, m_name, &noop, Kova::kModal, OxaHostDialogList() << m_dialog);
    }

private:
    KoApHostDialog* m_dialog;
    const wchar_t* m_name;
};

// Binding needs a function to answer for the dialog; this one just reports success.
Kova::ErrorStatus answerDialog(KoApHostDialogParams*)
{
    return Kova::eOk;
}

TEST_F(AppCommandsTest, ANewHelpFileRegistersEachCommandRecordOnce)
{
    ASSERT_EQ(start(), KoRx::kRetOK);
    KoApHostDialogImp imp;
    KoApHostDialog dialog(&imp);
    // Bound before the registration pass, since the command would otherwise be held back and the
    // lookup below would find nothing.
    ASSERT_TRUE(koapBindHostDialog(&dialog, &answerDialog));
    auto* cmd = new DialogCmd(&dialog);
    app()->addCommandClass(cmd);
    ASSERT_EQ(app()->registerCommands(), Kova::eOk);
    ASSERT_NE(hostCommand(L"OxaProbeDialog"), nullptr);
    ASSERT_EQ(cmd->commandInfos().size(), 1u);

    clearLog();
    // Changing the help file registers the commands again. The existing record has to be reused: a
    // second record would show in the size check, and a name offered while still registered would
    // show as message 11699.
    app()->setHelpFileNames(L"other.chm", L"");
    EXPECT_NE(hostCommand(L"OxaProbeDialog"), nullptr) << "registered again with the new help file";
    EXPECT_EQ(cmd->commandInfos().size(), 1u);
    EXPECT_TRUE(cmd->commandInfos().front().isRegistered());
    for (const kohost::KoLoggedMessage& m : messages())
        EXPECT_NE(m.number, 11699u) << "a command was offered twice";
    koapBindHostDialog(&dialog, nullptr);
}

TEST_F(AppCommandsTest, DelayedCommandsFollowTheirDialogsInEveryCommandObject)
{
    // Two dialogs in two separate command objects show that the delayed pass goes on after the
    // first object it serves.
    KoApHostDialogImp impA, impB;
    KoApHostDialog dialogA(&impA), dialogB(&impB);
    EXPECT_EQ(app()->registerDelayedCommands(), Kova::eInvalidInput) << "no hub yet";
    EXPECT_EQ(app()->unRegisterDelayedCommands(), Kova::eInvalidInput) << "no hub yet";

    ASSERT_EQ(start(), KoRx::kRetOK);
    app()->addCommandClass(new DialogCmd(&dialogA, L"OxaProbeDialogA"));
    app()->addCommandClass(new DialogCmd(&dialogB, L"OxaProbeDialogB"));
    // Succeeds although both commands are held back: a missing dialog is a reason to wait, not an
    // error.
    ASSERT_EQ(app()->registerCommands(), Kova::eOk);
    EXPECT_EQ(hostCommand(L"OxaProbeDialogA"), nullptr) << "its dialog is not there yet";
    EXPECT_EQ(hostCommand(L"OxaProbeDialogB"), nullptr);

    ASSERT_TRUE(koapBindHostDialog(&dialogA, &answerDialog));
    ASSERT_TRUE(koapBindHostDialog(&dialogB, &answerDialog));
    // Binding a dialog is followed by this explicit pass, which offers the commands that were
    // waiting.
    EXPECT_EQ(app()->registerDelayedCommands(), Kova::eOk);
    EXPECT_NE(hostCommand(L"OxaProbeDialogA"), nullptr);
    EXPECT_NE(hostCommand(L"OxaProbeDialogB"), nullptr);

    koapBindHostDialog(&dialogA, nullptr);
    koapBindHostDialog(&dialogB, nullptr);
    // The reverse pass withdraws the commands whose dialogs are no longer bound.
    EXPECT_EQ(app()->unRegisterDelayedCommands(), Kova::eOk);
    EXPECT_EQ(hostCommand(L"OxaProbeDialogA"), nullptr);
    EXPECT_EQ(hostCommand(L"OxaProbeDialogB"), nullptr);
}

} // namespace
