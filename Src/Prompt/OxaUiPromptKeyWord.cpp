/*
 * Asks the user for one of the prompt's keywords and leaves it in m_pickedKeyWord. go() calls the
 * virtual getKeyWord(), whose ask() reads the reply through koedGetKword into a buffer. The
 * variant with a default resolves it to a global keyword when the reply is empty.
 */
#include "Prompt/OxaUiPromptKeyWord.h"

#include "KoResbuf.h"
#include "Prompt/OxaUiMenu.h"
#include "Prompt/OxaUiPrChecks.h"
#include "ed/KoEdInput.h"

#include <memory>
#include <vector>

OxaUiPromptKeyWord::OxaUiPromptKeyWord(const wchar_t* message, const wchar_t* keyWords)
    : OxaUiPrompt(message, keyWords)
{
}

OxaUiPr::Status OxaUiPromptKeyWord::go()
{
    // A typed keyword arrives as eOk from the loop, but callers of go() expect eKeyWord, as from
    // other prompts when a keyword is picked.
    OxaUiPr::Status st = getKeyWord();
    return st == OxaUiPr::eOk ? OxaUiPr::eKeyWord : st;
}

OxaUiPr::Status OxaUiPromptKeyWord::ask(const OxaRmCString& line, int bits,
                                        const std::function<OxaUiPr::Status()>& onNone)
{
    // Shared because the reader and the check are separate callables that may be copied; both must
    // see the same buffer, the first filling it and the second reading it.
    auto reply = std::make_shared<std::vector<wchar_t>>(OxaUiPrLimits::kReplyLen, L'\0');
    return askLoop(
        bits, line, [reply](const wchar_t* l) { return koedGetKword(l, reply->data(), reply->size()); },
        [this, reply] {
            m_pickedKeyWord = OxaRmCString(reply->data());
            return true;
        },
        onNone);
}

OxaUiPr::Status OxaUiPromptKeyWord::getKeyWord()
{
    return ask(OxaUiPrChecks::promptLine(L"\n%s: ", message()), m_allowNone ? 0 : KoRsg::kNoNull,
               [] { return OxaUiPr::eNone; });
}

OxaUiPromptKeyWordDef::OxaUiPromptKeyWordDef(const wchar_t* message, const wchar_t* keyWords,
                                             const wchar_t* defKeyWord)
    : OxaUiPromptKeyWord(message, keyWords), m_defaultKeyWord(defKeyWord)
{
}

OxaRmCString OxaUiPromptKeyWordDef::defaultMatch() const
{
    // Matched against the items rather than the words of the host string: the answer must be
    // a global keyword, as a typed reply gives, and the separator is no keyword.
    const OxaUiMenu& m = menu();
    const std::wstring& def = m_defaultKeyWord.str();
    // Needed because every word begins with an empty string, so the prefix rules would otherwise
    // pick the first keyword.
    if (def.empty())
        return OxaRmCString();
    auto local = [&](int i) {
        return OxaUiMenu::extractLocalKeyWord(m.itemLocalKeyWordMenuMessage(i)).str();
    };
    auto global = [&](int i) { return m.itemGlobalKeyWord(i).str(); };
    // Compares just the first def.size() characters: "Y" matches "Yes", while "Yess" does not.
    // Case counts.
    auto begins = [&](const std::wstring& word) { return word.compare(0, def.size(), def) == 0; };
    const std::function<bool(int)> rules[] = {
        [&](int i) { return global(i) == def; },
        [&](int i) { return local(i) == def; },
        [&](int i) { return begins(global(i)); },
        [&](int i) { return begins(local(i)); },
    };
    // Rules form the outer loop, so an exact match on a later item beats a prefix match on an
    // earlier one: with "Linear" before "Line", the default "Line" gives "Line".
    for (const auto& rule : rules)
        for (int i = 0; i < m.size(); ++i)
            if (m.isKeyWordEntry(i) && !global(i).empty() && rule(i))
                return m.itemGlobalKeyWord(i);
    return OxaRmCString();
}

OxaUiPr::Status OxaUiPromptKeyWordDef::getKeyWord()
{
    OxaRmCString line = OxaUiPrChecks::promptLine(L"\n%s<%s>: ", OxaUiPrChecks::withTrailingBlank(message()),
                                                  m_defaultKeyWord);
    // The bits are 0 whatever m_allowNone says, since the empty reply must get through to take the
    // default.
    return ask(line, 0, [this] {
        OxaRmCString match = defaultMatch();
        // A default that fits no keyword cancels the prompt, so the caller never receives a word
        // outside the menu.
        if (match.IsEmpty())
            return OxaUiPr::eCancel;
        m_pickedKeyWord = match;
        return OxaUiPr::eOk;
    });
}
