// Node-string grip dimensions: one dimension per gap in the hot list, the hover display of gaps
// and overall length, and the orientation and measurement direction they share.
#include "NodeStringSession.h"

#include "EditDimensions/OxaEditDimensionLength.h"
#include "EditDimensions/OxaGripDimensionsGridLengthString.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"

#include <memory>
#include <vector>

namespace {

// Nodes lie on x with whole-number positions, offsets run along y and normals along z, so the
// plain double comparisons of coordinates below hold without a tolerance.
const KoGeVector3d kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// Which of a dimension's two extension lines are left out: first belongs to the start point,
// second to the end point, and true means not drawn.
struct Suppress {
    bool first, second;
};

// The base fixture supplies grip, setValue, nodesAlongX and the dims array that requests append
// to; this one adds the set under test. A test builds a set with make, asks it for hot or hover
// dimensions, then reads the results from dims or from the set's own accessors.
class GridStringDimensions : public NodeStringSession {
protected:
    void SetUp() override
    {
        NodeStringSession::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so it has to be
        // checked here before the grip is used.
        if (HasFatalFailure())
            return;
        grip.setBasePoint(KoGePoint3d(2, 0, 0));
    }
    // Replaces the previous set, so a pointer from an earlier call is dead afterwards. The offset
    // direction has length 3 and the normal length 2 on purpose: the tests expect unit vectors
    // back. The final 1.0 is the offset distance that shows up as y = 1 in the hover points.
    OxaGripDimensionsGridLengthString* make(std::vector<double> xs, const KoGeVector3d& view = kZ)
    {
        set.reset(new OxaGripDimensionsGridLengthString(&grip, setValue, nodesAlongX(xs),
                                                        OxaGripDimensionsGridLengthString::kEditStartOffset, kY * 3,
                                                        kZ * 2, view, 1.0));
        return set.get();
    }
    static Suppress suppressOf(KoDbDimData* data)
    {
        return {data->dimension()->dimse1(), data->dimension()->dimse2()};
    }
    static KoDbAlignedDimension* host(KoDbDimData* data) { return KoDbAlignedDimension::cast(data->dimension()); }

