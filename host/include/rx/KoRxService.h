// A service registered under a name in the service dictionary; modules that use it count
// themselves as its dependents so that it stays loaded.
#pragma once

#include "rx/KoRxClass.h"

class KoRxService : public KoRxObject {
    KORX_DECLARE(KoRxService);

    KoRxService() = default;
    ~KoRxService() override;

    // Arbitrary data the service keeps for its module; owned by the service.
    KoRxObject* getSysInfo() const { return m_sysInfo; }
    void setSysInfo(KoRxObject* info);

    void addDependency() { ++m_dependencies; }
    // Never goes below zero.
    void removeDependency()
    {
        if (m_dependencies > 0)
            --m_dependencies;
    }
    int dependencyCount() const { return m_dependencies; }
    // True when nothing depends on the service any more.
    bool unloadable() const { return m_dependencies == 0; }

private:
    int m_dependencies = 0;
    KoRxObject* m_sysInfo = nullptr;
};
