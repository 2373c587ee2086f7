// A whole drawing rescaled from one unit to another: the product's objects, block definitions,
// model space, materials and layouts, the setup's text height and the measurement system.
#include "UtilsFixture.h"
#include "OxaBaseServices.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaDbWall.h"
#include "OxaObjRelGraph.h"
#include "Utils/OxauUnitScale.h"
#include "OxaDbUtils.h"
#include "db/KoDbAnnotative.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbTransactionManager.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbMaterial.h"
#include "db/entities/KoDbBlockReference.h"
#include "kodb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

// Rescales a small populated drawing with Oxau::unitScaleDrawing and checks what grew, what stayed
// and what was put back. SetUp builds the drawing afresh for each test: a line, a wall and a block
// reference in model space, a plain and an annotative block definition, a line in paper space and
// two materials. The tests then compare lengths with the unit factor, for instance 25.4 from
// inches to millimetres. Later tests make the run throw, from an entity or from a reactor, and
// check that notifications, anchor updates and transactions are left as they were found.
class UnitScaleTest : public StartedUtilsSession {
protected:
    void SetUp() override
    {
        StartedUtilsSession::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the lines below would run on a session that did not start.
        if (HasFatalFailure())
            return;
        modelLine = addLineTo(db()->modelSpaceId(), {1, 2, 0}, {11, 2, 0});
        wall = appendEntity(db()->modelSpaceId(), new OxaDbWall({0, 0, 0}, {10, 0, 0}, 0.5, 8));
        block = addBlock(L"DOOR");
        blockLine = addLineTo(block, {0, 0, 0}, {3, 0, 0});
        reference = appendEntity(db()->modelSpaceId(), new KoDbBlockReference({10, 10, 0}, block));
        paperLine = addLineTo(db()->paperSpaceId(), {0, 0, 0}, {2, 0, 0});
        tag = addBlock(L"TAG");
        // Holds the same line as DOOR, from 0 to 3, so a difference between the two after a run
        // comes from the annotative flag alone.
        tagLine = addLineTo(tag, {0, 0, 0}, {3, 0, 0});
        {
            // The block closes the record again before a test starts a run that has to open it.
            KoDbObjectPointer<KoDbBlockTableRecord> annotative(tag, KoDb::kForWrite);
            EXPECT_EQ(kodbSetAnnotative(annotative.object(), true), Kova::eOk);
        }
        // The two sizes cover both kinds of material: 8.0 is a length and is scaled, while 0
        // stands for maps fitted to each object and has to stay exactly 0.
        brick = addMaterial(L"Brick", 8.0);
        paint = addMaterial(L"Paint", 0.0);
    }

    KoDbObjectId addMaterial(const wchar_t* name, double tileSize)
    {
        KoDbObjectPointer<KoDbDictionary> materials(Oxa::namedDictionaryId(db(), KoDbMaterial::dictionaryKey(), true),
                                                    KoDb::kForWrite);
        auto* m = new KoDbMaterial;
        m->setName(name);
        EXPECT_EQ(m->setMapTileSize(tileSize), Kova::eOk);
        KoDbObjectId id;
        EXPECT_EQ(materials->setAt(name, m, id), Kova::eOk);
        // The dictionary holds the material from setAt on, so it is closed here and not deleted.
        // Left open for write, it could not be opened by the run or by tileSizeOf.
        m->close();
        return id;
    }

    // Returns -1, which is no tile size used here, when the material cannot be opened. An id that
    // belongs to another database is swapped for a null id, so the open fails. That keeps a check
    // on the drawing read back from passing on an object of the drawing in memory.
    static double tileSizeOf(KoDbDatabase* in, const KoDbObjectId& id)
    {
        KoDbObjectPointer<KoDbMaterial> m(in == id.database() ? id : KoDbObjectId(), KoDb::kForRead);
        return m.openStatus() == Kova::eOk ? m->mapTileSize() : -1;
    }

