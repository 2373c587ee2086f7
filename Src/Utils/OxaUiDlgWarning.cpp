/*
 * Builds a task dialog from the stored texts and buttons, shows it, and turns the button pressed
 * into an answer. The constructors only fill in members; the public show methods all end in show,
 * which assembles a new dialog on each call. showWarning reduces the result to yes or no, while
 * showNoCommonCommandWarning passes the button id through. A footer must be set before showing,
 * because its text decides whether hyperlinks and their callback are enabled.
 */
#include "Utils/OxaUiDlgWarning.h"

#include "App/OxaCoreApp.h"
#include "OxaRegistryAccess.h"
#include "Utils/OxauDialogs.h"
#include "Utils/OxauValueText.h"
#include "db/KoDbHostApplicationServices.h"
#include "osx/OxaUiTaskDialog.h"

#include <cstdint>

namespace {

// The host's warning icon, asked for by resource number.
const wchar_t* const kWarningIcon = reinterpret_cast<const wchar_t*>(std::uintptr_t{65535});

// Task-dialog flags: hyperlinks in the footer, custom buttons as push buttons, cancellable.
constexpr int kEnableHyperlinks = 1;
constexpr int kAllowCancel = 8;
constexpr int kUseCommandLinks = 16;

OxaRmCString message(unsigned int number)
{
    return OxaRmCString(GetOxaCoreAppName(), number, true);
}

OxaRmCString withoutLeadingBlank(const OxaRmCString& text)
{
    // Drops one leading space or control character at most: a text starting with two spaces keeps
    // the second.
    if (!text.IsEmpty() && static_cast<unsigned int>(text.GetAt(0)) <= 32)
        return text.Mid(1);
    return text;
}

int commonButtonsOf(OxaUiDlgWarning::Button_Type type)
{
    using D = VuHostTaskDialog;
    switch (type) {
    case OxaUiDlgWarning::kOkButton:
        return D::kOk;
    case OxaUiDlgWarning::kYesNoButtons:
        return D::kYes | D::kNo;
    case OxaUiDlgWarning::kCloseButton:
        return D::kClose;
    case OxaUiDlgWarning::kNoButtons:
        return 0;
    // kCancelButton has no case of its own and lands here together with unknown values.
    default:
        return D::kCancel;
    }
}

} // namespace

OxaUiDlgWarning::OxaUiDlgWarning(const OxaRmCString& taskId, const OxaRmCString& title,
                                 const OxaRmCString& mainInstruction, const OxaRmCString& content,
                                 Button_Type buttonType, CWnd* parent)
    : m_taskId(taskId), m_title(title), m_mainInstruction(withoutLeadingBlank(mainInstruction)),
      m_content(content), m_parent(parent), m_buttonType(buttonType)
{
}

OxaUiDlgWarning::OxaUiDlgWarning(const OxaRmCString& taskId, const OxaRmCString& title,
                                 const OxaRmCString& mainInstruction, Button_Type buttonType, CWnd* parent)
    : OxaUiDlgWarning(taskId, title, mainInstruction, OxaRmCString(), buttonType, parent)
{
}

OxaUiDlgWarning::OxaUiDlgWarning(const OxaRmCString& taskId, const OxaRmCString& title,
                                 const OxaRmCString& mainInstruction, const OxaRmCString& content,
                                 const OxaRmCString& verificationText, const CustomButtons& customButtons,
                                 Button_Type buttonType, CWnd* parent)
    : m_taskId(taskId), m_title(title), m_mainInstruction(withoutLeadingBlank(mainInstruction)),
      m_content(content), m_verificationText(verificationText), m_parent(parent),
      m_customButtons(customButtons), m_buttonType(buttonType)
{
}

OxaUiDlgWarning::OxaUiDlgWarning(const OxaRmCString& taskId, const OxaRmCString& title,
                                 const OxaRmCString& mainInstruction, const OxaRmCString& verificationText,
                                 const CustomButtons& customButtons, Button_Type buttonType, CWnd* parent)
    : OxaUiDlgWarning(taskId, title, mainInstruction, OxaRmCString(), verificationText, customButtons,
                      buttonType, parent)
{
}

