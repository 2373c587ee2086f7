// The explode stream: what an object displays becomes plain entities of a block, or a block
// of its own referenced once; across a drawing and its working copy the results go to the copy.
#include "om_fixture.h"

#include "KoText.h"
#include "OxaDbColumn.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbEntRef.h"
#include "OxaDbUtils.h"
#include "OxaDbWall.h"
#include "OxaExportToMorvikMappings.h"
#include "OxaStreamExtent.h"
#include "OxaStreamObjExplode.h"
#include "RefusingReactor.h"
#include "db/KoDbExtents.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbSortentsTable.h"
#include "db/entities/KoDb3dPolyline.h"
#include "db/entities/KoDbAttributeDefinition.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbLine.h"
#include "ge/KoGeExtents3d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

namespace {

using namespace omtest;

class ExplodeStream : public OmTest {
protected:
    void SetUp() override
    {
        OmTest::SetUp();
        if (HasFatalFailure())
            return;
        KoDbObjectId layer;
        ASSERT_EQ(Oxa::addNewLayer(L"A-WALL", db(), layer), Kova::eOk);
        auto* w = new OxaDbWall(KoGePoint3d(10, 0, 0), KoGePoint3d(14, 0, 0), 0.2, 2.5);
        w->setDatabaseDefaults(db());
        w->setLayer(layer);
        w->setColorIndex(5);
        wall = add(w);
        // add() took the drawing's defaults again: set the wall's own once more.
        KoDbObjectPointer<KoDbEntity> e(wall, KoDb::kForWrite);
        e->setLayer(layer);
        e->setColorIndex(5);
    }

    // Streams the entity from the view direction into the list.
    static void streamInto(OxaStreamObjExplode& s, KoDbObjectId id, const KoGeVector3d& dir)
    {
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        ASSERT_EQ(ent.openStatus(), Kova::eOk);
        s.pushViewDir(dir);
        s.stream(ent.object());
        s.popViewDir();
        EXPECT_TRUE(s.isBalanced());
    }

    static std::vector<KoDbObjectId> entitiesOf(KoDbObjectId block)
    {
        KoDbObjectPointer<KoDbBlockTableRecord> b(block, KoDb::kForRead);
        std::vector<KoDbObjectId> ids;
        for (KoDbObjectId id : b->entityIds())
            if (!id.isErased())
                ids.push_back(id);
        return ids;
    }

    // A new anonymous block, closed.
    KoDbObjectId anonymousBlock()
    {
        KoDbBlockTableRecord* blk = nullptr;
        KoDbObjectId id;
        EXPECT_EQ(Oxa::defineNewAnonymousBlock(db(), blk, id), Kova::eOk);
        if (blk)
            blk->close();
        return id;
    }

    // Files what the stream holds into a new anonymous block; ids are the block's entities then.
    Kova::ErrorStatus fileIntoNewBlock(OxaStreamObjExplode& s, std::vector<KoDbObjectId>& ids)
    {
        KoDbObjectId space = anonymousBlock();
        const KoDbObjectId target = space;
        KoDbObjectIdArray refs;
        KoDbDatabase* got = nullptr;
        const Kova::ErrorStatus es = s.addExplodedEntsToSpaceAndCollectBlockRefs(space, refs, got);
        ids = entitiesOf(target);
        return es;
    }

    // Into a new block of the object's own, whose reference the list holds then.
    static Kova::ErrorStatus fileIntoOwnBlock(OxaStreamObjExplode& s, KoDbObjectId& block)
    {
        block = KoDbObjectId();
        KoDbObjectIdArray refs;
        KoDbDatabase* got = nullptr;
        return s.addExplodedEntsToSpaceAndCollectBlockRefs(block, refs, got);
    }

    KoDbObjectId wall;
};

TEST_F(ExplodeStream, RecordsPlainEntitiesIntoAGivenBlockWithTheObjectsProperties)
{
    KoDbObjectId target = anonymousBlock();
    ASSERT_FALSE(target.isNull());
    OxaEntityPtrArray list(8, 8);
    OxaStreamObjExplode s(db(), &list, nullptr);
    streamInto(s, wall, KoGeVector3d(0, -1, 0));
    // From the front: the box outline of two rectangles and four edges, nothing on screen only.
    ASSERT_EQ(list.length(), 6);
    KoDbObjectIdArray refs;
    KoDbDatabase* got = nullptr;
    KoDbObjectId space = target;
    ASSERT_EQ(s.addExplodedEntsToSpaceAndCollectBlockRefs(space, refs, got), Kova::eOk);
    EXPECT_EQ(got, db());
    EXPECT_EQ(list.length(), 0);
    EXPECT_EQ(refs.length(), 0);
    const auto ids = entitiesOf(target);
    ASSERT_EQ(ids.size(), 6u);
    for (KoDbObjectId id : ids) {
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
        EXPECT_FALSE(OxaDbEntity::cast(e.object()));
        EXPECT_EQ(e->layer(), L"A-WALL");
        EXPECT_EQ(e->colorIndex(), 5);
    }
}

// A reactor's throw that refuses one of the recorded entities as it joins the block reaches the
// caller: those appended before stay, the block is closed, and the refused one and those after it are
// freed (the sanitizers' leak check holds that).
TEST_F(ExplodeStream, AnAppendARefusalCutsShortClosesTheBlockAndFreesWhatItLeftOut)
{
    RefusingReactor refusing;
    refusing.refuse(KoDbEntity::desc(), 3);
    KoDbObjectId target = anonymousBlock();
    OxaEntityPtrArray list(8, 8);
    OxaStreamObjExplode s(db(), &list, nullptr);
    streamInto(s, wall, KoGeVector3d(0, -1, 0));
    ASSERT_EQ(list.length(), 6);
    KoDbObjectIdArray refs;
    KoDbDatabase* got = nullptr;
    KoDbObjectId space = target;
    db()->addReactor(&refusing);
    EXPECT_THROW(s.addExplodedEntsToSpaceAndCollectBlockRefs(space, refs, got), std::runtime_error);
    db()->removeReactor(&refusing);
    EXPECT_EQ(KoDbObjectPointer<KoDbBlockTableRecord>(target, KoDb::kForWrite).openStatus(), Kova::eOk);
    EXPECT_EQ(entitiesOf(target).size(), 2u);
    EXPECT_EQ(list.length(), 0);
}

// A recorded entity that owns others (a 3d polyline's vertices) gives them its properties too.
TEST_F(ExplodeStream, TheVerticesOfARecordedPolylineTakeItsProperties)
{
    KoDbObjectId target = anonymousBlock();
    ASSERT_FALSE(target.isNull());
    OxaEntityPtrArray list(8, 8);
    OxaStreamObjExplode s(db(), &list, nullptr);
    OxaStreamProperties props;
    props.layer = L"A-WALL";
    props.color.setColorIndex(5);
    s.pushProperties(props);
    const KoGePoint3d pts[3] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 3}};
    s.streamWcs(pts, 3, false, OxaStreamKova::kPolyline, nullptr);
    s.popProperties();
    KoDbObjectIdArray refs;
    KoDbDatabase* got = nullptr;
    ASSERT_EQ(s.addExplodedEntsToSpaceAndCollectBlockRefs(target, refs, got), Kova::eOk);
    const auto ids = entitiesOf(target);
    ASSERT_EQ(ids.size(), 1u);
    KoDbObjectPointer<KoDb3dPolyline> pl(ids[0], KoDb::kForRead);
    ASSERT_EQ(pl.openStatus(), Kova::eOk);
    std::unique_ptr<KoDbObjectIterator> it(pl->vertexIterator());
    int vertices = 0;
    for (; !it->done(); it->step(), ++vertices) {
        KoDbObjectPointer<KoDbEntity> v(it->objectId(), KoDb::kForRead);
        ASSERT_EQ(v.openStatus(), Kova::eOk);
        EXPECT_EQ(v->layer(), L"A-WALL");
        EXPECT_EQ(v->colorIndex(), 5);
    }
    EXPECT_EQ(vertices, 3);
}

