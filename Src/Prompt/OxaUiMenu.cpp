#include "Prompt/OxaUiMenu.h"

#include "Prompt/OxaUiPromptImp.h"
#include "Utils/OxauDocuments.h"
#include "ed/KoEdCommandLine.h"
#include "osx/CMenu.h"
#include "win/CWnd.h"

#include <memory>
#include <utility>

namespace {

constexpr unsigned int kNotKeyWordMask = OxaUiPrompt::kDisabled | OxaUiPrompt::kSubMenuBegin |
                                         OxaUiPrompt::kSubMenuEnd | OxaUiPrompt::kSeparator |
                                         OxaUiPrompt::kEscape;

const wchar_t* safe(const wchar_t* text)
{
    return text ? text : L"";
}

} // namespace

OxaUiMenu* OxaUiPopupMenuManager::m_pActiveMenu = nullptr;

OxaUiMenu::~OxaUiMenu() = default;

bool OxaUiMenu::isEmptyMenu() const
{
    for (uint32_t f : m_flags) {
        if (f & (OxaUiPrompt::kSeparator | OxaUiPrompt::kSubMenuBegin))
            return false;
        if (!(f & OxaUiPrompt::kSubMenuEnd) && !(f & OxaUiPrompt::kNotInPopup))
            return false;
    }
    return true;
}

unsigned int OxaUiMenu::itemFlags(int index) const
{
    return validIndex(index) ? m_flags[static_cast<size_t>(index)] : 0;
}

bool OxaUiMenu::isKeyWordEntry(int index) const
{
    return validIndex(index) && !(itemFlags(index) & kNotKeyWordMask);
}

bool OxaUiMenu::isMessageEntry(int index) const
{
    return validIndex(index) && !(itemFlags(index) & (kNotKeyWordMask | OxaUiPrompt::kNotInMessage));
}

OxaRmCString OxaUiMenu::itemGlobalKeyWord(int index) const
{
    return validIndex(index) ? m_globalKeyWords[index] : OxaRmCString();
}

OxaRmCString OxaUiMenu::itemLocalKeyWordMenuMessage(int index) const
{
    return validIndex(index) ? m_localItems[index] : OxaRmCString();
}

int OxaUiMenu::keyWordIndex(const OxaRmCString& keyWord) const
{
    OxaRmCString pure = OxaUiPromptImp::pureKeyWord(keyWord);
    // Items without a keyword (separators, submenu ends) must not answer to an empty word.
    if (pure.IsEmpty())
        return -1;
    for (int i = 0; i < size(); ++i)
        if (OxaUiPromptImp::pureKeyWord(m_globalKeyWords[i]) == pure)
            return i;
    for (int i = 0; i < size(); ++i)
        if (OxaUiPromptImp::pureKeyWord(extractLocalKeyWord(m_localItems[i])) == pure)
            return i;
    return -1;
}

OxaRmCString OxaUiMenu::keyWords() const
{
    if (isEmpty())
        return OxaRmCString();
    // The host pairs the two lists by position, so an item appears in both or in neither: an
    // item without a local keyword cannot be typed, and one without a global keyword answers
    // with its local keyword, as the host reads a local keyword without a partner.
    OxaRmCString locals, globals;
    for (int i = 0; i < size(); ++i) {
        if (!isKeyWordEntry(i))
            continue;
        OxaRmCString local = extractLocalKeyWord(m_localItems[i]);
        if (local.IsEmpty())
            continue;
        if (!locals.IsEmpty())
            locals += L' ';
        locals += local;
        globals += L' ';
        globals += m_globalKeyWords[i].IsEmpty() ? local : m_globalKeyWords[i];
    }
    return locals + L" _" + globals;
}

OxaRmCString OxaUiMenu::keyWordsMessage() const
{
    OxaRmCString out;
    for (int i = 0; i < size(); ++i) {
        if (!isMessageEntry(i))
            continue;
        OxaRmCString text = extractMessageEntry(m_localItems[i]);
        if (text.IsEmpty())
            continue;
        if (!out.IsEmpty())
            out += L'/';
        out += text;
    }
    return out;
}

