// DXF output, opened and audited by a third-party reader.
#include "file_sample.h"

#include <array>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <sys/wait.h>

namespace {

using namespace filetest;

// Runs the audit script on a DXF file with what it must hold; its report, and whether it passed.
std::pair<bool, std::string> audit(const fs::path& dxf, const std::string& expectedJson)
{
    const fs::path expect = dxf.string() + ".json";
    put(expect, expectedJson);
    const std::string cmd = "/usr/bin/python3 '" OXA_SOURCE_DIR "/tests/host/db/dxf_audit.py' '" + dxf.string() +
                            "' '" + expect.string() + "' 2>&1";
    std::string report;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p)
        return {false, "cannot run the audit"};
    std::array<char, 512> buf;
    while (std::fgets(buf.data(), buf.size(), p))
        report += buf.data();
    const int rc = ::pclose(p);
    return {WIFEXITED(rc) && WEXITSTATUS(rc) == 0, report};
}

TEST_F(FileTest, DxfHoldsTheTablesBlocksAndEntitiesOfTheDrawing)
{
    buildSample(db);
    ASSERT_EQ(db->dxfOut(path("s.dxf").c_str(), 16, KoDb::kDwgVersion27), Kova::eOk);
    const auto [ok, report] = audit(dir / "s.dxf", R"({
        "modelspace": ["LINE", "CIRCLE", "ARC", "ELLIPSE", "POINT", "POLYLINE", "POLYLINE", "POLYLINE",
                       "TEXT", "TEXT", "TEXT", "SOLID", "INSERT"],
        "paperspace": ["LINE"],
        "layers": ["0", "Walls", "Locked"],
        "blocks": {"Door": ["LINE", "ATTDEF"]},
        "attribs": {"NUMBER": "101"},
        "linetype_records": ["ByBlock", "ByLayer", "Continuous", "Dashed"]
    })");
    EXPECT_TRUE(ok) << report;
}

// The classic form has no leaders: a leader goes out as the lines of its path and its arrowhead.
// The value of a group of the first entity of a kind in the entities section; empty for none.
std::string groupOf(const std::string& dxf, const std::string& kind, int code)
{
    const std::size_t at = dxf.find("\nENTITIES\n");
    if (at == std::string::npos)
        return {};
    std::istringstream in(dxf.substr(at + 10));
    std::string c, v;
    bool inKind = false;
    while (std::getline(in, c) && std::getline(in, v)) {
        const int n = std::stoi(c);
        if (n == 0) {
            if (inKind)
                return {};
            inKind = v == kind;
        } else if (inKind && n == code) {
            return v;
        }
    }
    return {};
}

