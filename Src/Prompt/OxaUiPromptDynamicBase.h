// What the drag-driven point and angle prompts share: the drag they own, the owner that
// receives the drag's callbacks, the reference point with how long it holds, and what an
// empty reply gives.
#pragma once

#include "Prompt/OxaUiPrJigBase.h"

class OxaUiJigForPromptDynamic;

class OXACORE_EXPORT OxaUiPromptDynamicBase : public OxaUiPrJigBase {
public:
    // How long a reference point holds.
    enum ReferenceMode : int { kNoReference = 0, kReferenceOnce = 1, kReferenceFixed = 2 };

    // The owner (normally a prompt sheet) must outlive the prompt.
    OxaUiPromptDynamicBase(const wchar_t* message, const wchar_t* keyWords, OxaUiPrJigBase* owner);
    ~OxaUiPromptDynamicBase() override;

    std::int8_t onChange(std::int8_t& veto) override;
    std::int8_t onUpdate() override;
    std::int8_t onDraw(OxaStreamKova* stream) override;

    void setReferencePoint(const KoGePoint3d& point);
    void fixReferencePoint(const KoGePoint3d& point);
    int referenceMode() const { return m_referenceMode; }
    void setDefaultKeyWord(const wchar_t* keyWord, const wchar_t* text);
    void setDefaultNone(const wchar_t* text);

    void setUserInputControls(int controls);
    void addUserInputControls(int controls);
    void delUserInputControls(int controls);
    int userInputControls() const;
    void setUserInputCursor(int cursor);

    OxaUiJigForPromptDynamic* jig() const { return m_jig; }

protected:
    void setDefaultValueText(const wchar_t* text);
    // The drag with the prompt line and keywords; the acquire mode is set by the caller.
    int drag();
    // The status of the drag's result (see dragStatus); an accepted value ends a one-shot
    // reference point.
    OxaUiPr::Status status(int result, const std::function<void()>& restore,
                           const std::function<void()>& takeDefault, const std::function<void()>& accept);

    OxaUiJigForPromptDynamic* m_jig;
    OxaUiPrJigBase* m_owner;
    KoGePoint3d m_referencePoint;
    int m_referenceMode = kNoReference;
    int m_defaultKind = kDefaultNone;
    OxaRmCString m_defaultText;
    OxaRmCString m_defaultKeyWord;
};
