// Angle prompts of the newer family: an angle from east in radians, typed or shown by a
// second point.
#pragma once

#include "Prompt/OxaUiPrBase.h"
#include "ge/KoGePoint3d.h"

class OXACORE_EXPORT OxaUiPrAngle : public OxaUiPrBase {
public:
    enum AngleType : int {
        kAnyAngle = 0,
        kNonZero = 1, // zero refused
        kInRange = 2, // [minimum, maximum]
    };

    OxaUiPrAngle(const wchar_t* message, const wchar_t* keyWords, AngleType type);
    OxaUiPrAngle(const wchar_t* message, const wchar_t* keyWords, AngleType type, const KoGePoint3d& basePt);

    OxaUiPr::Status go() override;

    double value() const { return m_value; }
    void setRange(double min, double max);
    void setAngleType(AngleType type) { m_type = type; }
    void setBasePt(const KoGePoint3d& pt);
    void setUseBasePt(bool use) { m_useBasePt = use; }
    KoGePoint3d basePt() const { return m_basePt; }
    void setUseDashedLine(bool dashed) { m_dashed = dashed; }
    void setAllowNone(bool allow) { m_allowNone = allow; }
    void setUnit(int unit) { m_unit = unit; }
    void setPrecision(int prec) { m_prec = prec; }
    // Back to the first settings, keeping the type and the base point.
    void init();
    // Prints the refusal when the value is outside the range of a range type.
    bool inRange() const;

protected:
    // The request with the type's bits; an empty reply as onNone says.
    OxaUiPr::Status ask(const OxaRmCString& firstLine, const OxaRmCString& retryLine, int bits,
                        const std::function<OxaUiPr::Status()>& onNone);
    int typeBits() const;

    bool m_allowNone = false;
    double m_value = 0.0;
    double m_min = 0.0;
    double m_max = 0.0;
    AngleType m_type;
    KoGePoint3d m_basePt;
    bool m_useBasePt = false;
    bool m_dashed = false;
    int m_unit = -1;
    int m_prec = -1;
};

class OXACORE_EXPORT OxaUiPrAngleDef : public OxaUiPrAngle {
public:
    OxaUiPrAngleDef(const wchar_t* message, const wchar_t* keyWords, AngleType type, double def);
    OxaUiPrAngleDef(const wchar_t* message, const wchar_t* keyWords, AngleType type,
                    const KoGePoint3d& basePt, double def);

    OxaUiPr::Status go() override;

protected:
    double m_default;
};
