// The selection filter of a document while an in-place edit session runs: ERASE never takes
// the parent entity in in-place edit mode, and a command the session restricts never takes
// the session's in-place edit entities. Owned by the document's data; it installs itself on
// the document for its lifetime.
#pragma once

#include "App/OxaCoreExport.h"
#include "ed/select/KoEdInputContextReactor.h"

class KoApDocument;

class OXACORE_EXPORT OxaEdInplaceEditSelectionReactor : public KoEdSSGetFilter {
public:
    explicit OxaEdInplaceEditSelectionReactor(KoApDocument* doc);
    ~OxaEdInplaceEditSelectionReactor() override;
    OxaEdInplaceEditSelectionReactor(const OxaEdInplaceEditSelectionReactor&) = delete;
    OxaEdInplaceEditSelectionReactor& operator=(const OxaEdInplaceEditSelectionReactor&) = delete;

    KoApDocument* document() const { return m_doc; }

    void ssgetAddFilter(int ssgetFlags, KoEdSelectionSetService& service, const KoArray<KoDbObjectId>& selectionSet,
                        const KoArray<KoDbObjectId>& candidates) override;

private:
    KoApDocument* m_doc;
};
