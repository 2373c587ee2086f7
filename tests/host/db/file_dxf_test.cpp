// DXF output, opened and audited by a third-party reader.
#include "file_sample.h"

#include <array>
#include <cstdio>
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
        "attribs": {"NUMBER": "101"}
    })");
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

} // namespace
