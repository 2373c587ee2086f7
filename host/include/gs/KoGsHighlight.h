// What the host shows highlighted: whole entities, and parts of entities. A part is named by a
// sub-entity path whose sub-entity is not null; the add-on's objects name their components by
// graphics marker (a class sub-entity whose index is the marker).
#pragma once

#include "db/KoDbObjectId.h"
#include "ed/select/KoDbFullSubentPath.h"

#include <vector>

namespace kohost {

// The entity is highlighted as a whole.
bool isHighlighted(const KoDbObjectId& id);
// Its highlighted parts, in the order they were highlighted.
std::vector<KoDbSubentId> highlightedParts(const KoDbObjectId& id);
// Every highlight of every entity goes (a regeneration of the display).
void clearHighlights();

} // namespace kohost
