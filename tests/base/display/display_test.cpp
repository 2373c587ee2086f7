// What product entities show: by view direction, by the view's display configuration, and on
// screen versus exploded.
#include "om_fixture.h"

#include "OxaAppNol.h"
#include "OxaBaseServices.h"
#include "OxaDbColumn.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbEntRef.h"
#include "OxaDbMvBlock.h"
#include "OxaDbUtils.h"
#include "OxaDbWall.h"
#include "OxaDispRepMgr.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbExtents.h"
#include "ge/KoGeScale3d.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbText.h"
#include "ge/KoGeExtents3d.h"

#include <cmath>
#include <functional>

namespace {

using namespace omtest;
using Kind = kohost::KoGiPrimitiveKind;

struct ViewCase {
    const char* name;
    std::function<KoDbEntity*()> make;
    KoGeVector3d dir;
    const wchar_t* config; // the drawing's default configuration; null: the drawing has none
    int polylines, arcs, texts;
    double height;  // how far the graphics reach up
    int screenOnly; // primitives of the screen that an explode leaves out
};

KoDbEntity* wall()
{
    return new OxaDbWall(KoGePoint3d(0, 0, 0), KoGePoint3d(4, 0, 0), 0.2, 2.5);
}
KoDbEntity* column()
{
    return new OxaDbColumn(KoGePoint3d(1, 1, 0), 0.4, 0.3, 3.0);
}
KoDbEntity* roundColumn()
{
    return new OxaDbColumn(KoGePoint3d(1, 1, 0), 0.5, 0, 3.0);
}

// A 4 long, 0.2 wide wall has 20 hatch lines, one per width.
const ViewCase kViews[] = {
    {"WallFromTopIsPlan", wall, {0, 0, 1}, nullptr, 4 + 20 + 3, 0, 0, 0, 3},
    {"WallFromFrontIsBox", wall, {0, -1, 0}, nullptr, 6, 0, 0, 2.5, 0},
    {"WallFromIsoIsBox", wall, {1, -1, 1}, L"Standard", 6, 0, 0, 2.5, 0},
    {"WallUnderPlanConfigIsPlanFromFront", wall, {0, -1, 0}, L"Plan", 4 + 20 + 3, 0, 0, 0, 3},
    {"WallUnderModelConfigIsBoxFromTop", wall, {0, 0, 1}, L"Model", 6, 0, 0, 2.5, 0},
    {"WallSideUnderElevationConfig", wall, {1, 0, 0}, L"Elevation", 1, 0, 0, 2.5, 0},
    {"ColumnFromTop", column, {0, 0, 1}, nullptr, 3, 0, 1, 0, 1},
    {"ColumnFromLeftIsBox", column, {-1, 0, 0}, nullptr, 6, 0, 0, 3.0, 0},
    {"RoundColumnFromTop", roundColumn, {0, 0, 1}, nullptr, 2, 1, 1, 0, 1},
    {"RoundColumnFromBackIsModel", roundColumn, {0, 1, 0}, nullptr, 4, 2, 0, 3.0, 0},
};

class Display : public OmTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(Display, ShowsTheRepresentationOfTheViewAndLeavesScreenPartsOutOfAnExplode)
{
    const ViewCase& c = GetParam();
    if (c.config) {
        ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db()), Kova::eOk);
        OxaDictDispRepConfig dict(db(), true);
        KoDbObjectId cfg;
        ASSERT_EQ(dict.getAt(c.config, cfg), Kova::eOk);
        ASSERT_EQ(OxaDispRepMgr(db()).setDefaultViewConfigId(cfg), Kova::eOk);
    }
    const KoDbObjectId id = add(c.make());
    const kohost::KoGiRecording rec = drawFrom(id, c.dir);
    auto n = kinds(rec);
    EXPECT_EQ(n[Kind::Polyline], c.polylines);
    EXPECT_EQ(n[Kind::Arc], c.arcs);
    EXPECT_EQ(n[Kind::Text], c.texts);
    const KoGeExtents3d ext = kohost::extentsOf(rec);
    EXPECT_NEAR(ext.maxPoint().z - ext.minPoint().z, c.height, 1e-9);

    // Exploded for the same view the graphics are plain entities, without the screen parts.
    if (c.dir.z == 1 && !c.config) {
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        KoRxObjectArray parts;
        ASSERT_EQ(ent->explode(parts), Kova::eOk);
        EXPECT_EQ(parts.length(), static_cast<int>(rec.size()) - c.screenOnly);
        int texts = 0;
        for (KoRxObject* o : parts) {
            auto* e = KoDbEntity::cast(o);
            ASSERT_NE(e, nullptr);
            EXPECT_FALSE(OxaDbEntity::cast(e));
            EXPECT_EQ(e->layer(), L"0");
            texts += KoDbText::cast(e) != nullptr;
            delete o;
        }
        EXPECT_EQ(texts, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, Display, ::testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OmTest, AViewportOwnConfigurationWinsOverTheDefaultAndCanBeRemoved)
{
    // Looking for configurations leaves a drawing without them as it was.
    {
        OxaDictDispRepConfig look(db(), true);
        KoDbObjectId none;
        EXPECT_EQ(look.getAt(L"Standard", none), Kova::eNullObjectId);
        OxaDbDispRepConfig extra;
        EXPECT_EQ(look.addConfig(L"Mine", &extra, none), Kova::eInvalidInput);
        EXPECT_FALSE(look.kodbDictionaryExists());
    }
    ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db()), Kova::eOk);
    OxaDictDispRepConfig dict(db(), true);
    KoDbObjectId plan, standard;
    ASSERT_EQ(dict.getAt(L"Plan", plan), Kova::eOk);
    ASSERT_EQ(dict.getAt(L"standard", standard), Kova::eOk);
    OxaDispRepMgr mgr(db());
    EXPECT_EQ(mgr.defaultViewConfigId(), standard);

    // Any object may stand for the viewport: the configuration lives in its extended data.
    const KoDbObjectId vp = add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    KoDbObjectId got;
    EXPECT_EQ(mgr.getViewConfigId(vp, got), Kova::eNotApplicable);
    EXPECT_EQ(mgr.viewConfigIdFor(vp), standard);
    ASSERT_EQ(mgr.setViewConfigId(vp, plan), Kova::eOk);
    ASSERT_EQ(mgr.getViewConfigId(vp, got), Kova::eOk);
    EXPECT_EQ(got, plan);

    // Drawn for that viewport from the front, the wall shows its plan.
    const KoDbObjectId w = add(wall());
    kohost::KoGiRecorder rec(kKoGiStandardDisplay, db());
    kohost::KoGiViewFrame front;
    front.setFromDirection(KoGePoint3d::kOrigin, KoGeVector3d(0, -1, 0), 0, 20, 20);
    rec.setView(front);
    rec.setViewportObjectId(vp);
    {
        KoDbObjectPointer<KoDbEntity> ent(w, KoDb::kForRead);
        rec.draw(ent.object());
    }
    const KoGeExtents3d ext = kohost::extentsOf(rec.recording());
    EXPECT_EQ(ext.maxPoint().z, 0.0);

    ASSERT_EQ(mgr.setViewConfigId(vp, KoDbObjectId()), Kova::eOk);
    EXPECT_EQ(mgr.getViewConfigId(vp, got), Kova::eNotApplicable);
    KoDbObjectPointer<KoDbObject> o(vp, KoDb::kForRead);
    resbuf* xd = o->xData(L"OXAGUIBASE");
    EXPECT_EQ(xd, nullptr);
    koutRelRb(xd);
}

