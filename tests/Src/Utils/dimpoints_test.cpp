// Names ticked in a list, and rows of dimensions along a wall line or arc.
#include "../Keying/LayerStandardSession.h"

#include "App/OxaCoreServices.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "KoText.h"
#include "OxaDbLayerKeyStyle.h"
#include "OxaDbUtils.h"
#include "OxaDbVarsDwgSetup.h"
#include "RefusingReactor.h"
#include "Utils/OxaDimPointList.h"
#include "Utils/OxaStringIntMap.h"
#include "db/KoDbAnnotationScale.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbDimStyleTable.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbDimension.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGeLinearEnt3d.h"
#include "win/CArchive.h"
#include "win/CException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Checks three things in turn: a name map with selection flags, an ordered list of dimension
// points, and the dimension entities that such a list places in a drawing. Small helpers copy each
// result into plain values, so whole sequences can be compared at once and order counts as much as
// content. In the drawing tests a list gets a base line or arc and its points first;
// createDimensions then builds the rows, and the test reads the entities back from model space by
// class. Later tests make a reactor throw partway and check what stays in the drawing and what is
// still open.
constexpr double kPi = std::numbers::pi;

// Walks the map with the map's own cursor, which is why the map is not const: a call restarts any
// iteration under way and leaves it ended. Tests that examine the cursor itself step it by hand
// instead.
std::vector<std::wstring> listed(OxaStringIntMap& map)
{
    std::vector<std::wstring> names;
    OxaRmCString name;
    map.GoFirst();
    while (map.GetNext(name))
        names.emplace_back(name.GetString());
    return names;
}

using Names = std::vector<std::wstring>;

// Spelling decides what is an entry, while lookup ignores case. The lists come back with capitals
// before small letters, not in the order the names went in: Door was added first, yet DOOR leads.
TEST(NameSelectionMap, FindsNamesInAnyCaseAndListsThemAsWritten)
{
    OxaStringIntMap map;
    map.Add(L"Door");
    map.Select(L"DOOR");
    EXPECT_TRUE(map.IsSelected(L"door"));
    EXPECT_EQ(listed(map), (Names{L"DOOR", L"Door"})) << "two letter-case forms, two entries";

    map.Select(L"Wall");
    map.Add(L"Wall");
    EXPECT_FALSE(map.IsSelected(L"WALL")) << "adding again clears the flag";
    map.Select(L"wall");
    // Deselecting reaches the name in every case, so the flag just set through "wall" is gone. The
    // spelling given here was not in the map before, and the next listing shows it as an entry of
    // its own.
    map.Deselect(L"WALL");
    EXPECT_FALSE(map.IsSelected(L"Wall"));

    map.Remove(L"Window");
    EXPECT_EQ(listed(map), (Names{L"DOOR", L"Door", L"WALL", L"Wall", L"wall"})) << "removing an unknown name";
    // No entry is spelled this way; both DOOR and Door go because removal matches without regard
    // to case.
    map.Remove(L"dOOR");
    EXPECT_EQ(listed(map), (Names{L"WALL", L"Wall", L"wall"})) << "every form of a removed name goes";
    EXPECT_FALSE(map.IsSelected(L"Door"));

    map.RemoveAll();
    EXPECT_TRUE(listed(map).empty());
    EXPECT_FALSE(map.IsSelected(L"wall"));
}

TEST(NameSelectionMap, RemovingTheNextNameDuringAnIterationSkipsIt)
{
    OxaStringIntMap map;
    for (const wchar_t* n : {L"A", L"B", L"C"})
        map.Add(n);
    OxaRmCString name;
    map.GoFirst();
    ASSERT_TRUE(map.GetNext(name));
    // After A has been handed out, B is the next entry due. Removing it has to move the cursor on
    // to C, or the following GetNext would stand on an entry that no longer exists.
    map.Remove(L"b");
    ASSERT_TRUE(map.GetNext(name));
    EXPECT_STREQ(name.GetString(), L"C");
    EXPECT_FALSE(map.GetNext(name));
    EXPECT_FALSE(map.GetNext(name)) << "an ended iteration stays ended";
}

