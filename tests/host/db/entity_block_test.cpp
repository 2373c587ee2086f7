// Block references with their attributes, in a database.
#include "KoHost.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbExtents.h"
#include "db/KoDbIndexFilterManager.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbSpatialFilter.h"
#include "db/entities/KoDbAttribute.h"
#include "db/entities/KoDbAttributeDefinition.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbEllipse.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbSequenceEnd.h"
#include "db/entities/KoDbText.h"
#include "gi/KoGiRecorder.h"

#include "entity_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

using namespace entitytest;

// A drawing with a block "DOOR" (base point 1,0): a line 1,0 - 3,0, a
// circle at 2,1 radius 0.5, a constant attribute definition and one the
// references fill in.
class BlockFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        kohost::KoHost::reset();
        db = std::make_unique<KoDbDatabase>();
        KoDbObjectPointer<KoDbBlockTable> bt(db->blockTableId(), KoDb::kForWrite);
        ASSERT_EQ(bt.openStatus(), Kova::eOk);
        auto* btr = new KoDbBlockTableRecord();
        btr->setName(L"DOOR");
        btr->setOrigin(KoGePoint3d(1, 0, 0));
        ASSERT_EQ(bt->add(blockId, btr), Kova::eOk);
        append(btr, new KoDbLine(KoGePoint3d(1, 0, 0), KoGePoint3d(3, 0, 0)));
        append(btr, new KoDbCircle(KoGePoint3d(2, 1, 0), KoGeVector3d(0, 0, 1), 0.5));
        auto* fixed = new KoDbAttributeDefinition(KoGePoint3d(1, 2, 0), L"WOOD", L"MATERIAL", L"");
        fixed->setConstant(true);
        append(btr, fixed);
        def = new KoDbAttributeDefinition(KoGePoint3d(1, -1, 0), L"D1", L"MARK", L"Door mark?", 0.5);
        append(btr, def);
        btr->close();
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
        ASSERT_EQ(ms.openStatus(), Kova::eOk);
        // Placed at 10,10, turned a quarter, twice as large.
        auto* ref = new KoDbBlockReference(KoGePoint3d(10, 10, 0), blockId);
        ref->setRotation(kPi / 2);
        ref->setScaleFactors(KoGeScale3d(2, 2, 2));
        ASSERT_EQ(ms->appendKoDbEntity(refId, ref), Kova::eOk);
        auto* att = new KoDbAttribute();
        ASSERT_EQ(att->setAttributeFromBlock(definition(), ref->blockTransform()), Kova::eOk);
        att->setTextString(L"D17");
        ASSERT_EQ(ref->appendAttribute(attId, att), Kova::eOk);
        att->close();
        ref->close();
    }

    void append(KoDbBlockTableRecord* btr, KoDbEntity* e)
    {
        KoDbObjectId id;
        ASSERT_EQ(btr->appendKoDbEntity(id, e), Kova::eOk);
        if (e == def)
            defId = id;
        e->close();
    }

    const KoDbAttributeDefinition* definition()
    {
        defOpen = std::make_unique<KoDbObjectPointer<KoDbAttributeDefinition>>(defId, KoDb::kForRead);
        return defOpen->object();
    }

    std::unique_ptr<KoDbDatabase> db;
    KoDbObjectId blockId, refId, attId, defId;
    KoDbAttributeDefinition* def = nullptr;
    std::unique_ptr<KoDbObjectPointer<KoDbAttributeDefinition>> defOpen;
};

TEST_F(BlockFixture, BlockTransformMapsTheBasePointToThePosition)
{
    defOpen.reset();
    KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForRead);
    ASSERT_EQ(ref.openStatus(), Kova::eOk);
    KoGeMatrix3d xf = ref->blockTransform();
    expectNear(xf * KoGePoint3d(1, 0, 0), {10, 10, 0});
    // The line's far end, 2 to the right of the base, lands 4 up.
    expectNear(xf * KoGePoint3d(3, 0, 0), {10, 14, 0});
    KoGeMatrix3d ecs = ref->ecs();
    expectNear(ecs * KoGePoint3d(1, 0, 0), {10, 11, 0});
}

