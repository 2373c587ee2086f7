// The editor services the base library's code calls, so that it does not depend on the host
// editor. A module implements them and publishes its object in the host's service dictionary
// under serviceName(); the modules that use them count themselves as its dependents.
#pragma once

#include "OxaBaseExport.h"
#include "rx/KoRxService.h"

class OXABASE_EXPORT OxaAppEditorServices : public KoRxService {
    KORX_DECLARE(OxaAppEditorServices);

    ~OxaAppEditorServices() override;

    static const wchar_t* serviceName() { return L"OxaAppEditorServices"; }
};
