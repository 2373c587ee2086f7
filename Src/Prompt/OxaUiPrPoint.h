// Point and corner prompts of the newer family, in the current UCS.
#pragma once

#include "Prompt/OxaUiPrBase.h"
#include "ge/KoGePoint3d.h"

class OXACORE_EXPORT OxaUiPrPoint : public OxaUiPrBase {
public:
    OxaUiPrPoint(const wchar_t* message, const wchar_t* keyWords);
    OxaUiPrPoint(const wchar_t* message, const wchar_t* keyWords, const KoGePoint3d& basePt);

    // An accepted point also becomes LASTPOINT.
    OxaUiPr::Status go() override;

    KoGePoint3d value() const { return m_value; }
    void setBasePt(const KoGePoint3d& pt);
    void setUseBasePt(bool use) { m_useBasePt = use; }
    KoGePoint3d basePt() const { return m_basePt; }
    void setUseDashedLine(bool dashed) { m_dashed = dashed; }
    void setNoLimitsCheck(bool noCheck) { m_noLimitsCheck = noCheck; }
    void setAllowNone(bool allow) { m_allowNone = allow; }
    // Back to the first settings, keeping the base point.
    void init();

protected:
    KoGePoint3d m_value;
    KoGePoint3d m_basePt;
    bool m_useBasePt = false;
    bool m_dashed = false;
    bool m_noLimitsCheck = false;
    bool m_allowNone = false;
};

class OXACORE_EXPORT OxaUiPrCorner : public OxaUiPrBase {
public:
    // The rectangle is drawn from the base point.
    OxaUiPrCorner(const wchar_t* message, const wchar_t* keyWords, const KoGePoint3d& basePt);

    OxaUiPr::Status go() override;

    KoGePoint3d value() const { return m_value; }
    void setBasePt(const KoGePoint3d& pt) { m_basePt = pt; }
    KoGePoint3d basePt() const { return m_basePt; }
    void setUseDashedLine(bool dashed) { m_dashed = dashed; }
    void setNoLimitsCheck(bool noCheck) { m_noLimitsCheck = noCheck; }

protected:
    KoGePoint3d m_value;
    KoGePoint3d m_basePt;
    bool m_dashed = false;
    bool m_noLimitsCheck = false;
};
