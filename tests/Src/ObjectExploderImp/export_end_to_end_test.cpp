// The whole export of a drawing holding add-on objects: the written drawing holds their plain
// graphics and nothing of the add-on, the user's drawing stays as it was, nothing is left behind.
#include "ExportSession.h"

#include "OxaBasePreferences.h"
#include "OxaDbEntity.h"
#include "OxaDbWall.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"

#include <fstream>
#include <iterator>
#include <map>

namespace {

namespace fs = std::filesystem;

class ExportEndToEndTest : public ExportSession {
protected:
    void SetUp() override
    {
        ExportSession::SetUp();
        plans = tempDir("plans");
        auto* layer = new KoDbLayerTableRecord;
        layer->setName(L"Walls");
        KoDbObjectPointer<KoDbLayerTable> layers(db()->layerTableId(), KoDb::kForWrite);
        layers->add(walls, layer);
        layer->close();
        layers.close();
        for (double y : {0.0, 10.0}) {
            auto* wall = new OxaDbWall(KoGePoint3d(0, y, 0), KoGePoint3d(20, y, 0), 0.5, 3);
            wall->setDatabaseDefaults(db());
            wall->setLayer(walls);
            KoDbObjectPointer<KoDbBlockTableRecord> space(db()->modelSpaceId(), KoDb::kForWrite);
            ASSERT_EQ(space->appendKoDbEntity(wall), Kova::eOk);
            wall->close();
        }
        own = saveDrawingAs(plans / "house.dwg");
    }
    static std::string bytes(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Class names of the drawing's live objects, counted.
    static std::map<std::wstring, int> classes(const KoDbDatabase& d)
    {
        std::map<std::wstring, int> out;
        d.kohostForEachObject([&](KoDbObject* o) { ++out[o->isA()->name()]; });
        return out;
    }
    // The drawing's whole content as text, to compare it before and after an export.
    std::string content(KoDbDatabase& d)
    {
        const fs::path file = tempDir("content") / "drawing.dxf";
        EXPECT_EQ(d.dxfOut(file.wstring().c_str(), 16, KoDb::kDwgVersion31, false), Kova::eOk);
        std::string text = bytes(file);
        fs::remove(file);
        return text;
    }
    static int addOnObjects(const KoDbDatabase& d)
    {
        int n = 0;
        d.kohostForEachObject([&](KoDbObject* o) { n += o->isKindOf(OxaDbEntity::desc()); });
        return n;
    }

    fs::path plans;
    std::wstring own;
    KoDbObjectId walls;
};

TEST_F(ExportEndToEndTest, TheWrittenDrawingHoldsOnlyPlainGraphics)
{
    const std::string saved = bytes(own);
    const std::string before = content(*db());
    const fs::path out = tempDir("out") / "plain.dwg";
    OxaObjectExploderImp exporter;
    ASSERT_EQ(exporter.exportToMorvik_Guts(out.wstring(), KoDb::kDwgVersion31, true), Kova::eOk) << log();

    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(out.wstring().c_str()), Kova::eOk);
    EXPECT_EQ(addOnObjects(back), 0);
    const auto after = classes(back);
    EXPECT_GT(after.count(L"KoDbLine") + after.count(L"KoDbPolyline") + after.count(L"KoDbBlockReference"), 0u)
        << "the walls' graphics are there";
    EXPECT_EQ(content(*db()), before) << "the user's drawing is as it was";
    EXPECT_EQ(bytes(own), saved);
    EXPECT_EQ(filesIn(plans), std::vector<std::wstring>{L"house.dwg"});
    EXPECT_EQ(ThisApp->explodeType(), 0);
}

// R12 reaches the writer only as a stored choice of the command, R14 as DXF only through the entry
// for other modules: both convert a working copy and then refuse to write it.
TEST_F(ExportEndToEndTest, OldVersionsFailWithStatusThreeAndChangeNothing)
{
    struct Case {
        const char* label;
        bool throughCommand;
    };
    for (const Case& c : {Case{"R12 as DWG, the command", true}, Case{"R14 as DXF, the entry", false}}) {
        const fs::path dir = tempDir(c.throughCommand ? "r12" : "r14");
        const fs::path out = dir / (c.throughCommand ? "plain.dwg" : "plain.dxf");
        const std::string saved = bytes(own);
        const std::string before = content(*db());
        OxaObjectExploderImp exporter;
        Kova::ErrorStatus es;
        if (c.throughCommand) {
            OxaBasePreferences::setExportExplodedToKovaExportFormat(KoDb::kDwgVersion16, true);
            replies({L"", out.wstring()});
            es = exporter.exportToMorvikOE();
        } else {
            replies({out.wstring()});
            es = exporter.exportToMorvik(KoDb::kDwgVersion21, false, false);
        }
        EXPECT_EQ(es, Kova::eInvalidInput) << c.label;
        EXPECT_EQ(input().pending(), 0u) << c.label;
        EXPECT_NE(log().find(L"eInvalidInput (3)"), std::wstring::npos) << c.label << ": the refusal is reported";
        EXPECT_TRUE(filesIn(dir).empty()) << c.label << ": nothing written";
        EXPECT_EQ(filesIn(plans), std::vector<std::wstring>{L"house.dwg"}) << c.label << ": no temporary file left";
        EXPECT_EQ(content(*db()), before) << c.label;
        EXPECT_EQ(bytes(own), saved) << c.label;
        EXPECT_EQ(ThisApp->explodeType(), 0) << c.label;
    }
}

TEST_F(ExportEndToEndTest, R14KeepsItsNamesShort)
{
    auto* layer = new KoDbLayerTableRecord;
    layer->setName(L"A Layer With A Very Long Name");
    {
        KoDbObjectPointer<KoDbLayerTable> layers(db()->layerTableId(), KoDb::kForWrite);
        layers->add(layer);
        layer->close();
    }
    const fs::path out = tempDir("r14") / "plain.dwg";
    OxaObjectExploderImp exporter;
    ASSERT_EQ(exporter.exportToMorvik_Guts(out.wstring(), KoDb::kDwgVersion21, true), Kova::eOk) << log();
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(out.wstring().c_str()), Kova::eOk);
    EXPECT_EQ(back.originalFileVersion(), KoDb::kDwgVersion21);
    KoDbObjectPointer<KoDbLayerTable> layers(back.layerTableId(), KoDb::kForRead);
    EXPECT_TRUE(layers->has(L"ALayerWithAVeryLongN"));
    EXPECT_EQ(addOnObjects(back), 0);
}

TEST_F(ExportEndToEndTest, TheEntryForOtherModulesAsksInTheDialogFilediaChoosesAndNeverAboutOverwriting)
{
    struct Case {
        int filedia;
        bool useSetting;
        bool commandLine;
    };
    int n = 0;
    for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{1, false, true}}) {
        ASSERT_EQ(Oxau::setSysVar(L"FILEDIA", c.filedia), Kova::eOk);
        const fs::path out = tempDir("entry") / ("plain" + std::to_string(n++) + ".dxf");
        std::ofstream(out) << "old";
        replies({out.wstring()});
        OxaObjectExploderImp exporter;
        EXPECT_EQ(exporter.exportToMorvik(KoDb::kDwgVersion29, false, c.useSetting), Kova::eOk) << log();
        EXPECT_EQ(exporter.fromCommandLine, c.commandLine) << c.filedia << c.useSetting;
        EXPECT_EQ(input().pending(), 0u) << "an existing file is replaced without a question";
        EXPECT_NE(bytes(out), "old");
    }
}

} // namespace
