/*
 * Asks the user for a real number. go() leads to the virtual getDouble(), which prepares the line
 * and the bits, and ask() then loops over koedGetReal until inRange() and isRealistic() both
 * accept m_value or the loop ends otherwise. The variant with a default replaces getDouble() and
 * keeps the rest.
 */
#include "Prompt/OxaUiPromptDouble.h"

#include "KoResbuf.h"
#include "OxaBaseUtils.h"
#include "Prompt/OxaUiPrChecks.h"
#include "ed/KoEdInput.h"

OxaUiPromptDouble::OxaUiPromptDouble(const wchar_t* message, const wchar_t* keyWords, DoubleType type)
    : OxaUiPrompt(message, keyWords), m_type(type), m_safeGuardMin(Oxa::safeGuardMinValue()),
      m_safeGuardMax(Oxa::safeGuardMaxValue())
{
}

OxaUiPr::Status OxaUiPromptDouble::go()
{
    return getDouble();
}

void OxaUiPromptDouble::setRange(double min, double max)
{
    m_min = min;
    m_max = max;
}

void OxaUiPromptDouble::setSafeGuardRange(double min, double max)
{
    m_safeGuardMin = min;
    m_safeGuardMax = max;
}

bool OxaUiPromptDouble::inRange() const
{
    // m_min and m_max are read for kInRange only; the sign and zero rules of the other types go
    // through typeBits().
    return m_type != kInRange || OxaUiPrChecks::distInRange(m_value, m_min, m_max, m_unit, m_prec);
}

bool OxaUiPromptDouble::isRealistic() const
{
    return OxaUiPrChecks::realistic(m_useSafeGuard, m_value, m_safeGuardMin, m_safeGuardMax, m_prec);
}

OxaUiPr::Status OxaUiPromptDouble::ask(const OxaRmCString& line, int bits,
                                       const std::function<OxaUiPr::Status()>& onNone)
{
    return askLoop(
        bits, line, [this](const wchar_t* l) { return koedGetReal(l, &m_value); },
        [this] { return inRange() && isRealistic(); }, onNone);
}

OxaUiPr::Status OxaUiPromptDouble::getDouble()
{
    // kNoNull is set whatever the options are, because this prompt has no value to give for an
    // empty reply.
    return ask(OxaUiPrChecks::promptLine(L"\n%s: ", message()),
               OxaUiPrChecks::typeBits(m_type) | KoRsg::kNoNull, [] { return OxaUiPr::eCancel; });
}

OxaUiPromptDoubleDef::OxaUiPromptDoubleDef(const wchar_t* message, const wchar_t* keyWords, DoubleType type,
                                           double def)
    : OxaUiPromptDouble(message, keyWords, type), m_default(def)
{
}

OxaUiPr::Status OxaUiPromptDoubleDef::getDouble()
{
    OxaRmCString line = OxaUiPrChecks::promptLine(L"\n%s<%s>: ", OxaUiPrChecks::withTrailingBlank(message()),
                                                  OxaUiPrChecks::distText(m_default, m_unit, m_prec));
    // kNoNull is left out here, otherwise the host would refuse the empty reply that takes the
    // default.
    return ask(line, OxaUiPrChecks::typeBits(m_type), [this] {
        m_value = m_default;
        return OxaUiPr::eOk;
    });
}
