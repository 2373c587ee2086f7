// What the base library follows of the host's clones: the deep clone under way and, around a
// WBLOCK, a restore context that keeps the references between the add-on's objects in the copy.
#pragma once

#include "OxaBaseExport.h"
#include "ed/KoEditor.h"

#include "db/KoDbObjectId.h"

#include <optional>
#include <set>
#include <vector>

class KoRxClass;

// Objects a copy between drawings must carry along, with the class they are, how they merge and
// whether they are being brought in (true) or sent out.
struct OxaImportExportInfo {
    KoDbObjectIdArray ids;
    const KoRxClass* objectClass = nullptr;
    int mergeKind = 0;
    bool importing = false;
};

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

    void resetImportExportInfo() { m_importExport.clear(); }
    void addImportExportInfo(const KoDbObjectIdArray& ids, const KoRxClass* objectClass, int mergeKind, bool importing)
    {
        m_importExport.push_back({ids, objectClass, mergeKind, importing});
    }
    const std::vector<OxaImportExportInfo>& importExportInfo() const { return m_importExport; }
    // Whether a copy between drawings brings the drawing's default display configuration along.
    bool defaultDisplayCloning() const { return m_defaultDisplayCloning; }
    void setDefaultDisplayCloning(bool on) { m_defaultDisplayCloning = on; }
    // Set while objects are brought in that must keep their size whatever the drawings' units.
    bool disableScaleOnInsert() const { return m_disableScaleOnInsert; }
    void setDisableScaleOnInsert(bool on) { m_disableScaleOnInsert = on; }

    void beginDeepClone(KoDbDatabase* pTo, KoDbIdMapping& idMap) override;
    void abortDeepClone(KoDbIdMapping& idMap) override;
    void endDeepClone(KoDbIdMapping& idMap) override;
    void beginWblock(KoDbDatabase* pTo, KoDbDatabase* pFrom) override;
    // Null when the WBLOCK is given up without its database.
    void abortWblock(KoDbDatabase* pTo) override;
    void endWblock(KoDbDatabase* pTo) override;

private:
    void popWblockContext(bool restore);
    // The objects of the import/export information that belong to the drawing written from,
    // cloned into the counterparts of their dictionaries in the drawing written.
    void carryImportExportObjects(KoDbDatabase* from, KoDbDatabase* to);

    std::optional<OxaDeepCloneContext> m_context;
    bool m_wblockContextPushed = false;
    std::vector<OxaImportExportInfo> m_importExport;
    bool m_disableScaleOnInsert = false;
    bool m_defaultDisplayCloning = true;
    KoDbDatabase* m_wblockSource = nullptr;
    std::set<KoDbObjectId> m_wblockCloned;
    bool m_carrying = false;
};
