// Where the entities of a drawing's model space lie, kept aside from the drawing (transient):
// a flat index of extents, rebuilt when the drawing's contents changed wholesale.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeExtents3d.h"

#include <vector>

class KoDbDatabase;

class OXABASE_EXPORT OxaSpatialTreeTransSpatial {
public:
    explicit OxaSpatialTreeTransSpatial(KoDbDatabase* db) : m_db(db) {}

    // Takes the model space's entities that are not erased and have extents anew.
    void rebuildTree();
    // The entities whose extents meet the box, in model-space order.
    KoDbObjectIdArray query(const KoGeExtents3d& box) const;
    int size() const { return static_cast<int>(m_items.size()); }

    // After the drawing was rescaled to other units every extent kept is wrong: the drawing's
    // tree, when its relationship graph keeps one, is taken anew.
    static void updateSpatialTreeOnUnitChange(KoDbDatabase* db);

private:
    struct Item {
        KoDbObjectId id;
        KoGeExtents3d ext;
    };
    KoDbDatabase* m_db;
    std::vector<Item> m_items;
};
