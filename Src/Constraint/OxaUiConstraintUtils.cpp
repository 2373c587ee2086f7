#include "Constraint/OxaUiConstraintUtils.h"

#include "App/OxaCoreApp.h"
#include "App/OxaCoreRxClass.h"
#include "Constraint/OxaConstraintAddingContext.h"
#include "OxaAppEditorServices.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaConstraintUtils.h"
#include "OxaDbEntity.h"
#include "Utils/OxauDialogs.h"
#include "Utils/OxauVariables.h"
#include "ap/KoApApp.h"
#include "assoc/KoDbAssocManager.h"
#include "ed/KoEdCommandStack.h"
#include "osx/OxaUiTaskDialog.h"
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
    void beginActionEvaluation(KoDbAssocAction*) override {}
    void endActionEvaluation(KoDbAssocAction*) override
    {
        OxaBaseServices* hub = OxaBaseServices::service();
        OxaAppEditorServices* editor = hub ? hub->editorServices() : nullptr;
        if (!editor || editor->commandActive() == 0)
            OxaConstraintAddingContext::clearTemporaryConstraint();
    }
    void setActionEvaluationErrorStatus(KoDbAssocAction*, Kova::ErrorStatus, KoDbObject*, void*) override {}
    void beginActionEvaluationUsingObject(KoDbAssocAction*, KoDbObject*, bool, bool, KoDbObject*&) override {}
    void endActionEvaluationUsingObject(KoDbAssocAction*, KoDbObject*) override {}
    bool cancelActionEvaluation() override { return false; }
};

OxaDbAssocTemporaryConstraintRemover tempConstraintRemover;

// The extension this module attached: classes do not own their extensions, so it is freed
// here even when its class went with an ended host.
KoRxObject* gAttachedPE = nullptr;

bool s_bAgreeToAutoDisableInferConstraint = true;
bool s_old_constraint_infer_enabled = false;

// The commands that set the variable themselves.
bool leftAlone(KoEdCommand* cmd)
{
    if (!cmd)
        return false;
    const OxaRmCString name(cmd->globalName());
    for (const wchar_t* own : {L"SETVAR", L"CONSTRAINTINFER", L"CONSTRAINTSETTINGS", L"+CONSTRAINTSETTINGS"})
        if (name.CompareNoCase(own) == 0)
            return true;
    return false;
}

bool taskDialogHyperlinkCallback(IVuHostActiveTaskDialog*, VuHostTaskDialogEventArgs* args, std::int64_t)
{
    if (!args || args->getNotification() != 3)
        return false;
    Oxau::showHtmlHelpTopic(args->getHyperLink());
    return true;
}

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

bool OxaUiConstraintUtils::OxaDbEntityConstrBarVisibilityPE::isConstrBarVisible(const KoGeomConstraint* constraint)
{
    return OxaConstraintUtils::isOxaDbEntityConstrBarVisible(constraint);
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

bool OxaUiConstraintUtils::isConstraintInferringEnabled()
{
    int value = 0;
    Oxau::getSysVar(L"CONSTRAINTINFER", value);
    return value != 0;
}

void OxaUiConstraintUtils::disableConstraintInferring(KoEdCommand* cmd, bool agree)
{
    if (leftAlone(cmd))
        return;
    if (agree)
        s_bAgreeToAutoDisableInferConstraint = true;
    s_old_constraint_infer_enabled = isConstraintInferringEnabled();
    if (s_old_constraint_infer_enabled && s_bAgreeToAutoDisableInferConstraint)
        Oxau::setSysVar(L"CONSTRAINTINFER", 0);
}

void OxaUiConstraintUtils::enableConstraintInferring(KoEdCommand* cmd)
{
    if (leftAlone(cmd))
        return;
    if (!isConstraintInferringEnabled())
        Oxau::setSysVar(L"CONSTRAINTINFER", 1);
}

void OxaUiConstraintUtils::restoreConstraintInferring(KoEdCommand* cmd)
{
    if (leftAlone(cmd))
        return;
    // What the disable recorded serves one restore: a second one must not switch inference on
    // against the user's later choice.
    const bool wasOn = s_old_constraint_infer_enabled;
    s_old_constraint_infer_enabled = false;
    if (wasOn && !isConstraintInferringEnabled())
        enableConstraintInferring(cmd);
}

void OxaUiConstraintUtils::promptConstraintInferringDisabledInZEB()
{
    if (!(Oxa::isZEB() || Oxa::isQRM()) || !isConstraintInferringEnabled())
        return;
    OxaUiTaskDialog dialog(OxaRmCString(GetOxaCoreAppName()), KovaGetCurrentDwgView());
    dialog.setCallBack(&taskDialogHyperlinkCallback);
    dialog.loadFromFile(L"/OxaUiWindows;component/TaskDialogs.xaml", L"OxaUiBase.Constraint.ConstraintInferAlert",
                        nullptr, 0, true);
    // The alert's only button is OK and loadFromFile reports only whether it was shown:
    // nobody declines, so commands may go on switching inference off.
    s_bAgreeToAutoDisableInferConstraint = true;
}
