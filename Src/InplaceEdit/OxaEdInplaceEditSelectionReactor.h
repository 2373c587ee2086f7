// The selection filter of a document while an in-place edit session is open. Owned by the
// document's data.
#pragma once

#include "App/OxaCoreExport.h"

class KoApDocument;

class OXACORE_EXPORT OxaEdInplaceEditSelectionReactor {
public:
    explicit OxaEdInplaceEditSelectionReactor(KoApDocument* doc) : m_doc(doc) {}
    virtual ~OxaEdInplaceEditSelectionReactor() = default;
    OxaEdInplaceEditSelectionReactor(const OxaEdInplaceEditSelectionReactor&) = delete;
    OxaEdInplaceEditSelectionReactor& operator=(const OxaEdInplaceEditSelectionReactor&) = delete;

    KoApDocument* document() const { return m_doc; }

private:
    KoApDocument* m_doc;
};
