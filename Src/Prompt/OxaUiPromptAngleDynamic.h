// An angle asked through a drag that rubber-bands from a base point: the reference point, or
// else the last point. With a reference axis the angle is measured from that axis.
#pragma once

#include "Prompt/OxaUiPromptDynamicBase.h"
#include "ge/KoGeVector3d.h"

class OXACORE_EXPORT OxaUiPromptAngleDynamic : public OxaUiPromptDynamicBase {
public:
    OxaUiPromptAngleDynamic(const wchar_t* message, const wchar_t* keyWords, OxaUiPrJigBase* owner);
    ~OxaUiPromptAngleDynamic() override;

    OxaUiPr::Status go() override;

    // Radians, counter-clockwise from the UCS X axis (or from the reference axis).
    virtual double angle() const;
    virtual void setAngle(double angle);

    void setReferenceAxis(const KoGeVector3d& axis, bool use);
    void setUseReferenceAxis(bool use) { m_useReferenceAxis = use; }
    void setDefaultAngle(double angle, const wchar_t* text);

private:
    KoGePoint3d basePoint() const;

    double m_angle = 0.0;
    KoGeVector3d m_referenceAxis{0.0, 0.0, 1.0};
    bool m_useReferenceAxis = false;
    double m_defaultAngle = 0.0;
};
