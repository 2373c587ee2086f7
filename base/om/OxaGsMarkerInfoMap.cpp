/*
 * Keeps, for each displayed object, a tree of info nodes found by graphics marker, with its
 * selected markers and its custom markers. The trees live in one map in a host area, keyed by the
 * object and the containers it is seen through. Lookups go through gsMarkerInfoTreeForObjectId,
 * which makes a tree only on request, and the tree then answers for its markers. Trees stay until
 * forgetDatabase drops those of a drawing.
 */
#include "OxaGsMarkerInfoMap.h"

#include "KoHost.h"
#include "rx/KoRxClass.h"

#include <algorithm>
#include <map>

namespace {

// The drawing is noted when the tree is made, so that forgetDatabase can compare pointers without
// asking the id.
struct Entry {
    const KoDbDatabase* db = nullptr;
    OxaGsMarkerInfoTree tree;
};

// Keyed by the values of the id and its containers: an id of a drawing gone may not be looked into.
using Key = std::vector<std::int64_t>;

struct MarkerMapArea : kohost::KoHostArea {
    std::map<Key, Entry> trees;
    bool selecting = false;
};

// The object comes first, then its containers in order, so one entity seen through two block
// references has two trees. Object 40 in containers 7 and 9 gives {40, 7, 9}; on its own it gives
// {40}.
Key keyOf(const OxaObjectId& id)
{
    Key key{id.objectId().asOldId()};
    for (const KoDbObjectId& c : id.containers())
        key.push_back(c.asOldId());
    return key;
}

MarkerMapArea& area()
{
    return kohost::KoHost::instance().area<MarkerMapArea>();
}

} // namespace

KORX_DEFINE(OxaGsMarkerInfoNode, KoRxObject)
KORX_DEFINE(OxaGsMarkerWarningSymbolInfoNode, OxaGsMarkerInfoNode)

KORX_DEFINE(OxaGsMarkerDisplayCompInfoNode, OxaGsMarkerInfoNode)
KORX_DEFINE(OxaGsMarkerMaterialDisplayCompInfoNode, OxaGsMarkerDisplayCompInfoNode)
KORX_DEFINE(OxaGsMarkerViewportInfoNode, OxaGsMarkerDisplayCompInfoNode)

OxaGsMarkerInfoNode::~OxaGsMarkerInfoNode() = default;
OxaGsMarkerDisplayCompInfoNode::~OxaGsMarkerDisplayCompInfoNode() = default;
OxaGsMarkerMaterialDisplayCompInfoNode::~OxaGsMarkerMaterialDisplayCompInfoNode() = default;
OxaGsMarkerViewportInfoNode::~OxaGsMarkerViewportInfoNode() = default;

void OxaGsMarkerInfoTree::collectNonViewportInfoNodesInViewport(
    int, std::vector<OxaGsMarkerDisplayCompInfoNode*>& nodes) const
{
    for (const auto& [marker, node] : m_nodes) {
        auto* comp = OxaGsMarkerDisplayCompInfoNode::cast(node.get());
        // A viewport node is also a display component node, so it passes the first cast and has to
        // be dropped by a second one.
        if (comp && !OxaGsMarkerViewportInfoNode::cast(comp))
            nodes.push_back(comp);
    }
}
OxaGsMarkerWarningSymbolInfoNode::~OxaGsMarkerWarningSymbolInfoNode() = default;

OxaDbEntityWarningData* OxaGsMarkerWarningSymbolInfoNode::warningData(int index) const
{
    return index >= 0 && index < warningCount() ? m_warnings[static_cast<size_t>(index)] : nullptr;
}

// The tree takes ownership. A node with a marker already present replaces and destroys the earlier
// one, so pointers to that one must not be kept.
void OxaGsMarkerInfoTree::addInfoNode(std::unique_ptr<OxaGsMarkerInfoNode> node)
{
    if (node) {
        // Read before the move below, which leaves node empty.
        const KoGsMarker marker = node->gsMarker();
        m_nodes[marker] = std::move(node);
    }
}

OxaGsMarkerInfoNode* OxaGsMarkerInfoTree::infoNodeForGsMarker(KoGsMarker marker) const
{
    auto it = m_nodes.find(marker);
    return it == m_nodes.end() ? nullptr : it->second.get();
}

// Without derivedToo the class must match exactly: a viewport node asked for as a display
// component is found only with derivedToo. A null infoType finds nothing.
OxaGsMarkerInfoNode* OxaGsMarkerInfoTree::infoNodeForGsMarkerAndInfoType(KoGsMarker marker, const KoRxClass* infoType,
                                                                         bool derivedToo) const
{
    OxaGsMarkerInfoNode* node = infoNodeForGsMarker(marker);
    if (!node || !infoType)
        return nullptr;
    return (derivedToo ? node->isKindOf(infoType) : node->isA() == infoType) ? node : nullptr;
}

// Each marker is listed once, in order of selection, whether or not a node exists for it.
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
    return gsMarkerInfoTreeForObjectId(OxaObjectId(id), create);
}

OxaGsMarkerInfoTree* OxaGsMarkerInfoMap::gsMarkerInfoTreeForObjectId(const OxaObjectId& key, bool create)
{
    if (key.isNull())
        return nullptr;
    std::map<Key, Entry>& trees = area().trees;
    const Key k = keyOf(key);
    auto it = trees.find(k);
    if (it != trees.end())
        return &it->second.tree;
    if (!create)
        return nullptr;
    // Map entries do not move when others are added, so the returned tree pointer holds until its
    // entry is erased.
    Entry& made = trees[k];
    made.db = key.objectId().database();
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

// Only looks: no tree is made, and custom is left as it was when false is returned. A null db
// skips the check of the drawing.
bool OxaGsMarkerInfoMap::customGsMarkerForAutomaticGsMarker(const KoDbDatabase* db, const KoDbObjectId& id,
                                                            KoGsMarker automatic, KoGsMarker& custom)
{
    if (id.isNull() || (db && id.database() != db))
        return false;
    auto it = area().trees.find(keyOf(OxaObjectId(id)));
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
    // With the host gone or going there is no area left to tidy, and asking for it must be
    // avoided.
    if (!kohost::KoHost::exists() || kohost::KoHost::shuttingDown())
        return;
    if (MarkerMapArea* a = kohost::KoHost::instance().findArea<MarkerMapArea>())
        std::erase_if(a->trees, [db](const auto& entry) { return entry.second.db == db; });
}