// Whatever someone holds open for write is in the file as it stands, as a save writes it: a layer,
// a block and an entity; and the entities that name a block or style held so keep the name (an
// INSERT without its block, or a TEXT without its style, is no entity a reader can use).
TEST_F(FileTest, DxfHoldsWhatIsHeldOpenForWrite)
{
    const KoDbObjectId walls = addRecord<KoDbLayerTable>(db, new KoDbLayerTableRecord(), L"Walls");
    const KoDbObjectId door = addRecord<KoDbBlockTable>(db, new KoDbBlockTableRecord(), L"Door");
    append(door, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 2, 0)), db);
    append(db->modelSpaceId(), new KoDbBlockReference(KoGePoint3d(5, 5, 0), door), db);
    const KoDbObjectId title = addRecord<KoDbTextStyleTable>(db, new KoDbTextStyleTableRecord(), L"Title");
    auto* text = new KoDbText(KoGePoint3d(0, 0, 0), L"A", 1);
    ASSERT_EQ(text->setTextStyle(title), Kova::eOk);
    append(db->modelSpaceId(), text, db);
    auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(3, 0, 0));
    line->setDatabaseDefaults(db);
    line->setLayer(walls);
    const KoDbObjectId lineId = append(db->modelSpaceId(), line, db);
    struct Held {
        KoDbObjectPointer<KoDbObject> layer, block, style, line;
    };
    for (bool held : {false, true}) {
        std::unique_ptr<Held> h;
        if (held) {
            h = std::make_unique<Held>();
            ASSERT_EQ(h->layer.open(walls, KoDb::kForWrite), Kova::eOk);
            ASSERT_EQ(h->block.open(door, KoDb::kForWrite), Kova::eOk);
            ASSERT_EQ(h->style.open(title, KoDb::kForWrite), Kova::eOk);
            ASSERT_EQ(h->line.open(lineId, KoDb::kForWrite), Kova::eOk);
        }
        ASSERT_EQ(db->dxfOut(path("n.dxf").c_str(), 16, KoDb::kDwgVersion27), Kova::eOk);
        const std::string dxf = slurp(dir / "n.dxf");
        EXPECT_EQ(groupOf(dxf, "INSERT", 2), "Door") << held;
        EXPECT_EQ(groupOf(dxf, "TEXT", 7), "Title") << held;
        EXPECT_NE(dxf.substr(0, dxf.find("ENTITIES")).find("\n  2\nWalls\n"), std::string::npos) << held;
        const auto [ok, report] = audit(dir / "n.dxf", R"({
            "modelspace": ["INSERT", "TEXT", "LINE"],
            "layers": ["0", "Walls"],
            "blocks": {"Door": ["LINE"]}
        })");
        EXPECT_TRUE(ok) << held << report;
    }
}

TEST_F(FileTest, DxfLeadersGoOutAsTheirPathAndArrowhead)
{
    auto* leader = new KoDbLeader();
    for (const KoGePoint3d& p : {KoGePoint3d(0, 0, 0), KoGePoint3d(4, 3, 0), KoGePoint3d(8, 3, 0)})
        leader->appendVertex(p);
    append(db->modelSpaceId(), leader, db);
    ASSERT_EQ(db->dxfOut(path("leader.dxf").c_str(), 16, KoDb::kDwgVersion27), Kova::eOk);
    const auto [ok, report] = audit(dir / "leader.dxf", R"({"modelspace": ["LINE", "LINE", "SOLID"]})");
    EXPECT_TRUE(ok) << report;
}

TEST_F(FileTest, DxfPolylinesInsideABlockKeepTheirVerticesAndEnd)
{
    const KoDbObjectId frame = addRecord<KoDbBlockTable>(db, new KoDbBlockTableRecord(), L"Frame");
    auto* pl = new KoDbPolyline();
    pl->addVertexAt(0, KoGePoint2d(0, 0));
    pl->addVertexAt(1, KoGePoint2d(2, 0));
    pl->addVertexAt(2, KoGePoint2d(2, 1));
    append(frame, pl, db);
    KoGePoint3dArray pts;
    pts.append(KoGePoint3d(0, 0, 0));
    pts.append(KoGePoint3d(1, 1, 0));
    append(frame, new KoDb2dPolyline(KoDb::k2dSimplePoly, pts, 0.0, false), db);
    append(db->modelSpaceId(), new KoDbBlockReference(KoGePoint3d(5, 5, 0), frame), db);
    ASSERT_EQ(db->dxfOut(path("b.dxf").c_str(), 16, KoDb::kDwgVersion27), Kova::eOk);
    // The audit counts a sequence end it had to drop as a fault.
    const auto [ok, report] = audit(dir / "b.dxf", R"({
        "modelspace": ["INSERT"],
        "blocks": {"Frame": ["POLYLINE", "POLYLINE"]}
    })");
    EXPECT_TRUE(ok) << report;
}

