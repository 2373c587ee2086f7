// A point asked through a drag: the owner (normally a prompt sheet) sees every sample and
// draws the preview. A reference point makes the drag rubber-band from it.
#pragma once

#include "Prompt/OxaUiPromptDynamicBase.h"

class OXACORE_EXPORT OxaUiPromptPointDynamic : public OxaUiPromptDynamicBase {
public:
    OxaUiPromptPointDynamic(const wchar_t* message, const wchar_t* keyWords, OxaUiPrJigBase* owner);
    ~OxaUiPromptPointDynamic() override;

    OxaUiPr::Status go() override;
    KoDbDimDataPtrArray* dimData(double scale) override;
    Kova::ErrorStatus setDimValue(const KoDbDimData* dimData, double value) override;

    // The dragged point (world); after go() the accepted one.
    virtual KoGePoint3d point() const;
    virtual void setPoint(const KoGePoint3d& point);
    virtual bool isAdjustedByDynamicInput() const { return m_adjusted; }
    virtual KoGePoint3d adjustedByDynamicInputInWcs() const { return m_adjustedPoint; }

    void setDefaultPoint(const KoGePoint3d& point, const wchar_t* text);

private:
    KoGePoint3d m_point;
    bool m_adjusted = false;
    KoGePoint3d m_adjustedPoint;
    KoGePoint3d m_defaultPoint;
};