    // Declared in the derived fixture, so it is destroyed before the base's grip and set value,
    // which it was built on.
    std::unique_ptr<OxaGripDimensionsGridLengthString> set;
};

// Runs node strings with and without zero-length gaps through one hot request each. N nodes give N
// - 1 entries, except that two nodes give two, because their single gap serves as both start and
// end offset.
TEST_F(GridStringDimensions, HotListMeasuresEveryGapAndHandsNothingOver)
{
    // The three lists run in parallel, one element per expected entry. The last entry runs from
    // the last node back: nodes 0, 1, 5 end with {5, 1}.
    struct Case {
        std::vector<double> xs;
        // Per entry: measured from/to x, suppression and whether hidden.
        std::vector<std::pair<double, double>> ends;
        // Neighbours share an extension line, so one of them leaves it out. For nodes 0, 1, 3, 3
        // the start offset already draws the line at 1, and the middle gap {1, 3} therefore
        // suppresses its first.
        std::vector<Suppress> suppress;
        std::vector<bool> hidden;
    } cases[] = {
        // Two nodes: start and end offset over the same gap.
        {{0, 4}, {{0, 4}, {4, 0}}, {{false, false}, {false, true}}, {false, false}},
        // Three nodes: no middle gap.
        {{0, 1, 5}, {{0, 1}, {5, 1}}, {{false, false}, {false, true}}, {false, false}},
        // A zero first gap: the first real middle gap draws both its lines, later ones the far one.
        {{0, 0, 2, 2, 5, 6},
         {{0, 0}, {0, 2}, {2, 2}, {2, 5}, {6, 5}},
         {{true, true}, {false, false}, {true, true}, {true, false}, {false, true}},
         {false, true, true, true, false}},
        // A zero end offset suppresses both of its lines.
        {{0, 1, 3, 3}, {{0, 1}, {1, 3}, {3, 3}}, {{false, false}, {true, false}, {true, true}}, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "nodes " << c.xs.size());
        make(c.xs)->getHotDimensions(KoDbObjectId(), 0.0, dims);
        EXPECT_EQ(dims.length(), 0);
        // Fatal on a mismatch, because the loop uses the same index for the expectation lists.
        ASSERT_EQ(set->gapDimensionCount(), static_cast<int>(c.ends.size()));
        for (int i = 0; i < set->gapDimensionCount(); ++i) {
            SCOPED_TRACE(i);
            OxaEditDimensionLength* d = set->gapDimension(i);
            EXPECT_EQ(d->startPoint().x, c.ends[i].first);
            EXPECT_EQ(d->endPoint().x, c.ends[i].second);
            EXPECT_EQ(d->offsetDir(), kY) << "unit direction";
            EXPECT_EQ(d->normal(), kZ);
            EXPECT_EQ(d->isEditable(), false);
            EXPECT_EQ((d->flags() & OxaEditDimension::kInvisible) != 0, c.hidden[i]);
            KoDbDimData* data = d->dimension();
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(suppressOf(data).first, c.suppress[i].first);
            EXPECT_EQ(suppressOf(data).second, c.suppress[i].second);
        }
        // One flag per node, and a hot request alone sets none of them.
        EXPECT_EQ(set->nodeFlags(), std::vector<bool>(c.xs.size(), false));
    }
}

TEST_F(GridStringDimensions, HoverShowsGapsAndOverallAndKeepsTheirDataAlive)
{
    OxaGripDimensionsGridLengthString* s = make({0, 1, 3, 3, 6, 7});
    s->setPositiveMeasurementDir(kX * 5);
    s->setPositiveMeasurementDir(KoGeVector3d(0, 0, 0));
    s->getHoverDimensions(KoDbObjectId(), 0.5, dims);
    ASSERT_EQ(dims.length(), 6) << "five gaps and the overall length";
    const std::pair<double, double> ends[] = {{0, 1}, {1, 3}, {3, 3}, {3, 6}, {7, 6}, {0, 7}};
    // Together the six entries draw one line at each distinct position: the overall length those
    // at 0 and 7, the gaps those at 1, 3 and 6. The zero gap and the end offset draw none.
    const Suppress suppress[] = {{true, false}, {true, false}, {true, true}, {true, false}, {true, true}, {false, false}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(host(dims[i])->xLine1Point(), KoGePoint3d(ends[i].first, 1, 0));
        EXPECT_EQ(host(dims[i])->xLine2Point(), KoGePoint3d(ends[i].second, 1, 0));
        EXPECT_EQ(suppressOf(dims[i]).first, suppress[i].first);
        EXPECT_EQ(suppressOf(dims[i]).second, suppress[i].second);
        EXPECT_FALSE(dims[i]->isInvisible()) << "middle gaps are visible on hover";
        // The gaps take the requested 0.5, while the overall length gets twice that, 2 * 0.5 =
        // 1.0, and so its own row.
        EXPECT_EQ(s->hoverDimension(i)->spacingScale(), i == 5 ? 1.0 : 0.5);
    }
    KoGeVector3d dir;
    ASSERT_TRUE(s->hoverDimension(1)->hasPositiveMeasurementDir(dir));
    EXPECT_EQ(dir, kX) << "a zero vector kept the direction set before";
    ASSERT_TRUE(s->hoverDimension(4)->hasPositiveMeasurementDir(dir));
    EXPECT_EQ(dir, -kX) << "the end offset counts backwards";
    EXPECT_FALSE(s->hoverDimension(5)->hasPositiveMeasurementDir(dir)) << "overall takes none";
    double length = 0.0;
    dims[5]->dimension()->measurement(length);
    EXPECT_EQ(length, 7.0);

    s->setDimensionInvisible(true);
    KoArray<KoDbDimData*> again;
    s->getHoverDimensions(KoDbObjectId(), 0.0, again);
    ASSERT_EQ(again.length(), 6) << "a new hover request builds afresh";
    EXPECT_TRUE(again[0]->isInvisible());
    EXPECT_EQ(s->hoverDimension(0)->spacingScale(), 0.5) << "scale 0 keeps the one before";

    s->setHoverDimension(false);
    KoArray<KoDbDimData*> off;
    s->getHoverDimensions(KoDbObjectId(), 1.0, off);
    EXPECT_EQ(off.length(), 0);
}

TEST_F(GridStringDimensions, InvisibilityDirectionAndCleanUp)
{
    OxaGripDimensionsGridLengthString* s = make({0, 1, 2, 4, 5});
    s->setPositiveMeasurementDir(kX);
    s->setDimensionInvisible(true);
    s->getHotDimensions(KoDbObjectId(), 0.25, dims);
    EXPECT_EQ(s->spacingScale(), 0.25);
    ASSERT_EQ(s->gapDimensionCount(), 4);
    EXPECT_TRUE(s->gapDimension(0)->flags() & OxaEditDimension::kInvisible);
    KoGeVector3d dir;
    ASSERT_TRUE(s->gapDimension(3)->hasPositiveMeasurementDir(dir));
    EXPECT_EQ(dir, -kX);
    ASSERT_TRUE(s->gapDimension(2)->hasPositiveMeasurementDir(dir));
    EXPECT_EQ(dir, kX);

    // Clears the flag on all four entries, including the two middle gaps that the hot request had
    // hidden by itself.
    s->setDimensionInvisible(false);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(s->gapDimension(i)->flags() & OxaEditDimension::kInvisible) << i;

    s->getHotDimensions(KoDbObjectId(), 0.0, dims);
    EXPECT_EQ(s->gapDimensionCount(), 8) << "a second request adds behind the first";
    EXPECT_EQ(s->spacingScale(), 0.25);

    // Linked by hand so that cleanUp has a reference to clear.
    setValue->setHotDimension(s->gapDimension(0));
    s->cleanUp();
    EXPECT_EQ(s->gapDimensionCount(), 0);
    EXPECT_EQ(s->proposedNodes().length(), 0);
    EXPECT_TRUE(s->nodeFlags().empty());
    EXPECT_EQ(setValue->hotDimension(), nullptr) << "the set value no longer reaches a deleted dimension";
    EXPECT_EQ(s->nodeCount(), 5) << "the nodes stay";
}

// Four nodes have the gaps 0 to 2. No node is edited in this set, which shows as index -1, and the
// proposed nodes start as a copy of the real ones.
TEST_F(GridStringDimensions, ConstructionAndGeometry)
{
    OxaGripDimensionsGridLengthString* s = make({0, 1, 2, 6}, -kZ);
    EXPECT_EQ(s->getNormal(), -kZ) << "turned to face the view";
    EXPECT_EQ(s->getDirection(), kY);
    EXPECT_EQ(s->firstGapIndex(), 0);
    EXPECT_EQ(s->lastGapIndex(), 2);
    EXPECT_EQ(s->editNodeIndex(), -1);
    EXPECT_FALSE(s->isEditNodeValid());
    EXPECT_EQ(s->proposedNodes(), s->nodes());
    EXPECT_EQ(s->getStartEndVec(), kX);
    EXPECT_EQ(s->getDimPointAt(2), KoGePoint3d(2, 0, 0));
    EXPECT_EQ(s->getGripPoint(), KoGePoint3d(2, 0, 0));
    EXPECT_EQ(s->positiveMeasurementDir(), nullptr);
    // First and last node coincide, so the string has no direction and the vector is zero. This
    // call also deletes the set behind s, which is why the checks after it go through set.
    EXPECT_EQ(make({3, 5, 3})->getStartEndVec(), KoGeVector3d(0, 0, 0));

    // Too short a string makes no dimension at all.
    make({1})->getHotDimensions(KoDbObjectId(), 1.0, dims);
    set->getHoverDimensions(KoDbObjectId(), 1.0, dims);
    EXPECT_EQ(set->gapDimensionCount(), 0);
    EXPECT_EQ(dims.length(), 0);

    EXPECT_STREQ(OxaGripDimensionsGridLengthString::desc()->myParent()->name(), L"OxaGripDimensions");
    EXPECT_NE(OxaGripDimensionsGridLengthString::cast(set.get()), nullptr);
}

} // namespace
