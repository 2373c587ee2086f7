// Divide-by node-string dimensions: the offsets and the divided span on hover and while an offset
// grip is dragged, the count grip's proposal, and a typed offset that moves the grip.
#include "NodeStringSession.h"

#include "EditDimensions/OxaEditDimensionLength.h"
#include "EditDimensions/OxaGripDimensionsGridLengthStringDivideBy.h"
#include "Utils/OxauCoordinates.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"
#include "ed/jig/KoEdDynDimText.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Set = OxaGripDimensionsGridLengthStringDivideBy;
const KoGeVector3d kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

class DivideByDimensions : public NodeStringSession {
protected:
    Set* make(std::vector<double> xs, Set::EditType type, bool decrease = false)
    {
        grip.setBasePoint(KoGePoint3d(xs.size() > 1 ? xs[1] : 0, 0, 0));
        grip.setProposedPoint(grip.basePoint());
        set.reset(new Set(&grip, setValue, nodesAlongX(xs), type, kY, kZ, kZ, 1.0, decrease));
        return set.get();
    }
    void drag(double x)
    {
        grip.setProposedPoint(KoGePoint3d(x, 0, 0));
        set->updateDimensions(nullptr, &dims);
    }
    static KoDbDimension* host(OxaEditDimensionLength* d) { return d->dimension()->dimension(); }
    static std::pair<bool, bool> suppressOf(OxaEditDimensionLength* d)
    {
        return {host(d)->dimse1(), host(d)->dimse2()};
    }
    static bool hidden(OxaEditDimensionLength* d) { return d->flags() & OxaEditDimension::kInvisible; }

    std::unique_ptr<Set> set;
};

TEST_F(DivideByDimensions, ConstructionReadsTheGripAndTheCount)
{
    struct Case {
        std::vector<double> xs;
        int type;
        int editNode;
        bool valid;
        int count;
    } cases[] = {
        {{0, 1, 3.5, 6, 7}, Set::kEditOther, 2, false, 2},
        {{0, 1, 3.5, 6, 7}, Set::kEditStartOffset, 1, true, 2},
        {{0, 1, 3.5, 6, 7}, Set::kEditEndOffset, 3, true, 2},
        {{0, 1, 6, 7}, 7, -1, false, 1},
        {{0, 1, 7}, Set::kEditStartOffset, 1, true, 0},
        {{0, 2, 2, 7}, Set::kEditStartOffset, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xs.size() << " nodes, type " << c.type);
        Set* s = make(c.xs, static_cast<Set::EditType>(c.type));
        EXPECT_EQ(s->editNodeIndex(), c.editNode);
        EXPECT_EQ(s->isEditNodeValid(), c.valid);
        EXPECT_EQ(s->count(), c.count);
    }
    EXPECT_STREQ(Set::desc()->myParent()->name(), L"OxaGripDimensionsGridLengthString");
}

