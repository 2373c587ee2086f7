// Text prompts of the newer family. They take no keywords: every reply is text.
#pragma once

#include "Prompt/OxaUiPrBase.h"

class OXACORE_EXPORT OxaUiPrString : public OxaUiPrBase {
public:
    // Without allowSpaces a blank ends the text.
    OxaUiPrString(const wchar_t* message, bool allowSpaces);

    OxaRmCString keyWords() const override;
    // Keeps nothing and answers 2.
    Kova::ErrorStatus setKeyWords(const wchar_t* keyWords) override;
    const wchar_t* keyWordPicked() const override;
    bool isKeyWordPicked(const wchar_t* keyWord) const override;
    OxaUiPr::Status go() override;

    const OxaRmCString& value() const { return m_value; }

protected:
    OxaUiPr::Status ask(const OxaRmCString& firstLine, const OxaRmCString& retryLine,
                        const std::function<void(const wchar_t* reply)>& take);

    OxaRmCString m_value;
    bool m_allowSpaces;
};

class OXACORE_EXPORT OxaUiPrStringDef : public OxaUiPrString {
public:
    OxaUiPrStringDef(const wchar_t* message, const wchar_t* def, bool allowSpaces);

    // An empty reply takes the default.
    OxaUiPr::Status go() override;

protected:
    OxaRmCString m_default;
};
