// A watcher that the relationship graph calls when the object it is registered on is
// modified, erased or unerased (undo and redo included). The graph owns a message object
// while it is registered; unregistering hands it back to the caller.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"
#include "rx/KoRxClass.h"

class KoDbObject;

class OXABASE_EXPORT OxaMsgObject : public KoRxObject {
    KORX_DECLARE(OxaMsgObject);

    // The reference codes are about a reference block record of the drawing (no object in hand):
    // its drawing was reloaded, unloaded, or the reference detached; or about a block (or one of
    // its references) whose contents a reference edit changed.
    enum Code {
        kModified = 1,
        kErased = 2,
        kUnErased = 3,
        kXrefReloaded = 4,
        kXrefUnloaded = 5,
        kXrefDetached = 6,
        kBlockModified = 7
    };

    OxaMsgObject() = default;
    ~OxaMsgObject() override;

    // watched is the object the message is about, still open in the host's hands: read it
    // through this pointer rather than opening it again.
    virtual void message(int code, const KoDbObjectId& watchedId);
    virtual void message(int code, const KoDbObjectId& watchedId, const KoDbObject* watched);
};
