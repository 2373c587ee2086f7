// Writes the sample drawings into the folder named on the command line:
//   site.dwg    the site plan, referenced by the office;
//   office.dwg  an office floor: plain geometry and add-on objects of every kind on several
//               layers, a block holding add-on objects, the site as an external reference
//               (path relative to the office), an equipment object of a class whose module
//               morvik does not have (it reads back as a proxy), the add-on's extended data
//               and dictionaries, and two paper layouts with floating viewports, one naming its
//               display configuration, one with a turned view; what real drawings have besides:
//               the viewports on a locked layer, objects on a frozen and on an off layer, desks
//               nested two blocks deep, and a reference to a drawing that is not there.
// Exit status: 0 written, 1 a drawing could not be made or written, 2 bad arguments.
#include "KoHost.h"
#include "KoResbuf.h"
#include "KoText.h"
#include "OxaDbColumn.h"
#include "OxaDbDictRecord.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbEntRef.h"
#include "OxaDbMvBlock.h"
#include "OxaDbUtils.h"
#include "OxaDbWall.h"
#include "OxaDispRepMgr.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLayout.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"
#include "db/KoDbXrecord.h"
#include "db/KoRxObjectArray.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbPolyline.h"
#include "db/entities/KoDbText.h"
#include "db/entities/KoDbViewport.h"
#include "db/KoDbExtents.h"
#include "db/KoDbField.h"
#include "db/KoDbFiler.h"
#include "db/file/KoDbProxyData.h"
#include "ed/KoEdXref.h"
#include "rx/KoRxClass.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;
// A field evaluator of the add-on, as the add-on names them under its application key "FieldEvaluators".
constexpr const wchar_t* kRoomEvaluator = L"OxaRoomEvaluator";

// A failed step names itself; main reports it and gives up on the drawing.
void check(Kova::ErrorStatus es, const char* what)
{
    if (es != Kova::eOk)
        throw std::runtime_error(std::string(what) + ": status " + std::to_string(static_cast<int>(es)));
}

// A ceiling sensor of an equipment module that morvik never loads: saved with its graphics, it
// comes back as a proxy entity.
class OfficeSensor : public KoDbEntity {
public:
    static void registerClass()
    {
        if (!korxClassDictionary()->at(L"OfficeSensor"))
            newKoRxClass(L"OfficeSensor", L"KoDbEntity", KoDb::kProxyEraseAllowed,
                         [] { return static_cast<KoRxObject*>(new OfficeSensor()); }, L"OFFICE_SENSOR",
                         L"OfficeEquipment");
    }
    KoRxClass* isA() const override { return KoRxClass::cast(korxClassDictionary()->at(L"OfficeSensor")); }

    KoGePoint3d centre;
    double radius = 150;

    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* f) const override
    {
        if (Kova::ErrorStatus es = KoDbEntity::dwgOutFields(f))
            return es;
        f->writePoint3d(centre);
        return f->writeDouble(radius);
    }
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* f) override
    {
        if (Kova::ErrorStatus es = KoDbEntity::dwgInFields(f))
            return es;
        f->readPoint3d(&centre);
        return f->readDouble(&radius);
    }
    // A ring crossed by two lines.
    Kova::ErrorStatus explode(KoRxObjectArray& out) const override
    {
        auto* ring = new KoDbCircle(centre, KoGeVector3d::kZAxis, radius);
        ring->setPropertiesFrom(this);
        out.append(ring);
        for (double s : {radius, -radius}) {
            auto* l = new KoDbLine(centre + KoGeVector3d(-radius, -s, 0), centre + KoGeVector3d(radius, s, 0));
            l->setPropertiesFrom(this);
            out.append(l);
        }
        return Kova::eOk;
    }
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override
    {
        const KoGeVector3d r(radius, radius, 0);
        return ext.set(centre - r, centre + r);
    }
};

// One drawing being made: layers by name, entities appended to a block on a layer.
class Drawing {
public:
    Drawing() : m_db(true, true) { kodbHostApplicationServices()->setWorkingDatabase(&m_db); }
    ~Drawing() { kodbHostApplicationServices()->setWorkingDatabase(nullptr); }
    KoDbDatabase* db() { return &m_db; }

