/*
 * Keeps raw prompt pointers in add order and, beside them, the maps and parallel arrays that
 * answer which prompt comes next. The add calls fill them; the lookups only read them and report a
 * miss as false, -1 or null, so the choice of a fallback is the caller's. Prompts are not deleted
 * here, and promptLongName reads a prompt's message, so a prompt has to live as long as it is
 * named.
 */
#include "Prompt/OxaUiPromptSheetImp.h"

#include "Prompt/OxaUiPrompt.h"
#include "Prompt/OxaUiPromptImp.h"

#include <algorithm>

void OxaUiPromptSheetImp::addPrompt(OxaUiPrompt* prompt)
{
    m_prompts.push_back(prompt);
    // Adding sets the mark back to 0, so addPromptProcedure has to come after addPrompt for its 1
    // to last.
    m_procedures[prompt] = 0;
}

void OxaUiPromptSheetImp::addPrompt(OxaUiPrompt* prompt, OxaUiPrompt* nextOnOk, OxaUiPrompt* nextOnCancel)
{
    addPrompt(prompt);
    // A null successor is stored as well: nextOnOk then returns true with a null next, while a
    // prompt added by the short form has no entry and returns false.
    m_nextOnOk[prompt] = nextOnOk;
    m_nextOnCancel[prompt] = nextOnCancel;
}

void OxaUiPromptSheetImp::addPrompt(OxaUiPrompt* prompt, OxaUiPrompt* nextOnOk, OxaUiPrompt* nextOnCancel,
                                    OxaUiPrompt* nextOnNone)
{
    addPrompt(prompt, nextOnOk, nextOnCancel);
    m_nextOnNone[prompt] = nextOnNone;
}

void OxaUiPromptSheetImp::addPromptProcedure(OxaUiPrompt* prompt)
{
    m_procedures[prompt] = 1;
}

void OxaUiPromptSheetImp::addKeyWordDefaultTransition(const OxaRmCString& keyWord, OxaUiPrompt* from, OxaUiPrompt* to)
{
    // The three arrays share one index per transition and must grow together.
    m_keyWords.push_back(OxaUiPromptImp::pureKeyWord(keyWord));
    m_keyWordFrom.push_back(from);
    m_keyWordTo.push_back(to);
}

int OxaUiPromptSheetImp::promptIndex(const OxaUiPrompt* prompt) const
{
    if (!prompt)
        return -1;
    auto it = std::find(m_prompts.begin(), m_prompts.end(), prompt);
    return it == m_prompts.end() ? -1 : static_cast<int>(it - m_prompts.begin());
}

OxaUiPrompt* OxaUiPromptSheetImp::nextPrompt(const OxaUiPrompt* prompt) const
{
    const int index = promptIndex(prompt);
    return promptAt(index < 0 ? 0 : index + 1);
}

OxaUiPrompt* OxaUiPromptSheetImp::promptAt(int index) const
{
    // The range check lets nextPrompt step past the end: with three prompts, index 2 asks for 3
    // and gets null.
    return index >= 0 && index < static_cast<int>(m_prompts.size()) ? m_prompts[index] : nullptr;
}

bool OxaUiPromptSheetImp::find(const Table& table, OxaUiPrompt* prompt, OxaUiPrompt*& next)
{
    auto it = table.find(prompt);
    if (it == table.end())
        return false;
    // On a miss next keeps the caller's value.
    next = it->second;
    return true;
}

bool OxaUiPromptSheetImp::nextOnKeyWord(const OxaRmCString& keyWord, const OxaUiPrompt* from,
                                        OxaUiPrompt*& next) const
{
    for (size_t i = 0; i < m_keyWords.size(); ++i) {
        // The keyword is compared as passed, without pureKeyWord, so it has to be in pure form
        // already. An early entry with a null from wins over a later one for this very prompt.
        if (m_keyWords[i].str() == keyWord.str() && (!m_keyWordFrom[i] || m_keyWordFrom[i] == from)) {
            next = m_keyWordTo[i];
            return true;
        }
    }
    return false;
}

OxaRmCString OxaUiPromptSheetImp::promptName(const OxaUiPrompt* prompt) const
{
    if (!prompt)
        return OxaRmCString(L"--");
    const int index = promptIndex(prompt);
    if (index < 0)
        return OxaRmCString(L"??");
    OxaRmCString name;
    // Padded to two places, so index 3 gives " 3".
    name.Format(L"%2d", index);
    return name;
}

OxaRmCString OxaUiPromptSheetImp::promptLongName(const OxaUiPrompt* prompt) const
{
    OxaRmCString name = promptName(prompt);
    if (!prompt)
        name.str() += L": NULL";
    else
        name.AppendFormat(L": %p = \"%s\"", static_cast<const void*>(prompt), prompt->message().GetString());
    return name;
}