OxaRmCString OxaUiMenu::extractLocalKeyWord(const wchar_t* text)
{
    std::wstring s = safe(text);
    return OxaRmCString(s.substr(0, s.find_first_of(L" |")));
}

OxaRmCString OxaUiMenu::extractMenuEntry(const wchar_t* text)
{
    std::wstring s = safe(text);
    size_t bar = s.find(L'|');
    if (bar == std::wstring::npos)
        return OxaUiPromptImp::pureKeyWord(extractLocalKeyWord(text));
    size_t next = s.find(L'|', bar + 1);
    return OxaRmCString(s.substr(bar + 1, next == std::wstring::npos ? std::wstring::npos : next - bar - 1));
}

OxaRmCString OxaUiMenu::extractMessageEntry(const wchar_t* text)
{
    std::wstring s = safe(text);
    size_t bar = s.find(L'|');
    size_t second = bar == std::wstring::npos ? bar : s.find(L'|', bar + 1);
    if (second == std::wstring::npos)
        return OxaUiPromptImp::pureKeyWord(extractLocalKeyWord(text));
    return OxaRmCString(s.substr(second + 1));
}

void OxaUiMenu::addItem(const wchar_t* localItemText, const wchar_t* globalKeyWord, unsigned int flags)
{
    m_localItems.Add(OxaRmCString(localItemText));
    m_globalKeyWords.Add(OxaRmCString(globalKeyWord));
    m_flags.push_back(flags);
}

void OxaUiMenu::addKeyWord(const OxaRmCString& localItemText, const OxaRmCString& globalKeyWord,
                           unsigned int flags)
{
    addItem(localItemText, globalKeyWord, flags);
}

void OxaUiMenu::addKeyWord(const OxaRmCString& localItemText, unsigned int flags)
{
    addItem(localItemText, extractLocalKeyWord(localItemText), flags);
}

void OxaUiMenu::pushSubMenu(const OxaRmCString& title)
{
    addItem(title, L"", OxaUiPrompt::kSubMenuBegin);
}

void OxaUiMenu::popSubMenu()
{
    addItem(L"", L"", OxaUiPrompt::kSubMenuEnd);
}

void OxaUiMenu::addSeparator()
{
    addItem(L"", L"", OxaUiPrompt::kSeparator);
}

void OxaUiMenu::addEscape(const OxaRmCString& text)
{
    addItem(text, L"", OxaUiPrompt::kEscape);
}

void OxaUiMenu::addMenu(const OxaUiMenu* other)
{
    if (!other)
        return;
    // Copied first: the other menu may be this one.
    OxaUiMenu copy(*other);
    for (int i = 0; i < copy.size(); ++i)
        addItem(copy.m_localItems[i], copy.m_globalKeyWords[i], copy.m_flags[static_cast<size_t>(i)]);
}

void OxaUiMenu::addFlags(int index, unsigned int flags)
{
    if (validIndex(index))
        m_flags[static_cast<size_t>(index)] |= flags;
}

void OxaUiMenu::delFlags(int index, unsigned int flags)
{
    if (validIndex(index))
        m_flags[static_cast<size_t>(index)] &= ~flags;
}

void OxaUiMenu::checkKeyWord(const OxaRmCString& keyWord)
{
    addFlags(keyWordIndex(keyWord), OxaUiPrompt::kChecked);
}

void OxaUiMenu::uncheckKeyWord(const OxaRmCString& keyWord)
{
    delFlags(keyWordIndex(keyWord), OxaUiPrompt::kChecked);
}

void OxaUiMenu::disableKeyWord(const OxaRmCString& keyWord)
{
    addFlags(keyWordIndex(keyWord), OxaUiPrompt::kDisabled);
}

void OxaUiMenu::enableKeyWord(const OxaRmCString& keyWord)
{
    delFlags(keyWordIndex(keyWord), OxaUiPrompt::kDisabled);
}