// Every wall's block is placed by the wall's coordinate system: the translated turn about z, to the
// bit (the exports are compared byte for byte), the signs of zeros included.
TEST(WallCoordinateSystem, IsTheTranslationTimesTheTurnToTheBit)
{
    const double inf = std::numeric_limits<double>::infinity(), pi = std::acos(-1.0);
    std::vector<std::pair<KoGePoint3d, KoGePoint3d>> walls = {
        {{0, 0, 0}, {2, 0, 0}},          {{-0.0, -0.0, -0.0}, {2, 0, 0}}, {{3, -0.0, 1}, {-1, -0.0, 1}},
        {{1, 2, 0}, {1, -5, 0}},         {{1, 2, 0}, {1, 9, 0}},          {{5, 5, 5}, {4, 4, 5}},
        {{0, 0, 0}, {2, -0.0, 0}},       {{1e9, -1e9, 0}, {1e9 + 1, -1e9 + 1e-9, 0}},
        {{0, 0, 0}, {std::cos(pi / 3), std::sin(pi / 3), 0}},         {{inf, 0, 0}, {1, 1, 0}},
        {{0, 0, 0}, {std::numeric_limits<double>::quiet_NaN(), 1, 0}}, {{2, 2, 0}, {2, 2, 0}},
    };
    std::uint64_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / 9007199254740992.0 * 200 - 100;
    };
    for (int i = 0; i < 500; ++i) {
        const double z = next();
        walls.push_back({{next(), next(), z}, {next(), next(), z}});
    }
    for (const auto& [start, end] : walls) {
        const OxaDbWall wall(start, end, 0.2, 3);
        KoGeMatrix3d ics;
        ASSERT_EQ(wall.getInsertCoordSystem(ics), Kova::eOk);
        // A wall it cannot be keeps the one it is made as.
        const KoGeVector3d d = wall.endPoint() - wall.startPoint();
        const KoGeMatrix3d expected = KoGeMatrix3d::translation(wall.startPoint() - KoGePoint3d::kOrigin) *
                                      KoGeMatrix3d::rotation(std::atan2(d.y, d.x), KoGeVector3d::kZAxis);
        EXPECT_EQ(std::memcmp(ics.entry, expected.entry, sizeof ics.entry), 0)
            << start.x << "," << start.y << "," << start.z << " to " << end.x << "," << end.y << "," << end.z;
    }
}

TEST_F(ExplodeStream, ANullBlockLeavesOneReferenceToANewBlockPlacedByTheLocalTransform)
{
    for (bool maintain : {false, true}) {
        SCOPED_TRACE(maintain);
        OxaEntityPtrArray list(8, 8);
        OxaStreamObjExplode s(db(), &list, nullptr);
        s.setIsMaintainProperties(maintain);
        KoGeMatrix3d ics;
        {
            KoDbObjectPointer<OxaDbEntity> w(wall, KoDb::kForRead);
            ASSERT_EQ(w->getInsertCoordSystem(ics), Kova::eOk);
        }
        s.setLocalTransform(ics.inverse());
        streamInto(s, wall, KoGeVector3d::kZAxis);
        KoDbObjectId block;
        KoDbObjectIdArray refs;
        KoDbDatabase* got = nullptr;
        ASSERT_EQ(s.addExplodedEntsToSpaceAndCollectBlockRefs(block, refs, got), Kova::eOk);
        ASSERT_EQ(list.length(), 1);
        auto* ref = KoDbBlockReference::cast(list[0]);
        ASSERT_NE(ref, nullptr);
        EXPECT_TRUE(ref->objectId().isNull());
        EXPECT_EQ(ref->blockTableRecord(), block);
        EXPECT_EQ(ref->layer(), L"A-WALL");

        // The block holds the wall in its own coordinates: from its start along +X.
        KoDbObjectPointer<KoDbBlockTableRecord> b(block, KoDb::kForRead);
        EXPECT_TRUE(b->isAnonymous());
        KoGeExtents3d ext;
        for (KoDbObjectId id : b->entityIds()) {
            KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
            KoDbExtents x;
            ASSERT_EQ(e->getGeomExtents(x), Kova::eOk);
            ext.addPoint(x.minPoint());
            ext.addPoint(x.maxPoint());
            EXPECT_EQ(e->layer(), maintain ? L"0" : L"A-WALL");
            EXPECT_EQ(e->colorIndex(), maintain ? 0 : 5);
        }
        EXPECT_NEAR(ext.minPoint().x, 0, 1e-9);
        EXPECT_NEAR(ext.maxPoint().x, 4, 1e-9);
        s.resetEntArrays();
        EXPECT_EQ(list.length(), 0);
    }
}

TEST_F(ExplodeStream, AShownProductEntityIsCopiedWholeAndAReferencedBlockIsCollected)
{
    auto* ref = new OxaDbEntRef(wall, KoGeMatrix3d::translation(KoGeVector3d(0, 5, 0)));
    const KoDbObjectId r = add(ref);
    KoDbObjectId refsLayer;
    ASSERT_EQ(Oxa::addNewLayer(L"A-REFS", db(), refsLayer), Kova::eOk);
    {
        KoDbObjectPointer<KoDbEntity> e(r, KoDb::kForWrite);
        e->setLayer(refsLayer);
    }
    OxaEntityPtrArray list(8, 8);
    OxaStreamObjExplode s(db(), &list, nullptr);
    streamInto(s, r, KoGeVector3d::kZAxis);
    ASSERT_EQ(list.length(), 1);
    auto* copy = OxaDbWall::cast(list[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->startPoint(), KoGePoint3d(10, 5, 0));
    KoDbObjectIdArray refs;
    KoDbDatabase* got = nullptr;
    KoDbObjectId ms = db()->modelSpaceId();
    ASSERT_EQ(s.addExplodedEntsToSpaceAndCollectBlockRefs(ms, refs, got), Kova::eOk);
    EXPECT_EQ(entitiesOf(ms).size(), 3u);
    // As the reference displays it: on the reference's layer, in the wall's own colour.
    EXPECT_EQ(copy->layer(), L"A-REFS");
    EXPECT_EQ(copy->colorIndex(), 5);

    // A block an object draws comes out as a reference, collected for its own explosion.
    s.blockRef(KoDbObjectId(), KoGeMatrix3d::kIdentity);
    EXPECT_EQ(list.length(), 0);
    const KoDbObjectId def = anonymousBlock();
    ASSERT_FALSE(def.isNull());
    s.blockRef(def, KoGeMatrix3d::translation(KoGeVector3d(1, 2, 3)));
    ASSERT_EQ(s.addExplodedEntsToSpaceAndCollectBlockRefs(ms, refs, got), Kova::eOk);
    ASSERT_EQ(refs.length(), 1);
    KoDbObjectPointer<KoDbBlockReference> br(refs[0], KoDb::kForRead);
    EXPECT_EQ(br->blockTableRecord(), def);
    EXPECT_EQ(br->position(), KoGePoint3d(1, 2, 3));
}

// A block drawn through a skew, which no reference can take, comes out as its entities where the
// skew puts them, a reference inside it too; the block is not shown at the origin instead.
TEST_F(ExplodeStream, ABlockDrawnThroughASkewIsRecordedAsItsEntitiesWhereTheyShow)
{
    const KoDbObjectId inner = anonymousBlock(), outer = anonymousBlock();
    ASSERT_FALSE(inner.isNull());
    ASSERT_FALSE(outer.isNull());
    add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 1, 0)), inner);
    add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)), outer);
    add(new KoDbBlockReference(KoGePoint3d(2, 0, 0), inner), outer);

    KoGeMatrix3d skew; // x + y along x, moved 10 along x
    skew(0, 1) = 1;
    skew(0, 3) = 10;
    OxaEntityPtrArray list(8, 8);
    OxaStreamObjExplode s(db(), &list, nullptr);
    s.blockRef(outer, skew);
    std::vector<std::pair<KoGePoint3d, KoGePoint3d>> lines;
    for (KoDbEntity* e : list) {
        auto* l = KoDbLine::cast(e);
        ASSERT_NE(l, nullptr) << kohost::toUtf8(e->isA()->name());
        lines.emplace_back(l->startPoint(), l->endPoint());
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].first.isEqualTo(KoGePoint3d(10, 0, 0)));
    EXPECT_TRUE(lines[0].second.isEqualTo(KoGePoint3d(11, 0, 0)));
    EXPECT_TRUE(lines[1].first.isEqualTo(KoGePoint3d(12, 0, 0)));
    EXPECT_TRUE(lines[1].second.isEqualTo(KoGePoint3d(13, 1, 0)));
    EXPECT_TRUE(s.isBalanced());
    s.resetEntArrays();
}