TEST_F(DivideByDimensions, HotDisplayMakesTheOffsetOfTheGripEditable)
{
    for (int type : {Set::kEditStartOffset, Set::kEditEndOffset, Set::kEditOther}) {
        SCOPED_TRACE(type);
        dims.setLogicalLength(0);
        Set* s = make({0, 1, 3.5, 6, 7}, static_cast<Set::EditType>(type));
        s->setPositiveMeasurementDir(kX);
        s->getHotDimensions(KoDbObjectId(), 0.5, dims);
        ASSERT_EQ(dims.length(), 3);
        EXPECT_EQ(dims[0], s->startDimension()->dimension());
        EXPECT_EQ(dims[1], s->spanDimension()->dimension());
        EXPECT_EQ(dims[2], s->endDimension()->dimension());
        EXPECT_EQ(s->spanDimension()->measurement(), 5.0);
        EXPECT_EQ(host(s->spanDimension())->dimensionText(), L"2 bays");
        EXPECT_EQ(suppressOf(s->startDimension()), std::make_pair(false, false));
        EXPECT_EQ(suppressOf(s->spanDimension()), std::make_pair(true, false));
        EXPECT_EQ(suppressOf(s->endDimension()), std::make_pair(false, true));
        OxaEditDimensionLength* editable = type == Set::kEditStartOffset ? s->startDimension()
                                           : type == Set::kEditEndOffset ? s->endDimension()
                                                                         : nullptr;
        for (OxaEditDimensionLength* d : {s->startDimension(), s->spanDimension(), s->endDimension()}) {
            EXPECT_EQ(d->dimension()->isEditable(), d == editable);
            EXPECT_EQ(d->dimension()->isFocal(), d == editable);
            EXPECT_EQ(d->dimension()->appData(), d == editable ? setValue.get() : nullptr);
        }
        KoGeVector3d dir;
        ASSERT_TRUE(s->endDimension()->hasPositiveMeasurementDir(dir));
        EXPECT_EQ(dir, -kX);
        EXPECT_FALSE(s->spanDimension()->hasPositiveMeasurementDir(dir));

        s->getHotDimensions(KoDbObjectId(), 0.5, dims);
        EXPECT_EQ(dims.length(), 3) << "a repeated request appends nothing new";
    }

    // Edit type 0 follows no drag.
    KoGePoint3d before = set->startDimension()->endPoint();
    drag(3.0);
    EXPECT_EQ(set->startDimension()->endPoint(), before);

    set->setHotDimension(false);
    KoArray<KoDbDimData*> none;
    set->cleanUp();
    set->getHotDimensions(KoDbObjectId(), 0.5, none);
    EXPECT_EQ(none.length(), 0);
    EXPECT_EQ(set->startDimension(), nullptr);
}

TEST_F(DivideByDimensions, DraggingTheStartOffsetStopsAtItsEnds)
{
    Set* s = make({0, 1, 3.5, 6, 7}, Set::kEditStartOffset);
    s->getHotDimensions(KoDbObjectId(), 0.5, dims);

    drag(2.0);
    EXPECT_EQ(s->startDimension()->measurement(), 2.0);
    EXPECT_EQ(s->spanDimension()->measurement(), 4.0) << "what is left for the bays";
    EXPECT_FALSE(hidden(s->spanDimension()));
    EXPECT_EQ(suppressOf(s->spanDimension()), std::make_pair(true, false));
    EXPECT_EQ(suppressOf(s->endDimension()), std::make_pair(false, true));

    drag(-3.0);
    EXPECT_EQ(s->startDimension()->endPoint(), KoGePoint3d(0, 0, 0)) << "not before the start";
    EXPECT_EQ(suppressOf(s->startDimension()), std::make_pair(true, true));
    EXPECT_EQ(suppressOf(s->spanDimension()), std::make_pair(false, false)) << "a zero offset: the span draws both";

    drag(9.0);
    EXPECT_EQ(s->startDimension()->endPoint(), KoGePoint3d(6, 0, 0)) << "not beyond the end-offset node";
    EXPECT_TRUE(hidden(s->spanDimension()));

    // A typed offset moves the grip from its base point along the string.
    KoGeVector3d moved;
    ASSERT_EQ(setValue->setDimValue(3.0, KoGeVector3d(0, 0, 0), moved), Kova::eOk);
    EXPECT_EQ(grip.proposedPoint(), KoGePoint3d(3, 0, 0));
}

TEST_F(DivideByDimensions, DraggingTheEndOffsetStopsAtItsEnds)
{
    Set* s = make({0, 0, 3.5, 6, 7}, Set::kEditEndOffset);
    s->getHotDimensions(KoDbObjectId(), 0.5, dims);
    EXPECT_EQ(suppressOf(s->startDimension()), std::make_pair(true, true)) << "zero start offset";

    drag(5.0);
    EXPECT_EQ(s->endDimension()->measurement(), 2.0);
    EXPECT_EQ(s->spanDimension()->measurement(), 5.0);
    EXPECT_EQ(suppressOf(s->spanDimension()), std::make_pair(false, false)) << "the start offset is zero";

    drag(12.0);
    EXPECT_EQ(s->endDimension()->endPoint(), KoGePoint3d(7, 0, 0));
    EXPECT_EQ(suppressOf(s->endDimension()), std::make_pair(true, true));

    drag(-1.0);
    EXPECT_EQ(s->endDimension()->endPoint(), KoGePoint3d(0, 0, 0)) << "stops at the start-offset node";
    EXPECT_TRUE(hidden(s->spanDimension()));
    EXPECT_EQ(suppressOf(s->endDimension()), std::make_pair(false, false)) << "clamped with a zero start";

    s->setDimensionInvisible(true);
    for (OxaEditDimensionLength* d : {s->startDimension(), s->spanDimension(), s->endDimension()})
        EXPECT_TRUE(hidden(d));
}

