#include "App/OxaUiCmdCourtesyMessages.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseUtils.h"
#include "OxaRmCString.h"
#include "Utils/OxaUiDlgWarning.h"
#include "Utils/OxauDialogs.h"
#include "Utils/OxauValueText.h"
#include "Utils/OxauVariables.h"
#include "ed/KoutPrintf.h"
#include "osx/OxaShowMeAgain.h"
#include "osx/OxaUiTaskDialog.h"

namespace {

constexpr const wchar_t* kTemplateFile = L"/OxaUiWindows;component/TaskDialogs.xaml";
// CMDACTIVE while a script runs.
constexpr int kCmdActiveScript = 4;
// The first drawing-file version that needs no warning.
constexpr int kCurrentFileVersion = 31;

OxaRmCString msg(unsigned int number) { return OxaRmCString(GetOxaCoreAppName(), number, true); }

// The answer to the question, default and preset Yes; status 3 with an answer.
int askShowAgain(unsigned int question, bool& answer)
{
    answer = true;
    const OxaRmCString text = msg(question);
    return Oxau::yesNoPromptDef(text.GetString(), answer, true);
}

void switchVersionWarnings(unsigned int question)
{
    bool show = true;
    if (askShowAgain(question, show) == 3)
        Oxau::setShowMeAgainVersionDialogs(show);
}

} // namespace

OxaUiCmdCourtesyMessages::~OxaUiCmdCourtesyMessages() = default;

void OxaUiCmdCourtesyMessages::registerCommandLineFunctions(KoEdCommandStack*, const wchar_t*)
{
    addCommand(L"OxaFileOpenMessage", 11522, &OxaUiCmdCourtesyMessages::cmdFileOpenMessage, 0);
    addCommand(L"OxaObjectCopyMessage", 11523, &OxaUiCmdCourtesyMessages::cmdObjectCopyMessage, 0);
    addCommand(L"OxaFileSaveMessage", 11927, &OxaUiCmdCourtesyMessages::cmdFileSaveMessage, 0);
}

void OxaUiCmdCourtesyMessages::cmdFileOpenMessage() { switchVersionWarnings(11718); }

void OxaUiCmdCourtesyMessages::cmdFileSaveMessage() { switchVersionWarnings(11928); }

void OxaUiCmdCourtesyMessages::cmdObjectCopyMessage()
{
    bool show = true;
    if (askShowAgain(11717, show) != 3)
        return;
    // The mixed-version warning keeps no switch on this platform: the record and its preview
    // answer nothing, so the answer goes nowhere.
    OxaShowMeAgain again(L"OxaUiBase.MixedVersion", msg(12108), msg(12107));
    again.setDialogPreview(kTemplateFile, L"OxaUiBase.MixedVersion");
}

void displaySavingToPreviousVersionMsg(int version)
{
    if (version >= kCurrentFileVersion)
        return;
    int cmdActive = 0;
    Oxau::getSysVar(L"CMDACTIVE", cmdActive);
    if (cmdActive & kCmdActiveScript) {
        // No dialog may wait for an answer while a script runs.
        Oxa::koutPrintf(GetOxaCoreAppName(), 11929);
        koutPrintf(L"\n");
        return;
    }
    OxaUiTaskDialog dialog(OxaRmCString(GetOxaCoreAppName()), Oxau::getAppMainWindow());
    dialog.setCallBack(&OxaUiDlgWarning::warningDialogHyperlinkCallback);
    dialog.loadFromFile(kTemplateFile, L"OxaUiBase.SavingToPreviousVersion", nullptr, 0, true);
}

bool ePackageInProgress() { return false; }
