// What the base library follows of the host's clones: the deep clone under way and, around a
// WBLOCK, a restore context that keeps the references between the add-on's objects in the copy.
#pragma once

#include "OxaBaseExport.h"
#include "ed/KoEditor.h"

#include <optional>

struct OxaDeepCloneContext {
    int myDeepCloneType = 0; // the host's deep-clone context of the mapping
};

class OXABASE_EXPORT OxaBaseEventReactor : public KoEditorReactor {
public:
    // The restore context held while a WBLOCK runs.
    static constexpr int kWblockRestoreContext = 8;

    OxaBaseEventReactor() = default;

    // The deep clone under way, or null.
    const OxaDeepCloneContext* deepCloneContext() const { return m_context ? &*m_context : nullptr; }

    void beginDeepClone(KoDbDatabase* pTo, KoDbIdMapping& idMap) override;
    void abortDeepClone(KoDbIdMapping& idMap) override;
    void endDeepClone(KoDbIdMapping& idMap) override;
    void beginWblock(KoDbDatabase* pTo, KoDbDatabase* pFrom) override;
    // Null when the WBLOCK is given up without its database.
    void abortWblock(KoDbDatabase* pTo) override;
    void endWblock(KoDbDatabase* pTo) override;

private:
    void popWblockContext(bool restore);

    std::optional<OxaDeepCloneContext> m_context;
    bool m_wblockContextPushed = false;
};
