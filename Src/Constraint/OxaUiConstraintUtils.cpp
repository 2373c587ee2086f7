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

// The extension this module attached: classes do not own their extensions, so it is freed
// here even when its class went with an ended host.
KoRxObject* gAttachedPE = nullptr;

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
    KoRxObject* pe = new OxaDbEntityConstrBarVisibilityPE();
    KoRxObject* replaced = OxaDbEntity::desc()->addX(koedConstrBarVisibilityPE::desc(), pe);
    if (replaced != gAttachedPE)
        delete replaced;
    delete gAttachedPE;
    gAttachedPE = pe;
}

void OxaUiConstraintUtils::unRegisterOxaDbEntityConstrBarVisibilityPE()
{
    KoRxObject* removed = OxaDbEntity::desc()->delX(koedConstrBarVisibilityPE::desc());
    if (removed != gAttachedPE)
        delete removed;
    delete gAttachedPE;
    gAttachedPE = nullptr;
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
