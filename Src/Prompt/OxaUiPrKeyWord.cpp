/*
 * Asks for a keyword and keeps the answer in m_pickedKeyWord. The two go() versions choose the
 * prompt text, the input bits and what an empty reply gives; ask() bundles these with a request
 * and an accept step and runs askLoop().
 */
#include "Prompt/OxaUiPrKeyWord.h"

#include "KoResbuf.h"
#include "Prompt/OxaUiPrChecks.h"
#include "ed/KoEdInput.h"

#include <memory>
#include <vector>

OxaUiPrKeyWord::OxaUiPrKeyWord(const wchar_t* message, const wchar_t* keyWords)
    : OxaUiPrBase(message, keyWords)
{
}

OxaUiPr::Status OxaUiPrKeyWord::ask(const OxaRmCString& firstLine, const OxaRmCString& retryLine, int bits,
                                    const std::function<OxaUiPr::Status()>& onNone)
{
    // Both lambdas hold the buffer through a shared pointer, so it lives as long as either of
    // them, and accept reads what the latest request wrote.
    auto reply = std::make_shared<std::vector<wchar_t>>(OxaUiPrLimits::kReplyLen, L'\0');
    Ask a;
    a.firstLine = firstLine;
    a.retryLine = retryLine;
    a.bits = bits;
    a.request = [reply](const wchar_t* line) { return koedGetKword(line, reply->data(), reply->size()); };
    a.accept = [this, reply] {
        m_pickedKeyWord = OxaRmCString(reply->data());
        return true;
    };
    a.onNone = onNone;
    return askLoop(a);
}

OxaUiPr::Status OxaUiPrKeyWord::go()
{
    OxaRmCString msg = message();
    // Without kNoNull an empty reply gets through to the callback and becomes eNone.
    return ask(OxaUiPrChecks::promptLine(L"\n%s: ", msg), OxaUiPrChecks::promptLine(L"\r%s: ", msg),
               m_allowNone ? 0 : KoRsg::kNoNull, [] { return OxaUiPr::eNone; });
}

OxaUiPrKeyWordDef::OxaUiPrKeyWordDef(const wchar_t* message, const wchar_t* keyWords,
                                     const wchar_t* defKeyWord, const wchar_t* defText)
    : OxaUiPrKeyWord(message, keyWords), m_defaultKeyWord(defKeyWord), m_defaultText(defText)
{
    appendTrailingSpace();
}

OxaUiPr::Status OxaUiPrKeyWordDef::go()
{
    OxaRmCString msg = message();
    // The brackets show m_defaultText, but an empty reply stores m_defaultKeyWord and returns eOk,
    // so the caller sees a keyword as if it had been typed.
    return ask(OxaUiPrChecks::promptLine(L"\n%s<%s>: ", msg, m_defaultText),
               OxaUiPrChecks::promptLine(L"\r%s<%s>: ", msg, m_defaultText), 0, [this] {
                   m_pickedKeyWord = m_defaultKeyWord;
                   return OxaUiPr::eOk;
               });
}
