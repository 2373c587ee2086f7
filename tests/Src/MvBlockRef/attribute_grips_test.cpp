// Grips of one attribute of a multi-view block reference: where they show for annotative
// references, and how moves, turns, typed values and justification change the attribute.
#include "MvBlockGripSession.h"

#include "EditDimensions/OxaGripDimensionsAngle.h"
#include "MvBlockRef/OxaGripMvBlockRef.h"
#include "OxaAngle.h"
#include "OxaDbDispRepSet.h"
#include "OxaGripUtils.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbAnnotationScale.h"
#include "db/entities/KoDbViewport.h"
#include "gi/KoGiRecorder.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using Justify = OxaGripMvBlockRefAttributeJustification;
constexpr double kPi = std::numbers::pi;

// The grips are made by the helpers below with the reference open for read, then moved, typed into
// or clicked with it open for write. Drags and typed distances are in world units, while the
// attribute is stored in units of the block, so with the reference at scale 2 the results are half
// of what went in. text() reads them back.
class AttributeGrips : public MvBlockGripSession {
protected:
    // The axes are given with lengths 2 and 5, so a test can tell whether the grip brings them to
    // unit length.
    std::unique_ptr<OxaGripMvBlockRefAttributeLocation> location(int index = 0)
    {
        return make<OxaGripMvBlockRefAttributeLocation>(viewBlock, index, OxaRmCString(L"TAG"), 3,
                                                        KoGeVector3d(2, 0, 0), KoGeVector3d(0, 5, 0));
    }
    // By default the centre is the reference's insertion point and the grip sits 3 to its right.
    // The angle is measured from the direction (1,0,0).
    std::unique_ptr<OxaGripMvBlockRefAttributeRotation> rotation(const KoGePoint3d& center = {10, 0, 0},
                                                                 const KoGePoint3d& gripPoint = {13, 0, 0})
    {
        auto g = make<OxaGripMvBlockRefAttributeRotation>(viewBlock, 0, OxaRmCString(L"TAG"), 4, center, gripPoint,
                                                          KoGeVector3d(1, 0, 0));
        // A move adds its offset to the base point, so the grip has to be placed at its own grip
        // point first.
        g->setBasePoint(gripPoint);
        return g;
    }
    // Takes a plain int so that tests can also pass values outside the enumeration, such as 9 and
    // -1.
    std::unique_ptr<Justify> justification(int j, int index = 0)
    {
        return make<Justify>(viewBlock, KoGePoint3d(20, 20, 0), index, OxaRmCString(L"TAG"), 5,
                             static_cast<Justify::JustificationType>(j), 2.0);
    }
    // Adds a scale to the drawing and answers its identifier.
    std::int64_t addScale(const wchar_t* name, double drawingUnits)
    {
        EXPECT_EQ(kodbAddAnnotationScale(db(), KoDbAnnotationScale(name, 1, drawingUnits)), Kova::eOk) << name;
        // Adding answers only a status, so the scale is looked up again by name to get its
        // identifier.
        for (const KoDbAnnotationScale& s : kodbAnnotationScales(db())) {
            std::wstring n;
            s.getName(n);
            if (n == name)
                return s.uniqueIdentifier();
        }
        ADD_FAILURE() << "scale not listed";
        return 0;
    }
    // Sets the drawing's current annotation scale. An identifier that is not in the list leaves
    // the current scale as it was.
    void makeCurrent(std::int64_t scaleId)
    {
        for (const KoDbAnnotationScale& s : kodbAnnotationScales(db()))
            if (s.uniqueIdentifier() == scaleId) {
                ASSERT_EQ(db()->setCannoscale(&s), Kova::eOk);
            }
    }
    // Makes a paper space viewport with the given annotation scale and closes it, so that a draw
    // can look it up by id.
    KoDbObjectId viewportAt(std::int64_t scaleId)
    {
        auto* vp = new KoDbViewport();
        vp->setDatabaseDefaults(db());
        KoDbObjectPointer<KoDbBlockTableRecord> paper(db()->paperSpaceId(), KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(paper->appendKoDbEntity(id, vp), Kova::eOk);
        for (const KoDbAnnotationScale& s : kodbAnnotationScales(db()))
            if (s.uniqueIdentifier() == scaleId) {
                EXPECT_EQ(vp->setAnnotationScale(&s), Kova::eOk);
            }
        vp->close();
        return id;
    }
    // Whether the grip draws its glyph in a viewport draw for that viewport object.
    static bool draws(OxaGrip& g, const KoDbObjectId& viewport)
    {
        // The recorder is new for each call, so an empty recording means that this draw left
        // nothing.
        kohost::KoGiRecorder rec;
        rec.setViewportObjectId(viewport);
        g.viewportDraw(rec.viewportDraw(), g.entId());
        return !rec.recording().empty();
    }
};

TEST_F(AttributeGrips, AnnotativeReferencesShowTheirGripsOnlyAtTheirScale)
{
    const std::int64_t a = addScale(L"G 1:7", 7), b = addScale(L"G 1:9", 9);
    // A grip remembers whether the reference was annotative, and at which scale, when the grip was
    // made. This one comes before the scale is set and the next one after it, so both kinds exist
    // for the same reference.
    auto plain = location();
    EXPECT_FALSE(plain->isAnnotative());
    EXPECT_EQ(plain->gripData()->flags(), 64u);
    withRef([&](OxaDbMvBlockRef* r) { ASSERT_EQ(r->setAnnoScaleId(a), Kova::eOk); });
    auto annotated = location();
    ASSERT_TRUE(annotated->isAnnotative());
    EXPECT_EQ(annotated->annoScaleId(), a);
    EXPECT_EQ(annotated->gripData()->flags(), 192u);

    makeCurrent(b);
    withRef([&](OxaDbMvBlockRef* r) {
        // At the start of a drag the grip compares its own scale with the drawing's current one,
        // here the 1:7 scale against 1:9. A grip without a scale is not affected.
        plain->dragStatus(r, KoDbGripOperations::kGripStart);
        annotated->dragStatus(r, KoDbGripOperations::kGripStart);
    });
    EXPECT_TRUE(plain->drawInViewports());
    EXPECT_FALSE(annotated->drawInViewports()) << "the drawing's scale differs at drag start";
    EXPECT_FALSE(draws(*annotated, KoDbObjectId()));
    EXPECT_TRUE(draws(*plain, KoDbObjectId()));
    // An abort makes the grip visible again, and does so without a reference.
    annotated->dragStatus(nullptr, KoDbGripOperations::kGripAbort);
    EXPECT_TRUE(annotated->drawInViewports());
    makeCurrent(a);
    withRef([&](OxaDbMvBlockRef* r) { annotated->dragStatus(r, KoDbGripOperations::kGripStart); });
    // This also leaves the grip visible for the viewport checks below, which would otherwise find
    // nothing drawn whatever the viewport's scale.
    EXPECT_TRUE(annotated->drawInViewports());

    // Layout viewports: only one at the reference's scale shows it; tiled model space always.
    ASSERT_EQ(db()->setTilemode(false), Kova::eOk);
    // These two viewports differ in their scale, so the draws below depend on that alone.
    const KoDbObjectId atA = viewportAt(a), atB = viewportAt(b);
    EXPECT_TRUE(draws(*annotated, atA));
    EXPECT_FALSE(draws(*annotated, atB));
    EXPECT_TRUE(draws(*plain, atB));
    // Back in tiled model space the viewport's own scale no longer counts: the viewport that hid
    // the grip just now shows it.
    ASSERT_EQ(db()->setTilemode(true), Kova::eOk);
    EXPECT_TRUE(draws(*annotated, atB));
}

TEST_F(AttributeGrips, LocationMovesTheAttributeInBlockUnits)
{
    auto g = location();
    // The lengths 2 and 5 are gone; only the directions are kept, so a typed value along an axis
    // is a true distance.
    EXPECT_TRUE(g->xAxis().isEqualTo({1, 0, 0}));
    EXPECT_TRUE(g->yAxis().isEqualTo({0, 1, 0}));
    withRef([&](OxaDbMvBlockRef* r) { EXPECT_EQ(g->move(r, {4, 2, 0}), Kova::eOk); });
    // The reference is scaled by 2: a world drag of (4,2) is (2,1) in the block.
    EXPECT_TRUE(text().position.isEqualTo({3, 2, 0}));
    EXPECT_TRUE(text().alignment.isEqualTo({3, 2, 0}));

    withRef([&](OxaDbMvBlockRef* r) {
        // The same grip is used after the reference was turned, so the move must work with the
        // placement of the moment. A world drag of (0,4) turned back by a quarter is (4,0), halved
        // (2,0), and (3,2) becomes (5,2).
        ASSERT_EQ(r->setPlacement({10, 0, 0}, kPi / 2, 2), Kova::eOk);
        EXPECT_EQ(g->move(r, {0, 4, 0}), Kova::eOk);
    });
    EXPECT_TRUE(text().position.isEqualTo({5, 2, 0})) << "a turned reference turns the drag into the block";

    const TextState before = text();
    auto absent = location(7);
    // Model space is a valid block id, but the reference has no instance of it. That is an error,
    // whereas a missing attribute index in an existing instance is passed over with eOk.
    auto other = make<OxaGripMvBlockRefAttributeLocation>(db()->modelSpaceId(), 0, OxaRmCString(L"X"), 1,
                                                          KoGeVector3d(1, 0, 0), KoGeVector3d(0, 1, 0));
    withRef([&](OxaDbMvBlockRef* r) {
        EXPECT_EQ(g->move(r, {0, 0, 0}), Kova::eOk);
        EXPECT_EQ(absent->move(r, {1, 0, 0}), Kova::eOk) << "no such attribute: nothing to do";
        EXPECT_EQ(other->move(r, {1, 0, 0}), Kova::eInvalidInput) << "no instance of that view block";
    });
    EXPECT_EQ(g->move(nullptr, {1, 0, 0}), Kova::eWrongObjectType);
    // A reference annotated after the grip was made is not the one the grip was made for.
    const std::int64_t scale = addScale(L"G 1:3", 3);
    withRef([&](OxaDbMvBlockRef* r) {
        // The reference now has a scale while the grip was made without one.
        r->setAnnoScaleId(scale);
        // The mismatch is not reported: the move answers eOk and changes nothing, as the
        // comparison with the earlier position shows.
        EXPECT_EQ(g->move(r, {1, 0, 0}), Kova::eOk);
    });
    EXPECT_TRUE(text().position.isEqualTo(before.position));
}

TEST_F(AttributeGrips, TypedLocationValuesGoAlongTheGripAxes)
{
    auto g = location();
    OxaGripDimSetValueMvBlkRefAttrbLocationX x(g.get());
    OxaGripDimSetValueMvBlkRefAttrbLocationY y(g.get());
    // Receives the displacement that a typed value caused. It is in world units, although the
    // attribute itself is moved in block units.
    KoGeVector3d applied;
    withRef([&](OxaDbMvBlockRef* r) {
        EXPECT_EQ(x.setDimValue2(r, 10, applied), Kova::eOk);
        EXPECT_TRUE(applied.isEqualTo({10, 0, 0})) << "reported in world units";
        // The sign is kept: -4 goes against the y axis. In the block, (1,1) + (5,0) + (0,-2) gives
        // (6,-1).
        EXPECT_EQ(y.setDimValue2(r, -4, applied), Kova::eOk);
        EXPECT_TRUE(applied.isEqualTo({0, -4, 0}));
    });
    EXPECT_TRUE(text().position.isEqualTo({6, -1, 0})) << "10 world units are 5 of the block scaled by 2";
    EXPECT_TRUE(text().alignment.isEqualTo({6, -1, 0}));

    auto turn = rotation();
    // A rotation grip has no location axes to move along, so the setter refuses it when a value is
    // set.
    OxaGripDimSetValueMvBlkRefAttrbLocationX wrongKind(turn.get());
    // Typing into a grip without an attribute is an error, while dragging such a grip was
    // accepted.
    auto missing = location(3);
    OxaGripDimSetValueMvBlkRefAttrbLocationX outOfRange(missing.get());
    withRef([&](OxaDbMvBlockRef* r) {
        EXPECT_EQ(wrongKind.setDimValue2(r, 1, applied), Kova::eInvalidInput);
        EXPECT_EQ(outOfRange.setDimValue2(r, 1, applied), Kova::eInvalidInput);
        EXPECT_EQ(x.setDimValue2(r, std::nan(""), applied), Kova::eInvalidInput);
    });
    // No reference at all is told apart from one that cannot be written: the first gives
    // eWrongObjectType, the second, opened for read below, eInvalidInput.
    EXPECT_EQ(x.setDimValue2(nullptr, 1, applied), Kova::eWrongObjectType);
    withRef([&](OxaDbMvBlockRef* r) { EXPECT_EQ(x.setDimValue2(r, 1, applied), Kova::eInvalidInput); },
            KoDb::kForRead);
    // None of the refused values may have moved the text.
    EXPECT_TRUE(text().position.isEqualTo({6, -1, 0}));
}

TEST_F(AttributeGrips, RotationTurnsTheAttributeAboutTheCentre)
{
    // Centre at the reference's origin, the text at (2,2) of the block, turned a quarter.
    ASSERT_EQ(Oxau::setSysVar(L"ORTHOMODE", 0), Kova::eOk);
    auto g = rotation();
    auto setValue = OxaRefPtr<OxaGripDimSetValue>(new OxaGripDimSetValueMvBlkRefAttrbRotation(g.get()));
    // The plain pointer is kept so that the test can look at the pending arms later; it is used
    // only while the grip is alive.
    auto* dims = new OxaGripDimensionsAngle(g.get(), setValue, {13, 0, 0}, {12, 2, 0}, {10, 3, 0}, {10, 0, 0},
                                            KoGeVector3d::kZAxis, KoGeVector3d::kZAxis, 1.0, 0, 0);
    g->appendDimensions(dims);
    // (13,0) + (-3,3) is (10,3), straight above the centre, so the angle from (1,0,0) is a quarter
    // turn.
    withRef([&](OxaDbMvBlockRef* r) { EXPECT_EQ(g->move(r, {-3, 3, 0}), Kova::eOk); });
    EXPECT_NEAR(text().rotation, kPi / 2, 1e-9);
    // The insertion point turns along with the text: (1,1) of the block turned a quarter about the
    // origin is (-1,1).
    EXPECT_TRUE(text().position.isEqualTo({-1, 1, 0}));
    // A left-baseline text is placed by its position: its alignment point goes with it.
    EXPECT_TRUE(text().alignment.isEqualTo({-1, 1, 0}));
    ASSERT_NE(dims->pendingFirstArm(), nullptr);
    // The first arm stays at the old grip point. The second shows the new direction at distance 1
    // from the centre, and the arc point lies halfway between them, at 45 degrees and radius 3.
    EXPECT_TRUE(dims->pendingFirstArm()->isEqualTo({13, 0, 0}));
    EXPECT_TRUE(dims->pendingSecondArm()->isEqualTo({10, 1, 0}));
    EXPECT_TRUE(dims->pendingArcPoint()->isEqualTo({10 + 3 / std::sqrt(2.0), 3 / std::sqrt(2.0), 0}));

    // After the drag's end a move only sets the rotation.
    g->dragStatus(nullptr, KoDbGripOperations::kGripEnd);
    EXPECT_TRUE(g->dragEnded());
    // (13,0) + (-6,0) is (7,0), half a turn from the reference direction. The rotation is set to
    // that angle, not added to the quarter from before, and the position now stays at (-1,1).
    withRef([&](OxaDbMvBlockRef* r) { EXPECT_EQ(g->move(r, {-6, 0, 0}), Kova::eOk); });
    EXPECT_NEAR(text().rotation, kPi, 1e-9);
    EXPECT_TRUE(text().position.isEqualTo({-1, 1, 0}));
    // The next drag has to clear the flag, or its moves would leave the position behind.
    g->dragStatus(nullptr, KoDbGripOperations::kGripStart);
    EXPECT_FALSE(g->dragEnded());

    // The grip point is the centre itself, so there is no direction to measure a turn from.
    auto degenerate = rotation({13, 0, 0}, {13, 0, 0});
    withRef([&](OxaDbMvBlockRef* r) {
        // (13,0) + (-3,0) is the centre, where the drag has no direction either.
        EXPECT_EQ(g->move(r, {-3, 0, 0}), Kova::eInvalidInput) << "the drag ends on the centre";
        EXPECT_EQ(degenerate->move(r, {1, 0, 0}), Kova::eInvalidInput);
    });
    EXPECT_EQ(g->move(nullptr, {1, 0, 0}), Kova::eWrongObjectType);
}

TEST_F(AttributeGrips, OrthoModeMeasuresTheDragFromTheCentre)
{
    // Other tests that depend on the mode set it themselves; this one needs it on before the first
    // move.
    ASSERT_EQ(Oxau::setSysVar(L"ORTHOMODE", 1), Kova::eOk);
    auto g = rotation();
    // The first offset still counts from the grip point: (13,0) + (-3,3) is (10,3), a quarter
    // turn. Only after that does the base point change.
    withRef([&](OxaDbMvBlockRef* r) { EXPECT_EQ(g->move(r, {-3, 3, 0}), Kova::eOk); });
    EXPECT_TRUE(g->basePoint().isEqualTo({10, 0, 0})) << "the first move puts the grip at the centre";
    EXPECT_NEAR(text().rotation, kPi / 2, 1e-9);
    // Now the host's delta runs from the centre: (0,-2) from there points down.
    withRef([&](OxaDbMvBlockRef* r) { EXPECT_EQ(g->move(r, {0, -2, 0}), Kova::eOk); });
    // (10,-2) is three quarters of a turn from the reference direction. Measured from the old base
    // point, the same offset would have given a small angle instead.
    EXPECT_NEAR(text().rotation, 3 * kPi / 2, 1e-9);
    // An abort puts the grip back at its own point, so that the next drag starts there again.
    g->dragStatus(nullptr, KoDbGripOperations::kGripAbort);
    EXPECT_TRUE(g->basePoint().isEqualTo({13, 0, 0}));
}

TEST_F(AttributeGrips, TypedAnglesAreReducedOnce)
{
    auto g = rotation();
    OxaGripDimSetValueMvBlkRefAttrbRotation angle(g.get());
    const struct {
        double typed, stored;
    } cases[] = {{7.0, 7.0 - 2 * kPi}, {-7.0, -7.0 + 2 * kPi}, {1.0, 1.0}, {-3 * kPi, -kPi}, {2 * kPi, 0}};
    for (const auto& c : cases) {
        withRef([&](OxaDbMvBlockRef* r) { EXPECT_EQ(angle.setDimValue2(r, c.typed), Kova::eOk); });
        // The host keeps text rotations within one turn.
        EXPECT_NEAR(text().rotation, std::fmod(c.stored + 2 * kPi, 2 * kPi), 1e-12) << c.typed;
    }
    auto loc = location();
    OxaGripDimSetValueMvBlkRefAttrbRotation wrongKind(loc.get());
    // This grip names a block that the reference has no instance of. Typing an angle into it
    // changes nothing and answers eOk, unlike the drag of a location grip in the same situation.
    auto elsewhere = make<OxaGripMvBlockRefAttributeRotation>(db()->modelSpaceId(), 0, OxaRmCString(L"X"), 1,
                                                              KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0),
                                                              KoGeVector3d(1, 0, 0));
    OxaGripDimSetValueMvBlkRefAttrbRotation noInstance(elsewhere.get());
    withRef([&](OxaDbMvBlockRef* r) {
        EXPECT_EQ(wrongKind.setDimValue2(r, 1), Kova::eInvalidInput);
        EXPECT_EQ(angle.setDimValue2(r, INFINITY), Kova::eInvalidInput);
        EXPECT_EQ(noInstance.setDimValue2(r, 1), Kova::eOk);
    });
    EXPECT_EQ(angle.setDimValue2(nullptr, 1), Kova::eWrongObjectType);
    withRef([&](OxaDbMvBlockRef* r) { EXPECT_EQ(angle.setDimValue2(r, 1), Kova::eInvalidInput); }, KoDb::kForRead);
    // The last angle in the table was 2 pi, stored as 0, so this shows that the refused values
    // afterwards did not reach the text.
    EXPECT_NEAR(text().rotation, 0, 1e-12);
}

