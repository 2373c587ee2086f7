// Real-number prompts of the newer family.
#pragma once

#include "Prompt/OxaUiPrBase.h"

// Real-number prompt: configure it with the setters, call go(), and read value() once the status
// is eOk.
class OXACORE_EXPORT OxaUiPrDouble : public OxaUiPrBase {
public:
    // The numbers matter: 1 to 3 are passed as plain integers to OxaUiPrChecks::typeBits(), so
    // they must keep matching its cases.
    enum DoubleType : int {
        kAnyDouble = 0,
        kNonNegative = 1,
        kNonZero = 2,
        kPositive = 3,
        kInRange = 4, // [minimum, maximum]
    };

    OxaUiPrDouble(const wchar_t* message, const wchar_t* keyWords, DoubleType type);

    OxaUiPr::Status go() override;

    double value() const { return m_value; }
    void setRange(double min, double max);
    void setDoubleType(DoubleType type) { m_type = type; }
    void setUnit(int unit) { m_unit = unit; }
    void setPrecision(int prec) { m_prec = prec; }
    void setSafeGuardRange(double min, double max);
    void setUseSafeGuard(bool use) { m_useSafeGuard = use; }
    // Back to the first settings, keeping the type.
    void init();
    // Both tests work on m_value, so they judge the latest value stored there.
    bool inRange() const;
    bool isRealistic() const;

protected:
    OxaUiPr::Status ask(const OxaRmCString& firstLine, const OxaRmCString& retryLine, int bits,
                        const std::function<OxaUiPr::Status()>& onNone);

    double m_value = 0.0;
    double m_min = 0.0;
    double m_max = 0.0;
    DoubleType m_type;
    // -1 leaves the unit or precision to the drawing.
    int m_unit = -1;
    int m_prec = -1;
    // The bounds have no initialiser here; the constructor fills them.
    double m_safeGuardMin;
    double m_safeGuardMax;
    bool m_useSafeGuard = false;
};

class OXACORE_EXPORT OxaUiPrDoubleDef : public OxaUiPrDouble {
public:
    OxaUiPrDoubleDef(const wchar_t* message, const wchar_t* keyWords, DoubleType type, double def);

    OxaUiPr::Status go() override;

protected:
    // Used both for the text in angle brackets and as the value of an empty reply.
    double m_default;
};
