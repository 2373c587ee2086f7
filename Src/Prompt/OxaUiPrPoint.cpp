#include "Prompt/OxaUiPrPoint.h"

#include "KoResbuf.h"
#include "Prompt/OxaUiPrChecks.h"
#include "Utils/OxauVariables.h"
#include "ed/KoEdInput.h"

#include <memory>

namespace {

// The host fills an array; the prompt keeps a point.
struct PointReply {
    double p[3] = {0, 0, 0};
};

} // namespace

OxaUiPrPoint::OxaUiPrPoint(const wchar_t* message, const wchar_t* keyWords) : OxaUiPrBase(message, keyWords)
{
}

OxaUiPrPoint::OxaUiPrPoint(const wchar_t* message, const wchar_t* keyWords, const KoGePoint3d& basePt)
    : OxaUiPrBase(message, keyWords)
{
    setBasePt(basePt);
}

void OxaUiPrPoint::setBasePt(const KoGePoint3d& pt)
{
    m_basePt = pt;
    m_useBasePt = true;
}

void OxaUiPrPoint::init()
{
    m_value = KoGePoint3d::kOrigin;
    m_dashed = m_noLimitsCheck = m_allowNone = false;
}

OxaUiPr::Status OxaUiPrPoint::go()
{
    auto reply = std::make_shared<PointReply>();
    OxaRmCString msg = message();
    Ask a;
    a.firstLine = OxaUiPrChecks::promptLine(L"\n%s: ", msg);
    a.retryLine = OxaUiPrChecks::promptLine(L"\r%s: ", msg);
    a.bits = (m_allowNone ? 0 : KoRsg::kNoNull) | (m_noLimitsCheck ? KoRsg::kNoLim : 0) |
             (m_dashed ? KoRsg::kDash : 0);
    a.request = [this, reply](const wchar_t* line) {
        double base[3];
        return koedGetPoint(OxaUiPrChecks::basePoint(m_basePt, m_useBasePt, base), line, reply->p);
    };
    a.accept = [this, reply] {
        m_value = OxaUiPrChecks::fromArray(reply->p);
        Oxau::setSysVar(L"LASTPOINT", m_value);
        return true;
    };
    a.onNone = [] { return OxaUiPr::eNone; };
    return askLoop(a);
}

OxaUiPrCorner::OxaUiPrCorner(const wchar_t* message, const wchar_t* keyWords, const KoGePoint3d& basePt)
    : OxaUiPrBase(message, keyWords), m_basePt(basePt)
{
}

OxaUiPr::Status OxaUiPrCorner::go()
{
    auto reply = std::make_shared<PointReply>();
    OxaRmCString msg = message();
    Ask a;
    a.firstLine = OxaUiPrChecks::promptLine(L"\n%s: ", msg);
    a.retryLine = OxaUiPrChecks::promptLine(L"\r%s: ", msg);
    a.bits = KoRsg::kNoNull | (m_noLimitsCheck ? KoRsg::kNoLim : 0) | (m_dashed ? KoRsg::kDash : 0);
    a.request = [this, reply](const wchar_t* line) {
        double base[3];
        OxaUiPrChecks::toArray(m_basePt, base);
        return koedGetCorner(base, line, reply->p);
    };
    a.accept = [this, reply] {
        m_value = OxaUiPrChecks::fromArray(reply->p);
        return true;
    };
    a.onNone = [] { return OxaUiPr::eCancel; };
    return askLoop(a);
}
