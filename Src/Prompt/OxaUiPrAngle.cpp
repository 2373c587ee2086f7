/*
 * Asks for an angle on the command line and keeps the answer in m_value. go() builds the two
 * prompt lines and the input bits, ask() wraps the host request and the range check in lambdas,
 * and the loop of the base class repeats them until a reply ends the question. The variant with a
 * default also shows that default, leaves out kNoNull and turns an empty reply into a value.
 */
#include "Prompt/OxaUiPrAngle.h"

#include "KoResbuf.h"
#include "Prompt/OxaUiPrChecks.h"
#include "ed/KoEdInput.h"

OxaUiPrAngle::OxaUiPrAngle(const wchar_t* message, const wchar_t* keyWords, AngleType type)
    : OxaUiPrBase(message, keyWords), m_type(type)
{
}

OxaUiPrAngle::OxaUiPrAngle(const wchar_t* message, const wchar_t* keyWords, AngleType type,
                           const KoGePoint3d& basePt)
    : OxaUiPrBase(message, keyWords), m_type(type), m_basePt(basePt), m_useBasePt(true)
{
}

// Stores the bounds without touching the type, so they count only while the type is kInRange.
void OxaUiPrAngle::setRange(double min, double max)
{
    m_min = min;
    m_max = max;
}

void OxaUiPrAngle::setBasePt(const KoGePoint3d& pt)
{
    m_basePt = pt;
    m_useBasePt = true;
}

// Afterwards a kInRange prompt accepts nothing but 0 until setRange() is called. Settings of the
// base class, such as m_allowModeless, stay.
void OxaUiPrAngle::init()
{
    m_allowNone = false;
    m_value = m_min = m_max = 0.0;
    m_dashed = false;
    m_unit = m_prec = -1;
}

bool OxaUiPrAngle::inRange() const
{
    return m_type != kInRange || OxaUiPrChecks::angInRange(m_value, m_min, m_max, m_unit, m_prec);
}

int OxaUiPrAngle::typeBits() const
{
    return (m_type == kNonZero ? KoRsg::kNoZero : 0) | (m_dashed ? KoRsg::kDash : 0);
}

OxaUiPr::Status OxaUiPrAngle::ask(const OxaRmCString& firstLine, const OxaRmCString& retryLine, int bits,
                                  const std::function<OxaUiPr::Status()>& onNone)
{
    return askLoop(
        firstLine, retryLine, bits,
        [this](const wchar_t* line) {
            // The request may get a pointer into this array, so it has to live until the call
            // returns.
            double base[3];
            return koedGetOrient(OxaUiPrChecks::basePoint(m_basePt, m_useBasePt, base), line, &m_value);
        },
        [this] { return inRange(); }, onNone);
}

OxaUiPr::Status OxaUiPrAngle::go()
{
    OxaRmCString msg = message();
    return ask(OxaUiPrChecks::promptLine(L"\n%s: ", msg), OxaUiPrChecks::promptLine(L"\r%s: ", msg),
               typeBits() | (m_allowNone ? 0 : KoRsg::kNoNull), [] { return OxaUiPr::eCancel; });
}

OxaUiPrAngleDef::OxaUiPrAngleDef(const wchar_t* message, const wchar_t* keyWords, AngleType type, double def)
    : OxaUiPrAngle(message, keyWords, type), m_default(def)
{
    appendTrailingSpace();
}

OxaUiPrAngleDef::OxaUiPrAngleDef(const wchar_t* message, const wchar_t* keyWords, AngleType type,
                                 const KoGePoint3d& basePt, double def)
    : OxaUiPrAngle(message, keyWords, type, basePt), m_default(def)
{
    appendTrailingSpace();
}

OxaUiPr::Status OxaUiPrAngleDef::go()
{
    OxaRmCString msg = message();
    OxaRmCString def = OxaUiPrChecks::angText(m_default, m_unit, m_prec);
    return ask(OxaUiPrChecks::promptLine(L"\n%s<%s>: ", msg, def),
               OxaUiPrChecks::promptLine(L"\r%s<%s>: ", msg, def), typeBits(), [this] {
                   // An empty reply skips the accept check, so the default is taken without a
                   // range test.
                   m_value = m_default;
                   return OxaUiPr::eOk;
               });
}
