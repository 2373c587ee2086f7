// Grips of layout curves: a node placed by hand, the start or end offset, and the repeat
// spacing, each with its typed value. Distances are measured along the curve.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaEditDimension.h"
#include "OxaGrip.h"

class OXACORE_EXPORT OxaGripLayoutCurveManualNodeDistance : public OxaGrip {
    OXACORE_RX_DECLARE(OxaGripLayoutCurveManualNodeDistance);

    OxaGripLayoutCurveManualNodeDistance() = default;
    OxaGripLayoutCurveManualNodeDistance(OxaGripFactory* factory, const OxaDbEntity* entity, int nodeIndex);
    ~OxaGripLayoutCurveManualNodeDistance() override;

    Kova::ErrorStatus move(OxaDbEntity* entity, const KoGeVector3d& delta) override;
    const wchar_t* toolTip() override;
    OxaGripData* gripData() override;

    int nodeIndex() const { return m_nodeIndex; }

private:
    int m_nodeIndex = 0;
};

class OXACORE_EXPORT OxaGripLayoutCurveOffsetStartAndEnd : public OxaGrip {
    OXACORE_RX_DECLARE(OxaGripLayoutCurveOffsetStartAndEnd);

    // 0 the start offset; any other value the end offset.
    enum EndType : int { kStart = 0, kEnd = 1 };

    OxaGripLayoutCurveOffsetStartAndEnd() = default;
    OxaGripLayoutCurveOffsetStartAndEnd(OxaGripFactory* factory, const OxaDbEntity* entity, EndType endType);
    ~OxaGripLayoutCurveOffsetStartAndEnd() override;

    Kova::ErrorStatus move(OxaDbEntity* entity, const KoGeVector3d& delta) override;
    const wchar_t* toolTip() override;
    OxaGripData* gripData() override;

    bool isStart() const { return m_endType == kStart; }

private:
    EndType m_endType = kStart;
};

// Its base point stands at the first repeated node, its x direction along the curve there.
class OXACORE_EXPORT OxaGripLayoutCurveRepeatNodeSpacing : public OxaGrip {
    OXACORE_RX_DECLARE(OxaGripLayoutCurveRepeatNodeSpacing);

    OxaGripLayoutCurveRepeatNodeSpacing() = default;
    OxaGripLayoutCurveRepeatNodeSpacing(OxaGripFactory* factory, const OxaDbEntity* entity);
    ~OxaGripLayoutCurveRepeatNodeSpacing() override;

    Kova::ErrorStatus move(OxaDbEntity* entity, const KoGeVector3d& delta) override;
    OxaGripData* gripData() override;
};

// A node's distance from the curve's start along the grip's x direction (above 0).
class OXACORE_EXPORT OxaGripDimSetValueLinearLayoutCurveManualNodeDistance : public OxaGripDimSetValue {
public:
    using OxaGripDimSetValue::OxaGripDimSetValue;
    using OxaGripDimSetValue::setDimValue2;
    Kova::ErrorStatus setDimValue2(OxaDbEntity* entity, double value) override;
};

// The grip's offset (at least 0, shorter than what the curve leaves for it).
class OXACORE_EXPORT OxaGripDimSetValueLinearLayoutCurveOffset : public OxaGripDimSetValue {
public:
    using OxaGripDimSetValue::OxaGripDimSetValue;
    using OxaGripDimSetValue::setDimValue2;
    Kova::ErrorStatus setDimValue2(OxaDbEntity* entity, double value) override;
};

// The repeat spacing (above 0).
class OXACORE_EXPORT OxaGripDimSetValueLinearLayoutCurveRepeatNodeSpacing : public OxaGripDimSetValue {
public:
    using OxaGripDimSetValue::OxaGripDimSetValue;
    using OxaGripDimSetValue::setDimValue2;
    Kova::ErrorStatus setDimValue2(OxaDbEntity* entity, double value) override;
};
