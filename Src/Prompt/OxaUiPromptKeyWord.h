// Keyword prompts of the older family: go() answers a chosen keyword with status 2, the
// getter with 3.
#pragma once

#include "Prompt/OxaUiPrompt.h"

class OXACORE_EXPORT OxaUiPromptKeyWord : public OxaUiPrompt {
public:
    OxaUiPromptKeyWord(const wchar_t* message, const wchar_t* keyWords);

    OxaUiPr::Status go() override;
    virtual OxaUiPr::Status getKeyWord();

    bool m_allowNone = false;

protected:
    OxaUiPr::Status ask(const OxaRmCString& line, int bits, const std::function<OxaUiPr::Status()>& onNone);
};

class OXACORE_EXPORT OxaUiPromptKeyWordDef : public OxaUiPromptKeyWord {
public:
    OxaUiPromptKeyWordDef(const wchar_t* message, const wchar_t* keyWords, const wchar_t* defKeyWord);

    // An empty reply takes the keyword the default names (see defaultMatch).
    OxaUiPr::Status getKeyWord() override;
    // The global keyword the default names: exactly a global, then exactly a local keyword,
    // then the first global, then the first local keyword it begins; empty when none.
    OxaRmCString defaultMatch() const;

    OxaRmCString m_defaultKeyWord;
};
