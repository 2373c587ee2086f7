// Follows one document's input requests: remembers the last completed selection and whether
// the last point request ended with its undo keyword, and marks the coordinate-system
// command's object option in the document's data. Owned by the document's data.
#pragma once

#include "App/OxaCoreExport.h"
#include "db/KoDbObjectId.h"
#include "ed/select/KoEdInputContextReactor.h"

class KoApDocument;

class OXACORE_EXPORT OxaEdInputContextReactor : public KoEdInputContextReactor {
public:
    // Attaches itself to the document's input-point manager while it lives.
    explicit OxaEdInputContextReactor(KoApDocument* doc);
    ~OxaEdInputContextReactor() override;
    OxaEdInputContextReactor(const OxaEdInputContextReactor&) = delete;
    OxaEdInputContextReactor& operator=(const OxaEdInputContextReactor&) = delete;

    KoApDocument* document() const { return m_doc; }
    // Replaces the array's contents with the last completed selection.
    void getLastSelSet(KoDbObjectIdArray& ids) const;
    bool isUndoing() const { return m_undoing; }

    void beginGetPoint(const KoGePoint3d* pointIn, const wchar_t* prompt, int initGetFlags,
                       const wchar_t* keywords) override;
    void endGetPoint(int returnStatus, const KoGePoint3d& pointOut, const wchar_t*& keyword) override;
    void endGetKeyword(int returnStatus, const wchar_t*& keyword) override;
    void endSSGet(int returnStatus, const KoArray<KoDbObjectId>& ss) override;

private:
    KoApDocument* m_doc;
    KoDbObjectIdArray m_lastSelSet;
    bool m_undoing = false;
};
