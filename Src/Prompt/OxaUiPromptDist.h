// Distance prompts of the older family; options and results are public fields.
#pragma once

#include "Prompt/OxaUiPrompt.h"
#include "ge/KoGePoint3d.h"

// Holds the options, checks and result of a distance prompt, with a subclass that offers a
// default. A caller sets the public fields or setters first, then calls go(), and reads m_value
// after eOk.
class OXACORE_EXPORT OxaUiPromptDist : public OxaUiPrompt {
public:
    // Compared for equality, so a prompt has exactly one type. kPositive joins the first two
    // numerically (1 | 2 = 3).
    enum DistType : int {
        kNonNegative = 1,
        kNonZero = 2,
        kPositive = 3,
        kInRange = 4, // [minimum, maximum]
    };

    OxaUiPromptDist(const wchar_t* message, const wchar_t* keyWords, DistType type,
                    const KoGePoint3d& basePt);
    OxaUiPromptDist(const wchar_t* message, const wchar_t* keyWords, DistType type);

    OxaUiPr::Status go() override;
    virtual OxaUiPr::Status getDist();

    // Both ends count only for kInRange; without this call they stay 0 and 0.
    void setRange(double min, double max);
    void setSafeGuardRange(double min, double max);
    void setUseSafeGuard(signed char use) { m_useSafeGuard = use != 0; }
    // The checks of a typed value; each prints its refusal.
    bool inRange() const;
    bool isRealistic() const;

    bool m_allowNone = false;
    // The reader writes here before the checks run, so a refused reply also overwrites it.
    double m_value = 0.0;
    double m_min = 0.0;
    double m_max = 0.0;
    DistType m_type;
    KoGePoint3d m_basePt;
    bool m_useBasePt = false;
    int m_unit = -1;
    int m_prec = -1;
    // Both safeguard limits come from Oxa in the constructor and matter only while m_useSafeGuard
    // is set.
    double m_safeGuardMin;
    double m_safeGuardMax;
    bool m_useSafeGuard = false;

protected:
    OxaUiPr::Status ask(const OxaRmCString& line, int bits, const std::function<OxaUiPr::Status()>& onNone);
};

class OXACORE_EXPORT OxaUiPromptDistDef : public OxaUiPromptDist {
public:
    OxaUiPromptDistDef(const wchar_t* message, const wchar_t* keyWords, DistType type,
                       const KoGePoint3d& basePt, double def);
    OxaUiPromptDistDef(const wchar_t* message, const wchar_t* keyWords, DistType type, double def);

    OxaUiPr::Status getDist() override;

    double m_default;
};