TEST_F(AttributeGrips, JustificationPointsAndModes)
{
    // The corners are expected in the order top left, top right, bottom left, bottom right, here
    // of a box 4 wide and 2 high.
    KoArray<KoGePoint3d> corners;
    for (const KoGePoint3d& p : {KoGePoint3d(0, 2, 0), KoGePoint3d(4, 2, 0), KoGePoint3d(0, 0, 0), KoGePoint3d(4, 0, 0)})
        corners.append(p);
    // The nine values run by rows from the top: the column is j % 3, the row j / 3. The horizontal
    // mode equals the column and the vertical mode is 3 minus the row. For j = 5 that gives the
    // point (4,1) with modes 2 and 2.
    const struct {
        KoGePoint3d point;
        int horizontal, vertical;
    } expected[] = {{{0, 2, 0}, 0, 3}, {{2, 2, 0}, 1, 3}, {{4, 2, 0}, 2, 3}, {{0, 1, 0}, 0, 2}, {{2, 1, 0}, 1, 2},
                    {{4, 1, 0}, 2, 2}, {{0, 0, 0}, 0, 1}, {{2, 0, 0}, 1, 1}, {{4, 0, 0}, 2, 1}};
    for (int j = 0; j < 9; ++j) {
        // Starts from a point outside the box, so a call that answers eOk without writing the
        // point is noticed.
        KoGePoint3d p(-1, -1, -1);
        EXPECT_EQ(Justify::getAlignmentPoint(corners, static_cast<Justify::JustificationType>(j), p), Kova::eOk);
        EXPECT_TRUE(p.isEqualTo(expected[j].point)) << j;
        // An attribute on its own is enough, since setting the modes needs no reference.
        KoDbAttribute t;
        justification(j)->setAttributeTextMode(&t);
        EXPECT_EQ(t.horizontalMode(), expected[j].horizontal) << j;
        EXPECT_EQ(t.verticalMode(), expected[j].vertical) << j;
    }
    // Values outside the nine are no error: the call answers eOk and leaves the point as it came
    // in.
    for (int j : {9, -1}) {
        KoGePoint3d p(-1, -1, -1);
        EXPECT_EQ(Justify::getAlignmentPoint(corners, static_cast<Justify::JustificationType>(j), p), Kova::eOk);
        EXPECT_TRUE(p.isEqualTo({-1, -1, -1}));
        KoDbAttribute t;
        // Right is set beforehand because a new attribute could already hold the mode that a wrong
        // fallback would set.
        t.setHorizontalMode(KoDb::kTextRight);
        justification(j)->setAttributeTextMode(&t);
        EXPECT_EQ(t.horizontalMode(), KoDb::kTextRight);
    }
    // With three corners the box is incomplete. This is refused even for the top left, which could
    // be read from the corners that remain.
    corners.removeLast();
    KoGePoint3d p(-1, -1, -1);
    EXPECT_EQ(Justify::getAlignmentPoint(corners, Justify::kTopLeft, p), Kova::eInvalidInput);
    EXPECT_TRUE(p.isEqualTo({-1, -1, -1}));
}

