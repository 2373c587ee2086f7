#include "OxaWorkingPlane.h"

Kova::ErrorStatus OxaWorkingPlane::activate()
{
    if (m_active)
        return Kova::eOk;
    if (Kova::ErrorStatus es = getCurrentWorkingPlane(m_previous))
        return es;
    if (Kova::ErrorStatus es = setCurrentWorkingPlane(m_plane))
        return es;
    m_active = true;
    return Kova::eOk;
}

Kova::ErrorStatus OxaWorkingPlane::deactivate()
{
    if (!m_active)
        return Kova::eOk;
    m_active = false;
    return restoreWorkingPlane(m_previous);
}
