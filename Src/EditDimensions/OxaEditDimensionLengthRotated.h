// A dynamic length measured across a fixed offset direction: a host rotated dimension between a
// start point and an end point (the point that follows the grip), its extension lines pushed out
// along the offset direction by an offset of their own each. A typed length changes the
// measured length along the measured direction.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaEditDimension.h"
#include "OxaRefPtr.h"

class KoDbRotatedDimension;

class OXACORE_EXPORT OxaEditDimensionLengthRotated : public OxaEditDimension {
    OXACORE_RX_DECLARE(OxaEditDimensionLengthRotated);

    OxaEditDimensionLengthRotated(const KoGePoint3d& start, const KoGePoint3d& end, double offset1,
                                  double offset2, const KoGeVector3d& offsetDir, const KoGeVector3d& normal,
                                  void* appData, const KoDbObjectId& entId, bool flag);
    // Ten units along x in the xy plane, the dimension line towards y.
    OxaEditDimensionLengthRotated();
    ~OxaEditDimensionLengthRotated() override;

    // The constructor's set-up applied anew; the positive measurement direction stays.
    void set(const KoGePoint3d& start, const KoGePoint3d& end, double offset1, double offset2,
             const KoGeVector3d& offsetDir, const KoGeVector3d& normal, void* appData,
             const KoDbObjectId& entId, bool flag);
    // Then turns the normal to face refDir; the directions stay.
    void set(const KoGePoint3d& start, const KoGePoint3d& end, double offset1, double offset2,
             const KoGeVector3d& offsetDir, const KoGeVector3d& normal, const KoGeVector3d& refDir,
             void* appData, const KoDbObjectId& entId, bool flag);

    void updateDynamicPoint(const KoGePoint3d& point) override;
    void updateDimPoints(const KoGePoint3d& start, const KoGePoint3d& end);
    // The offset direction as given (not made unit length); the measured direction stays.
    void updateVecDir(const KoGeVector3d& offsetDir);
    void updateDimPointOffset1(const double& offset);
    void updateDimPointOffset2(const double& offset);
    void flipSide();

    // Lengths count positive along dir, which also becomes the measured direction (a zero
    // vector is ignored).
    void setPositiveMeasurementDir(const KoGeVector3d& dir);
    void setEditDimSuppressExtLines(bool first, bool second);

    double preprocessedInput(const KoGeVector3d& dir, double value) override;
    KoGeVector3d calculateOffsetVec(double value) override;
    void getDimension(KoArray<KoDbDimData*>& dims) override;
    KoDbDimData* dimension() override;
    void updateDimension() override;

    const KoGePoint3d& startPoint() const { return m_start; }
    const KoGePoint3d& endPoint() const { return m_end; }
    const KoGeVector3d& offsetDir() const { return m_offsetDir; }
    const KoGeVector3d& measuredDir() const { return m_measuredDir; }
    double offset1() const { return m_offset1; }
    double offset2() const { return m_offset2; }

private:
    void setUp(const KoGePoint3d& start, const KoGePoint3d& end, double offset1, double offset2,
               const KoGeVector3d& offsetDir, const KoGeVector3d& normal);
    void updateOffset(double& field, double value);
    // The definition points, rotation, normal and elevation of the current geometry.
    void place(KoDbRotatedDimension* dim) const;
    void readMeasurement();

    KoGePoint3d m_start;
    KoGePoint3d m_initStart;
    KoGePoint3d m_end;
    KoGePoint3d m_initEnd;
    KoGeVector3d m_offsetDir;
    KoGeVector3d m_startToEnd;
    KoGeVector3d m_measuredDir;
    OxaRefPtr<KoGeVector3d> m_positiveDir;
    double m_offset1 = 0.0;
    double m_offset2 = 0.0;
    bool m_suppressExtLine1 = false;
    bool m_suppressExtLine2 = false;
};