// An old-style polyline's end goes out as the end of a lightweight one does, named by the polyline's
// layer alone; a reference's attributes end with the reference's own sequence end.
TEST_F(FileTest, DxfPolylinesEndWithTheirLayerAlone)
{
    const KoDbObjectId walls = addRecord<KoDbLayerTable>(db, new KoDbLayerTableRecord(), L"Walls");
    KoGePoint3dArray pts;
    pts.append(KoGePoint3d(0, 0, 0));
    pts.append(KoGePoint3d(1, 1, 0));
    for (KoDbEntity* e : {static_cast<KoDbEntity*>(new KoDb2dPolyline(KoDb::k2dSimplePoly, pts, 0.0, false)),
                          static_cast<KoDbEntity*>(new KoDb3dPolyline(KoDb::k3dSimplePoly, pts, false))}) {
        e->setDatabaseDefaults(db);
        e->setLayer(walls);
        append(db->modelSpaceId(), e, db);
    }
    ASSERT_EQ(db->dxfOut(path("p.dxf").c_str(), 16, KoDb::kDwgVersion27), Kova::eOk);
    const std::string dxf = slurp(dir / "p.dxf");
    const std::string end = "  0\nSEQEND\n  8\nWalls\n  0\n";
    const std::size_t first = dxf.find(end);
    ASSERT_NE(first, std::string::npos) << dxf.substr(dxf.find("ENTITIES"));
    EXPECT_NE(dxf.find(end, first + 1), std::string::npos);
}

TEST_F(FileTest, DxfCarriesReferenceBlocksAndBoundOnes)
{
    auto* other = new KoDbDatabase(true, true);
    append(other->modelSpaceId(), new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 1, 0)), other);
    ASSERT_EQ(other->saveAs(path("grid.dwg").c_str()), Kova::eOk);
    delete other;
    KoDbObjectId plan, grid;
    ASSERT_EQ(kodbAttachXref(db, L"grid.dwg", L"Plan", plan), Kova::eFileNotFound); // no folder of its own yet
    ASSERT_EQ(kodbAttachXref(db, path("grid.dwg").c_str(), L"Grid", grid), Kova::eOk);
    for (const KoDbObjectId& block : {plan, grid})
        append(db->modelSpaceId(), new KoDbBlockReference(KoGePoint3d(0, 0, 0), block), db);
    ASSERT_EQ(kodbBindXref(db, L"Grid", true), Kova::eOk);
    ASSERT_EQ(db->dxfOut(path("x.dxf").c_str(), 16, KoDb::kDwgVersion27), Kova::eOk);
    const auto [ok, report] = audit(dir / "x.dxf", R"({
        "modelspace": ["INSERT", "INSERT"],
        "blocks": {"Plan": [], "Grid": ["LINE"]}
    })");
    EXPECT_TRUE(ok) << report;
}

// A floating viewport onto model space in the given layout block.
KoDbObjectId addViewport(KoDbDatabase* db, KoDbObjectId block, double x, double twist, KoDbObjectId frozen)
{
    auto* vp = new KoDbViewport();
    vp->setCenterPoint(KoGePoint3d(x, 50, 0));
    vp->setWidth(80);
    vp->setHeight(60);
    vp->setViewCenter(KoGePoint2d(5, 2.5));
    vp->setViewTarget(KoGePoint3d(1, 2, 0));
    vp->setViewDirection(KoGeVector3d(1, 1, 1));
    vp->setViewHeight(12.5);
    vp->setTwistAngle(twist);
    const KoDbObjectId id = append(block, vp, db);
    KoDbObjectPointer<KoDbViewport> open(id, KoDb::kForWrite);
    KoDbObjectIdArray ids;
    ids.append(frozen);
    EXPECT_EQ(open->freezeLayersInViewport(ids), Kova::eOk);
    return id;
}

