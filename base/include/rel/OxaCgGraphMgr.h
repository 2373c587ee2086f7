// Regeneration of a drawing's add-on objects: while suppressed (suppressions nest), objects
// that change are only noted, and regenTouchedEntities regenerates them once the last
// suppression is gone.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

class KoDbDatabase;

class OXABASE_EXPORT OxaCgGraphMgr {
public:
    OxaCgGraphMgr() = default;
    OxaCgGraphMgr(const OxaCgGraphMgr&) = delete;
    OxaCgGraphMgr& operator=(const OxaCgGraphMgr&) = delete;

    void pushSuppressRegen() { ++m_suppressions; }
    // False when nothing was suppressed (nothing changes then).
    bool popSuppressRegen();
    bool isRegenSuppressed() const { return m_suppressions > 0; }
    int suppressionCount() const { return m_suppressions; }

    // The object changed: regenerated now, or noted (once) while suppressed.
    void touch(const KoDbObjectId& id);
    const KoDbObjectIdArray& touchedEntities() const { return m_touched; }
    // Regenerates the noted objects unless still suppressed; the number regenerated.
    int regenTouchedEntities();

    // Regenerates add-on objects through the manager of their drawing, so that a running
    // command defers it; objects of a drawing without one are regenerated at once.
    static void regenOxaEntities(const KoDbObjectId* ids, int count);
    // Regenerates objects of one drawing: more than a slice of them progressively, when the
    // drawing can be updated so, else at once.
    static void regenerate(KoDbDatabase* db, const KoDbObjectIdArray& ids);

private:
    int m_suppressions = 0;
    KoDbObjectIdArray m_touched;
};
