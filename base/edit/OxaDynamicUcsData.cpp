#include "OxaDynamicUcsData.h"

#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"

void OxaDynamicUcsData::set(const KoDbObjectId& entityId, OxaBody* body, int faceIndex, double along,
                            std::uint16_t windowId, const KoDbObjectId& viewportId, const KoGePoint3d& pickPoint,
                            double fromViewer)
{
    m_entityId = entityId;
    m_body.reset(body);
    m_faceIndex = faceIndex;
    m_along = along;
    m_windowId = windowId;
    m_viewportId = viewportId;
    m_pickPoint = pickPoint;
    m_fromViewer = fromViewer;
}

void OxaDynamicUcsData::clear()
{
    *this = OxaDynamicUcsData();
}

const OxaDynamicUcsData* OxaDynamicUcsData::dynamicUcsData(const KoDbObjectId& entityId)
{
    OxaBaseServices* services = OxaBaseServices::service();
    OxaDatabaseDataOxaBase* data = services && !entityId.isNull() ? services->getDatabaseData(entityId.database()) : nullptr;
    const OxaDynamicUcsData* ucs = data ? data->dynamicUcsData() : nullptr;
    return ucs && ucs->entityId() == entityId ? ucs : nullptr;
}
