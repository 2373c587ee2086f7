// The module's document reactor: keeps every application's document data in step with the
// documents, parks a document's progressive update while another is active, and refuses the
// commands that may not run on a document (the product's commands on a drawing of a newer
// file version). Attaches itself to the host document manager while it lives.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaRmCString.h"
#include "ap/KoApDocManager.h"

class OXACORE_EXPORT OxaBaseDocumentReactor : public KoApDocManagerReactor {
    OXACORE_RX_DECLARE(OxaBaseDocumentReactor);

    OxaBaseDocumentReactor();
    ~OxaBaseDocumentReactor() override;
    OxaBaseDocumentReactor(const OxaBaseDocumentReactor&) = delete;
    OxaBaseDocumentReactor& operator=(const OxaBaseDocumentReactor&) = delete;

    void documentCreated(KoApDocument* doc) override;
    void documentToBeDestroyed(KoApDocument* doc) override;
    void documentLockModeWillChange(KoApDocument* doc, KoAp::DocLockMode myCurrentMode,
                                    KoAp::DocLockMode myNewMode, KoAp::DocLockMode currentMode,
                                    const wchar_t* globalCmdName) override;
    void documentLockModeChanged(KoApDocument* doc, KoAp::DocLockMode myPreviousMode,
                                 KoAp::DocLockMode myCurrentMode, KoAp::DocLockMode currentMode,
                                 const wchar_t* globalCmdName) override;
    void documentToBeActivated(KoApDocument* doc) override;
    void documentToBeDeactivated(KoApDocument* doc) override;
    void documentActivated(KoApDocument* doc) override;

    // The command's global name in upper case as the host's command stack knows it (by its
    // global or local name); the name itself when the stack does not know it; empty for a
    // script expression or variable ("(" or "!").
    static void ensureGlobalCommandName(const wchar_t* cmdName, OxaRmCString& globalName);
};

// The host's internal operations that lock a document ("#PARTIALREGEN", "#GRIP_EDIT",
// "#PPGETKOVAINPUT") redraw the first object of the recorded pick-first set: its selected
// components are highlighted again, alone.
OXACORE_EXPORT void highlightSubComponentsIfSelected(KoApDocument* doc, const OxaRmCString& cmdName);
