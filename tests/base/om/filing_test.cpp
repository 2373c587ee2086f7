// Product objects in drawing files: each class reads back field for field, and a drawing read
// where the library's classes are absent keeps them as proxies that write back unchanged.
#include "DrawingFileTest.h"
#include "OneByOneFiler.h"
#include "KoHost.h"
#include "OxaDbColumn.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbEntRef.h"
#include "OxaDbMvBlock.h"
#include "OxaDbObject.h"
#include "OxaDbUtils.h"
#include "OxaDbWall.h"
#include "OxaDisplayThemeUtils.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbMemoryFiler.h"
#include "db/KoDbObjectPointer.h"
#include "db/file/KoDbProxyEntity.h"
#include "db/file/KoDbProxyObject.h"
#include "rx/KoRxSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace {

class ObjectFiling : public DrawingFileTest {
protected:
    KoDbObjectId append(KoDbEntity* e)
    {
        e->setDatabaseDefaults(db);
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(ms->appendKoDbEntity(id, e), Kova::eOk);
        e->close();
        return id;
    }

    // A drawing with one object of each class, every field off its default, saved as a.dwg.
    void saveSample()
    {
        KoDbObjectId layer;
        ASSERT_EQ(Oxa::addNewLayer(L"A-WALL", db, layer), Kova::eOk);
        auto* w = new OxaDbWall(KoGePoint3d(1, 2, 3), KoGePoint3d(5, 6, 3), 0.3, 2.7);
        w->setHatchSpacing(0.5);
        wall = append(w);
        {
            KoDbObjectPointer<KoDbEntity> e(wall, KoDb::kForWrite);
            e->setLayer(layer);
        }
        auto* c = new OxaDbColumn(KoGePoint3d(-1, 0, 0), 0.6, 0, 3.2, 0.3);
        c->setTag(L"C\u00e97");
        column = append(c);
        const KoGeMatrix3d place = KoGeMatrix3d::translation(KoGeVector3d(0, 9, 0)) *
                                   KoGeMatrix3d::rotation(0.5, KoGeVector3d::kZAxis);
        ref = append(new OxaDbEntRef(wall, place));

        ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db), Kova::eOk);
        OxaDictDispRepConfig dict(db, true);
        ASSERT_EQ(dict.getAt(L"Plan", config), Kova::eOk);
        {
            OxaDbDispRepConfig* cfg = nullptr;
            ASSERT_EQ(OxaDbDispRepConfig::open(cfg, config, KoDb::kForWrite), Kova::eOk);
            cfg->setRepresentation(OxaDbDispRepConfig::kLeft, OxaDispRepKind::kElevation);
            cfg->setDescription(L"plan, left side as elevation");
            cfg->close();
        }
        auto* t = new OxaDbNotificationTracker();
        {
            KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
            ASSERT_EQ(nod->setAt(L"OXA_TRACKER", t, tracker), Kova::eOk);
        }
        ASSERT_EQ(t->track(column), Kova::eOk);
        t->close();
        auto* th = new OxaDbDisplayTheme();
        th->setClassName(L"OxaDbColumn");
        th->setColorIndex(42);
        ASSERT_EQ(OxaDisplayThemeUtils::addTheme(db, L"Columns", th, theme), Kova::eOk);
        th->close();
        KoDbBlockTableRecord* blk = nullptr;
        ASSERT_EQ(Oxa::defineNewAnonymousBlock(db, blk, viewBlock), Kova::eOk);
        blk->close();
        auto* d = new OxaDbMvBlockDef();
        ASSERT_EQ(d->setViewBlock(OxaDbDispRepConfig::kRight, viewBlock), Kova::eOk);
        {
            KoDbObjectPointer<KoDbDictionary> defs(OxaDictMvBlockDef::dictionaryId(db, true),
                                                   KoDb::kForWrite);
            ASSERT_EQ(defs->setAt(L"CHAIR", d, mvDef), Kova::eOk);
        }
        d->close();
        mvRef = append(new OxaDbMvBlockRef(mvDef, KoGePoint3d(3, 4, 0), 0.25, 1.5));
        ASSERT_EQ(db->saveAs(path("a.dwg").c_str()), Kova::eOk);
        handles = {wall.handle(),  column.handle(), ref.handle(),   config.handle(),   tracker.handle(),
                   theme.handle(), mvDef.handle(),  mvRef.handle(), viewBlock.handle()};
    }

    // A new host, as after a restart; without the named classes when asked.
    void readInNewHost(const char* name, const std::vector<const wchar_t*>& absent = {})
    {
        delete db;
        db = nullptr;
        kohost::KoHost::reset();
        for (const wchar_t* cls : absent)
            ASSERT_TRUE(deleteKoRxClass(KoRxClass::cast(korxClassDictionary()->at(cls))));
        db = new KoDbDatabase(false, true);
        ASSERT_EQ(db->readDwgFile(path(name).c_str()), Kova::eOk);
    }