    KoDbObjectId addLineTo(const KoDbObjectId& space, KoGePoint3d a, KoGePoint3d b)
    {
        auto* line = new KoDbLine(a, b);
        line->setDatabaseDefaults(db());
        return appendEntity(space, line);
    }

    // Guards the database in the same way as tileSizeOf; the point (-1, -1, -1) marks a line that
    // could not be opened and is expected by no test.
    static KoGePoint3d endOf(KoDbDatabase* in, const KoDbObjectId& id)
    {
        KoDbObjectPointer<KoDbLine> line(in == id.database() ? id : KoDbObjectId(), KoDb::kForRead);
        return line.openStatus() == Kova::eOk ? line->endPoint() : KoGePoint3d(-1, -1, -1);
    }

    void setTextHeight(double height)
    {
        // The setup comes back open for write and is closed by hand, as the run opens the same
        // object to convert the height.
        OxaDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
        setup->setTextHeight(height);
        setup->close();
    }
    double textHeight()
    {
        OxaDbVarsDwgSetup* setup = nullptr;
        // -1 is no valid height, so a setup that cannot be opened fails the comparison in the
        // test.
        if (OxaDbVarsDwgSetup::get(setup, KoDb::kForRead, db()) != Kova::eOk)
            return -1;
        const double h = setup->textHeight();
        setup->close();
        return h;
    }

    KoDbObjectId modelLine, wall, block, blockLine, reference, paperLine, tag, tagLine, brick, paint;
};

