// Module-wide pieces of the constraint support on the product's objects: the protocol
// extension that decides whether a constraint bar is shown, and the evaluation callback that
// removes temporary constraints. Registered while the application runs.
#pragma once

#include "App/OxaCoreExport.h"
#include "ed/KoEdConstrBarVisibilityPE.h"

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
};
