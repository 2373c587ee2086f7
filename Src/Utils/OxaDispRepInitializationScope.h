// Holds a display-representation manager in its initialisation state for a scope (nothing
// without a manager), so that a throwing object or an early return cannot leave it there.
#pragma once

#include "OxaDispRepMgr.h"

class OxaDispRepInitializationScope {
public:
    explicit OxaDispRepInitializationScope(OxaDispRepMgr* mgr) : m_mgr(mgr)
    {
        if (m_mgr)
            m_mgr->pushInitialization(false);
    }
    ~OxaDispRepInitializationScope()
    {
        if (m_mgr)
            m_mgr->popInitialization();
    }
    OxaDispRepInitializationScope(const OxaDispRepInitializationScope&) = delete;
    OxaDispRepInitializationScope& operator=(const OxaDispRepInitializationScope&) = delete;

private:
    OxaDispRepMgr* m_mgr;
};
