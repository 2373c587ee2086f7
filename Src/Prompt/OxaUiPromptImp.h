// What every prompt of both families owns: its message, its keyword menu, and the texts
// handed to the host.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "Prompt/OxaUiMenu.h"
#include "Prompt/OxaUiPr.h"

class OxaUiPrompt;

// Keyword strings read "locals _ globals" (the i-th local is typed, the i-th global is
// what the command tests); without " _ " each word is both. Keywords compare by their pure
// keyword, the text before the first blank, comma or vertical bar, exactly.
class OXACORE_EXPORT OxaUiPromptImp {
public:
    OxaUiPromptImp();
    virtual ~OxaUiPromptImp();

    void setMessage(const wchar_t* message);
    // The message, wrapped with the menu's message list when it has message entries. The
    // text stays valid until the next call.
    const wchar_t* message();
    const OxaRmCString& messageText() const { return m_message; }
    // Replaces every menu item by the keywords of the string.
    void setKeyWords(const OxaRmCString& keyWords);
    void initKeyWords();
    // The menu's host keyword string; valid until the next call.
    const wchar_t* keyWords();
    // The index-th global keyword (from 0) of the host keyword string; empty when absent.
    OxaRmCString keyWordActiveEntry(int index) const;
    static OxaRmCString pureKeyWord(const OxaRmCString& text);
    // Runs an older-family prompt with its menu as the active popup menu.
    static OxaUiPr::Status goWithPopupMenu(OxaUiPrompt& prompt);

    OxaUiMenu& menu() { return m_menu; }
    const OxaUiMenu& menu() const { return m_menu; }

private:
    OxaRmCString m_message;
    OxaRmCString m_keyWordCache;
    OxaRmCString m_messageCache;
    OxaUiMenu m_menu;
};