// What is "by block" in a block drawn through a skew (layer "0" among it) shows with what the
// block is drawn with, and a reference inside passes its own properties on to its block's such
// entities: recorded as the entities, they keep that look instead of taking whatever holds them.
TEST_F(ExplodeStream, ABlockDrawnThroughASkewGivesWhatIsByBlockInItThePropertiesItShowsWith)
{
    KoDbObjectId own;
    ASSERT_EQ(Oxa::addNewLayer(L"A-OWN", db(), own), Kova::eOk);
    for (const wchar_t* name : {L"HIDDEN", L"DASHED"}) {
        KoDbObjectPointer<KoDbLinetypeTable> table(db()->linetypeTableId(), KoDb::kForWrite);
        auto* rec = new KoDbLinetypeTableRecord();
        rec->setName(name);
        KoDbObjectId id;
        ASSERT_EQ(table->add(id, rec), Kova::eOk);
        rec->close();
    }
    struct Look {
        std::wstring layer;
        int color;
        std::wstring linetype;
        KoDb::LineWeight weight;
        bool operator==(const Look&) const = default;
    };
    const Look byBlock{L"0", 0, L"ByBlock", KoDb::kLnWtByBlock};
    const auto give = [&](KoDbObjectId id, const Look& look) {
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForWrite);
        ASSERT_EQ(e.openStatus(), Kova::eOk);
        EXPECT_EQ(e->setLayer(look.layer.c_str()), Kova::eOk);
        EXPECT_EQ(e->setColorIndex(static_cast<std::uint16_t>(look.color)), Kova::eOk);
        EXPECT_EQ(e->setLinetype(look.linetype.c_str()), Kova::eOk);
        EXPECT_EQ(e->setLineWeight(look.weight), Kova::eOk);
    };
    const KoDbObjectId inner = anonymousBlock(), outer = anonymousBlock();
    ASSERT_FALSE(inner.isNull());
    ASSERT_FALSE(outer.isNull());
    give(add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 1, 0)), inner), byBlock);
    give(add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)), outer), byBlock);
    give(add(new KoDbLine(KoGePoint3d(1, 0, 0), KoGePoint3d(2, 0, 0)), outer),
         {L"A-OWN", 3, L"DASHED", KoDb::kLnWt025});
    give(add(new KoDbBlockReference(KoGePoint3d(10, 0, 0), inner), outer), byBlock);
    give(add(new KoDbBlockReference(KoGePoint3d(20, 0, 0), inner), outer),
         {L"A-OWN", 2, L"DASHED", KoDb::kLnWt050});

    KoGeMatrix3d skew;
    skew(0, 1) = 1;
    OxaEntityPtrArray list(8, 8);
    OxaStreamObjExplode s(db(), &list, nullptr);
    OxaStreamProperties drawnWith;
    drawnWith.layer = L"A-WALL";
    drawnWith.color.setColorIndex(5);
    drawnWith.linetype = L"HIDDEN";
    drawnWith.lineWeight = KoDb::kLnWt035;
    s.pushProperties(drawnWith);
    s.blockRef(outer, skew);
    s.popProperties();
    EXPECT_TRUE(s.isBalanced());
    std::vector<KoDbObjectId> ids;
    ASSERT_EQ(fileIntoNewBlock(s, ids), Kova::eOk);

    const Look shown{L"A-WALL", 5, L"HIDDEN", KoDb::kLnWt035};
    // Told apart by where each line starts.
    const struct {
        double x;
        Look look;
    } expected[] = {
        {0, shown},                                        // by block in the block
        {1, {L"A-OWN", 3, L"DASHED", KoDb::kLnWt025}},     // its own
        {10, shown},                                       // by block through a by-block reference
        {20, {L"A-OWN", 2, L"DASHED", KoDb::kLnWt050}},    // by block through a reference of its own
    };
    ASSERT_EQ(ids.size(), std::size(expected));
    for (const auto& c : expected) {
        SCOPED_TRACE(c.x);
        const auto found = std::find_if(ids.begin(), ids.end(), [&](KoDbObjectId id) {
            KoDbObjectPointer<KoDbLine> l(id, KoDb::kForRead);
            return l.openStatus() == Kova::eOk && std::fabs(l->startPoint().x - c.x) < 1e-9;
        });
        ASSERT_NE(found, ids.end());
        KoDbObjectPointer<KoDbEntity> e(*found, KoDb::kForRead);
        const Look got{e->layer(), e->colorIndex(), e->linetype(), e->lineWeight()};
        EXPECT_TRUE(got == c.look) << kohost::toUtf8(got.layer) << " " << got.color << " "
                                   << kohost::toUtf8(got.linetype) << " " << static_cast<int>(got.weight);
    }
}

