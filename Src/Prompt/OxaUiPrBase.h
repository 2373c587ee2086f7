// The newer command-line prompt family. A prompt asks on a new line ("\n...") and, after a
// modeless interruption, again on the same line ("\r..."); allowModeless lets such an
// interruption end go() with status 4 instead.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaRmCString.h"
#include "Prompt/OxaUiPr.h"

#include <functional>

class OxaUiMenu;
class OxaUiPromptImp;

class OXACORE_EXPORT OxaUiPrBase {
public:
    // A null keyword string means no keywords.
    OxaUiPrBase(const wchar_t* message, const wchar_t* keyWords);
    OxaUiPrBase(const OxaUiPrBase&) = delete;
    OxaUiPrBase& operator=(const OxaUiPrBase&) = delete;

    virtual OxaRmCString keyWords() const;
    virtual Kova::ErrorStatus setKeyWords(const wchar_t* keyWords);
    virtual OxaRmCString message() const;
    virtual Kova::ErrorStatus setMessage(const wchar_t* message);
    // Valid until the next go() or the prompt's end.
    virtual const wchar_t* keyWordPicked() const;
    virtual bool isKeyWordPicked(const wchar_t* keyWord) const;
    virtual OxaUiPr::Status go() = 0;
    virtual ~OxaUiPrBase();

    OxaUiMenu& menu();
    const OxaUiMenu& menu() const;

    bool m_allowModeless = false;

protected:
    // Adds one blank to a message that does not end with one, so that a default in angle
    // brackets stands apart.
    void appendTrailingSpace();

    // How one question of the family goes (see askLoop).
    struct Ask {
        OxaRmCString firstLine;                     // "\n..."
        OxaRmCString retryLine;                     // "\r...", after a modeless interruption
        int bits = 0;                               // koedInitGet bits
        bool initGet = true;                        // false: the request takes no koedInitGet
        std::function<int(const wchar_t*)> request; // the host request with a prompt line
        std::function<bool()> accept;               // checks of a normal result; print their refusal
        std::function<OxaUiPr::Status()> onNone;    // an empty reply
    };
    // Asks until a reply ends the question: a normal result that passes the checks (3), a
    // keyword (2, read into the picked keyword), an empty reply (onNone), a modeless
    // interruption where allowed (4), anything else (0). A refused value asks again on a new
    // line, an interruption on the same line.
    OxaUiPr::Status askLoop(const Ask& ask);
    OxaUiPr::Status askLoop(const OxaRmCString& firstLine, const OxaRmCString& retryLine, int bits,
                            std::function<int(const wchar_t*)> request, std::function<bool()> accept,
                            std::function<OxaUiPr::Status()> onNone);
    // Reads the keyword of a -5005 reply into the picked keyword.
    void readPickedKeyWord();

    OxaRmCString m_pickedKeyWord;
    OxaUiPromptImp* m_imp;
};
