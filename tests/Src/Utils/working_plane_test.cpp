/*
 * Runs a working plane through storing, activating and deactivating, and compares the drawing's
 * current UCS before and after. Activation puts the drawing's database into the static owner list
 * workingPlaneOwnerDb and sets the plane as UCS; deactivating, destroying the plane or closing the
 * drawing takes the entry out again, and the saved UCS comes back if that drawing is still the
 * current one. Because the planes share this list, the tests with two drawings check that it ends
 * up empty. Planes built from a grip come last and need a base point.
 */
#include "OxaGrip.h"
#include "UtilsFixture.h"
#include "Utils/OxaWorkingPlaneUCS.h"
#include "ed/jig/KoEdView.h"
#include "ge/KoGeMatrix3d.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

class WorkingPlaneTest : public UtilsSession {
protected:
    static KoGeMatrix3d ucs()
    {
        KoGeMatrix3d m;
        EXPECT_EQ(koedGetCurrentUCS(m), Kova::eOk);
        return m;
    }
    static bool owns(const KoDbDatabase* db)
    {
        const auto& owners = OxaWorkingPlaneUCS::workingPlaneOwnerDb;
        return std::find(owners.begin(), owners.end(), db) != owners.end();
    }
};

// A plane 5 above the XY plane, seen from below.
KoGePlane upsideDown()
{
    // The X axis crossed with -Y gives a normal of -Z, opposite to the Z axis of the default UCS.
    return KoGePlane({0, 0, 5}, KoGeVector3d::kXAxis, -KoGeVector3d::kYAxis);
}

TEST_F(WorkingPlaneTest, TheStoredPlaneCountsWhileTheUcsFacesItAsTheModeAsks)
{
    struct Case {
        std::int32_t mode;
        bool stored;
    };
    // The plane's normal is -Z and the UCS has +Z: kParallel accepts opposite directions and
    // returns the stored plane, while kCodirectional wants the same direction and yields another
    // plane.
    for (const Case& c : {Case{OxaWorkingPlaneUCS::kParallel, true}, Case{OxaWorkingPlaneUCS::kCodirectional, false}}) {
        OxaWorkingPlaneUCS plane(upsideDown(), c.mode);
        KoGePlane current;
        ASSERT_EQ(plane.getCurrentWorkingPlane(current), Kova::eOk);
        EXPECT_EQ(plane.viewportNumber(), kohost::currentViewportNumber());
        EXPECT_EQ(current.pointOnPlane().isEqualTo({0, 0, 5}), c.stored) << c.mode;
        EXPECT_EQ(current.normal().isEqualTo(-KoGeVector3d::kZAxis), c.stored) << c.mode;
    }
    // Written back as a UCS with the plane's axes.
    OxaWorkingPlaneUCS plane(upsideDown());
    KoGePlane current;
    plane.getCurrentWorkingPlane(current);
    ASSERT_EQ(plane.restoreWorkingPlane(upsideDown()), Kova::eOk);
    KoGePoint3d o;
    KoGeVector3d x, y, z;
    ucs().getCoordSystem(o, x, y, z);
    EXPECT_TRUE(o.isEqualTo({0, 0, 5}));
    EXPECT_TRUE(z.isEqualTo(-KoGeVector3d::kZAxis));
}

TEST_F(WorkingPlaneTest, OneActivePlanePerDrawingAndTheUcsComesBack)
{
    const KoGeMatrix3d before = ucs();
    auto first = std::make_unique<OxaWorkingPlaneUCS>(upsideDown(), OxaWorkingPlaneUCS::kCodirectional);
    ASSERT_EQ(first->activate(), Kova::eOk);
    ASSERT_TRUE(first->isActive());
    EXPECT_TRUE(owns(db()));
    const KoGeMatrix3d active = ucs();
    EXPECT_FALSE(active.isEqualTo(before));

    OxaWorkingPlaneUCS second(KoGePlane({1, 2, 3}, KoGeVector3d::kZAxis));
    EXPECT_FALSE(second.isActivateAllowed());
    // A refused activation still reports eOk, so isActive() is what tells whether the plane took
    // effect.
    EXPECT_EQ(second.activate(), Kova::eOk);
    EXPECT_FALSE(second.isActive());
    EXPECT_TRUE(ucs().isEqualTo(active)) << "the second plane changed nothing";

    first.reset(); // destroying an active plane deactivates it
    EXPECT_TRUE(ucs().isEqualTo(before));
    EXPECT_FALSE(owns(db()));
    EXPECT_TRUE(second.isActivateAllowed());
}

TEST_F(WorkingPlaneTest, DeactivatingReleasesItsOwnDrawingWhateverIsWorkedOnNow)
{
    KoDbDatabase* firstDb = db();
    OxaWorkingPlaneUCS plane(upsideDown());
    ASSERT_EQ(plane.activate(), Kova::eOk);
    // From here db() is the second drawing, while the plane still belongs to the first;
    // deactivating must drop the first one's entry and leave the second one's UCS alone.
    openSecondDocument();
    ASSERT_NE(db(), firstDb);
    const KoGeMatrix3d secondUcs = ucs();
    EXPECT_EQ(plane.deactivate(), Kova::eOk);
    EXPECT_FALSE(owns(firstDb));
    EXPECT_TRUE(OxaWorkingPlaneUCS::workingPlaneOwnerDb.empty());
    EXPECT_TRUE(ucs().isEqualTo(secondUcs)) << "the first drawing's UCS went into the second";
}

