#include "Utils/OxauDialogs.h"

#include "App/OxaCoreApp.h"
#include "KoResbuf.h"
#include "Prompt/OxaKeywordArray.h"
#include "Prompt/OxaUiPrKeyWord.h"
#include "Prompt/OxaUiPromptKeyWord.h"
#include "Utils/OxauValueText.h"
#include "ed/KoEdFileDialog.h"
#include "ed/KoEdFindFile.h"
#include "ed/KoutPrintf.h"
#include "osx/OxaResUiUtils.h"
#include "osx/OxaShowMeAgain.h"
#include "osx/OxaUiTaskDialog.h"
#include "win/CWnd.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Oxau {

namespace {

constexpr unsigned int kHelpContext = 15;

// Icons are asked for by resource number.
const wchar_t* iconNumber(std::uintptr_t number)
{
    return reinterpret_cast<const wchar_t*>(number);
}
const wchar_t* const kErrorIcon = iconNumber(65534);
const wchar_t* const kWarningIcon = iconNumber(65535);
const wchar_t* const kInformationIcon = iconNumber(65533);

// A button set (style flags AND 15) as the host's common buttons, with the ids of its first,
// second and third buttons.
struct ButtonSet {
    int commonButtons;
    int ids[3];
};

ButtonSet buttonSet(unsigned int flags)
{
    using D = VuHostTaskDialog;
    switch (flags & 15) {
    case 1:
        return {D::kOk | D::kCancel, {D::kIdOk, D::kIdCancel, D::kIdOk}};
    case 2: // abort, retry, ignore: the host has retry and cancel
    case 5:
        return {D::kRetry | D::kCancel, {D::kIdRetry, D::kIdCancel, D::kIdRetry}};
    case 3:
        return {D::kYes | D::kNo | D::kCancel, {D::kIdYes, D::kIdNo, D::kIdCancel}};
    case 4:
        return {D::kYes | D::kNo, {D::kIdYes, D::kIdNo, D::kIdYes}};
    default:
        return {D::kOk, {D::kIdOk, D::kIdOk, D::kIdOk}};
    }
}

const wchar_t* styleIcon(unsigned int flags)
{
    switch (flags & 240) {
    case 16:
        return kErrorIcon;
    case 48:
        return kWarningIcon;
    case 64:
        return kInformationIcon;
    default:
        return nullptr;
    }
}

int showStyled(CWnd* parent, const wchar_t* message, const wchar_t* title, unsigned int flags)
{
    OxaUiTaskDialog dlg(title ? OxaRmCString(title) : OxaRmCString(GetOxaCoreAppName()), parent);
    dlg.setFlags(8, true);
    const ButtonSet set = buttonSet(flags);
    dlg.setCommonButtons(set.commonButtons);
    // The host takes button ids: the default-button bits choose among the set's buttons.
    const unsigned int which = (flags >> 8) & 3;
    dlg.setDefaultButton(set.ids[which < 3 ? which : 0]);
    if (const wchar_t* icon = styleIcon(flags))
        dlg.setMainIcon(icon);
    dlg.setMainInstruction(message);
    if (title)
        dlg.setTitle(title);
    showDialogTexts({message});
    return dlg.showDialog();
}

int showBuilt(const OxaRmCString& title, const OxaRmCString& mainInstruction, const OxaRmCString& content,
              int commonButtons, int defaultButton, const wchar_t* icon)
{
    OxaUiTaskDialog dlg(OxaRmCString(GetOxaCoreAppName()), getAppMainWindow());
    dlg.setFlags(8, true);
    dlg.setTitle(title);
    dlg.setMainInstruction(mainInstruction);
    dlg.setContentText(content);
    dlg.setCommonButtons(commonButtons);
    if (defaultButton)
        dlg.setDefaultButton(defaultButton);
    if (icon)
        dlg.setMainIcon(icon);
    showDialogTexts({mainInstruction.GetString(), content.GetString()});
    return dlg.showDialog();
}

// Yes is entry 0, No entry 1.
void fillYesNo(OxaKeywordArray& a)
{
    a.append(11548u, L"Yes", 11544u);
    a.append(11547u, L"No", 11543u);
}

// 3 with the answer when the picked keyword is one of the array's, else 0.
int takeAnswer(int status, const OxaKeywordArray& a, const wchar_t* picked, bool& answer)
{
    int index = -1;
    if (status != 3 || !a.find(picked, index))
        return 0;
    answer = index == 0;
    return 3;
}

OxaRmCString trimmed(const wchar_t* message)
{
    OxaRmCString m(message);
    m.TrimRight();
    return m;
}

// The version warnings with their text messages.
const std::array<std::pair<const wchar_t*, unsigned int>, 5> kVersionDialogs{{
    {L"OxaUiBase.PreviousVersionOpen", 11944},
    {L"OxaUiBase.SavingToPreviousVersion", 11946},
    {L"OxaUiBase.PreviousVersionPartialOpen", 12067},
    {L"OxaUiBase.NewerVersionPartialOpen", 12073},
    {L"OxaUiBase.NewerVersionOpen", 11945},
}};

// The extension after the last "." that follows the last "\", " " or "/".
std::wstring extensionOf(const std::wstring& file)
{
    std::wstring ext;
    for (wchar_t c : file) {
        if (c == L'\\' || c == L' ' || c == L'/')
            ext.clear();
        else if (c == L'.')
            ext = L".";
        else if (!ext.empty())
            ext += c;
    }
    return ext;
}

bool equalsNoCase(const std::wstring& a, const wchar_t* b)
{
    return OxaRmCString(a).CompareNoCase(b) == 0;
}

} // namespace

