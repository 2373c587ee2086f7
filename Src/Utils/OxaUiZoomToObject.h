// Zooms the current viewport so that objects fill it. Each object may be seen through a path
// of block references; it is measured as it displays in a display configuration, and the zoom
// is the host's ZOOM command with its Window option.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "db/KoDbObjectId.h"

class KoDbDatabase;
class KoGeMatrix3d;
class OxaIdAndBlockRefPathContainer;
class OxaStreamExtent;

class OXACORE_EXPORT OxaUiZoomToObject {
public:
    explicit OxaUiZoomToObject(KoDbDatabase* db);

    // 0 done, 3 nothing to zoom to, 320 the current viewport is locked, 30 no extents.
    Kova::ErrorStatus zoomTo(const OxaIdAndBlockRefPathContainer& objects);
    Kova::ErrorStatus zoomTo(const KoDbObjectIdArray& ids);

    KoDbObjectId defaultViewConfig(KoDbDatabase* db) const;
    bool viewportLocked() const;
    // False when nothing was added to the stream's extents.
    bool calculate(OxaStreamExtent& stream, const OxaIdAndBlockRefPathContainer& objects) const;
    void extents(OxaStreamExtent& stream, const KoDbObjectId& id) const;
    void extents(OxaStreamExtent& stream, const KoDbObjectId& id, const KoDbObjectIdArray& path) const;
    // xform = xform x each block transform of the path, outermost first.
    void calcXform(const KoDbObjectIdArray& path, KoGeMatrix3d& xform) const;

    KoDbObjectId m_viewConfigId;
    double m_zoomFactor = 1.1;
    bool m_useCommandLine = false;
};
