// The module follows the host's constraint commands: while one runs, the product's objects take
// part in its part picks (the adding context is prepared, the input-context reactor and the
// selection callback are attached and TAB presses are counted). One reactor per host command;
// the command-stack reactor attaches them as the host adds its commands.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaRmCString.h"
#include "ed/KoEdCommandStack.h"

class OXACORE_EXPORT OxaCommandReactorConstraintBase : public KoEdCommandReactor {
    OXACORE_RX_DECLARE(OxaCommandReactorConstraintBase);

    void commandWillStart(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;
    void commandEnded(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;
    // A command that is cancelled or fails ends as well: nothing it attached may stay.
    void commandCancelled(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;
    void commandFailed(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;
    virtual const OxaRmCString& commandGlobalName() const = 0;
    // Attaches to the command when it is this reactor's own (names compared ignoring case).
    virtual void registerCommandReactor(KoEdCommand* cmd);
    // Detaches from the commands of this reactor's name on the host's command stack.
    virtual void unRegisterCommandReactor();
};

class OXACORE_EXPORT OxaCommandReactorGeomConstraint : public OxaCommandReactorConstraintBase {
    OXACORE_RX_DECLARE(OxaCommandReactorGeomConstraint);
    void commandWillStart(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;
    const OxaRmCString& commandGlobalName() const override;
};

class OXACORE_EXPORT OxaCommandReactorDimConstraint : public OxaCommandReactorConstraintBase {
    OXACORE_RX_DECLARE(OxaCommandReactorDimConstraint);
    void commandWillStart(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;
    const OxaRmCString& commandGlobalName() const override;
};

class OXACORE_EXPORT OxaCommandReactorAutoConstraint : public OxaCommandReactorConstraintBase {
    OXACORE_RX_DECLARE(OxaCommandReactorAutoConstraint);
    void commandWillStart(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;
    const OxaRmCString& commandGlobalName() const override;
};

// One class per host command of one constraint: only its name differs from its kind's.
#define OXA_CONSTRAINT_COMMAND_REACTOR(Kind, Name)                                                           \
    class OXACORE_EXPORT OxaCommandReactor##Kind##Name : public OxaCommandReactor##Kind {                    \
        OXACORE_RX_DECLARE(OxaCommandReactor##Kind##Name);                                                   \
        const OxaRmCString& commandGlobalName() const override;                                              \
    };

OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, Horizontal)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, Vertical)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, Perpendicular)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, Tangent)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, Parallel)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, Smooth)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, Coincident)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, Collinear)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, Concentric)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, Symmetric)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, Equal)
OXA_CONSTRAINT_COMMAND_REACTOR(GeomConstraint, Fix)
OXA_CONSTRAINT_COMMAND_REACTOR(DimConstraint, Linear)
OXA_CONSTRAINT_COMMAND_REACTOR(DimConstraint, Aligned)
OXA_CONSTRAINT_COMMAND_REACTOR(DimConstraint, Horizontal)
OXA_CONSTRAINT_COMMAND_REACTOR(DimConstraint, Vertical)
OXA_CONSTRAINT_COMMAND_REACTOR(DimConstraint, Angular)
OXA_CONSTRAINT_COMMAND_REACTOR(DimConstraint, Radius)
OXA_CONSTRAINT_COMMAND_REACTOR(DimConstraint, Diameter)

#undef OXA_CONSTRAINT_COMMAND_REACTOR

OXACORE_EXPORT void registerConstraintsCommandReactors(KoEdCommand* cmd);
OXACORE_EXPORT void unRegisterConstraintsCommandReactors();

class OXACORE_EXPORT OxaCoreConstraintCommandStackReactor : public KoEdCommandStackReactor {
    OXACORE_RX_DECLARE(OxaCoreConstraintCommandStackReactor);

    // Also offers the commands already on the stack to the constraint reactors: the host's
    // own commands are there before the module loads.
    static void registerOxaCoreCommandStackReactor();
    static void unRegisterOxaCoreCommandStackReactor();

    void commandAdded(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;
    void commandWillStart(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;
    void commandEnded(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;
};