TEST(NameSelectionMap, ArchivesItsNamesAndFlags)
{
    OxaStringIntMap map;
    map.Add(L"Door");
    map.Select(L"Wall");
    map.Select(L"wall");
    // Starts an iteration before storing, so that the stored state is not the resting one and the
    // leading word checked below is 1.
    map.GoFirst();
    CMemFile mem;
    {
        // The inner block ends the archive before the file is measured: CArchive buffers its
        // output and flushes it to the file as it is destroyed.
        CArchive ar(&mem, CArchive::store);
        map.Serialize(ar);
    }
    std::vector<BYTE> bytes(static_cast<size_t>(mem.GetLength()));
    mem.SeekToBegin();
    mem.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 1) << "the leading word tells an iteration was under way";

    OxaStringIntMap back;
    // A name the archive does not hold. It is missing from the list after loading, so loading
    // replaces the contents and does not merge them.
    back.Add(L"Old");
    {
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        back.Serialize(ar);
    }
    OxaRmCString name;
    EXPECT_FALSE(back.GetNext(name)) << "loading ends the iteration";
    EXPECT_EQ(listed(back), (Names{L"Door", L"Wall", L"wall"}));
    EXPECT_TRUE(back.IsSelected(L"WALL"));
    EXPECT_FALSE(back.IsSelected(L"door"));

    // Cut anywhere, the archive throws and the map keeps what it had.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        OxaStringIntMap partial;
        partial.Select(L"Kept");
        // Presents just the first cut bytes as the whole file. The loop runs from an empty file up
        // to one byte short of the full length, so every archive tried here is incomplete.
        CMemFile in(bytes.data(), static_cast<UINT>(cut));
        CArchive ar(&in, CArchive::load);
        bool threw = false;
        try {
            partial.Serialize(ar);
        } catch (CArchiveException* e) {
            threw = true;
            // MFC exceptions are thrown as pointers, and the handler that does not pass them on
            // has to free them with Delete.
            e->Delete();
        }
        EXPECT_TRUE(threw) << cut;
        EXPECT_EQ(listed(partial), (Names{L"Kept"})) << cut;
        EXPECT_TRUE(partial.IsSelected(L"kept")) << cut;
    }
}

// Parameter and source point are set independently, so a test can place a point at one parameter
// and choose its distance from the base line freely. The callers hand the new point to insertPoint
// and do not delete it.
OxaDimPoint* point(double param, int type, KoGePoint3d source)
{
    auto* p = new OxaDimPoint();
    p->setParam(param);
    p->setType(OxaDimPoint::Type(type));
    p->setSourcePoint(source);
    return p;
}

// The base line used with these points starts at the origin and has direction (1,0,0), so x serves
// as the parameter and the absolute value of off is the distance from the line.
OxaDimPoint* onWall(double x, int type, double off = 0.0) { return point(x, type, KoGePoint3d(x, off, 0)); }

// The source point's y is kept because it tells two points of equal parameter and type apart, and
// so shows which of them the list retained.
struct Listed {
    double param;
    int type;
    double sourceY;
};

std::vector<Listed> contents(const OxaDimPointList& list)
{
    std::vector<Listed> out;
    for (int i = 0; i < list.dimPointCount(); ++i)
        out.push_back({list.dimPoint(i)->param(), list.dimPoint(i)->type(), list.dimPoint(i)->sourcePoint().y});
    return out;
}

// Compares exactly on purpose: 5 and 5 + 1e-12 are different doubles, and the insertion test
// relies on seeing which of the two parameters stands in the list.
bool operator==(const Listed& a, const Listed& b)
{
    return a.param == b.param && a.type == b.type && a.sourceY == b.sourceY;
}

// GoogleTest finds this by argument-dependent lookup and prints readable values when a comparison
// of lists fails.
void PrintTo(const Listed& l, std::ostream* os) { *os << "{" << l.param << "," << l.type << "," << l.sourceY << "}"; }