// A layer or linetype renamed while the stream works, and another made under its old name:
// what is recorded after it under that name goes on the record that holds the name now.
TEST_F(ExplodeStream, ARecordRenamedWhileTheStreamWorksIsNotFoundUnderItsOldName)
{
    const auto newLinetype = [&](const wchar_t* name) {
        KoDbObjectPointer<KoDbLinetypeTable> table(db()->linetypeTableId(), KoDb::kForWrite);
        auto* rec = new KoDbLinetypeTableRecord();
        rec->setName(name);
        KoDbObjectId id;
        EXPECT_EQ(table->add(id, rec), Kova::eOk);
        rec->close();
        return id;
    };
    const auto newLayer = [&](const wchar_t* name) {
        KoDbObjectId id;
        EXPECT_EQ(Oxa::addNewLayer(name, db(), id), Kova::eOk);
        return id;
    };
    const auto rename = [](KoDbObjectId id, const wchar_t* name) {
        KoDbObjectPointer<KoDbSymbolTableRecord> rec(id, KoDb::kForWrite);
        ASSERT_EQ(rec.openStatus(), Kova::eOk);
        EXPECT_EQ(rec->setName(name), Kova::eOk);
    };
    const KoDbObjectId target = anonymousBlock();
    ASSERT_FALSE(target.isNull());
    OxaEntityPtrArray list(8, 8);
    OxaStreamObjExplode s(db(), &list, nullptr);
    OxaStreamProperties props;
    props.layer = L"A-DOOR";
    props.linetype = L"DOTS";
    // Made in the block, the line's layer and linetype.
    const auto recordLine = [&]() -> std::pair<KoDbObjectId, KoDbObjectId> {
        s.pushProperties(props);
        const KoGePoint3d pts[2] = {{0, 0, 0}, {1, 0, 0}};
        s.streamWcs(pts, 2, false, OxaStreamKova::kLine, nullptr);
        s.popProperties();
        KoDbObjectIdArray refs;
        KoDbDatabase* got = nullptr;
        KoDbObjectId space = target;
        EXPECT_EQ(s.addExplodedEntsToSpaceAndCollectBlockRefs(space, refs, got), Kova::eOk);
        const auto ids = entitiesOf(target);
        if (ids.empty())
            return {};
        KoDbObjectPointer<KoDbEntity> e(ids.back(), KoDb::kForRead);
        return {e->layerId(), e->linetypeId()};
    };
    const KoDbObjectId oldLayer = newLayer(L"A-DOOR"), oldLinetype = newLinetype(L"DOTS");
    EXPECT_EQ(recordLine(), std::make_pair(oldLayer, oldLinetype));

    rename(oldLayer, L"A-DOOR-OLD");
    rename(oldLinetype, L"DOTS-OLD");
    const KoDbObjectId layer = newLayer(L"A-DOOR"), linetype = newLinetype(L"DOTS");
    EXPECT_EQ(recordLine(), std::make_pair(layer, linetype));

    // The record taken to the name of the one renamed away from it.
    rename(layer, L"A-DOOR-NEW");
    rename(oldLayer, L"A-DOOR");
    EXPECT_EQ(recordLine().first, oldLayer);
}

// A block's attribute definitions show through its references' attributes, constant ones aside:
// a block drawn as its entities (through a skew, or for its extents) shows what a reference would.
TEST_F(ExplodeStream, ABlockDrawnAsItsEntitiesLeavesOutWhatAReferenceWouldNotShow)
{
    const KoDbObjectId block = anonymousBlock();
    ASSERT_FALSE(block.isNull());
    add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)), block);
    add(new KoDbAttributeDefinition(KoGePoint3d(50, 50, 0), L"value", L"ASKED", L"Value?"), block);
    auto* fixed = new KoDbAttributeDefinition(KoGePoint3d(3, 0, 0), L"fixed", L"FIXED", L"");
    ASSERT_EQ(fixed->setConstant(true), Kova::eOk);
    add(fixed, block);

    KoGeMatrix3d skew;
    skew(0, 1) = 1;
    OxaEntityPtrArray list(8, 8);
    OxaStreamObjExplode s(db(), &list, nullptr);
    s.blockRef(block, skew);
    std::vector<std::wstring> shown;
    for (KoDbEntity* e : list) {
        const auto* def = KoDbAttributeDefinition::cast(e);
        shown.push_back(def ? def->tag() : std::wstring(e->isA()->name()));
    }
    EXPECT_EQ(shown, (std::vector<std::wstring>{KoDbLine::desc()->name(), L"FIXED"}));
    s.resetEntArrays();

    OxaStreamExtent extent(db());
    extent.blockRef(block, KoGeMatrix3d::kIdentity);
    EXPECT_LT(extent.extents().maxPoint().y, 10.0);
    EXPECT_GE(extent.extents().maxPoint().x, 3.0);
}

TEST_F(ExplodeStream, WhatReplacesAnObjectInItsOwnBlockTakesItsPlaceInTheDrawOrder)
{
    const KoDbObjectId later = add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(20, 0, 0)));
    OxaEntityPtrArray list(8, 8);
    OxaStreamObjExplode s(db(), &list, nullptr);
    KoDbObjectIdArray refs;
    KoDbDatabase* got = nullptr;
    KoDbObjectId ms = db()->modelSpaceId();
    {
        // As an explosion draws it: the object pushed while it is drawn and its graphics added.
        KoDbObjectPointer<OxaDbEntity> w(wall, KoDb::kForRead);
        s.pushViewDir(KoGeVector3d::kZAxis);
        s.pushEnt(w.object());
        s.pushProperties(w.object());
        w->draw(&s);
        ASSERT_GT(list.length(), 0);
        ASSERT_EQ(s.addExplodedEntsToSpaceAndCollectBlockRefs(ms, refs, got), Kova::eOk);
        s.popProperties();
        s.popEnt();
        s.popViewDir();
    }
    KoDbSortentsTable* table = nullptr;
    ASSERT_EQ(kodbGetSortentsTable(ms, table, KoDb::kForRead), Kova::eOk);
    KoDbObjectIdArray order;
    ASSERT_EQ(table->getFullDrawOrder(order), Kova::eOk);
    table->close();
    // The wall, its graphics, then what came after it.
    const std::vector<KoDbObjectId> all = entitiesOf(ms);
    ASSERT_EQ(order.length(), static_cast<int>(all.size()));
    EXPECT_EQ(order[0], wall);
    EXPECT_EQ(order[order.length() - 1], later);
    EXPECT_GT(order.length(), 2);
}