TEST_F(FileTest, DxfCarriesTheViewportsAndEntitiesOfEveryLayout)
{
    const KoDbObjectId walls = addRecord<KoDbLayerTable>(db, new KoDbLayerTableRecord(), L"Walls");
    const KoDbObjectId doors = addRecord<KoDbLayerTable>(db, new KoDbLayerTableRecord(), L"Doors");
    append(db->modelSpaceId(), new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 5, 0)), db);
    // A block of the user's that has the name a layout would take.
    const KoDbObjectId clash = addRecord<KoDbBlockTable>(db, new KoDbBlockTableRecord(), L"Sheet 2");
    append(clash, new KoDbPoint(KoGePoint3d(1, 1, 0)), db);
    KoDbLayoutManager* lm = kodbLayoutManager();
    const std::wstring first = lm->layoutNames(db).at(1);
    KoDbObjectId sheet, sheetBlock;
    ASSERT_EQ(lm->createLayout(L"Sheet 2", sheet, sheetBlock, db), Kova::eOk);
    // Each layout: its own paper viewport, a floating one and something drawn on the sheet.
    for (const KoDbObjectId& block : {db->paperSpaceId(), sheetBlock}) {
        auto* own = new KoDbViewport();
        own->setCenterPoint(KoGePoint3d(100, 75, 0));
        own->setWidth(200);
        own->setHeight(150);
        append(block, own, db);
    }
    addViewport(db, db->paperSpaceId(), 60, 0, walls);
    // A viewport switched off has no number; it still goes out, as off, with an id of its own.
    {
        KoDbObjectPointer<KoDbViewport> off(addViewport(db, db->paperSpaceId(), 160, std::numbers::pi / 2, doors),
                                            KoDb::kForWrite);
        ASSERT_EQ(off->setOff(), Kova::eOk);
    }
    append(db->paperSpaceId(), new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(200, 0, 0)), db);
    addViewport(db, sheetBlock, 140, std::numbers::pi / 6, doors);
    append(sheetBlock, new KoDbCircle(KoGePoint3d(10, 10, 0), KoGeVector3d::kZAxis, 3), db);

    const std::string firstViewports = R"([
        {"center": [100, 75, 0], "width": 200, "height": 150, "status": 1, "id": 1, "frozen": []},
        {"center": [60, 50, 0], "width": 80, "height": 60, "status": 2, "id": 2, "view_center_point": [5, 2.5, 0],
         "view_target_point": [1, 2, 0], "view_direction_vector": [1, 1, 1], "view_height": 12.5,
         "view_twist_angle": 0, "xdata_twist": 0, "frozen": ["Walls"]},
        {"center": [160, 50, 0], "status": 0, "id": 3, "view_twist_angle": 90, "xdata_twist": 90,
         "frozen": ["Doors"]}])";
    const std::string sheetViewports = R"([
        {"center": [100, 75, 0], "status": 1, "id": 1, "frozen": []},
        {"center": [140, 50, 0], "status": 2, "id": 2, "view_height": 12.5, "view_twist_angle": 30,
         "xdata_twist": 30, "frozen": ["Doors"]}])";
    // The active layout is the paper space; the other goes out as a block named after it, made unique.
    struct Case {
        std::wstring active;
        const char* file;
        std::wstring otherBlock;
        std::string paper, paperViewports, other, otherViewports;
    };
    const Case cases[] = {
        {first, "first.dxf", L"Sheet 2_2", R"(["VIEWPORT", "VIEWPORT", "VIEWPORT", "LINE"])", firstViewports,
         R"(["VIEWPORT", "VIEWPORT", "CIRCLE"])", sheetViewports},
        {L"Sheet 2", "sheet.dxf", first, R"(["VIEWPORT", "VIEWPORT", "CIRCLE"])", sheetViewports,
         R"(["VIEWPORT", "VIEWPORT", "VIEWPORT", "LINE"])", firstViewports},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(lm->setCurrentLayout(c.active.c_str(), db), Kova::eOk);
        ASSERT_EQ(db->dxfOut(path(c.file).c_str(), 16, KoDb::kDwgVersion27), Kova::eOk);
        const auto [ok, report] = audit(dir / c.file, std::string(R"({"modelspace": ["LINE"], "paperspace": )") +
                                                          c.paper + R"(, "blocks": {"Sheet 2": ["POINT"], ")" + kohost::toUtf8(c.otherBlock) + R"(": )" +
                                                          c.other + R"(}, "viewports": {"": )" + c.paperViewports +
                                                          R"(, ")" + kohost::toUtf8(c.otherBlock) + R"(": )" + c.otherViewports + "}}");
        EXPECT_TRUE(ok) << report;
    }
}

} // namespace
