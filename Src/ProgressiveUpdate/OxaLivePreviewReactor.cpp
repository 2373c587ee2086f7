/*
 * Looks through the pick-first selection before a live preview and refuses it at the first object
 * derived from OxaDbEntity.
 */
#include "ProgressiveUpdate/OxaLivePreviewReactor.h"

#include "App/OxaHostAlive.h"
#include "OxaDbEntity.h"
#include "Utils/OxauSelection.h"
#include "rx/KoRxClass.h"

OxaLivePreviewReactor::OxaLivePreviewReactor()
{
    koedAddLivePreviewReactor(this);
}

OxaLivePreviewReactor::~OxaLivePreviewReactor()
{
    // The host's list is touched only while the host lives, as this object may outlast it.
    if (OxaCore::hostAlive())
        koedRemoveLivePreviewReactor(this);
}

int OxaLivePreviewReactor::onPreviewWillStart(KoApDocument*)
{
    KoDbObjectIdArray picked;
    Oxau::getPickfirst(picked);
    for (const KoDbObjectId& id : picked)
        if (const KoRxClass* cls = id.objectClass(); cls && cls->isDerivedFrom(OxaDbEntity::desc()))
            return kRefused;
    return 0;
}
