// Objects of classes whose module is not loaded: they read back as proxies that keep their data and
// graphics, and write them back unchanged.
#include "file_sample.h"

#include "db/KoDbMemoryFiler.h"
#include "db/file/KoDbProxyEntity.h"
#include "db/file/KoDbProxyObject.h"
#include "db/file/KoDwgStream.h"

#include <cstring>

namespace {

using namespace filetest;

// Classes a module would register by name: they exist only while the test registers them.
class FileTestWidget : public KoDbEntity {
public:
    static KoRxClass* registerClass(int proxyFlags)
    {
        return newKoRxClass(L"FileTestWidget", L"KoDbEntity", proxyFlags,
                            [] { return static_cast<KoRxObject*>(new FileTestWidget()); }, L"FILETESTWIDGET",
                            L"FileTestApp");
    }
    KoRxClass* isA() const override { return KoRxClass::cast(korxClassDictionary()->at(L"FileTestWidget")); }

    double size = 1;
    KoDbObjectId target;

    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* f) const override
    {
        if (Kova::ErrorStatus es = KoDbEntity::dwgOutFields(f))
            return es;
        f->writeDouble(size);
        f->writeString(L"widget \u00e9");
        return f->writeSoftPointerId(target);
    }
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* f) override
    {
        if (Kova::ErrorStatus es = KoDbEntity::dwgInFields(f))
            return es;
        std::wstring label;
        f->readDouble(&size);
        f->readString(label);
        return f->readSoftPointerId(&target);
    }
    // A cross of two lines.
    Kova::ErrorStatus explode(KoRxObjectArray& out) const override
    {
        for (double s : {size, -size}) {
            auto* l = new KoDbLine(KoGePoint3d(-size, -s, 0), KoGePoint3d(size, s, 0));
            l->setPropertiesFrom(this);
            out.append(l);
        }
        return Kova::eOk;
    }
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override
    {
        return ext.set(KoGePoint3d(-size, -size, 0), KoGePoint3d(size, size, 0));
    }
};

class FileTestSetting : public KoDbObject {
public:
    static KoRxClass* registerClass()
    {
        return newKoRxClass(L"FileTestSetting", L"KoDbObject", 0,
                            [] { return static_cast<KoRxObject*>(new FileTestSetting()); });
    }
    KoRxClass* isA() const override { return KoRxClass::cast(korxClassDictionary()->at(L"FileTestSetting")); }

    std::int32_t value = 0;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* f) const override
    {
        if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
            return es;
        return f->writeInt32(value);
    }
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* f) override
    {
        if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f))
            return es;
        return f->readInt32(&value);
    }
};

class FileProxy : public FileTest {
protected:
    // A drawing with a widget on layer Walls and a setting in the named-object dictionary, saved as a.dwg.
    void saveDrawingWithModuleClasses(int widgetFlags, bool proxyGraphics = true)
    {
        ASSERT_TRUE(FileTestWidget::registerClass(widgetFlags));
        ASSERT_TRUE(FileTestSetting::registerClass());
        Sample s = buildSample(db);
        auto* w = new FileTestWidget();
        w->setDatabaseDefaults(db);
        w->setLayer(s.walls);
        w->setColorIndex(3);
        w->size = 2;
        w->target = s.circle;
        widget = append(db->modelSpaceId(), w, db).handle();
        circle = s.circle.handle();
        KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
        auto* st = new FileTestSetting();
        st->value = 42;
        KoDbObjectId sid;
        ASSERT_EQ(nod->setAt(L"FILETEST_SETTING", st, sid), Kova::eOk);
        setting = sid.handle();
        st->close();
        nod.close();
        db->setSavesProxyGraphics(proxyGraphics);
        ASSERT_EQ(db->saveAs(path("a.dwg").c_str()), Kova::eOk);
    }
    // A new host, as after a restart without the module.
    KoDbDatabase* readInNewHost(const char* name)
    {
        delete db;
        db = nullptr;
        kohost::KoHost::reset();
        auto* back = new KoDbDatabase(false, true);
        EXPECT_EQ(back->readDwgFile(path(name).c_str()), Kova::eOk);
        return back;
    }
    KoDbObjectId idIn(KoDbDatabase* d, KoDbHandle h)
    {
        KoDbObjectId r;
        EXPECT_EQ(d->getObjectId(r, false, h), Kova::eOk);
        return r;
    }

    // Handles, which outlive the databases and hosts of the test.
    KoDbHandle widget, setting, circle;

    // Two lines filed as pieces of graphics are, and how many bytes they share at either end.
    struct FiledPair {
        std::vector<std::uint8_t> first, second;
        std::size_t head = 0, tail = 0;
    };
    FiledPair filedPair(const KoDbLine& a, const KoDbLine& b)
    {
        FiledPair r;
        kohost::KoDbMemoryFiler f(db, KoDb::kFileFiler);
        a.dwgOut(&f);
        r.first = f.takeBuffer();
        b.dwgOut(&f);
        r.second = f.takeBuffer();
        EXPECT_EQ(r.first.size(), r.second.size());
        while (r.head < r.first.size() && r.first[r.head] == r.second[r.head])
            ++r.head;
        while (r.tail < r.first.size() && r.first[r.first.size() - 1 - r.tail] == r.second[r.second.size() - 1 - r.tail])
            ++r.tail;
        return r;
    }

    // Graphics a proxy holds that must explode into nothing, with a status.
    struct Damaged {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    static void expectEachRefused(KoDbProxyEntity* p, const std::vector<Damaged>& damaged)
    {
        for (const Damaged& d : damaged) {
            p->kohostData().graphics = d.bytes;
            KoRxObjectArray none;
            EXPECT_NE(p->explode(none), Kova::eOk) << d.what;
            EXPECT_EQ(none.length(), 0) << d.what;
        }
    }
};

TEST_F(FileProxy, UnknownClassesComeBackAsProxiesAndAreWrittenBackByteForByte)
{
    saveDrawingWithModuleClasses(KoDb::kProxyEraseAllowed);
    db = readInNewHost("a.dwg");
    {
        KoDbObjectPointer<KoDbProxyEntity> p(idIn(db, widget), KoDb::kForRead);
        ASSERT_EQ(p.openStatus(), Kova::eOk);
        EXPECT_TRUE(p->isAProxy());
        EXPECT_EQ(p->originalClassName(), L"FileTestWidget");
        EXPECT_EQ(p->originalDxfName(), L"FILETESTWIDGET");
        EXPECT_EQ(p->applicationDescription(), L"FileTestApp");
        EXPECT_EQ(p->proxyFlags(), KoDb::kProxyEraseAllowed);
        EXPECT_EQ(p->layer(), L"Walls");
        EXPECT_EQ(p->colorIndex(), 3);

        KoDbExtents ext;
        ASSERT_EQ(p->getGeomExtents(ext), Kova::eOk);
        EXPECT_EQ(ext.maxPoint(), KoGePoint3d(2, 2, 0));
        KoRxObjectArray parts;
        ASSERT_EQ(p->explode(parts), Kova::eOk);
        ASSERT_EQ(parts.length(), 2);
        auto* l = KoDbLine::cast(parts[0]);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->endPoint(), KoGePoint3d(2, 2, 0));
        EXPECT_EQ(l->layer(), L"Walls");
        for (KoRxObject* o : parts)
            delete o;
    }
    {
        KoDbObjectPointer<KoDbProxyObject> p(idIn(db, setting), KoDb::kForRead);
        ASSERT_EQ(p.openStatus(), Kova::eOk);
        EXPECT_EQ(p->originalClassName(), L"FileTestSetting");
        EXPECT_EQ(p->ownerId(), db->namedObjectsDictionaryId());
    }
    ASSERT_EQ(db->saveAs(path("b.dwg").c_str()), Kova::eOk);
    EXPECT_TRUE(slurp(dir / "a.dwg") == slurp(dir / "b.dwg"));

