/*
 * Asks for a point by dragging with a jig. go() loads the jig with the starting point and the
 * optional reference point, runs the drag and lets status() turn its outcome into a prompt status.
 * Dimension input is passed on to the owner.
 */
#include "Prompt/OxaUiPromptPointDynamic.h"

#include "Prompt/OxaUiJigForPromptDynamic.h"

OxaUiPromptPointDynamic::OxaUiPromptPointDynamic(const wchar_t* message, const wchar_t* keyWords,
                                                 OxaUiPrJigBase* owner)
    : OxaUiPromptDynamicBase(message, keyWords, owner)
{
}

OxaUiPromptPointDynamic::~OxaUiPromptPointDynamic() = default;

OxaUiPr::Status OxaUiPromptPointDynamic::go()
{
    if (!m_jig)
        return OxaUiPr::eCancel;
    m_jig->setPoint(m_point);
    if (m_referenceMode == kNoReference)
        m_jig->setUserInputAcquirePoint();
    else
        m_jig->setUserInputAcquirePoint(m_referencePoint);
    // m_point keeps its starting value during the drag, so the first closure can put it back in
    // the jig; the second loads the default, the third stores the jig's point.
    return status(
        drag(), [this] { m_jig->setPoint(m_point); }, [this] { m_jig->setPoint(m_defaultPoint); },
        [this] { m_point = m_jig->getPoint(); });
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
    // Stored as well as given to the jig, because go() reloads the jig from m_point.
    m_point = point;
}

void OxaUiPromptPointDynamic::setDefaultPoint(const KoGePoint3d& point, const wchar_t* text)
{
    m_defaultPoint = point;
    setDefaultValueText(text);
}
