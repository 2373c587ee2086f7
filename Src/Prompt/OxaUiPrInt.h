// Integer prompts of the newer family.
#pragma once

#include "Prompt/OxaUiPrBase.h"

class OXACORE_EXPORT OxaUiPrInt : public OxaUiPrBase {
public:
    enum IntType : int {
        kAnyInt = 0,
        kNonNegative = 1,
        kNonZero = 2,
        kPositive = 3,
        kInRange = 4, // [minimum, maximum]
    };

    OxaUiPrInt(const wchar_t* message, const wchar_t* keyWords, IntType type);

    OxaUiPr::Status go() override;
    virtual void setRange(int min, int max);
    virtual void setType(IntType type) { m_type = type; }

    int value() const { return m_value; }
    // Prints the refusal when the value is outside the range of a range type.
    bool inRange() const;

protected:
    OxaUiPr::Status ask(const OxaRmCString& firstLine, const OxaRmCString& retryLine, int bits,
                        const std::function<OxaUiPr::Status()>& onNone);

    IntType m_type;
    int m_value = 0;
    int m_min = 0;
    int m_max = 0;
};

class OXACORE_EXPORT OxaUiPrIntDef : public OxaUiPrInt {
public:
    OxaUiPrIntDef(const wchar_t* message, const wchar_t* keyWords, IntType type, int def);

    OxaUiPr::Status go() override;

protected:
    int m_default;
};
