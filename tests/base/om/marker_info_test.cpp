// What objects drew with their graphics markers, per path of references, and the warnings they
// report: lookups by marker and kind, and what goes with the drawing.
#include "om_fixture.h"

#include "OxaDbEntityWarningData.h"
#include "OxaDbWall.h"
#include "OxaGsMarkerInfoMap.h"
#include "OxaObjectId.h"

#include <memory>

namespace {

using namespace omtest;

// Two marker trees are made for one wall, one asked for by its bare id and one through a path, and
// nodes are filed in the first so that the second can show they are kept apart. Warnings are kept
// per object, so the other wall has none. Both stores are then emptied for the database, and
// lookups that must not create anything show that they are gone.
TEST_F(OmTest, MarkerNodesAreFoundByMarkerAndKindPerReferencePath)
{
    const KoDbObjectId wall = add(new OxaDbWall({0, 0, 0}, {1000, 0, 0}, 100, 2500));
    const KoDbObjectId ref = add(new OxaDbWall({0, 0, 0}, {0, 1000, 0}, 100, 2500));
    OxaGsMarkerInfoTree* plain = OxaGsMarkerInfoMap::gsMarkerInfoTreeForObjectId(wall, true);
    OxaGsMarkerInfoTree* seen =
        OxaGsMarkerInfoMap::gsMarkerInfoTreeForObjectId(OxaObjectId(wall, {ref}), true);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain, seen);
    // An id without a path leads to the tree made for the bare id, and false asks without making
    // one.
    EXPECT_EQ(OxaGsMarkerInfoMap::gsMarkerInfoTreeForObjectId(OxaObjectId(wall), false), plain);

    plain->addInfoNode(std::make_unique<OxaGsMarkerInfoNode>(3));
    plain->addInfoNode(std::make_unique<OxaGsMarkerWarningSymbolInfoNode>(3)); // replaces the first
    KoRxClass* base = OxaGsMarkerInfoNode::desc();
    KoRxClass* symbol = OxaGsMarkerWarningSymbolInfoNode::desc();
    EXPECT_NE(plain->infoNodeForGsMarkerAndInfoType(3, symbol, false), nullptr);
    EXPECT_NE(plain->infoNodeForGsMarkerAndInfoType(3, base, true), nullptr);
    // Marker 3 now holds the warning symbol node. Asked for as its base kind, it is found when
    // derived kinds count and missed when they don't.
    EXPECT_EQ(plain->infoNodeForGsMarkerAndInfoType(3, base, false), nullptr) << "exactly that kind";
    EXPECT_EQ(plain->infoNodeForGsMarkerAndInfoType(4, base, true), nullptr);
    EXPECT_EQ(plain->infoNodeForGsMarkerAndInfoType(3, nullptr, true), nullptr);
    EXPECT_EQ(seen->infoNodeForGsMarker(3), nullptr);

    OxaDbEntityWarningDataArray* warnings = OxaDbEntityWarningData::warningArray(wall, true);
    OxaDbEntityWarningData* w = warnings->append(std::make_unique<OxaDbEntityWarningData>(wall));
    EXPECT_TRUE(warnings->contains(w));
    // One warning was appended, at index 0, so index 1 is just past the end and gives null.
    EXPECT_EQ(warnings->at(1), nullptr);
    EXPECT_FALSE(w->updateMessages()) << "no problems to show";
    EXPECT_EQ(OxaDbEntityWarningData::warningArray(ref, false), nullptr);

    // Both go with the drawing.
    OxaGsMarkerInfoMap::forgetDatabase(db());
    OxaDbEntityWarningData::forgetDatabase(db());
    // Asked with true, a lookup would make a new tree and hide whether the old one went.
    EXPECT_EQ(OxaGsMarkerInfoMap::gsMarkerInfoTreeForObjectId(wall, false), nullptr);
    EXPECT_EQ(OxaDbEntityWarningData::warningArray(wall, false), nullptr);
}

} // namespace
