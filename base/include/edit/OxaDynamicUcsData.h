// The face of an add-on object that the dynamic UCS snapped to last, kept per drawing.
#pragma once

#include "OxaBaseExport.h"
#include "OxaBody.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGePoint3d.h"

#include <cstdint>
#include <memory>

class OXABASE_EXPORT OxaDynamicUcsData {
public:
    // Takes the body over.
    void set(const KoDbObjectId& entityId, OxaBody* body, int faceIndex, double along, std::uint16_t windowId,
             const KoDbObjectId& viewportId, const KoGePoint3d& pickPoint, double fromViewer);
    void clear();

    // The data of the entity's drawing while it holds that entity; null otherwise.
    static const OxaDynamicUcsData* dynamicUcsData(const KoDbObjectId& entityId);

    const KoDbObjectId& entityId() const { return m_entityId; }
    const OxaBody* body() const { return m_body.get(); }
    int faceIndex() const { return m_faceIndex; }
    double along() const { return m_along; }
    std::uint16_t windowId() const { return m_windowId; }
    const KoDbObjectId& viewportId() const { return m_viewportId; }
    const KoGePoint3d& pickPoint() const { return m_pickPoint; }
    double fromViewer() const { return m_fromViewer; }

private:
    KoDbObjectId m_entityId;
    std::unique_ptr<OxaBody> m_body;
    int m_faceIndex = -1;
    double m_along = 0;
    std::uint16_t m_windowId = 0;
    KoDbObjectId m_viewportId;
    KoGePoint3d m_pickPoint;
    double m_fromViewer = 0;
};
