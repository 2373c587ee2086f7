/*
 * Keeps a prompt's message, keywords and menu in an owned m_imp and runs the question loop its
 * descendants share. go() here asks nothing and returns eCancel, so a derived prompt overrides it
 * and calls askLoop with its own callbacks. A keyword reply ends the loop and is left in
 * m_pickedKeyWord, which isKeyWordPicked compares.
 */
#include "Prompt/OxaUiPrompt.h"

#include "KoResbuf.h"
#include "Prompt/OxaUiPrChecks.h"
#include "Prompt/OxaUiPromptImp.h"
#include "ed/KoEdInput.h"

OxaUiPrompt::OxaUiPrompt(const wchar_t* message, const wchar_t* keyWords) : m_imp(new OxaUiPromptImp)
{
    m_imp->setMessage(message);
    m_imp->setKeyWords(OxaRmCString(keyWords));
}

OxaUiPr::Status OxaUiPrompt::go()
{
    return OxaUiPr::eCancel;
}

OxaUiPrompt::~OxaUiPrompt()
{
    delete m_imp;
}

void OxaUiPrompt::setMessage(const wchar_t* message)
{
    m_imp->setMessage(message);
}

OxaRmCString OxaUiPrompt::message() const
{
    return OxaRmCString(m_imp->message());
}

void OxaUiPrompt::setKeyWords(const wchar_t* keyWords)
{
    m_imp->setKeyWords(OxaRmCString(keyWords));
}

OxaRmCString OxaUiPrompt::keyWords() const
{
    return OxaRmCString(m_imp->keyWords());
}

bool OxaUiPrompt::isKeyWordPicked(const wchar_t* keyWord) const
{
    // The argument is reduced by pureKeyWord before the comparison; the picked keyword is compared
    // just as it was read.
    return m_pickedKeyWord == OxaUiPromptImp::pureKeyWord(OxaRmCString(keyWord));
}

OxaUiMenu& OxaUiPrompt::menu()
{
    return m_imp->menu();
}

const OxaUiMenu& OxaUiPrompt::menu() const
{
    return m_imp->menu();
}

void OxaUiPrompt::readPickedKeyWord()
{
    m_pickedKeyWord = OxaUiPrChecks::keyWordReply();
}

OxaUiPr::Status OxaUiPrompt::askLoop(int bits, const OxaRmCString& line,
                                     const std::function<int(const wchar_t*)>& request,
                                     const std::function<bool()>& accept,
                                     const std::function<OxaUiPr::Status()>& onNone)
{
    while (true) {
        // Inside the loop, so that a question repeated after a refused value gets its bits and
        // keywords again.
        koedInitGet(bits, keyWords());
        switch (request(line)) {
        case KoRes::kNorm:
            // Runs only on kNorm, so it can test the value that request has just stored; a refusal
            // asks the same line again.
            if (accept())
                return OxaUiPr::eOk;
            continue;
        case KoRes::kKeyword:
            readPickedKeyWord();
            return OxaUiPr::eKeyWord;
        case KoRes::kNone:
            return onNone();
        default:
            // The older family has no modeless status: an interruption ends the prompt.
            return OxaUiPr::eCancel;
        }
    }
}