TEST_F(DivideByDimensions, HoverOfTheCountGripProposesOneBayMoreOrFewer)
{
    struct Case {
        std::vector<double> xs;
        bool decrease;
        const wchar_t* spanText;
        const wchar_t* proposal; // null: no proposal
    } cases[] = {
        {{0, 1, 6, 7}, true, L"1 bays of 5.00", nullptr},
        {{0, 1, 6, 7}, false, L"1 bays of 5.00", L"Proposed: 2 bays of 2.50"},
        {{0, 1, 3.5, 6, 7}, false, L"2 bays of 2.50", L"Proposed: 3 bays of 1.67"},
        {{0, 1, 3.5, 6, 7}, true, L"2 bays of 2.50", L"Proposed: 1 bays of 5.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xs.size() << " nodes, decrease " << c.decrease);
        dims.setLogicalLength(0);
        Set* s = make(c.xs, Set::kEditOther, c.decrease);
        s->setSpacingDistance(0.5);
        s->getHoverDimensions(KoDbObjectId(), 0.5, dims);
        ASSERT_EQ(dims.length(), c.proposal ? 5 : 4);
        EXPECT_EQ(dims[1]->dimension()->dimensionText(), c.spanText);
        auto* overall = KoDbAlignedDimension::cast(dims[3]->dimension());
        EXPECT_EQ(overall->xLine2Point(), KoGePoint3d(7, 1, 0));
        if (!c.proposal)
            continue;
        auto* proposal = KoDbAlignedDimension::cast(dims[4]->dimension());
        EXPECT_EQ(proposal->dimensionText(), c.proposal);
        EXPECT_EQ(proposal->xLine1Point(), KoGePoint3d(1, 1.5, 0)) << "lifted by the spacing distance";
        EXPECT_EQ(proposal->xLine2Point(), KoGePoint3d(6, 1.5, 0));
        EXPECT_EQ(dims[1]->dimension()->dimse1(), false) << "the span draws both lines beside the proposal";
    }
}

TEST_F(DivideByDimensions, HoverTextStandsBesideTheSpanInThePlane)
{
    Set* s = make({0, 1, 4, 7, 7}, Set::kEditStartOffset);
    s->setSpacingDistance(2.0);
    s->getHoverDimensions(KoDbObjectId(), 0.5, dims);
    ASSERT_EQ(dims.length(), 4) << "no proposal on an offset grip";
    KoDbDimension* span = dims[1]->dimension();
    EXPECT_EQ(span->dimse1(), true);
    EXPECT_EQ(span->dimse2(), false);
    EXPECT_EQ(dims[2]->dimension()->dimse1(), true) << "a zero end offset";

    // Text "2 bays of 3.00": 14 characters; the base point is the span's middle lifted by 2.
    const double halfWidth = 14 * kohost::kDynDimCharWidth * 0.5 * Oxau::pixelSize() * 0.8;
    const KoGeVector3d across = Oxau::viewDirWcs().perpVector().normal();
    const KoGePoint3d expected = KoGePoint3d(4, 2, 0) - KoGeVector3d(2, 0, 0) - across * halfWidth;
    EXPECT_EQ(span->dimensionText(), L"2 bays of 3.00");
    EXPECT_TRUE(span->textPosition().isEqualTo(KoGePoint3d(expected.x, expected.y, 0), KoGeTol(1e-9, 1e-9)))
        << span->textPosition().x << "," << span->textPosition().y;

    RECT rect;
    EXPECT_FALSE(koedDynDimTextData(nullptr, KoGePoint3d(), L"x", nullptr, false, rect));
    EXPECT_FALSE(koedDynDimTextData(span, KoGePoint3d(), L"", nullptr, false, rect)) << "nothing to measure";
}

} // namespace
