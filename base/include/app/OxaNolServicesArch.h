// The architectural database services: told of the life of in-place edit sessions by the
// commands that run them, and of reference subcommands after the product applications. A module that keeps architectural data installs one with
// OxaBaseServices::setNolServicesArch; each notification names the session's parent entity.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

class KoDbDatabase;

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

    // Reference subcommands (activities as the host reports them) and the reference blocks
    // of a finished reload.
    virtual void xrefSubcommandAttachItem(KoDbDatabase*, int, const wchar_t*) {}
    virtual void xrefSubcommandOverlayItem(KoDbDatabase*, int, const wchar_t*) {}
    virtual void xrefSubcommandReloadItem(KoDbDatabase*, int, const KoDbObjectId&) {}
    virtual void xrefSubcommandPathItem(int, const KoDbObjectId&, const wchar_t*) {}
    virtual void xrefSubcommandUnloadItem(KoDbDatabase*, int, const KoDbObjectId&) {}
    virtual void xrefSubcommandBindItem(KoDbDatabase*, int, const KoDbObjectId&) {}
    virtual void xrefSubcommandDetachItem(KoDbDatabase*, int, const KoDbObjectId&) {}
    virtual void xrefReloadEnd(KoDbDatabase*, const KoDbObjectIdArray&) {}

    // A reference edit of the origin block, after the product applications were told.
    virtual void longTransactionCheckOut(const KoDbObjectId&, KoDbDatabase*, KoDbDatabase*, KoDbObjectIdArray&) {}
    virtual void longTransactionEndCheckOut(const KoDbObjectId&, KoDbDatabase*, KoDbDatabase*) {}
    virtual void longTransactionBeginCheckIn(const KoDbObjectId&, KoDbDatabase*, KoDbDatabase*) {}
    virtual void longTransactionEndCheckIn(const KoDbObjectId&, KoDbDatabase*, KoDbDatabase*, const KoDbObjectIdArray&) {}
    // Once per check-in, after the origin block's objects were refreshed.
    virtual void longTransactionFinalCheckIn(const KoDbObjectId&, KoDbDatabase*, KoDbDatabase*, const KoDbObjectIdArray&) {}
    virtual void longTransactionAbort(const KoDbObjectId&, KoDbDatabase*, KoDbDatabase*) {}
};