TEST(DimPointList, KeepsPointsInOrderAndTheNearerOfTwoAtOnePlace)
{
    OxaDimPointList list;
    list.setBaseGeometry(new KoGeLine3d(KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0)), KoGeVector3d(0, 0, 1));
    list.insertPoint(onWall(5, 0, 3));
    list.insertPoint(onWall(9, 0, 3));
    list.insertPoint(onWall(2, 1, 3));
    EXPECT_EQ(contents(list), (std::vector<Listed>{{2, 1, 3}, {5, 0, 3}, {9, 0, 3}}));

    // The parameter differs from 5 by far less than the list tells apart, so this counts as the
    // same place. Its distance is 1 against 3, so it takes over the slot and brings its own
    // parameter along, which the later listing shows as 5 + 1e-12.
    list.insertPoint(point(5 + 1e-12, 0, KoGePoint3d(5, -1, 0)));
    EXPECT_EQ(list.dimPointCount(), 3) << "a duplicate nearer the line replaces the listed point";
    EXPECT_EQ(list.dimPoint(1)->sourcePoint().y, -1);
    // Holding the address lets the next checks tell the listed point from a newcomer with equal
    // values.
    const OxaDimPoint* kept = list.dimPoint(1);
    list.insertPoint(onWall(5, 0, 1));
    EXPECT_EQ(list.dimPoint(1), kept) << "equally near: the listed point stays";
    list.insertPoint(onWall(5, 0, 7));
    EXPECT_EQ(list.dimPoint(1), kept) << "farther: the listed point stays";
    EXPECT_FALSE(list.hasOpenings());

    // Points compete for a place only within one type. This one is farther away (7 against 1) and
    // still goes in beside the type 0 point; it is also what turns hasOpenings true, which types 0
    // and 1 did not.
    list.insertPoint(onWall(5, 3, 7));
    EXPECT_EQ(contents(list), (std::vector<Listed>{{2, 1, 3}, {5, 3, 7}, {5 + 1e-12, 0, -1}, {9, 0, 3}}))
        << "another type at one parameter goes before";
    EXPECT_TRUE(list.hasOpenings());

    OxaDimPointList other;
    other.insertPoint(onWall(9, 0, 0));
    other.insertPoint(onWall(12, 5, 0));
    // Transferred points follow the same rules as inserted ones: the one at 9 has distance 0 and
    // displaces the listed one at distance 3, the one at 12 is new and goes to the end. The source
    // list is left empty.
    list.transferDimPoints(other);
    EXPECT_EQ(other.dimPointCount(), 0);
    EXPECT_EQ(contents(list), (std::vector<Listed>{{2, 1, 3}, {5, 3, 7}, {5 + 1e-12, 0, -1}, {9, 0, 0}, {12, 5, 0}}));
    list.removeAll();
    EXPECT_EQ(list.dimPointCount(), 0);
}

// One dimension as built: its definition points, seen in the plane z = 0.
struct Dim {
    double x1, x2, line; // extension-line x values and the dimension line's y
};

void PrintTo(const Dim& d, std::ostream* os) { *os << "{" << d.x1 << "," << d.x2 << "," << d.line << "}"; }

// Results are read from model space by class, so rows built earlier in a test are found again
// along with the new ones. A test either erases them first or counts them in, as with index 5
// after two builds of three.
class DimensionRows : public LayerStandardSession {
protected:
    // The dimensions of model space, in the order they were made.
    template <class T>
    std::vector<KoDbObjectId> made()
    {
        return entitiesOf(db()->modelSpaceId(), T::desc());
    }

    // Besides collecting the values, checks that each dimension line point lies midway between the
    // extension lines, for example at x = 4 for 0 and 8.
    std::vector<Dim> rotatedDims()
    {
        std::vector<Dim> out;
        for (KoDbObjectId id : made<KoDbRotatedDimension>()) {
            KoDbObjectPointer<KoDbRotatedDimension> d(id, KoDb::kForRead);
            out.push_back({d->xLine1Point().x, d->xLine2Point().x, d->dimLinePoint().y});
            EXPECT_NEAR(d->dimLinePoint().x, (d->xLine1Point().x + d->xLine2Point().x) / 2, 1e-9);
        }
        return out;
    }

    // Puts one point per type at x = 0, step, 2 * step and so on, each with its source 1 below the
    // line. The caller owns the returned list; the tests wrap it in a unique_ptr.
    static OxaDimPointList* wall(const std::vector<int>& types, double step = 4.0)
    {
        auto* list = new OxaDimPointList();
        list->setBaseGeometry(new KoGeLine3d(KoGePoint3d(0, 0, 0), KoGeVector3d(1, 0, 0)), KoGeVector3d(0, 0, 1));
        double x = 0;
        for (int t : types) {
            list->insertPoint(onWall(x, t, -1));
            x += step;
        }
        return list;
    }

    // A failed ASSERT_EQ leaves this helper only, and needs its void return type; the calling test
    // runs on.
    void setSysReal(const wchar_t* name, double value)
    {
        ASSERT_EQ(db()->setHeaderVar(name, value), Kova::eOk) << kohost::toUtf8(name);
    }
};