// A configuration whose default flag would change but cannot be written (here open elsewhere)
// fails the change and leaves the default as it was, neither none nor two; one the change does
// not touch does not stand in its way.
TEST_F(OmTest, ADefaultConfigurationThatCannotBeWrittenStaysTheDefault)
{
    ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db()), Kova::eOk);
    OxaDictDispRepConfig dict(db(), true);
    KoDbObjectId plan, standard, model;
    ASSERT_EQ(dict.getAt(L"Plan", plan), Kova::eOk);
    ASSERT_EQ(dict.getAt(L"Standard", standard), Kova::eOk);
    ASSERT_EQ(dict.getAt(L"Model", model), Kova::eOk);
    OxaDispRepMgr mgr(db());
    const auto defaults = [&] {
        int n = 0;
        for (const KoDbObjectId& id : {plan, standard, model}) {
            KoDbObjectPointer<OxaDbDispRepConfig> c(id, KoDb::kForRead);
            n += c.openStatus() == Kova::eOk && c->isDefault();
        }
        return n;
    };
    struct Case {
        const char* held;
        KoDbObjectId id;
        Kova::ErrorStatus status;
        KoDbObjectId after;
    };
    for (const Case& c : {Case{"the one made default", plan, Kova::eWasOpenForRead, standard},
                          Case{"the default before", standard, Kova::eWasOpenForRead, standard},
                          Case{"one left alone", model, Kova::eOk, plan}}) {
        SCOPED_TRACE(c.held);
        ASSERT_EQ(mgr.setDefaultViewConfigId(standard), Kova::eOk);
        {
            KoDbObjectPointer<KoDbObject> held(c.id, KoDb::kForRead);
            ASSERT_EQ(held.openStatus(), Kova::eOk);
            EXPECT_EQ(mgr.setDefaultViewConfigId(plan), c.status);
        }
        EXPECT_EQ(mgr.defaultViewConfigId(), c.after);
        EXPECT_EQ(defaults(), 1);
    }
}