    // Copies and undo carry a proxy whole.
    KoDbObjectPointer<KoDbProxyEntity> p(idIn(db, widget), KoDb::kForRead);
    std::unique_ptr<KoRxObject> copy(p->clone());
    auto* c = KoDbProxyEntity::cast(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->originalClassName(), L"FileTestWidget");
    EXPECT_TRUE(c->kohostData().fields == p->kohostData().fields);
    EXPECT_TRUE(c->kohostData().graphics == p->kohostData().graphics);
}

TEST_F(FileProxy, ASaveWithoutProxyGraphicsKeepsTheObjectsAndEveryProxysOwnGraphics)
{
    saveDrawingWithModuleClasses(KoDb::kProxyEraseAllowed, false);
    db = readInNewHost("a.dwg");
    {
        KoDbObjectPointer<KoDbProxyEntity> p(idIn(db, widget), KoDb::kForRead);
        ASSERT_EQ(p.openStatus(), Kova::eOk);
        EXPECT_EQ(p->originalClassName(), L"FileTestWidget");
        EXPECT_EQ(p->layer(), L"Walls");
        KoDbExtents ext;
        EXPECT_NE(p->getGeomExtents(ext), Kova::eOk);
        KoRxObjectArray parts;
        EXPECT_NE(p->explode(parts), Kova::eOk);
        EXPECT_EQ(parts.length(), 0);
    }
    delete db;
    kohost::KoHost::reset();
    db = new KoDbDatabase();

    // A proxy's graphics are its data: a save without graphics still writes them.
    saveDrawingWithModuleClasses(KoDb::kProxyEraseAllowed);
    db = readInNewHost("a.dwg");
    db->setSavesProxyGraphics(false);
    ASSERT_EQ(db->saveAs(path("b.dwg").c_str()), Kova::eOk);
    EXPECT_TRUE(slurp(dir / "a.dwg") == slurp(dir / "b.dwg"));
}

TEST_F(FileProxy, ChangedPropertiesOfAProxyReachTheClassWhenItIsBack)
{
    saveDrawingWithModuleClasses(KoDb::kProxyEraseAllowed);
    db = readInNewHost("a.dwg");
    {
        KoDbObjectPointer<KoDbProxyEntity> p(idIn(db, widget), KoDb::kForWrite);
        ASSERT_EQ(p.openStatus(), Kova::eOk);
        EXPECT_EQ(p->setLayer(L"Locked"), Kova::eOk);
    }
    ASSERT_EQ(db->saveAs(path("b.dwg").c_str()), Kova::eOk);
    delete db;
    db = nullptr;
    kohost::KoHost::reset();
    ASSERT_TRUE(FileTestWidget::registerClass(KoDb::kProxyEraseAllowed));
    ASSERT_TRUE(FileTestSetting::registerClass());
    db = new KoDbDatabase(false, true);
    ASSERT_EQ(db->readDwgFile(path("b.dwg").c_str()), Kova::eOk);
    KoDbObjectPointer<KoDbEntity> w(idIn(db, widget), KoDb::kForRead);
    ASSERT_EQ(w.openStatus(), Kova::eOk);
    auto* real = dynamic_cast<FileTestWidget*>(w.object());
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->size, 2);
    EXPECT_EQ(real->layer(), L"Locked");
    EXPECT_EQ(real->target, idIn(db, circle));
    KoDbObjectPointer<KoDbObject> st(idIn(db, setting), KoDb::kForRead);
    auto* s = dynamic_cast<FileTestSetting*>(st.object());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->value, 42);
}

TEST_F(FileProxy, TheClassFlagsSayWhetherAProxyMayBeErased)
{
    for (int flags : {KoDb::kProxyNoOperation, KoDb::kProxyEraseAllowed}) {
        saveDrawingWithModuleClasses(flags);
        db = readInNewHost("a.dwg");
        KoDbObjectPointer<KoDbProxyEntity> p(idIn(db, widget), KoDb::kForWrite);
        ASSERT_EQ(p.openStatus(), Kova::eOk);
        EXPECT_EQ(p->erase(), flags ? Kova::eOk : Kova::eCannotBeErasedByCaller) << flags;
        EXPECT_EQ(p->isErased(), flags != 0);
        p.close();
        delete db;
        kohost::KoHost::reset();
        db = new KoDbDatabase();
    }
}

// An entity whose graphics follow another object: a line as long as a circle's radius, times its
// own factor. It counts how often it is drawn for a file.
class FileTestGauge : public KoDbEntity {
public:
    static inline int explodes = 0;
    static KoRxClass* registerClass()
    {
        return newKoRxClass(L"FileTestGauge", L"KoDbEntity", 0,
                            [] { return static_cast<KoRxObject*>(new FileTestGauge()); }, L"FILETESTGAUGE",
                            L"FileTestApp");
    }
    KoRxClass* isA() const override { return KoRxClass::cast(korxClassDictionary()->at(L"FileTestGauge")); }

    KoDbObjectId circle;
    double factor = 1;
    void setFactor(double f)
    {
        assertWriteEnabled();
        factor = f;
    }
    double length() const
    {
        KoDbObjectPointer<KoDbCircle> c(circle, KoDb::kForRead);
        return c.openStatus() == Kova::eOk ? c->radius() * factor : 0;
    }
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* f) const override
    {
        if (Kova::ErrorStatus es = KoDbEntity::dwgOutFields(f))
            return es;
        f->writeDouble(factor);
        return f->writeSoftPointerId(circle);
    }
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* f) override
    {
        if (Kova::ErrorStatus es = KoDbEntity::dwgInFields(f))
            return es;
        f->readDouble(&factor);
        return f->readSoftPointerId(&circle);
    }
    Kova::ErrorStatus explode(KoRxObjectArray& out) const override
    {
        ++explodes;
        out.append(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(length(), 0, 0)));
        return Kova::eOk;
    }
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override
    {
        return ext.set(KoGePoint3d(0, 0, 0), KoGePoint3d(length(), 0, 0));
    }
};

