#include "Cmd/OxaUiCmd.h"

#include "App/OxaAppHul.h"
#include "App/OxaCoreServices.h"
#include "KoText.h"
#include "Cmd/OxaUiCmdMenuImages.h"
#include "Cmd/OxaUiCmdMgr.h"
#include "OxaBaseUtils.h"
#include "OxaDecoratorManager.h"
#include "Utils/OxauDocuments.h"
#include "Utils/OxauVariables.h"
#include "osx/CMenu.h"
#include "osx/OxaCommonImages.h"
#include "ap/KoApHostDialog.h"
#include "db/KoDbEntity.h"
#include "db/KoDbObjectPointer.h"
#include "rx/KoRxSystem.h"


#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>

namespace {

constexpr const wchar_t* kCoreModule = L"OxaCore70";
constexpr unsigned int kMsgCommandRefused = 11699;
constexpr unsigned int kMsgEntitiesNotErased = 11731;
constexpr unsigned int kAnnoScaleMenu = 12047;
constexpr unsigned int kAnnoScaleLabel = 12053;
constexpr unsigned int kAnnoScaleFirstItem = 12043;
constexpr unsigned int kAnnoScaleSelectedItem = 12044;
constexpr unsigned int kAnnoScaleFourthItem = 12046;
constexpr unsigned int kAnnoScaleFirstCommand = 12048;

// Queues a command text to run after the current command.
bool queueCommandText(const OxaRmCString& text, bool wrapUpInactiveDoc)
{
    if (text.IsEmpty())
        return false;
    Oxau::stuffKovaCmdLine(text, wrapUpInactiveDoc, true);
    return true;
}

KoEdCommandStack* registeredCommands()
{
    KoRxDictionary* reg = korxSysRegistry();
    return reg ? KoEdCommandStack::cast(reg->at(KOVA_REGISTERED_COMMANDS)) : nullptr;
}

void reportRefusal(const wchar_t* globalName, Kova::ErrorStatus es)
{
    Oxa::koutPrintf(kCoreModule, kMsgCommandRefused, globalName ? globalName : L"");
    Oxa::rxErrorMsg(es);
}

} // namespace

OxaHostDialogList& operator<<(OxaHostDialogList& list, KoApHostDialog* dialog)
{
    list.push_back(dialog);
    return list;
}

OxaHostDialogList operator<<(OxaHostDialogList&& list, KoApHostDialog* dialog)
{
    list.push_back(dialog);
    return std::move(list);
}

// ---- OxaCommandInfo ----

OxaUiCmd::OxaCommandInfo::OxaCommandInfo(const wchar_t* globalName, const wchar_t* localName,
                                         KoRxFunctionPtr function, int flags, const OxaHostDialogList& dialogs)
    : m_globalName(globalName), m_localName(localName), m_function(function), m_flags(flags), m_dialogs(dialogs)
{
}

bool OxaUiCmd::OxaCommandInfo::allDialogsAvailable() const
{
    return std::all_of(m_dialogs.begin(), m_dialogs.end(), [](KoApHostDialog* d) { return d && d->isAvailable(); });
}

void OxaUiCmd::OxaCommandInfo::reset(const wchar_t* localName, KoRxFunctionPtr function, int flags,
                                     const OxaHostDialogList& dialogs)
{
    m_localName = localName;
    m_function = function;
    m_flags = flags;
    m_dialogs = dialogs;
    m_registered = false;
}

// ---- base behaviour of the virtual operations ----

OxaUiCmd::~OxaUiCmd() = default;

CMenu* OxaUiCmd::objectMenu(const KoRxClass*, const KoDbObjectIdArray&) { return nullptr; }
CMenu* OxaUiCmd::objectMenu(const KoRxClass*, const KoDbObjectIdArray&, const OxaSubentPathArrays&) { return nullptr; }
void OxaUiCmd::processMenuForDisplay(CMenu*) {}
bool OxaUiCmd::onCmdMessage(unsigned int) { return false; }
void OxaUiCmd::registerCommandLineFunctions(KoEdCommandStack*, const wchar_t*) {}
void OxaUiCmd::addPropertyPages(OxaUiPsObject*) {}
bool OxaUiCmd::editObject(KoDbObject*, CWnd*, bool&) { return false; }
bool OxaUiCmd::editObjects(const KoRxClass*, const KoDbObjectIdArray&, CWnd*, bool&) { return false; }
bool OxaUiCmd::editObjectsModeless(const KoRxClass*, const KoDbObjectIdArray&, CWnd*, bool&) { return false; }
bool OxaUiCmd::endModelessObjectEdit(const KoRxClass*, const KoDbObjectIdArray&) { return false; }
bool OxaUiCmd::modelessEditCanceled(const KoRxClass*, const KoDbObjectIdArray&) { return false; }
bool OxaUiCmd::setByPicking(KoDbObject*, bool) { return false; }
Kova::ErrorStatus OxaUiCmd::setToSample(KoDbObject*, KoDbDatabase*) { return Kova::eInvalidInput; }
void OxaUiCmd::worksWith(KoArray<KoRxClass*>& classes) { classes.append(KoDbEntity::desc()); }
bool OxaUiCmd::onInplaceEditingCommand(const KoRxClass*, const KoRxClass*, int, KoDbObjectId, KoDbObjectId,
                                       KoDbObjectId)
{
    return false;
}
bool OxaUiCmd::addInplaceEditMenuItem(const KoRxClass*, const KoRxClass*, int, bool&) { return false; }
bool OxaUiCmd::onDraftingToolsCommand(OxaUiDraftingToolCmdParams&) { return false; }
bool OxaUiCmd::addDraftingToolsMenuItem(OxaUiDraftingToolMenuParams&, bool&) { return false; }
bool OxaUiCmd::onDraftingToolsCommandPrompt(int, const KoDbObjectIdArray&, bool&) { return false; }
bool OxaUiCmd::objectMenuImages(const KoRxClass*, const KoDbObjectIdArray&, OxaUiCmdMenuImages&) { return false; }
bool OxaUiCmd::objectMenuImages(const KoRxClass*, const KoDbObjectIdArray&, const OxaSubentPathArrays&,
                                OxaUiCmdMenuImages&)
{
    return false;
}
bool OxaUiCmd::getDisplayPropsOtherPageRuntimeClassName(const KoRxClass*, OxaRmCString&) { return false; }