// Tolerant, unlike the comparison of listed points, because these coordinates come out of geometry
// calculations.
bool operator==(const Dim& a, const Dim& b)
{
    return std::fabs(a.x1 - b.x1) < 1e-9 && std::fabs(a.x2 - b.x2) < 1e-9 && std::fabs(a.line - b.line) < 1e-9;
}

TEST_F(DimensionRows, OpeningsChainAndOverallAlongALine)
{
    const double d = 3.75; // the drawing's dimension-line increment at dimension scale 1
    struct Case {
        std::vector<int> types;
        bool side;
        std::vector<Dim> dims;
    };
    // Rows are listed from the base line outward. In the five-type case x runs 0, 4, 8, 12, 16:
    // the first row joins all neighbours, the second skips the points of types 2 and 3 and so
    // joins 0, 12 and 16, the third spans 0 to 16. With {0, 2, 0} the second row would equal the
    // overall one, and a single dimension 0 to 8 is expected. In the last case the outer dimension
    // ends at 4, although the type 4 point stands at 8.
    const Case cases[] = {
        {{0}, true, {}},
        {{0, 0}, true, {{0, 4, 0}}},
        {{0, 2, 0}, true, {{0, 4, 0}, {4, 8, 0}, {0, 8, d}}},
        {{0, 1, 0}, true, {{0, 4, 0}, {4, 8, 0}, {0, 8, d}}},
        {{0, 1, 0}, false, {{0, 4, 0}, {4, 8, 0}, {0, 8, -d}}},
        {{0, 2, 3, 0, 5},
         true,
         {{0, 4, 0}, {4, 8, 0}, {8, 12, 0}, {12, 16, 0}, {0, 12, d}, {12, 16, d}, {0, 16, 2 * d}}},
        {{2, 0, 4}, false, {{0, 4, 0}, {4, 8, 0}, {0, 4, -d}}},
    };
    for (const Case& c : cases) {
        // Clears the previous case's dimensions, since rotatedDims would otherwise return them
        // ahead of this case's.
        for (KoDbObjectId id : made<KoDbDimension>()) {
            KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForWrite);
            e->erase();
        }
        std::unique_ptr<OxaDimPointList> list(wall(c.types));
        list->createDimensions(c.side);
        EXPECT_EQ(rotatedDims(), c.dims) << c.types.size() << " points, side " << c.side;
    }
}

TEST_F(DimensionRows, RowSpacingAndScaleComeFromTheDrawing)
{
    // No setup object: scale 96, architectural lengths.
    setSysReal(L"DIMDLI", 2.0);
    setSysReal(L"DIMSCALE", 5.0);
    // The temporary unique_ptr lives until the end of the statement, so the list is destroyed
    // right after its dimensions are built. The entities remain in the drawing.
    std::unique_ptr<OxaDimPointList>(wall({0, 0, 0}))->createDimensions(true);
    std::vector<KoDbObjectId> ids = made<KoDbRotatedDimension>();
    ASSERT_EQ(ids.size(), 3u);
    {
        KoDbObjectPointer<KoDbRotatedDimension> overall(ids[2], KoDb::kForRead);
        EXPECT_NEAR(overall->dimLinePoint().y, 10.0, 1e-9) << "spacing times dimension scale";
        EXPECT_EQ(overall->dimscale(), 5.0) << "in model space the dimension scale";
        EXPECT_EQ(overall->dimlunit(), 4);
        EXPECT_NEAR(overall->rotation(), 0.0, 1e-12);
    }

    // Dimension scale 0 outside a viewport: the annotation scale stands in; the sizes keep
    // the drawing scale.
    OxaDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
    setup->setDwgScale(48.0);
    setup->setLinearDisplayFormat(2);
    // Ends the write access before createDimensions needs the setup's values.
    setup->close();
    setSysReal(L"DIMSCALE", 0.0);
    KoDbAnnotationScale fifty(L"1:50", 1.0, 50.0);
    ASSERT_EQ(db()->setCannoscale(&fifty), Kova::eOk);
    std::unique_ptr<OxaDimPointList>(wall({0, 0, 0}))->createDimensions(false);
    ids = made<KoDbRotatedDimension>();
    ASSERT_EQ(ids.size(), 6u);
    KoDbObjectPointer<KoDbRotatedDimension> overall(ids[5], KoDb::kForRead);
    // Spacing 2 times annotation scale 50 gives 100, negative for the other side. The entity's own
    // scale comes from the setup instead, hence 48 below.
    EXPECT_NEAR(overall->dimLinePoint().y, -100.0, 1e-9);
    EXPECT_EQ(overall->dimscale(), 48.0);
    EXPECT_EQ(overall->dimlunit(), 2);
}