// A save keeps the graphics it recorded for the next one, which must not find them stale: any
// change in the drawing (here to the circle the gauge draws by, or to the gauge while a save
// happens with it open for write) has them drawn again.
TEST_F(FileProxy, GraphicsOfOneSaveServeTheNextOnlyWhileTheDrawingIsUnchanged)
{
    ASSERT_TRUE(FileTestGauge::registerClass());
    Sample s = buildSample(db);
    auto* g = new FileTestGauge();
    g->setDatabaseDefaults(db);
    g->circle = s.circle;
    const KoDbObjectId gauge = append(db->modelSpaceId(), g, db);
    const KoDbHandle gaugeHandle = gauge.handle();
    FileTestGauge::explodes = 0;
    ASSERT_EQ(db->saveAs(path("a.dwg").c_str()), Kova::eOk);
    ASSERT_EQ(db->saveAs(path("b.dwg").c_str()), Kova::eOk);
    EXPECT_EQ(FileTestGauge::explodes, 1) << "an unchanged drawing is not drawn again";
    EXPECT_TRUE(slurp(dir / "a.dwg") == slurp(dir / "b.dwg"));

    double radius = 0;
    {
        KoDbObjectPointer<KoDbCircle> c(s.circle, KoDb::kForWrite);
        radius = c->radius() * 3;
        ASSERT_EQ(c->setRadius(radius), Kova::eOk);
    }
    ASSERT_EQ(db->saveAs(path("c.dwg").c_str()), Kova::eOk);
    EXPECT_EQ(FileTestGauge::explodes, 2);
    EXPECT_FALSE(slurp(dir / "b.dwg") == slurp(dir / "c.dwg"));

    {
        KoDbObjectPointer<KoDbEntity> open(gauge, KoDb::kForWrite);
        ASSERT_EQ(open.openStatus(), Kova::eOk);
        auto* opened = static_cast<FileTestGauge*>(open.object());
        opened->setFactor(2);
        ASSERT_EQ(db->saveAs(path("d.dwg").c_str()), Kova::eOk);
        opened->setFactor(5);
        ASSERT_EQ(db->saveAs(path("e.dwg").c_str()), Kova::eOk);
    }
    EXPECT_EQ(FileTestGauge::explodes, 4);

    // What the last file carries is what the gauge showed when it was saved.
    db = readInNewHost("e.dwg");
    KoDbObjectPointer<KoDbProxyEntity> p(idIn(db, gaugeHandle), KoDb::kForRead);
    ASSERT_EQ(p.openStatus(), Kova::eOk);
    KoRxObjectArray parts;
    ASSERT_EQ(p->explode(parts), Kova::eOk);
    ASSERT_EQ(parts.length(), 1);
    auto* l = KoDbLine::cast(parts[0]);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->endPoint(), KoGePoint3d(radius * 5, 0, 0));
    KoDbExtents ext;
    ASSERT_EQ(p->getGeomExtents(ext), Kova::eOk);
    EXPECT_EQ(ext.maxPoint(), KoGePoint3d(radius * 5, 0, 0));
    for (KoRxObject* o : parts)
        delete o;
}

// An entity whose drawing changes its drawing: drawn, it draws a line as long as a circle's radius
// and then lengthens the circle by one.
class FileTestTally : public KoDbEntity {
public:
    static KoRxClass* registerClass()
    {
        return newKoRxClass(L"FileTestTally", L"KoDbEntity", 0,
                            [] { return static_cast<KoRxObject*>(new FileTestTally()); }, L"FILETESTTALLY",
                            L"FileTestApp");
    }
    KoRxClass* isA() const override { return KoRxClass::cast(korxClassDictionary()->at(L"FileTestTally")); }

    KoDbObjectId circle;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* f) const override
    {
        if (Kova::ErrorStatus es = KoDbEntity::dwgOutFields(f))
            return es;
        return f->writeSoftPointerId(circle);
    }
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* f) override
    {
        if (Kova::ErrorStatus es = KoDbEntity::dwgInFields(f))
            return es;
        return f->readSoftPointerId(&circle);
    }
    Kova::ErrorStatus explode(KoRxObjectArray& out) const override
    {
        KoDbObjectPointer<KoDbCircle> c(circle, KoDb::kForWrite);
        if (c.openStatus() != Kova::eOk)
            return c.openStatus();
        const double r = c->radius();
        out.append(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(r, 0, 0)));
        return c->setRadius(r + 1);
    }
};

// Each tally changes the drawing while a save draws it, so what the save recorded before goes
// stale once per tally; the cache of graphics must not be made afresh each time (its room is for
// every entity of the save: that cost the save the square of their number). Every tally still
// carries the line it drew, and the widgets between them their own graphics.
TEST_F(FileProxy, EntitiesWhoseDrawingChangesTheDrawingAreSavedWithoutMakingTheCacheAfreshForEach)
{
    ASSERT_TRUE(FileTestTally::registerClass());
    ASSERT_TRUE(FileTestWidget::registerClass(0));
    Sample s = buildSample(db);
    double radius = 0;
    {
        KoDbObjectPointer<KoDbCircle> c(s.circle, KoDb::kForRead);
        radius = c->radius();
    }
    constexpr int kTallies = 200;
    std::vector<KoDbHandle> tallies, widgets;
    for (int i = 0; i < kTallies; ++i) {
        auto* t = new FileTestTally();
        t->setDatabaseDefaults(db);
        t->circle = s.circle;
        tallies.push_back(append(db->modelSpaceId(), t, db).handle());
        auto* w = new FileTestWidget();
        w->setDatabaseDefaults(db);
        widgets.push_back(append(db->modelSpaceId(), w, db).handle());
    }
    const std::uint64_t before = kohost::dwgGraphicsCacheRebuilds(db);
    ASSERT_EQ(db->saveAs(path("a.dwg").c_str()), Kova::eOk);
    EXPECT_LE(kohost::dwgGraphicsCacheRebuilds(db) - before, 1u);
    ASSERT_EQ(db->saveAs(path("b.dwg").c_str()), Kova::eOk);
    EXPECT_LE(kohost::dwgGraphicsCacheRebuilds(db) - before, 2u);

    db = readInNewHost("b.dwg");
    const auto exploded = [&](KoDbHandle h) {
        KoDbObjectPointer<KoDbProxyEntity> p(idIn(db, h), KoDb::kForRead);
        std::vector<std::pair<KoGePoint3d, KoGePoint3d>> lines;
        KoRxObjectArray parts;
        EXPECT_EQ(p.openStatus(), Kova::eOk);
        if (p.openStatus() != Kova::eOk || p->explode(parts) != Kova::eOk)
            return lines;
        for (KoRxObject* o : parts) {
            if (const auto* l = KoDbLine::cast(o))
                lines.emplace_back(l->startPoint(), l->endPoint());
            delete o;
        }
        return lines;
    };
    // The second save drew them again, after the first had lengthened the circle kTallies times.
    for (int i = 0; i < kTallies; ++i) {
        const double length = radius + kTallies + i;
        ASSERT_EQ(exploded(tallies[i]), (std::vector<std::pair<KoGePoint3d, KoGePoint3d>>{
                                            {KoGePoint3d(0, 0, 0), KoGePoint3d(length, 0, 0)}}))
            << "tally " << i;
        ASSERT_EQ(exploded(widgets[i]).size(), 2u) << "widget " << i;
    }
}

