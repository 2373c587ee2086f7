// A selection with its own select and remove prompts and a selection mode the calling
// command keeps (append or remove). During the selection the keyword "FIlter" shows the
// selection filter and the user goes on selecting; any other keyword ends the selection.
#pragma once

#include "Prompt/OxaUiPrEntitySet.h"

class OXACORE_EXPORT OxaUiPrEntitySetKw : public OxaUiPrEntitySet {
public:
    enum SelectionMode : int { kAppend = 97, kRemove = 114 };

    OxaUiPrEntitySetKw();
    OxaUiPrEntitySetKw(const wchar_t* appendText, const wchar_t* removeText);
    OxaUiPrEntitySetKw(const wchar_t* appendText, const wchar_t* removeText, const wchar_t* keyWords);
    ~OxaUiPrEntitySetKw() override;

    OxaRmCString keyWords() const override { return OxaUiPrEntitySet::keyWords(); }
    Kova::ErrorStatus setKeyWords(const wchar_t* keyWords) override { return OxaUiPrEntitySet::setKeyWords(keyWords); }
    const wchar_t* keyWordPicked() const override { return OxaUiPrEntitySet::keyWordPicked(); }
    bool isKeyWordPicked(const wchar_t* keyWord) const override { return OxaUiPrEntitySet::isKeyWordPicked(keyWord); }
    OxaUiPr::Status go() override;

    virtual void setMode(SelectionMode mode) { m_mode = mode; }
    virtual SelectionMode getMode() const { return m_mode; }
    // A non-null text replaces the mode's prompt text.
    virtual void setAppendMode(const wchar_t* text);
    virtual void setRemoveMode(const wchar_t* text);
    virtual bool isAppendMode() const { return m_mode == kAppend; }
    virtual bool isRemoveMode() const { return m_mode == kRemove; }
    // The prompt text of a mode; the plain message for any other value.
    using OxaUiPrEntitySet::message;
    using OxaUiPrEntitySet::setMessage;
    virtual OxaRmCString message(SelectionMode mode) const;
    virtual Kova::ErrorStatus setMessage(const wchar_t* text, SelectionMode mode);

    // Merges a "local _ global" pair into the keyword string; eInvalidInput (3) when
    // the string has keywords but no "_".
    Kova::ErrorStatus addKeyWord(const wchar_t* pair);
    void removeAllAllowedClasses();
    void addToSelSet(const KoDbObjectIdArray& ids);
    bool isPickfirstSelection() const { return m_pickfirstSelection; }

    static resbuf* keywordCallback(const wchar_t* keyword);
    // Offered to callers as the selection's other-input callback: the text is taken as the
    // picked keyword and the selection ends.
    static resbuf* otherCallback(const wchar_t* text);
    static OxaUiPrEntitySetKw* mCurrentPromptObj;

protected:
    // The pick-first set, else the host selection; singleOnly refuses a pick-first set of
    // more than one object.
    OxaUiPr::Status runSelection(bool singleOnly);

    bool m_keyWordChosen = false;
    SelectionMode m_mode = kAppend;
    OxaRmCString m_appendMessage;
    OxaRmCString m_removeMessage;
    bool m_pickfirstSelection = false;
};