// Whether a reference can take a matrix is answered without a reference, as taking it would
// answer: axes at right angles (scaled, turned, mirrored, moved) it can; sheared, squashed flat or
// of no length it cannot.
TEST(BlockTransform, CanTakeAnswersAsTakingDoes)
{
    const auto with = [](KoGeMatrix3d m, unsigned row, unsigned col, double v) {
        m(row, col) = v;
        return m;
    };
    const KoGeMatrix3d turned = KoGeMatrix3d::rotation(0.7, KoGeVector3d(1, 2, 3).normal()) *
                                KoGeMatrix3d::translation(KoGeVector3d(5, -4, 2));
    const struct {
        const char* name;
        KoGeMatrix3d m;
        bool takes;
    } cases[] = {
        {"identity", KoGeMatrix3d::kIdentity, true},
        {"turned and moved", turned, true},
        {"scaled", KoGeMatrix3d::scaling(2.5) * turned, true},
        {"stretched along one axis", with(KoGeMatrix3d::kIdentity, 1, 1, 3), true},
        {"mirrored", KoGeMatrix3d::mirroring(KoGePoint3d(1, 1, 1)), true},
        {"sheared", with(KoGeMatrix3d::kIdentity, 0, 1, 0.5), false},
        {"slightly sheared", with(turned, 0, 1, turned(0, 1) + 1e-6), false},
        {"flat", with(KoGeMatrix3d::kIdentity, 2, 2, 0), false},
        {"an axis of no length", with(with(KoGeMatrix3d::kIdentity, 0, 0, 0), 1, 0, 1e-13), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KoDbBlockReference ref;
        EXPECT_EQ(ref.setBlockTransform(c.m) == Kova::eOk, c.takes);
        EXPECT_EQ(KoDbBlockReference::canTakeBlockTransform(c.m), c.takes);
    }
}

// A reference's axes follow the arbitrary-axis rule for its normal; the plan's own normal takes
// the world axes, a normal a hair off it axes a hair off them, and the flipped one mirrors x.
TEST_F(BlockFixture, AReferencesAxesFollowItsNormalHoweverNearThePlan)
{
    struct Case {
        KoGeVector3d normal;
        KoGePoint3d x, y; // where the reference's x and y axes end
    };
    const double e = 1e-9;
    for (const Case& c : {Case{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, Case{{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                          Case{{e, 0, 1}, {1, 0, -e}, {0, 1, 0}}, Case{{0, e, 1}, {1, 0, 0}, {0, 1, -e}}}) {
        KoDbBlockReference ref;
        ASSERT_EQ(ref.setNormal(c.normal), Kova::eOk);
        const KoGeMatrix3d ecs = ref.ecs();
        for (const auto& [axis, want] : {std::pair{KoGePoint3d(1, 0, 0), c.x}, std::pair{KoGePoint3d(0, 1, 0), c.y}}) {
            const KoGePoint3d got = ecs * axis;
            EXPECT_NEAR(got.x, want.x, 1e-15) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
            EXPECT_NEAR(got.y, want.y, 1e-15) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
            // A tilt of a billionth stays: it is not rounded to the plan.
            EXPECT_NEAR(got.z, want.z, 1e-18) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
        }
    }
}

TEST_F(BlockFixture, AttributeIsPlacedFromItsDefinitionAndOwnedByTheReference)
{
    defOpen.reset();
    KoDbObjectPointer<KoDbAttribute> att(attId, KoDb::kForRead);
    ASSERT_EQ(att.openStatus(), Kova::eOk);
    EXPECT_EQ(att->tag(), L"MARK");
    EXPECT_EQ(att->textString(), L"D17");
    EXPECT_EQ(att->ownerId(), refId);
    // Definition at 1,-1 in the block: one below the base, so 2 to the
    // right of the position after the quarter turn and doubling.
    expectNear(att->position(), {12, 10, 0});
    EXPECT_NEAR(att->rotation(), kPi / 2, 1e-12);
    EXPECT_NEAR(att->height(), 1.0, 1e-12);

    KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForRead);
    std::unique_ptr<KoDbObjectIterator> it(ref->attributeIterator());
    ASSERT_FALSE(it->done());
    EXPECT_EQ(it->objectId(), attId);
    it->step();
    EXPECT_TRUE(it->done());
    // The chain ends in a sequence end owned by the reference.
    KoDbObjectPointer<KoDbSequenceEnd> end(ref->sequenceEndId(), KoDb::kForRead);
    ASSERT_EQ(end.openStatus(), Kova::eOk);
    EXPECT_EQ(end->ownerId(), refId);
    std::vector<KoDbObjectId> chain;
    ASSERT_TRUE(kohost::ownedChain(ref.object(), chain));
    EXPECT_EQ(chain, (std::vector<KoDbObjectId>{attId, ref->sequenceEndId()}));
    KoDbLine plain;
    EXPECT_FALSE(kohost::ownedChain(&plain, chain));
    EXPECT_TRUE(chain.empty());
}

TEST_F(BlockFixture, MovingTheReferenceMovesItsAttributes)
{
    defOpen.reset();
    {
        KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForWrite);
        ASSERT_EQ(ref->transformBy(KoGeMatrix3d::translation(KoGeVector3d(5, 0, 0))), Kova::eOk);
        expectNear(ref->position(), {15, 10, 0});
    }
    KoDbObjectPointer<KoDbAttribute> att(attId, KoDb::kForRead);
    expectNear(att->position(), {17, 10, 0});
}

// Whatever the reference's orientation, scale or normal, a move and a turn carry the block's points
// and the attribute exactly where the transform takes them.
TEST_F(BlockFixture, TransformsCarryTheBlockAndItsAttributeWhateverTheReferencesOrientation)
{
    defOpen.reset();
    const KoGeMatrix3d mirror = KoGeMatrix3d::mirroring(KoGePlane(KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0)));
    const KoGeMatrix3d tilt = KoGeMatrix3d::rotation(0.7, KoGeVector3d(1, 1, 0), KoGePoint3d(2, 0, 1));
    const struct {
        const char* name;
        KoGeMatrix3d setup;
    } references[] = {{"as placed", KoGeMatrix3d()}, {"mirrored", mirror}, {"tilted", tilt}};
    const struct {
        const char* name;
        KoGeMatrix3d xf;
    } transforms[] = {{"move", KoGeMatrix3d::translation(KoGeVector3d(5, 0, 0))},
                      {"move up and back", KoGeMatrix3d::translation(KoGeVector3d(-1.5, 2, 3))},
                      {"turn", KoGeMatrix3d::rotation(kPi / 3, KoGeVector3d(0, 0, 1), KoGePoint3d(4, -2, 0))}};
    const KoGePoint3d blockPoints[] = {KoGePoint3d(1, 0, 0), KoGePoint3d(3, 0, 0), KoGePoint3d(2, 1, 0)};
    for (const auto& r : references)
        for (const auto& t : transforms) {
            SCOPED_TRACE(std::string(r.name) + ", " + t.name);
            KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForWrite);
            ASSERT_EQ(ref.openStatus(), Kova::eOk);
            ASSERT_EQ(ref->transformBy(r.setup), Kova::eOk);
            const KoGeMatrix3d before = ref->blockTransform();
            KoGePoint3d attBefore;
            {
                KoDbObjectPointer<KoDbAttribute> att(attId, KoDb::kForRead);
                attBefore = att->position();
            }
            ASSERT_EQ(ref->transformBy(t.xf), Kova::eOk);
            const KoGeMatrix3d after = ref->blockTransform();
            for (const KoGePoint3d& p : blockPoints)
                expectNear(after * p, t.xf * (before * p));
            expectNear(ref->position(), t.xf * (before * KoGePoint3d(1, 0, 0)));
            {
                KoDbObjectPointer<KoDbAttribute> att(attId, KoDb::kForRead);
                expectNear(att->position(), t.xf * attBefore);
            }
            // Back where the fixture placed it, for the next case.
            ASSERT_EQ(ref->transformBy(t.xf.inverse()), Kova::eOk);
            ASSERT_EQ(ref->transformBy(r.setup.inverse()), Kova::eOk);
        }
}

