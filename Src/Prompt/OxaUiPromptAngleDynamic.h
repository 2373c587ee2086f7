// An angle asked through a drag that rubber-bands from a base point: the reference point, or
// else the last point. With a reference axis the angle is measured from that axis.
#pragma once

#include "Prompt/OxaUiPrJigBase.h"
#include "ge/KoGeVector3d.h"

class OxaUiJigForPromptDynamic;

class OXACORE_EXPORT OxaUiPromptAngleDynamic : public OxaUiPrJigBase {
public:
    enum ReferenceMode : int { kNoReference = 0, kReferenceOnce = 1, kReferenceFixed = 2 };

    OxaUiPromptAngleDynamic(const wchar_t* message, const wchar_t* keyWords, OxaUiPrJigBase* owner);
    ~OxaUiPromptAngleDynamic() override;

    OxaUiPr::Status go() override;
    std::int8_t onChange(std::int8_t& veto) override;
    std::int8_t onUpdate() override;
    std::int8_t onDraw(OxaStreamKova* stream) override;

    // Radians, counter-clockwise from the UCS X axis (or from the reference axis).
    virtual double angle() const;
    virtual void setAngle(double angle);

    void setReferencePoint(const KoGePoint3d& point);
    void fixReferencePoint(const KoGePoint3d& point);
    int referenceMode() const { return m_referenceMode; }
    void setReferenceAxis(const KoGeVector3d& axis, bool use);
    void setUseReferenceAxis(bool use) { m_useReferenceAxis = use; }
    void setDefaultAngle(double angle, const wchar_t* text);
    void setDefaultKeyWord(const wchar_t* keyWord, const wchar_t* text);
    void setDefaultNone(const wchar_t* text);

    void setUserInputControls(int controls);
    void addUserInputControls(int controls);
    void delUserInputControls(int controls);
    int userInputControls() const;
    void setUserInputCursor(int cursor);

    OxaUiJigForPromptDynamic* jig() const { return m_jig; }

private:
    KoGePoint3d basePoint() const;

    OxaUiJigForPromptDynamic* m_jig;
    OxaUiPrJigBase* m_owner;
    double m_angle = 0.0;
    KoGePoint3d m_referencePoint;
    KoGeVector3d m_referenceAxis{0.0, 0.0, 1.0};
    bool m_useReferenceAxis = false;
    OxaRmCString m_defaultText;
    OxaRmCString m_defaultKeyWord;
    int m_referenceMode = kNoReference;
    int m_defaultKind = kDefaultNone;
    double m_defaultAngle = 0.0;
};
