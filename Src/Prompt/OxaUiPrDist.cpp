/*
 * Asks for a distance and keeps it in m_value. The sign and zero rules of the first types go to
 * the host as input bits, while ranges, limits and the optional safe guard are tested here after
 * the reply. A value that fails makes the base class loop ask again. The variant with a default
 * changes the prompt text and fills m_value on an empty reply.
 */
#include "Prompt/OxaUiPrDist.h"

#include "KoResbuf.h"
#include "OxaBaseUtils.h"
#include "Prompt/OxaUiPrChecks.h"
#include "ed/KoEdInput.h"

// The safe-guard bounds are read once here and again in init(), but they are not tested until
// setUseSafeGuard(true).
OxaUiPrDist::OxaUiPrDist(const wchar_t* message, const wchar_t* keyWords, DistType type)
    : OxaUiPrBase(message, keyWords), m_type(type), m_safeGuardMin(Oxa::safeGuardMinValue()),
      m_safeGuardMax(Oxa::safeGuardMaxValue())
{
}

// Goes through setBasePt() because that also switches the use of the point on.
OxaUiPrDist::OxaUiPrDist(const wchar_t* message, const wchar_t* keyWords, DistType type,
                         const KoGePoint3d& basePt)
    : OxaUiPrDist(message, keyWords, type)
{
    setBasePt(basePt);
}

void OxaUiPrDist::setRange(double min, double max)
{
    m_min = min;
    m_max = max;
}

void OxaUiPrDist::setBasePt(const KoGePoint3d& pt)
{
    m_basePt = pt;
    m_useBasePt = true;
}

void OxaUiPrDist::setSafeGuardRange(double min, double max)
{
    m_safeGuardMin = min;
    m_safeGuardMax = max;
}

// Resets the limit to 0 as well, so a kNotBelow prompt then accepts 0 and above until setLimit()
// is called.
void OxaUiPrDist::init()
{
    m_allowNone = false;
    m_value = m_min = m_max = m_limit = 0.0;
    m_dashed = m_2dOnly = false;
    m_unit = m_prec = -1;
    m_safeGuardMin = Oxa::safeGuardMinValue();
    m_safeGuardMax = Oxa::safeGuardMaxValue();
    m_useSafeGuard = false;
}

// The default branch covers the types whose rule is already in the input bits, so nothing is left
// to test.
bool OxaUiPrDist::inRange() const
{
    switch (m_type) {
    case kInRange:
        return OxaUiPrChecks::distInRange(m_value, m_min, m_max, m_unit, m_prec);
    case kNotBelow:
        return OxaUiPrChecks::notBelow(m_value, m_limit, m_unit, m_prec);
    case kNotAbove:
        return OxaUiPrChecks::notAbove(m_value, m_limit, m_unit, m_prec);
    default:
        return true;
    }
}

bool OxaUiPrDist::isRealistic() const
{
    return OxaUiPrChecks::realistic(m_useSafeGuard, m_value, m_safeGuardMin, m_safeGuardMax, m_prec);
}

// kPositive with a dashed line gives 6 | kDash. Types 4 to 6 add no bits of their own, so a
// negative number can reach inRange().
int OxaUiPrDist::typeBits() const
{
    return OxaUiPrChecks::typeBits(m_type) | (m_dashed ? KoRsg::kDash : 0) | (m_2dOnly ? KoRsg::k2D : 0);
}

// The range test comes first and && stops at its failure, so a bad value gets one refusal message,
// not two.
OxaUiPr::Status OxaUiPrDist::ask(const OxaRmCString& firstLine, const OxaRmCString& retryLine, int bits,
                                 const std::function<OxaUiPr::Status()>& onNone)
{
    return askLoop(
        firstLine, retryLine, bits,
        [this](const wchar_t* line) {
            double base[3];
            return koedGetDist(OxaUiPrChecks::basePoint(m_basePt, m_useBasePt, base), line, &m_value);
        },
        [this] { return inRange() && isRealistic(); }, onNone);
}

// kNoNull is left out only when m_allowNone is set; an empty reply that arrives then ends the
// question as eCancel.
OxaUiPr::Status OxaUiPrDist::go()
{
    OxaRmCString msg = message();
    return ask(OxaUiPrChecks::promptLine(L"\n%s: ", msg), OxaUiPrChecks::promptLine(L"\r%s: ", msg),
               typeBits() | (m_allowNone ? 0 : KoRsg::kNoNull), [] { return OxaUiPr::eCancel; });
}

OxaUiPrDistDef::OxaUiPrDistDef(const wchar_t* message, const wchar_t* keyWords, DistType type, double def,
                               const wchar_t* defText)
    : OxaUiPrDist(message, keyWords, type), m_defaultText(defText), m_default(def)
{
    appendTrailingSpace();
}

OxaUiPrDistDef::OxaUiPrDistDef(const wchar_t* message, const wchar_t* keyWords, DistType type,
                               const KoGePoint3d& basePt, double def, const wchar_t* defText)
    : OxaUiPrDist(message, keyWords, type, basePt), m_defaultText(defText), m_default(def)
{
    appendTrailingSpace();
}

// The default text only replaces what is shown. With the text "Auto" and a default of 0, the
// prompt reads <Auto> and an empty reply sets m_value to 0.
OxaUiPr::Status OxaUiPrDistDef::go()
{
    OxaRmCString def =
        m_defaultText.IsEmpty() ? OxaUiPrChecks::distText(m_default, m_unit, m_prec) : m_defaultText;
    OxaRmCString msg = message();
    return ask(OxaUiPrChecks::promptLine(L"\n%s<%s>: ", msg, def),
               OxaUiPrChecks::promptLine(L"\r%s<%s>: ", msg, def), typeBits(), [this] {
                   // The default does not pass through inRange() or isRealistic().
                   m_value = m_default;
                   return OxaUiPr::eOk;
               });
}
