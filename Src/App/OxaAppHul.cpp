/*
 * Feeds an application's command objects to the host's command stack and the services hub's
 * command manager, and takes them out again at exit. Start-up runs impInitAppHook, where the
 * command list is read, subclasses add their objects and the objects are registered, and then
 * impInitAppPostHook, which ties help topics to the commands now on the stack. The shared state is
 * m_cmdObjects, which owns the objects, and the application name, which serves as the group name
 * for registering, removing and finding commands. Host and hub are looked up at each use, so a
 * missing one ends in a status or a skipped step.
 */
#include "App/OxaAppHul.h"

#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "Cmd/OxaEdUiContext.h"
#include "Cmd/OxaUiCmd.h"
#include "Cmd/OxaUiCmdMgr.h"
#include "KoHost.h"
#include "OxaAppDictionary.h"
#include "OxaRegistryAccess.h"
#include "OxaRxClassDecorator.h"
#include "db/KoDbHostApplicationServices.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdFindFile.h"
#include "ed/KoEdUIContext.h"
#include "rx/KoRxSystem.h"

#include <memory>

OXACORE_RX_DEFINE(OxaAppHul, OxaAppNol, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaAppHul(L"OxaAppHul", L"OxaAppNol", &OxaAppHul::rxInit, &OxaAppHul::desc,
                                           &_hdllInstance, -1, -1);

namespace {

KoEdCommandStack* hostCommandStack()
{
    KoRxDictionary* reg = korxSysRegistry();
    return reg ? KoEdCommandStack::cast(reg->at(KOVA_REGISTERED_COMMANDS)) : nullptr;
}

OxaUiCmdMgr* hubCommandManager()
{
    OxaCoreServices* hub = OxaCoreServices::service();
    return hub ? hub->cmdMgr() : nullptr;
}

// The extension of a help file name: from the last "." after the last folder separator or
// blank; empty when there is none.
std::wstring helpFileExtension(const std::wstring& name)
{
    size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        return std::wstring();
    // A dot before the last separator belongs to a folder name: in "a.b\readme" the dot is at 1
    // and the separator at 3, so the result is empty, while "Help\oxa.chm" gives ".chm". The npos
    // test has to come first, since npos compares greater than any position.
    size_t sep = name.find_last_of(L"\\/ ");
    if (sep != std::wstring::npos && sep > dot)
        return std::wstring();
    return name.substr(dot);
}

bool findHostFile(const wchar_t* name, std::wstring& found)
{
    // On failure found keeps its old value, so callers can try several names in turn with the same
    // string.
    wchar_t buf[1024] = {};
    if (koedFindFile(name, buf, 1024) != KoRes::kNorm)
        return false;
    found = buf;
    return true;
}

} // namespace

OxaAppHul::OxaAppHul(const wchar_t* appName, HINSTANCE module, AFX_EXTENSION_MODULE& extension,
                     const wchar_t* secondName)
    : OxaAppNol(appName, module, extension, secondName)
{
    init();
}

OxaAppHul::OxaAppHul(const wchar_t* appName, HINSTANCE module, AFX_EXTENSION_MODULE& extension,
                     const OxaRmCString& secondName)
    : OxaAppNol(appName, module, extension, secondName)
{
    init();
}

void OxaAppHul::init()
{
    // Both names equal the empty ones the members start with, so construction neither searches for
    // files nor touches the command stack.
    setHelpFileNames(L"", L"");
}

OxaAppHul::~OxaAppHul()
{
    // A menu context the host still holds would point at a dead application.
    if (kohost::KoHost::exists() && !kohost::KoHost::shuttingDown())
        unRegisterAppMenu();
    else
        delete m_appMenu;
}

void OxaAppHul::getRegistryInfo(OxaRmCString& regName, int& loadReasons)
{
    regName = L"OXA";
    loadReasons = 12;
}

const wchar_t* OxaAppHul::regProdRootKey(bool machine)
{
    KoDbHostApplicationServices* s = kodbHostApplicationServices();
    return machine ? s->getMachineRegistryProductRootKey() : s->getUserRegistryProductRootKey();
}

Kova::ErrorStatus OxaAppHul::impInitAppHook()
{
    // The order matters: the wanted list must be filled before isDesiredCommand can filter by it,
    // and registerCommands only walks objects that registerCommandObjects has already added.
    grabCommandInfoFromRegistry();
    registerCommandObjects();
    registerCommands();
    registerStyles();
    registerCmdToStyle();
    return Kova::eOk;
}

Kova::ErrorStatus OxaAppHul::impInitAppPostHook()
{
    // Runs after impInitAppHook because the topics are attached by walking the group that
    // registerCommands put on the stack.
    registerHelpForCommands();
    return Kova::eOk;
}

Kova::ErrorStatus OxaAppHul::impInitDwgHook()
{
    return Kova::eOk;
}

Kova::ErrorStatus OxaAppHul::impExitAppHook()
{
    // The reverse of impInitAppHook. The command objects go last, after the host has dropped the
    // group they registered.
    unRegisterCmdToStyle();
    unregisterStyles();
    unRegisterCommands();
    removeCommandObjects();
    return Kova::eOk;
}

void OxaAppHul::cmdIdPrefix(OxaRmCString& prefix)
{
    prefix = L"OXAID_";
}

void OxaAppHul::helpFileNames(OxaRmCString& first, OxaRmCString& second)
{
    first = m_helpFile;
    second = m_helpFile2;
}

void OxaAppHul::addCommandClass(OxaUiCmd* cmd)
{
    if (!cmd)
        return;
    // Add an object once only: each entry of the array is deleted by removeCommandObjects.
    m_cmdObjects.append(cmd);
    cmd->setOwner(this);
}

void OxaAppHul::removeCommandObjects()
{
    for (int i = m_cmdObjects.length() - 1; i >= 0; --i) {
        OxaUiCmd* cmd = m_cmdObjects[i];
        // Without a hub or manager the object is still deleted; only the deregistration is
        // skipped.
        if (OxaUiCmdMgr* mgr = hubCommandManager())
            mgr->removeCommandFromSystem(cmd);
        delete cmd;
    }
    m_cmdObjects.removeAll();
    m_cmdObjects.setPhysicalLength(0);
}

bool OxaAppHul::processCmd(unsigned int itemId)
{
    // Objects are asked in the order they were added, so an earlier one hides a later one that
    // handles the same id.
    for (OxaUiCmd* cmd : m_cmdObjects)
        if (cmd->onCmdMessage(itemId))
            return true;
    return false;
}

Kova::ErrorStatus OxaAppHul::registerCommands()
{
    KoEdCommandStack* stack = hostCommandStack();
    if (!stack)
        return Kova::eInvalidInput;
    OxaUiCmdMgr* mgr = hubCommandManager();
    if (!mgr)
        return Kova::eInvalidInput;
    // Both stack and manager are known to exist here, so a missing one leaves no object registered
    // with just one of them.
    for (OxaUiCmd* cmd : m_cmdObjects) {
        cmd->registerCommandLineFunctions(stack, appName());
        mgr->addCommandToSystem(cmd);
    }
    return Kova::eOk;
}

Kova::ErrorStatus OxaAppHul::unRegisterCommands()
{
    KoEdCommandStack* stack = hostCommandStack();
    if (!stack)
        return Kova::eInvalidInput;
    // The objects stay in m_cmdObjects, which is what allows setHelpFileNames to register them
    // again.
    return stack->removeGroup(appName());
}

Kova::ErrorStatus OxaAppHul::forEachCommandObject(void (OxaUiCmd::*operation)())
{
    if (!hostCommandStack() || !hubCommandManager())
        return Kova::eInvalidInput;
    for (OxaUiCmd* cmd : m_cmdObjects)
        (cmd->*operation)();
    return Kova::eOk;
}

Kova::ErrorStatus OxaAppHul::registerDelayedCommands()
{
    return forEachCommandObject(&OxaUiCmd::registerDelayedCommands);
}

Kova::ErrorStatus OxaAppHul::unRegisterDelayedCommands()
{
    return forEachCommandObject(&OxaUiCmd::unregisterDelayedCommands);
}

void OxaAppHul::grabCommandInfoFromRegistry()
{
    HKEY appKey = appRegistryInfo()->getAppRegistryKey(0x20019);
    if (!appKey)
        return;
    {
        // The block destroys the subkey accessor before its parent key is closed below.
        OxaRegistryAccess commands(appKey, L"Commands");
        OxaRmCStringArray names;
        if (commands.Open(0x20019) && commands.EnumValueNames(names))
            for (const OxaRmCString& name : names)
                m_wantedCmds[CStdStr(name.str())] = 1;
    }
    RegCloseKey(appKey);
}

bool OxaAppHul::isDesiredCommand(const wchar_t* globalName) const
{
    // An absent or empty "Commands" key therefore allows every command, even a null name; once one
    // name is listed, a null name is refused.
    if (m_wantedCmds.empty())
        return true;
    return globalName && m_wantedCmds.count(CStdStr(globalName)) != 0;
}

OxaRmCString OxaAppHul::resolveHelpFile(const OxaRmCString& name) const
{
    OxaRmCString inHelp;
    // No separator is inserted after appPath(), so the path must already end in one. The module's
    // own Help folder wins over the host's search for the bare name.
    inHelp.Format(L"%sHelp\\%s", appPath().GetString(), name.GetString());
    std::wstring found;
    if (findHostFile(inHelp, found) || findHostFile(name, found))
        return OxaRmCString(found);
    return name;
}

void OxaAppHul::setHelpFileNames(const wchar_t* first, const wchar_t* second)
{
    // Compared with the names as given: the stored ones may have been resolved to full paths.
    const OxaRmCString firstName(first), secondName(second);
    if (firstName.Compare(m_helpFileGiven) != 0) {
        m_helpFileGiven = firstName;
        m_helpFile = firstName.IsEmpty() ? firstName : resolveHelpFile(firstName);
        // Only a group that was registered is registered again.
        if (unRegisterCommands() == Kova::eOk)
            registerCommands();
    }
    if (secondName.Compare(m_helpFile2Given) != 0) {
        m_helpFile2Given = secondName;
        m_helpFile2 = secondName.IsEmpty() ? secondName : resolveHelpFile(secondName);
    }
}

void OxaAppHul::registerHelpForCommands()
{
    OxaRmCString helpFile, helpFile2;
    helpFileNames(helpFile, helpFile2);

    // The machine setting becomes the default of the user's read, so a value in the user's current
    // profile overrides it in either direction.
    if (OxaAppNol* base = OxaAppDictionary::getApp(L"OxaBase70")) {
        bool noHelp = false;
        if (OxaRegistryInfo* machine = base->appRegistryInfo())
            noHelp = machine->getRegistryBool(L"Preferences", L"NoContextHelp", false);
        if (OxaRegistryInfo* user = base->userRegistryInfo()) {
            user->setToCurrentProfileKey();
            noHelp = user->getRegistryBool(L"Preferences", L"NoContextHelp", noHelp);
        }
        if (noHelp)
            return;
    }

    OxaRmCString prefix;
    cmdIdPrefix(prefix);
    const std::wstring group = appName();

    std::wstring found;
    // Only a .chm the host can find is passed on; otherwise the topics are still set, with a null
    // file.
    const bool useFile = !helpFile.IsEmpty() &&
                         OxaRmCString(helpFileExtension(helpFile.str())).CompareNoCase(L".chm") == 0 &&
                         findHostFile(helpFile, found);

    KoEdCommandStack* stack = hostCommandStack();
    // Bringing the group to the top makes the iterator start with it, so the loop can stop at the
    // first command of another group.
    if (!stack || stack->popGroupToTop(group.c_str()) != Kova::eOk)
        return;
    std::unique_ptr<KoEdCommandIterator> it(stack->iterator());
    for (; !it->done(); it->next()) {
        const KoEdCommand* cmd = it->command();
        if (group != cmd->groupName())
            break;
        // With the default prefix, a command FOO gets the topic OXAID_FOO, under both its global
        // and its local name.
        const std::wstring topic = prefix.str() + cmd->globalName();
        const wchar_t* file = useFile ? helpFile.GetString() : nullptr;
        koedSetFunHelp(cmd->globalName(), file, topic.c_str(), 0);
        koedSetFunHelp(cmd->localName(), file, topic.c_str(), 0);
    }
}

void OxaAppHul::registerAppMenu()
{
    if (CMenu* menu = getAppMenu())
        OxaEdUiContextApp::releaseMenu(menu);
    // Drops an earlier context first, so that repeated calls keep a single one with the host.
    unRegisterAppMenu();
    m_appMenu = new OxaEdUiContextApp(this);
    // After a refusal the pointer is reset, so a non-null m_appMenu means the host holds the
    // context.
    if (!koedAddDefaultContextMenu(m_appMenu, kovaAppPtr(), displayName())) {
        delete m_appMenu;
        m_appMenu = nullptr;
    }
}

void OxaAppHul::unRegisterAppMenu()
{
    if (!m_appMenu)
        return;
    koedRemoveDefaultContextMenu(m_appMenu);
    delete m_appMenu;
    m_appMenu = nullptr;
}
