#include "Utils/OxaEdGeoLocateJig.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseUcs.h"
#include "OxaDbGeo.h"
#include "OxaDbMvBlock.h"
#include "Utils/OxauCoordinates.h"
#include "db/KoDbHostApplicationServices.h"
#include "ge/KoGeTol.h"

OxaEdGeoLocateJig::OxaEdGeoLocateJig(OxaDbGeo* object) : m_geo(object)
{
    init();
}

OxaEdGeoLocateJig::OxaEdGeoLocateJig(OxaDbMvBlockRef* object) : m_ref(object)
{
    init();
}

OxaEdGeoLocateJig::~OxaEdGeoLocateJig() = default;

void OxaEdGeoLocateJig::init()
{
    m_ucsZAxis = Oxa::getUcsZAxis(kodbHostApplicationServices()->workingDatabase());
    m_elevation = Oxau::getCurrentElevation();
    setPrompt(OxaRmCString(GetOxaCoreAppName(), 11702u, true).GetString());
}

void OxaEdGeoLocateJig::setPrompt(const wchar_t* prompt)
{
    setDispPrompt(prompt ? prompt : L"");
}

void OxaEdGeoLocateJig::setKeywords(const wchar_t* keywords)
{
    m_keywords = keywords ? keywords : L"";
}

KoDbEntity* OxaEdGeoLocateJig::entity() const
{
    if (m_geo)
        return m_geo;
    return m_ref;
}

void OxaEdGeoLocateJig::setLocation(const KoGePoint3d& at)
{
    if (m_geo)
        m_geo->setLocation(at);
    else if (m_ref)
        m_ref->setPlacement(at, m_ref->rotation(), m_ref->scale());
}

KoEdJig::DragStatus OxaEdGeoLocateJig::sampler()
{
    // An empty answer stays accepted where the creator of the drag allowed it.
    const int keep = userInputControls() & kNullResponseAccepted;
    setUserInputControls(static_cast<UserInputControls>((m_ortho ? 0x81 : 0x80) | keep));
    setSpecialCursorType(kCrosshair);
    setKeywordList(m_keywords.GetString());
    DragStatus status = acquirePoint(m_curPoint);
    if (status != kNormal)
        return status;
    // The point lies on the UCS plane raised to the elevation at the point picked.
    m_elevation = Oxau::getCurrentElevation(m_curPoint);
    const KoGePoint3d origin = Oxa::ucsToWcs(KoGePoint3d::kOrigin);
    m_curPoint = m_curPoint - m_ucsZAxis * (m_curPoint - origin).dotProduct(m_ucsZAxis);
    m_curPoint = m_curPoint + m_ucsZAxis * m_elevation;
    if (m_curPoint.isEqualTo(m_lastPoint, KoGeContext::gTol))
        return kNoChange;
    return status;
}

bool OxaEdGeoLocateJig::update()
{
    if (m_curPoint.isEqualTo(m_lastPoint, KoGeContext::gTol))
        return false;
    m_lastPoint = m_curPoint;
    setLocation(m_curPoint);
    return true;
}
