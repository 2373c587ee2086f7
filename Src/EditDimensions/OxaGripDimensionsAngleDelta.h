// A rotation grip's angles: the whole angle from the first arm to the dragged grip and the change
// of angle since the drag began, each typable through its own set value, over a hidden
// reference of the angle at the start of the drag.
#pragma once

#include "EditDimensions/OxaGripDimensionsAngle.h"

class OXACORE_EXPORT OxaGripDimensionsAngleDelta : public OxaGripDimensionsAngle {
    OXACORE_RX_DECLARE(OxaGripDimensionsAngleDelta);

    OxaGripDimensionsAngleDelta(OxaGrip* grip, OxaRefPtr<OxaGripDimSetValue> wholeValue,
                                OxaRefPtr<OxaGripDimSetValue> deltaValue, const KoGePoint3d& firstArm,
                                const KoGePoint3d& arcPoint, const KoGePoint3d& centre,
                                const KoGeVector3d& normal, const KoGeVector3d& viewDir, double offset,
                                bool deltaFocal);
    ~OxaGripDimensionsAngleDelta() override;

    void cleanUp() override;
    Kova::ErrorStatus getHoverDimensions(const KoDbObjectId& entId, double scale,
                                         KoArray<KoDbDimData*>& dims) override;
    Kova::ErrorStatus getHotDimensions(const KoDbObjectId& entId, double scale,
                                       KoArray<KoDbDimData*>& dims) override;
    void updateDimensions(const KoDbEntity* entity, KoArray<KoDbDimData*>* dims) override;
    void setDimensionInvisible(bool on) override;
    // A whole angle is reduced below a turn; a change of angle also takes its sign from the side
    // the grip went.
    bool preprocessedInput(OxaGripDimSetValue* setValue, const KoGeVector3d& offset, double value,
                           double& result) override;

    // Where the arc of that kind is labelled (mid) and its angle; the angle stays as given while
    // the grip lies on the centre.
    void getArcMidPointAndangle(OxaGripDimensions::dimType kind, KoGePoint3d& mid, double& angle) const;

    void setCCWRotationPositive(bool on) { m_deltaCcw = on; }
    bool isReversed() const { return m_reversed; }
    OxaEditDimensionAngle* referenceDimension() const { return m_refDim; }
    OxaEditDimensionAngle* deltaDimension() const { return m_deltaDim; }

private:
    // The angle of v on the plane of the first arm, in [0, 2pi).
    double angleOf(const KoGeVector3d& v) const;

    OxaRefPtr<OxaGripDimSetValue> m_deltaValue;
    OxaEditDimensionAngle* m_refDim = nullptr;
    OxaEditDimensionAngle* m_deltaDim = nullptr;
    std::optional<bool> m_deltaCcw;
    bool m_reversed = false;
    KoGeVector3d m_firstDir;
    bool m_deltaFocal;
    int m_deltaPlacement = 1;
};
