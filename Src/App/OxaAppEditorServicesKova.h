// The module's side of the base library's editor services: the one instance is made by the
// services hub and published under OxaAppEditorServices::serviceName().
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaAppEditorServices.h"

class OXACORE_EXPORT OxaAppEditorServicesKova : public OxaAppEditorServices {
    OXACORE_RX_DECLARE(OxaAppEditorServicesKova);

    OxaAppEditorServicesKova();
    ~OxaAppEditorServicesKova() override;
    OxaAppEditorServicesKova(const OxaAppEditorServicesKova&) = delete;
    OxaAppEditorServicesKova& operator=(const OxaAppEditorServicesKova&) = delete;

    // Ids that cannot be read are reported and skipped.
    Kova::ErrorStatus collectBlkEnts(const KoDbBlockTableRecord* btr, KoDbObjectIdArray& ids,
                                     bool skipErased) override;
    // Entities that cannot be opened are skipped as well.
    Kova::ErrorStatus collectPaperSpaceBlkEnts(const KoDbBlockTableRecord* btr, KoDbObjectIdArray& ents,
                                               KoDbObjectIdArray& viewports, bool skipErased) override;

    // The drawing's document runs an undo or redo command, or a point prompt took its undo keyword.
    bool editorIsUndoing(KoDbDatabase* db) override;
    // The current document's long transaction, when one runs.
    bool isLongTransactionInProgress(KoDbObjectId& transId, KoDbDatabase*& db) override;
};
