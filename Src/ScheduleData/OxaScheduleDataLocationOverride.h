// An entity's schedule-data location override, open for the time of one scope.
#pragma once

#include "KoStatus.h"
#include "OxaOverrideScheduleDataLocation.h"
#include "OxaScheduleDataUtils.h"

#include <exception>

class OxaScheduleDataLocationOverride {
public:
    OxaScheduleDataLocationOverride(const OxaDbEntity* entity, KoDb::OpenMode mode)
        : m_status(OxaScheduleDataUtils::getDataLocationOverride(entity, m_override, mode))
    {
    }
    // Closed whichever way the scope ends. What a reactor throws as it closes reaches the caller,
    // unless an exception is on its way already: that one stands.
    ~OxaScheduleDataLocationOverride() noexcept(false)
    {
        if (!m_override)
            return;
        try {
            m_override->close();
        } catch (...) {
            if (std::uncaught_exceptions() == m_exceptions)
                throw;
        }
    }
    OxaScheduleDataLocationOverride(const OxaScheduleDataLocationOverride&) = delete;
    OxaScheduleDataLocationOverride& operator=(const OxaScheduleDataLocationOverride&) = delete;

    // The lookup's status; get() is null when it failed or the entity has no override.
    Kova::ErrorStatus status() const { return m_status; }
    OxaOverrideScheduleDataLocation* get() const { return m_override; }
    OxaOverrideScheduleDataLocation* operator->() const { return m_override; }

private:
    OxaOverrideScheduleDataLocation* m_override = nullptr;
    Kova::ErrorStatus m_status;
    int m_exceptions = std::uncaught_exceptions();
};