    KoDbObjectId layer(const wchar_t* name, std::int16_t color)
    {
        KoDbObjectId id;
        check(Oxa::addNewLayer(name, &m_db, id), "layer");
        KoDbObjectPointer<KoDbLayerTableRecord> l(id, KoDb::kForWrite);
        KoCmColor c;
        c.setColorIndex(color);
        l->setColor(c);
        return id;
    }
    // Off, frozen or locked, as the user left it.
    static void setLayerState(KoDbObjectId id, bool off, bool frozen, bool locked)
    {
        KoDbObjectPointer<KoDbLayerTableRecord> l(id, KoDb::kForWrite);
        check(l.openStatus(), "open layer");
        l->setIsOff(off);
        check(l->setIsFrozen(frozen), "freeze layer");
        l->setIsLocked(locked);
    }
    KoDbObjectId add(KoDbEntity* ent, KoDbObjectId layer, KoDbObjectId block = KoDbObjectId())
    {
        ent->setDatabaseDefaults(&m_db);
        if (!layer.isNull())
            ent->setLayer(layer);
        KoDbObjectPointer<KoDbBlockTableRecord> owner(block.isNull() ? m_db.modelSpaceId() : block,
                                                      KoDb::kForWrite);
        KoDbObjectId id;
        if (owner.openStatus() != Kova::eOk || owner->appendKoDbEntity(id, ent) != Kova::eOk) {
            delete ent;
            throw std::runtime_error("an entity could not be added");
        }
        ent->close();
        return id;
    }
    KoDbObjectId block(const wchar_t* name)
    {
        KoDbObjectPointer<KoDbBlockTable> table(m_db.blockTableId(), KoDb::kForWrite);
        auto* b = new KoDbBlockTableRecord;
        b->setName(name);
        KoDbObjectId id;
        if (table->add(id, b) != Kova::eOk) {
            delete b;
            throw std::runtime_error("a block could not be added");
        }
        b->close();
        return id;
    }
    // A closed outline through the corners.
    static KoDbPolyline* outline(std::initializer_list<KoGePoint2d> corners)
    {
        auto* p = new KoDbPolyline;
        unsigned i = 0;
        for (const KoGePoint2d& c : corners)
            p->addVertexAt(i++, c);
        p->setClosed(true);
        return p;
    }
    static KoDbPolyline* rectangle(double x0, double y0, double x1, double y1)
    {
        return outline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }
    void save(const fs::path& file) { check(m_db.saveAs(file.wstring().c_str()), "save"); }

private:
    KoDbDatabase m_db;
};

// A wall from each corner to the next, closing the loop.
void wallLoop(Drawing& d, std::initializer_list<KoGePoint3d> corners, double width, KoDbObjectId layer,
              KoDbObjectId block = KoDbObjectId())
{
    const KoGePoint3d* first = corners.begin();
    for (const KoGePoint3d* p = first; p != corners.end(); ++p) {
        const KoGePoint3d& to = p + 1 == corners.end() ? *first : p[1];
        d.add(new OxaDbWall(*p, to, width, 2800), layer, block);
    }
}

void putXdata(KoDbObjectId id, const wchar_t* app, const wchar_t* text)
{
    KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForWrite);
    check(obj.openStatus(), "open for xdata");
    kodbRegApp(app);
    resbuf* rb = koutBuildList(1001, app, 1000, text, 0);
    const Kova::ErrorStatus es = obj->setXData(rb);
    koutRelRb(rb);
    check(es, "xdata");
}

// Puts the object under the key of the dictionary.
void putEntry(KoDbObjectId dictId, const wchar_t* key, KoDbObject* entry)
{
    KoDbObjectPointer<KoDbDictionary> dict(dictId, KoDb::kForWrite);
    check(dict.openStatus(), "open dictionary");
    KoDbObjectId id;
    if (dict->setAt(key, entry, id) != Kova::eOk) {
        delete entry;
        throw std::runtime_error("a dictionary entry could not be added");
    }
    entry->close();
}

KoDbXrecord* textRecord(const wchar_t* text)
{
    auto* rec = new KoDbXrecord;
    resbuf* rb = koutBuildList(1, text, 0);
    rec->setFromRbChain(rb);
    koutRelRb(rb);
    return rec;
}

KoDbObjectId subDictionary(KoDbObjectId ownerId, const wchar_t* key)
{
    KoDbObjectPointer<KoDbDictionary> owner(ownerId, KoDb::kForWrite);
    check(owner.openStatus(), "open dictionary");
    auto* dict = new KoDbDictionary;
    KoDbObjectId id;
    if (owner->setAt(key, dict, id) != Kova::eOk) {
        delete dict;
        throw std::runtime_error("a dictionary could not be added");
    }
    dict->close();
    return id;
}

KoDbObjectId extensionDictionary(KoDbObjectId id)
{
    KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForWrite);
    check(obj.openStatus(), "open for dictionary");
    obj->createExtensionDictionary();
    return obj->extensionDictionary();
}

