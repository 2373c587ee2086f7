// Follows one document's input requests: remembers the last completed selection, whether the
// last point request ended with its undo keyword and whether the coordinate-system command took
// its object option; lets queued change notifications out when the editor is idle. Owned by
// the document's data.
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

    void endGetPoint(int returnStatus, const KoGePoint3d& pointOut, const wchar_t*& keyword) override;
    void beginGetKeyword(const wchar_t* prompt, int initGetFlags, const wchar_t* keywords) override;
    void endGetKeyword(int returnStatus, const wchar_t*& keyword) override;
    void endSSGet(int returnStatus, const KoArray<KoDbObjectId>& ss) override;
    void beginQuiescentState() override;

private:
    KoDbObjectIdArray m_lastSelSet;
    bool m_undoing = false;
    KoApDocument* m_doc;
    // The manager it was added to: removed from that one even if the document's changes.
    class KoEdInputPointManager* m_mgr = nullptr;
};
