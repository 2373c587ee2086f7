// Keyword prompts of the newer family: the answer is the chosen global keyword, a normal
// result rather than a keyword status.
#pragma once

#include "Prompt/OxaUiPrBase.h"

class OXACORE_EXPORT OxaUiPrKeyWord : public OxaUiPrBase {
public:
    OxaUiPrKeyWord(const wchar_t* message, const wchar_t* keyWords);

    OxaUiPr::Status go() override;

    const wchar_t* value() const { return keyWordPicked(); }
    void setAllowNone(bool allow) { m_allowNone = allow; }

protected:
    OxaUiPr::Status ask(const OxaRmCString& firstLine, const OxaRmCString& retryLine, int bits,
                        const std::function<OxaUiPr::Status()>& onNone);

    bool m_allowNone = false;
};

class OXACORE_EXPORT OxaUiPrKeyWordDef : public OxaUiPrKeyWord {
public:
    // defKeyWord is the global keyword an empty reply takes, defText what the brackets show.
    OxaUiPrKeyWordDef(const wchar_t* message, const wchar_t* keyWords, const wchar_t* defKeyWord,
                      const wchar_t* defText);

    OxaUiPr::Status go() override;

protected:
    OxaRmCString m_defaultKeyWord;
    OxaRmCString m_defaultText;
};
