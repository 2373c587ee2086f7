/*
 * Runs a selection with separate add and remove prompts on top of the base class's pick-first
 * handling, class filter and locked layer list. go() empties the last result and calls
 * runSelection(), which returns at once when the pick-first set yields objects and otherwise
 * starts the host selection, with "FIlter" among the keywords. The static callbacks reach the
 * prompt through mCurrentPromptObj, a pointer separate from the base class's, and report back
 * through m_keyWordChosen and m_pickedKeyWord.
 */
#include "Prompt/OxaUiPrEntitySetKw.h"

#include "Prompt/OxaUiPromptImp.h"

#include <memory>
#include <string>

namespace {

constexpr const wchar_t* kFilterKeyWord = L"FIlter";

std::wstring trimmed(const std::wstring& s)
{
    // Cuts blanks only, not tabs. The early return for an empty or all-blank string is needed
    // because substr() throws for a start of npos.
    const size_t b = s.find_first_not_of(L' ');
    if (b == std::wstring::npos)
        return std::wstring();
    return s.substr(b, s.find_last_not_of(L' ') - b + 1);
}

// Whether the keyword string offers the global keyword already.
bool hasGlobalKeyWord(const std::wstring& keyWords, const std::wstring& global)
{
    // The global names follow the first "_"; without one the whole string is searched. Repeated
    // blanks give empty words, which do not match.
    const size_t sep = keyWords.find(L'_');
    const std::wstring globals = sep == std::wstring::npos ? keyWords : keyWords.substr(sep + 1);
    size_t pos = 0;
    while (pos < globals.size()) {
        const size_t end = globals.find(L' ', pos);
        const std::wstring word = globals.substr(pos, end == std::wstring::npos ? std::wstring::npos : end - pos);
        if (OxaUiPromptImp::pureKeyWord(OxaRmCString(word.c_str())).str() == global)
            return true;
        if (end == std::wstring::npos)
            break;
        pos = end + 1;
    }
    return false;
}

} // namespace

OxaUiPrEntitySetKw* OxaUiPrEntitySetKw::mCurrentPromptObj = nullptr;

OxaUiPrEntitySetKw::OxaUiPrEntitySetKw() = default;

OxaUiPrEntitySetKw::OxaUiPrEntitySetKw(const wchar_t* appendText, const wchar_t* removeText)
    : OxaUiPrEntitySet(appendText, nullptr), m_appendMessage(appendText), m_removeMessage(removeText)
{
}

OxaUiPrEntitySetKw::OxaUiPrEntitySetKw(const wchar_t* appendText, const wchar_t* removeText, const wchar_t* keyWords)
    : OxaUiPrEntitySetKw(appendText, removeText)
{
    setKeyWords(keyWords);
}

OxaUiPrEntitySetKw::~OxaUiPrEntitySetKw()
{
    if (mCurrentPromptObj == this)
        mCurrentPromptObj = nullptr;
}

void OxaUiPrEntitySetKw::setAppendMode(const wchar_t* text)
{
    // Null keeps the text but still switches the mode. runSelection() does not read m_mode, so the
    // switch alone does not change how the host selects.
    if (text)
        m_appendMessage = text;
    m_mode = kAppend;
}

void OxaUiPrEntitySetKw::setRemoveMode(const wchar_t* text)
{
    if (text)
        m_removeMessage = text;
    m_mode = kRemove;
}

OxaRmCString OxaUiPrEntitySetKw::message(SelectionMode mode) const
{
    if (mode == kAppend)
        return m_appendMessage;
    if (mode == kRemove)
        return m_removeMessage;
    return message();
}

Kova::ErrorStatus OxaUiPrEntitySetKw::setMessage(const wchar_t* text, SelectionMode mode)
{
    if (mode == kAppend) {
        m_appendMessage = text;
        return Kova::eOk;
    }
    if (mode == kRemove) {
        m_removeMessage = text;
        return Kova::eOk;
    }
    return setMessage(text);
}

Kova::ErrorStatus OxaUiPrEntitySetKw::addKeyWord(const wchar_t* pair)
{
    const std::wstring current = keyWords().str();
    const std::wstring add = pair ? pair : L"";
    if (current.empty())
        return setKeyWords(add.c_str());
    // The first word of the pair is the local name and the last the global one. With "Window _
    // Window" held, adding "FIlter _ FIlter" gives "Window FIlter _ Window FIlter", so both halves
    // keep the same order.
    const size_t firstBlank = add.find(L' ');
    const size_t lastBlank = add.rfind(L' ');
    const std::wstring newLocal = trimmed(add.substr(0, firstBlank));
    const std::wstring newGlobal = trimmed(lastBlank == std::wstring::npos ? add : add.substr(lastBlank + 1));
    const size_t sep = current.find(L'_');
    if (sep == std::wstring::npos)
        return Kova::eInvalidInput;
    const std::wstring local = trimmed(current.substr(0, sep));
    // Skips the "_" and the blank after it. If "_" is the last character, sep + 2 lies past the
    // end and substr() would throw, so the global half counts as empty.
    const std::wstring global = sep + 2 <= current.size() ? trimmed(current.substr(sep + 2)) : std::wstring();
    const std::wstring merged = local + L" " + newLocal + L" _ " + global + L" " + newGlobal;
    return setKeyWords(merged.c_str());
}

