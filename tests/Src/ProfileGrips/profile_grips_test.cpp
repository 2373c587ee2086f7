// The outlines a profile grip shows in its drag image, and the grip that moves the base
// profile of a profile edited in place.
#include "GripSession.h"

#include "OxaDbDispRepSet.h"
#include "OxaGeProfile.h"
#include "OxaRmCString.h"
#include "ProfileGrips/OxaGripAdditionalGraphicsProfile.h"
#include "ProfileGrips/OxaGripInPlaceEditProfileInsertionPoint.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"

#include <numbers>

namespace {

using Insertion = OxaGripInPlaceEditProfileInsertionPoint;

// The caller owns the result and must hand it on or delete it. The ring starts at (x0, y0) and
// runs counterclockwise, so curve 0 starts at the corner that firstCorner() reads, and segment 2
// is the side opposite the first.
OxaGeProfile* square(double x0, double y0, double size)
{
    auto* p = new OxaGeProfile;
    p->addRing(new OxaGeRing(KoGePoint2dArray{{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}}));
    return p;
}

// The tests share an entity whose own axes differ from the world's, so a drag or an outline that
// skipped the conversion would give other numbers. GripSession supplies the stream that records
// the drawn lines with their colours.
class ProfileGrips : public GripSession {
protected:
    // An edited profile at (5, 0) turned a quarter: its own +X is the world's +Y.
    KoDbObjectId editedProfile(bool withProfile = true)
    {
        auto* e = new OxaDbEditInPlaceProfile();
        KoGeMatrix3d m;
        // A profile point (u, v) lands on world (5 - v, u). A world drag (dx, dy) is therefore
        // (dy, -dx) in the profile, and its Z part has no share in that.
        m.setCoordSystem({5, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
        e->setPlacement(m);
        if (withProfile) {
            // setBaseProfile() gets a reference, so the square made here still belongs to this
            // function and has to be freed by it.
            std::unique_ptr<OxaGeProfile> p(square(0, 0, 2));
            e->setBaseProfile(*p);
        }
        return appendEntity(db()->modelSpaceId(), e);
    }
    static KoGePoint2d firstCorner(const OxaGeProfile* p)
    {
        KoGePoint2d start;
        p->ringAt(0)->curveAt(0)->hasStartPoint(start);
        return start;
    }
};

TEST_F(ProfileGrips, OutlinesShowInRedInTheDragImageOnlyPlacedByTheEntity)
{
    const KoDbObjectId id = editedProfile();
    OxaGripAdditionalGraphicsProfile graphics;
    ASSERT_EQ(graphics.init(nullptr), Kova::eOk);
    EXPECT_FALSE(graphics.worksWith(KoDbGripOperations::kHoverGrip));
    EXPECT_FALSE(graphics.worksWith(KoDbGripOperations::kHotGrip));
    EXPECT_TRUE(graphics.worksWith(KoDbGripOperations::kDragImageGrip));

    graphics.draw(id, &stream);
    EXPECT_TRUE(stream.lines.empty()) << "nothing to show yet";

    // addProfile() takes over the pointer, so the squares are not deleted here. A null is dropped
    // without being stored, which is why two outlines remain after three calls.
    graphics.addProfile(square(0, 0, 1));
    graphics.addProfile(nullptr);
    graphics.addProfile(square(3, 0, 1));
    ASSERT_EQ(graphics.profiles().size(), 2u);
    // A colour other than the outlines' own is set first, to show that draw() puts back what it
    // found and leaves the colour stack balanced.
    stream.pushColor(7);
    graphics.draw(id, &stream);
    // Two squares with four edges each.
    ASSERT_EQ(stream.lines.size(), 8u);
    for (const GuideLine& l : stream.lines)
        EXPECT_EQ(l.color, 1);
    // (1, 0) of the entity is (5, 1) of the world.
    EXPECT_TRUE(stream.hasLine({5, 0, 0}, {5, 1, 0}));
    // The second square's first edge runs from (3, 0) to (4, 0) in the entity, which is (5, 3) to
    // (5, 4) in the world.
    EXPECT_TRUE(stream.hasLine({5, 3, 0}, {5, 4, 0}));
    EXPECT_EQ(stream.colorIndex(), 7);
    stream.popColor();
    EXPECT_TRUE(stream.isBalanced());

    // An entity that is no located object shows nothing.
    stream.lines.clear();
    // Both outlines are still held, but a null id gives no placement to draw them with.
    graphics.draw(KoDbObjectId(), &stream);
    EXPECT_TRUE(stream.lines.empty());
}

TEST_F(ProfileGrips, ClearingMarksTheOutlinesForRedrawOnlyWhenThereWereAny)
{
    using KoDbGripOperations::kDragImageGrip;
    OxaGripAdditionalGraphicsProfile graphics;
    // The flag is set by hand, as no drag runs here. Adding an outline clears it, and so does
    // emptying a list that held some, since in both cases the image shown no longer matches the
    // list.
    graphics.setDrawnStatus(kDragImageGrip, true);
    graphics.clearProfiles();
    EXPECT_TRUE(graphics.isDrawn(kDragImageGrip)) << "an empty list keeps the drawn flag";
    graphics.addProfile(square(0, 0, 1));
    EXPECT_FALSE(graphics.isDrawn(kDragImageGrip));
    graphics.setDrawnStatus(kDragImageGrip, true);
    graphics.clearProfiles();
    EXPECT_FALSE(graphics.isDrawn(kDragImageGrip));
    EXPECT_TRUE(graphics.profiles().empty());
    // What is still held when the object goes is deleted with it (the sanitizers watch).
    graphics.addProfile(square(0, 0, 1));
}

TEST_F(ProfileGrips, InsertionPointGripMovesTheBaseProfileInItsOwnPlane)
{
    const KoDbObjectId id = editedProfile();
    KoDbObjectPointer<OxaDbEditInPlaceProfile> e(id, KoDb::kForWrite);
    Insertion grip(nullptr, e.object(), Insertion::kInsertionPoint);
    // World +Y is the profile's +X; the Z part of the drag leaves the plane alone.
    EXPECT_EQ(grip.move(e.object(), {0, 3, 7}), Kova::eOk);
    EXPECT_TRUE(firstCorner(e->baseProfilePtr()).isEqualTo({3, 0})) << firstCorner(e->baseProfilePtr()).x;
    // Moves add up: world -X is the profile's +Y, so the corner goes from (3, 0) to (3, 1).
    EXPECT_EQ(grip.move(e.object(), {-1, 0, 0}), Kova::eOk);
    EXPECT_TRUE(firstCorner(e->baseProfilePtr()).isEqualTo({3, 1}));
    // A drag of nothing counts as success and leaves the profile where it was.
    EXPECT_EQ(grip.move(e.object(), {0, 0, 0}), Kova::eOk);
    EXPECT_TRUE(firstCorner(e->baseProfilePtr()).isEqualTo({3, 1}));
}

TEST_F(ProfileGrips, InsertionPointGripRefusesWhatItCannotMove)
{
    const KoDbObjectId bare = editedProfile(false), full = editedProfile();
    Insertion grip;
    // A missing entity has a status of its own; an entity without a base profile, or one not open
    // for write, gives eInvalidInput.
    EXPECT_EQ(grip.move(nullptr, {1, 0, 0}), Kova::eWrongObjectType);
    {
        KoDbObjectPointer<OxaDbEditInPlaceProfile> e(bare, KoDb::kForWrite);
        EXPECT_EQ(grip.move(e.object(), {1, 0, 0}), Kova::eInvalidInput);
    }
    KoDbObjectPointer<OxaDbEditInPlaceProfile> e(full, KoDb::kForRead);
    EXPECT_EQ(grip.move(e.object(), {1, 0, 0}), Kova::eInvalidInput) << "open for read only";
    // The refusal must come before any change, so the corner is still at the origin.
    EXPECT_TRUE(firstCorner(e->baseProfilePtr()).isEqualTo({0, 0}));
}

TEST_F(ProfileGrips, GripTypeChoosesGlyphColourAndTooltip)
{
    struct Case {
        Insertion::GripType type;
        int color;
        int tip;
    };
    for (const Case& c : {Case{Insertion::kInsertionPoint, 1, 23515}, Case{Insertion::kOther, 0, 23516}}) {
        // The glyph, colour and tooltip depend on the type alone, so no entity is needed.
        Insertion grip(nullptr, nullptr, c.type);
        ASSERT_TRUE(grip.glyph());
        EXPECT_EQ(grip.glyph()->glyphType(), 8);
        EXPECT_EQ(grip.glyph()->color(), c.color);
        OxaRmCString expected;
        expected.LoadString(L"OxaCore70", c.tip);
        // Without this check two empty strings would compare equal below, and a text missing from
        // the resources would go unnoticed.
        EXPECT_FALSE(expected.IsEmpty());
        EXPECT_STREQ(grip.toolTip(), expected.GetString());
        const OxaGripData* data = grip.gripData();
        EXPECT_EQ(data->gripNumber(), 1);
        EXPECT_EQ(data->flags(), 67u);
        EXPECT_EQ(data->dispRepClasses(), std::vector<KoRxClass*>{OxaDbDispRepEditInPlaceProfile::desc()});
    }
    EXPECT_EQ(Insertion().gripType(), Insertion::kInsertionPoint);
}

TEST_F(ProfileGrips, EditedProfileKeepsItsBaseProfileInTheFile)
{
    const KoDbObjectId id = editedProfile();
    {
        KoDbObjectPointer<OxaDbEditInPlaceProfile> e(id, KoDb::kForWrite);
        // The profile is changed through copies and given back with setBaseProfile(). The ring
        // copy lives on the stack, so the new profile receives a heap copy of it.
        OxaGeProfile changed(*e->baseProfilePtr());
        OxaGeRing ring(*changed.ringAt(0));
        // Segment 2 runs from (2, 2) to (0, 2). Its neighbour is checked as well after reading, to
        // catch flags that were filed one place off.
        ring.setSegmentVisible(2, false);
        OxaGeProfile withHidden;
        withHidden.addRing(new OxaGeRing(ring));
        ASSERT_EQ(e->setBaseProfile(withHidden), Kova::eOk);
    }
    // The entity is no longer open for write here, and the file is read into a separate database
    // so that nothing comes from memory.
    const std::wstring file = (home() / L"edited.dwg").wstring();
    ASSERT_EQ(db()->saveAs(file.c_str()), Kova::eOk);
    KoDbDatabase copy(false, true);
    ASSERT_EQ(copy.readDwgFile(file.c_str()), Kova::eOk);
    KoDbObjectId again;
    ASSERT_EQ(copy.getObjectId(again, false, id.handle()), Kova::eOk);
    KoDbObjectPointer<OxaDbEditInPlaceProfile> e(again, KoDb::kForRead);
    ASSERT_EQ(e.openStatus(), Kova::eOk);
    const OxaGeProfile* p = e->baseProfilePtr();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->numRings(), 1);
    ASSERT_EQ(p->ringAt(0)->numCurves(), 4);
    EXPECT_TRUE(p->ringAt(0)->isSegmentVisible(1));
    EXPECT_FALSE(p->ringAt(0)->isSegmentVisible(2));
    EXPECT_NEAR(p->area(), 4, 1e-12);
    // The placement has to come back along with the profile, or the outline would sit elsewhere in
    // the world.
    EXPECT_TRUE(e->location() == KoGePoint3d(5, 0, 0));
}

} // namespace
