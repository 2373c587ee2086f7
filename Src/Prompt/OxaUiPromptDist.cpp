/*
 * Asks the user for a distance. go() calls the virtual getDist(), which builds the prompt line and
 * input bits and passes both to ask(). ask() runs the inherited askLoop with a reader that fills
 * m_value and a check that joins the range test and the safeguard. The variant with a default
 * overrides getDist() alone, so it shares the reader and the checks.
 */
#include "Prompt/OxaUiPromptDist.h"

#include "KoResbuf.h"
#include "OxaBaseUtils.h"
#include "Prompt/OxaUiPrChecks.h"
#include "ed/KoEdInput.h"

OxaUiPromptDist::OxaUiPromptDist(const wchar_t* message, const wchar_t* keyWords, DistType type,
                                 const KoGePoint3d& basePt)
    : OxaUiPromptDist(message, keyWords, type)
{
    // The delegated constructor leaves m_useBasePt false, so the point takes effect only once the
    // flag is set here.
    m_basePt = basePt;
    m_useBasePt = true;
}

OxaUiPromptDist::OxaUiPromptDist(const wchar_t* message, const wchar_t* keyWords, DistType type)
    : OxaUiPrompt(message, keyWords), m_type(type), m_safeGuardMin(Oxa::safeGuardMinValue()),
      m_safeGuardMax(Oxa::safeGuardMaxValue())
{
}

OxaUiPr::Status OxaUiPromptDist::go()
{
    return getDist();
}

void OxaUiPromptDist::setRange(double min, double max)
{
    m_min = min;
    m_max = max;
}

void OxaUiPromptDist::setSafeGuardRange(double min, double max)
{
    m_safeGuardMin = min;
    m_safeGuardMax = max;
}

bool OxaUiPromptDist::inRange() const
{
    // Types other than kInRange pass at once, since their limits travel to the host as bits from
    // typeBits().
    return m_type != kInRange || OxaUiPrChecks::distInRange(m_value, m_min, m_max, m_unit, m_prec);
}

bool OxaUiPromptDist::isRealistic() const
{
    return OxaUiPrChecks::realistic(m_useSafeGuard, m_value, m_safeGuardMin, m_safeGuardMax, m_prec);
}

OxaUiPr::Status OxaUiPromptDist::ask(const OxaRmCString& line, int bits,
                                     const std::function<OxaUiPr::Status()>& onNone)
{
    return askLoop(
        bits, line,
        [this](const wchar_t* l) {
            // Scratch space for basePoint(); it lives in the lambda so that it outlasts the
            // koedGetDist call using it.
            double base[3];
            return koedGetDist(OxaUiPrChecks::basePoint(m_basePt, m_useBasePt, base), l, &m_value);
        },
        [this] { return inRange() && isRealistic(); }, onNone);
}

OxaUiPr::Status OxaUiPromptDist::getDist()
{
    return ask(OxaUiPrChecks::promptLine(L"\n%s: ", message()),
               OxaUiPrChecks::typeBits(m_type) | (m_allowNone ? 0 : KoRsg::kNoNull),
               [] { return OxaUiPr::eCancel; });
}

OxaUiPromptDistDef::OxaUiPromptDistDef(const wchar_t* message, const wchar_t* keyWords, DistType type,
                                       const KoGePoint3d& basePt, double def)
    : OxaUiPromptDist(message, keyWords, type, basePt), m_default(def)
{
}

OxaUiPromptDistDef::OxaUiPromptDistDef(const wchar_t* message, const wchar_t* keyWords, DistType type,
                                       double def)
    : OxaUiPromptDist(message, keyWords, type), m_default(def)
{
}

OxaUiPr::Status OxaUiPromptDistDef::getDist()
{
    // The default is shown with the same m_unit and m_prec that the range check receives.
    OxaRmCString line = OxaUiPrChecks::promptLine(L"\n%s<%s>: ", OxaUiPrChecks::withTrailingBlank(message()),
                                                  OxaUiPrChecks::distText(m_default, m_unit, m_prec));
    // A default never adds bit 1: the empty reply takes it, without checks.
    return ask(line, OxaUiPrChecks::typeBits(m_type), [this] {
        m_value = m_default;
        return OxaUiPr::eOk;
    });
}
