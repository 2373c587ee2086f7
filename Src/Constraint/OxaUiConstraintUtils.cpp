#include "Constraint/OxaUiConstraintUtils.h"

#include "App/OxaCoreRxClass.h"
#include "OxaDbEntity.h"
#include "assoc/KoDbAssocManager.h"
#include "rx/KoRxSystem.h"

namespace {

OxaCore::RxClassCache gPeClass;

KoRxObject* makeOxaDbEntityConstrBarVisibilityPE()
{
    return new OxaUiConstraintUtils::OxaDbEntityConstrBarVisibilityPE();
}

// Temporary constraints live while their command runs; an evaluation outside a command
// removes them.
class OxaDbAssocTemporaryConstraintRemover : public KoDbAssocEvaluationCallback {
public:
    bool cancelActionEvaluation() override { return false; }
};

OxaDbAssocTemporaryConstraintRemover tempConstraintRemover;

} // namespace

KoRxClass* OxaUiConstraintUtils::OxaDbEntityConstrBarVisibilityPE::desc()
{
    return OxaCore::rxDesc(gPeClass, L"OxaDbEntityConstrBarVisibilityPE");
}

void OxaUiConstraintUtils::OxaDbEntityConstrBarVisibilityPE::rxInit()
{
    OxaCore::rxInit(gPeClass, L"OxaDbEntityConstrBarVisibilityPE", L"koedConstrBarVisibilityPE",
                    &makeOxaDbEntityConstrBarVisibilityPE);
}

KoRxClass* OxaUiConstraintUtils::OxaDbEntityConstrBarVisibilityPE::isA() const
{
    return desc();
}

bool OxaUiConstraintUtils::OxaDbEntityConstrBarVisibilityPE::isConstrBarVisible(const KoGeomConstraint*)
{
    return true;
}

void OxaUiConstraintUtils::registerOxaDbEntityConstrBarVisibilityPE()
{
    OxaDbEntityConstrBarVisibilityPE::rxInit();
    // A replaced extension is ours from an earlier registration.
    delete OxaDbEntity::desc()->addX(koedConstrBarVisibilityPE::desc(), new OxaDbEntityConstrBarVisibilityPE());
}

void OxaUiConstraintUtils::unRegisterOxaDbEntityConstrBarVisibilityPE()
{
    delete OxaDbEntity::desc()->delX(koedConstrBarVisibilityPE::desc());
    // The class makes its objects with this module's code: it goes with the extension.
    if (KoRxClass* cls = OxaDbEntityConstrBarVisibilityPE::desc())
        deleteKoRxClass(cls);
}

void OxaUiConstraintUtils::registerTemporaryConstraintRemover()
{
    KoDbAssocManager::addGlobalEvaluationCallback(&tempConstraintRemover, 0);
}

void OxaUiConstraintUtils::unRegisterTemporaryConstraintRemover()
{
    KoDbAssocManager::removeGlobalEvaluationCallback(&tempConstraintRemover);
}