// A dimension, or the keyed layer it goes on, that a reactor refuses by a throw as it joins the
// drawing: the throw reaches the caller, what was made is freed (the sanitizers' leak check holds that)
// and nothing is left open; the rows then go in.
TEST_F(DimensionRows, ADimensionOrItsLayerARefusedAppendGivesBackIsFreed)
{
    RefusingReactor refusing;
    // Keys the dimensions to a layer that has to be created on first use. That creation is what
    // the second round of the loop refuses.
    useOfficeKeys({OxaLayerKeyDefinition(L"DIMLINE", L"A-ANNO", {})}, false);
    db()->addReactor(&refusing);
    for (const KoRxClass* refused : {KoDbDimension::desc(), KoDbLayerTableRecord::desc()}) {
        SCOPED_TRACE(kohost::toUtf8(refused->name()));
        refusing.refuse(refused);
        EXPECT_THROW(std::unique_ptr<OxaDimPointList>(wall({0, 0, 0}))->createDimensions(true),
                     std::runtime_error);
        refusing.refuse(nullptr);
        // Opening for write succeeds only if the failed call left neither model space nor the
        // layer table open.
        for (KoDbObjectId owner : {db()->modelSpaceId(), db()->layerTableId()})
            EXPECT_EQ(KoDbObjectPointer<KoDbObject>(owner, KoDb::kForWrite).openStatus(), Kova::eOk);
    }
    std::unique_ptr<OxaDimPointList>(wall({0, 0, 0}))->createDimensions(true);
    db()->removeReactor(&refusing);
    const std::vector<KoDbObjectId> rows = made<KoDbRotatedDimension>();
    // The first round refuses the dimension itself and leaves none. The second lets one dimension
    // in and then refuses its layer, leaving 1. The final build adds 2 in the chain and 1 overall,
    // making 4.
    ASSERT_EQ(rows.size(), 4u) << "the one placed before its layer was refused, and a new row";
    EXPECT_EQ(KoDbObjectPointer<KoDbDimension>(rows.back(), KoDb::kForRead)->layer(), L"A-ANNO");
}

// A throw that cuts the placing short once the dimension joined the drawing, as its space closes:
// the throw reaches the caller and the dimension stays the drawing's, closed.
TEST_F(DimensionRows, ADimensionAThrowCutsShortAfterItJoinedStaysTheDrawingsAndIsClosed)
{
    RefusingReactor refusing;
    db()->addReactor(&refusing);
    // Model space is itself a block table record, so its modification notice comes only after the
    // dimension has been appended to it.
    refusing.throwOnModified(KoDbBlockTableRecord::desc());
    EXPECT_THROW(std::unique_ptr<OxaDimPointList>(wall({0, 0, 0}))->createDimensions(true), std::runtime_error);
    db()->removeReactor(&refusing);
    const std::vector<KoDbObjectId> rows = made<KoDbRotatedDimension>();
    // Three points normally give three dimensions; the throw during the first one stops the rest.
    ASSERT_EQ(rows.size(), 1u) << "the space lists the dimension that joined it";
    EXPECT_EQ(KoDbObjectPointer<KoDbDimension>(rows[0], KoDb::kForWrite).openStatus(), Kova::eOk)
        << "the dimension is there, and closed";
}

