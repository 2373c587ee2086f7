// The display-representation manager of one drawing: how its add-on objects are shown.
#pragma once

#include "OxaBaseExport.h"

class OXABASE_EXPORT OxaDispRepMgr {
public:
    OxaDispRepMgr() = default;
    OxaDispRepMgr(const OxaDispRepMgr&) = delete;
    OxaDispRepMgr& operator=(const OxaDispRepMgr&) = delete;

    // Hatching of add-on objects off (fast orbiting) or on.
    void setDisableHatch(bool disable) { m_hatchDisabled = disable; }
    bool isHatchDisabled() const { return m_hatchDisabled; }
    // Forgets the cached display choices; with all, those of every viewport.
    void cleanCaches(bool all);
    // How many times the caches were dropped.
    int cacheGeneration() const { return m_generation; }

private:
    bool m_hatchDisabled = false;
    int m_generation = 0;
};