TEST_F(OmTest, AnObjectReferenceShowsItsEntityPlacedAndStopsAtItself)
{
    const KoDbObjectId w = add(wall());
    auto* ref = new OxaDbEntRef(w, KoGeMatrix3d::translation(KoGeVector3d(0, 10, 0)));
    const KoDbObjectId r = add(ref);
    const kohost::KoGiRecording shown = drawFrom(r, KoGeVector3d::kZAxis);
    ASSERT_EQ(shown.size(), drawFrom(w, KoGeVector3d::kZAxis).size());
    const KoGeExtents3d ext = kohost::extentsOf(shown);
    EXPECT_NEAR(ext.minPoint().y, 10 - 0.1, 1e-9);

    // A reference to a reference to itself draws once around and stops.
    auto* outer = new OxaDbEntRef(r, KoGeMatrix3d::kIdentity);
    const KoDbObjectId o = add(outer);
    {
        KoDbObjectPointer<OxaDbEntRef> inner(r, KoDb::kForWrite);
        EXPECT_EQ(inner->setReferencedId(r), Kova::eInvalidInput);
        ASSERT_EQ(inner->setReferencedId(o), Kova::eOk);
    }
    EXPECT_TRUE(drawFrom(o, KoGeVector3d::kZAxis).empty());
    KoDbObjectPointer<OxaDbEntRef> inner(r, KoDb::kForRead);
    EXPECT_EQ(inner->referencedId(), o);
    inner.close();

    // A wall of a block that is erased goes with its block, though not erased itself.
    KoDbObjectId blockId;
    {
        KoDbObjectPointer<KoDbBlockTable> table(db()->blockTableId(), KoDb::kForWrite);
        auto* btr = new KoDbBlockTableRecord();
        ASSERT_EQ(btr->setName(L"GONE"), Kova::eOk);
        ASSERT_EQ(table->add(blockId, btr), Kova::eOk);
        btr->close();
    }
    const KoDbObjectId inBlock = add(wall(), blockId);
    const KoDbObjectId toBlock = add(new OxaDbEntRef(inBlock, KoGeMatrix3d::kIdentity));
    EXPECT_FALSE(drawFrom(toBlock, KoGeVector3d::kZAxis).empty());
    {
        KoDbObjectPointer<KoDbBlockTableRecord> btr(blockId, KoDb::kForWrite);
        ASSERT_EQ(btr->erase(), Kova::eOk);
    }
    EXPECT_TRUE(drawFrom(toBlock, KoGeVector3d::kZAxis).empty());
}