TEST_F(BlockFixture, MirroringKeepsTheGeometry)
{
    defOpen.reset();
    KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForWrite);
    KoGeMatrix3d before = ref->blockTransform();
    KoGeMatrix3d mirror = KoGeMatrix3d::mirroring(KoGePlane(KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0)));
    ASSERT_EQ(ref->transformBy(mirror), Kova::eOk);
    KoGeMatrix3d after = ref->blockTransform();
    for (KoGePoint3d p : {KoGePoint3d(1, 0, 0), KoGePoint3d(3, 0, 0), KoGePoint3d(2, 1, 0)})
        expectNear(after * p, mirror * (before * p));
    // A shear cannot be held by position, rotation and scale.
    KoGeMatrix3d shear;
    shear(0, 1) = 1;
    EXPECT_EQ(ref->transformBy(shear), Kova::eCannotScaleNonUniformly);
}

TEST_F(BlockFixture, ExtentsCoverBlockAndAttributes)
{
    defOpen.reset();
    KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForRead);
    KoDbExtents ext;
    ASSERT_EQ(ref->getGeomExtents(ext), Kova::eOk);
    // Line x 10, y 10..14; circle x 7..9; the constant definition's value
    // "WOOD" turned upright at 6,10 (height 2: x 4..6, y 10..14.8); the
    // attribute "D17" at 12,10 (height 1: x 11..12). The other definition
    // gives way to the attribute.
    expectNear(ext.minPoint(), {4, 10, 0});
    expectNear(ext.maxPoint(), {12, 14.8, 0});
}

