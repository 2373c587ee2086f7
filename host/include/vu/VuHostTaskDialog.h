// Hostable task dialogs, shown on the command line: title, main instruction, content,
// numbered buttons and command links, the verification check box, expanded text and
// footer. Answered from the input source by a button number, "~dialog ID" (a button
// id), "~dialog verify" (toggles the check box), "~dialog link TARGET" (follows a
// hyperlink) or an empty line (the default button); ^C or the end of input cancels.
//
// Templates are XML files holding any number of dialogs:
//   <TaskDialogs>
//     <TaskDialog Id="App.Question" WindowTitle="..." MainInstruction="..."
//                 ContentText="..." ExpandedText="..." FooterText="..."
//                 VerificationText="..." CommonButtons="Yes No" DefaultButton="7"
//                 MainIcon="Warning" Width="300">
//       <Button Id="100" Text="Keep" Note="..."/>
//       <CommandLink Id="101" Text="Replace" Note="..."/>
//     </TaskDialog>
//   </TaskDialogs>
// Every text may be an attribute or a child element of that name. "$(key)" in a text
// is replaced by the value of that key when the dialog is loaded. CommonButtons is a
// number (the flags below) or names among Ok Yes No Cancel Retry Close.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWnd;

class VuHostTaskDialogButtonItem {
public:
    VuHostTaskDialogButtonItem() = default;
    VuHostTaskDialogButtonItem(int id, const wchar_t* text, const wchar_t* note = nullptr,
                               bool commandLink = false)
        : m_id(id), m_text(text ? text : L""), m_note(note ? note : L""), m_commandLink(commandLink)
    {
    }
    int id() const { return m_id; }
    const std::wstring& text() const { return m_text; }
    const std::wstring& note() const { return m_note; }
    bool isCommandLink() const { return m_commandLink; }

private:
    int m_id = 0;
    std::wstring m_text;
    std::wstring m_note;
    bool m_commandLink = false;
};

struct VuHostTaskDialogKeyValue {
    const wchar_t* key = nullptr;
    const wchar_t* value = nullptr;
};

class VuHostTaskDialogEventArgs {
public:
    enum Notification {
        kCreated = 0,
        kNavigated = 1,
        kButtonClicked = 2,
        kHyperlinkClicked = 3,
        kDestroyed = 5,
        kVerificationClicked = 8
    };
    VuHostTaskDialogEventArgs(int notification, int buttonId = 0, const wchar_t* link = nullptr,
                              bool verificationChecked = false)
        : m_notification(notification), m_buttonId(buttonId), m_link(link ? link : L""),
          m_verificationChecked(verificationChecked)
    {
    }
    int getNotification() const { return m_notification; }
    int getButtonId() const { return m_buttonId; }
    const wchar_t* getHyperLink() const { return m_link.c_str(); }
    bool getVerificationChecked() const { return m_verificationChecked; }

private:
    int m_notification;
    int m_buttonId;
    std::wstring m_link;
    bool m_verificationChecked;
};

// The dialog while it is shown, as a callback sees it.
class IVuHostActiveTaskDialog {
public:
    virtual ~IVuHostActiveTaskDialog() = default;
    // Closes the dialog as if that button had been chosen.
    virtual void clickButton(int id) = 0;
    virtual bool isVerificationChecked() const = 0;
};

// Returning true from a button-clicked notification keeps the dialog open.
typedef bool (*VuHostTaskDialogCallback)(IVuHostActiveTaskDialog* dialog, VuHostTaskDialogEventArgs* args,
                                         std::int64_t data);

class VuHostTaskDialog {
public:
    // Common-button flags and the button ids they answer.
    enum CommonButton { kOk = 1, kYes = 2, kNo = 4, kCancel = 8, kRetry = 16, kClose = 32 };
    enum ButtonId { kIdOk = 1, kIdCancel = 2, kIdRetry = 4, kIdYes = 6, kIdNo = 7, kIdClose = 8 };

    VuHostTaskDialog() = default;
    virtual ~VuHostTaskDialog() = default;

    // Loads the dialog with that id from a template file, replacing every setting made
    // before. False for a missing or malformed file or an unknown id; the dialog is
    // left unchanged then.
    virtual bool loadFromFile(const wchar_t* path, const wchar_t* id, const VuHostTaskDialogKeyValue* pairs,
                              int count);
    // Shows the dialog and returns the id of the button that closed it.
    virtual int showDialog(CWnd* parent);
    // Also reports the check box and the 0-based index of the chosen button among
    // the dialog's buttons (-1 when it was none of them).
    virtual int showDialog(CWnd* parent, bool* verificationChecked, int* buttonIndex);
    virtual void setWindowTitle(const wchar_t* text);
    virtual int setMainInstruction(const wchar_t* text);
    virtual int setContentText(const wchar_t* text);
    virtual void setCommonButtons(int flags);
    virtual void setDefaultButton(int id);
    virtual void setDefaultIndex(int index);
    virtual void setFlags(int flags);
    virtual void setCallback(VuHostTaskDialogCallback callback);
    virtual void setCallbackData(std::int64_t data);
    virtual void enableVerificationHandler(bool on);
    virtual void setButtons(const VuHostTaskDialogButtonItem* buttons, int count);
    virtual void setCategory(const wchar_t* text);
    virtual void setApplication(const wchar_t* text);
    virtual void setMainIcon(const wchar_t* icon);
    virtual void setMainIcon(const wchar_t* icon, const wchar_t* module);
    virtual void setWindowIcon(const wchar_t* icon);
    virtual void setVerificationText(const wchar_t* text);
    virtual int setExpandedText(const wchar_t* text);
    virtual void setFooterText(const wchar_t* text);
    virtual void setId(const wchar_t* id);
    virtual void setWidth(int width);
    // Writes the dialog as a one-dialog template; false when the file cannot be written.
    virtual bool save(const wchar_t* path) const;

    // What a test or a caller can read back.
    const std::wstring& windowTitle() const { return m_s.title; }
    const std::wstring& mainInstruction() const { return m_s.instruction; }
    const std::wstring& contentText() const { return m_s.content; }
    const std::wstring& expandedText() const { return m_s.expanded; }
    const std::wstring& footerText() const { return m_s.footer; }
    const std::wstring& verificationText() const { return m_s.verification; }
    const std::wstring& id() const { return m_s.id; }
    const std::wstring& mainIcon() const { return m_s.mainIcon; }
    int commonButtons() const { return m_s.commonButtons; }
    int defaultButton() const { return m_s.defaultButton; }
    int width() const { return m_s.width; }
    int flags() const { return m_s.flags; }
    // Custom buttons and command links first, then the common buttons, in the
    // order the dialog numbers them.
    std::vector<VuHostTaskDialogButtonItem> allButtons() const;

    // What a template holds.
    struct State {
        std::wstring title, instruction, content, expanded, footer, verification, id, category, application,
            mainIcon, mainIconModule, windowIcon;
        std::vector<VuHostTaskDialogButtonItem> buttons;
        int commonButtons = 0;
        int defaultButton = 0;
        int defaultIndex = -1;
        int width = 0;
        int flags = 0;
    };

private:
    State m_s;
    bool m_verificationHandler = false;
    VuHostTaskDialogCallback m_callback = nullptr;
    std::int64_t m_callbackData = 0;
};