// With the base services running, as the display manager of a drawing lives in them.
class ServicedDisplay : public OmTest {
protected:
    class App : public OxaAppNol {
    public:
        App() : OxaAppNol(L"OxaOmTest", nullptr, m_ext, L"OmTest") {}

    private:
        AFX_EXTENSION_MODULE m_ext;
    };
    void SetUp() override
    {
        OmTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(OxaBaseServices::registerService(&app), Kova::eOk);
    }
    void TearDown() override
    {
        OxaBaseServices::unRegisterService(&app);
        OmTest::TearDown();
    }
    App app;
};

TEST_F(ServicedDisplay, HatchingSwitchedOffLeavesTheScreenOnlyNotAnExplode)
{
    const KoDbObjectId w = add(wall());
    OxaDispRepMgr* mgr = OxaBaseServices::service()->dispRepMgr(db());
    ASSERT_NE(mgr, nullptr);
    const size_t hatched = drawFrom(w, KoGeVector3d::kZAxis).size();
    mgr->setDisableHatch(true);
    // The outline (4) and the arrow (3) stay; the 20 hatch lines go.
    EXPECT_EQ(drawFrom(w, KoGeVector3d::kZAxis).size(), 4u + 3u);
    {
        KoDbObjectPointer<KoDbEntity> ent(w, KoDb::kForRead);
        KoRxObjectArray parts;
        ASSERT_EQ(ent->explode(parts), Kova::eOk);
        EXPECT_EQ(parts.length(), 4 + 20);
        for (KoRxObject* o : parts)
            delete o;
    }
    mgr->setDisableHatch(false);
    EXPECT_EQ(drawFrom(w, KoGeVector3d::kZAxis).size(), hatched);
}

TEST_F(OmTest, AWallInABlockTippedOverShowsItsPlanToTheFront)
{
    // The wall's own top faces the front once its block is turned a quarter about X.
    KoDbBlockTableRecord* blk = new KoDbBlockTableRecord;
    blk->setName(L"TIPPED");
    KoDbObjectId block;
    {
        KoDbObjectPointer<KoDbBlockTable> table(db()->blockTableId(), KoDb::kForWrite);
        ASSERT_EQ(table->add(block, blk), Kova::eOk);
    }
    KoDbEntity* w = wall();
    w->setDatabaseDefaults(db());
    ASSERT_EQ(blk->appendKoDbEntity(w), Kova::eOk);
    w->close();
    blk->close();
    auto* ref = new KoDbBlockReference(KoGePoint3d::kOrigin, block);
    ASSERT_EQ(ref->setBlockTransform(KoGeMatrix3d::rotation(M_PI / 2, KoGeVector3d::kXAxis)), Kova::eOk);
    const KoDbObjectId r = add(ref);
    EXPECT_EQ(kinds(drawFrom(r, KoGeVector3d(0, -1, 0)))[Kind::Polyline], 4 + 20 + 3);
    EXPECT_EQ(kinds(drawFrom(r, KoGeVector3d::kZAxis))[Kind::Polyline], 6);
}

// Transforms a wall, a column and a multi-view block reference can take, and those they refuse
// (they keep a placement upright on the ground plane and one size factor).
struct PlacementCase {
    const char* name;
    KoGeMatrix3d m;
    bool taken;
};

KoGeMatrix3d scaled(double x, double y, double z)
{
    KoGeMatrix3d m;
    m.setToScaling(KoGeScale3d(x, y, z));
    return m;
}

const PlacementCase kPlacements[] = {
    {"MovedTurnedAndScaled",
     KoGeMatrix3d::translation(KoGeVector3d(3, 4, 5)) * KoGeMatrix3d::rotation(0.7, KoGeVector3d::kZAxis) *
         KoGeMatrix3d::scaling(2.5),
     true},
    {"TurnedHalfAround", scaled(-1, -1, 1), true},
    {"StretchedAlongX", scaled(2, 1, 1), false},
    {"StretchedUp", scaled(1, 1, 3), false},
    {"TiltedAboutX", KoGeMatrix3d::rotation(0.3, KoGeVector3d::kXAxis), false},
    {"TiltedAboutY", KoGeMatrix3d::rotation(0.3, KoGeVector3d::kYAxis), false},
    {"MirroredInX", scaled(-1, 1, 1), false},
    {"UpsideDown", scaled(1, 1, -1), false},
    {"Flattened", KoGeMatrix3d::scaling(0), false},
};

