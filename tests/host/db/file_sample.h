// A small drawing with one of each kind of content the drawing file and DXF output carry, and the
// helpers the file tests share.
#pragma once

#include "DrawingFileTest.h"
#include "KoHost.h"
#include "KoText.h"
#include "db/entities/KoDbEntities.h"
#include "kodb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace filetest {

namespace fs = std::filesystem;

// Adds rec to the table of db; returns its id.
template <class Table>
KoDbObjectId addRecord(KoDbDatabase* db, KoDbSymbolTableRecord* rec, const wchar_t* name)
{
    // The helpers return values, and ASSERT macros work only in void functions, so failures are
    // reported with EXPECT and the function carries on.
    Table* t = nullptr;
    EXPECT_EQ(db->getSymbolTable(t, KoDb::kForWrite), Kova::eOk);
    // The name is set before the record is added, so it enters the table already named.
    rec->setName(name);
    KoDbObjectId id;
    EXPECT_EQ(t->add(id, rec), Kova::eOk);
    // The caller's pointer must not be used after this; the returned id is the way to reopen the
    // record.
    rec->close();
    t->close();
    return id;
}

// Takes a newly created, open entity and closes it, so callers that need to change it afterwards
// reopen it by the returned id.
inline KoDbObjectId append(KoDbObjectId blockId, KoDbEntity* e, KoDbDatabase* db)
{
    KoDbObjectPointer<KoDbBlockTableRecord> btr(blockId, KoDb::kForWrite);
    EXPECT_EQ(btr.openStatus(), Kova::eOk);
    // An entity whose layer was already chosen is left alone. The line on the Walls layer arrives
    // with its layer set, while the circle, which has none, gets the database's defaults.
    if (e->layerId().isNull())
        e->setDatabaseDefaults(db);
    KoDbObjectId id;
    EXPECT_EQ(btr->appendKoDbEntity(id, e), Kova::eOk);
    e->close();
    return id;
}

// Holds ids rather than open pointers, so keeping a Sample keeps no object open.
struct Sample {
    KoDbObjectId walls, dashed, door, line, circle, reference, polyline;
};

