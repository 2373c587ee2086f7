/*
 * Asks for a line of text with koedGetString and keeps the answer in m_result. Both getString
 * versions build a request line and leave the buffer and the blank setting to ask; they differ in
 * the line shown and in what an empty reply gives. After a cancel m_result keeps its earlier
 * value.
 */
#include "Prompt/OxaUiPromptString.h"

#include "KoResbuf.h"
#include "Prompt/OxaUiPrChecks.h"
#include "ed/KoEdInput.h"

#include <vector>

OxaUiPromptString::OxaUiPromptString(const wchar_t* message, signed char allowSpaces)
    : m_message(message), m_allowSpaces(allowSpaces)
{
}

OxaUiPromptString::~OxaUiPromptString() = default;

int OxaUiPromptString::ask(const OxaRmCString& line, OxaRmCString& reply) const
{
    std::vector<wchar_t> buf(OxaUiPrLimits::kReplyLen, L'\0');
    int rc = koedGetString(m_allowSpaces == 1 ? 1 : 0, line, buf.data(), buf.size());
    // The reply is touched only on success, so the callers test the code before they use it.
    if (rc == KoRes::kNorm)
        reply = OxaRmCString(buf.data());
    return rc;
}

OxaUiPr::Status OxaUiPromptString::getString()
{
    OxaRmCString reply;
    if (ask(OxaUiPrChecks::promptLine(L"\n%s: ", m_message), reply) != KoRes::kNorm)
        return OxaUiPr::eCancel;
    m_result = reply;
    return OxaUiPr::eOk;
}

OxaUiPromptStringDef::OxaUiPromptStringDef(const wchar_t* message, const wchar_t* def,
                                           signed char allowSpaces)
    : OxaUiPromptString(message, allowSpaces), m_default(def)
{
}

OxaUiPr::Status OxaUiPromptStringDef::getString()
{
    OxaRmCString reply;
    OxaRmCString line =
        OxaUiPrChecks::promptLine(L"\n%s<%s>: ", OxaUiPrChecks::withTrailingBlank(m_message), m_default);
    if (ask(line, reply) != KoRes::kNorm)
        return OxaUiPr::eCancel;
    // With the default "A1", an empty reply stores "A1" and a reply of "B2" stores "B2".
    m_result = reply.IsEmpty() ? m_default : reply;
    return OxaUiPr::eOk;
}