// A viewport of the layout's block: its frame on the paper and the part of the model it shows,
// seen from the direction. The first one of a layout is its sheet.
KoDbObjectId viewport(Drawing& d, KoDbObjectId paper, const KoGePoint2d& lo, const KoGePoint2d& hi,
                      const KoGePoint2d& viewCentre, double viewHeight,
                      const KoGeVector3d& direction = KoGeVector3d::kZAxis, KoDbObjectId layer = KoDbObjectId(),
                      double twist = 0)
{
    auto* vp = new KoDbViewport;
    vp->setCenterPoint(KoGePoint3d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0));
    vp->setWidth(hi.x - lo.x);
    vp->setHeight(hi.y - lo.y);
    vp->setViewTarget(KoGePoint3d::kOrigin);
    vp->setViewDirection(direction);
    vp->setViewCenter(viewCentre);
    vp->setViewHeight(viewHeight);
    check(vp->setTwistAngle(twist), "turn a view");
    const KoDbObjectId id = d.add(vp, layer, paper);
    KoDbObjectPointer<KoDbViewport> open(id, KoDb::kForWrite);
    open->setOn();
    return id;
}

void freezeIn(KoDbObjectId viewportId, std::initializer_list<KoDbObjectId> layers)
{
    KoDbObjectIdArray ids;
    for (KoDbObjectId l : layers)
        ids.append(l);
    KoDbObjectPointer<KoDbViewport> vp(viewportId, KoDb::kForWrite);
    check(vp->freezeLayersInViewport(ids), "freeze layers");
}

// The site around the office: its boundary, trees and a bicycle shelter on its own columns.
void makeSite(const fs::path& file)
{
    Drawing d;
    const KoDbObjectId site = d.layer(L"SITE", 3), trees = d.layer(L"SITE-TREES", 82), cols = d.layer(L"A-COLS", 8);
    d.add(Drawing::rectangle(-4000, -4000, 16000, 12000), site);
    for (double x : {-2500.0, 2000.0, 7000.0, 13500.0})
        d.add(new KoDbCircle(KoGePoint3d(x, -2500, 0), KoGeVector3d::kZAxis, 900), trees);
    for (double x : {13000.0, 15000.0})
        d.add(new OxaDbColumn(KoGePoint3d(x, 10500, 0), 200, 0, 2400), cols);
    d.save(file);
}