TEST_F(BlockFixture, DrawsTheBlockThroughItsTransformAndTheAttributeValues)
{
    defOpen.reset();
    KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForRead);
    kohost::KoGiRecorder rec;
    rec.draw(ref.object());
    EXPECT_EQ(rec.transformDepth(), 0);
    std::vector<std::wstring> texts;
    bool line = false, circle = false;
    for (const kohost::KoGiPrimitive& p : rec.recording()) {
        EXPECT_EQ(p.entityId, refId); // a pick of any part picks the reference
        if (p.kind == kohost::KoGiPrimitiveKind::Text)
            texts.push_back(p.text.string);
        if (p.kind == kohost::KoGiPrimitiveKind::Polyline && p.points.size() == 2) {
            line = true;
            expectNear(p.points[0], {10, 10, 0});
            expectNear(p.points[1], {10, 14, 0});
        }
        if (p.kind == kohost::KoGiPrimitiveKind::Arc) {
            circle = true;
            expectNear(p.arc.center(), {8, 12, 0});
            EXPECT_NEAR(p.arc.radius(), 1, 1e-12);
        }
    }
    EXPECT_TRUE(line);
    EXPECT_TRUE(circle);
    // The constant definition shows its value; the other one gives way to
    // the reference's attribute.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"WOOD", L"D17"}));
}

