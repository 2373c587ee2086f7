/*
 * Asks the user for an integer. go() calls the virtual getInt(), which prepares the line and bits
 * for ask(), and ask() loops over koedGetInt with a range check on m_value. The variant with a
 * default shows it in the line and stores it on an empty reply.
 */
#include "Prompt/OxaUiPromptInt.h"

#include "KoResbuf.h"
#include "KoStatus.h"
#include "Prompt/OxaUiPrChecks.h"
#include "ed/KoEdInput.h"

OxaUiPromptInt::OxaUiPromptInt(const wchar_t* message, const wchar_t* keyWords, IntType type)
    : OxaUiPrompt(message, keyWords), m_type(type)
{
}

OxaUiPr::Status OxaUiPromptInt::go()
{
    return getInt();
}

void OxaUiPromptInt::setRange(int min, int max)
{
    m_min = min;
    m_max = max;
}

OxaUiPr::Status OxaUiPromptInt::ask(const OxaRmCString& line, int bits,
                                    const std::function<OxaUiPr::Status()>& onNone)
{
    // Only kInRange is checked here; the other types rely on the bits passed in.
    return askLoop(
        bits, line, [this](const wchar_t* l) { return koedGetInt(l, &m_value); },
        [this] { return m_type != kInRange || OxaUiPrChecks::intInRange(m_value, m_min, m_max); }, onNone);
}

OxaUiPr::Status OxaUiPromptInt::getInt()
{
    return ask(OxaUiPrChecks::promptLine(L"\n%s: ", message()),
               OxaUiPrChecks::typeBits(m_type) | KoRsg::kNoNull, [] { return OxaUiPr::eCancel; });
}

OxaUiPromptIntDef::OxaUiPromptIntDef(const wchar_t* message, const wchar_t* keyWords, IntType type, int def)
    : OxaUiPromptInt(message, keyWords, type), m_default(def)
{
}

OxaUiPr::Status OxaUiPromptIntDef::getInt()
{
    OxaRmCString line =
        OxaUiPrChecks::promptLineInt(L"\n%s<%d>: ", OxaUiPrChecks::withTrailingBlank(message()), m_default);
    // Without kNoNull the host lets an empty reply through to this lambda.
    return ask(line, OxaUiPrChecks::typeBits(m_type), [this] {
        m_value = m_default;
        return OxaUiPr::eOk;
    });
}

Kova::ErrorStatus OxaUiPromptIntDef::setDefaultValue(int value)
{
    // Both limits are allowed: with 1 to 10, values 1 and 10 pass while 0 and 11 are refused. The
    // test uses the limits of the moment, so a later setRange() does not recheck a stored default.
    if (m_type == kInRange && (value < m_min || value > m_max))
        return static_cast<Kova::ErrorStatus>(151);
    // Other types have no range to refuse the value: it is stored, as the success says.
    m_default = value;
    return Kova::eOk;
}
