// Angle prompts of the older family; options and results are public fields.
#pragma once

#include "Prompt/OxaUiPrompt.h"
#include "ge/KoGePoint3d.h"

// Carries the options and the result of an angle question in fields that the caller sets before
// go() and reads after it. The derived class replaces only getAngle(), which the inherited go()
// calls, so both share ask() and typeBits().
class OXACORE_EXPORT OxaUiPromptAngle : public OxaUiPrompt {
public:
    enum AngleType : int {
        kNonZero = 1, // zero refused
        kInRange = 2, // [minimum, maximum]
        kAnyAngle = 3,
    };

    OxaUiPromptAngle(const wchar_t* message, const wchar_t* keyWords, AngleType type,
                     const KoGePoint3d& basePt);
    OxaUiPromptAngle(const wchar_t* message, const wchar_t* keyWords, AngleType type);

    OxaUiPr::Status go() override;
    virtual OxaUiPr::Status getAngle();

    void setRange(double min, double max);

    // Read only by the plain getAngle(); the prompt with a default accepts an empty reply either
    // way.
    bool m_allowNone = false;
    double m_value = 0.0; // radians from east
    double m_min = 0.0;
    double m_max = 0.0;
    AngleType m_type;
    KoGePoint3d m_basePt;
    bool m_useBasePt = false;
    // Used with m_prec for the range test and for the text of the default.
    int m_unit = -1;
    int m_prec = -1;

protected:
    OxaUiPr::Status ask(const OxaRmCString& line, int bits, const std::function<OxaUiPr::Status()>& onNone);
    // A range adds no bit, since it is tested after the reply.
    int typeBits() const { return m_type == kNonZero ? 2 : 0; }
};

class OXACORE_EXPORT OxaUiPromptAngleDef : public OxaUiPromptAngle {
public:
    OxaUiPromptAngleDef(const wchar_t* message, const wchar_t* keyWords, AngleType type,
                        const KoGePoint3d& basePt, double def);
    OxaUiPromptAngleDef(const wchar_t* message, const wchar_t* keyWords, AngleType type, double def);

    OxaUiPr::Status getAngle() override;

    double m_default;
};
