// Anchors that tie a located object to another object seen through nested block references,
// and the edges of plane profiles that can be hidden.
#include "om_fixture.h"

#include "OxaDbAnchorEntToCurve.h"
#include "OxaDbAnchorEntToEnt.h"
#include "OxaDbAnchorTagToEnt.h"
#include "OxaDbGeo.h"
#include "OxaDictBlockRefPath.h"
#include "OxaGeProfile.h"
#include "db/entities/KoDbBlockReference.h"

#include <map>
#include <numbers>

namespace {

// An anchor holds a reference made of an object id, a path of block references and an index, and
// the located object owns the anchor. The tests follow such a reference through its transform,
// through replacement, saving and reading back, and through the loss of its target, erased itself
// or with its block. The profile tests after them need no drawing: they work on a square whose
// edges carry visibility flags that must stay with the right edge as the ring changes.
class AnchorToObject : public omtest::OmTest {
protected:
    KoDbObjectId block(const wchar_t* name) { return addBlock(name); }
};

TEST_F(AnchorToObject, PathTransformComposesTheReferencesOutermostFirst)
{
    const KoDbObjectId inner = block(L"INNER"), outer = block(L"OUTER");
    auto* deep = new KoDbBlockReference(KoGePoint3d(10, 0, 0), inner);
    deep->setRotation(std::numbers::pi / 2);
    const KoDbObjectId deepId = add(deep, outer);
    const KoDbObjectId topId = add(new KoDbBlockReference(KoGePoint3d(100, 0, 0), outer));
    OxaDbBlockRefPath path;
    // The chain starts with the reference in model space and ends with the one nested deepest.
    ASSERT_EQ(path.setBlockRefChain(KoDbObjectIdArray{topId, deepId}), Kova::eOk);
    // The point 1,0 is turned to 0,1 and moved to 10,1 by the inner reference, then moved to 110,1
    // by the outer one. In the opposite order it would end at 10,101.
    const KoGePoint3d world = path.modelToWorldTransform() * KoGePoint3d(1, 0, 0);
    EXPECT_LT(world.distanceTo({110, 1, 0}), 1e-9) << world.x << "," << world.y;
}

TEST_F(AnchorToObject, AnchorKeepsItsReferenceInTheFileAndGoesWithItsObject)
{
    const KoDbObjectId target = add(new OxaDbGeoSymbol());
    auto* pathObj = new OxaDbBlockRefPath();
    KoDbObjectId pathId;
    // The path is left empty, since the test follows its id and not its transform. It must be in
    // the drawing to be saved with it.
    ASSERT_EQ(db()->addKoDbObject(pathId, pathObj), Kova::eOk);
    pathObj->close();
    const KoDbObjectId object = add(new OxaDbGeoSymbol());
    KoDbObjectId first;
    {
        KoDbObjectPointer<OxaDbGeo> geo(object, KoDb::kForWrite);
        ASSERT_EQ(geo->setAnchorObject(new OxaDbAnchorEntToEnt(OxaDbObjectId(target))), Kova::eOk);
        // The first anchor's id is kept, as the object will give the second one's from the next
        // call on.
        first = geo->anchorId();
        // A new anchor replaces the old one, which is erased.
        ASSERT_EQ(geo->setAnchorObject(new OxaDbAnchorEntToEnt(OxaDbObjectId(target, pathId, 2))), Kova::eOk);
        OxaDbAnchorEntToCurve* curveAnchor = nullptr;
        // An anchor of another class is refused and the pointer stays null, so there is nothing to
        // close.
        EXPECT_EQ(geo->openAnchor(curveAnchor, KoDb::kForRead), Kova::eNotThatKindOfClass);
        EXPECT_EQ(curveAnchor, nullptr);
    }
    KoDbObject* gone = nullptr;
    EXPECT_NE(kodbOpenObject(gone, first, KoDb::kForRead), Kova::eOk);

    const std::wstring file = (home() / L"anchored.dwg").wstring();
    ASSERT_EQ(db()->saveAs(file.c_str()), Kova::eOk);
    KoDbDatabase copy(false, true);
    ASSERT_EQ(copy.readDwgFile(file.c_str()), Kova::eOk);
    // Object ids differ between the two databases, but handles are kept in the file, so each id is
    // looked up again by its handle.
    auto idIn = [&](const KoDbObjectId& id) {
        KoDbObjectId again;
        EXPECT_EQ(copy.getObjectId(again, false, id.handle()), Kova::eOk);
        return again;
    };
    // Declared after copy, so the object is closed before its database goes.
    KoDbObjectPointer<OxaDbGeo> geo(idIn(object), KoDb::kForRead);
    OxaDbObject* anchorObj = nullptr;
    ASSERT_EQ(geo->openAnchorObject(anchorObj, KoDb::kForRead), Kova::eOk);
    auto* anchor = OxaDbAnchorEntToEnt::cast(anchorObj);
    ASSERT_NE(anchor, nullptr);
    OxaDbObjectId ref;
    ASSERT_EQ(anchor->getSingleReference(ref), Kova::eOk);
    EXPECT_EQ(ref.objectId(), idIn(target));
    EXPECT_EQ(ref.blockRefPathId(), idIn(pathId));
    EXPECT_EQ(ref.index(), 2);
    EXPECT_EQ(anchor->singleReferenceId(), idIn(target));
    // The cast pointer and anchorObj are the same object, so it is closed once, after its last
    // use.
    anchorObj->close();
}

// The object an anchor ties to counts among the anchored object's references, and once it is
// gone the anchor leads nowhere: a check counts it, a repair lets the anchor go. An object in an
// erased block is gone with its block though it was never erased itself.
TEST_F(AnchorToObject, AnAnchorWhoseObjectIsGoneIsBrokenAndARepairLetsItGo)
{
    for (const bool inErasedBlock : {false, true}) {
        SCOPED_TRACE(inErasedBlock ? "the object's block erased" : "the object erased");
        // In the first round the holder is a null id, and the target goes where objects are added
        // by default.
        const KoDbObjectId holder = inErasedBlock ? block(L"HOLDER") : KoDbObjectId();
        const KoDbObjectId target = add(new OxaDbGeoSymbol(), holder);
        const KoDbObjectId object = add(new OxaDbGeoSymbol());
        KoDbObjectId anchor;
        {
            KoDbObjectPointer<OxaDbGeo> geo(object, KoDb::kForWrite);
            ASSERT_EQ(geo->setAnchorObject(new OxaDbAnchorEntToEnt(OxaDbObjectId(target))), Kova::eOk);
            anchor = geo->anchorId();
            std::map<KoDbObjectId, int> refs;
            geo->getReferencedObjects(refs, 0);
            // The target is the one object listed. The anchor itself is not in the map.
            EXPECT_EQ(refs, (std::map<KoDbObjectId, int>{{target, 3}}));
            int broken = 0;
            ASSERT_EQ(geo->verifyReferences(broken, true), Kova::eOk);
            EXPECT_EQ(broken, 0);
            EXPECT_EQ(geo->anchorId(), anchor) << "a sound anchor stays";
        }
        {
            // The scope closes the erased object before the anchored one is checked.
            KoDbObjectPointer<KoDbObject> gone(inErasedBlock ? holder : target, KoDb::kForWrite);
            ASSERT_EQ(gone->erase(), Kova::eOk);
        }
        KoDbObjectPointer<OxaDbGeo> geo(object, KoDb::kForWrite);
        int broken = 0;
        ASSERT_EQ(geo->verifyReferences(broken, false), Kova::eOk);
        EXPECT_EQ(broken, 1);
        EXPECT_EQ(geo->anchorId(), anchor) << "counted, not repaired";
        broken = 0;
        ASSERT_EQ(geo->verifyReferences(broken, true), Kova::eOk);
        EXPECT_EQ(broken, 1);
        EXPECT_TRUE(geo->anchorId().isNull());
        // The id kept from before the repair shows that the anchor was erased and not just let go
        // by its object.
        EXPECT_TRUE(anchor.isErased());
    }
}

// A tag is never tied to what is gone, erased itself or with its block.
TEST_F(AnchorToObject, ATagRefusesAnObjectThatIsGone)
{
    const KoDbObjectId holder = block(L"HOLDER");
    const KoDbObjectId live = add(new OxaDbGeoSymbol()), erased = add(new OxaDbGeoSymbol()),
                       inBlock = add(new OxaDbGeoSymbol(), holder);
    for (const KoDbObjectId& id : {erased, holder}) {
        KoDbObjectPointer<KoDbObject> gone(id, KoDb::kForWrite);
        ASSERT_EQ(gone->erase(), Kova::eOk);
    }
    OxaDbAnchorTagToEnt tag;
    EXPECT_EQ(tag.setReferencedId(erased), Kova::eInvalidInput);
    // Erasing the holder does not mark the symbol inside it as erased, so the symbol's own state
    // is not enough to refuse it.
    EXPECT_EQ(tag.setReferencedId(inBlock), Kova::eInvalidInput);
    // The refusals leave the tag usable, and it takes the live object.
    EXPECT_EQ(tag.setReferencedId(live), Kova::eOk);
    EXPECT_EQ(tag.referencedId(), live);
}

// A square of side 4 that runs counterclockwise from the origin. Edge 0 is the bottom, 1 the right
// side, 2 the top and 3 the left side. The ring passes to the profile.
OxaGeProfile square()
{
    OxaGeProfile p;
    p.addRing(new OxaGeRing(KoGePoint2dArray{{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    return p;
}

// Tells an edge by where it starts, since its index changes when the ring is reversed.
KoGePoint2d startOf(const OxaGeRing& ring, int i)
{
    KoGePoint2d s;
    ring.curveAt(i)->hasStartPoint(s);
    return s;
}

TEST(ProfileEdges, HiddenEdgesStayHiddenThroughReverseTranslationCopiesAndSplits)
{
    OxaGeProfile p = square();
    OxaGeRing& ring = *p.ringAt(0);
    EXPECT_TRUE(ring.setSegmentVisible(1, false)); // (4,0) to (4,4)
    // Four edges have the indices 0 to 3. Setting one outside that range is refused, and asking
    // about one gives false.
    EXPECT_FALSE(ring.setSegmentVisible(4, false));
    EXPECT_FALSE(ring.isSegmentVisible(-1));

    ring.reverse();
    // Reversed, the same edge runs from (4,4) down to (4,0) and stands third.
    for (int i = 0; i < ring.numCurves(); ++i)
        EXPECT_EQ(ring.isSegmentVisible(i), !startOf(ring, i).isEqualTo({4, 4})) << i;

    p.translateBy({1, 1});
    // Copied after the move, so the hidden edge now starts at 4,4 plus 1,1, which is 5,5.
    const OxaGeProfile copy(p);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(copy.ringAt(0)->isSegmentVisible(i), !startOf(*copy.ringAt(0), i).isEqualTo({5, 5})) << i;

    // A vertex added on the hidden edge leaves both halves hidden.
    OxaGeProfile split = square();
    split.ringAt(0)->setSegmentVisible(1, false);
    double best = 10;
    // The limit goes in through best and the distance found comes out. The point 5,2 is 1 away
    // from the right side, well under 10, so that side is split.
    ASSERT_TRUE(split.addVertexToClosestSegment({5, 2}, best));
    EXPECT_DOUBLE_EQ(best, 1);
    ASSERT_EQ(split.ringAt(0)->numCurves(), 5);
    EXPECT_FALSE(split.ringAt(0)->isSegmentVisible(1));
    EXPECT_FALSE(split.ringAt(0)->isSegmentVisible(2));
    // The top edge was at index 2 and moves up to 3, and its visibility must move with it.
    EXPECT_TRUE(split.ringAt(0)->isSegmentVisible(3));
    double tighter = 0.5;
    // The point 7,2 is 3 away from the nearest edge, more than the limit of 0.5, so no vertex is
    // added and the limit is left as it was.
    EXPECT_FALSE(split.addVertexToClosestSegment({7, 2}, tighter)) << "no nearer than the best so far";
    EXPECT_DOUBLE_EQ(tighter, 0.5);
}

TEST(ProfileEdges, ClosestSegmentAndItsParameter)
{
    const OxaGeProfile p = square();
    int ring = -1, segment = -1;
    double t = -1;
    // The nearest point to 3,-2 is 3,0 on the bottom edge, and 3 of its 4 units give the parameter
    // 0.75.
    ASSERT_TRUE(p.getClosestParamTo({3, -2}, ring, segment, t));
    EXPECT_EQ(ring, 0);
    EXPECT_EQ(segment, 0);
    EXPECT_DOUBLE_EQ(t, 0.75);
    ASSERT_TRUE(p.getClosestParamTo({2, 2}, ring, segment, t)) << "the centre is as near to every edge";
    // The centre is 2 away from all four edges, and on a tie the first one is kept.
    EXPECT_EQ(segment, 0);
    // A profile without rings has no segment to give, so the call reports failure.
    EXPECT_FALSE(OxaGeProfile().getClosestParamTo({0, 0}, ring, segment, t));
}

} // namespace
