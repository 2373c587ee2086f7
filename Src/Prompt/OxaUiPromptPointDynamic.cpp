#include "Prompt/OxaUiPromptPointDynamic.h"

#include "Prompt/OxaUiJigForPromptDynamic.h"

OxaUiPromptPointDynamic::OxaUiPromptPointDynamic(const wchar_t* message, const wchar_t* keyWords,
                                                 OxaUiPrJigBase* owner)
    : OxaUiPrJigBase(message, keyWords), m_jig(new OxaUiJigForPromptDynamic(this)), m_owner(owner)
{
}

OxaUiPromptPointDynamic::~OxaUiPromptPointDynamic()
{
    delete m_jig;
}

OxaUiPr::Status OxaUiPromptPointDynamic::go()
{
    if (!m_jig)
        return OxaUiPr::eCancel;
    m_pickedKeyWord = OxaRmCString();
    OxaRmCString line;
    line.Format(L"\n%s%s: ", message().GetString(), m_defaultText.GetString());
    m_jig->setDispPrompt(line);
    m_jig->setPoint(m_point);
    m_jig->setKeywordList(keyWords());
    if (m_referenceMode == kNoReference)
        m_jig->setUserInputAcquirePoint();
    else
        m_jig->setUserInputAcquirePoint(m_referencePoint);
    const int result = runDrag(*m_jig);
    return dragStatus(
        result, m_defaultKind, m_defaultKeyWord, [this] { m_jig->setPoint(m_point); },
        [this] { m_jig->setPoint(m_defaultPoint); },
        [this] {
            m_point = m_jig->getPoint();
            if (m_referenceMode == kReferenceOnce)
                m_referenceMode = kNoReference;
        });
}

std::int8_t OxaUiPromptPointDynamic::onChange(std::int8_t& veto)
{
    return m_owner ? m_owner->onChange(veto) : 0;
}

std::int8_t OxaUiPromptPointDynamic::onUpdate()
{
    return m_owner ? m_owner->onUpdate() : 0;
}

std::int8_t OxaUiPromptPointDynamic::onDraw(OxaStreamKova* stream)
{
    return m_owner ? m_owner->onDraw(stream) : 0;
}

KoDbDimDataPtrArray* OxaUiPromptPointDynamic::dimData(double scale)
{
    return m_owner ? m_owner->dimData(scale) : nullptr;
}

Kova::ErrorStatus OxaUiPromptPointDynamic::setDimValue(const KoDbDimData* dimData, double value)
{
    return m_owner ? m_owner->setDimValueWithDynamicInput(dimData, value, m_adjusted, m_adjustedPoint) : Kova::eOk;
}

KoGePoint3d OxaUiPromptPointDynamic::point() const
{
    return m_jig ? m_jig->getPoint() : m_point;
}

void OxaUiPromptPointDynamic::setPoint(const KoGePoint3d& point)
{
    if (m_jig)
        m_jig->setPoint(point);
    m_point = point;
}

void OxaUiPromptPointDynamic::setReferencePoint(const KoGePoint3d& point)
{
    m_referencePoint = point;
    m_referenceMode = kReferenceOnce;
}

void OxaUiPromptPointDynamic::fixReferencePoint(const KoGePoint3d& point)
{
    m_referencePoint = point;
    m_referenceMode = kReferenceFixed;
}

void OxaUiPromptPointDynamic::setDefaultPoint(const KoGePoint3d& point, const wchar_t* text)
{
    m_defaultPoint = point;
    m_defaultText = OxaRmCString(text);
    m_defaultKind = kDefaultValue;
}

void OxaUiPromptPointDynamic::setDefaultKeyWord(const wchar_t* keyWord, const wchar_t* text)
{
    m_defaultKeyWord = OxaRmCString(keyWord);
    m_defaultText = OxaRmCString(text);
    m_defaultKind = kDefaultKeyWord;
}

void OxaUiPromptPointDynamic::setDefaultNone(const wchar_t* text)
{
    m_defaultText = OxaRmCString(text);
    m_defaultKind = kDefaultNone;
}

void OxaUiPromptPointDynamic::setUserInputControls(int controls)
{
    if (m_jig)
        m_jig->setUserInputControls(controls);
}

void OxaUiPromptPointDynamic::addUserInputControls(int controls)
{
    if (m_jig)
        m_jig->addUserInputControls(controls);
}

void OxaUiPromptPointDynamic::delUserInputControls(int controls)
{
    if (m_jig)
        m_jig->delUserInputControls(controls);
}

int OxaUiPromptPointDynamic::userInputControls() const
{
    return m_jig ? m_jig->userInputControls() : 0;
}

void OxaUiPromptPointDynamic::setUserInputCursor(int cursor)
{
    if (m_jig)
        m_jig->setUserInputCursor(cursor);
}
