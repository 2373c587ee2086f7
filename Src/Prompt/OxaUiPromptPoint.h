// Point and corner prompts of the older family, in the current UCS; options and results are
// public fields.
#pragma once

#include "Prompt/OxaUiPrompt.h"
#include "ge/KoGePoint3d.h"

class OXACORE_EXPORT OxaUiPromptPoint : public OxaUiPrompt {
public:
    OxaUiPromptPoint(const wchar_t* message, const wchar_t* keyWords, const KoGePoint3d& basePt);
    OxaUiPromptPoint(const wchar_t* message, const wchar_t* keyWords);

    OxaUiPr::Status go() override;
    // An accepted point also becomes LASTPOINT.
    virtual OxaUiPr::Status getPoint();

    KoGePoint3d m_value;
    KoGePoint3d m_basePt;
    bool m_useBasePt = false;
    bool m_dashed = false;
    bool m_noLimitsCheck = false;
    bool m_allowNone = false;
};

class OXACORE_EXPORT OxaUiPromptCorner : public OxaUiPrompt {
public:
    OxaUiPromptCorner(const wchar_t* message, const wchar_t* keyWords, const KoGePoint3d& firstCorner);

    OxaUiPr::Status go() override;
    virtual OxaUiPr::Status getCorner();

    KoGePoint3d m_value;
    KoGePoint3d m_firstCorner;
    bool m_dashed = false;
    bool m_noLimitsCheck = false;
};
