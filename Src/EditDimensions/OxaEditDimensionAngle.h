// A dynamic angle of a grip: a host three-point angular dimension about a centre from a first
// arm point to a second arm point (the point that follows the grip), its arc on the side of an
// arc point; editable by typing an angle, or in arc-length mode the length of the arc.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaEditDimension.h"

class KoDb3PointAngularDimension;
class OxaRmCString;

class OXACORE_EXPORT OxaEditDimensionAngle : public OxaEditDimension {
    OXACORE_RX_DECLARE(OxaEditDimensionAngle);

    // Where the definition points lie against the given points.
    enum DimPlacement : int { kOutside = 0, kInside = 1, kAtCentre = 2 };

    OxaEditDimensionAngle(const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint,
                          const KoGePoint3d& secondArm, const KoGePoint3d& centre, DimPlacement placement,
                          const KoGeVector3d& normal, double offset, void* appData, const KoDbObjectId& entId,
                          bool flag);
    // Half a turn about the origin in the xy plane, from (-10,0,0) over (0,10,0) to (10,0,0).
    explicit OxaEditDimensionAngle(bool flag = true);

    void set(const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint, const KoGePoint3d& secondArm,
             const KoGePoint3d& centre, DimPlacement placement, const KoGeVector3d& normal, double offset,
             void* appData, const KoDbObjectId& entId, bool flag);
    // Then turns the normal to face refDir.
    void set(const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint, const KoGePoint3d& secondArm,
             const KoGePoint3d& centre, DimPlacement placement, const KoGeVector3d& normal, double offset,
             const KoGeVector3d& refDir, void* appData, const KoDbObjectId& entId, bool flag);

    // A typed angle takes its sign from the side of the cursor.
    void setCursorPositionSensitive(bool on) { m_cursorSensitive = on; }
    // Angles count positive counter-clockwise about the normal (or clockwise).
    void setCCWRotationPositive(bool on);
    void setArcLengthMode(bool on) { m_arcLength = on; }
    bool isArcLengthMode() const { return m_arcLength; }

    // A factor too small to divide by is ignored.
    int setAlternateDimFactor(double factor, OxaUnit::BuiltinUnits unit = OxaUnit::kUnitNone) override;
    // Angle bounds are held in radians whatever the unit given.
    void setLowerBound(double bound, OxaUnit::BuiltinUnits unit = OxaUnit::kUnitNone) override;
    void setUpperBound(double bound, OxaUnit::BuiltinUnits unit = OxaUnit::kUnitNone) override;
    // In arc-length mode a typed length becomes the angle of that arc at the first arm's radius.
    double processedValue(double value) const override;

    void setDimTextToDimFormat(OxaRmCString& text) const;
    void setEditDimSuppressExtLines(bool first, bool second);
    // The angular dimension has no arrowhead choices here.
    void setEditDimArrowHeads(bool first, bool second);
    void setArrowHeads(KoDb3PointAngularDimension* dim, bool first, bool second);

    // Ignored while a point lies on the centre.
    void updateDimPoints(const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint,
                         const KoGePoint3d& secondArm, KoGePoint3d& centre);
    // The centre becomes that of the arc through the three points; ignored while two coincide.
    void updateDimPoints(const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint,
                         const KoGePoint3d& secondArm);
    void updateDynamicPoint(const KoGePoint3d& point) override;

    double preprocessedInput(const KoGeVector3d& offset, double value) override;
    KoGeVector3d calculateOffsetVec(double value) override;
    void getDimension(KoArray<KoDbDimData*>& dims) override;
    KoDbDimData* dimension() override;
    void updateDimension() override;

    const KoGePoint3d& centre() const { return m_centre; }
    const KoGePoint3d& firstArmPoint() const { return m_first; }
    const KoGePoint3d& arcPoint() const { return m_arc; }
    const KoGePoint3d& secondArmPoint() const { return m_second; }
    DimPlacement placement() const { return m_placement; }
    void setPlacement(DimPlacement placement) { m_placement = placement; }
    double offset() const { return m_offset; }
    void setOffset(double offset) { m_offset = offset; }

private:
    struct DefPoints {
        KoGePoint3d xLine1, xLine2, arc;
    };
    DefPoints defPoints() const;
    void place(KoDb3PointAngularDimension* dim, const DefPoints& p, double elevation) const;
    // The host's angle, as an arc length in arc-length mode and signed by the rotation sense;
    // the sign is read in the plane of the centre and firstArm.
    void readMeasurement(const KoGePoint3d& firstArm, const KoGePoint3d& arcPoint,
                         const KoGePoint3d& secondArm);
    // Whether angles count against the normal.
    bool clockwisePositive() const { return m_positiveDirSet && !m_ccwPositive; }

    KoGePoint3d m_centre;
    KoGePoint3d m_first;
    KoGePoint3d m_arc;
    KoGePoint3d m_second;
    KoGePoint3d m_initCentre;
    KoGePoint3d m_initFirst;
    KoGePoint3d m_initArc;
    KoGePoint3d m_initSecond;
    double m_offset = 0.0;
    DimPlacement m_placement = kOutside;
    bool m_suppressExtLine1 = false;
    bool m_suppressExtLine2 = false;
    bool m_arcLength = false;
    bool m_ccwPositive = false;
    bool m_cursorSensitive = false;
};