void OxaUiMenu::empty()
{
    m_localItems.RemoveAll();
    m_globalKeyWords.RemoveAll();
    m_flags.clear();
}

OxaUiMenu* OxaUiPopupMenuManager::setPopupMenu(OxaUiMenu* menu)
{
    OxaUiMenu* before = m_pActiveMenu;
    m_pActiveMenu = menu;
    return before;
}

bool OxaUiPopupMenuManager::isPopupMenuActive()
{
    return m_pActiveMenu && !m_pActiveMenu->isEmptyMenu();
}

CMenu* OxaUiMenu::createMenu(int firstId)
{
    auto top = std::make_unique<CMenu>();
    if (!top->CreatePopupMenu())
        return nullptr;
    CMenu* current = top.get();
    OxaRmCString title;
    std::vector<std::pair<CMenu*, OxaRmCString>> parents;
    auto closeSubMenu = [&] {
        HMENU handle = current->Detach();
        delete current;
        auto [parent, parentTitle] = parents.back();
        parents.pop_back();
        parent->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(handle), title);
        current = parent;
        title = parentTitle;
    };
    for (int i = 0; i < size(); ++i) {
        const unsigned int f = m_flags[static_cast<size_t>(i)];
        const UINT id = static_cast<UINT>(firstId + 1 + i);
        if (f & OxaUiPrompt::kSeparator) {
            current->AppendMenu(MF_SEPARATOR, 0, static_cast<LPCWSTR>(nullptr));
        } else if (f & OxaUiPrompt::kSubMenuBegin) {
            auto sub = std::make_unique<CMenu>();
            if (!sub->CreatePopupMenu())
                continue;
            parents.emplace_back(current, title);
            current = sub.release();
            title = extractMenuEntry(m_localItems[i]);
        } else if (f & OxaUiPrompt::kSubMenuEnd) {
            if (!parents.empty())
                closeSubMenu();
        } else if (!(f & OxaUiPrompt::kNotInPopup)) {
            UINT append = MF_STRING | ((f & OxaUiPrompt::kDisabled) ? MF_GRAYED : 0) |
                          ((f & OxaUiPrompt::kChecked) ? MF_CHECKED : 0);
            current->AppendMenu(append, id, extractMenuEntry(m_localItems[i]));
        }
    }
    while (!parents.empty())
        closeSubMenu();
    m_firstId = firstId;
    return top.release();
}

bool OxaUiPopupMenuManager::showPopupMenu(CWnd* wnd, const CPoint& pt)
{
    if (!m_pActiveMenu)
        return false;
    // Released once tracking is over: the choice comes back through execPopupMenuCmd.
    std::unique_ptr<CMenu> popup(m_pActiveMenu->createMenu(10000));
    if (!popup)
        return false;
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, wnd, nullptr);
    return true;
}

bool OxaUiMenu::execMenuCmd(unsigned int cmdId) const
{
    const long long index = static_cast<long long>(cmdId) - m_firstId - 1;
    if (m_firstId < 1 || index < 0 || index >= size())
        return false;
    const int i = static_cast<int>(index);
    if (itemFlags(i) & OxaUiPrompt::kEscape) {
        koedCommandCancelled();
        return true;
    }
    if (!isKeyWordEntry(i))
        return false;
    const OxaRmCString& keyWord = m_globalKeyWords[i];
    // Typed as one line: a keyword with a line break would run the rest as commands.
    if (keyWord.IsEmpty() || keyWord.FindOneOf(L"\r\n") >= 0)
        return false;
    // Typed by its global spelling, which the command line takes whatever the local words are.
    Oxau::stuffKovaCmdLine(L"_" + keyWord, true, true);
    return true;
}

bool OxaUiPopupMenuManager::execPopupMenuCmd(unsigned int cmdId)
{
    return m_pActiveMenu && m_pActiveMenu->execMenuCmd(cmdId);
}