class Placement : public OmTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, IsTakenWholeOrRefusedWithTheObjectUnchanged)
{
    const PlacementCase& c = GetParam();
    KoDbBlockTableRecord* blk = nullptr;
    KoDbObjectId block;
    ASSERT_EQ(Oxa::defineNewAnonymousBlock(db(), blk, block), Kova::eOk);
    auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0.5, 2));
    line->setDatabaseDefaults(db());
    ASSERT_EQ(blk->appendKoDbEntity(line), Kova::eOk);
    line->close();
    blk->close();
    auto* def = new OxaDbMvBlockDef();
    ASSERT_EQ(def->setViewBlock(OxaDbDispRepConfig::kTop, block), Kova::eOk);
    ASSERT_EQ(def->setViewBlock(OxaDbDispRepConfig::kOther, block), Kova::eOk);
    KoDbObjectId defId;
    {
        KoDbObjectPointer<KoDbDictionary> dict(OxaDictMvBlockDef::dictionaryId(db(), true), KoDb::kForWrite);
        ASSERT_EQ(dict->setAt(L"D", def, defId), Kova::eOk);
        def->close();
    }
    const KoDbObjectId ids[] = {add(wall()), add(column()),
                                add(new OxaDbMvBlockRef(defId, KoGePoint3d(1, 2, 0), 0.2, 1.5))};
    // Seen from a corner every one of them shows its whole body as polylines.
    const KoGeVector3d corner(1, -1, 1);
    for (KoDbObjectId id : ids) {
        const kohost::KoGiRecording before = drawFrom(id, corner);
        ASSERT_FALSE(before.empty());
        Kova::ErrorStatus es;
        {
            KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForWrite);
            es = e->transformBy(c.m);
        }
        SCOPED_TRACE(::testing::Message() << "entity " << (&id - ids));
        EXPECT_EQ(es, c.taken ? Kova::eOk : Kova::eCannotScaleNonUniformly);
        // Taken, every point moved with the transform; refused, none moved.
        const kohost::KoGiRecording after = drawFrom(id, c.taken ? c.m * corner : corner);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            ASSERT_EQ(after[i].points.size(), before[i].points.size());
            for (size_t k = 0; k < before[i].points.size(); ++k) {
                const KoGePoint3d want = c.taken ? c.m * before[i].points[k] : before[i].points[k];
                EXPECT_TRUE(after[i].points[k].isEqualTo(want, KoGeTol(1e-9, 1e-9)))
                    << i << "/" << k << ": " << after[i].points[k].x << "," << after[i].points[k].y << ","
                    << after[i].points[k].z;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Transforms, Placement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OmTest, AnExplodedReferenceThatMirrorsAWallLeavesItsMirroredLines)
{
    const KoDbObjectId w = add(wall());
    const KoDbObjectId r = add(new OxaDbEntRef(w, scaled(-1, 1, 1)));
    KoDbObjectPointer<KoDbEntity> ref(r, KoDb::kForRead);
    KoRxObjectArray parts;
    ASSERT_EQ(ref->explode(parts), Kova::eOk);
    ASSERT_EQ(parts.length(), 4 + 20);
    KoDbExtents ext;
    for (KoRxObject* o : parts) {
        auto* e = KoDbEntity::cast(o);
        EXPECT_FALSE(OxaDbEntity::cast(e));
        KoDbExtents part;
        if (e && e->getGeomExtents(part) == Kova::eOk)
            ext.addExt(part);
        delete o;
    }
    EXPECT_NEAR(ext.minPoint().x, -4, 1e-9);
    EXPECT_NEAR(ext.maxPoint().x, 0, 1e-9);
}

} // namespace
