// The older command-line prompt family: a prompt built on the stack with a message and a
// keyword string, run with go() (or its getter), and read through public fields.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "Prompt/OxaUiPr.h"

#include <functional>

class OxaUiMenu;
class OxaUiPromptImp;

class OXACORE_EXPORT OxaUiPrompt {
public:
    // Bits of a keyword-menu item.
    enum KeyWordFlags : unsigned int {
        kNotInPopup = 1,
        kNotInMessage = 2,
        kDisabled = 4,
        kChecked = 8,
        kSubMenuBegin = 64,
        kSubMenuEnd = 128,
        kSeparator = 256,
        kEscape = 512,
    };

    OxaUiPrompt(const wchar_t* message, const wchar_t* keyWords);
    OxaUiPrompt(const OxaUiPrompt&) = delete;
    OxaUiPrompt& operator=(const OxaUiPrompt&) = delete;

    virtual OxaUiPr::Status go();
    virtual ~OxaUiPrompt();

    void setMessage(const wchar_t* message);
    // The message as shown: with the menu's message list when it has message entries.
    OxaRmCString message() const;
    void setKeyWords(const wchar_t* keyWords);
    // The host keyword string.
    OxaRmCString keyWords() const;
    const wchar_t* keyWordPicked() const { return m_pickedKeyWord; }
    bool isKeyWordPicked(const wchar_t* keyWord) const;
    OxaUiMenu& menu();
    const OxaUiMenu& menu() const;

protected:
    // One question of the family: koedInitGet with the bits and the keywords, then the host
    // request with the line, until a reply that passes `accept` (3), a keyword (2), an empty
    // reply (`onNone`) or any other result (0, a modeless interruption included).
    OxaUiPr::Status askLoop(int bits, const OxaRmCString& line,
                            const std::function<int(const wchar_t*)>& request,
                            const std::function<bool()>& accept,
                            const std::function<OxaUiPr::Status()>& onNone);
    // Reads the keyword of a -5005 reply into the picked keyword.
    void readPickedKeyWord();

    OxaRmCString m_pickedKeyWord;
    OxaUiPromptImp* m_imp;
};