// The platform's dialog drops every text it is given; the question is shown on the command
// line so that nobody answers buttons without knowing what they answer.
void showDialogTexts(std::initializer_list<const wchar_t*> texts)
{
    for (const wchar_t* t : texts)
        if (t && *t)
            koutPrintf(L"\n%s", t);
}

int taskDialog(const wchar_t* message, unsigned int flags)
{
    return showStyled(getAppMainWindow(), message, nullptr, flags);
}

int taskDialog(CWnd* parent, const wchar_t* message, unsigned int flags)
{
    return showStyled(parent ? parent : getAppMainWindow(), message, nullptr, flags);
}

int taskDialog(const wchar_t* message, const wchar_t* title, unsigned int flags)
{
    return showStyled(getAppMainWindow(), message, title, flags);
}

int taskDialog(void* parentHandle, const wchar_t* message, const wchar_t* title, unsigned int flags)
{
    CWnd* parent = parentHandle ? CWnd::FromHandle(static_cast<HWND>(parentHandle)) : getAppMainWindow();
    return showStyled(parent, message, title, flags);
}

int yesNoAlert(const wchar_t* message, unsigned int defaultButton)
{
    return taskDialog(message, defaultButton == VuHostTaskDialog::kIdYes ? 36u : 292u);
}

int yesNoCancelAlert(const wchar_t* message, unsigned int defaultButton)
{
    unsigned int flags = 35;
    if (defaultButton == VuHostTaskDialog::kIdNo)
        flags += 256;
    else if (defaultButton != VuHostTaskDialog::kIdYes)
        flags += 512;
    return taskDialog(message, flags);
}

int yesNoAlertDlg(const OxaRmCString& title, const OxaRmCString& mainInstruction, const OxaRmCString& content,
                  bool warning, int defaultButton)
{
    const bool known = defaultButton == VuHostTaskDialog::kIdYes || defaultButton == VuHostTaskDialog::kIdNo;
    return showBuilt(title, mainInstruction, content, VuHostTaskDialog::kYes | VuHostTaskDialog::kNo,
                     known ? defaultButton : 0, warning ? kWarningIcon : nullptr);
}

int alertDlg(const OxaRmCString& title, const OxaRmCString& mainInstruction, const OxaRmCString& content,
             bool warning)
{
    return showBuilt(title, mainInstruction, content, VuHostTaskDialog::kOk, VuHostTaskDialog::kIdOk,
                     warning ? kWarningIcon : kInformationIcon);
}