OxaUiDlgWarning::~OxaUiDlgWarning() = default;

int OxaUiDlgWarning::show()
{
    // Loaded on the first show and kept for later ones.
    if (m_category.IsEmpty())
        m_category = message(12055);
    OxaUiTaskDialog dlg(OxaRmCString(GetOxaCoreAppName()), Oxau::getAppMainWindow());
    // Without common buttons the dialog gets no verification text, even if one was given to the
    // constructor; otherwise an empty text is replaced by the module's own message.
    if (m_buttonType != kNoButtons)
        dlg.setVerificationText(m_verificationText.IsEmpty() ? message(12056) : m_verificationText);
    dlg.setMainInstruction(m_mainInstruction);
    dlg.setId(m_taskId);
    dlg.setApplicationAndCategory(appName(), m_category);
    // The cancel flag is set only when there are no custom buttons. With a footer the final value
    // is 8 + 1 = 9 without custom buttons and 16 + 1 = 17 with them.
    int flags = m_customButtons.empty() ? kAllowCancel : kUseCommandLinks;
    if (!m_content.IsEmpty())
        dlg.setContentText(m_content);
    dlg.setTitle(m_title);
    if (!m_footer.IsEmpty()) {
        dlg.setFooterText(m_footer);
        flags |= kEnableHyperlinks;
        dlg.setCallBack(&OxaUiDlgWarning::warningDialogHyperlinkCallback);
    }
    dlg.setFlags(flags, true);
    // Zero, from kNoButtons, skips the call, so only the custom buttons are added.
    if (const int common = commonButtonsOf(m_buttonType))
        dlg.setCommonButtons(common);
    // The map hands over the buttons in ascending id order, whatever order the caller added them
    // in.
    for (const auto& [id, caption] : m_customButtons)
        dlg.addButton(static_cast<int>(id), caption, nullptr);
    if (m_warningIcon)
        dlg.setMainIcon(kWarningIcon);
    // The fallback is stored, so later shows of this object use the same parent.
    if (!m_parent)
        m_parent = Oxau::getAppMainWindow();
    if (m_parent)
        dlg.setParent(m_parent);
    // The platform's dialog drops its texts: the user reads them on the command line.
    Oxau::showDialogTexts({m_mainInstruction.GetString(), m_content.GetString(), m_footer.GetString()});
    return dlg.showDialog();
}

// For every type but kOkButton, Yes or Close confirms. A custom button therefore counts as
// confirming only if its id equals one of those two, and a dialog with just a Cancel button
// answers false.
bool OxaUiDlgWarning::showWarning()
{
    const int result = show();
    if (m_buttonType == kOkButton)
        return result == VuHostTaskDialog::kIdOk;
    return result == VuHostTaskDialog::kIdYes || result == VuHostTaskDialog::kIdClose;
}

bool OxaUiDlgWarning::showCommandWarning()
{
    return showWarning();
}

// Meant for custom buttons, whose ids only the caller can interpret.
int OxaUiDlgWarning::showNoCommonCommandWarning()
{
    return show();
}

OxaRmCString OxaUiDlgWarning::appName() const
{
    const KoDbHostApplicationServices* services = kodbHostApplicationServices();
    const wchar_t* key = services ? services->getMachineRegistryProductRootKey() : nullptr;
    // A missing or empty product key ends here, and a key that does not open ends below; both give
    // an empty name, which show passes on as it is.
    if (!key || !*key)
        return OxaRmCString();
    OxaRegistryAccess product(HKEY_LOCAL_MACHINE, key);
    if (!product.Open())
        return OxaRmCString();
    return product.GetString(L"ProductName");
}

// Static because the dialog is given a plain function pointer; it needs nothing from the warning
// object. Other notifications return false, and only a clicked link is reported as handled.
bool OxaUiDlgWarning::warningDialogHyperlinkCallback(IVuHostActiveTaskDialog*,
                                                     VuHostTaskDialogEventArgs* args, std::int64_t)
{
    if (!args || args->getNotification() != VuHostTaskDialogEventArgs::kHyperlinkClicked)
        return false;
    Oxau::showHtmlHelpTopic(args->getHyperLink());
    return true;
}