TEST_F(UnitScaleTest, InchesToMillimetresScalesEverySpaceAndIsFiled)
{
    // The stored height equals the two heights passed to the run below. The conversion depends on
    // those two agreeing, as a later test with 0.125 and 3.0 shows.
    setTextHeight(0.125);
    db()->setMeasurement(KoDb::kEnglish);
    clearLog();
    ASSERT_EQ(Oxau::unitScaleDrawing(OxaUnit::kInches, OxaUnit::kMillimeters, 1.0, 1.0, 0.125, 0.125, true, db()),
              Kova::eOk);

    // The factor is 25.4: 11 becomes 279.4 and 2 becomes 50.8.
    EXPECT_TRUE(endOf(db(), modelLine).isEqualTo({279.4, 50.8, 0}));
    {
        KoDbObjectPointer<OxaDbWall> w(wall, KoDb::kForRead);
        ASSERT_EQ(w.openStatus(), Kova::eOk);
        EXPECT_TRUE(w->endPoint().isEqualTo({254, 0, 0}));
        // A wall's own sizes have to follow as well as its ends: 0.5 x 25.4 = 12.7 wide and 8 x
        // 25.4 = 203.2 high.
        EXPECT_NEAR(w->width(), 12.7, 1e-9);
        EXPECT_NEAR(w->height(), 203.2, 1e-9);
    }
    // The definition's contents grow; its insertion only moves, or it would grow twice.
    EXPECT_TRUE(endOf(db(), blockLine).isEqualTo({76.2, 0, 0}));
    {
        KoDbObjectPointer<KoDbBlockReference> ref(reference, KoDb::kForRead);
        // The insertion point moves from 10 to 254 while the scale stays 1, so the door's line
        // shows 76.2 long. With a scale of 25.4 on top it would show 1935.48.
        EXPECT_TRUE(ref->position().isEqualTo({254, 254, 0}));
        EXPECT_NEAR(ref->scaleFactors().sx, 1.0, 1e-12);
    }
    EXPECT_TRUE(endOf(db(), tagLine).isEqualTo({3, 0, 0})) << "an annotative definition keeps its size";
    EXPECT_NEAR(tileSizeOf(db(), brick), 203.2, 1e-9) << "a material's maps follow the unit";
    EXPECT_EQ(tileSizeOf(db(), paint), 0.0) << "maps fitted to each object have no unit";
    // Paper changes from inches to millimetres as well.
    EXPECT_TRUE(endOf(db(), paperLine).isEqualTo({50.8, 0, 0}));
    // 0.125 x 25.4 = 3.175.
    EXPECT_NEAR(textHeight(), 3.175, 1e-12);
    EXPECT_EQ(db()->measurement(), KoDb::kMetric);
    // Each of these messages has to appear once. 11865 and 11867 exclude each other: the run
    // between two metric units, where the layouts stay, gives 11867 and no 11865.
    for (int number : {11866, 11863, 11864, 11865})
        EXPECT_EQ(count(number), 1) << number;
    EXPECT_EQ(count(11867), 0);

    // The brackets of the run are all undone.
    OxaObjRelGraph* graph = OxaBaseServices::service()->objRelGraph(db());
    // Stops the test here when there is no graph, since the next line uses the pointer.
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(graph->isNotificationSuppressed());
    EXPECT_FALSE(OxaBaseServices::service()->isAnchorUpdateDisabled());
    EXPECT_EQ(db()->transactionManager()->numActiveTransactions(), 0);

    // Saving and reading into a second database shows that the scaled values were filed and do not
    // just live in the open objects.
    const std::wstring path = (tempDir("scaled") / "scaled.dwg").wstring();
    ASSERT_EQ(db()->saveAs(path.c_str()), Kova::eOk);
    auto back = std::make_unique<KoDbDatabase>(false, true);
    ASSERT_EQ(back->readDwgFile(path.c_str()), Kova::eOk);
    KoDbObjectId backWall, backLine;
    // Object ids hold for one database only, but handles are kept in the file, so the objects are
    // found again by handle.
    ASSERT_EQ(back->getObjectId(backWall, false, wall.handle()), Kova::eOk);
    ASSERT_EQ(back->getObjectId(backLine, false, modelLine.handle()), Kova::eOk);
    EXPECT_TRUE(endOf(back.get(), backLine).isEqualTo({279.4, 50.8, 0}));
    // Declared after back, so it closes the wall before the database that holds it is destroyed.
    KoDbObjectPointer<OxaDbWall> w(backWall, KoDb::kForRead);
    ASSERT_EQ(w.openStatus(), Kova::eOk);
    EXPECT_NEAR(w->width(), 12.7, 1e-9);
    EXPECT_EQ(back->measurement(), KoDb::kMetric);
    KoDbObjectId backBrick;
    ASSERT_EQ(back->getObjectId(backBrick, false, brick.handle()), Kova::eOk);
    EXPECT_NEAR(tileSizeOf(back.get(), backBrick), 203.2, 1e-9);
}

TEST_F(UnitScaleTest, BetweenMetricUnitsLayoutsStay)
{
    clearLog();
    // The factor is 0.001, so 11 becomes 0.011 and the tile size 8 becomes 0.008. Paper space is
    // asked for with true, yet it keeps its size because both units are metric and the paper's own
    // unit does not change.
    ASSERT_EQ(Oxau::unitScaleDrawing(OxaUnit::kMillimeters, OxaUnit::kMeters, true, db()), Kova::eOk);
    EXPECT_TRUE(endOf(db(), modelLine).isEqualTo({0.011, 0.002, 0}));
    EXPECT_NEAR(tileSizeOf(db(), brick), 0.008, 1e-12);
    EXPECT_TRUE(endOf(db(), tagLine).isEqualTo({3, 0, 0}));
    EXPECT_TRUE(endOf(db(), paperLine).isEqualTo({2, 0, 0}));
    EXPECT_EQ(count(11867), 1);
    EXPECT_EQ(count(11865), 0);
}

TEST_F(UnitScaleTest, PaperSpaceOnlyOnRequest)
{
    ASSERT_EQ(Oxau::unitScaleDrawing(OxaUnit::kFeet, OxaUnit::kCentimeters, false, db()), Kova::eOk);
    // The factor is 30.48: 11 gives 335.28 and 2 gives 60.96. The paper line stays at 2 because
    // the flag is false, although the run goes from an imperial unit to a metric one.
    EXPECT_TRUE(endOf(db(), modelLine).isEqualTo({335.28, 60.96, 0}));
    EXPECT_TRUE(endOf(db(), paperLine).isEqualTo({2, 0, 0}));
}

