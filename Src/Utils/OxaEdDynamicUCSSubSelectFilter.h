// One per open document: lets the dynamic coordinate system snap to a face of an add-on
// object. Made and owned by the document's data.
#pragma once

#include "App/OxaCoreExport.h"

class KoApDocument;

class OXACORE_EXPORT OxaEdDynamicUCSSubSelectFilter {
public:
    explicit OxaEdDynamicUCSSubSelectFilter(KoApDocument* doc) : m_doc(doc) {}
    virtual ~OxaEdDynamicUCSSubSelectFilter() = default;
    OxaEdDynamicUCSSubSelectFilter(const OxaEdDynamicUCSSubSelectFilter&) = delete;
    OxaEdDynamicUCSSubSelectFilter& operator=(const OxaEdDynamicUCSSubSelectFilter&) = delete;

    KoApDocument* document() const { return m_doc; }

private:
    KoApDocument* m_doc; // not owned
};
