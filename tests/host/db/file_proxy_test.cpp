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
    std::vector<std::uint8_t> first, second;
    {
        kohost::KoDbMemoryFiler f(db, KoDb::kFileFiler);
        KoDbLine(KoGePoint3d(1, 2, 0), KoGePoint3d(3, 4, 0)).dwgOut(&f);
        first = f.takeBuffer();
        KoDbLine(KoGePoint3d(1, 2, 0), KoGePoint3d(5, 4, 0)).dwgOut(&f);
        second = f.takeBuffer();
    }
    ASSERT_EQ(first.size(), second.size());
    std::size_t head = 0, tail = 0;
    while (first[head] == second[head])
        ++head;
    while (first[first.size() - 1 - tail] == second[second.size() - 1 - tail])
        ++tail;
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

    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } damaged[] = {
        {"a class beyond the names", graphics(2, {one, Piece{1, h, t, middle}})},
        {"more shared than the piece before holds",
         graphics(2, {one, Piece{0, static_cast<std::uint32_t>(first.size() - t + 1), t, {}}})},
        {"the first piece shares", graphics(1, {Piece{0, 1, 0, first}})},
        {"a size beyond the end", graphics(2, {one, Piece{0, h, t, middle, 1000}})},
        {"fewer pieces than counted", graphics(3, {one, two})},
        {"a piece that does not read as its class", graphics(1, {Piece{0, 0, 0, middle}})},
        {"a number beyond 32 bits", graphics(2, {one, Piece{0, h, t, middle, std::int64_t{1} << 32}})},
    };
    for (const auto& d : damaged) {
        p->kohostData().graphics = d.bytes;
        KoRxObjectArray none;
        EXPECT_NE(p->explode(none), Kova::eOk) << d.what;
        EXPECT_EQ(none.length(), 0) << d.what;
    }
}

// A drawing written in the first layout of the file, by an earlier host: a circle and a widget
// (two lines of graphics) whose module is not loaded now.
TEST_F(FileProxy, AFileOfTheFirstLayoutReadsAndItsProxyGoesBackAsItCame)
{
    const fs::path old = fs::path(OXA_SOURCE_DIR) / "tests/host/db/data/proxy-layout1.dwg";
    const std::string before = slurp(old);
    ASSERT_GT(before.size(), 16u);
    ASSERT_EQ(before[8], 1) << "the layout";
    auto* back = new KoDbDatabase(false, true);
    delete db;
    db = back;
    ASSERT_EQ(db->readDwgFile(old.wstring().c_str()), Kova::eOk);
    const auto widgetIn = [](KoDbDatabase* d) {
        KoDbObjectId found;
        KoDbObjectPointer<KoDbBlockTableRecord> ms(d->modelSpaceId(), KoDb::kForRead);
        for (const KoDbObjectId& id : ms->entityIds())
            if (KoDbObjectPointer<KoDbProxyEntity>(id, KoDb::kForRead).openStatus() == Kova::eOk)
                found = id;
        return found;
    };
    const auto expectWidget = [&](KoDbDatabase* d, const char* what) {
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
    expectWidget(db, "read from the first layout");

    // Saved again, the file differs only in its layout and checksum: the proxy keeps its
    // graphics in the first form, which a reader of the new layout reads too.
    ASSERT_EQ(db->saveAs(path("b.dwg").c_str()), Kova::eOk);
    std::string expected = before;
    expected[8] = 2;
    const std::uint32_t crc = kohost::dwgChecksum(expected.data(), expected.size() - 4);
    std::memcpy(expected.data() + expected.size() - 4, &crc, 4);
    EXPECT_TRUE(slurp(dir / "b.dwg") == expected);
    KoDbDatabase again(false, true);
    ASSERT_EQ(again.readDwgFile(path("b.dwg").c_str()), Kova::eOk);
    expectWidget(&again, "saved in the new layout");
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
