// Distance prompts of the newer family: a length typed, or measured between two points.
#pragma once

#include "Prompt/OxaUiPrBase.h"
#include "ge/KoGePoint3d.h"

class OXACORE_EXPORT OxaUiPrDist : public OxaUiPrBase {
public:
    enum DistType : int {
        kAnyDist = 0,
        kNonNegative = 1,
        kNonZero = 2,
        kPositive = 3,
        kInRange = 4,  // [minimum, maximum]
        kNotBelow = 5, // not below the limit
        kNotAbove = 6, // not above the limit
    };

    OxaUiPrDist(const wchar_t* message, const wchar_t* keyWords, DistType type);
    OxaUiPrDist(const wchar_t* message, const wchar_t* keyWords, DistType type, const KoGePoint3d& basePt);

    OxaUiPr::Status go() override;

    double value() const { return m_value; }
    void setRange(double min, double max);
    void setLimit(double limit) { m_limit = limit; }
    void setDistType(DistType type) { m_type = type; }
    void setBasePt(const KoGePoint3d& pt);
    void setUseBasePt(bool use) { m_useBasePt = use; }
    KoGePoint3d basePt() const { return m_basePt; }
    void setUseDashedLine(bool dashed) { m_dashed = dashed; }
    void set2dOnly(bool flat) { m_2dOnly = flat; }
    void setAllowNone(bool allow) { m_allowNone = allow; }
    void setUnit(int unit) { m_unit = unit; }
    void setPrecision(int prec) { m_prec = prec; }
    void setSafeGuardRange(double min, double max);
    void setUseSafeGuard(bool use) { m_useSafeGuard = use; }
    // Back to the first settings, keeping the type and the base point.
    void init();
    // The checks of a typed value; each prints its refusal.
    bool inRange() const;
    bool isRealistic() const;

protected:
    OxaUiPr::Status ask(const OxaRmCString& firstLine, const OxaRmCString& retryLine, int bits,
                        const std::function<OxaUiPr::Status()>& onNone);
    int typeBits() const;

    bool m_allowNone = false;
    double m_value = 0.0;
    double m_min = 0.0;
    double m_max = 0.0;
    double m_limit = 0.0;
    DistType m_type;
    KoGePoint3d m_basePt;
    bool m_useBasePt = false;
    bool m_dashed = false;
    bool m_2dOnly = false;
    int m_unit = -1;
    int m_prec = -1;
    double m_safeGuardMin;
    double m_safeGuardMax;
    bool m_useSafeGuard = false;
};

class OXACORE_EXPORT OxaUiPrDistDef : public OxaUiPrDist {
public:
    // An empty default text shows the default as the drawing's units format it.
    OxaUiPrDistDef(const wchar_t* message, const wchar_t* keyWords, DistType type, double def,
                   const wchar_t* defText);
    OxaUiPrDistDef(const wchar_t* message, const wchar_t* keyWords, DistType type, const KoGePoint3d& basePt,
                   double def, const wchar_t* defText);

    OxaUiPr::Status go() override;

protected:
    OxaRmCString m_defaultText;
    double m_default;
};
