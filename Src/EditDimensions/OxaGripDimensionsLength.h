// One linear dynamic dimension for a grip: a hover dimension while the cursor rests on the grip
// and a hot one, editable, while it is dragged. Both are kept until cleanUp. A set made with two
// points measures between them (grip independent: the owner moves them with updateValues); a
// set made with one point measures from it to the grip and follows the drag.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaEditDimension.h"
#include "OxaRefPtr.h"

class OxaEditDimensionLength;

class OXACORE_EXPORT OxaGripDimensionsLength : public OxaGripDimensions {
    OXACORE_RX_DECLARE(OxaGripDimensionsLength);

    OxaGripDimensionsLength(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue, const KoGePoint3d& start,
                            const KoGePoint3d& end, const KoGeVector3d& direction, const KoGeVector3d& normal,
                            const KoGeVector3d& viewDir, double offset, short baseArg, short editFlags);
    OxaGripDimensionsLength(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> setValue, const KoGePoint3d& start,
                            const KoGeVector3d& direction, const KoGeVector3d& normal, const KoGeVector3d& viewDir,
                            double offset, short baseArg, short editFlags);
    ~OxaGripDimensionsLength() override;

    void reorient(const KoGeVector3d& first, const KoGeVector3d& second) override;
    void cleanUp() override;
    Kova::ErrorStatus getHoverDimensions(const KoDbObjectId& entId, double scale,
                                         KoArray<KoDbDimData*>& dims) override;
    Kova::ErrorStatus getHotDimensions(const KoDbObjectId& entId, double scale, KoArray<KoDbDimData*>& dims) override;
    void updateDimensions(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims) override;
    void setDimensionInvisible(bool on) override;
    void update() override;

    virtual void setDimensionFocal(bool on);
    // The points the next hot update shows (grip-independent sets only).
    virtual void updateValues(const KoGePoint3d& start, const KoGePoint3d& end);
    virtual KoGeVector3d getNormal() const { return m_normal; }
    virtual KoGeVector3d getDirection() const { return m_direction; }
    virtual KoGePoint3d getDynamicPoint() const { return m_end; }
    virtual KoGePoint3d getGripPoint() const;
    virtual KoGeVector3d getStartEndVec() const { return m_startEndVec; }

    // Lengths count positive along dir (a zero vector is ignored); each dimension takes it at its
    // next request.
    void setPositiveMeasurementDir(const KoGeVector3d& dir);

    // The hover dimension ends this far beyond the end point.
    double hoverExtension() const { return m_hoverExtension; }
    void setHoverExtension(double extension) { m_hoverExtension = extension; }
    // 0 and 1: the hot dimension's end follows the grip (1 places the dimension by side);
    // 2: its start moves with the drag along the direction; 3: as 2 for a drag along the
    // direction, against it the end drops the part along the direction.
    int dimensionType() const { return m_dimType; }
    void setDimensionType(int type) { m_dimType = type; }
    bool isGripDependent() const { return m_gripDependent; }
    std::uint32_t editFlags() const { return m_editFlags; }

    void updateDimensionsGripIndependent(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);
    void updateDimensionsGripDependent1(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);
    void updateDimensionsGripDependent2(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);
    void updateDimensionsGripDependent3(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);
    void updateDimensionsGripDependent4(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims);

    OxaEditDimensionLength* hoverDimension() const { return m_hoverDim; }
    OxaEditDimensionLength* hotDimension() const { return m_hotDim; }

private:
    void construct(const KoGeVector3d& direction, const KoGeVector3d& normal, const KoGeVector3d& viewDir);
    OxaEditDimensionLength* makeDimension(const KoGePoint3d& end, void* appData) const;
    // The drag along the direction.
    double dragAlongDirection() const;

    KoGePoint3d m_start;
    KoGePoint3d m_end;
    OxaRefPtr<KoGePoint3d> m_pendingStart;
    OxaRefPtr<KoGePoint3d> m_pendingEnd;
    KoGeVector3d m_direction;
    KoGeVector3d m_normal;
    KoGeVector3d m_startEndVec;
    OxaRefPtr<KoGeVector3d> m_positiveDir;
    OxaRefPtr<OxaGripDimSetValue> m_setValue;
    OxaEditDimensionLength* m_hoverDim = nullptr;
    OxaEditDimensionLength* m_hotDim = nullptr;
    double m_offset;
    double m_hoverExtension = 0.0;
    int m_dimType = 0;
    bool m_gripDependent = true;
    std::uint32_t m_editFlags;
};