// A line whose filing fails, or throws, while the test asks.
class FileTestFaultyLine : public KoDbLine {
public:
    enum class Fault { kNone, kStatus, kThrow };
    static inline Fault fault = Fault::kNone;
    using KoDbLine::KoDbLine;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* f) const override
    {
        if (fault == Fault::kThrow)
            throw std::runtime_error("filing");
        return fault == Fault::kStatus ? Kova::eFilerError : KoDbLine::dwgOutFields(f);
    }
};

// An entity drawn as a line and a line of those.
class FileTestFaulty : public KoDbEntity {
public:
    static KoRxClass* registerClass()
    {
        return newKoRxClass(L"FileTestFaulty", L"KoDbEntity", 0,
                            [] { return static_cast<KoRxObject*>(new FileTestFaulty()); }, L"FILETESTFAULTY",
                            L"FileTestApp");
    }
    KoRxClass* isA() const override { return KoRxClass::cast(korxClassDictionary()->at(L"FileTestFaulty")); }
    Kova::ErrorStatus explode(KoRxObjectArray& out) const override
    {
        out.append(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
        out.append(new FileTestFaultyLine(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 1, 0)));
        return Kova::eOk;
    }
};

// Graphics short of a piece would only show when the drawing is read where the entity's module is
// not: a piece that cannot be filed fails the save, which leaves the file there as it was, and the
// entity is closed again.
TEST_F(FileProxy, APieceOfTheGraphicsThatCannotBeFiledFailsTheSave)
{
    ASSERT_TRUE(FileTestFaulty::registerClass());
    auto* e = new FileTestFaulty();
    e->setDatabaseDefaults(db);
    const KoDbObjectId id = append(db->modelSpaceId(), e, db);
    FileTestFaultyLine::fault = FileTestFaultyLine::Fault::kNone;
    ASSERT_EQ(db->saveAs(path("a.dwg").c_str()), Kova::eOk);
    const auto before = slurp(dir / "a.dwg");
    for (auto fault : {FileTestFaultyLine::Fault::kStatus, FileTestFaultyLine::Fault::kThrow}) {
        SCOPED_TRACE(static_cast<int>(fault));
        {
            // Changed, so that the graphics of the last save do not serve.
            KoDbObjectPointer<KoDbEntity> w(id, KoDb::kForWrite);
            ASSERT_EQ(w->setColorIndex(fault == FileTestFaultyLine::Fault::kStatus ? 4 : 5), Kova::eOk);
        }
        FileTestFaultyLine::fault = fault;
        if (fault == FileTestFaultyLine::Fault::kStatus)
            EXPECT_EQ(db->saveAs(path("a.dwg").c_str()), Kova::eFilerError);
        else
            EXPECT_THROW(db->saveAs(path("a.dwg").c_str()), std::runtime_error);
        FileTestFaultyLine::fault = FileTestFaultyLine::Fault::kNone;
        EXPECT_TRUE(slurp(dir / "a.dwg") == before);
        std::vector<std::string> left;
        for (const auto& f : std::filesystem::directory_iterator(dir))
            left.push_back(f.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"a.dwg"});
        KoDbObjectPointer<KoDbEntity> w(id, KoDb::kForWrite);
        EXPECT_EQ(w.openStatus(), Kova::eOk);
    }
}

// What an entity's filed pieces are: class name and bytes, each.
std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>> filedPieces(const KoRxObjectArray& parts,
                                                                           KoDbDatabase* d)
{
    std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>> r;
    for (KoRxObject* o : parts) {
        kohost::KoDbMemoryFiler f(d, KoDb::kFileFiler);
        EXPECT_EQ(static_cast<KoDbEntity*>(o)->dwgOut(&f), Kova::eOk);
        r.emplace_back(o->isA()->name(), f.takeBuffer());
    }
    return r;
}

// An entity whose pieces differ in class, length and properties, and repeat one another.
class FileTestSketch : public KoDbEntity {
public:
    static KoRxClass* registerClass()
    {
        return newKoRxClass(L"FileTestSketch", L"KoDbEntity", 0,
                            [] { return static_cast<KoRxObject*>(new FileTestSketch()); }, L"FILETESTSKETCH",
                            L"FileTestApp");
    }
    KoRxClass* isA() const override { return KoRxClass::cast(korxClassDictionary()->at(L"FileTestSketch")); }

    KoDbObjectId layer;
    bool empty = false; // explodes into nothing, but has extents
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* f) const override
    {
        if (Kova::ErrorStatus es = KoDbEntity::dwgOutFields(f))
            return es;
        f->writeBool(empty);
        return f->writeHardPointerId(layer);
    }
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* f) override
    {
        if (Kova::ErrorStatus es = KoDbEntity::dwgInFields(f))
            return es;
        f->readBool(&empty);
        return f->readHardPointerId(&layer);
    }
    Kova::ErrorStatus explode(KoRxObjectArray& out) const override
    {
        if (empty)
            return Kova::eNotApplicable;
        const auto line = [] { return new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)); };
        out.append(line());
        out.append(line());
        auto* c = new KoDbCircle(KoGePoint3d(2, 2, 0), KoGeVector3d::kZAxis, 1);
        c->setColorIndex(5);
        out.append(c);
        auto* onLayer = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 7, 0));
        onLayer->setLayer(layer);
        out.append(onLayer);
        auto* pl = new KoDbPolyline();
        pl->addVertexAt(0, KoGePoint2d(0, 0), 0.5);
        pl->addVertexAt(1, KoGePoint2d(4, 0));
        pl->addVertexAt(2, KoGePoint2d(4, -3));
        pl->setClosed(true);
        out.append(pl);
        out.append(new KoDbText(KoGePoint3d(1, 9, 0), L"Plan \u00c4", 0.5));
        out.append(line());
        return Kova::eOk;
    }
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override
    {
        return ext.set(KoGePoint3d(-1, -1, 0), KoGePoint3d(1, 1, 0));
    }
};

