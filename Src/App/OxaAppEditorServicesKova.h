// The module's side of the base library's editor services: the one instance is made by the
// services hub and published under OxaAppEditorServices::serviceName().
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaAppEditorServices.h"

class KoDbDatabase;

class OXACORE_EXPORT OxaAppEditorServicesKova : public OxaAppEditorServices {
    OXACORE_RX_DECLARE(OxaAppEditorServicesKova);

    OxaAppEditorServicesKova();
    ~OxaAppEditorServicesKova() override;
    OxaAppEditorServicesKova(const OxaAppEditorServicesKova&) = delete;
    OxaAppEditorServicesKova& operator=(const OxaAppEditorServicesKova&) = delete;

    // The entity joins the exploded entities of its drawing's document.
    void addExplodedEntity(const KoDbObjectId& id);
    // The pick-first set of the drawing's document is emptied when its command ends.
    void recordClearSelectionSetOnCommandEnd(KoDbDatabase* db);

    // Ids that cannot be read are reported and skipped.
    Kova::ErrorStatus collectBlkEnts(const KoDbBlockTableRecord* btr, KoDbObjectIdArray& ids,
                                     bool skipErased) override;
    // Entities that cannot be opened are skipped as well.
    Kova::ErrorStatus collectPaperSpaceBlkEnts(const KoDbBlockTableRecord* btr, KoDbObjectIdArray& ents,
                                               KoDbObjectIdArray& viewports, bool skipErased) override;

    // Opening a document, attaching a reference, or loading by the base library.
    bool readingInDrawing(KoDbDatabase* db) const override;

    // The drawing's document runs an undo or redo command, or a point prompt took its undo keyword.
    bool editorIsUndoing(KoDbDatabase* db) override;
    // The current document's long transaction, when one runs.
    bool isLongTransactionInProgress(KoDbObjectId& transId, KoDbDatabase*& db) override;
};
