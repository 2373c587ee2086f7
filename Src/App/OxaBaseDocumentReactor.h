// The module's document reactor: keeps every application's document data in step with
// the documents. Attaches itself to the host document manager while it lives.
#pragma once

#include "App/OxaCoreExport.h"
#include "ap/KoApDocManager.h"

class OXACORE_EXPORT OxaBaseDocumentReactor : public KoApDocManagerReactor {
public:
    OxaBaseDocumentReactor();
    ~OxaBaseDocumentReactor() override;
    OxaBaseDocumentReactor(const OxaBaseDocumentReactor&) = delete;
    OxaBaseDocumentReactor& operator=(const OxaBaseDocumentReactor&) = delete;

    // Every application's document-data manager hears of documents coming and going.
    void documentCreated(KoApDocument* doc) override;
    void documentToBeDestroyed(KoApDocument* doc) override;
    void documentActivated(KoApDocument* doc) override;
};