// The proxy of each sketch shows exactly the pieces its entity made, and bounds them; one that
// made none keeps its entity's own extents.
TEST_F(FileProxy, AProxyExplodesIntoThePiecesItsEntityMadeByteForByte)
{
    ASSERT_TRUE(FileTestSketch::registerClass());
    Sample s = buildSample(db);
    auto* full = new FileTestSketch();
    full->setDatabaseDefaults(db);
    full->layer = s.walls;
    const KoDbHandle fullHandle = append(db->modelSpaceId(), full, db).handle();
    auto* none = new FileTestSketch();
    none->setDatabaseDefaults(db);
    none->empty = true;
    none->layer = s.walls;
    const KoDbHandle emptyHandle = append(db->modelSpaceId(), none, db).handle();
    std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>> made;
    KoDbExtents madeExt;
    {
        KoDbObjectPointer<KoDbEntity> e(idIn(db, fullHandle), KoDb::kForRead);
        KoRxObjectArray parts;
        ASSERT_EQ(e->explode(parts), Kova::eOk);
        made = filedPieces(parts, db);
        for (KoRxObject* o : parts) {
            KoDbExtents one;
            ASSERT_EQ(static_cast<KoDbEntity*>(o)->getGeomExtents(one), Kova::eOk);
            madeExt.addExt(one);
            delete o;
        }
    }
    ASSERT_EQ(db->saveAs(path("a.dwg").c_str()), Kova::eOk);

    db = readInNewHost("a.dwg");
    {
        KoDbObjectPointer<KoDbProxyEntity> p(idIn(db, fullHandle), KoDb::kForRead);
        ASSERT_EQ(p.openStatus(), Kova::eOk);
        KoRxObjectArray parts;
        ASSERT_EQ(p->explode(parts), Kova::eOk);
        EXPECT_TRUE(filedPieces(parts, db) == made);
        for (KoRxObject* o : parts)
            delete o;
        KoDbExtents ext;
        ASSERT_EQ(p->getGeomExtents(ext), Kova::eOk);
        EXPECT_EQ(ext.minPoint(), madeExt.minPoint());
        EXPECT_EQ(ext.maxPoint(), madeExt.maxPoint());
    }
    KoDbObjectPointer<KoDbProxyEntity> p(idIn(db, emptyHandle), KoDb::kForRead);
    ASSERT_EQ(p.openStatus(), Kova::eOk);
    KoRxObjectArray parts;
    EXPECT_EQ(p->explode(parts), Kova::eNotApplicable);
    KoDbExtents ext;
    ASSERT_EQ(p->getGeomExtents(ext), Kova::eOk);
    EXPECT_EQ(ext.minPoint(), KoGePoint3d(-1, -1, 0));
    EXPECT_EQ(ext.maxPoint(), KoGePoint3d(1, 1, 0));
}

// Graphics in the compact form, written here by hand: each piece is what it does not share with
// the start and end of the piece before. Damaged, they give a status and no pieces.
TEST_F(FileProxy, CompactGraphicsThatDoNotHoldTheirPiecesExplodeIntoNothing)
{
    saveDrawingWithModuleClasses(KoDb::kProxyEraseAllowed);
    db = readInNewHost("a.dwg");
    KoDbObjectPointer<KoDbProxyEntity> p(idIn(db, widget), KoDb::kForWrite);
    ASSERT_EQ(p.openStatus(), Kova::eOk);
    const FiledPair lines =
        filedPair(KoDbLine(KoGePoint3d(1, 2, 0), KoGePoint3d(3, 4, 0)), KoDbLine(KoGePoint3d(1, 2, 0), KoGePoint3d(5, 4, 0)));
    const std::vector<std::uint8_t>& first = lines.first;
    const std::vector<std::uint8_t>& second = lines.second;
    const std::size_t head = lines.head, tail = lines.tail;
    struct Piece {
        std::uint32_t cls, head, tail;
        std::vector<std::uint8_t> bytes;
        std::int64_t size = -1; // -1: the bytes' own
    };
    const std::vector<std::uint8_t> middle(second.begin() + static_cast<std::ptrdiff_t>(head),
                                           second.end() - static_cast<std::ptrdiff_t>(tail));
    // Seven bits a byte, lowest first.
    const auto var = [](kohost::KoDbMemoryFiler& f, std::uint64_t v) {
        for (; v >= 0x80; v >>= 7)
            f.writeUInt8(static_cast<std::uint8_t>(v | 0x80));
        f.writeUInt8(static_cast<std::uint8_t>(v));
    };
    const auto graphics = [&](std::uint32_t count, const std::vector<Piece>& pieces) {
        kohost::KoDbMemoryFiler f(db, KoDb::kFileFiler);
        f.writeUInt8(3);
        f.writePoint3d(KoGePoint3d(1, 2, 0));
        f.writePoint3d(KoGePoint3d(5, 4, 0));
        f.writeUInt16(1);
        f.writeString(L"KoDbLine");
        f.writeUInt32(count);
        for (const Piece& q : pieces) {
            var(f, q.cls);
            var(f, q.head);
            var(f, q.tail);
            var(f, static_cast<std::uint64_t>(q.size < 0 ? static_cast<std::int64_t>(q.bytes.size()) : q.size));
            if (!q.bytes.empty())
                f.writeBytes(q.bytes.data(), static_cast<std::uint32_t>(q.bytes.size()));
        }
        return f.takeBuffer();
    };
    const auto h = static_cast<std::uint32_t>(head), t = static_cast<std::uint32_t>(tail);
    const Piece one{0, 0, 0, first}, two{0, h, t, middle};

    p->kohostData().graphics = graphics(2, {one, two});
    KoRxObjectArray parts;
    ASSERT_EQ(p->explode(parts), Kova::eOk);
    ASSERT_EQ(parts.length(), 2);
    EXPECT_EQ(KoDbLine::cast(parts[0])->endPoint(), KoGePoint3d(3, 4, 0));
    EXPECT_EQ(KoDbLine::cast(parts[1])->startPoint(), KoGePoint3d(1, 2, 0));
    EXPECT_EQ(KoDbLine::cast(parts[1])->endPoint(), KoGePoint3d(5, 4, 0));
    for (KoRxObject* o : parts)
        delete o;

    const std::vector<Damaged> damaged = {
        {"a class beyond the names", graphics(2, {one, Piece{1, h, t, middle}})},
        {"more shared than the piece before holds",
         graphics(2, {one, Piece{0, static_cast<std::uint32_t>(first.size() - t + 1), t, {}}})},
        {"the first piece shares", graphics(1, {Piece{0, 1, 0, first}})},
        {"a size beyond the end", graphics(2, {one, Piece{0, h, t, middle, 1000}})},
        {"fewer pieces than counted", graphics(3, {one, two})},
        {"a piece that does not read as its class", graphics(1, {Piece{0, 0, 0, middle}})},
        {"a number beyond 32 bits", graphics(2, {one, Piece{0, h, t, middle, std::int64_t{1} << 32}})},
    };
    expectEachRefused(p.object(), damaged);
}

