#include "Cmd/OxaUiCmd.h"

#include "App/OxaAppHul.h"
#include "App/OxaCoreServices.h"
#include "Cmd/OxaUiCmdMgr.h"
#include "OxaBaseUtils.h"
#include "ap/KoApHostDialog.h"
#include "db/KoDbEntity.h"
#include "db/KoDbObjectPointer.h"
#include "rx/KoRxSystem.h"

#include <algorithm>
#include <string>

namespace {

constexpr const wchar_t* kCoreModule = L"OxaCore70";
constexpr unsigned int kMsgCommandRefused = 11699;
constexpr unsigned int kMsgEntitiesNotErased = 11731;

KoEdCommandStack* registeredCommands()
{
    KoRxDictionary* reg = korxSysRegistry();
    return reg ? KoEdCommandStack::cast(reg->at(KOVA_REGISTERED_COMMANDS)) : nullptr;
}

void reportRefusal(const wchar_t* globalName, Kova::ErrorStatus es)
{
    Oxa::koutPrintf(kCoreModule, kMsgCommandRefused, globalName);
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
        if (es == Kova::eOk)
            info.setRegistered(false);
        else
            reportRefusal(info.globalName(), es);
    }
}

// ---- services for command code ----

OxaRmCString OxaUiCmd::getString(unsigned int number) const { return OxaRmCString(resourceModule(), number); }

bool OxaUiCmd::isCmdIdFromAnnotationScalingMenu(unsigned int itemId) { return itemId >= 12043 && itemId < 12047; }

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