public:
    KoDbObjectId idOf(KoDbHandle h)
    {
        KoDbObjectId id;
        EXPECT_EQ(db->getObjectId(id, false, h), Kova::eOk);
        return id;
    }

protected:
    static std::string slurp(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    KoDbObjectId wall, column, ref, config, tracker, theme, mvDef, mvRef, viewBlock;

public:
    std::vector<KoDbHandle> handles;
};

struct FieldCase {
    const char* name;
    int index; // into handles
    std::function<void(KoDbObject*, ObjectFiling&)> check;
};

void near(const KoGePoint3d& a, const KoGePoint3d& b)
{
    EXPECT_LT(a.distanceTo(b), 1e-12);
}

const FieldCase kFields[] = {
    {"Wall", 0,
     [](KoDbObject* o, ObjectFiling&) {
         auto* w = OxaDbWall::cast(o);
         ASSERT_NE(w, nullptr);
         near(w->startPoint(), KoGePoint3d(1, 2, 3));
         near(w->endPoint(), KoGePoint3d(5, 6, 3));
         EXPECT_EQ(w->width(), 0.3);
         EXPECT_EQ(w->height(), 2.7);
         EXPECT_EQ(w->hatchSpacing(), 0.5);
         EXPECT_EQ(w->layer(), L"A-WALL");
     }},
    {"Column", 1,
     [](KoDbObject* o, ObjectFiling&) {
         auto* c = OxaDbColumn::cast(o);
         ASSERT_NE(c, nullptr);
         near(c->basePoint(), KoGePoint3d(-1, 0, 0));
         EXPECT_EQ(c->width(), 0.6);
         EXPECT_TRUE(c->isRound());
         EXPECT_EQ(c->height(), 3.2);
         EXPECT_EQ(c->rotation(), 0.3);
         EXPECT_EQ(c->tag(), L"C\u00e97");
     }},
    {"ObjectReference", 2,
     [](KoDbObject* o, ObjectFiling& t) {
         auto* r = OxaDbEntRef::cast(o);
         ASSERT_NE(r, nullptr);
         EXPECT_EQ(r->referencedId(), t.idOf(t.handles[0]));
         const KoGeMatrix3d expect = KoGeMatrix3d::translation(KoGeVector3d(0, 9, 0)) *
                                     KoGeMatrix3d::rotation(0.5, KoGeVector3d::kZAxis);
         for (int i = 0; i < 4; ++i)
             for (int j = 0; j < 4; ++j)
                 EXPECT_EQ(r->xform()(i, j), expect(i, j));
     }},
    {"DisplayConfiguration", 3,
     [](KoDbObject* o, ObjectFiling&) {
         auto* c = OxaDbDispRepConfig::cast(o);
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->representation(OxaDbDispRepConfig::kLeft), OxaDispRepKind::kElevation);
         EXPECT_EQ(c->representation(OxaDbDispRepConfig::kFront), OxaDispRepKind::kPlan);
         EXPECT_EQ(c->description(), L"plan, left side as elevation");
         EXPECT_FALSE(c->isDefault());
     }},
    {"NotificationTracker", 4,
     [](KoDbObject* o, ObjectFiling& t) {
         auto* tr = OxaDbNotificationTracker::cast(o);
         ASSERT_NE(tr, nullptr);
         ASSERT_EQ(tr->trackedIds().length(), 1);
         EXPECT_EQ(tr->trackedIds()[0], t.idOf(t.handles[1]));
     }},
    {"DisplayTheme", 5,
     [](KoDbObject* o, ObjectFiling&) {
         auto* th = OxaDbDisplayTheme::cast(o);
         ASSERT_NE(th, nullptr);
         EXPECT_EQ(th->className(), L"OxaDbColumn");
         EXPECT_EQ(th->colorIndex(), 42);
     }},
    {"MultiViewBlockDefinition", 6,
     [](KoDbObject* o, ObjectFiling& t) {
         auto* d = OxaDbMvBlockDef::cast(o);
         ASSERT_NE(d, nullptr);
         EXPECT_EQ(d->viewBlock(OxaDbDispRepConfig::kRight), t.idOf(t.handles[8]));
         EXPECT_TRUE(d->viewBlock(OxaDbDispRepConfig::kTop).isNull());
     }},
    {"MultiViewBlockReference", 7,
     [](KoDbObject* o, ObjectFiling& t) {
         auto* r = OxaDbMvBlockRef::cast(o);
         ASSERT_NE(r, nullptr);
         EXPECT_EQ(r->definitionId(), t.idOf(t.handles[6]));
         near(r->position(), KoGePoint3d(3, 4, 0));
         EXPECT_EQ(r->rotation(), 0.25);
         EXPECT_EQ(r->scale(), 1.5);
     }},
};

