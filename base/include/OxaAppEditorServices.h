// The editor services the base library's code calls, so that it does not depend on the host
// editor. A module implements them and publishes its object in the host's service dictionary
// under serviceName(); the modules that use them count themselves as its dependents.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"
#include "rx/KoRxService.h"

class KoDbBlockTableRecord;
class KoDbDatabase;

class OXABASE_EXPORT OxaAppEditorServices : public KoRxService {
    KORX_DECLARE(OxaAppEditorServices);

    ~OxaAppEditorServices() override;

    static const wchar_t* serviceName() { return L"OxaAppEditorServices"; }

    // The entities of a block record in drawing order (erased ones left out with skipErased);
    // the array is emptied first. The status of walking the record.
    virtual Kova::ErrorStatus collectBlkEnts(const KoDbBlockTableRecord* btr, KoDbObjectIdArray& ids,
                                             bool skipErased) = 0;
    // The same for a layout's block record, with its viewports apart; the layout's overall
    // viewport (the first one) is left out.
    virtual Kova::ErrorStatus collectPaperSpaceBlkEnts(const KoDbBlockTableRecord* btr, KoDbObjectIdArray& ents,
                                                       KoDbObjectIdArray& viewports, bool skipErased) = 0;

    // A command or a modeless operation ended: what the services kept for it goes.
    virtual void commandEndCallback() {}
    // Whether the editor undoes (or redoes) in the drawing now; no editor, no undoing.
    virtual bool editorIsUndoing(KoDbDatabase* /*db*/) { return false; }
    // Whether the drawing is being read in (opened, or loaded as a reference); no editor, no.
    virtual bool readingInDrawing(KoDbDatabase* /*db*/) const { return false; }
    // Whether a reference edit (a long transaction) runs; then its id and drawing.
    virtual bool isLongTransactionInProgress(KoDbObjectId& /*transId*/, KoDbDatabase*& /*db*/) { return false; }

    // The CMDACTIVE bits of the current document (0: no command runs).
    virtual int commandActive();
    // The number of the current viewport (CVPORT), 0 without a current document.
    virtual int getCurrentVportNumber();

    // Set while a quick selection runs: scripted object access skips its per-object work.
    static void setActiveXOptimisation(bool on);
    static bool activeXOptimisation();
};
