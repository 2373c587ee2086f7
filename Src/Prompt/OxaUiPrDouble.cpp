/*
 * Asks for a real number without a base point and keeps it in m_value. Input bits carry the sign
 * and zero rules, and the range and safe-guard tests run on each normal reply inside the base
 * class loop. The variant with a default differs in its prompt text, its bits and its handling of
 * an empty reply.
 */
#include "Prompt/OxaUiPrDouble.h"

#include "KoResbuf.h"
#include "OxaBaseUtils.h"
#include "Prompt/OxaUiPrChecks.h"
#include "ed/KoEdInput.h"

OxaUiPrDouble::OxaUiPrDouble(const wchar_t* message, const wchar_t* keyWords, DoubleType type)
    : OxaUiPrBase(message, keyWords), m_type(type), m_safeGuardMin(Oxa::safeGuardMinValue()),
      m_safeGuardMax(Oxa::safeGuardMaxValue())
{
}

void OxaUiPrDouble::setRange(double min, double max)
{
    m_min = min;
    m_max = max;
}

void OxaUiPrDouble::setSafeGuardRange(double min, double max)
{
    m_safeGuardMin = min;
    m_safeGuardMax = max;
}

// Leaves the type alone, so a kInRange prompt accepts only 0 until a new range is set.
void OxaUiPrDouble::init()
{
    m_value = m_min = m_max = 0.0;
    m_unit = m_prec = -1;
    m_safeGuardMin = Oxa::safeGuardMinValue();
    m_safeGuardMax = Oxa::safeGuardMaxValue();
    m_useSafeGuard = false;
}

// Types other than kInRange pass at once, since their rules went out as input bits.
bool OxaUiPrDouble::inRange() const
{
    return m_type != kInRange || OxaUiPrChecks::distInRange(m_value, m_min, m_max, m_unit, m_prec);
}

bool OxaUiPrDouble::isRealistic() const
{
    return OxaUiPrChecks::realistic(m_useSafeGuard, m_value, m_safeGuardMin, m_safeGuardMax, m_prec);
}

OxaUiPr::Status OxaUiPrDouble::ask(const OxaRmCString& firstLine, const OxaRmCString& retryLine, int bits,
                                   const std::function<OxaUiPr::Status()>& onNone)
{
    return askLoop(
        firstLine, retryLine, bits, [this](const wchar_t* line) { return koedGetReal(line, &m_value); },
        [this] { return inRange() && isRealistic(); }, onNone);
}

// kNoNull is set without a condition; this prompt has no switch to allow an empty reply.
OxaUiPr::Status OxaUiPrDouble::go()
{
    OxaRmCString msg = message();
    return ask(OxaUiPrChecks::promptLine(L"\n%s: ", msg), OxaUiPrChecks::promptLine(L"\r%s: ", msg),
               OxaUiPrChecks::typeBits(m_type) | KoRsg::kNoNull, [] { return OxaUiPr::eCancel; });
}

OxaUiPrDoubleDef::OxaUiPrDoubleDef(const wchar_t* message, const wchar_t* keyWords, DoubleType type,
                                   double def)
    : OxaUiPrDouble(message, keyWords, type), m_default(def)
{
    appendTrailingSpace();
}

// The default is formatted by distText(), so it follows m_unit and m_prec like the bounds in a
// refusal.
OxaUiPr::Status OxaUiPrDoubleDef::go()
{
    OxaRmCString msg = message();
    OxaRmCString def = OxaUiPrChecks::distText(m_default, m_unit, m_prec);
    return ask(OxaUiPrChecks::promptLine(L"\n%s<%s>: ", msg, def),
               OxaUiPrChecks::promptLine(L"\r%s<%s>: ", msg, def), OxaUiPrChecks::typeBits(m_type), [this] {
                   // Taken without the range and safe-guard tests that a typed number goes
                   // through.
                   m_value = m_default;
                   return OxaUiPr::eOk;
               });
}