class FieldsReadBack : public ObjectFiling, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldsReadBack, ThroughADrawingFile)
{
    saveSample();
    readInNewHost("a.dwg");
    KoDbObjectPointer<KoDbObject> obj(idOf(handles[static_cast<std::size_t>(GetParam().index)]),
                                      KoDb::kForRead);
    ASSERT_EQ(obj.openStatus(), Kova::eOk);
    GetParam().check(obj.object(), *this);
}

INSTANTIATE_TEST_SUITE_P(Classes, FieldsReadBack, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.name); });

// The product's classes file their fields straight into the host's memory filer: the bytes are
// those of a filer that takes them one by one, each reads what the other wrote, and data cut short
// anywhere is refused by both.
TEST_F(ObjectFiling, EachClassFilesTheSameBytesThroughTheMemoryFilerAsFieldByField)
{
    saveSample();
    for (const KoDbHandle& h : handles) {
        KoDbObjectPointer<KoDbObject> o(idOf(h), KoDb::kForRead);
        ASSERT_EQ(o.openStatus(), Kova::eOk);
        SCOPED_TRACE(o->isA()->name());
        kohost::KoDbMemoryFiler whole(db, KoDb::kFileFiler);
        OneByOne single(db, KoDb::kFileFiler);
        ASSERT_EQ(o->dwgOut(&whole), Kova::eOk);
        ASSERT_EQ(o->dwgOut(&single), Kova::eOk);
        const std::vector<std::uint8_t> bytes = whole.buffer();
        ASSERT_EQ(bytes, single.m.buffer());

        kohost::KoDbMemoryFiler wholeIn(db, KoDb::kFileFiler, bytes.data(), bytes.size());
        OneByOne singleIn(db, KoDb::kFileFiler, bytes);
        const std::unique_ptr<KoDbObject> viaWhole = readInto(*o, wholeIn), viaSingle = readInto(*o, singleIn);
        ASSERT_TRUE(viaWhole && viaSingle);
        OneByOne again(db, KoDb::kFileFiler);
        kohost::KoDbMemoryFiler againWhole(db, KoDb::kFileFiler);
        ASSERT_EQ(viaWhole->dwgOut(&again), Kova::eOk);
        ASSERT_EQ(viaSingle->dwgOut(&againWhole), Kova::eOk);
        EXPECT_EQ(again.m.buffer(), bytes);
        EXPECT_EQ(againWhole.buffer(), bytes);

        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            kohost::KoDbMemoryFiler wholeCut(db, KoDb::kFileFiler, part.data(), part.size());
            OneByOne singleCut(db, KoDb::kFileFiler, part);
            std::unique_ptr<KoDbObject> a(KoDbObject::cast(o->isA()->create())), b(KoDbObject::cast(o->isA()->create()));
            EXPECT_NE(a->dwgIn(&wholeCut), Kova::eOk) << "cut at " << cut << " of " << bytes.size();
            EXPECT_NE(b->dwgIn(&singleCut), Kova::eOk) << "cut at " << cut << " of " << bytes.size();
        }
    }
}

TEST_F(ObjectFiling, TheTrackerSeesChangesOfWhatItTracksAfterReading)
{
    saveSample();
    readInNewHost("a.dwg");
    {
        KoDbObjectPointer<OxaDbColumn> c(idOf(handles[1]), KoDb::kForWrite);
        ASSERT_EQ(c.openStatus(), Kova::eOk);
        c->setTag(L"C8");
    }
    KoDbObjectPointer<OxaDbNotificationTracker> t(idOf(handles[4]), KoDb::kForRead);
    EXPECT_EQ(t->changeCount(), 1);
}

