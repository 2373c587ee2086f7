/*
 * Asks for an angle on the command line and leaves it in m_value. go() calls the virtual
 * getAngle(), which builds the line and passes it to ask() with a handler for the empty reply;
 * ask() adds the host request and the range test and runs askLoop. The fields are read when the
 * question is asked, so options have to be set before go().
 */
#include "Prompt/OxaUiPromptAngle.h"

#include "KoResbuf.h"
#include "Prompt/OxaUiPrChecks.h"
#include "ed/KoEdInput.h"

OxaUiPromptAngle::OxaUiPromptAngle(const wchar_t* message, const wchar_t* keyWords, AngleType type,
                                   const KoGePoint3d& basePt)
    : OxaUiPrompt(message, keyWords), m_type(type), m_basePt(basePt), m_useBasePt(true)
{
}

OxaUiPromptAngle::OxaUiPromptAngle(const wchar_t* message, const wchar_t* keyWords, AngleType type)
    : OxaUiPrompt(message, keyWords), m_type(type)
{
}

OxaUiPr::Status OxaUiPromptAngle::go()
{
    return getAngle();
}

void OxaUiPromptAngle::setRange(double min, double max)
{
    m_min = min;
    m_max = max;
}

OxaUiPr::Status OxaUiPromptAngle::ask(const OxaRmCString& line, int bits,
                                      const std::function<OxaUiPr::Status()>& onNone)
{
    return askLoop(
        bits, line,
        [this](const wchar_t* l) {
            // Local to the callback so that the buffer outlives the koedGetOrient call that may
            // read it.
            double base[3];
            return koedGetOrient(OxaUiPrChecks::basePoint(m_basePt, m_useBasePt, base), l, &m_value);
        },
        [this] {
            // Only kInRange is tested after the reply; kNonZero acts through the bits of
            // typeBits().
            return m_type != kInRange || OxaUiPrChecks::angInRange(m_value, m_min, m_max, m_unit, m_prec);
        },
        onNone);
}

OxaUiPr::Status OxaUiPromptAngle::getAngle()
{
    // With m_allowNone an empty reply ends in eCancel, the same status as a cancelled prompt.
    return ask(OxaUiPrChecks::promptLine(L"\n%s: ", message()),
               typeBits() | (m_allowNone ? 0 : KoRsg::kNoNull), [] { return OxaUiPr::eCancel; });
}

OxaUiPromptAngleDef::OxaUiPromptAngleDef(const wchar_t* message, const wchar_t* keyWords, AngleType type,
                                         const KoGePoint3d& basePt, double def)
    : OxaUiPromptAngle(message, keyWords, type, basePt), m_default(def)
{
}

OxaUiPromptAngleDef::OxaUiPromptAngleDef(const wchar_t* message, const wchar_t* keyWords, AngleType type,
                                         double def)
    : OxaUiPromptAngle(message, keyWords, type), m_default(def)
{
}

OxaUiPr::Status OxaUiPromptAngleDef::getAngle()
{
    OxaRmCString line = OxaUiPrChecks::promptLine(L"\n%s<%s>: ", OxaUiPrChecks::withTrailingBlank(message()),
                                                  OxaUiPrChecks::angText(m_default, m_unit, m_prec));
    // kNoNull is left out whatever m_allowNone says, because the empty reply is what picks the
    // default. The default goes straight into m_value and does not pass through the range test.
    return ask(line, typeBits(), [this] {
        m_value = m_default;
        return OxaUiPr::eOk;
    });
}
