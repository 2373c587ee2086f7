/*
 * Keeps what the newer prompts share: the message and keywords, held in an owned OxaUiPromptImp,
 * the keyword last picked, and the question loop. A derived go() supplies the prompt lines, input
 * bits, request and checks, and askLoop() turns the host's result codes into a status.
 */
#include "Prompt/OxaUiPrBase.h"

#include "KoResbuf.h"
#include "Prompt/OxaUiPrChecks.h"
#include "Prompt/OxaUiPromptImp.h"
#include "ed/KoEdInput.h"

// The prompt owns m_imp and deletes it in the destructor; with copying deleted, no second prompt
// can hold the same pointer.
OxaUiPrBase::OxaUiPrBase(const wchar_t* message, const wchar_t* keyWords) : m_imp(new OxaUiPromptImp)
{
    m_imp->setMessage(message);
    m_imp->setKeyWords(OxaRmCString(keyWords));
}

OxaUiPrBase::~OxaUiPrBase()
{
    delete m_imp;
}

OxaRmCString OxaUiPrBase::keyWords() const
{
    return OxaRmCString(m_imp->keyWords());
}

Kova::ErrorStatus OxaUiPrBase::setKeyWords(const wchar_t* keyWords)
{
    m_imp->setKeyWords(OxaRmCString(keyWords));
    return Kova::eOk;
}

OxaRmCString OxaUiPrBase::message() const
{
    return OxaRmCString(m_imp->message());
}

Kova::ErrorStatus OxaUiPrBase::setMessage(const wchar_t* message)
{
    m_imp->setMessage(message);
    return Kova::eOk;
}

const wchar_t* OxaUiPrBase::keyWordPicked() const
{
    return m_pickedKeyWord;
}

// Only the argument goes through pureKeyWord(); the picked text is compared as the host returned
// it.
bool OxaUiPrBase::isKeyWordPicked(const wchar_t* keyWord) const
{
    return m_pickedKeyWord == OxaUiPromptImp::pureKeyWord(OxaRmCString(keyWord));
}

OxaUiMenu& OxaUiPrBase::menu()
{
    return m_imp->menu();
}

const OxaUiMenu& OxaUiPrBase::menu() const
{
    return m_imp->menu();
}

// An empty message becomes a single blank. A second call adds nothing.
void OxaUiPrBase::appendTrailingSpace()
{
    const OxaRmCString& text = m_imp->messageText();
    if (text.IsEmpty() || text.GetAt(text.GetLength() - 1) != L' ')
        m_imp->setMessage(text + L" ");
}

void OxaUiPrBase::readPickedKeyWord()
{
    m_pickedKeyWord = OxaUiPrChecks::keyWordReply();
}

OxaUiPr::Status OxaUiPrBase::askLoop(const Ask& ask)
{
    bool retry = false;
    while (true) {
        // Sent again on each turn, so a repeated question has the same bits and keywords as the
        // first.
        if (ask.initGet)
            koedInitGet(ask.bits, keyWords());
        int rc = ask.request(retry ? ask.retryLine : ask.firstLine);
        // Cleared once the line is chosen, so only an interruption in this very turn selects the
        // retry line. An interruption followed by a refused value shows firstLine, retryLine, then
        // firstLine again.
        retry = false;
        switch (rc) {
        case KoRes::kNorm:
            if (ask.accept())
                return OxaUiPr::eOk;
            continue;
        case KoRes::kKeyword:
            readPickedKeyWord();
            return OxaUiPr::eKeyWord;
        case KoRes::kNone:
            return ask.onNone();
        case KoRes::kModeless:
            if (m_allowModeless)
                return OxaUiPr::eModeless;
            retry = true;
            continue;
        default:
            return OxaUiPr::eCancel;
        }
    }
}

OxaUiPr::Status OxaUiPrBase::askLoop(const OxaRmCString& firstLine, const OxaRmCString& retryLine, int bits,
                                     std::function<int(const wchar_t*)> request, std::function<bool()> accept,
                                     std::function<OxaUiPr::Status()> onNone)
{
    Ask a;
    a.firstLine = firstLine;
    a.retryLine = retryLine;
    a.bits = bits;
    a.request = std::move(request);
    a.accept = std::move(accept);
    a.onNone = std::move(onNone);
    return askLoop(a);
}