TEST_F(BlockFixture, ExplodeGivesTransformedEntitiesAndAttributeTexts)
{
    defOpen.reset();
    KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForRead);
    KoRxObjectArray parts;
    ASSERT_EQ(ref->explode(parts), Kova::eOk);
    int lines = 0, circles = 0, texts = 0, defs = 0;
    for (KoRxObject* o : parts) {
        if (auto* l = KoDbLine::cast(o)) {
            ++lines;
            expectNear(l->startPoint(), {10, 10, 0});
            expectNear(l->endPoint(), {10, 14, 0});
        } else if (auto* c = KoDbCircle::cast(o)) {
            ++circles;
            expectNear(c->center(), {8, 12, 0});
            EXPECT_NEAR(c->radius(), 1, 1e-12);
        } else if (auto* d = KoDbAttributeDefinition::cast(o)) {
            ++defs;
            EXPECT_TRUE(d->isConstant());
        } else if (auto* t = KoDbText::cast(o)) {
            ++texts;
            EXPECT_EQ(t->textString(), L"D17");
            EXPECT_TRUE(KoDbAttribute::cast(o) == nullptr);
        }
        EXPECT_TRUE(KoDbEntity::cast(o)->database() == nullptr);
        delete o;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(circles, 1);
    EXPECT_EQ(defs, 1);
    EXPECT_EQ(texts, 1);
}

// An array's extents are those of all its copies, found without making each copy: one of the
// largest an array holds (a thousand million copies) answers at once.
TEST_F(BlockFixture, ArrayExtentsCoverEveryCopyWithoutMakingThem)
{
    defOpen.reset();
    KoDbObjectId grid;
    {
        KoDbObjectPointer<KoDbBlockTable> bt(db->blockTableId(), KoDb::kForWrite);
        auto* btr = new KoDbBlockTableRecord();
        btr->setName(L"GRID");
        ASSERT_EQ(bt->add(grid, btr), Kova::eOk);
        append(btr, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
        append(btr, new KoDbCircle(KoGePoint3d(2, 1, 0), KoGeVector3d(0, 0, 1), 0.5));
        btr->close();
    }
    auto add = [&](KoDbMInsertBlock* m) {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(ms->appendKoDbEntity(id, m), Kova::eOk);
        m->close();
        return id;
    };
    auto* turned = new KoDbMInsertBlock(KoGePoint3d(3, -2, 0), grid, 3, 4, 5, -7);
    turned->setRotation(kPi / 6);
    turned->setScaleFactors(KoGeScale3d(2, 2, 2));
    const KoDbObjectId turnedId = add(turned);
    const KoDbObjectId hugeId = add(new KoDbMInsertBlock(KoGePoint3d(), grid, 32767, 32767, 1, 1));

    KoDbObjectPointer<KoDbMInsertBlock> m(turnedId, KoDb::kForRead);
    KoDbExtents ext, copies;
    ASSERT_EQ(m->getGeomExtents(ext), Kova::eOk);
    // Each copy as a reference of its own: the spacing runs along the turned axes, unscaled.
    const KoGeVector3d across(std::cos(kPi / 6), std::sin(kPi / 6), 0), up(-across.y, across.x, 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            KoDbBlockReference one(KoGePoint3d(3, -2, 0) + across * (5.0 * c) + up * (-7.0 * r), grid);
            one.setRotation(kPi / 6);
            one.setScaleFactors(KoGeScale3d(2, 2, 2));
            KoDbExtents e;
            ASSERT_EQ(one.getGeomExtents(e), Kova::eOk);
            copies.addExt(e);
        }
    expectNear(ext.minPoint(), copies.minPoint());
    expectNear(ext.maxPoint(), copies.maxPoint());
    kohost::KoGiRecorder rec;
    rec.draw(m.object());
    int lines = 0;
    for (const kohost::KoGiPrimitive& p : rec.recording())
        lines += p.kind == kohost::KoGiPrimitiveKind::Polyline ? 1 : 0;
    EXPECT_EQ(lines, 12);

    KoDbObjectPointer<KoDbMInsertBlock> huge(hugeId, KoDb::kForRead);
    KoDbExtents all;
    ASSERT_EQ(huge->getGeomExtents(all), Kova::eOk);
    expectNear(all.minPoint(), {0, 0, 0});
    expectNear(all.maxPoint(), {32766 + 2.5, 32766 + 1.5, 0});
}

TEST_F(BlockFixture, StretchedCircleExplodesIntoAnEllipse)
{
    defOpen.reset();
    KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForWrite);
    ref->setRotation(0);
    ref->setScaleFactors(KoGeScale3d(2, 1, 1));
    KoRxObjectArray parts;
    ASSERT_EQ(ref->explode(parts), Kova::eOk);
    bool sawEllipse = false;
    for (KoRxObject* o : parts) {
        EXPECT_FALSE(KoDbCircle::cast(o));
        sawEllipse = sawEllipse || KoDbEllipse::cast(o);
        delete o;
    }
    EXPECT_TRUE(sawEllipse);
}

