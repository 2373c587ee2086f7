// Turning closed curves picked in the drawing into the profile of a profile definition.
#include "../App/ReactSession.h"

#include "OxaDbProfileDef.h"
#include "OxaGeProfile.h"
#include "Profile/OxaUiCmdProfileDefBase.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbPolyline.h"

#include <algorithm>
#include <vector>

namespace {

using Base = OxaUiCmdProfileDefBase;

// The helpers put real curves into model space, and the tests then pick them by typing a point
// that lies on the curve. The coordinates in the answers therefore depend on the shapes: moving or
// resizing one means changing the answers as well. What the command reports is checked by message
// number.
class ProfileDefCmdTest : public ReactSession {
protected:
    KoDbObjectId polyline(std::initializer_list<KoGePoint2d> points)
    {
        auto* p = new KoDbPolyline();
        unsigned i = 0;
        for (const KoGePoint2d& pt : points)
            p->addVertexAt(i++, pt);
        // The closed flag adds the segment back to the first vertex. With two points that gives
        // two straight segments lying on each other, which enclose nothing; the check has to
        // refuse that although the polyline counts as closed.
        p->setClosed(true);
        return appendEntity(db()->modelSpaceId(), p);
    }
    KoDbObjectId square(double x0, double y0, double size)
    {
        return polyline({{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}});
    }
    KoDbObjectId circle(double x, double y, double r)
    {
        return appendEntity(db()->modelSpaceId(), new KoDbCircle(KoGePoint3d(x, y, 0), KoGeVector3d::kZAxis, r));
    }
    static KoDbObjectIdArray ids(std::initializer_list<KoDbObjectId> list)
    {
        KoDbObjectIdArray out;
        for (const KoDbObjectId& id : list)
            out.append(id);
        return out;
    }
};

TEST_F(ProfileDefCmdTest, CurvesAreCheckedAgainstThosePickedBefore)
{
    // The inner circle spans 3 to 7 on both axes and stays within the square. The crossing one is
    // centred on the edge x = 10 and reaches from 8 to 12.
    const KoDbObjectId outer = square(0, 0, 10), inner = circle(5, 5, 2), crossing = circle(10, 5, 2);
    // The other square lies inside the outer one but has a corner at the centre of the inner
    // circle, (5, 5), and the opposite one at (3, 3), about 2.83 from it and so beyond the radius
    // of 2. It crosses only the second picked curve, which shows that the check goes past the
    // first.
    const KoDbObjectId flat = polyline({{20, 0}, {30, 0}}), other = square(3, 3, 2);
    struct Case {
        const char* what;
        KoDbObjectIdArray picked;
        KoDbObjectId curve;
        int message; // 0: accepted
    };
    const Case cases[] = {
        {"a first closed curve", {}, outer, 0},
        {"the same curve again", ids({outer}), outer, 12030},
        {"two straight segments", {}, flat, 12031},
        {"inside the first", ids({outer}), inner, 0},
        {"across the first", ids({outer}), crossing, 12032},
        {"across a later one", ids({outer, inner}), other, 12032},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Without this the numbers of the earlier cases would still be counted in this one.
        clearLog();
        // Every refusal returns the same status, so only the message number tells the reasons
        // apart.
        EXPECT_EQ(Base::validCurve(k.picked, k.curve), k.message ? Kova::eInvalidInput : Kova::eOk);
        const std::vector<int> said = numbersOf(L"OxaCore70");
        EXPECT_EQ(said, k.message ? std::vector<int>{k.message} : std::vector<int>{});
    }
}

TEST_F(ProfileDefCmdTest, PicksCurvesWithTheirVoidFlags)
{
    square(0, 0, 10);
    circle(5, 5, 2);
    circle(2, 2, 0.5);
    KoDbObjectIdArray curves;
    std::vector<bool> voids;

    answer({L"10,5"});
    ASSERT_TRUE(Base::getCurvesFromUser(curves, voids, false));
    EXPECT_EQ(curves.length(), 1) << "no question when no more curves are wanted";
    EXPECT_EQ(input().pending(), 0u);

    // The outer curve picked twice is asked again; the void answer keeps the order.
    answer({L"10,5", L"Y", L"10,5", L"7,5", L"", L"Y", L"2.5,2", L"N", L"N"});
    ASSERT_TRUE(Base::getCurvesFromUser(curves, voids, true));
    // The call before left one curve in the array, so a count of 3 also shows that the results
    // start afresh.
    EXPECT_EQ(curves.length(), 3);
    EXPECT_EQ(voids, (std::vector<bool>{false, true, false}));
    const std::vector<int> said = numbersOf(L"OxaCore70");
    EXPECT_NE(std::find(said.begin(), said.end(), 12030), said.end());

    answer({L"10,5", L"Y", L"^C"});
    EXPECT_FALSE(Base::getCurvesFromUser(curves, voids, true)) << "a cancelled further curve drops them all";
    EXPECT_EQ(curves.length(), 0);
    answer({L"^C"});
    EXPECT_FALSE(Base::getCurvesFromUser(curves, voids, true));
}

TEST_F(ProfileDefCmdTest, InsertionPointDefaultsToTheCentroid)
{
    const KoDbObjectId outer = square(0, 0, 10);
    const KoDbObjectId hole = circle(7, 5, 1);
    struct Case {
        std::vector<std::wstring> lines;
        KoGePoint2d expected;
    };
    const Case cases[] = {
        {{L"10,5", L"N", L""}, {5, 5}},
        {{L"10,5", L"N", L"Centroid"}, {5, 5}},
        {{L"10,5", L"N", L"2,3"}, {2, 3}},
    };
    for (const Case& k : cases) {
        for (const auto& l : k.lines)
            input().push(l);
        OxaGeProfile profile;
        KoGePoint2d at;
        // The second argument is false, so the curves are kept and the same square can be picked
        // again in the next case.
        ASSERT_TRUE(Base::getProfileFromUser(profile, false, true, at, true));
        EXPECT_NEAR(at.x, k.expected.x, 1e-9);
        EXPECT_NEAR(at.y, k.expected.y, 1e-9);
        EXPECT_EQ(profile.numRings(), 1);
    }

    // With a void the centre moves away from it; asked for no point, the UCS origin.
    answer({L"10,5", L"Y", L"8,5", L"Y", L"N"});
    OxaGeProfile holed;
    KoGePoint2d at;
    ASSERT_TRUE(Base::getProfileFromUser(holed, true, true, at, false));
    EXPECT_EQ(at, KoGePoint2d(0, 0));
    ASSERT_EQ(holed.numRings(), 2);
    EXPECT_TRUE(holed.ringAt(1)->isVoid());
    // The square's area of 100 at x = 5 less the hole's 3.14 at x = 7 puts the centroid at about
    // 4.935.
    EXPECT_LT(holed.centroid().x, 5.0);
    EXPECT_TRUE(outer.isErased() && hole.isErased()) << "erased once the profile proved valid";
}

TEST_F(ProfileDefCmdTest, CurvesToEraseStayWhenTheInsertionPointIsNotGiven)
{
    const KoDbObjectId outer = square(0, 0, 10);
    for (const wchar_t* reply : {L"^C", L"~modeless"}) {
        SCOPED_TRACE(reply);
        // The insertion point is asked after the curves, so either reply ends the command when the
        // square is already picked. The second round can pick it only because the first left it in
        // the drawing.
        answer({L"10,5", L"N", reply});
        OxaGeProfile profile;
        KoGePoint2d at;
        EXPECT_FALSE(Base::getProfileFromUser(profile, true, true, at, true));
        EXPECT_FALSE(outer.isErased()) << "no profile for the caller, no curves lost";
    }
    answer({L"10,5", L"N", L""});
    OxaGeProfile profile;
    KoGePoint2d at;
    ASSERT_TRUE(Base::getProfileFromUser(profile, true, true, at, true));
    EXPECT_TRUE(outer.isErased());
}

TEST_F(ProfileDefCmdTest, SetByPickingStoresTheProfileInTheDefinition)
{
    Base cmd;
    KoDbObjectId defId;
    auto* def = new OxaDbProfileDef();
    ASSERT_EQ(db()->addKoDbObject(defId, def), Kova::eOk);
    // The definition is closed here so that it can be opened for write below.
    def->close();
    EXPECT_TRUE(cmd.setByPicking(nullptr, true)) << "nothing asked";
    square(0, 0, 4);
    {
        KoDbObjectPointer<KoDbObject> obj(defId, KoDb::kForWrite);
        // The square's centroid is (2, 2). With the insertion point at (1, 1) the stored profile
        // has its centroid at (1, 1), which is what the copy is checked for.
        answer({L"4,2", L"N", L"1,1"});
        ASSERT_TRUE(cmd.setByPicking(obj, false));
        answer({L"4,2"});
        EXPECT_FALSE(cmd.setByPicking(nullptr, false)) << "no profile definition";
    }
    // The checks run on a copy read back from disk, so they cover what is filed and not just what
    // is in memory. The block above has ended by then, and the definition is no longer open for
    // write.
    const std::wstring path = (tempDir("profiles") / "p.dwg").wstring();
    ASSERT_EQ(db()->saveAs(path.c_str()), Kova::eOk);
    KoDbDatabase copy(false, true);
    ASSERT_EQ(copy.readDwgFile(path.c_str()), Kova::eOk);
    KoDbObjectId readId;
    // The handle is the same in the file, while an object id belongs to its own database, so the
    // object is looked up by handle.
    ASSERT_EQ(copy.getObjectId(readId, false, defId.handle()), Kova::eOk);
    KoDbObjectPointer<OxaDbProfileDef> read(readId, KoDb::kForRead);
    ASSERT_EQ(read.openStatus(), Kova::eOk);
    EXPECT_EQ(read->insertionPoint(), KoGePoint2d(1, 1));
    ASSERT_EQ(read->profile().numRings(), 1);
    EXPECT_NEAR(read->profile().centroid().x, 1, 1e-9) << "the insertion point became the origin";
}

} // namespace
