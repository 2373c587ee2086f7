// The length and the width of a box-shaped grip's object: two rotated dynamic dimensions from a
// corner of the box to the grip, one along each side, each editable through its own set value.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaEditDimension.h"
#include "OxaRefPtr.h"
#include "ge/KoGePlane.h"

#include <memory>
#include <vector>

class OxaEditDimensionLengthRotated;

class OXACORE_EXPORT OxaGripDimensionsLengthWidth : public OxaGripDimensions {
    OXACORE_RX_DECLARE(OxaGripDimensionsLengthWidth);

    OxaGripDimensionsLengthWidth(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> lengthValue,
                                 OxaRefPtr<OxaGripDimSetValue> widthValue, const KoGePoint3d& origin,
                                 const KoGeVector3d& lengthDir, const KoGeVector3d& widthDir,
                                 const KoGeVector3d& viewDir, double offset, bool widthFocal);
    ~OxaGripDimensionsLengthWidth() override;

    void cleanUp() override;
    // The hover dimensions are kept until the next hover request or cleanUp: the caller's array
    // holds their data.
    Kova::ErrorStatus getHoverDimensions(const KoDbObjectId& entId, double scale,
                                         KoArray<KoDbDimData*>& dims) override;
    Kova::ErrorStatus getHotDimensions(const KoDbObjectId& entId, double scale,
                                       KoArray<KoDbDimData*>& dims) override;
    void updateDimensions(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims) override;
    void setDimensionInvisible(bool on) override;

    const KoGeVector3d& lengthDir() const { return m_lengthDir; }
    const KoGeVector3d& widthDir() const { return m_widthDir; }
    const KoGeVector3d& normal() const { return m_normal; }
    const KoGePlane& plane() const { return m_plane; }
    OxaEditDimensionLengthRotated* lengthDimension() const { return m_lengthDim; }
    OxaEditDimensionLengthRotated* widthDimension() const { return m_widthDim; }
    // The hover dimensions of the last hover request.
    int hoverDimensionCount() const { return static_cast<int>(m_hover.size()); }
    OxaEditDimensionLengthRotated* hoverDimension(int i) const;

protected:
    // Where a grip point lies in the box: its projection onto the plane, its coordinates along
    // the length and width directions from the origin, and its feet on the two sides.
    struct BoxPoint {
        KoGePoint3d g;
        double t1, t2;
        KoGePoint3d widthFoot, lengthFoot;
    };
    BoxPoint boxPoint(const KoGePoint3d& point) const;
    static KoGePoint3d basePointOf(const OxaGrip* grip);
    static KoGePoint3d proposedPointOf(const OxaGrip* grip);
    // A direction turned to point from the origin towards the grip.
    static KoGeVector3d towardsGrip(const KoGeVector3d& dir, const KoGeVector3d& toGrip);
    OxaEditDimensionLengthRotated* makeDimension(const KoGePoint3d& start, const KoGePoint3d& end,
                                                 const KoGeVector3d& offsetDir, const KoGeVector3d& normal,
                                                 void* appData) const;
    // A dimension of a hover request: kept until the next request or cleanUp.
    void keepHover(OxaEditDimensionLengthRotated* dim, KoArray<KoDbDimData*>& dims);
    // The flags, spacing and link of a hot dimension, and its data appended.
    void finishHot(OxaEditDimensionLengthRotated* dim, bool focal, OxaGripDimSetValue* setValue,
                   KoArray<KoDbDimData*>& dims);
    static void detach(OxaGripDimSetValue* setValue, OxaEditDimensionLengthRotated*& dim);
    void dropHover();

    KoGePoint3d m_origin;
    KoGeVector3d m_lengthDir;
    KoGeVector3d m_widthDir;
    KoGePlane m_plane;
    KoGeVector3d m_normal;
    double m_offset;
    OxaRefPtr<OxaGripDimSetValue> m_lengthValue;
    OxaRefPtr<OxaGripDimSetValue> m_widthValue;
    OxaEditDimensionLengthRotated* m_lengthDim = nullptr;
    OxaEditDimensionLengthRotated* m_widthDim = nullptr;
    bool m_widthFocal;

private:
    std::vector<std::unique_ptr<OxaEditDimensionLengthRotated>> m_hover;
};
