/*
 * Keeps a prompt's message and keyword menu and turns them into the texts the host needs.
 * setKeyWords() splits a keyword string into local and global pairs and stores them in the menu,
 * from which message() and keyWords() rebuild their cached texts on each call. goWithPopupMenu()
 * runs a prompt while its menu is the active popup.
 */
#include "Prompt/OxaUiPromptImp.h"

#include "App/OxaCoreApp.h"
#include "Prompt/OxaUiPrompt.h"

namespace {

// The leading word of a list and what follows its blank.
OxaRmCString cutWord(OxaRmCString& list)
{
    // "Yes No" returns "Yes" and leaves "No". Only one blank is removed, so a double blank
    // produces an empty word next.
    int blank = list.Find(L' ');
    if (blank < 0) {
        OxaRmCString word = list;
        list.Empty();
        return word;
    }
    OxaRmCString word = list.Left(blank);
    list = list.Mid(blank + 1);
    return word;
}

} // namespace

OxaUiPromptImp::OxaUiPromptImp() = default;

OxaUiPromptImp::~OxaUiPromptImp() = default;

void OxaUiPromptImp::setMessage(const wchar_t* message)
{
    m_message = OxaRmCString(message);
}

const wchar_t* OxaUiPromptImp::message()
{
    OxaRmCString list = m_menu.keyWordsMessage();
    if (list.IsEmpty()) {
        m_messageCache = m_message;
    } else {
        OxaRmCString shown;
        // If the wrapping text cannot be formatted, the plain message is shown without the list.
        if (!shown.FormatMessage(GetOxaCoreAppName(), 11809, m_message.GetString(), list.GetString()))
            shown = m_message;
        m_messageCache = shown;
    }
    return m_messageCache;
}

void OxaUiPromptImp::setKeyWords(const OxaRmCString& keyWords)
{
    // Cleared before parsing, so an empty string removes all earlier keywords.
    initKeyWords();
    OxaRmCString locals = keyWords;
    OxaRmCString globals = keyWords;
    // In "Ja Nein _ Yes No" the separator is found at 7; the locals are the 7 characters before it
    // and the globals start at 10.
    int sep = keyWords.Find(L" _ ");
    if (sep >= 0) {
        locals = keyWords.Left(sep);
        globals = keyWords.Mid(sep + 3);
    }
    // Words pair by position, and the loop stops when either list runs out, dropping the surplus
    // of the longer one.
    while (!locals.IsEmpty() && !globals.IsEmpty()) {
        OxaRmCString local = cutWord(locals);
        OxaRmCString global = cutWord(globals);
        m_menu.addKeyWord(local, global, OxaUiPrompt::kNotInMessage);
    }
}

void OxaUiPromptImp::initKeyWords()
{
    m_keyWordCache.Empty();
    m_menu.empty();
}

const wchar_t* OxaUiPromptImp::keyWords()
{
    m_keyWordCache = m_menu.keyWords();
    return m_keyWordCache;
}

OxaRmCString OxaUiPromptImp::keyWordActiveEntry(int index) const
{
    if (index < 0)
        return OxaRmCString();
    std::wstring text = m_menu.keyWords().str();
    size_t sep = text.find(L"_ ");
    if (sep != std::wstring::npos)
        text = text.substr(sep + 2);
    size_t pos = 0;
    // Steps just past the index-th blank: in "Yes No", index 1 counts the blank at 3 and stops at
    // 4, the start of "No".
    for (int blanks = 0; blanks < index && pos < text.size(); ++pos)
        if (text[pos] == L' ')
            ++blanks;
    size_t end = text.find_first_of(L" ,", pos);
    // Reaching the end means the list has too few words.
    if (pos >= text.size())
        return OxaRmCString();
    return OxaRmCString(text.substr(pos, end == std::wstring::npos ? std::wstring::npos : end - pos));
}

OxaRmCString OxaUiPromptImp::pureKeyWord(const OxaRmCString& text)
{
    const std::wstring& s = text.str();
    // "Yes|Y" gives "Yes"; with no delimiter, npos makes substr return the whole text.
    return OxaRmCString(s.substr(0, s.find_first_of(L" ,|")));
}

OxaUiPr::Status OxaUiPromptImp::goWithPopupMenu(OxaUiPrompt& prompt)
{
    // Restored on every way out, so nested prompts unwind to the menu that was active.
    struct Restore {
        OxaUiMenu* before;
        ~Restore() { OxaUiPopupMenuManager::setPopupMenu(before); }
    } restore{OxaUiPopupMenuManager::setPopupMenu(&prompt.menu())};
    return prompt.go();
}
