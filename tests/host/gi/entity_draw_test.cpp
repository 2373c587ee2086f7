/*
 * Checks what a KoGiRecorder records when entities and drawables draw, including entities drawn
 * from inside others. ScriptedEntity and TestDrawable run lambdas given by the test, the recorder
 * turns their geometry calls into a list of primitives, and the tests read traits, ids and depth
 * from that list. The second test also feeds arcs with unusual sweeps to the recorder and to
 * intersectWith.
 */
#include "TestDrawable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "kogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// An entity whose drawing the test gives.
class ScriptedEntity : public KoDbEntity {
public:
    // May stay empty: the entity then draws nothing and still returns true.
    std::function<bool(KoGiWorldDraw*)> draw;
    bool worldDraw(KoGiWorldDraw* wd) override { return draw ? draw(wd) : true; }
};

const KoGePoint3d kSeg[2] = {{0, 0, 0}, {1, 0, 0}};

TEST(GiRecorder, EntitiesDrawWithTheirOwnTraitsAndPath)
{
    KoDbDatabase db(true, true);
    auto* inner = new ScriptedEntity;
    auto* outer = new ScriptedEntity;
    ASSERT_EQ(inner->setColorIndex(3), Kova::eOk);
    ASSERT_EQ(inner->setLineWeight(KoDb::kLnWt030), Kova::eOk);
    ASSERT_EQ(outer->setColorIndex(1), Kova::eOk);
    KoDbObjectId innerId, outerId;
    ASSERT_EQ(db.addKoDbObject(innerId, inner), Kova::eOk);
    ASSERT_EQ(db.addKoDbObject(outerId, outer), Kova::eOk);

    KoArray<kohost::KoGsDrawableLink> seenInside;
    // The path is read during the draw, while both entities are being drawn; it is copied out for
    // the checks after the recording.
    inner->draw = [&](KoGiWorldDraw* wd) {
        wd->geometry().polyline(2, kSeg);
        EXPECT_TRUE(kogsGetDrawablePath(wd, seenInside));
        return true;
    };
    // Draws a segment on each side of the nested entity, so the recording shows the outer traits
    // both before the nested ones and restored after them.
    outer->draw = [&](KoGiWorldDraw* wd) {
        wd->geometry().polyline(2, kSeg);
        kohost::drawEntity(wd, inner);
        wd->geometry().polyline(2, kSeg);
        return true;
    };
    kohost::KoGiRecorder rec;
    rec.draw(outer);
    const auto& r = rec.recording();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].traits.color, 1);
    EXPECT_EQ(r[0].entityId, outerId);
    EXPECT_EQ(r[1].traits.color, 3);
    EXPECT_EQ(r[1].traits.lineWeight, KoDb::kLnWt030);
    EXPECT_EQ(r[1].traits.layerId, inner->layerId());
    EXPECT_EQ(r[1].depth, 1);
    EXPECT_EQ(r[1].entityId, outerId); // a pick of a nested part picks the outer entity
    EXPECT_EQ(r[2].traits, r[0].traits);
    ASSERT_EQ(seenInside.length(), 2);
    EXPECT_EQ(seenInside[0].id, outerId);
    EXPECT_EQ(seenInside[1].id, innerId);
    // An entity in the database is named by its id in the path, and the pointer stays null.
    EXPECT_EQ(seenInside[1].drawable, nullptr);

    // After a nested entity, the traits the drawable set come back.
    TestDrawable host;
    host.world = [&](KoGiWorldDraw* wd) {
        // The colour 5 must neither reach the nested entity, which has its own 3, nor be lost when
        // that entity is done.
        wd->subEntityTraits().setColor(5);
        kohost::drawEntity(wd, inner);
        EXPECT_EQ(wd->subEntityTraits().color(), 5);
        return true;
    };
    kohost::KoGiRecorder other;
    other.draw(&host);
    // The host draws no geometry of its own, so the one primitive is the nested entity's segment.
    ASSERT_EQ(other.recording().size(), 1u);
    EXPECT_EQ(other.recording()[0].traits.color, 3);
    EXPECT_FALSE(kohost::drawEntity(nullptr, inner));

    // A persistent drawable puts its id on what it draws.
    TestDrawable stand;
    stand.persistentId = outerId;
    stand.world = [](KoGiWorldDraw* wd) { return wd->geometry().polyline(2, kSeg), true; };
    // Drops the host's recording, so that the count below covers just this drawable.
    other.clear();
    other.draw(&stand);
    ASSERT_EQ(other.recording().size(), 1u);
    EXPECT_EQ(other.recording()[0].entityId, outerId);
    EXPECT_EQ(other.recording()[0].drawable, &stand);

    // Invisible entities draw nothing, nested or not.
    ASSERT_EQ(inner->setVisibility(KoDb::kInvisible), Kova::eOk);
    kohost::KoGiRecorder third;
    third.draw(inner);
    third.draw(outer);
    EXPECT_EQ(third.recording().size(), 2u); // the outer entity's own two segments

    inner->close();
    outer->close();
}

// An arc whose sweep is no number (a module's object read from a damaged drawing draws one) shows
// nothing and crosses nothing; one of an infinite sweep is the whole circle.
TEST(GiRecorder, ArcsOfNoNumberDrawNothingAndCrossNothing)
{
    KoDbDatabase db(true, true);
    auto* cross = new ScriptedEntity;
    const KoGePoint3d vertical[2] = {{0.5, -2, 0}, {0.5, 2, 0}};
    cross->draw = [&](KoGiWorldDraw* wd) { return wd->geometry().polyline(2, vertical), true; };
    KoDbObjectId crossId;
    ASSERT_EQ(db.addKoDbObject(crossId, cross), Kova::eOk);
    // Each entity draws the arc and then kSeg. The vertical line at x = 0.5 crosses kSeg once and
    // the unit circle twice, at y of about 0.866 and -0.866: 3 crossings with the whole circle, 1
    // when the arc shows nothing.
    const struct {
        double sweep;
        std::size_t primitives, crossings;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 1, 1},
        {std::numeric_limits<double>::infinity(), 2, 3},
        {-std::numeric_limits<double>::infinity(), 2, 3},
    };
    for (const auto& c : cases) {
        auto* e = new ScriptedEntity;
        e->draw = [&](KoGiWorldDraw* wd) {
            // The arc comes before the segment, so the segment being recorded also shows that a
            // bad sweep does not stop the rest of the drawing.
            wd->geometry().circularArc(KoGePoint3d(), 1.0, KoGeVector3d::kZAxis, KoGeVector3d::kXAxis, c.sweep);
            return wd->geometry().polyline(2, kSeg), true;
        };
        KoDbObjectId id;
        ASSERT_EQ(db.addKoDbObject(id, e), Kova::eOk);
        kohost::KoGiRecorder rec;
        rec.draw(e);
        EXPECT_EQ(rec.recording().size(), c.primitives) << c.sweep;
        KoGePoint3dArray points;
        ASSERT_EQ(e->intersectWith(cross, KoDb::kOnBothOperands, points), Kova::eOk) << c.sweep;
        EXPECT_EQ(static_cast<std::size_t>(points.length()), c.crossings) << c.sweep;
        // A count alone would not notice a crossing whose coordinates are NaN.
        for (const KoGePoint3d& p : points)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.sweep;
        e->close();
    }
    cross->close();
}

} // namespace