TEST_F(AttributeGrips, ClickingAJustificationGripSetsItsModes)
{
    auto bottomRight = justification(Justify::kBottomRight);
    // A justification grip works on the click itself, with no drag: hotGrip sets both modes on the
    // attribute and answers 4.
    withRef([&](OxaDbMvBlockRef* r) { EXPECT_EQ(bottomRight->hotGrip(r), 4); });
    EXPECT_EQ(text().horizontal, KoDb::kTextRight);
    EXPECT_EQ(text().vertical, KoDb::kTextBottom);
    // The grip opens the reference itself when the host hands over none.
    EXPECT_EQ(justification(Justify::kMiddleCenter)->hotGrip(nullptr), 4);
    EXPECT_EQ(text().horizontal, KoDb::kTextCenter);
    // The reference has no attribute 5, and the answer alone does not reveal it. The vertical
    // mode, still the middle one from the click before, shows that nothing was changed.
    EXPECT_EQ(justification(Justify::kTopLeft, 5)->hotGrip(nullptr), 4) << "answers 4 whatever happens";
    EXPECT_EQ(text().vertical, KoDb::kTextVertMid);
}

TEST_F(AttributeGrips, TooltipsNameTheAttributeAndTheJustification)
{
    EXPECT_STREQ(location()->toolTip(), L"Move attribute TAG");
    EXPECT_STREQ(rotation()->toolTip(), L"Rotate attribute TAG");
    // Value 4 is row 1, column 1 of the nine, the middle centre.
    EXPECT_STREQ(justification(4)->toolTip(), L"Justify: Middle center");
    // For the text, a value outside the nine falls back to the top left, although such a value
    // leaves the attribute's modes alone.
    EXPECT_STREQ(justification(9)->toolTip(), L"Justify: Top left");
}

