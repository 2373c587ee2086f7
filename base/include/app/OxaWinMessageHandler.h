// Something that watches the host's window messages (the owner hands it each one).
#pragma once

#include "OxaBaseExport.h"
#include "win/CWnd.h"

class OXABASE_EXPORT OxaWinMessageHandler {
public:
    virtual ~OxaWinMessageHandler() = default;
    virtual void message(const tagMSG* msg) = 0;
};