// ---- registration ----

const wchar_t* OxaUiCmd::resourceModule() const { return m_owner ? m_owner->appName() : L""; }

bool OxaUiCmd::hostHas(const wchar_t* globalName) const
{
    KoEdCommandStack* stack = registeredCommands();
    if (!stack || !m_owner || !globalName)
        return false;
    std::unique_ptr<KoEdCommandIterator> it(stack->iterator(m_owner->appName()));
    for (; it && !it->done(); it->next()) {
        if (kohost::equalsNoCase(it->command()->globalName(), globalName))
            return true;
    }
    return false;
}

bool OxaUiCmd::offerToHost(const wchar_t* globalName, const wchar_t* localName, KoRxFunctionPtr function, int flags)
{
    // Without an application there is no group to register under.
    if (!m_owner || !m_owner->isDesiredCommand(globalName))
        return false;
    KoEdCommandStack* stack = registeredCommands();
    if (!stack)
        return false;
    Kova::ErrorStatus es = stack->addCommand(m_owner->appName(), globalName, localName, flags, function, nullptr, -1,
                                             nullptr, nullptr);
    if (es != Kova::eOk) {
        reportRefusal(globalName, es);
        return false;
    }
    return true;
}

void OxaUiCmd::addCommand(const wchar_t* globalName, const wchar_t* localName, KoRxFunctionPtr function, int flags,
                          const OxaHostDialogList& dialogs)
{
    if (!dialogs.empty()) {
        // A repeated registration (the group was removed and is registered again) takes over
        // the record of the same name rather than keeping a second one.
        auto it = std::find_if(m_commands.begin(), m_commands.end(), [&](const OxaCommandInfo& info) {
            return globalName && std::wcscmp(info.globalName(), globalName) == 0;
        });
        if (it == m_commands.end()) {
            m_commands.emplace_back(globalName, localName, function, flags, dialogs);
            it = std::prev(m_commands.end());
        } else if (it->isRegistered() && hostHas(globalName)) {
            // A second command of a name the host has already: the host refuses it and
            // the record stays with the first.
            offerToHost(globalName, localName, function, flags);
            return;
        } else {
            it->reset(localName, function, flags, dialogs);
        }
        if (!it->allDialogsAvailable())
            return;
        // Marked only when the host took it, so that a filtered or refused command is
        // neither withdrawn later nor counted as offered.
        it->setRegistered(offerToHost(globalName, localName, function, flags));
        return;
    }
    offerToHost(globalName, localName, function, flags);
}

void OxaUiCmd::addCommand(const wchar_t* globalName, unsigned int localNameNumber, KoRxFunctionPtr function,
                          int flags, const OxaHostDialogList& dialogs)
{
    OxaRmCString local;
    if (!local.LoadString(resourceModule(), localNameNumber))
        return;
    addCommand(globalName, local.GetString(), function, flags, dialogs);
}

void OxaUiCmd::registerDelayedCommands()
{
    for (OxaCommandInfo& info : m_commands) {
        if (info.isRegistered() || !info.allDialogsAvailable())
            continue;
        info.setRegistered(offerToHost(info.globalName(), info.localName(), info.function(), info.flags()));
    }
}

void OxaUiCmd::unregisterDelayedCommands()
{
    KoEdCommandStack* stack = registeredCommands();
    if (!stack || !m_owner)
        return;
    for (OxaCommandInfo& info : m_commands) {
        if (!info.isRegistered() || info.allDialogsAvailable())
            continue;
        Kova::ErrorStatus es = stack->removeCmd(m_owner->appName(), info.globalName());
        // A command the host no longer has (its group was removed) is simply forgotten.
        if (es == Kova::eOk || !hostHas(info.globalName()))
            info.setRegistered(false);
        else
            reportRefusal(info.globalName(), es);
    }
}