TEST_F(AttributeGrips, GripDataGlyphsAndGraphics)
{
    auto loc = location();
    OxaGripData* data = loc->gripData();
    // The data to read and the data to change are the same object.
    EXPECT_EQ(data, loc->getGripDataToChange());
    EXPECT_EQ(data->reorientationType(), 0);
    EXPECT_EQ(data->viewDirVisibilityType(), 2);
    EXPECT_EQ(data->gripNumber(), 3);
    ASSERT_EQ(data->dispRepClasses().size(), 1u);
    // Class descriptors are compared by address.
    EXPECT_EQ(data->dispRepClasses()[0], OxaDbDispRepMvBlockRef::desc());
    EXPECT_EQ(loc->glyph()->glyphType(), 8);
    EXPECT_EQ(justification(0)->glyph()->glyphType(), 2);
    EXPECT_STREQ(loc->isA()->name(), L"OxaGripMvBlockRefAttributeLocation");
    EXPECT_TRUE(loc->isKindOf(OxaGripMvBlockRefBase::desc()));

    // The location grip shows the cross of its axes at the grip.
    loc->setBasePoint({1, 1, 0});
    loc->drawAdditionalGraphics(&stream, KoDbGripOperations::kDragImageGrip, 1);
    // The cross reaches 5 to each side of the grip at (1,1) in both directions.
    EXPECT_TRUE(stream.hasLine({-4, 1, 0}, {6, 1, 0}));
    EXPECT_TRUE(stream.hasLine({1, -4, 0}, {1, 6, 0}));

    // The rotation grip a dashed line from near the centre to near the grip.
    stream.lines.clear();
    auto turn = rotation();
    // A draw factor of 0.5 leaves a gap of 0.5 at both ends, so the line between 10 and 13 runs
    // from 10.5 to 12.5.
    turn->drawAdditionalGraphics(&stream, KoDbGripOperations::kDragImageGrip, 0.5);
    ASSERT_EQ(stream.lines.size(), 1u);
    EXPECT_TRUE(stream.hasLine({10.5, 0, 0}, {12.5, 0, 0}));
    EXPECT_EQ(stream.lines[0].color, 254);
    EXPECT_EQ(stream.lines[0].linetype, Oxa::getGripGraphicsLTypeID(OxaGripUtils::AddnGraphics));
    EXPECT_EQ(stream.lines[0].lineWeight, 5);
    EXPECT_TRUE(stream.isBalanced());

    // The justification grip previews the text at its point, but only while hovered.
    auto just = justification(Justify::kMiddleCenter);
    // The drag image must draw no text; the same grip then draws its preview in the hover pass.
    just->drawAdditionalGraphics(&stream, KoDbGripOperations::kDragImageGrip, 1);
    EXPECT_TRUE(stream.texts.empty());
    just->drawAdditionalGraphics(&stream, KoDbGripOperations::kHoverGrip, 1);
    // This stops the test if no text was drawn, because the lines below read element 0.
    ASSERT_FALSE(stream.texts.empty());
    EXPECT_EQ(stream.texts[0].string, L"ABC");
    EXPECT_DOUBLE_EQ(stream.texts[0].height, 2.0) << "the text height times the factor";
    EXPECT_EQ(stream.texts[0].color, 254);
    EXPECT_TRUE(stream.isBalanced());
}

} // namespace