TEST_F(BlockFixture, ErasingTheReferenceErasesItsAttributes)
{
    defOpen.reset();
    KoDbObjectId endId;
    {
        KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForWrite);
        endId = ref->sequenceEndId();
        ASSERT_EQ(ref->erase(), Kova::eOk);
    }
    EXPECT_TRUE(attId.isErased());
    EXPECT_TRUE(endId.isErased());
    {
        KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForWrite, true);
        ASSERT_EQ(ref->erase(false), Kova::eOk);
    }
    EXPECT_FALSE(attId.isErased());
}

// Each property setter with "apply to sub-entities" reaches the attribute and the sequence end,
// and without it leaves them alone.
TEST_F(BlockFixture, PropertySettersReachTheAttributesOnlyWhenAskedTo)
{
    defOpen.reset();
    KoDbObjectId walls;
    {
        KoDbObjectPointer<KoDbLayerTable> t(db->layerTableId(), KoDb::kForWrite);
        auto* rec = new KoDbLayerTableRecord();
        rec->setName(L"WALLS");
        ASSERT_EQ(t->add(walls, rec), Kova::eOk);
        rec->close();
    }
    const KoDbObjectId byBlock = db->byBlockLinetype();
    struct Case {
        const char* name;
        std::function<Kova::ErrorStatus(KoDbEntity&, bool)> set;
        std::function<std::wstring(const KoDbEntity&)> get;
    };
    const Case cases[] = {
        {"layer", [&](KoDbEntity& e, bool sub) { return e.setLayer(walls, sub); },
         [](const KoDbEntity& e) { return e.layer(); }},
        {"colour", [](KoDbEntity& e, bool sub) { return e.setColorIndex(5, sub); },
         [](const KoDbEntity& e) { return std::to_wstring(e.colorIndex()); }},
        {"linetype", [&](KoDbEntity& e, bool sub) { return e.setLinetype(byBlock, sub); },
         [](const KoDbEntity& e) { return e.linetype(); }},
        {"linetype scale", [](KoDbEntity& e, bool sub) { return e.setLinetypeScale(3, sub); },
         [](const KoDbEntity& e) { return std::to_wstring(e.linetypeScale()); }},
        {"lineweight", [](KoDbEntity& e, bool sub) { return e.setLineWeight(KoDb::kLnWt050, sub); },
         [](const KoDbEntity& e) { return std::to_wstring(int(e.lineWeight())); }},
        {"visibility", [](KoDbEntity& e, bool sub) { return e.setVisibility(KoDb::kInvisible, sub); },
         [](const KoDbEntity& e) { return std::to_wstring(int(e.visibility())); }},
        {"plot style", [](KoDbEntity& e, bool sub) { return e.setPlotStyleName(L"Heavy", sub); },
         [](const KoDbEntity& e) { return e.plotStyleName(); }},
    };
    KoDbObjectId endId;
    {
        KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForRead);
        endId = ref->sequenceEndId();
    }
    ASSERT_FALSE(endId.isNull());
    const auto get = [](const Case& c, KoDbObjectId id) {
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
        return c.get(*e.object());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring before = get(c, attId), endBefore = get(c, endId);
        {
            KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForWrite);
            ASSERT_EQ(c.set(*ref.object(), false), Kova::eOk);
        }
        EXPECT_NE(get(c, refId), before);
        EXPECT_EQ(get(c, attId), before);
        EXPECT_EQ(get(c, endId), endBefore);
        {
            KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForWrite);
            ASSERT_EQ(c.set(*ref.object(), true), Kova::eOk);
        }
        EXPECT_EQ(get(c, attId), get(c, refId));
        EXPECT_EQ(get(c, endId), get(c, refId));
    }
}