// Graphics in the form of runs, written here by hand: a piece's middle is the middle of the
// piece before (zeros past its end) with runs of its own bytes put in place. Damaged, they give a
// status and no pieces.
TEST_F(FileProxy, GraphicsInRunsThatDoNotHoldTheirPiecesExplodeIntoNothing)
{
    saveDrawingWithModuleClasses(KoDb::kProxyEraseAllowed);
    db = readInNewHost("a.dwg");
    KoDbObjectPointer<KoDbProxyEntity> p(idIn(db, widget), KoDb::kForWrite);
    ASSERT_EQ(p.openStatus(), Kova::eOk);
    // Two coordinates apart: two runs, with bytes kept between them.
    const FiledPair lines =
        filedPair(KoDbLine(KoGePoint3d(1, 2, 0), KoGePoint3d(3, 4, 0)), KoDbLine(KoGePoint3d(7, 2, 0), KoGePoint3d(3, 9, 0)));
    const std::vector<std::uint8_t>& first = lines.first;
    const std::vector<std::uint8_t>& second = lines.second;
    const std::size_t head = lines.head, tail = lines.tail;
    struct Run {
        std::uint64_t keep;
        std::vector<std::uint8_t> bytes;
        std::int64_t put = -1; // -1: the bytes' own count
    };
    // Every stretch of now that differs from ref (zeros past its end) as a run.
    const auto runsOf = [](const std::vector<std::uint8_t>& now, const std::vector<std::uint8_t>& ref) {
        std::vector<Run> runs;
        std::size_t at = 0;
        for (std::size_t i = 0; i < now.size();) {
            const auto same = [&](std::size_t j) { return now[j] == (j < ref.size() ? ref[j] : 0); };
            if (same(i)) {
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (i < now.size() && !same(i))
                ++i;
            runs.push_back(Run{start - at, std::vector<std::uint8_t>(now.begin() + static_cast<std::ptrdiff_t>(start),
                                                                     now.begin() + static_cast<std::ptrdiff_t>(i))});
            at = i;
        }
        return runs;
    };
    struct Piece {
        std::uint64_t cls, head, tail, size;
        std::vector<Run> runs;
        std::int64_t runCount = -1; // -1: the runs' own
    };
    const auto var = [](std::vector<std::uint8_t>& out, std::uint64_t v) {
        for (; v >= 0x80; v >>= 7)
            out.push_back(static_cast<std::uint8_t>(v | 0x80));
        out.push_back(static_cast<std::uint8_t>(v));
    };
    const auto graphics = [&](std::uint64_t count, const std::vector<Piece>& pieces,
                              const std::vector<std::uint8_t>& nameUnits = {}, const std::wstring& name = L"KoDbLine") {
        std::vector<std::uint8_t> g{5};
        for (double v : {1.0, 2.0, 0.0, 7.0, 9.0, 0.0}) {
            const auto* b = reinterpret_cast<const std::uint8_t*>(&v);
            g.insert(g.end(), b, b + 8);
        }
        if (nameUnits.empty()) {
            var(g, 1);
            var(g, name.size());
            for (wchar_t c : name)
                var(g, static_cast<std::uint64_t>(c));
        } else {
            g.insert(g.end(), nameUnits.begin(), nameUnits.end());
        }
        var(g, count);
        for (const Piece& q : pieces) {
            for (std::uint64_t v : {q.cls, q.head, q.tail, q.size})
                var(g, v);
            var(g, q.runCount < 0 ? q.runs.size() : static_cast<std::uint64_t>(q.runCount));
            for (const Run& r : q.runs) {
                var(g, r.keep);
                var(g, r.put < 0 ? r.bytes.size() : static_cast<std::uint64_t>(r.put));
                g.insert(g.end(), r.bytes.begin(), r.bytes.end());
            }
        }
        return g;
    };
    const auto middleOf = [&](const std::vector<std::uint8_t>& d) {
        return std::vector<std::uint8_t>(d.begin() + static_cast<std::ptrdiff_t>(head),
                                         d.end() - static_cast<std::ptrdiff_t>(tail));
    };
    const std::vector<Run> firstRuns = runsOf(first, {}), secondRuns = runsOf(middleOf(second), middleOf(first));
    ASSERT_EQ(secondRuns.size(), 2u);
    ASSERT_GT(secondRuns[1].keep, 0u);
    const Piece one{0, 0, 0, first.size(), firstRuns}, two{0, head, tail, first.size() - head - tail, secondRuns};

    p->kohostData().graphics = graphics(2, {one, two});
    KoRxObjectArray parts;
    ASSERT_EQ(p->explode(parts), Kova::eOk);
    ASSERT_EQ(parts.length(), 2);
    EXPECT_EQ(KoDbLine::cast(parts[0])->startPoint(), KoGePoint3d(1, 2, 0));
    EXPECT_EQ(KoDbLine::cast(parts[0])->endPoint(), KoGePoint3d(3, 4, 0));
    EXPECT_EQ(KoDbLine::cast(parts[1])->startPoint(), KoGePoint3d(7, 2, 0));
    EXPECT_EQ(KoDbLine::cast(parts[1])->endPoint(), KoGePoint3d(3, 9, 0));
    for (KoRxObject* o : parts)
        delete o;
    KoDbExtents ext;
    ASSERT_EQ(p->getGeomExtents(ext), Kova::eOk);
    EXPECT_EQ(ext.maxPoint(), KoGePoint3d(7, 9, 0));

    // A polyline of zero vertices, whose zeros are more than its runs may stand for.
    std::vector<std::uint8_t> many;
    {
        KoDbPolyline pl;
        for (unsigned i = 0; i < 200; ++i)
            pl.addVertexAt(i, KoGePoint2d(0, 0));
        kohost::KoDbMemoryFiler f(db, KoDb::kFileFiler);
        pl.dwgOut(&f);
        many = f.takeBuffer();
    }
    const Piece zeros{0, 0, 0, many.size(), runsOf(many, {})};
    ASSERT_LT(zeros.runs.size(), 20u);
    {
        // The same with the last vertices put as bytes: within what the runs may stand for.
        Piece within = zeros;
        const std::uint64_t from = 64 * (zeros.runs.size() + 1) - 8;
        std::uint64_t at = 0;
        for (const Run& r : within.runs)
            at += r.keep + r.bytes.size();
        within.runs.push_back(Run{from - at, std::vector<std::uint8_t>(many.begin() + static_cast<std::ptrdiff_t>(from), many.end())});
        p->kohostData().graphics = graphics(1, {within}, {}, L"KoDbPolyline");
        KoRxObjectArray made;
        ASSERT_EQ(p->explode(made), Kova::eOk);
        ASSERT_EQ(made.length(), 1);
        EXPECT_EQ(KoDbPolyline::cast(made[0])->numVerts(), 200u);
        for (KoRxObject* o : made)
            delete o;
    }
    // The polyline whole, then again and again at a few bytes each: a few times is a drawing's
    // business, a thousand times stands for far more than the stream's own size.
    const Piece whole{0, 0, 0, many.size(), {Run{0, many}}}, again{0, many.size(), 0, 0, {}};
    {
        p->kohostData().graphics = graphics(4, {whole, again, again, again}, {}, L"KoDbPolyline");
        KoRxObjectArray made;
        ASSERT_EQ(p->explode(made), Kova::eOk);
        ASSERT_EQ(made.length(), 4);
        EXPECT_EQ(KoDbPolyline::cast(made[3])->numVerts(), 200u);
        for (KoRxObject* o : made)
            delete o;
    }
    std::vector<Piece> repeated{whole};
    repeated.resize(1001, again);
    const auto with = [](Piece q, auto change) {
        change(q);
        return q;
    };
    const std::uint64_t middle = two.size;
    // The same zeros before a piece of the polyline's bytes whole: bytes a piece does not take
    // cannot stand for its zeros.
    const std::vector<std::uint8_t> zerosFollowed =
        graphics(2, {zeros, Piece{0, 0, 0, many.size(), {Run{0, many}}}}, {}, L"KoDbPolyline");
    const std::vector<Damaged> damaged = {
        {"a class beyond the names", graphics(2, {one, with(two, [](Piece& q) { q.cls = 1; })})},
        {"more shared than the piece before holds",
         graphics(2, {one, with(two, [&](Piece& q) { q.head = first.size() - tail + 1; })})},
        {"a keep past the middle", graphics(2, {one, with(two, [&](Piece& q) { q.runs[1].keep = middle; })})},
        {"a put past the middle",
         graphics(2, {one, with(two, [&](Piece& q) { q.runs[1].bytes.resize(middle, 1); })})},
        {"put bytes past the end", graphics(2, {one, with(two, [](Piece& q) { q.runs[1].put = 40; })})},
        {"more runs than bytes", graphics(2, {one, with(two, [](Piece& q) { q.runCount = 1000; })})},
        {"zeros past what its runs may stand for", graphics(1, {zeros}, {}, L"KoDbPolyline")},
        {"zeros past what its runs may stand for, bytes following", zerosFollowed},
        {"a piece repeated past what the stream may stand for", graphics(1001, repeated, {}, L"KoDbPolyline")},
        {"fewer pieces than counted", graphics(3, {one, two})},
        {"more pieces than counted", graphics(1, {one, two})},
        {"more pieces than any stream holds", graphics(0x100001, {one, two})},
        {"a number beyond 32 bits", graphics(2, {one, with(two, [](Piece& q) { q.size = std::uint64_t{1} << 32; })})},
        {"more names than bytes", graphics(2, {one, two}, {0xff, 0xff, 0x03})},
        {"a name longer than the bytes", graphics(2, {one, two}, {1, 0xff, 0xff, 0x03})},
        {"a name that runs into the pieces", graphics(2, {one, two}, {1, 9, 'K'})},
    };
    expectEachRefused(p.object(), damaged);
}

// Pieces that a writer of runs must take whole or in part: a first piece of mostly zeros (more
// than its runs may stand for), pieces that grow and shrink against the one before, one the same
// as the one before, and one whose zeros past the one before's end are few enough to be kept.
class FileTestScatter : public KoDbEntity {
public:
    static KoRxClass* registerClass()
    {
        return newKoRxClass(L"FileTestScatter", L"KoDbEntity", 0,
                            [] { return static_cast<KoRxObject*>(new FileTestScatter()); }, L"FILETESTSCATTER",
                            L"FileTestApp");
    }
    KoRxClass* isA() const override { return KoRxClass::cast(korxClassDictionary()->at(L"FileTestScatter")); }
    Kova::ErrorStatus explode(KoRxObjectArray& out) const override
    {
        const auto poly = [](int n, double at, double last) {
            auto* pl = new KoDbPolyline();
            for (int i = 0; i < n; ++i)
                pl->addVertexAt(static_cast<unsigned>(i), KoGePoint2d(at, i + 1 == n ? last : at));
            return pl;
        };
        out.append(poly(200, 0, 1));
        out.append(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
        out.append(poly(300, 0, 2));
        out.append(poly(300, 0, 2));
        // A piece a little longer than the one before, where the one before that had other bytes.
        out.append(poly(20, 1, 1));
        out.append(poly(3, 0, 0));
        out.append(poly(5, 0, 0));
        out.append(poly(250, 0, 0));
        out.append(new KoDbText(KoGePoint3d(1, 9, 0), L"Plan \u00c4", 0.5));
        return Kova::eOk;
    }
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override
    {
        return ext.set(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 5, 0));
    }
};

TEST_F(FileProxy, PiecesOfManyZerosAndOfChangingLengthComeBackByteForByte)
{
    ASSERT_TRUE(FileTestScatter::registerClass());
    auto* e = new FileTestScatter();
    e->setDatabaseDefaults(db);
    const KoDbObjectId id = append(db->modelSpaceId(), e, db);
    const KoDbHandle handle = id.handle();
    std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>> made;
    {
        KoDbObjectPointer<KoDbEntity> open(id, KoDb::kForRead);
        KoRxObjectArray parts;
        ASSERT_EQ(open->explode(parts), Kova::eOk);
        made = filedPieces(parts, db);
        for (KoRxObject* o : parts)
            delete o;
    }
    ASSERT_EQ(db->saveAs(path("a.dwg").c_str()), Kova::eOk);
    db = readInNewHost("a.dwg");
    KoDbObjectPointer<KoDbProxyEntity> p(idIn(db, handle), KoDb::kForRead);
    ASSERT_EQ(p.openStatus(), Kova::eOk);
    KoRxObjectArray parts;
    ASSERT_EQ(p->explode(parts), Kova::eOk);
    EXPECT_TRUE(filedPieces(parts, db) == made);
    for (KoRxObject* o : parts)
        delete o;
}

// Drawings written in the earlier layouts of the file, by earlier hosts: a circle and a widget
// (two lines of graphics) whose module is not loaded now; layout 1 holds the graphics in their
// first form, layout 2 in the compact one.
TEST_F(FileProxy, FilesOfEarlierLayoutsReadAndTheirProxiesGoBackAsTheyCame)
{
    const auto widgetIn = [](KoDbDatabase* d) {
        KoDbObjectId found;
        KoDbObjectPointer<KoDbBlockTableRecord> ms(d->modelSpaceId(), KoDb::kForRead);
        for (const KoDbObjectId& id : ms->entityIds())
            if (KoDbObjectPointer<KoDbProxyEntity>(id, KoDb::kForRead).openStatus() == Kova::eOk)
                found = id;
        return found;
    };
    const auto expectWidget = [&](KoDbDatabase* d, const std::string& what) {
        KoDbObjectPointer<KoDbProxyEntity> p(widgetIn(d), KoDb::kForRead);
        ASSERT_EQ(p.openStatus(), Kova::eOk) << what;
        EXPECT_EQ(p->originalClassName(), L"FileTestWidget") << what;
        EXPECT_EQ(p->colorIndex(), 3) << what;
        KoDbExtents ext;
        ASSERT_EQ(p->getGeomExtents(ext), Kova::eOk) << what;
        EXPECT_EQ(ext.minPoint(), KoGePoint3d(-2, -2, 0)) << what;
        EXPECT_EQ(ext.maxPoint(), KoGePoint3d(2, 2, 0)) << what;
        KoRxObjectArray parts;
        ASSERT_EQ(p->explode(parts), Kova::eOk) << what;
        ASSERT_EQ(parts.length(), 2) << what;
        EXPECT_EQ(KoDbLine::cast(parts[0])->endPoint(), KoGePoint3d(2, 2, 0)) << what;
        EXPECT_EQ(KoDbLine::cast(parts[1])->endPoint(), KoGePoint3d(2, -2, 0)) << what;
        for (KoRxObject* o : parts)
            delete o;
    };
    for (const char layout : {1, 2}) {
        const std::string name = "proxy-layout" + std::to_string(layout) + ".dwg";
        const fs::path old = fs::path(OXA_SOURCE_DIR) / "tests/host/db/data" / name;
        const std::string before = slurp(old);
        ASSERT_GT(before.size(), 16u) << name;
        ASSERT_EQ(before[8], layout) << name;
        auto* back = new KoDbDatabase(false, true);
        delete db;
        db = back;
        ASSERT_EQ(db->readDwgFile(old.wstring().c_str()), Kova::eOk) << name;
        expectWidget(db, "read from " + name);

        // Saved again, the file differs only in its layout and checksum: the proxy keeps its
        // graphics in the form they came in, which a reader of the new layout reads too.
        ASSERT_EQ(db->saveAs(path("b.dwg").c_str()), Kova::eOk);
        std::string expected = before;
        expected[8] = 3;
        const std::uint32_t crc = kohost::dwgChecksum(expected.data(), expected.size() - 4);
        std::memcpy(expected.data() + expected.size() - 4, &crc, 4);
        EXPECT_TRUE(slurp(dir / "b.dwg") == expected) << name;
        KoDbDatabase again(false, true);
        ASSERT_EQ(again.readDwgFile(path("b.dwg").c_str()), Kova::eOk) << name;
        expectWidget(&again, name + " saved in the new layout");
    }
}

// A module's object filed by a newer version of the module: its class refuses the layout, and the
// drawing still opens, with that object kept as a proxy of its class.
class FileTestVersioned : public KoDbObject {
public:
    static std::int16_t known, written;
    static KoRxClass* registerClass()
    {
        return newKoRxClass(L"FileTestVersioned", L"KoDbObject", 0,
                            [] { return static_cast<KoRxObject*>(new FileTestVersioned()); }, L"FILETESTVERSIONED",
                            L"FileTestApp");
    }
    KoRxClass* isA() const override { return KoRxClass::cast(korxClassDictionary()->at(L"FileTestVersioned")); }

    double value = 0;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* f) const override
    {
        if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
            return es;
        f->writeInt16(written);
        if (written > 1)
            f->writeString(L"a field of the newer layout");
        return f->writeDouble(value);
    }
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* f) override
    {
        if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f))
            return es;
        std::int16_t version = 0;
        f->readInt16(&version);
        if (version > known)
            return Kova::eInvalidInput;
        std::wstring extra;
        if (version > 1)
            f->readString(extra);
        return f->readDouble(&value);
    }
};
std::int16_t FileTestVersioned::known = 2, FileTestVersioned::written = 2;

