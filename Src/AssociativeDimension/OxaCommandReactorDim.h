// Follows the host's dimension-adding commands for the sibling modules, which attach it to
// those commands: while one runs, the document's associative-dimension context knows it, TAB
// held offers the conceptual curves of the product's objects, and the dimension adding point
// monitor draws them.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "Constraint/OxaDocInputAttachment.h"
#include "ed/KoEdCommandStack.h"

class OxaDimAddingPointMonitor;

class OXACORE_EXPORT OxaCommandReactorDim : public KoEdCommandReactor {
    OXACORE_RX_DECLARE(OxaCommandReactorDim);

    OxaCommandReactorDim();
    ~OxaCommandReactorDim() override;
    OxaCommandReactorDim(const OxaCommandReactorDim&) = delete;
    OxaCommandReactorDim& operator=(const OxaCommandReactorDim&) = delete;

    static OxaCommandReactorDim* commandReactorDim();

    void commandWillStart(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;
    void commandEnded(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;
    // A command that is cancelled or fails ends as well: nothing it attached may stay.
    void commandCancelled(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;
    void commandFailed(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;
    virtual void registerCommandReactor(KoEdCommand* cmd);
    virtual void unRegisterCommandReactor(KoEdCommand* cmd);

    // The eleven dimension-adding commands, names compared ignoring case.
    static bool isDimAddCommand(KoEdCommand* cmd);
    OxaDimAddingPointMonitor* pointMonitor();

private:
    OxaDimAddingPointMonitor* m_monitor = nullptr;
    OxaDocInputAttachment m_attached;
};
