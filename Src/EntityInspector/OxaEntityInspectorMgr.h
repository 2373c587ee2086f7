// The registry of entity inspectors; the services hub owns the one registry.
#pragma once

#include "App/OxaCoreExport.h"

class OXACORE_EXPORT OxaEntityInspectorMgr {
public:
    OxaEntityInspectorMgr() = default;
    virtual ~OxaEntityInspectorMgr() = default;
    OxaEntityInspectorMgr(const OxaEntityInspectorMgr&) = delete;
    OxaEntityInspectorMgr& operator=(const OxaEntityInspectorMgr&) = delete;
};
