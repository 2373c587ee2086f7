// The host selection filter of the nested entity set: it sees every candidate the host is about
// to add or remove, works out which object and container path the candidate stands for, applies
// the set's tests and keeps the set's results up to date.
#pragma once

#include "App/OxaCoreExport.h"
#include "db/KoDbObjectId.h"
#include "ed/select/KoEdInputContextReactor.h"

#include <vector>

class OxaEntityCollectorData;
class OxaUiPrNestedEntitySet;

class OXACORE_EXPORT OxaUiNestedSSFilter : public KoEdSSGetFilter {
public:
    explicit OxaUiNestedSSFilter(OxaUiPrNestedEntitySet& prompt);
    ~OxaUiNestedSSFilter() override;

    void ssgetAddFilter(int ssgetFlags, KoEdSelectionSetService& service, const KoArray<KoDbObjectId>& selectionSet,
                        const KoArray<KoDbObjectId>& candidates) override;
    void ssgetRemoveFilter(int ssgetFlags, KoEdSelectionSetService& service,
                           const KoArray<KoDbObjectId>& selectionSet, const KoArray<KoDbObjectId>& toRemove,
                           KoArray<int>& removeIndexes) override;

    bool existsInSelSet(const KoDbObjectId& id, const KoDbObjectIdArray& path) const;
    // The object a candidate stands for: add-on containers stop the descent; with auto top-most
    // and block references allowed, an attribute becomes its reference and the object the
    // outermost reference that is no external reference (or a dimension).
    void adjustSelection(bool autoTopMost, bool blockReferencesAllowed, const KoDbObjectId& object,
                         const KoDbObjectIdArray& path, KoDbObjectId& objectOut, KoDbObjectIdArray& pathOut) const;
    // Asks the set's collector filters in order; on a refusal the data gathered is deleted.
    bool entIsKeeper(const KoDbObjectId& id, std::vector<OxaEntityCollectorData*>& data) const;

    void setUserHighLightFlag(bool on) { m_userHighlight = on; }
    bool userHighLightFlag() const { return m_userHighlight; }

private:
    OxaUiPrNestedEntitySet& m_prompt;
    bool m_userHighlight = false;
};
