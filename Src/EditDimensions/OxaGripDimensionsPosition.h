// The coordinates of a freely moved grip as dynamic dimensions: measured from an origin along two
// axes (planar form) or three (spatial form), as a chain of legs from the origin, one axis after
// the other, to the grip. Every leg is editable with a set value of its own, so each coordinate
// can be typed; the X leg takes the focus first. While the grip is dragged the legs follow it, and
// the set can draw them as plain lines.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaEditDimension.h"
#include "OxaRefPtr.h"
#include "ge/KoGePlane.h"

#include <memory>
#include <vector>

class OxaEditDimensionLength;

class OXACORE_EXPORT OxaGripDimensionsPosition : public OxaGripDimensions {
    OXACORE_RX_DECLARE(OxaGripDimensionsPosition);

    // The legs in chain order from the origin; any other value is laid out as kXYZ.
    enum displayOrder : int { kXYZ = 0, kYXZ = 1, kXZY = 2, kZXY = 3, kYZX = 4, kZYX = 5 };

    // The spatial layout of the legs for one point.
    struct TData3D {
        KoGePoint3d xStart, xEnd, yStart, yEnd, zStart, zEnd;
        KoGeVector3d xOffsetDir{0, 0, 0}, yOffsetDir{0, 0, 0}, zOffsetDir{0, 0, 0}, zNormal{0, 0, 0};
        bool zSuppressFirst = false;
        bool zSuppressSecond = false;
    };

    // Spatial form.
    OxaGripDimensionsPosition(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> xValue,
                              OxaRefPtr<OxaGripDimSetValue> yValue, OxaRefPtr<OxaGripDimSetValue> zValue,
                              const KoGePoint3d& origin, const KoGeVector3d& xAxis, const KoGeVector3d& yAxis,
                              const KoGeVector3d& zAxis, const KoGeVector3d& viewDir, double offset,
                              displayOrder order);
    // Planar form: yFirst puts the Y leg at the origin.
    OxaGripDimensionsPosition(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> xValue,
                              OxaRefPtr<OxaGripDimSetValue> yValue, const KoGePoint3d& origin,
                              const KoGeVector3d& xAxis, const KoGeVector3d& yAxis, const KoGeVector3d& viewDir,
                              double offset, bool yFirst);
    ~OxaGripDimensionsPosition() override;

    Kova::ErrorStatus draw(OxaStreamKova* stream) override;
    void cleanUp() override;
    // The hover legs live until the next hover request or cleanUp: the host keeps their data only.
    Kova::ErrorStatus getHoverDimensions(const KoDbObjectId& entId, double scale,
                                         KoArray<KoDbDimData*>& dims) override;
    Kova::ErrorStatus getHotDimensions(const KoDbObjectId& entId, double scale, KoArray<KoDbDimData*>& dims) override;
    void updateDimensions(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims) override;
    void setDimensionInvisible(bool on) override;

    void setDisplayDimGraphics(bool on);
    // The layout for the grip's base point.
    void computeDimensionsXYZ(TData3D& data) const;

    void getHotDimensionsXY(const KoDbObjectId& entId, KoArray<KoDbDimData*>& dims);
    void getHotDimensionsXYZ(const KoDbObjectId& entId, KoArray<KoDbDimData*>& dims);
    void getHoverDimensionsXY(const KoDbObjectId& entId, double scale, KoArray<KoDbDimData*>& dims);
    void getHoverDimensionsXYZ(const KoDbObjectId& entId, double scale, KoArray<KoDbDimData*>& dims);
    void updateDimensionsXY(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);
    void updateDimensionsXYZ(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);
    void drawXY(OxaStreamKova* stream);
    void drawXYZ(OxaStreamKova* stream);

    bool isPlanar() const { return m_planar; }
    displayOrder order() const { return m_order; }
    const KoGeVector3d& normal() const { return m_normal; }
    OxaEditDimensionLength* xDimension() const { return m_xDim; }
    OxaEditDimensionLength* yDimension() const { return m_yDim; }
    OxaEditDimensionLength* zDimension() const { return m_zDim; }
    // The dimensions behind the last hover display, in the order handed over.
    int hoverDimensionCount() const { return static_cast<int>(m_hover.size()); }
    OxaEditDimensionLength* hoverDimension(int i) const
    {
        return i >= 0 && i < hoverDimensionCount() ? m_hover[static_cast<std::size_t>(i)].get() : nullptr;
    }

private:
    // The legs for q in the set's order (the planar form ignores the Z leg).
    void layout(const KoGePoint3d& q, TData3D& data) const;
    OxaEditDimensionLength* newDimension(const KoGePoint3d& a, const KoGePoint3d& b, const KoGeVector3d& offsetDir,
                                         const KoGeVector3d& normal, void* appData) const;
    // Creates *dim when absent, makes it editable with the set value and links the set value.
    void makeHot(OxaEditDimensionLength*& dim, const OxaRefPtr<OxaGripDimSetValue>& value, const KoGePoint3d& a,
                 const KoGePoint3d& b, const KoGeVector3d& offsetDir, const KoGeVector3d& normal,
                 const KoGeVector3d& axis, bool focal);
    void deleteDimensions();
    // The form-specific work of both forms: the Z leg only with withZ (the spatial form).
    void hotLegs(KoArray<KoDbDimData*>& dims, bool withZ);
    void followLegs(bool withZ);
    void drawLegs(OxaStreamKova* stream);

    KoGePoint3d m_origin;
    KoGePlane m_plane;
    KoGeVector3d m_xAxis;
    KoGeVector3d m_yAxis;
    KoGeVector3d m_zAxis{0, 0, 0};
    KoGeVector3d m_normal;
    KoGeVector3d m_viewDir;
    double m_offset;
    OxaRefPtr<OxaGripDimSetValue> m_xValue;
    OxaRefPtr<OxaGripDimSetValue> m_yValue;
    OxaRefPtr<OxaGripDimSetValue> m_zValue;
    OxaEditDimensionLength* m_xDim = nullptr;
    OxaEditDimensionLength* m_yDim = nullptr;
    OxaEditDimensionLength* m_zDim = nullptr;
    displayOrder m_order;
    bool m_planar;
    bool m_displayX = true;
    bool m_displayY = true;
    bool m_displayZ = true;
    std::vector<std::unique_ptr<OxaEditDimensionLength>> m_hover;
};