void OxaUiPrEntitySetKw::removeAllAllowedClasses()
{
    m_allowedClasses.clear();
}

void OxaUiPrEntitySetKw::addToSelSet(const KoDbObjectIdArray& ids)
{
    // Fills the host selection set, not m_set, so set() does not show these objects by itself.
    for (int i = 0; i < ids.length(); ++i)
        m_selSet.add(ids[i]);
}

resbuf* OxaUiPrEntitySetKw::keywordCallback(const wchar_t* keyword)
{
    OxaUiPrEntitySetKw* prompt = mCurrentPromptObj;
    if (!prompt)
        return nullptr;
    const std::wstring kw = keyword ? keyword : L"";
    // Null lets the selection go on after the filter is shown; neither the flag nor the picked
    // keyword changes.
    if (kw == kFilterKeyWord) {
        prompt->displaySelSetFilter();
        return nullptr;
    }
    prompt->m_keyWordChosen = true;
    prompt->m_pickedKeyWord = OxaRmCString(kw.c_str());
    return endSelectionList();
}

resbuf* OxaUiPrEntitySetKw::otherCallback(const wchar_t* text)
{
    OxaUiPrEntitySetKw* prompt = mCurrentPromptObj;
    if (!prompt)
        return nullptr;
    // With the flag false, runSelection() judges the host's status instead of returning eKeyWord.
    prompt->m_keyWordChosen = false;
    prompt->m_pickedKeyWord = OxaRmCString(text);
    return endSelectionList();
}

OxaUiPr::Status OxaUiPrEntitySetKw::go()
{
    // A new selection never mixes with the objects of the last one.
    m_set.removeAll();
    m_pickedKeyWord.Empty();
    return runSelection(false);
}

OxaUiPr::Status OxaUiPrEntitySetKw::runSelection(bool singleOnly)
{
    getLockedLayers();
    getAllowableClassTypes();
    if (verifyPickfirstSet(singleOnly)) {
        m_pickfirstSelection = true;
        return OxaUiPr::eOk;
    }
    m_pickfirstSelection = false;
    const FilterPtr filter(buildSelSetFilter());
    m_selSet.setFilterLockedLayers(m_filterLockedLayers);
    m_selSet.setRejectNonCurrentSpace(m_rejectNonCurrentSpace);
    m_selSet.setRejectPaperSpaceViewport(m_rejectPaperSpaceViewport);
    // Offered once, however often the prompt runs.
    if (!hasGlobalKeyWord(keyWords().str(), kFilterKeyWord))
        addKeyWord(L"FIlter _ FIlter");

    OxaRmCString selectPrompt, removePrompt;
    if (!m_appendMessage.IsEmpty())
        selectPrompt.Format(L"\n%s: ", m_appendMessage.GetString());
    if (!m_removeMessage.IsEmpty())
        removePrompt.Format(L"\n%s: ", m_removeMessage.GetString());
    int status;
    {
        // Registered for this block only, since the callbacks run inside userSelect(); the
        // destructor clears the pointer before the result is judged.
        struct Running {
            explicit Running(OxaUiPrEntitySetKw* p) { mCurrentPromptObj = p; }
            ~Running() { mCurrentPromptObj = nullptr; }
        } running(this);
        m_keyWordChosen = false;
        // Read after the "FIlter" step above, so that the host is given the extended keyword
        // string.
        const OxaRmCString keywords = keyWords();
        m_selSet.setKeywordCallback(keywords.GetString(), &OxaUiPrEntitySetKw::keywordCallback);
        status = m_selSet.userSelect(selectPrompt.IsEmpty() ? nullptr : selectPrompt.GetString(),
                                     removePrompt.IsEmpty() ? nullptr : removePrompt.GetString(), filter.get());
    }
    // The flag goes before the status, so a keyword counts whatever status the ended selection
    // gave.
    if (m_keyWordChosen)
        return OxaUiPr::eKeyWord;
    switch (status) {
    case OxaKovaSelSet::kSelected:
        m_selSet.asArray(m_set);
        // Unfiltered when a class has no DXF name: the classes are checked here instead.
        removeDisallowedClasses();
        return m_set.isEmpty() ? OxaUiPr::eNone : OxaUiPr::eOk;
    case OxaKovaSelSet::kNone:
        return OxaUiPr::eNone;
    // kError and kModeless end here too.
    default:
        return OxaUiPr::eCancel;
    }
}
