// A warning shown as a task dialog that the user may silence: sibling modules show their
// warnings through it (by way of the editor services) and act on whether the user confirmed.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"

#include <cstdint>
#include <map>

class CWnd;
class IVuHostActiveTaskDialog;
class VuHostTaskDialogEventArgs;

class OXACORE_EXPORT OxaUiDlgWarning {
public:
    // The common buttons of the dialog and the answer that confirms. Any value not named here
    // shows a Cancel button.
    enum Button_Type : std::int32_t {
        kNoButtons = -1, // only custom buttons, no check box; yes (6) or close (8) confirms
        kOkButton = 0,   // OK confirms
        kYesNoButtons = 1,
        kCloseButton = 2,
        kCancelButton = 3,
    };
    using CustomButtons = std::map<unsigned int, OxaRmCString>;

    OxaUiDlgWarning(const OxaRmCString& taskId, const OxaRmCString& title,
                    const OxaRmCString& mainInstruction, const OxaRmCString& content, Button_Type buttonType,
                    CWnd* parent = nullptr);
    OxaUiDlgWarning(const OxaRmCString& taskId, const OxaRmCString& title,
                    const OxaRmCString& mainInstruction, Button_Type buttonType, CWnd* parent = nullptr);
    OxaUiDlgWarning(const OxaRmCString& taskId, const OxaRmCString& title,
                    const OxaRmCString& mainInstruction, const OxaRmCString& content,
                    const OxaRmCString& verificationText, const CustomButtons& customButtons,
                    Button_Type buttonType, CWnd* parent = nullptr);
    OxaUiDlgWarning(const OxaRmCString& taskId, const OxaRmCString& title,
                    const OxaRmCString& mainInstruction, const OxaRmCString& verificationText,
                    const CustomButtons& customButtons, Button_Type buttonType, CWnd* parent = nullptr);
    virtual ~OxaUiDlgWarning();

    // A footer enables the dialog's hyperlinks.
    void setFooterText(const OxaRmCString& text) { m_footer = text; }
    const OxaRmCString& getTaskID() const { return m_taskId; }
    bool useOKButton() const { return m_buttonType == kOkButton; }

    // Whether the user confirmed.
    bool showWarning();
    bool showCommandWarning();
    // The id of the button that closed the dialog.
    int showNoCommonCommandWarning();

    // "ProductName" of the host's product key under the machine root; empty when unreadable.
    OxaRmCString appName() const;

    // Opens the help topic of a clicked hyperlink.
    static bool warningDialogHyperlinkCallback(IVuHostActiveTaskDialog* dialog,
                                               VuHostTaskDialogEventArgs* args, std::int64_t data);

private:
    int show();

    bool m_warningIcon = true;
    OxaRmCString m_taskId;
    OxaRmCString m_title;
    OxaRmCString m_mainInstruction;
    OxaRmCString m_content;
    OxaRmCString m_footer;
    OxaRmCString m_verificationText;
    OxaRmCString m_category;
    CWnd* m_parent = nullptr;
    CustomButtons m_customButtons;
    Button_Type m_buttonType = kOkButton;
};