// A plane of a sibling module whose own restore throws once.
class ThrowingRestorePlane : public OxaWorkingPlaneUCS {
public:
    using OxaWorkingPlaneUCS::OxaWorkingPlaneUCS;
    Kova::ErrorStatus restoreWorkingPlane(const KoGePlane& plane) override
    {
        if (throwNext) {
            // Cleared before the throw, so one call fails and the next goes through to the base
            // class.
            throwNext = false;
            throw std::runtime_error("restore");
        }
        return OxaWorkingPlaneUCS::restoreWorkingPlane(plane);
    }
    bool throwNext = false;
};

TEST_F(WorkingPlaneTest, ARestoreThatThrowsInAnotherDrawingSkipsThatCallOnly)
{
    KoApDocument* first = doc();
    ThrowingRestorePlane plane(upsideDown(), OxaWorkingPlaneUCS::kCodirectional);
    ASSERT_EQ(plane.activate(), Kova::eOk);
    openSecondDocument();
    plane.throwNext = true;
    // The exception reaches the caller, yet the owner entry is already gone; otherwise the plane
    // could not be activated again in this drawing below.
    EXPECT_THROW(plane.deactivate(), std::runtime_error);
    EXPECT_TRUE(OxaWorkingPlaneUCS::workingPlaneOwnerDb.empty());

    ASSERT_EQ(kodocManager()->setCurDocument(first), Kova::eOk);
    KoGeMatrix3d shifted;
    // A UCS unlike the one saved at the first activation, so the final check tells a fresh save
    // from a leftover one.
    shifted.setToTranslation(KoGeVector3d(7, 0, 0));
    ASSERT_EQ(koedSetCurrentUCS(shifted), Kova::eOk);
    const KoGeMatrix3d before = ucs();
    ASSERT_EQ(plane.activate(), Kova::eOk);
    ASSERT_FALSE(ucs().isEqualTo(before));
    EXPECT_EQ(plane.deactivate(), Kova::eOk);
    EXPECT_TRUE(ucs().isEqualTo(before)) << "the drawing's own UCS comes back";
}

TEST_F(WorkingPlaneTest, AClosedDrawingLeavesTheOwnersAndItsUcsStaysWithIt)
{
    KoApDocument* first = doc();
    KoGeMatrix3d shifted;
    shifted.setToTranslation(KoGeVector3d(7, 0, 0));
    // Shifting the first drawing's UCS makes it differ from the second's, so a restore into the
    // wrong drawing would show.
    ASSERT_EQ(koedSetCurrentUCS(shifted), Kova::eOk);
    const KoGeMatrix3d before = ucs();
    KoApDocument* second = openSecondDocument();
    const KoDbDatabase* secondDb = second->database();
    ASSERT_FALSE(ucs().isEqualTo(before));
    auto plane = std::make_unique<OxaWorkingPlaneUCS>(upsideDown());
    ASSERT_EQ(plane->activate(), Kova::eOk);
    ASSERT_TRUE(owns(secondDb));
    // Closed while the plane is still active, so the entry has to go without a call on the plane.
    ASSERT_EQ(kodocManager()->closeDocument(second), Kova::eOk);
    ASSERT_EQ(kodocManager()->curDocument(), first);
    EXPECT_FALSE(owns(secondDb));
    EXPECT_TRUE(OxaWorkingPlaneUCS::workingPlaneOwnerDb.empty());
    plane.reset(); // must neither reach the freed drawing nor restore into the first one
    EXPECT_TRUE(ucs().isEqualTo(before));
    OxaWorkingPlaneUCS next(upsideDown());
    EXPECT_TRUE(next.isActivateAllowed());
}

TEST_F(WorkingPlaneTest, GripPlanesFaceAwayFromTheGivenNormal)
{
    EXPECT_EQ(OxaWorkingPlaneUCS::setOnGrip(nullptr, KoGeVector3d::kZAxis), nullptr);
    OxaGrip grip;
    EXPECT_EQ(OxaWorkingPlaneUCS::setOnGrip(&grip, KoGeVector3d::kZAxis), nullptr) << "no base point";
    grip.setBasePoint({4, 5, 6});
    grip.setAxes(KoGeVector3d::kXAxis, KoGeVector3d::kYAxis);
    struct Case {
        KoGeVector3d normal;
        KoGeVector3d xAxis;
    };
    // For normal +Z the X axis is flipped, and -X crossed with Y gives -Z; for -Z it stays, and X
    // crossed with Y gives +Z. The second axis is Y in both.
    for (const Case& c : {Case{KoGeVector3d::kZAxis, -KoGeVector3d::kXAxis}, Case{-KoGeVector3d::kZAxis, KoGeVector3d::kXAxis}}) {
        // setOnGrip returns a new plane that the caller owns.
        std::unique_ptr<OxaWorkingPlaneUCS> plane(OxaWorkingPlaneUCS::setOnGrip(&grip, c.normal));
        ASSERT_NE(plane, nullptr);
        KoGePoint3d o;
        KoGeVector3d u, v;
        plane->plane().getCoordSystem(o, u, v);
        EXPECT_TRUE(o.isEqualTo({4, 5, 6}));
        EXPECT_TRUE(u.isEqualTo(c.xAxis));
        EXPECT_TRUE(v.isEqualTo(KoGeVector3d::kYAxis));
        EXPECT_EQ(plane->comparisonMode(), OxaWorkingPlaneUCS::kParallel);
    }
}

} // namespace
