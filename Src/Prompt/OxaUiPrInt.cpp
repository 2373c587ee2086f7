/*
 * Asks for an integer, with or without a default. Each go() builds a first and a retry line and
 * passes them to ask(), which runs askLoop() with a request that writes m_value and a check by
 * inRange().
 */
#include "Prompt/OxaUiPrInt.h"

#include "KoResbuf.h"
#include "Prompt/OxaUiPrChecks.h"
#include "ed/KoEdInput.h"

OxaUiPrInt::OxaUiPrInt(const wchar_t* message, const wchar_t* keyWords, IntType type)
    : OxaUiPrBase(message, keyWords), m_type(type)
{
}

void OxaUiPrInt::setRange(int min, int max)
{
    m_min = min;
    m_max = max;
}

bool OxaUiPrInt::inRange() const
{
    // The limits count for kInRange alone; go() turns the type into input bits as well.
    return m_type != kInRange || OxaUiPrChecks::intInRange(m_value, m_min, m_max);
}

OxaUiPr::Status OxaUiPrInt::ask(const OxaRmCString& firstLine, const OxaRmCString& retryLine, int bits,
                                const std::function<OxaUiPr::Status()>& onNone)
{
    return askLoop(
        firstLine, retryLine, bits, [this](const wchar_t* line) { return koedGetInt(line, &m_value); },
        [this] { return inRange(); }, onNone);
}

OxaUiPr::Status OxaUiPrInt::go()
{
    OxaRmCString msg = message();
    // kNoNull makes the host refuse an empty reply, so the eCancel callback is a fallback.
    return ask(OxaUiPrChecks::promptLine(L"\n%s: ", msg), OxaUiPrChecks::promptLine(L"\r%s: ", msg),
               OxaUiPrChecks::typeBits(m_type) | KoRsg::kNoNull, [] { return OxaUiPr::eCancel; });
}

OxaUiPrIntDef::OxaUiPrIntDef(const wchar_t* message, const wchar_t* keyWords, IntType type, int def)
    : OxaUiPrInt(message, keyWords, type), m_default(def)
{
    appendTrailingSpace();
}

OxaUiPr::Status OxaUiPrIntDef::go()
{
    OxaRmCString msg = message();
    // kNoNull is left out here, so that an empty reply reaches the callback and takes the default.
    return ask(OxaUiPrChecks::promptLineInt(L"\n%s<%d>: ", msg, m_default),
               OxaUiPrChecks::promptLineInt(L"\r%s<%d>: ", msg, m_default), OxaUiPrChecks::typeBits(m_type),
               [this] {
                   m_value = m_default;
                   return OxaUiPr::eOk;
               });
}
