// The geometry of a drawing's add-on entities that graphics views share: what an entity drew
// for one viewport is kept so that the drawing of another view of the same direction can take
// it over. The graphics events of the editor side keep it up to date. One per drawing.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

#include <cstdint>
#include <map>
#include <set>

class KoDbDatabase;
class KoGiDrawable;

class OXABASE_EXPORT OxaGiDrawableManager {
public:
    explicit OxaGiDrawableManager(KoDbDatabase* db) : m_db(db) {}
    KoDbDatabase* database() const { return m_db; }

    // The entity drew its geometry for the viewport; from now on it is shared.
    void shareGeometry(const KoDbObjectId& entity, std::intptr_t viewportId);
    bool isShared(const KoDbObjectId& entity, std::intptr_t viewportId) const;
    // The number of entities with shared geometry.
    int sharedEntityCount() const { return static_cast<int>(m_shared.size()); }
    // Update passes of the views seen so far.
    int viewUpdates() const { return m_updates; }

    // A persistent root (an entity) changed or went: its shared geometry is out of date.
    void OnPersistentRootChange(KoGiDrawable* drawable, bool erased);
    // The viewport's view closes: what was shared for it goes.
    void OnViewportClose(std::intptr_t viewportId);
    // The views were redrawn (or lost a root): entries that no view holds any more go.
    void OnGsViewUpdated();

private:
    KoDbDatabase* m_db;
    std::map<KoDbObjectId, std::set<std::intptr_t>> m_shared;
    int m_updates = 0;
};
