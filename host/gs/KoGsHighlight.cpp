/*
 * Remembers which entities are highlighted, as a whole or by sub-entity, in a map kept in a host
 * area. Both highlight() and unhighlight() go through mark(), and the queries read the same map.
 * An entry lasts while something in it is highlighted and its drawing exists.
 */
#include "gs/KoGsHighlight.h"

#include "KoHost.h"
#include "db/KoDbEntity.h"
#include "rx/KoRxEvent.h"

#include <algorithm>
#include <map>

namespace {

struct Highlight {
    // Independent of the parts: clearing one leaves the other.
    bool whole = false;
    std::vector<KoDbSubentId> parts;
};

// Keyed by the id's value, with the drawing apart: the highlights of a drawing go with it.
struct KoHighlightArea : kohost::KoHostArea, KoRxEventReactor {
    std::map<std::int64_t, std::pair<const KoDbDatabase*, Highlight>> entities;
    KoRxEvent* events = korxEvent();

    KoHighlightArea() { events->addReactor(this); }
    // The runtime-class area holding the event object is older than this one.
    ~KoHighlightArea() override { events->removeReactor(this); }
    void databaseToBeDestroyed(KoDbDatabase* db) override
    {
        std::erase_if(entities, [db](const auto& e) { return e.second.first == db; });
    }
};

KoHighlightArea& area()
{
    return kohost::KoHost::instance().area<KoHighlightArea>();
}

// The part a path names: its sub-entity; null for the whole entity.
Kova::ErrorStatus mark(const KoDbEntity* entity, const KoDbFullSubentPath& path, bool on)
{
    const KoDbObjectId id = entity->objectId();
    if (id.isNull())
        return Kova::eNotInDatabase;
    auto& all = area().entities;
    // This creates an entry even when switching off; the check at the end removes it if it stays
    // empty.
    auto& slot = all[id.asOldId()];
    slot.first = id.database();
    Highlight& h = slot.second;
    const KoDbSubentId& part = path.subentId();
    if (part.type() == KoDb::kNullSubentType) {
        h.whole = on;
    } else {
        auto it = std::find(h.parts.begin(), h.parts.end(), part);
        // Marking a part twice stores it once, and unmarking an absent one does nothing.
        if (on && it == h.parts.end())
            h.parts.push_back(part);
        else if (!on && it != h.parts.end())
            h.parts.erase(it);
    }
    if (!h.whole && h.parts.empty())
        all.erase(id.asOldId());
    return Kova::eOk;
}

} // namespace

Kova::ErrorStatus KoDbEntity::highlight(const KoDbFullSubentPath& subId, bool) const
{
    return mark(this, subId, true);
}

Kova::ErrorStatus KoDbEntity::unhighlight(const KoDbFullSubentPath& subId, bool) const
{
    return mark(this, subId, false);
}

namespace kohost {

// True for a highlight of the whole entity; one with highlighted parts alone gives false.
bool isHighlighted(const KoDbObjectId& id)
{
    const auto& all = area().entities;
    auto it = all.find(id.asOldId());
    return it != all.end() && it->second.second.whole;
}

// Returns a copy, which later changes do not touch.
std::vector<KoDbSubentId> highlightedParts(const KoDbObjectId& id)
{
    const auto& all = area().entities;
    auto it = all.find(id.asOldId());
    return it != all.end() ? it->second.second.parts : std::vector<KoDbSubentId>{};
}

void clearHighlights()
{
    area().entities.clear();
}

} // namespace kohost