TEST_F(UnitScaleTest, MeasurementFollowsTheSystem)
{
    // The first two rows switch the measurement, once in each direction. The last two expect the
    // value set beforehand to be left alone, once for each setting.
    const struct {
        int from, to;
        KoDb::MeasurementValue before, after;
    } cases[] = {
        {30, 24, KoDb::kEnglish, KoDb::kMetric},
        {24, 31, KoDb::kMetric, KoDb::kEnglish},
        {5, 30, KoDb::kMetric, KoDb::kMetric},
        {31, 23, KoDb::kEnglish, KoDb::kEnglish},
    };
    for (const auto& c : cases) {
        db()->setMeasurement(c.before);
        // The runs pile up on the same drawing, so its lengths drift from case to case. That does
        // no harm, as only the measurement is compared and it is set anew before each run.
        EXPECT_EQ(Oxau::unitScaleDrawing(static_cast<OxaUnit::BuiltinUnits>(c.from),
                                         static_cast<OxaUnit::BuiltinUnits>(c.to), false, db()),
                  Kova::eOk);
        EXPECT_EQ(db()->measurement(), c.after) << c.from << " to " << c.to;
    }
}

TEST_F(UnitScaleTest, NothingChangesForEqualUnitsOrWithoutTextHeights)
{
    setTextHeight(0.125);
    clearLog();
    EXPECT_EQ(Oxau::unitScaleDrawing(OxaUnit::kInches, OxaUnit::kInches, true, db()), Kova::eOk);
    // Equal units count as success with nothing to do: no length changes and not even a message is
    // logged.
    EXPECT_TRUE(endOf(db(), modelLine).isEqualTo({11, 2, 0}));
    EXPECT_TRUE(messages().empty());

    EXPECT_EQ(Oxau::unitScaleDrawing(OxaUnit::kInches, OxaUnit::kMillimeters, true, db()), Kova::eOk);
    EXPECT_DOUBLE_EQ(textHeight(), 0.125) << "the short form converts no text height";
    // Heights that disagree are not converted either.
    EXPECT_EQ(Oxau::unitScaleDrawing(OxaUnit::kMillimeters, OxaUnit::kInches, 1, 1, 0.125, 3.0, true, db()),
              Kova::eOk);
    // Had the height been converted, it would now be about 0.0049, which is 0.125 / 25.4.
    EXPECT_DOUBLE_EQ(textHeight(), 0.125);

    // Without a database the run answers with a status and does not throw.
    EXPECT_EQ(Oxau::unitScaleDrawing(OxaUnit::kInches, OxaUnit::kMillimeters, true, nullptr), Kova::eInvalidInput);
}


// A line that cannot be scaled: its scale throws.
class UnscalableLine : public KoDbLine {
public:
    using KoDbLine::KoDbLine;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override
    {
        // Moves and rotations have a scale of 1 and still reach KoDbLine; only a matrix that
        // changes size, such as the one for 25.4, or a distorting one is refused. The tolerance
        // lets rounding in a pure move pass.
        if (!m.isUniScaledOrtho() || std::fabs(m.scale() - 1) > 1e-12)
            throw std::runtime_error("cannot scale");
        return KoDbLine::transformBy(m);
    }
};

