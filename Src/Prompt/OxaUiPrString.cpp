#include "Prompt/OxaUiPrString.h"

#include "KoResbuf.h"
#include "Prompt/OxaUiPrChecks.h"
#include "ed/KoEdInput.h"

#include <memory>
#include <vector>

OxaUiPrString::OxaUiPrString(const wchar_t* message, bool allowSpaces)
    : OxaUiPrBase(message, nullptr), m_allowSpaces(allowSpaces)
{
}

OxaRmCString OxaUiPrString::keyWords() const
{
    return OxaRmCString();
}

Kova::ErrorStatus OxaUiPrString::setKeyWords(const wchar_t*)
{
    return static_cast<Kova::ErrorStatus>(2);
}

// An empty text rather than null: callers build strings from it.
const wchar_t* OxaUiPrString::keyWordPicked() const
{
    return L"";
}

bool OxaUiPrString::isKeyWordPicked(const wchar_t*) const
{
    return false;
}

OxaUiPr::Status OxaUiPrString::ask(const OxaRmCString& firstLine, const OxaRmCString& retryLine,
                                   const std::function<void(const wchar_t* reply)>& take)
{
    auto reply = std::make_shared<std::vector<wchar_t>>(OxaUiPrLimits::kReplyLen, L'\0');
    Ask a;
    a.firstLine = firstLine;
    a.retryLine = retryLine;
    a.initGet = false;
    a.request = [this, reply](const wchar_t* line) {
        return koedGetString(m_allowSpaces ? 1 : 0, line, reply->data(), reply->size());
    };
    a.accept = [reply, take] {
        take(reply->data());
        return true;
    };
    // The host answers an empty line with an empty text; this is for a host that does not.
    a.onNone = [take] {
        take(L"");
        return OxaUiPr::eOk;
    };
    return askLoop(a);
}

OxaUiPr::Status OxaUiPrString::go()
{
    OxaRmCString msg = message();
    return ask(OxaUiPrChecks::promptLine(L"\n%s: ", msg), OxaUiPrChecks::promptLine(L"\r%s: ", msg),
               [this](const wchar_t* reply) { m_value = OxaRmCString(reply); });
}

OxaUiPrStringDef::OxaUiPrStringDef(const wchar_t* message, const wchar_t* def, bool allowSpaces)
    : OxaUiPrString(message, allowSpaces), m_default(def)
{
    appendTrailingSpace();
}

OxaUiPr::Status OxaUiPrStringDef::go()
{
    OxaRmCString msg = message();
    return ask(OxaUiPrChecks::promptLine(L"\n%s<%s>: ", msg, m_default),
               OxaUiPrChecks::promptLine(L"\r%s<%s>: ", msg, m_default), [this](const wchar_t* reply) {
                   m_value = (reply && *reply) ? OxaRmCString(reply) : m_default;
               });
}