TEST_F(ObjectFiling, WithoutTheLibraryObjectsComeBackAsProxiesAndWriteBackUnchanged)
{
    saveSample();
    const wchar_t* names[] = {L"OxaDbWall",
                              L"OxaDbColumn",
                              L"OxaDbEntRef",
                              L"OxaDbDispRepConfig",
                              L"OxaDbNotificationTracker",
                              L"OxaDbDisplayTheme",
                              L"OxaDbMvBlockDef",
                              L"OxaDbMvBlockRef"};
    readInNewHost("a.dwg", {std::begin(names), std::end(names)});
    ASSERT_EQ(handles.size(), std::size(names) + 1);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        KoDbObjectPointer<KoDbObject> o(idOf(handles[i]), KoDb::kForRead);
        ASSERT_EQ(o.openStatus(), Kova::eOk);
        EXPECT_TRUE(o->isAProxy());
        if (auto* pe = KoDbProxyEntity::cast(o.object())) {
            EXPECT_EQ(pe->originalClassName(), names[i]);
            EXPECT_EQ(pe->applicationDescription(), L"OxaBase70");
        } else if (auto* po = KoDbProxyObject::cast(o.object())) {
            EXPECT_EQ(po->originalClassName(), names[i]);
        } else {
            ADD_FAILURE() << "not a proxy: " << i;
        }
    }
    {
        KoDbObjectPointer<KoDbEntity> w(idOf(handles[0]), KoDb::kForRead);
        EXPECT_EQ(w->layer(), L"A-WALL");
    }
    ASSERT_EQ(db->saveAs(path("b.dwg").c_str()), Kova::eOk);
    EXPECT_TRUE(slurp(dir / "a.dwg") == slurp(dir / "b.dwg"));

    // With the library back, the objects are whole again.
    readInNewHost("b.dwg");
    KoDbObjectPointer<OxaDbWall> w(idOf(handles[0]), KoDb::kForRead);
    ASSERT_EQ(w.openStatus(), Kova::eOk);
    EXPECT_EQ(w->hatchSpacing(), 0.5);
}

TEST_F(ObjectFiling, ALayoutNewerThanTheClassKnowsIsRefusedAndADamagedOneStaysHarmless)
{
    // Version 2 where the wall knows 1: the read must fail, not misread the fields.
    struct FutureWall : OxaDbWall {
        Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* f) const override
        {
            OxaDbEntity::dwgOutFields(f);
            f->writeInt16(2);
            return f->writeDouble(1.0);
        }
    };
    FutureWall future;
    kohost::KoDbMemoryFiler out(db);
    ASSERT_EQ(future.dwgOutFields(&out), Kova::eOk);
    kohost::KoDbMemoryFiler in(db, KoDb::kCopyFiler, out.data(), out.size());
    OxaDbWall wall;
    EXPECT_EQ(wall.dwgInFields(&in), Kova::eInvalidInput);

    // Fields that make no wall (zero width, no length) read, and the wall then draws nothing.
    struct FlatWall : OxaDbWall {
        Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* f) const override
        {
            OxaDbEntity::dwgOutFields(f);
            f->writeInt16(1);
            for (const KoGePoint3d& p : {KoGePoint3d(1, 1, 0), KoGePoint3d(1, 1, 0)})
                f->writePoint3d(p);
            for (double v : {0.0, 2.0, -1.0})
                f->writeDouble(v);
            return Kova::eOk;
        }
    };
    FlatWall flat;
    kohost::KoDbMemoryFiler out2(db);
    ASSERT_EQ(flat.dwgOutFields(&out2), Kova::eOk);
    kohost::KoDbMemoryFiler in2(db, KoDb::kCopyFiler, out2.data(), out2.size());
    auto* damaged = new OxaDbWall();
    ASSERT_EQ(damaged->dwgInFields(&in2), Kova::eOk);
    const KoDbObjectId id = append(damaged);
    KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
    KoRxObjectArray parts;
    ASSERT_EQ(e->explode(parts), Kova::eOk);
    EXPECT_EQ(parts.length(), 0);
}

} // namespace
