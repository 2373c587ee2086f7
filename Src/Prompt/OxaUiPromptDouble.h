// Real-number prompts of the older family; options and results are public fields.
#pragma once

#include "Prompt/OxaUiPrompt.h"

// Holds the options, checks and result of a real-number prompt, and its subclass adds a default.
// Options must be in place before go(), which leaves the accepted number in m_value.
class OXACORE_EXPORT OxaUiPromptDouble : public OxaUiPrompt {
public:
    // One choice per prompt, tested with equality; typeBits() turns it into input bits.
    enum DoubleType : int {
        kNonNegative = 1,
        kNonZero = 2,
        kPositive = 3,
        kInRange = 4, // [minimum, maximum]
    };

    OxaUiPromptDouble(const wchar_t* message, const wchar_t* keyWords, DoubleType type);

    OxaUiPr::Status go() override;
    virtual OxaUiPr::Status getDouble();

    void setRange(double min, double max);
    void setSafeGuardRange(double min, double max);
    void setUseSafeGuard(signed char use) { m_useSafeGuard = use != 0; }
    bool inRange() const;
    bool isRealistic() const;

    // Both checks read the reply from here, so it can hold a refused number while the prompt
    // repeats.
    double m_value = 0.0;
    double m_min = 0.0;
    double m_max = 0.0;
    DoubleType m_type;
    int m_unit = -1;
    int m_prec = -1;
    // No initializer here: the constructor fills both limits from Oxa.
    double m_safeGuardMin;
    double m_safeGuardMax;
    bool m_useSafeGuard = false;

protected:
    OxaUiPr::Status ask(const OxaRmCString& line, int bits, const std::function<OxaUiPr::Status()>& onNone);
};

class OXACORE_EXPORT OxaUiPromptDoubleDef : public OxaUiPromptDouble {
public:
    OxaUiPromptDoubleDef(const wchar_t* message, const wchar_t* keyWords, DoubleType type, double def);

    OxaUiPr::Status getDouble() override;

    double m_default;
};