TEST_F(BlockFixture, PlainCopyOwnsCopiesOfTheAttributes)
{
    defOpen.reset();
    KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForRead);
    std::unique_ptr<KoDbBlockReference> copy(KoDbBlockReference::cast(ref->clone()));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->position().isEqualTo(ref->position()));
    EXPECT_EQ(copy->rotation(), ref->rotation());
    EXPECT_EQ(copy->blockTableRecord(), blockId);
    ref.close();
    KoDbObjectId copyId;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
        ASSERT_EQ(ms->appendKoDbEntity(copyId, copy.get()), Kova::eOk);
    }
    KoDbBlockReference* placed = copy.release();
    KoDbObjectIdArray ids = placed->attributeIds();
    ASSERT_EQ(ids.length(), 1);
    EXPECT_NE(ids[0], attId);
    placed->erase();
    placed->close();
    // Erasing the copy leaves the original's attribute alone.
    EXPECT_TRUE(ids[0].isErased());
    EXPECT_FALSE(attId.isErased());
}

TEST_F(BlockFixture, AttributesComeBackFromADrawingFile)
{
    defOpen.reset();
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / "entity_block_attributes.dwg";
    ASSERT_EQ(db->saveAs(file.wstring().c_str()), Kova::eOk);
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(file.wstring().c_str()), Kova::eOk);
    std::filesystem::remove(file);
    KoDbObjectId ref2;
    ASSERT_EQ(back.getObjectId(ref2, false, refId.handle()), Kova::eOk);
    KoDbObjectPointer<KoDbBlockReference> ref(ref2, KoDb::kForRead);
    ASSERT_EQ(ref.openStatus(), Kova::eOk);
    KoDbObjectIdArray ids = ref->attributeIds();
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0].database(), &back);
    KoDbObjectPointer<KoDbAttribute> att(ids[0], KoDb::kForRead);
    ASSERT_EQ(att.openStatus(), Kova::eOk);
    EXPECT_EQ(att->textString(), L"D17");
    EXPECT_EQ(att->ownerId(), ref2);
    KoDbObjectPointer<KoDbSequenceEnd> end(ref->sequenceEndId(), KoDb::kForRead);
    EXPECT_EQ(end.openStatus(), Kova::eOk);
    // The block it names is the read drawing's own.
    KoDbObjectPointer<KoDbBlockTableRecord> btr(ref->blockTableRecord(), KoDb::kForRead);
    ASSERT_EQ(btr.openStatus(), Kova::eOk);
    EXPECT_EQ(btr->name(), L"DOOR");
    EXPECT_EQ(btr->database(), &back);
}

TEST_F(BlockFixture, AttributesWaitForAReferenceOutsideTheDatabase)
{
    auto* ref = new KoDbBlockReference(KoGePoint3d(0, 0, 0), blockId);
    auto* att = new KoDbAttribute();
    att->setAttributeFromBlock(definition(), ref->blockTransform());
    defOpen.reset();
    KoDbObjectId notYet;
    ASSERT_EQ(ref->appendAttribute(notYet, att), Kova::eOk);
    EXPECT_TRUE(notYet.isNull());
    KoDbObjectId id;
    KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
    ASSERT_EQ(ms->appendKoDbEntity(id, ref), Kova::eOk);
    KoDbObjectIdArray ids = ref->attributeIds();
    ASSERT_EQ(ids.length(), 1);
    ref->close();
    KoDbObjectPointer<KoDbAttribute> back(ids[0], KoDb::kForRead);
    ASSERT_EQ(back.openStatus(), Kova::eOk);
    EXPECT_EQ(back->ownerId(), id);
    expectNear(back->position(), {0, -1, 0}); // 1,-1 less the base point
}

} // namespace

