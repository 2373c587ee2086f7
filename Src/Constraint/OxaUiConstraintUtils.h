// Module-wide pieces of the constraint support on the product's objects: the protocol
// extension that decides whether a constraint bar is shown, the evaluation callback that
// removes temporary constraints, and switching constraint inference off and on again on
// behalf of a command.
#pragma once

#include "App/OxaCoreExport.h"
#include "ed/KoEdConstrBarVisibilityPE.h"

class KoEdCommand;

class OXACORE_EXPORT OxaUiConstraintUtils {
public:
    class OXACORE_EXPORT OxaDbEntityConstrBarVisibilityPE : public koedConstrBarVisibilityPE {
    public:
        static KoRxClass* desc();
        static void rxInit();
        KoRxClass* isA() const override;
        bool isConstrBarVisible(const KoGeomConstraint* constraint) override;
    };

    static void registerOxaDbEntityConstrBarVisibilityPE();
    static void unRegisterOxaDbEntityConstrBarVisibilityPE();
    static void registerTemporaryConstraintRemover();
    static void unRegisterTemporaryConstraintRemover();

    // CONSTRAINTINFER is not 0.
    static bool isConstraintInferringEnabled();
    // The commands that set the variable themselves are left alone. Disabling records the
    // state for the next restore, which then forgets it.
    static void disableConstraintInferring(KoEdCommand* cmd, bool agree);
    static void enableConstraintInferring(KoEdCommand* cmd);
    static void restoreConstraintInferring(KoEdCommand* cmd);
    // While inference is on, tells the user that commands may switch it off.
    static void promptConstraintInferringDisabledInZEB();
};