// Layers, a linetype, a block with an attribute definition, one entity of each common kind in model
// space, one in paper space, xdata, an extension dictionary and a dictionary of the drawing's own.
inline Sample buildSample(KoDbDatabase* db)
{
    Sample s;
    // The linetype is added first because the Walls layer needs its id.
    auto* lt = new KoDbLinetypeTableRecord();
    lt->setDashes({0.5, -0.25});
    s.dashed = addRecord<KoDbLinetypeTable>(db, lt, L"Dashed");
    auto* walls = new KoDbLayerTableRecord();
    KoCmColor red;
    red.setColorIndex(1);
    walls->setColor(red);
    walls->setLinetypeObjectId(s.dashed);
    s.walls = addRecord<KoDbLayerTable>(db, walls, L"Walls");
    auto* locked = new KoDbLayerTableRecord();
    locked->setIsLocked(true);
    addRecord<KoDbLayerTable>(db, locked, L"Locked");
    // Extended data names its application under group 1001, and that name has to be registered, so
    // this comes before the xdata on the line.
    addRecord<KoDbRegAppTable>(db, new KoDbRegAppTableRecord(), L"FILETEST");

    s.door = addRecord<KoDbBlockTable>(db, new KoDbBlockTableRecord(), L"Door");
    append(s.door, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 2, 0)), db);
    append(s.door, new KoDbAttributeDefinition(KoGePoint3d(0.1, 1, 0), L"D1", L"NUMBER", L"Door number", 0.25), db);

    const KoDbObjectId ms = db->modelSpaceId();
    auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 5, 0));
    // Defaults come first and the layer second, so that the defaults cannot replace the chosen
    // layer.
    line->setDatabaseDefaults(db);
    line->setLayer(s.walls);
    s.line = append(ms, line, db);
    {
        KoDbObjectPointer<KoDbLine> l(s.line, KoDb::kForWrite);
        // Group 1001 gives the application name, followed by a string, a 16-bit integer and a
        // real; the final 0 ends the argument list. The string holds a letter outside ASCII, so
        // text encoding is exercised as well.
        resbuf* xd = koutBuildList(1001, L"FILETEST", 1000, L"W\u00e4nde", 1070, 5, 1040, 2.5, 0);
        EXPECT_EQ(l->setXData(xd), Kova::eOk);
        koutRelRb(xd);
    }
    s.circle = append(ms, new KoDbCircle(KoGePoint3d(3, 4, 0), KoGeVector3d::kZAxis, 2), db);
    {
        KoDbObjectPointer<KoDbCircle> c(s.circle, KoDb::kForWrite);
        // The dictionary has to be created before its id can be opened on the next line.
        EXPECT_EQ(c->createExtensionDictionary(), Kova::eOk);
        KoDbObjectPointer<KoDbDictionary> xd(c->extensionDictionary(), KoDb::kForWrite);
        auto* rec = new KoDbXrecord();
        resbuf* data = koutBuildList(1, L"note", 40, 1.5, 0);
        rec->setFromRbChain(data);
        koutRelRb(data);
        KoDbObjectId rid;
        EXPECT_EQ(xd->setAt(L"FILETEST_NOTE", rec, rid), Kova::eOk);
        rec->close();
    }
    append(ms, new KoDbArc(KoGePoint3d(1, 1, 0), KoGeVector3d::kZAxis, 3, 0.5, 2.5), db);
    append(ms, new KoDbEllipse(KoGePoint3d(0, 0, 0), KoGeVector3d::kZAxis, KoGeVector3d(4, 0, 0), 0.5), db);
    append(ms, new KoDbPoint(KoGePoint3d(7, 7, 1)), db);
    auto* pl = new KoDbPolyline();
    pl->addVertexAt(0, KoGePoint2d(0, 0), 0.5);
    pl->addVertexAt(1, KoGePoint2d(4, 0));
    pl->addVertexAt(2, KoGePoint2d(4, 3));
    // Closing adds the side from (4, 3) back to (0, 0) without a fourth vertex.
    pl->setClosed(true);
    s.polyline = append(ms, pl, db);
    KoGePoint3dArray pts;
    pts.append(KoGePoint3d(0, 0, 0));
    pts.append(KoGePoint3d(1, 2, 0));
    pts.append(KoGePoint3d(3, 2, 0));
    append(ms, new KoDb2dPolyline(KoDb::k2dSimplePoly, pts, 0.0, false), db);
    // Unlike the flat polyline above, this one changes height, from 0 to 3, so z has to be carried
    // for each vertex.
    KoGePoint3dArray pts3;
    pts3.append(KoGePoint3d(0, 0, 0));
    pts3.append(KoGePoint3d(1, 2, 3));
    append(ms, new KoDb3dPolyline(KoDb::k3dSimplePoly, pts3), db);
    append(ms, new KoDbText(KoGePoint3d(1, 9, 0), L"Plan \u00c4", 0.5), db);
    auto* mt = new KoDbMText();
    // The C++ literal yields a single backslash followed by P, the paragraph break in MText, so
    // the content is "Two" and "lines" on separate lines.
    mt->setContents(L"Two\\Plines");
    append(ms, mt, db);
    // The corners of a solid run crosswise: the third lies opposite the second, not next to it. In
    // this order they make a unit square; swapping the last two would give a bow tie.
    append(ms, new KoDbSolid(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0), KoGePoint3d(0, 1, 0), KoGePoint3d(1, 1, 0)), db);

    auto* ref = new KoDbBlockReference(KoGePoint3d(5, 5, 0), s.door);
    ref->setRotation(0.5);
    s.reference = append(ms, ref, db);
    {
        KoDbObjectPointer<KoDbBlockReference> r(s.reference, KoDb::kForWrite);
        // The position is the definition's point shifted by the insertion point alone: 5 + 0.1 and
        // 5 + 1. The tag NUMBER matches the definition in the Door block.
        auto* att = new KoDbAttribute(KoGePoint3d(5.1, 6, 0), L"101", L"NUMBER", 0.25);
        // Attributes are added through the reference and not through append, so the defaults must
        // be set here.
        att->setDatabaseDefaults(db);
        EXPECT_EQ(r->appendAttribute(att), Kova::eOk);
        att->close();
    }
    append(db->paperSpaceId(), new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(20, 0, 0)), db);

    KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
    auto* dict = new KoDbDictionary();
    KoDbObjectId did;
    // The dictionary is put into the named objects dictionary before it receives its own entry, so
    // it already belongs to the database when the record is added.
    EXPECT_EQ(nod->setAt(L"FILETEST_DICT", dict, did), Kova::eOk);
    auto* rec = new KoDbXrecord();
    resbuf* data = koutBuildList(70, 3, 10, (const double[]){1, 2, 3}, 0);
    rec->setFromRbChain(data);
    koutRelRb(data);
    KoDbObjectId rid;
    EXPECT_EQ(dict->setAt(L"ENTRY", rec, rid), Kova::eOk);
    rec->close();
    dict->close();
    return s;
}

// Every live object of a database as its class and what it files, by handle: two databases that
// agree here hold the same objects with the same fields and links.
inline std::map<std::uint64_t, std::pair<std::wstring, std::vector<std::uint8_t>>> filedContents(KoDbDatabase* db)
{
    std::map<std::uint64_t, std::pair<std::wstring, std::vector<std::uint8_t>>> m;
    db->kohostForEachObject([&](KoDbObject* o) {
        // Each object gets its own filer, so its bytes stand alone and a difference can be traced
        // to one handle.
        kohost::KoDbMemoryFiler f(db, KoDb::kFileFiler);
        EXPECT_EQ(o->dwgOut(&f), Kova::eOk);
        // Keying by handle makes the result independent of the order in which objects are visited.
        m[o->handle().value()] = {o->isA()->name(), f.takeBuffer()};
    });
    return m;
}

inline std::string slurp(const fs::path& p)
{
    // Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string, not
    // an error.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void put(const fs::path& p, const std::string& s)
{
    // A new file each time: truncating one makes the file system flush it on close.
    std::error_code ec;
    // The overload with an error code does not throw, so a failed removal does not stop the write.
    fs::remove(p, ec);
    // The stream is a temporary, so it is closed at the end of this statement and the file can be
    // read as soon as put returns.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
}

using FileTest = DrawingFileTest;

} // namespace filetest
