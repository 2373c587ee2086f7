// Text prompts of the older family. They stand apart from the prompt base: no keywords.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "Prompt/OxaUiPr.h"

class OXACORE_EXPORT OxaUiPromptString {
public:
    // Only an allowSpaces of 1 lets the text hold blanks.
    OxaUiPromptString(const wchar_t* message, signed char allowSpaces);
    virtual ~OxaUiPromptString();
    // 3 with the reply (possibly empty) in the result; 0 for anything else.
    virtual OxaUiPr::Status getString();

    OxaRmCString m_message;
    OxaRmCString m_result;
    signed char m_allowSpaces;

protected:
    // The request with the line; the reply when it gives 5100.
    int ask(const OxaRmCString& line, OxaRmCString& reply) const;
};

class OXACORE_EXPORT OxaUiPromptStringDef : public OxaUiPromptString {
public:
    OxaUiPromptStringDef(const wchar_t* message, const wchar_t* def, signed char allowSpaces);

    // An empty reply takes the default.
    OxaUiPr::Status getString() override;

    OxaRmCString m_default;
};
