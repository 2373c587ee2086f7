#include "Isolation/OxaIsolationCommandReactor.h"

#include "App/OxaCoreApp.h"
#include "App/OxaCoreDll.h"
#include "Isolation/OxaIsolateObjectsUtils.h"
#include "KoText.h"
#include "OxaRxClassDecorator.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbHostApplicationServices.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"
#include "rx/KoRxSystem.h"

OXACORE_RX_DEFINE(OxaIsolationCommandReactorBase, KoEdCommandReactor, nullptr)
OXACORE_RX_DEFINE(OxaIsolateCommandReactor, OxaIsolationCommandReactorBase, nullptr)
OXACORE_RX_DEFINE(OxaHideCommandReactor, OxaIsolationCommandReactorBase, nullptr)
OXACORE_RX_DEFINE(OxaUnIsolateCommandReactor, OxaIsolationCommandReactorBase, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaIsolationCommandReactorBase(
    L"OxaIsolationCommandReactorBase", L"KoEdCommandReactor", &OxaIsolationCommandReactorBase::rxInit,
    &OxaIsolationCommandReactorBase::desc, &_hdllInstance, -1, -1);
OxaRxClassDecorator gOxaDecoratorOxaIsolateCommandReactor(L"OxaIsolateCommandReactor",
                                                          L"OxaIsolationCommandReactorBase",
                                                          &OxaIsolateCommandReactor::rxInit,
                                                          &OxaIsolateCommandReactor::desc, &_hdllInstance, -1, -1);
OxaRxClassDecorator gOxaDecoratorOxaHideCommandReactor(L"OxaHideCommandReactor", L"OxaIsolationCommandReactorBase",
                                                       &OxaHideCommandReactor::rxInit, &OxaHideCommandReactor::desc,
                                                       &_hdllInstance, -1, -1);
OxaRxClassDecorator gOxaDecoratorOxaUnIsolateCommandReactor(
    L"OxaUnIsolateCommandReactor", L"OxaIsolationCommandReactorBase", &OxaUnIsolateCommandReactor::rxInit,
    &OxaUnIsolateCommandReactor::desc, &_hdllInstance, -1, -1);

namespace {

OxaIsolateCommandReactor isolateCommandReactor;
OxaHideCommandReactor hideCommandReactor;
OxaUnIsolateCommandReactor unIsolateCommandReactor;

struct Watched {
    const wchar_t* hostCommand;
    OxaIsolationCommandReactorBase* reactor;
};

const Watched kWatched[] = {
    {L"ISOLATEOBJECTS", &isolateCommandReactor},
    {L"HIDEOBJECTS", &hideCommandReactor},
    {L"UNISOLATEOBJECTS", &unIsolateCommandReactor},
};

KoEdCommand* hostCommand(const wchar_t* name)
{
    KoRxDictionary* reg = korxSysRegistry();
    KoEdCommandStack* stack = reg ? KoEdCommandStack::cast(reg->at(KOVA_REGISTERED_COMMANDS)) : nullptr;
    return stack ? stack->lookupGlobalCmd(name) : nullptr;
}

} // namespace

void OxaIsolationCommandReactorBase::registerCommandReactor(KoEdCommand* cmd)
{
    if (cmd && kohost::equalsNoCase(cmd->globalName(), commandGlobalName()))
        cmd->addReactor(this);
}

void OxaIsolationCommandReactorBase::unRegisterCommandReactor(KoEdCommand* cmd)
{
    if (cmd && kohost::equalsNoCase(cmd->globalName(), commandGlobalName()))
        cmd->removeReactor(this);
}

void OxaIsolationCommandReactorBase::commandWillStart(KoEdCommand*, KoEdCommandEventArgs*)
{
    kods_name ss = {0, 0};
    if (OxaIsolateObjectsUtils::getPickFirstSet(ss))
        koedSSSetFirst(ss, ss);
}

void OxaIsolationCommandReactorBase::commandEnded(KoEdCommand*, KoEdCommandEventArgs*)
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    OxaCoreApp* app = GetOxaCoreApp();
    Oxau::setRxVariable(L"OXAOBJECTISOLATEMODE", OxaIsolateObjectsUtils::hasHiddenObjects(db) ? 1 : 0,
                        app ? app->kovaAppPtr() : nullptr);
    // The host command has used the kept selection: it is released, not only forgotten.
    kods_name ss = {0, 0};
    if (OxaIsolateObjectsUtils::getPickFirstSet(ss))
        koedSSFree(ss);
    const kods_name none = {0, 0};
    OxaIsolateObjectsUtils::setPickFirstSet(none);
}

void registerIsolationCommandReactors()
{
    for (const Watched& w : kWatched)
        w.reactor->registerCommandReactor(hostCommand(w.hostCommand));
}

void unRegisterIsolationCommandReactors()
{
    for (const Watched& w : kWatched)
        w.reactor->unRegisterCommandReactor(hostCommand(w.hostCommand));
}
