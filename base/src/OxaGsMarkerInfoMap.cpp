#include "OxaGsMarkerInfoMap.h"

#include "KoHost.h"

#include <algorithm>
#include <map>

namespace {

struct Entry {
    const KoDbDatabase* db = nullptr;
    OxaGsMarkerInfoTree tree;
};

// Keyed by the id's value: an id of a drawing gone may not be looked into.
struct MarkerMapArea : kohost::KoHostArea {
    std::map<std::int64_t, Entry> trees;
    bool selecting = false;
};

MarkerMapArea& area()
{
    return kohost::KoHost::instance().area<MarkerMapArea>();
}

} // namespace

void OxaGsMarkerInfoTree::selectComponent(KoGsMarker marker)
{
    if (std::find(m_selected.begin(), m_selected.end(), marker) == m_selected.end())
        m_selected.push_back(marker);
}

void OxaGsMarkerInfoTree::deselectComponent(KoGsMarker marker)
{
    std::erase(m_selected, marker);
}

OxaGsMarkerInfoTree* OxaGsMarkerInfoMap::gsMarkerInfoTreeForObjectId(const KoDbObjectId& id, bool create)
{
    if (id.isNull())
        return nullptr;
    std::map<std::int64_t, Entry>& trees = area().trees;
    auto it = trees.find(id.asOldId());
    if (it != trees.end())
        return &it->second.tree;
    if (!create)
        return nullptr;
    Entry& made = trees[id.asOldId()];
    made.db = id.database();
    return &made.tree;
}

bool OxaGsMarkerInfoTree::customGsMarker(KoGsMarker automatic, KoGsMarker& custom) const
{
    auto it = m_custom.find(automatic);
    if (it == m_custom.end())
        return false;
    custom = it->second;
    return true;
}

bool OxaGsMarkerInfoMap::customGsMarkerForAutomaticGsMarker(const KoDbDatabase* db, const KoDbObjectId& id,
                                                            KoGsMarker automatic, KoGsMarker& custom)
{
    if (id.isNull() || (db && id.database() != db))
        return false;
    auto it = area().trees.find(id.asOldId());
    return it != area().trees.end() && it->second.tree.customGsMarker(automatic, custom);
}

bool OxaGsMarkerInfoMap::isComponentSelectionActive()
{
    return area().selecting;
}

void OxaGsMarkerInfoMap::setComponentSelectionActive(bool active)
{
    area().selecting = active;
}

void OxaGsMarkerInfoMap::clearSelectedComponentsInfo()
{
    for (auto& [id, entry] : area().trees)
        entry.tree.clearSelectedComponents();
}

void OxaGsMarkerInfoMap::forgetDatabase(const KoDbDatabase* db)
{
    if (!kohost::KoHost::exists() || kohost::KoHost::shuttingDown())
        return;
    if (MarkerMapArea* a = kohost::KoHost::instance().findArea<MarkerMapArea>())
        std::erase_if(a->trees, [db](const auto& entry) { return entry.second.db == db; });
}
