// Integer prompts of the older family; options and results are public fields.
#pragma once

#include "KoStatus.h"
#include "Prompt/OxaUiPrompt.h"

class OXACORE_EXPORT OxaUiPromptInt : public OxaUiPrompt {
public:
    enum IntType : int {
        kNonNegative = 1,
        kNonZero = 2,
        kPositive = 3,
        kInRange = 4, // [minimum, maximum]
    };

    OxaUiPromptInt(const wchar_t* message, const wchar_t* keyWords, IntType type);

    OxaUiPr::Status go() override;
    virtual OxaUiPr::Status getInt();
    virtual void setRange(int min, int max);
    virtual void setType(IntType type) { m_type = type; }

    IntType m_type;
    int m_value = 0;
    int m_min = 0;
    int m_max = 0;

protected:
    OxaUiPr::Status ask(const OxaRmCString& line, int bits, const std::function<OxaUiPr::Status()>& onNone);
};

class OXACORE_EXPORT OxaUiPromptIntDef : public OxaUiPromptInt {
public:
    OxaUiPromptIntDef(const wchar_t* message, const wchar_t* keyWords, IntType type, int def);

    OxaUiPr::Status getInt() override;

    int defaultValue() const { return m_default; }
    // 151 for a value outside the range of a range type, which keeps the old default.
    Kova::ErrorStatus setDefaultValue(int value);

    int m_default;
};