namespace {

TEST_F(BlockFixture, ClipBoundariesTravelWithTheReferenceAndItsCopies)
{
    defOpen.reset();
    KoDbFilter* none = nullptr;
    {
        KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForRead);
        EXPECT_EQ(KoDbIndexFilterManager::getFilter(ref.object(), KoDbSpatialFilter::desc(), KoDb::kForRead, none),
                  Kova::eKeyNotFound);
    }
    auto* clip = new KoDbSpatialFilter();
    EXPECT_EQ(clip->setDefinition({KoGePoint2d(0, 0)}, KoGeVector3d::kZAxis, 0, 0, 0, true), Kova::eInvalidInput);
    const std::vector<KoGePoint2d> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    ASSERT_EQ(clip->setDefinition(square, KoGeVector3d(0, 0, 2), 1.5, 3, -3, true), Kova::eOk);
    {
        KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForWrite);
        ASSERT_EQ(KoDbIndexFilterManager::addFilter(ref.object(), clip), Kova::eOk);
        clip->close();
    }
    // A copy of the old reference's filter goes onto a new reference, as a split block's copy needs.
    KoDbObjectId copyId;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
        auto* copyRef = new KoDbBlockReference(KoGePoint3d(0, 0, 0), blockId);
        ASSERT_EQ(ms->appendKoDbEntity(copyId, copyRef), Kova::eOk);
        KoDbObjectPointer<KoDbBlockReference> old(refId, KoDb::kForRead);
        KoDbFilter* filter = nullptr;
        ASSERT_EQ(KoDbIndexFilterManager::getFilter(old.object(), KoDbSpatialFilter::desc(), KoDb::kForRead, filter),
                  Kova::eOk);
        auto* copy = KoDbFilter::cast(filter->clone());
        filter->close();
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(KoDbIndexFilterManager::addFilter(copyRef, copy), Kova::eOk);
        copy->close();
        copyRef->close();
    }
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "entity_block_clip.dwg";
    ASSERT_EQ(db->saveAs(file.wstring().c_str()), Kova::eOk);
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(file.wstring().c_str()), Kova::eOk);
    std::filesystem::remove(file);
    for (const KoDbObjectId& id : {refId, copyId}) {
        KoDbObjectId inBack;
        ASSERT_EQ(back.getObjectId(inBack, false, id.handle()), Kova::eOk);
        KoDbObjectPointer<KoDbBlockReference> ref(inBack, KoDb::kForRead);
        KoDbFilter* filter = nullptr;
        ASSERT_EQ(KoDbIndexFilterManager::getFilter(ref.object(), KoDbSpatialFilter::desc(), KoDb::kForRead, filter),
                  Kova::eOk);
        const auto* spatial = KoDbSpatialFilter::cast(filter);
        ASSERT_NE(spatial, nullptr);
        EXPECT_EQ(spatial->boundary(), square);
        EXPECT_TRUE(spatial->normal().isEqualTo(KoGeVector3d::kZAxis));
        EXPECT_EQ(spatial->elevation(), 1.5);
        EXPECT_EQ(spatial->frontClip(), 3);
        EXPECT_EQ(spatial->backClip(), -3);
        filter->close();
    }
    // A second filter of the class replaces the first.
    KoDbObjectPointer<KoDbBlockReference> ref(refId, KoDb::kForWrite);
    KoDbFilter* first = nullptr;
    ASSERT_EQ(KoDbIndexFilterManager::getFilter(ref.object(), KoDbSpatialFilter::desc(), KoDb::kForRead, first), Kova::eOk);
    const KoDbObjectId firstId = first->objectId();
    first->close();
    auto* other = new KoDbSpatialFilter();
    ASSERT_EQ(other->setDefinition({{0, 0}, {1, 1}}, KoGeVector3d::kZAxis, 0, 0, 0, false), Kova::eOk);
    ASSERT_EQ(KoDbIndexFilterManager::addFilter(ref.object(), other), Kova::eOk);
    other->close();
    EXPECT_TRUE(firstId.isErased());
}

} // namespace