// A run that an exception ends leaves the drawing as it was, with its brackets undone, rather than
// half scaled.
TEST_F(UnitScaleTest, ARunThatAnExceptionEndsLeavesTheDrawingAsItWas)
{
    auto* line = new UnscalableLine(KoGePoint3d(0, 5, 0), KoGePoint3d(1, 5, 0));
    line->setDatabaseDefaults(db());
    appendEntity(db()->modelSpaceId(), line);
    setTextHeight(0.125);
    // The long form is used so that the text height is part of the run too, and its return to
    // 0.125 can be checked along with the entities.
    EXPECT_THROW(Oxau::unitScaleDrawing(OxaUnit::kInches, OxaUnit::kMillimeters, 1.0, 1.0, 0.125, 0.125, true, db()),
                 std::runtime_error);
    EXPECT_DOUBLE_EQ(textHeight(), 0.125) << "the text height is taken back with the rest";
    {
        KoDbObjectPointer<OxaDbWall> w(wall, KoDb::kForRead);
        ASSERT_EQ(w.openStatus(), Kova::eOk);
        EXPECT_TRUE(w->endPoint().isEqualTo({10, 0, 0}));
        EXPECT_NEAR(w->width(), 0.5, 1e-12);
    }
    EXPECT_TRUE(endOf(db(), blockLine).isEqualTo({3, 0, 0}));
    EXPECT_TRUE(endOf(db(), modelLine).isEqualTo({11, 2, 0}));
    OxaObjRelGraph* graph = OxaBaseServices::service()->objRelGraph(db());
    ASSERT_NE(graph, nullptr);
    // The suppression and the disabled anchor updates are not part of the drawing, so taking back
    // the transaction does not reset them; they have to be undone on the way out of the exception
    // as well.
    EXPECT_FALSE(graph->isNotificationSuppressed());
    EXPECT_FALSE(OxaBaseServices::service()->isAnchorUpdateDisabled());
    EXPECT_EQ(db()->transactionManager()->numActiveTransactions(), 0);
}

// A run inside an operation that holds anchor updates off (a reference edit, say) leaves them
// off for it, whether the run is kept or an exception ends it.
TEST_F(UnitScaleTest, ARunLeavesAnchorUpdatesAsItFoundThem)
{
    OxaBaseServices* base = OxaBaseServices::service();
    // The kept run has to come first: the unscalable line stays in model space once added and
    // would make any later run throw.
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "ended by an exception" : "kept");
        if (throws) {
            auto* line = new UnscalableLine(KoGePoint3d(0, 5, 0), KoGePoint3d(1, 5, 0));
            line->setDatabaseDefaults(db());
            appendEntity(db()->modelSpaceId(), line);
        }
        // Stands for the outer operation. The run must put back the state it met, which is true
        // here, and not simply switch the updates on again.
        base->setDisableAnchorUpdate(true);
        if (throws)
            EXPECT_THROW(Oxau::unitScaleDrawing(OxaUnit::kInches, OxaUnit::kMillimeters, true, db()),
                         std::runtime_error);
        else
            EXPECT_EQ(Oxau::unitScaleDrawing(OxaUnit::kInches, OxaUnit::kMillimeters, true, db()), Kova::eOk);
        EXPECT_TRUE(base->isAnchorUpdateDisabled());
        // The flag belongs to the shared service and not to the drawing, so it would otherwise
        // carry over into the next pass and the next test.
        base->setDisableAnchorUpdate(false);
        EXPECT_EQ(db()->transactionManager()->numActiveTransactions(), 0);
    }
}

// Keeps another object in step with the wall through the run's transaction, and refuses to hear
// of that object's change, told as the transaction ends and closes it.
struct KeepsInStepAndThrowsAtTheEnd : KoDbDatabaseReactor {
    // Both ids have to be set before the reactor is added, as objectModified compares every
    // changed object with them.
    KoDbObjectId wall, follower;
    void objectModified(const KoDbDatabase* db, const KoDbObject* obj) override
    {
        if (obj->objectId() == follower)
            throw std::runtime_error("told at the end");
        // Only the wall's change is answered; anything else the run scales passes by without
        // touching the follower.
        if (obj->objectId() != wall)
            return;
        // Opened through the transaction, so it is not closed here: it stays open until the
        // transaction ends, and its change is told only then.
        KoDbObject* other = nullptr;
        if (db->transactionManager()->getObject(other, follower, KoDb::kForWrite) == Kova::eOk)
            KoDbLine::cast(other)->setEndPoint(KoGePoint3d(4, 0, 0));
    }
};