int yesNoPromptDef(const wchar_t* message, bool& answer, bool defaultIsYes)
{
    OxaKeywordArray a(GetOxaCoreAppName());
    fillYesNo(a);
    a.setAsDefault(defaultIsYes ? 0 : 1);
    OxaRmCString options, defGlobal, defOption, keywords;
    a.makeOptionsList(options, defGlobal, defOption, true);
    a.makeKeywordList(keywords);
    OxaRmCString prompt;
    prompt.Format(L"%s %s ", trimmed(message).GetString(), options.GetString());
    OxaUiPrKeyWordDef p(prompt, keywords, defGlobal, defOption);
    int status = p.go();
    return takeAnswer(status, a, p.keyWordPicked(), answer);
}

int yesNoPromptDef(const wchar_t* message, bool& answer)
{
    return yesNoPromptDef(message, answer, false);
}

int yesNoPromptDefEraseLayout(bool& answer)
{
    OxaRmCString message(GetOxaCoreAppName(), 11764, true);
    return yesNoPromptDef(message, answer, false);
}

int yesNoPrompt(const wchar_t* message, bool& answer)
{
    OxaKeywordArray a(GetOxaCoreAppName());
    fillYesNo(a);
    OxaRmCString options, keywords;
    a.makeOptionsList(options);
    a.makeKeywordList(keywords);
    OxaRmCString prompt;
    prompt.Format(L"%s %s", trimmed(message).GetString(), options.GetString());
    OxaUiPromptKeyWord p(prompt, keywords);
    int status = p.getKeyWord();
    return takeAnswer(status, a, p.keyWordPicked(), answer);
}

void setShowMeAgainDialog(const OxaRmCString& dialogId, int)
{
    for (const auto& [id, text] : kVersionDialogs) {
        if (dialogId == id) {
            OxaShowMeAgain again(dialogId, OxaRmCString(GetOxaCoreAppName(), 12058, true),
                                 OxaRmCString(GetOxaCoreAppName(), text, true));
            again.setDialogPreview(dialogId, L"/OxaUiWindows;component/TaskDialogs.xaml");
            return;
        }
    }
}

void setShowMeAgainVersionDialogs(bool show)
{
    const wchar_t* const order[] = {
        L"OxaUiBase.SavingToPreviousVersion", L"OxaUiBase.PreviousVersionPartialOpen",
        L"OxaUiBase.PreviousVersionOpen",     L"OxaUiBase.NewerVersionPartialOpen",
        L"OxaUiBase.NewerVersionOpen",
    };
    for (const wchar_t* id : order)
        setShowMeAgainDialog(id, show ? 0 : 1);
}

int showHelp(const wchar_t* helpFile, unsigned int command, unsigned int context, const wchar_t* topic)
{
    if (helpFile && equalsNoCase(extensionOf(helpFile), L".chm")) {
        std::vector<wchar_t> found(512, L'\0');
        if (koedFindFile(helpFile, found.data(), found.size()) == KoRes::kNorm) {
            // A compiled help file opens by context number only in its own viewer.
            if (command == kHelpContext)
                return 0;
            return koedHelp(helpFile, topic, 0);
        }
    }
    OxaRmCString shown;
    if (command == kHelpContext) {
        shown = OxaResUiUtils::getHelpTopicContextId(context);
    } else {
        shown = OxaRmCString(topic);
        int htm = shown.Find(L".htm");
        if (htm >= 0)
            shown = shown.Left(htm);
    }
    return koedHelp(nullptr, shown, 0);
}

void showHtmlHelpTopic(const wchar_t* topic)
{
    OxaRmCString shown(topic);
    int sep = shown.Find(L"::/");
    if (sep >= 0)
        shown = shown.Mid(sep + 3);
    koedHelp(nullptr, shown, 0);
}

int launchURL(const wchar_t*, int)
{
    return 0;
}

OxaRmCString composeToolTipUriString(const wchar_t* name, bool flag)
{
    if (!name)
        return OxaRmCString();
    return OxaResUiUtils::composeToolTipUriString(name, flag);
}

OxaRmCString composeToolTipUriString(unsigned int number, bool flag)
{
    return OxaResUiUtils::composeToolTipUriString(number, flag);
}

} // namespace Oxau
