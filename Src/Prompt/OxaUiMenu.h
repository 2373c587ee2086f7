// The keyword items of one prompt, and the menu of the prompt that is running.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "OxaRmCStringArray.h"
#include "Prompt/OxaUiPrompt.h"

#include <cstdint>
#include <vector>

class CMenu;
class CWnd;
struct CPoint;

// An item's local text reads "local keyword|menu text|message text"; the last two parts
// fall back to the pure local keyword when missing.
class OXACORE_EXPORT OxaUiMenu {
public:
    OxaUiMenu() = default;
    OxaUiMenu(const OxaUiMenu&) = default;
    OxaUiMenu& operator=(const OxaUiMenu&) = default;
    virtual ~OxaUiMenu();

    int size() const { return static_cast<int>(m_flags.size()); }
    bool isEmpty() const { return m_flags.empty(); }
    // True when a popup built from the items would show nothing.
    bool isEmptyMenu() const;
    unsigned int itemFlags(int index) const;
    bool isKeyWordEntry(int index) const;
    bool isMessageEntry(int index) const;
    OxaRmCString itemGlobalKeyWord(int index) const;
    OxaRmCString itemLocalKeyWordMenuMessage(int index) const;
    // The item of a keyword: by global keyword first, then by local keyword; -1 when none.
    int keyWordIndex(const OxaRmCString& keyWord) const;
    // "locals _ globals" over the keyword entries.
    OxaRmCString keyWords() const;
    // The message texts of the message entries joined by "/".
    OxaRmCString keyWordsMessage() const;

    static OxaRmCString extractLocalKeyWord(const wchar_t* text);
    static OxaRmCString extractMenuEntry(const wchar_t* text);
    static OxaRmCString extractMessageEntry(const wchar_t* text);

    void addItem(const wchar_t* localItemText, const wchar_t* globalKeyWord, unsigned int flags);
    void addKeyWord(const OxaRmCString& localItemText, const OxaRmCString& globalKeyWord, unsigned int flags);
    // The global keyword is the local keyword of the text.
    void addKeyWord(const OxaRmCString& localItemText, unsigned int flags);
    void pushSubMenu(const OxaRmCString& title);
    void popSubMenu();
    void addSeparator();
    void addEscape(const OxaRmCString& text);
    void addMenu(const OxaUiMenu* other);
    void addFlags(int index, unsigned int flags);
    void delFlags(int index, unsigned int flags);
    void checkKeyWord(const OxaRmCString& keyWord);
    void uncheckKeyWord(const OxaRmCString& keyWord);
    void disableKeyWord(const OxaRmCString& keyWord);
    void enableKeyWord(const OxaRmCString& keyWord);
    void empty();

    // A popup of the items whose command ids count from firstId + 1 (every item counts,
    // shown or not); the caller owns it.
    CMenu* createMenu(int firstId);
    // Carries out a command of the last popup built: types the item's global keyword on the
    // command line, or cancels the command for an escape item. False for anything else.
    bool execMenuCmd(unsigned int cmdId) const;
    int firstCmdId() const { return m_firstId; }

private:
    bool validIndex(int index) const { return index >= 0 && index < size(); }

    OxaRmCStringArray m_localItems;
    OxaRmCStringArray m_globalKeyWords;
    std::vector<uint32_t> m_flags;
    int32_t m_firstId = 0;
};

class OXACORE_EXPORT OxaUiPopupMenuManager {
public:
    // Returns the menu that was active before; the manager never owns a menu.
    static OxaUiMenu* setPopupMenu(OxaUiMenu* menu);
    static bool isPopupMenuActive();
    // Builds the active menu's popup with the command ids from 10001 and tracks it.
    static bool showPopupMenu(CWnd* wnd, const CPoint& pt);
    // execMenuCmd of the active menu; false without one.
    static bool execPopupMenuCmd(unsigned int cmdId);

    static OxaUiMenu* m_pActiveMenu;
};