// A reactor that throws as the run's transaction ends reaches the caller rather than ending the
// program; the run is kept and finished, its brackets undone.
TEST_F(UnitScaleTest, AReactorThatThrowsAsTheScalingIsKeptReachesTheCaller)
{
    KeepsInStepAndThrowsAtTheEnd reactor;
    reactor.wall = wall;
    reactor.follower = tagLine; // in an annotative definition, which the run leaves alone
    db()->setMeasurement(KoDb::kEnglish);
    db()->addReactor(&reactor);
    // EXPECT_THROW lets the test go on after a failure, so the reactor, a local of this test, is
    // still removed from the database.
    EXPECT_THROW(Oxau::unitScaleDrawing(OxaUnit::kInches, OxaUnit::kMillimeters, true, db()), std::runtime_error);
    db()->removeReactor(&reactor);
    EXPECT_TRUE(endOf(db(), modelLine).isEqualTo({279.4, 50.8, 0}));
    // The reactor wrote the 4 during the run. It would be 3 again had the transaction been taken
    // back, so this shows the scaling was kept despite the exception.
    EXPECT_TRUE(endOf(db(), tagLine).isEqualTo({4, 0, 0}));
    EXPECT_EQ(db()->measurement(), KoDb::kMetric) << "the rest of the run follows the kept scaling";
    OxaObjRelGraph* graph = OxaBaseServices::service()->objRelGraph(db());
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(graph->isNotificationSuppressed());
    EXPECT_FALSE(OxaBaseServices::service()->isAnchorUpdateDisabled());
    EXPECT_EQ(db()->transactionManager()->numActiveTransactions(), 0);
}

// Refuses to hear that the wall was put back.
struct RefusesTheUndo : KoDbObjectReactor {
    void modifyUndone(const KoDbObject*) override { throw std::runtime_error("refused"); }
};

// A run that an exception ends is taken back even when a reactor throws on the way back: the
// first exception reaches the caller (it ended the program before), the drawing as it was.
TEST_F(UnitScaleTest, AReactorThatThrowsAsAFailedRunIsTakenBackLeavesTheFirstException)
{
    auto* line = new UnscalableLine(KoGePoint3d(0, 5, 0), KoGePoint3d(1, 5, 0));
    line->setDatabaseDefaults(db());
    appendEntity(db()->modelSpaceId(), line);
    RefusesTheUndo refusing;
    {
        KoDbObjectPointer<KoDbEntity> w(wall, KoDb::kForRead);
        ASSERT_EQ(w.openStatus(), Kova::eOk);
        w->addReactor(&refusing);
    }
    // Both exceptions are std::runtime_error, so EXPECT_THROW could not tell them apart; the text
    // shows whether "cannot scale" or the later "refused" arrived.
    try {
        Oxau::unitScaleDrawing(OxaUnit::kInches, OxaUnit::kMillimeters, true, db());
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cannot scale");
    }
    {
        KoDbObjectPointer<OxaDbWall> w(wall, KoDb::kForRead);
        ASSERT_EQ(w.openStatus(), Kova::eOk);
        EXPECT_TRUE(w->endPoint().isEqualTo({10, 0, 0}));
        // The reactor is a local of this test while the wall stays in the drawing, so it has to be
        // taken off before the test returns.
        w->removeReactor(&refusing);
    }
    EXPECT_TRUE(endOf(db(), modelLine).isEqualTo({11, 2, 0}));
    EXPECT_FALSE(OxaBaseServices::service()->isAnchorUpdateDisabled());
    EXPECT_EQ(db()->transactionManager()->numActiveTransactions(), 0);
}

} // namespace
