// The module's task dialog. Its content comes from a template: loadFromFile finds the template
// file among the module's resources, has the host load the dialog of that id and shows it.
// The text, icon, button and callback setters of this class keep nothing and pass nothing on;
// only the host operations it leaves alone (setCommonButtons, setDefaultButton, ...) reach the
// dialog. A dialog built by calls therefore shows the host's common buttons and no texts.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "ge/KoArray.h"
#include "vu/VuHostTaskDialog.h"
#include "win/KoWinTypes.h"

#include <string>

class CWnd;

class OXACORE_EXPORT OxaUiTaskDialog : public VuHostTaskDialog {
public:
    // The title is not kept. A null parent needs its type named: (CWnd*)nullptr.
    OxaUiTaskDialog(const OxaRmCString& title, HWND parent);
    OxaUiTaskDialog(const OxaRmCString& title, CWnd* parent);
    ~OxaUiTaskDialog() override;
    OxaUiTaskDialog(const OxaUiTaskDialog&) = delete;
    OxaUiTaskDialog& operator=(const OxaUiTaskDialog&) = delete;

    // Only the last path component of templateFile names the template. The pairs are not
    // applied: the template's texts are shown as they stand. True when the host loaded the
    // dialog, whatever happened when it was shown.
    bool loadFromFile(const wchar_t* templateFile, const wchar_t* dialogId,
                      const VuHostTaskDialogKeyValue* pairs, int count, bool show);
    using VuHostTaskDialog::loadFromFile;
    // The id of the button that closed the dialog (1 OK, 6 yes, 7 no, 8 close, ...).
    int showDialog();
    using VuHostTaskDialog::showDialog;

    int setMainInstruction(const wchar_t* text) override;
    int setContentText(const wchar_t* text) override;
    void setMainIcon(const wchar_t* icon) override;
    using VuHostTaskDialog::setMainIcon;
    void setVerificationText(const wchar_t* text) override;
    int setExpandedText(const wchar_t* text) override;
    void setFooterText(const wchar_t* text) override;
    void setId(const wchar_t* id) override;

    void setParent(CWnd* parent);
    void setTitle(const OxaRmCString& text);
    int setFlags(int flags, bool on);
    using VuHostTaskDialog::setFlags;
    void setApplicationAndCategory(const OxaRmCString& application, const OxaRmCString& category);
    void addButton(int id, const OxaRmCString& caption, const wchar_t* note);
    void addButton(int id, int captionNumber, int noteNumber);
    bool setCallBack(VuHostTaskDialogCallback callback);
    void saveXAML();

    CWnd* parentWindow() const { return m_parent; }
    HWND parentHandle() const { return m_parentHandle; }

private:
    OxaRmCString m_title;
    OxaRmCString m_mainInstruction;
    OxaRmCString m_content;
    OxaRmCString m_expanded;
    OxaRmCString m_footer;
    OxaRmCString m_verification;
    OxaRmCString m_id;
    CWnd* m_parent = nullptr;
    HWND m_parentHandle = nullptr;
    KoArray<VuHostTaskDialogButtonItem> m_buttons = KoArray<VuHostTaskDialogButtonItem>(0, 8);
};

// The full path of a template file among the module's resources, found by the last component
// of the name. Empty for a null name or a file the module does not have.
OXACORE_EXPORT std::wstring OxaGetTemplateFilePath(const wchar_t* fileName);