TEST_F(DimensionRows, TakeTheChildStyleOfTheirKindAndTheKeyedLayer)
{
    KoDbObjectId standard = db()->dimstyle();
    {
        KoDbObjectPointer<KoDbDimStyleTable> table(db()->dimStyleTableId(), KoDb::kForWrite);
        auto* child = new KoDbDimStyleTableRecord();
        // The child style is found by name: the parent's name followed by a suffix for the kind of
        // dimension. Only the linear kind gets one here, so the angular dimension shows what
        // happens without a child.
        child->setName(L"Standard$0");
        child->setDimtxt(7.0);
        KoDbObjectId id;
        ASSERT_EQ(table->add(id, child), Kova::eOk);
        // Adding gives the record to the table but leaves it open, so it is closed here, before
        // the dimensions look the style up.
        child->close();
    }
    useOfficeKeys({OxaLayerKeyDefinition(L"DIMLINE", L"A-ANNO", {})}, false);

    std::unique_ptr<OxaDimPointList>(wall({0, 0}))->createDimensions(true);
    OxaDimPointList arc;
    arc.setBaseGeometry(new KoGeCircArc3d(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 1), 10), KoGeVector3d(0, 0, 1));
    // On an arc the parameter is the angle in radians; 0 and pi / 2 match the source points (10,
    // 0) and (0, 10).
    arc.insertPoint(point(0, 0, KoGePoint3d(10, 0, 0)));
    arc.insertPoint(point(kPi / 2, 0, KoGePoint3d(0, 10, 0)));
    arc.createDimensions(true);

    std::vector<KoDbObjectId> rotated = made<KoDbRotatedDimension>(), angular = made<KoDb3PointAngularDimension>();
    ASSERT_EQ(rotated.size(), 1u);
    ASSERT_EQ(angular.size(), 1u);
    KoDbObjectPointer<KoDbDimension> r(rotated[0], KoDb::kForRead), a(angular[0], KoDb::kForRead);
    EXPECT_EQ(r->dimtxt(), 7.0) << "the linear child's values";
    EXPECT_EQ(a->dimtxt(), 2.5) << "no angular child: the style's own";
    EXPECT_EQ(r->layer(), L"A-ANNO");
    EXPECT_EQ(a->layer(), L"A-ANNO");
    EXPECT_EQ(a->dimensionStyle(), standard);
}

TEST_F(DimensionRows, AlongAnArcTheRowsGrowOutwardOrInward)
{
    setSysReal(L"DIMSCALE", 4.0); // rows 15 apart
    // Centred on (1, 1) and not on the origin, so that a result which ignores the centre fails the
    // point checks.
    const auto arcList = [](const std::vector<int>& types) {
        auto* list = new OxaDimPointList();
        list->setBaseGeometry(new KoGeCircArc3d(KoGePoint3d(1, 1, 0), KoGeVector3d(0, 0, 1), 10),
                              KoGeVector3d(0, 0, 1));
        double angle = 0;
        for (int t : types) {
            list->insertPoint(point(angle, t, KoGePoint3d(1 + 10 * std::cos(angle), 1 + 10 * std::sin(angle), 0)));
            angle += kPi / 4;
        }
        return list;
    };
    std::unique_ptr<OxaDimPointList>(arcList({0, 2, 0}))->createDimensions(true);
    std::unique_ptr<OxaDimPointList>(arcList({0, 2, 0}))->createDimensions(false);
    std::vector<KoDbObjectId> ids = made<KoDb3PointAngularDimension>();
    ASSERT_EQ(ids.size(), 6u);
    struct Expect {
        double from, to, radius;
    };
    // Each build gives two chain dimensions on the arc itself and one overall. Outward the overall
    // radius is 10 + 15 = 25; inward the difference would be -5, and 1 is expected instead.
    const Expect expected[] = {
        {0, kPi / 4, 10}, {kPi / 4, kPi / 2, 10}, {0, kPi / 2, 25},
        {0, kPi / 4, 10}, {kPi / 4, kPi / 2, 10}, {0, kPi / 2, 1} // 10 - 15 is no radius
    };
    for (size_t i = 0; i < ids.size(); ++i) {
        KoDbObjectPointer<KoDb3PointAngularDimension> d(ids[i], KoDb::kForRead);
        EXPECT_TRUE(d->centerPoint().isEqualTo(KoGePoint3d(1, 1, 0))) << i;
        // The arc point lies on the bisector of its dimension. For 0 to pi / 2 at radius 25 both
        // coordinates are 1 + 25 * cos(pi / 4), about 18.68.
        const double mid = (expected[i].from + expected[i].to) / 2;
        const KoGePoint3d arcPoint(1 + expected[i].radius * std::cos(mid), 1 + expected[i].radius * std::sin(mid), 0);
        EXPECT_TRUE(d->arcPoint().isEqualTo(arcPoint, KoGeTol(1e-9, 1e-9))) << i;
        double angle = 0;
        ASSERT_EQ(d->measurement(angle), Kova::eOk);
        EXPECT_NEAR(angle, expected[i].to - expected[i].from, 1e-9) << i;
        EXPECT_EQ(d->dimscale(), 4.0);
        EXPECT_EQ(d->dimaunit(), 2);
    }
}

} // namespace