// ---- services for command code ----

OxaRmCString OxaUiCmd::getString(unsigned int number) const { return OxaRmCString(resourceModule(), number); }

CMenu* OxaUiCmd::loadMenu(unsigned int number) const
{
    auto* menu = new OxaRmCMenu;
    if (menu->LoadMenu(resourceModule(), number, TRUE))
        return menu;
    delete menu;
    return nullptr;
}

bool OxaUiCmd::insertAnnotationScalingMenu(CMenu* menu, unsigned int position, bool modelSpace, bool fourthItem)
{
    if (!menu)
        return false;
    auto* scales = new OxaRmCMenu;
    if (!scales->LoadMenu(kCoreModule, kAnnoScaleMenu, TRUE)) {
        delete scales;
        return false;
    }
    int tilemode = 1, cvport = 1, annoSelected = 0;
    Oxau::getSysVar(L"TILEMODE", tilemode);
    Oxau::getSysVar(L"CVPORT", cvport);
    Oxau::getSysVar(L"ANNOSELECTED", annoSelected);
    const bool inModelSpace = tilemode == 1 || cvport != 1;
    const OxaRmCString label(kCoreModule, kAnnoScaleLabel);
    const UINT grey = inModelSpace && modelSpace ? MF_ENABLED : MF_GRAYED;
    scales->EnableMenuItem(kAnnoScaleSelectedItem, MF_BYCOMMAND | (annoSelected == 1 ? MF_ENABLED : MF_GRAYED));
    scales->EnableMenuItem(kAnnoScaleFourthItem, MF_BYCOMMAND | (fourthItem ? MF_ENABLED : MF_GRAYED));
    // The popup goes in as a handle that the menu takes over.
    if (!menu->InsertMenu(position, MF_BYPOSITION | MF_POPUP | grey, reinterpret_cast<UINT_PTR>(scales->Detach()),
                          label.GetString())) {
        delete scales;
        return false;
    }
    delete scales;
    // The item the popup stands in for is now one further down.
    menu->DeleteMenu(position + 1, MF_BYPOSITION);
    return true;
}

bool OxaUiCmd::isCmdIdFromAnnotationScalingMenu(unsigned int itemId)
{
    return itemId >= kAnnoScaleFirstItem && itemId < kAnnoScaleMenu;
}

bool OxaUiCmd::dispatchAnnoScaleCmdToKova(unsigned int itemId, bool flag)
{
    if (!isCmdIdFromAnnotationScalingMenu(itemId))
        return false;
    return queueCommandText(OxaRmCString(kCoreModule, kAnnoScaleFirstCommand + (itemId - kAnnoScaleFirstItem)), flag);
}

bool OxaUiCmd::dispatchCmdToKova(unsigned int number, bool flag)
{
    if (number == 0)
        return false;
    return queueCommandText(getString(number), flag);
}

bool OxaUiCmd::addImage(unsigned int itemId, int iconIndex, OxaUiCmdMenuImages& images)
{
    OxaCommonImages common;
    return images.addImage(itemId, common.image(iconIndex, 16, 16), false);
}

bool OxaUiCmd::addClassImage(unsigned int itemId, const KoRxClass* cls, OxaUiCmdMenuImages& images)
{
    HICON icon = OxaDecoratorManager::classIcon(cls);
    if (!icon)
        return false;
    images.addImage(itemId, icon, true);
    return true;
}

bool OxaUiCmd::addClassImage(unsigned int itemId, const wchar_t* className, OxaUiCmdMenuImages& images)
{
    if (!className)
        return false;
    OxaRxClassDecorator* decorator = OxaDecoratorManager::find(className);
    if (!decorator || !decorator->descFn())
        return false;
    return addClassImage(itemId, decorator->descFn()(), images);
}

void OxaUiCmd::eraseConvertedEntities(const KoDbObjectIdArray& ids)
{
    int skipped = 0;
    for (const KoDbObjectId& id : ids) {
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForWrite);
        Kova::ErrorStatus es = ent.openStatus();
        if (es == Kova::eOnLockedLayer) {
            ++skipped;
            continue;
        }
        if (es != Kova::eOk) {
            Oxa::rxErrorMsg(es);
            continue;
        }
        ent->erase();
    }
    if (skipped > 0)
        Oxa::koutPrintf(kCoreModule, kMsgEntitiesNotErased, std::to_wstring(skipped).c_str());
}

bool OxaUiCmd::removeMenuItem(CMenu* menu, unsigned int item, unsigned int flags)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    OxaUiCmdMgr* mgr = hub ? hub->cmdMgr() : nullptr;
    return mgr ? mgr->removeMenuItem(menu, item, flags, this) : false;
}