// A batch of placements gives the order of one move per placement, made in turn.
TEST_F(ExplodeStream, ABatchOfPlacementsOrdersAsOneMoveEach)
{
    struct Move {
        std::vector<int> moved;
        int target;
        bool above;
    };
    struct Case {
        const char* what;
        std::vector<Move> moves;
        bool appliedAtTheEnd; // else a placement that depends on an earlier one applies it first
    };
    const Case cases[] = {
        {"several at one target, above and below", {{{6}, 1, true}, {{7}, 1, true}, {{5}, 3, false}, {{4}, 3, false}}, true},
        {"several at once keep their own order", {{{7, 5}, 0, true}, {{6, 4}, 2, false}}, true},
        {"at the ends", {{{0}, 7, true}, {{6}, 1, false}}, true},
        {"a moved one becomes a target", {{{6}, 1, true}, {{7}, 6, true}, {{5}, 6, false}}, false},
        {"one moved twice", {{{6}, 1, true}, {{6}, 3, false}, {{2}, 0, true}}, false},
        {"a refused move among others", {{{3, 4}, 4, true}, {{7}, 0, false}, {{5}, 5, true}}, true},
        {"a target moved later", {{{6}, 1, true}, {{1}, 4, false}, {{0}, 1, true}}, false},
        {"moves that each depend on the one before",
         {{{6}, 1, true}, {{6}, 5, true}, {{5}, 0, false}, {{0}, 6, true}, {{3, 7}, 2, false}},
         false},
    };
    // Two blocks of eight lines each, with a draw order set before.
    const auto makeBlock = [&](std::vector<KoDbObjectId>& ents) {
        const KoDbObjectId id = anonymousBlock();
        for (int i = 0; i < 8; ++i) {
            auto* line = new KoDbLine(KoGePoint3d(i, 0, 0), KoGePoint3d(i, 1, 0));
            line->setDatabaseDefaults(db());
            KoDbObjectId e;
            EXPECT_EQ(Oxa::addToBlockRec(id, line), Kova::eOk);
            e = line->objectId();
            line->close();
            ents.push_back(e);
        }
        KoDbSortentsTable* table = nullptr;
        EXPECT_EQ(kodbGetSortentsTable(id, table, KoDb::kForWrite, true), Kova::eOk);
        EXPECT_EQ(table->moveToTop(KoDbObjectIdArray({ents[2]})), Kova::eOk);
        table->close();
        return id;
    };
    const auto orderOf = [](KoDbObjectId block, const std::vector<KoDbObjectId>& ents) {
        KoDbSortentsTable* table = nullptr;
        std::vector<int> out;
        if (kodbGetSortentsTable(block, table, KoDb::kForRead) != Kova::eOk)
            return out;
        KoDbObjectIdArray order;
        table->getFullDrawOrder(order);
        table->close();
        for (KoDbObjectId id : order)
            out.push_back(static_cast<int>(std::find(ents.begin(), ents.end(), id) - ents.begin()));
        return out;
    };
    for (const Case& c : cases) {
        std::vector<KoDbObjectId> one, batched;
        const KoDbObjectId oneBlock = makeBlock(one), batchBlock = makeBlock(batched);
        const auto ids = [](const std::vector<KoDbObjectId>& ents, const std::vector<int>& which) {
            KoDbObjectIdArray out;
            for (int i : which)
                out.append(ents[static_cast<size_t>(i)]);
            return out;
        };
        for (const Move& m : c.moves) {
            KoDbSortentsTable* table = nullptr;
            ASSERT_EQ(kodbGetSortentsTable(oneBlock, table, KoDb::kForWrite), Kova::eOk);
            const KoDbObjectIdArray moved = ids(one, m.moved);
            const KoDbObjectId target = one[static_cast<size_t>(m.target)];
            m.above ? table->moveAbove(moved, target) : table->moveBelow(moved, target);
            table->close();
        }
        const std::vector<int> before = orderOf(batchBlock, batched);
        {
            Oxa::DrawOrderPlacements batch;
            for (const Move& m : c.moves)
                batch.place(batchBlock, ids(batched, m.moved), batched[static_cast<size_t>(m.target)], m.above);
            if (c.appliedAtTheEnd) {
                EXPECT_EQ(orderOf(batchBlock, batched), before) << c.what << ": applied only at the end";
            }
        }
        EXPECT_EQ(orderOf(batchBlock, batched), orderOf(oneBlock, one)) << c.what;
        EXPECT_NE(orderOf(batchBlock, batched), before) << c.what;
    }
}

