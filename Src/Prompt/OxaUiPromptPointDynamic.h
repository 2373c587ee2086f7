// A point asked through a drag: the owner (normally a prompt sheet) sees every sample and
// draws the preview. A reference point makes the drag rubber-band from it, for the next
// accepted point only or until it is changed.
#pragma once

#include "Prompt/OxaUiPrJigBase.h"

class OxaUiJigForPromptDynamic;

class OXACORE_EXPORT OxaUiPromptPointDynamic : public OxaUiPrJigBase {
public:
    // How long a reference point holds.
    enum ReferenceMode : int { kNoReference = 0, kReferenceOnce = 1, kReferenceFixed = 2 };

    OxaUiPromptPointDynamic(const wchar_t* message, const wchar_t* keyWords, OxaUiPrJigBase* owner);
    ~OxaUiPromptPointDynamic() override;

    OxaUiPr::Status go() override;
    std::int8_t onChange(std::int8_t& veto) override;
    std::int8_t onUpdate() override;
    std::int8_t onDraw(OxaStreamKova* stream) override;
    KoDbDimDataPtrArray* dimData(double scale) override;
    Kova::ErrorStatus setDimValue(const KoDbDimData* dimData, double value) override;

    // The dragged point (world); after go() the accepted one.
    virtual KoGePoint3d point() const;
    virtual void setPoint(const KoGePoint3d& point);
    virtual bool isAdjustedByDynamicInput() const { return m_adjusted; }
    virtual KoGePoint3d adjustedByDynamicInputInWcs() const { return m_adjustedPoint; }

    void setReferencePoint(const KoGePoint3d& point);
    void fixReferencePoint(const KoGePoint3d& point);
    int referenceMode() const { return m_referenceMode; }
    void setDefaultPoint(const KoGePoint3d& point, const wchar_t* text);
    void setDefaultKeyWord(const wchar_t* keyWord, const wchar_t* text);
    void setDefaultNone(const wchar_t* text);

    void setUserInputControls(int controls);
    void addUserInputControls(int controls);
    void delUserInputControls(int controls);
    int userInputControls() const;
    void setUserInputCursor(int cursor);

    OxaUiJigForPromptDynamic* jig() const { return m_jig; }

private:
    OxaUiJigForPromptDynamic* m_jig;
    OxaUiPrJigBase* m_owner;
    KoGePoint3d m_point;
    KoGePoint3d m_referencePoint;
    bool m_adjusted = false;
    KoGePoint3d m_adjustedPoint;
    int m_referenceMode = kNoReference;
    int m_defaultKind = kDefaultNone;
    OxaRmCString m_defaultText;
    OxaRmCString m_defaultKeyWord;
    KoGePoint3d m_defaultPoint;
};
