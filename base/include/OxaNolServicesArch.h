// The architectural database services: told of the life of in-place edit sessions by the
// commands that run them. A module that keeps architectural data installs one with
// OxaBaseServices::setNolServicesArch; each notification names the session's parent entity.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

class OXABASE_EXPORT OxaNolServicesArch {
public:
    virtual ~OxaNolServicesArch() = default;
    virtual void inplaceEditStart(const KoDbObjectId&) {}
    virtual void inplaceEditStartedWithoutLongTransaction(const KoDbObjectId&) {}
    virtual void inplaceEditBeforeSave(const KoDbObjectId&) {}
    virtual void inplaceEditAfterSave(const KoDbObjectId&) {}
    virtual void inplaceEditClosedWithoutLongTransaction(const KoDbObjectId&) {}
    virtual void inplaceEditClosed(const KoDbObjectId&) {}
    virtual void inplaceEditStartFailed(const KoDbObjectId&, int) {}
};
