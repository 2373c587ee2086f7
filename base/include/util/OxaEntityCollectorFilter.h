// Which add-on entities a collection takes: entities of an allowed class and not of a
// disallowed one. A class comes with a flag: true matches that exact class only, false the
// class and every class derived from it. With no allowed class, every entity is allowed.
#pragma once

#include "OxaBaseExport.h"

#include <utility>
#include <vector>

class KoRxClass;

class OXABASE_EXPORT OxaEntityCollectorFilterType {
public:
    void allow(const KoRxClass* cls, bool exactClassOnly);
    void disallow(const KoRxClass* cls, bool exactClassOnly);
    bool accepts(const KoRxClass* cls) const;

private:
    static bool matches(const std::vector<std::pair<const KoRxClass*, bool>>& list, const KoRxClass* cls);
    std::vector<std::pair<const KoRxClass*, bool>> m_allowed;
    std::vector<std::pair<const KoRxClass*, bool>> m_disallowed;
};

class KoDbDatabase;
class KoDbEntity;

// What a collector filter attaches to an entity it keeps; whoever collects owns it.
class OXABASE_EXPORT OxaEntityCollectorData {
public:
    virtual ~OxaEntityCollectorData() = default;
};

// A command's own test of the entities a collection (a selection, a walk) comes upon.
class OXABASE_EXPORT OxaEntityCollectorFilter {
public:
    virtual ~OxaEntityCollectorFilter() = default;
    // True keeps the entity, and may give it data; the collector is the object collecting.
    virtual bool isKeeper(const KoDbEntity* entity, OxaEntityCollectorData*& data, const void* collector) = 0;
};

namespace Oxa {
// Regenerates the drawing's add-on entities that the filter accepts: those of model space,
// with includeLayouts those of every layout too, with includeBlocks those inside block
// definitions as well. The number regenerated.
OXABASE_EXPORT int regenNecessaryOxaEntities(KoDbDatabase* db, const OxaEntityCollectorFilterType& filter,
                                             bool includeLayouts, bool includeBlocks);
} // namespace Oxa
