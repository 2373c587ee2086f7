/*
 * Asks for a point, or for the corner opposite a known one, in the older prompt style. Both
 * getters build the input flags, then give askLoop one closure that reads coordinates into a
 * shared buffer and another that copies the buffer to m_value. go() only forwards to the virtual
 * getter, so an override of the getter also changes what go() does.
 */
#include "Prompt/OxaUiPromptPoint.h"

#include "KoResbuf.h"
#include "Prompt/OxaUiPrChecks.h"
#include "Utils/OxauVariables.h"
#include "ed/KoEdInput.h"

#include <memory>

namespace {

struct PointReply {
    double p[3] = {0, 0, 0};
};

} // namespace

OxaUiPromptPoint::OxaUiPromptPoint(const wchar_t* message, const wchar_t* keyWords, const KoGePoint3d& basePt)
    : OxaUiPrompt(message, keyWords), m_basePt(basePt), m_useBasePt(true)
{
}

OxaUiPromptPoint::OxaUiPromptPoint(const wchar_t* message, const wchar_t* keyWords)
    : OxaUiPrompt(message, keyWords)
{
}

OxaUiPr::Status OxaUiPromptPoint::go()
{
    return getPoint();
}

OxaUiPr::Status OxaUiPromptPoint::getPoint()
{
    // Both closures hold a copy of this pointer and so see the same array; the raw coordinates
    // stay here until the accepting closure turns them into m_value.
    auto reply = std::make_shared<PointReply>();
    // kNoNull is set unless m_allowNone is true; an empty reply let through is answered by the
    // last closure with eNone.
    int bits = (m_allowNone ? 0 : KoRsg::kNoNull) | (m_noLimitsCheck ? KoRsg::kNoLim : 0) |
               (m_dashed ? KoRsg::kDash : 0);
    return askLoop(
        bits, OxaUiPrChecks::promptLine(L"\n%s: ", message()),
        [this, reply](const wchar_t* l) {
            double base[3];
            return koedGetPoint(OxaUiPrChecks::basePoint(m_basePt, m_useBasePt, base), l, reply->p);
        },
        [this, reply] {
            m_value = OxaUiPrChecks::fromArray(reply->p);
            Oxau::setSysVar(L"LASTPOINT", m_value);
            return true;
        },
        [] { return OxaUiPr::eNone; });
}

OxaUiPromptCorner::OxaUiPromptCorner(const wchar_t* message, const wchar_t* keyWords,
                                     const KoGePoint3d& firstCorner)
    : OxaUiPrompt(message, keyWords), m_firstCorner(firstCorner)
{
}

OxaUiPr::Status OxaUiPromptCorner::go()
{
    return getCorner();
}

OxaUiPr::Status OxaUiPromptCorner::getCorner()
{
    auto reply = std::make_shared<PointReply>();
    // There is no m_allowNone for a corner, so kNoNull is always set, and the last closure answers
    // eCancel rather than eNone.
    int bits = KoRsg::kNoNull | (m_noLimitsCheck ? KoRsg::kNoLim : 0) | (m_dashed ? KoRsg::kDash : 0);
    return askLoop(
        bits, OxaUiPrChecks::promptLine(L"\n%s: ", message()),
        [this, reply](const wchar_t* l) {
            double first[3];
            OxaUiPrChecks::toArray(m_firstCorner, first);
            return koedGetCorner(first, l, reply->p);
        },
        [this, reply] {
            m_value = OxaUiPrChecks::fromArray(reply->p);
            return true;
        },
        [] { return OxaUiPr::eCancel; });
}