TEST_F(FileProxy, AnObjectOfANewerLayoutOpensAsAProxyOfItsClass)
{
    ASSERT_TRUE(FileTestVersioned::registerClass());
    FileTestVersioned::known = FileTestVersioned::written = 2;
    buildSample(db);
    KoDbHandle newer;
    {
        KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
        auto* v = new FileTestVersioned();
        v->value = 7.5;
        KoDbObjectId id;
        ASSERT_EQ(nod->setAt(L"FILETEST_NEWER", v, id), Kova::eOk);
        v->close();
        newer = id.handle();
    }
    ASSERT_EQ(db->saveAs(path("a.dwg").c_str()), Kova::eOk);

    // The same module, an older version of it.
    FileTestVersioned::known = 1;
    auto* back = new KoDbDatabase(false, true);
    ASSERT_EQ(back->readDwgFile(path("a.dwg").c_str()), Kova::eOk);
    {
        KoDbObjectPointer<KoDbProxyObject> p(idIn(back, newer), KoDb::kForRead);
        ASSERT_EQ(p.openStatus(), Kova::eOk);
        EXPECT_EQ(p->originalClassName(), L"FileTestVersioned");
        EXPECT_EQ(p->applicationDescription(), L"FileTestApp");
        EXPECT_EQ(p->ownerId(), back->namedObjectsDictionaryId());
    }
    ASSERT_EQ(back->saveAs(path("b.dwg").c_str()), Kova::eOk);
    delete back;
    EXPECT_TRUE(slurp(dir / "a.dwg") == slurp(dir / "b.dwg")) << "the newer data goes back as it came";

    // The newer version reads its object again.
    FileTestVersioned::known = 2;
    KoDbDatabase again(false, true);
    ASSERT_EQ(again.readDwgFile(path("b.dwg").c_str()), Kova::eOk);
    KoDbObjectPointer<KoDbObject> o(idIn(&again, newer), KoDb::kForRead);
    auto* real = dynamic_cast<FileTestVersioned*>(o.object());
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->value, 7.5);
}

} // namespace
