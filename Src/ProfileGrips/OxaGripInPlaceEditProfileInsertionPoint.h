// The grip that moves the base profile of a profile being edited in place. The grip type only
// chooses the glyph's colour and the tooltip.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaGrip.h"

class OXACORE_EXPORT OxaGripInPlaceEditProfileInsertionPoint : public OxaGrip {
    OXACORE_RX_DECLARE(OxaGripInPlaceEditProfileInsertionPoint);

    enum GripType { kInsertionPoint = 0, kOther = 1 };

    OxaGripInPlaceEditProfileInsertionPoint() = default;
    OxaGripInPlaceEditProfileInsertionPoint(OxaGripFactory* factory, const OxaDbEntity* entity, GripType type);
    ~OxaGripInPlaceEditProfileInsertionPoint() override;

    // Moves the base profile within its own plane: 34 for no entity or one of another kind,
    // 3 without a base profile (or one that cannot be changed).
    Kova::ErrorStatus move(OxaDbEntity* entity, const KoGeVector3d& delta) override;
    const wchar_t* toolTip() override;
    OxaGripData* gripData() override;

    GripType gripType() const { return m_gripType; }

private:
    GripType m_gripType = kInsertionPoint;
};
