// Reactors on the host's isolation commands: when one starts, the selection an isolation
// command of the module kept becomes its pick-first set; when it ends, the host variable
// OXAOBJECTISOLATEMODE tells whether the drawing now has hidden objects.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "ed/KoEdCommandStack.h"

class OXACORE_EXPORT OxaIsolationCommandReactorBase : public KoEdCommandReactor {
    OXACORE_RX_DECLARE(OxaIsolationCommandReactorBase);

    void commandWillStart(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;
    void commandEnded(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;
    // The host command the reactor follows.
    virtual const wchar_t* commandGlobalName() const = 0;
    // Attach to or leave the command, when it is the one the reactor follows.
    virtual void registerCommandReactor(KoEdCommand* cmd);
    virtual void unRegisterCommandReactor(KoEdCommand* cmd);
};

class OXACORE_EXPORT OxaIsolateCommandReactor : public OxaIsolationCommandReactorBase {
    OXACORE_RX_DECLARE(OxaIsolateCommandReactor);
    const wchar_t* commandGlobalName() const override { return L"IsolateObjects"; }
};

class OXACORE_EXPORT OxaHideCommandReactor : public OxaIsolationCommandReactorBase {
    OXACORE_RX_DECLARE(OxaHideCommandReactor);
    const wchar_t* commandGlobalName() const override { return L"HideObjects"; }
};

class OXACORE_EXPORT OxaUnIsolateCommandReactor : public OxaIsolationCommandReactorBase {
    OXACORE_RX_DECLARE(OxaUnIsolateCommandReactor);
    const wchar_t* commandGlobalName() const override { return L"UnIsolateObjects"; }
};

extern "C" OXACORE_EXPORT void registerIsolationCommandReactors();
extern "C" OXACORE_EXPORT void unRegisterIsolationCommandReactors();