// Objects exploded one after another mostly share their properties; a layer they name that is made,
// or erased, between two of them is still found, or no longer, by the later one.
TEST_F(ExplodeStream, ALayerMadeOrErasedBetweenTwoObjectsCountsForTheLaterOne)
{
    OxaStreamProperties props;
    props.layer = L"A-LATER";
    OxaEntityPtrArray list(8, 8);
    OxaStreamObjExplode s(db(), &list, nullptr);
    const auto layerOfLine = [&]() -> std::wstring {
        s.pushProperties(props);
        s.line(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
        KoDbObjectId target = anonymousBlock();
        KoDbObjectIdArray refs;
        KoDbDatabase* got = nullptr;
        EXPECT_EQ(s.addExplodedEntsToSpaceAndCollectBlockRefs(target, refs, got), Kova::eOk);
        s.popProperties();
        s.resetEntArrays();
        const auto ids = entitiesOf(target);
        if (ids.size() != 1)
            return L"(" + std::to_wstring(ids.size()) + L" entities)";
        KoDbObjectPointer<KoDbEntity> e(ids[0], KoDb::kForRead);
        return e->layer();
    };
    EXPECT_EQ(layerOfLine(), L"0") << "before the layer is there";
    KoDbObjectId later;
    ASSERT_EQ(Oxa::addNewLayer(L"A-LATER", db(), later), Kova::eOk);
    EXPECT_EQ(layerOfLine(), L"A-LATER") << "once it is made";
    EXPECT_EQ(layerOfLine(), L"A-LATER") << "and again";
    {
        KoDbObjectPointer<KoDbLayerTableRecord> layer(later, KoDb::kForWrite);
        ASSERT_EQ(layer.openStatus(), Kova::eOk);
        ASSERT_EQ(layer->erase(), Kova::eOk);
    }
    EXPECT_EQ(layerOfLine(), L"0") << "once it is erased";
}

// A round's graphics take the properties in force as each is drawn, and the reference to an object's
// own block those in force as it is made: pushed or popped since the round before, or since the
// last of the graphics was drawn, they count.
TEST_F(ExplodeStream, GraphicsAndTheReferenceTakeThePropertiesInForceAsEachIsMade)
{
    KoDbObjectId door;
    ASSERT_EQ(Oxa::addNewLayer(L"A-DOOR", db(), door), Kova::eOk);
    OxaStreamProperties walls, doors;
    walls.layer = L"A-WALL";
    walls.color.setColorIndex(5);
    doors.layer = L"A-DOOR";
    doors.color.setColorIndex(3);
    struct Round {
        const char* what;
        const OxaStreamProperties* drawn;
        const OxaStreamProperties* atTheAdd; // pushed once the line is drawn; null: none
        bool ownBlock;
    };
    const Round rounds[] = {
        {"walls into a block", &walls, nullptr, false},
        {"then doors into a block", &doors, nullptr, false},
        {"then walls into their own", &walls, nullptr, true},
        {"then walls into their own again", &walls, nullptr, true},
        {"doors, the reference made with walls", &doors, &walls, true},
        {"walls, the reference made with doors", &walls, &doors, true},
        {"then doors into a block again", &doors, nullptr, false},
        {"then doors into their own", &doors, nullptr, true},
    };
    OxaEntityPtrArray list(8, 8);
    OxaStreamObjExplode s(db(), &list, nullptr);
    const auto layerAndColor = [](const KoDbEntity* e) { return std::make_pair(e->layer(), int(e->colorIndex())); };
    const auto expected = [](const OxaStreamProperties* p) {
        return std::make_pair(p->layer, int(p->color.colorIndex()));
    };
    for (const Round& r : rounds) {
        s.pushProperties(*r.drawn);
        s.line(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
        if (r.atTheAdd)
            s.pushProperties(*r.atTheAdd);
        KoDbObjectId block = r.ownBlock ? KoDbObjectId() : anonymousBlock();
        const KoDbObjectId given = block;
        KoDbObjectIdArray refs;
        KoDbDatabase* into = nullptr;
        ASSERT_EQ(s.addExplodedEntsToSpaceAndCollectBlockRefs(block, refs, into), Kova::eOk) << r.what;
        if (r.atTheAdd)
            s.popProperties();
        s.popProperties();
        const auto ids = entitiesOf(r.ownBlock ? block : given);
        ASSERT_EQ(ids.size(), 1u) << r.what;
        KoDbObjectPointer<KoDbEntity> line(ids[0], KoDb::kForRead);
        EXPECT_EQ(layerAndColor(line.object()), expected(r.drawn)) << r.what;
        ASSERT_EQ(list.length(), r.ownBlock ? 1 : 0) << r.what;
        if (r.ownBlock) {
            EXPECT_EQ(layerAndColor(list[0]), expected(r.atTheAdd ? r.atTheAdd : r.drawn)) << r.what << ", its reference";
            s.resetEntArrays();
        }
    }
}

// The reference to an object's own block takes the properties in force, not those of an entity
// streamed with its own after the last of the graphics drawn with them.
TEST_F(ExplodeStream, TheReferenceTakesThePropertiesInForceNotThoseOfAnEntityKeepingItsOwn)
{
    KoDbObjectId door;
    ASSERT_EQ(Oxa::addNewLayer(L"A-DOOR", db(), door), Kova::eOk);
    OxaStreamProperties walls;
    walls.layer = L"A-WALL";
    walls.color.setColorIndex(5);
    OxaEntityPtrArray list(8, 8);
    OxaStreamObjExplode s(db(), &list, nullptr);
    for (const bool ownFirst : {false, true}) {
        SCOPED_TRACE(ownFirst ? "its own streamed first" : "its own streamed last");
        s.pushProperties(walls);
        KoDbLine own(KoGePoint3d(0, 5, 0), KoGePoint3d(1, 5, 0));
        own.setDatabaseDefaults(db());
        own.setLayer(door);
        own.setColorIndex(3);
        if (ownFirst)
            s.streamEntity(&own);
        s.line(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
        if (!ownFirst)
            s.streamEntity(&own);
        KoDbObjectId block;
        ASSERT_EQ(fileIntoOwnBlock(s, block), Kova::eOk);
        s.popProperties();
        ASSERT_EQ(entitiesOf(block).size(), 2u);
        ASSERT_EQ(list.length(), 1);
        EXPECT_EQ(list[0]->layer(), L"A-WALL");
        EXPECT_EQ(list[0]->colorIndex(), 5);
        s.resetEntArrays();
    }
}

// A stream that filed before gives its object's graphics and reference, in a later round, what a
// new stream would: a layer hidden (which the setter refuses) or shown again since counts.
TEST_F(ExplodeStream, ALaterRoundGivesWhatANewStreamWouldWhateverTheLayerBecameSince)
{
    KoDbObjectId layer;
    ASSERT_EQ(Oxa::addNewLayer(L"A-SHOWN", db(), layer), Kova::eOk);
    OxaStreamProperties props;
    props.layer = L"A-SHOWN";
    props.color.setColorIndex(3);
    // The layer and colour of the line filed into the object's own block, and of its reference.
    struct Got {
        KoDbObjectId lineLayer, refLayer;
        int lineColor = -1, refColor = -1;
        bool operator==(const Got&) const = default;
    };
    const auto round = [&](OxaStreamObjExplode& s, OxaEntityPtrArray& list) {
        Got got;
        s.pushProperties(props);
        s.line(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
        KoDbObjectId block;
        EXPECT_EQ(fileIntoOwnBlock(s, block), Kova::eOk);
        s.popProperties();
        const auto ids = entitiesOf(block);
        if (ids.size() == 1 && list.length() == 1) {
            KoDbObjectPointer<KoDbEntity> line(ids[0], KoDb::kForRead);
            got.lineLayer = line->layerId();
            got.lineColor = line->colorIndex();
            got.refLayer = list[0]->layerId();
            got.refColor = list[0]->colorIndex();
        }
        s.resetEntArrays();
        return got;
    };
    const auto hide = [&](bool hidden) {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(layer, KoDb::kForWrite);
        ASSERT_EQ(rec.openStatus(), Kova::eOk);
        ASSERT_EQ(rec->setIsHidden(hidden), Kova::eOk);
    };
    OxaEntityPtrArray keptList(8, 8);
    OxaStreamObjExplode kept(db(), &keptList, nullptr);
    const Got shown = round(kept, keptList);
    EXPECT_EQ(shown.lineLayer, layer);
    EXPECT_EQ(shown.refLayer, layer);
    EXPECT_EQ(shown.lineColor, 3);
    for (const bool hidden : {true, false, true}) {
        hide(hidden);
        OxaEntityPtrArray freshList(8, 8);
        OxaStreamObjExplode fresh(db(), &freshList, nullptr);
        const Got expected = round(fresh, freshList);
        EXPECT_EQ(expected.lineLayer == layer, !hidden) << "hidden " << hidden;
        EXPECT_TRUE(round(kept, keptList) == expected) << "hidden " << hidden;
    }
}

// Inside a block reference an object sees the view as it lies in the block: each insert transform in
// force turns the view direction, whichever came before it in the same stream.
TEST_F(ExplodeStream, TheViewDirectionIsSeenThroughTheInsertTransformInForce)
{
    const double quarter = std::acos(0.0);
    struct Case {
        const char* what;
        KoGeMatrix3d xform;
        KoGeVector3d seen;
    };
    const Case cases[] = {
        {"none", KoGeMatrix3d::kIdentity, KoGeVector3d(0, 0, 1)},
        {"tipped a quarter about x", KoGeMatrix3d::rotation(quarter, KoGeVector3d::kXAxis), KoGeVector3d(0, 1, 0)},
        {"tipped a quarter about y", KoGeMatrix3d::rotation(quarter, KoGeVector3d::kYAxis), KoGeVector3d(-1, 0, 0)},
        {"moved and turned about z", KoGeMatrix3d::translation(KoGeVector3d(3, 4, 5)) *
                                         KoGeMatrix3d::rotation(quarter, KoGeVector3d::kZAxis),
         KoGeVector3d(0, 0, 1)},
        {"tipped about x again", KoGeMatrix3d::rotation(quarter, KoGeVector3d::kXAxis), KoGeVector3d(0, 1, 0)},
        {"upside down", KoGeMatrix3d::rotation(2 * quarter, KoGeVector3d::kXAxis), KoGeVector3d(0, 0, -1)},
    };
    OxaEntityPtrArray list(8, 8);
    OxaStreamObjExplode s(db(), &list, nullptr);
    s.pushViewDir(KoGeVector3d(0, 0, 1));
    for (const Case& c : cases) {
        s.pushInsertXform(c.xform);
        const KoGeVector3d seen = s.viewDir();
        EXPECT_NEAR(seen.x, c.seen.x, 1e-12) << c.what;
        EXPECT_NEAR(seen.y, c.seen.y, 1e-12) << c.what;
        EXPECT_NEAR(seen.z, c.seen.z, 1e-12) << c.what;
        s.popInsertXform();
    }
    const KoGeVector3d outside = s.viewDir();
    EXPECT_NEAR(outside.z, 1.0, 1e-12) << "with no insert transform left";
    s.popViewDir();
    EXPECT_TRUE(s.isBalanced());
}

// Graphics drawn one after another mostly share their properties: each still gets those in force
// when it was drawn, whatever changed between them, in every round of one stream.
TEST_F(ExplodeStream, EachPrimitiveTakesThePropertiesInForceWhenItWasDrawn)
{
    KoDbObjectId other;
    ASSERT_EQ(Oxa::addNewLayer(L"A-DOOR", db(), other), Kova::eOk);
    OxaStreamProperties base;
    base.layer = L"A-WALL";
    base.color.setColorIndex(5);
    OxaStreamProperties dashed = base;
    dashed.linetype = L"ByBlock";
    dashed.lineWeight = KoDb::kLnWt050;
    OxaStreamProperties green = base;
    green.color.setColorIndex(3);
    green.linetypeScale = 2.5;

    struct Made {
        const wchar_t* layer;
        int color;
        const wchar_t* linetype;
        double linetypeScale;
        KoDb::LineWeight weight;
    };
    const Made plain{L"A-WALL", 5, L"ByLayer", 1.0, KoDb::kLnWtByLayer};
    const Made red{L"A-WALL", 1, L"ByLayer", 1.0, KoDb::kLnWtByLayer};
    const Made door{L"A-DOOR", 5, L"ByLayer", 1.0, KoDb::kLnWtByLayer};
    const Made byBlock{L"A-WALL", 5, L"ByBlock", 1.0, KoDb::kLnWt050};
    const Made greenMade{L"A-WALL", 3, L"ByLayer", 2.5, KoDb::kLnWtByLayer};

    OxaEntityPtrArray list(8, 8);
    OxaStreamObjExplode s(db(), &list, nullptr);
    double x = 0;
    const auto line = [&] {
        s.line(KoGePoint3d(x, 0, 0), KoGePoint3d(x, 1, 0));
        x += 1;
    };
    const auto addAndCheck = [&](const std::vector<Made>& expected, const char* round) {
        std::vector<KoDbObjectId> ids;
        ASSERT_EQ(fileIntoNewBlock(s, ids), Kova::eOk) << round;
        ASSERT_EQ(ids.size(), expected.size()) << round;
        for (size_t i = 0; i < ids.size(); ++i) {
            KoDbObjectPointer<KoDbEntity> e(ids[i], KoDb::kForRead);
            const Made& m = expected[i];
            EXPECT_EQ(e->layer(), m.layer) << round << ", entity " << i;
            EXPECT_EQ(e->colorIndex(), m.color) << round << ", entity " << i;
            EXPECT_EQ(e->linetype(), m.linetype) << round << ", entity " << i;
            EXPECT_DOUBLE_EQ(e->linetypeScale(), m.linetypeScale) << round << ", entity " << i;
            EXPECT_EQ(e->lineWeight(), m.weight) << round << ", entity " << i;
        }
    };

    s.pushProperties(base);
    line();
    addAndCheck({plain}, "first round");

    // The next round, its properties unchanged since, starts afresh: a plain entity keeping its own
    // properties is recorded first.
    auto* own = new KoDbLine(KoGePoint3d(0, 5, 0), KoGePoint3d(1, 5, 0));
    own->setDatabaseDefaults(db());
    own->setLayer(other);
    own->setColorIndex(5);
    s.streamEntity(own);
    delete own;
    line();
    s.pushColor(1);
    line();
    s.popColor();
    addAndCheck({door, plain, red}, "second round");

    line();
    s.pushColor(1);
    line();
    s.popColor();
    line();
    s.pushLayer(other);
    line();
    s.popLayer();
    line();
    // Popped and pushed again at the same depth: other properties in the same place.
    s.popProperties();
    s.pushProperties(dashed);
    line();
    s.popProperties();
    s.pushProperties(green);
    line();
    s.popProperties();
    s.pushProperties(base);
    line();
    addAndCheck({plain, red, plain, door, plain, byBlock, greenMade, plain}, "third round");
    s.popProperties();
    EXPECT_TRUE(s.isBalanced());
}

// An explosion pushes the properties of each object it draws at the same depth, one object after
// another: each object's graphics take that object's properties, none of the one before.
TEST_F(ExplodeStream, EachObjectsGraphicsTakeItsOwnPropertiesWhateverTheObjectBeforeHad)
{
    KoDbObjectId wallLayer;
    ASSERT_EQ(Oxa::addNewLayer(L"A-GLAZ", db(), wallLayer), Kova::eOk);
    struct Object {
        const char* what;
        bool null;
        const wchar_t* layer;
        int color;
        bool byBlockLinetype;
        double linetypeScale;
        KoDb::LineWeight weight;
        bool redInTheMiddle;
    };
    const Object objects[] = {
        {"all its own", false, L"A-GLAZ", 3, true, 2.5, KoDb::kLnWt050, true},
        {"the drawing's defaults", false, L"0", 256, false, 1.0, KoDb::kLnWtByLayer, false},
        {"its own again", false, L"A-GLAZ", 3, true, 2.5, KoDb::kLnWt050, false},
        {"the same as the one before", false, L"A-GLAZ", 3, true, 2.5, KoDb::kLnWt050, true},
        {"a scale and a weight only", false, L"0", 256, false, 0.5, KoDb::kLnWt025, false},
        {"no entity", true, L"0", 256, false, 1.0, KoDb::kLnWtByLayer, false},
    };
    OxaEntityPtrArray list(8, 8);
    OxaStreamObjExplode s(db(), &list, nullptr);
    for (const Object& o : objects) {
        std::unique_ptr<KoDbLine> object;
        if (!o.null) {
            object = std::make_unique<KoDbLine>(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
            object->setDatabaseDefaults(db());
            object->setLayer(o.layer[0] == L'0' ? db()->layerZero() : wallLayer);
            object->setColorIndex(static_cast<std::uint16_t>(o.color));
            object->setLinetype(o.byBlockLinetype ? db()->byBlockLinetype() : db()->byLayerLinetype());
            object->setLinetypeScale(o.linetypeScale);
            object->setLineWeight(o.weight);
        }
        s.resetEntArrays();
        s.pushProperties(object.get());
        s.line(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
        if (o.redInTheMiddle) {
            s.pushColor(1);
            s.line(KoGePoint3d(0, 1, 0), KoGePoint3d(1, 1, 0));
            s.popColor();
        }
        s.line(KoGePoint3d(0, 2, 0), KoGePoint3d(1, 2, 0));
        std::vector<KoDbObjectId> ids;
        ASSERT_EQ(fileIntoNewBlock(s, ids), Kova::eOk) << o.what;
        s.popProperties();
        ASSERT_EQ(ids.size(), o.redInTheMiddle ? 3u : 2u) << o.what;
        for (size_t i = 0; i < ids.size(); ++i) {
            KoDbObjectPointer<KoDbEntity> e(ids[i], KoDb::kForRead);
            const bool red = o.redInTheMiddle && i == 1;
            EXPECT_EQ(e->layer(), o.layer) << o.what << ", entity " << i;
            EXPECT_EQ(e->colorIndex(), red ? 1 : o.color) << o.what << ", entity " << i;
            EXPECT_EQ(e->linetype(), o.byBlockLinetype ? L"ByBlock" : L"ByLayer") << o.what << ", entity " << i;
            EXPECT_DOUBLE_EQ(e->linetypeScale(), o.linetypeScale) << o.what << ", entity " << i;
            EXPECT_EQ(e->lineWeight(), o.weight) << o.what << ", entity " << i;
        }
    }
    EXPECT_TRUE(s.isBalanced());
}

// The list is its owner's to change before the entities are added: what it then holds is added, in
// its order, each recorded entity with the properties it was drawn with and any other with those in
// force.
TEST_F(ExplodeStream, WhatTheListHoldsWhenAddedIsAddedInItsOrder)
{
    OxaStreamProperties plain;
    plain.layer = L"A-WALL";
    plain.color.setColorIndex(5);
    struct Case {
        const char* what;
        // The list after the owner's change, by the x of each line's start: 0 and 1 were recorded
        // (1 in red), 7 is the owner's own.
        std::vector<int> list;
    };
    const Case cases[] = {
        {"as recorded", {0, 1}},
        {"turned round", {1, 0}},
        {"one taken out", {1}},
        {"one of the owner's after them", {0, 1, 7}},
        {"the owner's before them", {7, 0, 1}},
    };
    for (const Case& c : cases) {
        OxaEntityPtrArray list(8, 8);
        OxaStreamObjExplode s(db(), &list, nullptr);
        s.pushProperties(plain);
        s.line(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 1, 0));
        s.pushColor(1);
        s.line(KoGePoint3d(1, 0, 0), KoGePoint3d(1, 1, 0));
        s.popColor();
        ASSERT_EQ(list.length(), 2) << c.what;
        std::vector<KoDbEntity*> recorded{list[0], list[1]};
        std::unique_ptr<KoDbEntity> takenOut;
        list.setLogicalLength(0);
        for (int x : c.list)
            list.append(x == 7 ? new KoDbLine(KoGePoint3d(7, 0, 0), KoGePoint3d(7, 1, 0))
                               : recorded[static_cast<size_t>(x)]);
        for (int x : {0, 1})
            if (std::find(c.list.begin(), c.list.end(), x) == c.list.end())
                takenOut.reset(recorded[static_cast<size_t>(x)]);
        std::vector<KoDbObjectId> ids;
        ASSERT_EQ(fileIntoNewBlock(s, ids), Kova::eOk) << c.what;
        s.popProperties();
        EXPECT_EQ(list.length(), 0) << c.what;
        ASSERT_EQ(ids.size(), c.list.size()) << c.what;
        for (size_t i = 0; i < ids.size(); ++i) {
            KoDbObjectPointer<KoDbLine> line(ids[i], KoDb::kForRead);
            ASSERT_EQ(line.openStatus(), Kova::eOk) << c.what;
            EXPECT_DOUBLE_EQ(line->startPoint().x, c.list[i]) << c.what << ", entity " << i;
            EXPECT_EQ(line->layer(), L"A-WALL") << c.what << ", entity " << i;
            EXPECT_EQ(line->colorIndex(), c.list[i] == 1 ? 1 : 5) << c.what << ", entity " << i;
        }
    }
}

// Recorded entities of one set take its properties, and only those: one the list's owner changed
// before the add keeps what the set does not give (its visibility, its plot style), whichever of
// its neighbours were left as they were made.
TEST_F(ExplodeStream, ARecordedEntityChangedBeforeTheAddKeepsWhatItsSetDoesNotGive)
{
    OxaStreamProperties plain;
    plain.layer = L"A-WALL";
    plain.color.setColorIndex(5);
    enum Change { kNone, kHidden, kPlotStyle, kColour, kLayer };
    struct Case {
        const char* what;
        std::vector<Change> lines;
    };
    const Case cases[] = {
        {"all as made", {kNone, kNone, kNone}},
        {"hidden between", {kNone, kHidden, kNone}},
        {"a plot style first", {kPlotStyle, kNone, kNone}},
        {"coloured and on layer 0 last", {kNone, kColour, kLayer}},
        {"every change, then as made", {kHidden, kPlotStyle, kColour, kLayer, kNone}},
    };
    for (const Case& c : cases) {
        OxaEntityPtrArray list(8, 8);
        OxaStreamObjExplode s(db(), &list, nullptr);
        s.pushProperties(plain);
        for (size_t i = 0; i < c.lines.size(); ++i)
            s.line(KoGePoint3d(double(i), 0, 0), KoGePoint3d(double(i), 1, 0));
        ASSERT_EQ(list.length(), static_cast<int>(c.lines.size())) << c.what;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            KoDbEntity* e = list[static_cast<int>(i)];
            switch (c.lines[i]) {
            case kHidden:
                ASSERT_EQ(e->setVisibility(KoDb::kInvisible), Kova::eOk);
                break;
            case kPlotStyle:
                ASSERT_EQ(e->setPlotStyleName(L"Heavy"), Kova::eOk);
                break;
            case kColour:
                ASSERT_EQ(e->setColorIndex(1), Kova::eOk);
                break;
            case kLayer:
                ASSERT_EQ(e->setLayer(db()->layerZero()), Kova::eOk);
                break;
            case kNone:
                break;
            }
        }
        std::vector<KoDbObjectId> ids;
        ASSERT_EQ(fileIntoNewBlock(s, ids), Kova::eOk) << c.what;
        s.popProperties();
        ASSERT_EQ(ids.size(), c.lines.size()) << c.what;
        for (size_t i = 0; i < ids.size(); ++i) {
            KoDbObjectPointer<KoDbEntity> e(ids[i], KoDb::kForRead);
            EXPECT_EQ(e->layer(), L"A-WALL") << c.what << ", entity " << i;
            EXPECT_EQ(e->colorIndex(), 5) << c.what << ", entity " << i;
            EXPECT_EQ(e->linetype(), L"ByLayer") << c.what << ", entity " << i;
            EXPECT_EQ(e->visibility(), c.lines[i] == kHidden ? KoDb::kInvisible : KoDb::kVisible)
                << c.what << ", entity " << i;
            EXPECT_EQ(e->plotStyleName(), c.lines[i] == kPlotStyle ? L"Heavy" : L"") << c.what << ", entity " << i;
        }
    }
}

TEST_F(ExplodeStream, AcrossAWorkingCopyResultsGoToTheCopyOnItsOwnLayers)
{
    KoDbDatabase* copy = nullptr;
    ASSERT_EQ(db()->wblock(copy), Kova::eOk);
    std::unique_ptr<KoDbDatabase> owned(copy);
    OxaExportToMorvikMappings map;
    map.srcDatabase(db());
    map.dstDatabase(copy);
    ASSERT_TRUE(map.isInitialized(false));
    map.computeFinalMapping();
    const KoDbObjectId copiedWall = map.findDstId(wall);
    ASSERT_FALSE(copiedWall.isNull());
    EXPECT_EQ(copiedWall.database(), copy);
    KoDbObjectId back;
    ASSERT_TRUE(map.findSrcId(copiedWall, back));
    EXPECT_EQ(back, wall);

    OxaEntityPtrArray list(8, 8);
    OxaStreamObjExplode s(db(), &list, &map);
    streamInto(s, wall, KoGeVector3d::kZAxis);
    KoDbObjectId space = copy->modelSpaceId();
    KoDbObjectIdArray refs;
    KoDbDatabase* got = nullptr;
    ASSERT_EQ(s.addExplodedEntsToSpaceAndCollectBlockRefs(space, refs, got), Kova::eOk);
    EXPECT_EQ(got, copy);
    const KoDbObjectId copyLayer = Oxa::getLayerId(L"A-WALL", copy);
    ASSERT_FALSE(copyLayer.isNull());
    int plain = 0;
    for (KoDbObjectId id : entitiesOf(space)) {
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
        if (OxaDbEntity::cast(e.object()))
            continue;
        ++plain;
        EXPECT_EQ(e->layerId(), copyLayer);
    }
    EXPECT_GT(plain, 4);
    // The source is untouched.
    EXPECT_EQ(entitiesOf(db()->modelSpaceId()).size(), 1u);

    // Objects made after the mapping was completed have no counterpart.
    const KoDbObjectId late = add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0)));
    EXPECT_TRUE(map.findDstId(late).isNull());
}

TEST_F(ExplodeStream, GatheringSeesProductEntitiesAddedToTheTargetUntilStopped)
{
    OxaExportToMorvikMappings map;
    KoDbDatabase other(true, true);
    map.srcDatabase(&other);
    map.dstDatabase(db());
    KoDbObjectIdArray gathered;
    map.gatherClonedOxaEnts(&gathered);
    const KoDbObjectId col = add(new OxaDbColumn(KoGePoint3d(0, 0, 0), 0.4, 0.4, 3));
    add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0)));
    map.gatherClonedOxaEnts(nullptr);
    add(new OxaDbColumn(KoGePoint3d(2, 0, 0), 0.4, 0.4, 3));
    ASSERT_EQ(gathered.length(), 1);
    EXPECT_EQ(gathered[0], col);
}

} // namespace
