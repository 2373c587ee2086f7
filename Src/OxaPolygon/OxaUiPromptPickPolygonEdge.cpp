/*
 * Sets up a sheet with a single point prompt and keeps that prompt's point when it is accepted;
 * until then the picked point is the origin.
 */
#include "OxaPolygon/OxaUiPromptPickPolygonEdge.h"

OxaUiPromptPickPolygonEdge::OxaUiPromptPickPolygonEdge(const OxaRmCString& message)
    : m_pointPrompt(message.GetString(), L"", this)
{
    addPrompt(&m_pointPrompt, nullptr, nullptr);
    m_pointPrompt.setUserInputControls(kInputControls);
    m_pointPrompt.setUserInputCursor(kCursor);
}

OxaUiPromptPickPolygonEdge::~OxaUiPromptPickPolygonEdge() = default;

std::int8_t OxaUiPromptPickPolygonEdge::onOk(OxaUiPrompt* prompt)
{
    if (prompt == &m_pointPrompt)
        m_pickedPoint = m_pointPrompt.point();
    return 1;
}
