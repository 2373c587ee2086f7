/*
 * Gives drag-driven prompts their common machinery. Setters store the reference point and the
 * default reply, drag() hands the prompt line and keywords to the owned jig and runs it, and
 * status() turns the drag's result into a prompt status. Callbacks raised during the drag are
 * passed on to the owner when there is one.
 */
#include "Prompt/OxaUiPromptDynamicBase.h"

#include "Prompt/OxaUiJigForPromptDynamic.h"

OxaUiPromptDynamicBase::OxaUiPromptDynamicBase(const wchar_t* message, const wchar_t* keyWords,
                                               OxaUiPrJigBase* owner)
    : OxaUiPrJigBase(message, keyWords), m_jig(new OxaUiJigForPromptDynamic(this)), m_owner(owner)
{
}

OxaUiPromptDynamicBase::~OxaUiPromptDynamicBase()
{
    delete m_jig;
}

std::int8_t OxaUiPromptDynamicBase::onChange(std::int8_t& veto)
{
    // Without an owner the callback answers 0 and leaves veto untouched.
    return m_owner ? m_owner->onChange(veto) : 0;
}

std::int8_t OxaUiPromptDynamicBase::onUpdate()
{
    return m_owner ? m_owner->onUpdate() : 0;
}

std::int8_t OxaUiPromptDynamicBase::onDraw(OxaStreamKova* stream)
{
    return m_owner ? m_owner->onDraw(stream) : 0;
}

void OxaUiPromptDynamicBase::setReferencePoint(const KoGePoint3d& point)
{
    m_referencePoint = point;
    // Holds until status() accepts a value, while fixReferencePoint() sets a mode that survives
    // acceptance.
    m_referenceMode = kReferenceOnce;
}

void OxaUiPromptDynamicBase::fixReferencePoint(const KoGePoint3d& point)
{
    m_referencePoint = point;
    m_referenceMode = kReferenceFixed;
}

void OxaUiPromptDynamicBase::setDefaultValueText(const wchar_t* text)
{
    m_defaultText = OxaRmCString(text);
    m_defaultKind = kDefaultValue;
}

void OxaUiPromptDynamicBase::setDefaultKeyWord(const wchar_t* keyWord, const wchar_t* text)
{
    m_defaultKeyWord = OxaRmCString(keyWord);
    m_defaultText = OxaRmCString(text);
    // The kind decides how an empty reply is read; the other default setters leave an earlier
    // m_defaultKeyWord in place and change only the kind and text.
    m_defaultKind = kDefaultKeyWord;
}

void OxaUiPromptDynamicBase::setDefaultNone(const wchar_t* text)
{
    m_defaultText = OxaRmCString(text);
    m_defaultKind = kDefaultNone;
}

void OxaUiPromptDynamicBase::setUserInputControls(int controls)
{
    if (m_jig)
        m_jig->setUserInputControls(controls);
}

void OxaUiPromptDynamicBase::addUserInputControls(int controls)
{
    if (m_jig)
        m_jig->addUserInputControls(controls);
}

void OxaUiPromptDynamicBase::delUserInputControls(int controls)
{
    if (m_jig)
        m_jig->delUserInputControls(controls);
}

int OxaUiPromptDynamicBase::userInputControls() const
{
    return m_jig ? m_jig->userInputControls() : 0;
}

void OxaUiPromptDynamicBase::setUserInputCursor(int cursor)
{
    if (m_jig)
        m_jig->setUserInputCursor(cursor);
}

int OxaUiPromptDynamicBase::drag()
{
    // Cleared first so that a keyword from an earlier drag is not taken for the reply to this one.
    m_pickedKeyWord = OxaRmCString();
    OxaRmCString line;
    // Nothing is put between message and default text, so the text brings its own blank or
    // brackets: "Angle" with " <90>" shows as "Angle <90>: ".
    line.Format(L"\n%s%s: ", message().GetString(), m_defaultText.GetString());
    m_jig->setDispPrompt(line);
    m_jig->setKeywordList(keyWords());
    return runDrag(*m_jig);
}

OxaUiPr::Status OxaUiPromptDynamicBase::status(int result, const std::function<void()>& restore,
                                               const std::function<void()>& takeDefault,
                                               const std::function<void()>& accept)
{
    // Only the accept callback is wrapped, so a restored or default result leaves a one-shot point
    // in force. accept() runs before the mode is reset and can still see kReferenceOnce.
    return dragStatus(result, m_defaultKind, m_defaultKeyWord, restore, takeDefault, [&] {
        accept();
        if (m_referenceMode == kReferenceOnce)
            m_referenceMode = kNoReference;
    });
}