void makeOffice(const fs::path& file)
{
    Drawing d;
    KoDbDatabase* db = d.db();
    // Saved once before anything refers to the site, so the reference is found beside it.
    d.save(file);

    const KoDbObjectId walls = d.layer(L"A-WALL", 1), inner = d.layer(L"A-WALL-INT", 6),
                       columns = d.layer(L"A-COLS", 8), furniture = d.layer(L"A-FURN", 4),
                       refs = d.layer(L"A-REFS", 5), equipment = d.layer(L"A-EQPM", 2),
                       rooms = d.layer(L"A-AREA", 9), text = d.layer(L"TEXT", 7),
                       demolished = d.layer(L"A-WALL-DEMO", 30), future = d.layer(L"A-COLS-NEW", 140),
                       viewports = d.layer(L"VIEWPORTS", 7);
    check(OxaDictDispRepConfig::createStandardConfigs(db), "display configurations");

    // Plain geometry: the floor slab, room outlines and their names.
    d.add(Drawing::rectangle(-300, -300, 12300, 8300), rooms);
    const KoDbObjectId meeting = d.add(Drawing::rectangle(0, 0, 6000, 4000), rooms);
    d.add(Drawing::rectangle(0, 4000, 6000, 8000), rooms);
    d.add(new KoDbText(KoGePoint3d(1000, 500, 0), L"Meeting room", 250), text);
    d.add(new KoDbText(KoGePoint3d(1000, 4300, 0), L"Office", 250), text);
    // The meeting room's number comes from the add-on's room data, through its field evaluator.
    const KoDbObjectId number = d.add(new KoDbText(KoGePoint3d(1000, 900, 0), L"####", 180), text);
    {
        KoDbObjectPointer<KoDbText> t(number, KoDb::kForWrite);
        auto* field = new KoDbField(L"%<\\OxaRoom Number>%");
        field->setEvaluatorId(kRoomEvaluator);
        field->setValue(L"1.01");
        KoDbObjectId fieldId;
        check(kodbSetField(t.object(), L"TEXT", field, fieldId), "room number field");
    }
    const KoDbObjectId openSpace = d.add(new KoDbText(KoGePoint3d(6500, 500, 0), L"Open space", 250), text);

    // Walls: the outer loop and the inner ones.
    wallLoop(d, {{0, 0, 0}, {12000, 0, 0}, {12000, 8000, 0}, {0, 8000, 0}}, 300, walls);
    const KoDbObjectId partition =
        d.add(new OxaDbWall(KoGePoint3d(6000, 0, 0), KoGePoint3d(6000, 8000, 0), 120, 2800), inner);
    d.add(new OxaDbWall(KoGePoint3d(0, 4000, 0), KoGePoint3d(6000, 4000, 0), 120, 2800), inner);

    // Columns, square and round, tagged.
    KoDbObjectId firstColumn;
    int n = 0;
    for (const KoGePoint3d& at : {KoGePoint3d(9000, 2000, 0), KoGePoint3d(9000, 6000, 0), KoGePoint3d(3000, 6000, 0)}) {
        auto* c = new OxaDbColumn(at, 400, n == 2 ? 0 : 400, 2800);
        c->setTag((L"C" + std::to_wstring(++n)).c_str());
        const KoDbObjectId id = d.add(c, columns);
        if (firstColumn.isNull())
            firstColumn = id;
    }

    // A wall to come down and a column still to come: their layers frozen and off.
    d.add(new OxaDbWall(KoGePoint3d(9000, 0, 0), KoGePoint3d(9000, 4000, 0), 120, 2800), demolished);
    d.add(new OxaDbColumn(KoGePoint3d(3000, 2000, 0), 300, 300, 2800), future);

    // Object references showing a column and the partition elsewhere.
    d.add(new OxaDbEntRef(firstColumn, KoGeMatrix3d::translation(KoGeVector3d(2000, 0, 0))), refs);
    d.add(new OxaDbEntRef(partition, KoGeMatrix3d::translation(KoGeVector3d(11000, 1000, 0)) *
                                         KoGeMatrix3d::rotation(kPi / 2, KoGeVector3d::kZAxis)),
          refs);

    // Desks: a plan block, a block for the other views, a multi-view block of both, placed thrice.
    const KoDbObjectId deskPlan = d.block(L"DESK"), deskSide = d.block(L"DESK-SIDE");
    d.add(Drawing::rectangle(0, 0, 1600, 800), KoDbObjectId(), deskPlan);
    d.add(new KoDbCircle(KoGePoint3d(800, 1100, 0), KoGeVector3d::kZAxis, 250), KoDbObjectId(), deskPlan);
    d.add(Drawing::rectangle(0, 0, 1600, 750), KoDbObjectId(), deskSide);
    {
        KoDbObjectPointer<KoDbDictionary> defs(OxaDictMvBlockDef::dictionaryId(db, true), KoDb::kForWrite);
        check(defs.openStatus(), "multi-view block definitions");
        auto* def = new OxaDbMvBlockDef;
        def->setViewBlock(OxaDbDispRepConfig::kTop, deskPlan);
        def->setViewBlock(OxaDbDispRepConfig::kBottom, deskPlan);
        def->setViewBlock(OxaDbDispRepConfig::kOther, deskSide);
        KoDbObjectId defId;
        if (defs->setAt(L"DESK-MV", def, defId) != Kova::eOk) {
            delete def;
            throw std::runtime_error("the desk definition could not be added");
        }
        def->close();
        defs.close();
        d.add(new OxaDbMvBlockRef(defId, KoGePoint3d(7000, 2500, 0)), furniture);
        d.add(new OxaDbMvBlockRef(defId, KoGePoint3d(10500, 5500, 0), kPi), furniture);
        d.add(new OxaDbMvBlockRef(defId, KoGePoint3d(600, 6200, 0), 0, 0.8), furniture);
        // Two desks face to face, and a row of two such pairs: desks two blocks deep.
        const KoDbObjectId pair = d.block(L"DESK-PAIR"), row = d.block(L"DESK-ROW");
        d.add(new OxaDbMvBlockRef(defId, KoGePoint3d(0, 0, 0)), furniture, pair);
        d.add(new OxaDbMvBlockRef(defId, KoGePoint3d(1600, 1900, 0), kPi), furniture, pair);
        for (double x : {0.0, 1800.0})
            d.add(new KoDbBlockReference(KoGePoint3d(x, 0, 0), pair), furniture, row);
        d.add(new KoDbBlockReference(KoGePoint3d(7000, 4100, 0), row), KoDbObjectId());
    }

    // A stair core as a block of walls and a column, placed twice.
    const KoDbObjectId core = d.block(L"STAIR-CORE");
    wallLoop(d, {{0, 0, 0}, {1500, 0, 0}, {1500, 1500, 0}, {0, 1500, 0}}, 150, walls, core);
    d.add(new OxaDbColumn(KoGePoint3d(750, 750, 0), 200, 200, 2800), columns, core);
    d.add(new KoDbBlockReference(KoGePoint3d(7000, 6000, 0), core), KoDbObjectId());
    d.add(new KoDbBlockReference(KoGePoint3d(10000, 500, 0), core), KoDbObjectId());

    // An equipment object of a module morvik does not load.
    OfficeSensor::registerClass();
    for (const KoGePoint3d& at : {KoGePoint3d(3000, 2000, 0), KoGePoint3d(9000, 4000, 0)}) {
        auto* s = new OfficeSensor;
        s->centre = at;
        d.add(s, equipment);
    }

    // The add-on's extended data and dictionaries, beside data of another application that stays.
    putXdata(meeting, L"OXA_ROOM", L"Meeting room");
    putXdata(partition, L"OXA_FIRE_RATING", L"EI 30");
    putXdata(openSpace, L"OFFICE_NOTES", L"to be furnished");
    putEntry(subDictionary(extensionDictionary(partition), L"OXA_WALL_PROPS"), L"Acoustic", new OxaDbDictRecord);
    putEntry(subDictionary(db->namedObjectsDictionaryId(), L"OXA_PROJECT"), L"Phases", new OxaDbDictRecord);
    putEntry(db->namedObjectsDictionaryId(), L"OFFICE_ISSUE", textRecord(L"for review"));

    // The site, referenced by a path relative to this drawing.
    check(koedXrefAttach(L"site.dwg", L"SITE", nullptr, nullptr, KoGePoint3d::kOrigin, db), "reference the site");
    // An annex drawing that was never delivered: the reference stays, its file is missing.
    if (koedXrefAttach(L"annex.dwg", L"ANNEX", nullptr, nullptr, KoGePoint3d(13000, 0, 0), db) != Kova::eFileNotFound)
        throw std::runtime_error("the missing annex was found");

    // Two paper layouts of A3 sheets. Layout1: the plan, and a front view without the texts.
    // Layout2: the two halves of the floor, the furniture left out of the left one.
    KoDbLayoutManager* layouts = kodbLayoutManager();
    const KoDbObjectId sheet1 =
        [&] {
            KoDbObjectPointer<KoDbLayout> l(layouts->findLayoutNamed(L"Layout1", db), KoDb::kForRead);
            check(l.openStatus(), "Layout1");
            return l->getBlockTableRecordId();
        }();
    KoDbObjectId layout2, sheet2;
    check(layouts->createLayout(L"Layout2", layout2, sheet2, db), "Layout2");
    for (KoDbObjectId sheet : {sheet1, sheet2})
        viewport(d, sheet, {0, 0}, {420, 297}, {210, 148.5}, 297);
    viewport(d, sheet1, {10, 10}, {270, 287}, {6000, 4000}, 8800, KoGeVector3d::kZAxis, viewports);
    const KoDbObjectId front =
        viewport(d, sheet1, {280, 10}, {410, 140}, {6000, 1400}, 4000, -KoGeVector3d::kYAxis, viewports);
    freezeIn(front, {text});
    // The front view names its display configuration itself, as a user's choice in the viewport would.
    OxaDispRepMgr display(db);
    check(display.setViewConfigId(front, display.defaultViewConfigId()), "display configuration of a viewport");
    const KoDbObjectId left =
        viewport(d, sheet2, {10, 10}, {205, 287}, {3000, 4000}, 8400, KoGeVector3d::kZAxis, viewports);
    // The right half turned a little, as a sheet aligned to a skewed site would show it.
    viewport(d, sheet2, {215, 10}, {410, 287}, {9000, 4000}, 8400, KoGeVector3d::kZAxis, viewports, kPi / 12);
    freezeIn(left, {furniture});
    Drawing::setLayerState(demolished, false, true, false);
    Drawing::setLayerState(future, true, false, false);
    // Viewport layers are commonly locked, so that a click into a sheet does not move its views.
    Drawing::setLayerState(viewports, false, false, true);

    d.save(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || !*argv[1]) {
        std::fprintf(stderr, "usage: make_samples FOLDER\n");
        return 2;
    }
    const fs::path folder(argv[1]);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "make_samples: %s is not a folder\n", folder.c_str());
        return 1;
    }
    kohost::KoHost::reset();
    try {
        makeSite(folder / "site.dwg");
        makeOffice(folder / "office.dwg");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_samples: %s\n", e.what());
        return 1;
    }
    std::printf("%s\n%s\n", (folder / "office.dwg").c_str(), (folder / "site.dwg").c_str());
    return 0;
}
