// A dynamic length of a grip: a host aligned dimension between a start point and an end point
// (the point that follows the grip), on one side of the measured line, editable by typing a
// length. A typed length keeps the side on which the end point lies and becomes a displacement
// of the grip from where the dimension was set up.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaEditDimension.h"
#include "OxaRefPtr.h"

class KoDbAlignedDimension;

class OXACORE_EXPORT OxaEditDimensionLength : public OxaEditDimension {
    OXACORE_RX_DECLARE(OxaEditDimensionLength);

    // Side form: the dimension goes on the left of start-to-end seen along the normal, or on
    // the right.
    OxaEditDimensionLength(const KoGePoint3d& start, const KoGePoint3d& end, bool placeOnRightSide,
                           const KoGeVector3d& normal, double offset, void* appData, const KoDbObjectId& entId,
                           bool flag);
    // Direction form: the dimension goes towards offsetDir, which also decides the side later.
    OxaEditDimensionLength(const KoGePoint3d& start, const KoGePoint3d& end, const KoGeVector3d& offsetDir,
                           const KoGeVector3d& normal, double offset, void* appData, const KoDbObjectId& entId,
                           bool flag);
    // Ten units along x in the xy plane.
    explicit OxaEditDimensionLength(bool flag = true);
    ~OxaEditDimensionLength() override;

    // The constructors' set-up applied anew; the suppress flags, the positive measurement
    // direction (and in the side form the side reference) stay. A host dimension already built
    // stays and moves at the next updateDimension.
    void set(const KoGePoint3d& start, const KoGePoint3d& end, bool placeOnRightSide, const KoGeVector3d& normal,
             double offset, void* appData, const KoDbObjectId& entId, bool flag);
    void set(const KoGePoint3d& start, const KoGePoint3d& end, const KoGeVector3d& offsetDir,
             const KoGeVector3d& normal, double offset, void* appData, const KoDbObjectId& entId, bool flag);
    // Then turns the normal to face refDir; the side chosen before stays.
    void set(const KoGePoint3d& start, const KoGePoint3d& end, bool placeOnRightSide, const KoGeVector3d& normal,
             double offset, const KoGeVector3d& refDir, void* appData, const KoDbObjectId& entId, bool flag);
    void set(const KoGePoint3d& start, const KoGePoint3d& end, const KoGeVector3d& offsetDir,
             const KoGeVector3d& normal, double offset, const KoGeVector3d& refDir, void* appData,
             const KoDbObjectId& entId, bool flag);

    void updateDynamicPoint(const KoGePoint3d& point) override;
    void updateDimPoints(const KoGePoint3d& start, const KoGePoint3d& end, bool updateDim);
    // The side of the dimension line for the current points.
    void updateVecDir();
    // Puts the dimension line towards dir when dir lies across the measured line in the plane.
    void updateDimLineDir(const KoGeVector3d& dir);
    // To the other side until the next updateVecDir.
    void flipSide();
    bool isPlaceDimOnRightSide() const { return m_placeOnRightSide; }
    void setPlaceDimOnRightSide(bool on) { m_placeOnRightSide = on; }

    // Lengths count positive along dir (a zero vector is ignored).
    void setPositiveMeasurementDir(const KoGeVector3d& dir);
    bool hasPositiveMeasurementDir(KoGeVector3d& dir, bool unused = false) const;
    void setEditDimSuppressExtLines(bool first, bool second);

    double preprocessedInput(const KoGeVector3d& dir, double value) override;
    KoGeVector3d calculateOffsetVec(double value) override;
    // Appends the dimension data on the call that builds them only.
    void getDimension(KoArray<KoDbDimData*>& dims) override;
    KoDbDimData* dimension() override;
    void updateDimension() override;

    const KoGePoint3d& startPoint() const { return m_start; }
    const KoGePoint3d& endPoint() const { return m_end; }
    const KoGeVector3d& offsetDir() const { return m_offsetDir; }
    const KoGeVector3d& measuredDir() const { return m_measuredDir; }
    double offset() const { return m_offset; }

private:
    void setCommon(const KoGeVector3d& normal, double offset, void* appData, const KoDbObjectId& entId, bool flag);
    void setUpSide(const KoGePoint3d& start, const KoGePoint3d& end);
    void setUpDirection(const KoGePoint3d& start, const KoGePoint3d& end, const KoGeVector3d& offsetDir);
    // The definition points, normal and elevation of the current geometry.
    void place(KoDbAlignedDimension* dim) const;
    void readMeasurement();

    KoGePoint3d m_start;
    KoGePoint3d m_initStart;
    KoGePoint3d m_end;
    KoGePoint3d m_initEnd;
    KoGeVector3d m_offsetDir;
    KoGeVector3d m_sideRef{0, 0, 0};
    KoGeVector3d m_measuredDir;
    OxaRefPtr<KoGeVector3d> m_positiveDir;
    double m_offset = 0.0;
    bool m_placeOnRightSide = false;
    bool m_suppressExtLine1 = false;
    bool m_suppressExtLine2 = false;
};
