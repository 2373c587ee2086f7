// Display themes in the export: an add-on object seen through a reference or in a viewport that
// names a theme is written with the theme's look; seen without one, with its plain display.
#include "ExportSession.h"

#include "OxaBasePreferences.h"
#include "OxaDbUtils.h"
#include "OxaDbWall.h"
#include "OxaDisplayThemeUtils.h"
#include "db/KoDbLayout.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdCommandLine.h"
#include "KoResbuf.h"

#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

// The two colours differ, so a set of colours tells which look was written. Neither is 0, which
// coloursIn replaces by the colour of the reference, nor 256, which the viewport test passes in as
// that colour.
constexpr std::int16_t kWallColour = 5;
constexpr std::int16_t kThemeColour = 30;

// Provides a drawing with one theme that turns walls orange, and the means to export it and
// collect the colours that show in a block of the result.
class ExportThemeTest : public ExportSession {
protected:
    void SetUp() override
    {
        ExportSession::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // asked for here before the drawing is used.
        if (HasFatalFailure())
            return;
        auto* theme = new OxaDbDisplayTheme;
        theme->setClassName(L"OxaDbWall");
        theme->setColorIndex(kThemeColour);
        // The theme is given its class and colour first and then added; addTheme hands back the id
        // that the tests attach to a reference or a viewport. The object is still open afterwards
        // and is closed by hand.
        ASSERT_EQ(OxaDisplayThemeUtils::addTheme(db(), L"Walls orange", theme, wallTheme), Kova::eOk);
        theme->close();
    }
    KoDbObjectId append(KoDbObjectId owner, KoDbEntity* ent)
    {
        ent->setDatabaseDefaults(db());
        return appendEntity(owner, ent);
    }
    KoDbObjectId wall(KoDbObjectId owner, double y)
    {
        auto* w = new OxaDbWall(KoGePoint3d(0, y, 0), KoGePoint3d(4, y, 0), 0.2, 3);
        w->setDatabaseDefaults(db());
        // Set after the database defaults, so they do not have the last word on the colour that
        // stands for the plain display.
        w->setColorIndex(kWallColour);
        return appendEntity(owner, w);
    }
    // Exports the current drawing and reads the plain drawing back.
    void exportInto(KoDbDatabase& back)
    {
        const fs::path out = tempDir("out") / "plain.dwg";
        OxaObjectExploderImp exporter;
        ASSERT_EQ(exporter.exportToMorvik_Guts(out.wstring(), KoDb::kDwgVersion31, true), Kova::eOk) << log();
        ASSERT_EQ(back.readDwgFile(out.wstring().c_str()), Kova::eOk);
        int addOn = 0;
        std::wstring seen;
        back.kohostForEachObject([&](KoDbObject* o) {
            // Compares the start of the class name, so it covers entities and other objects alike:
            // "OxaDbWall" matches at position 0, "KoDbLine" does not. The names found are gathered
            // for the failure message.
            if (std::wstring(o->isA()->name()).rfind(L"Oxa", 0) == 0) {
                ++addOn;
                seen += std::wstring(o->isA()->name()) + L" ";
            }
        });
        EXPECT_EQ(addOn, 0) << "no add-on object, the themes included, is left in the plain drawing: "
                            << std::string(seen.begin(), seen.end());
    }
    // The colours the plain graphics of a block show, through the references in it: "by block"
    // takes the colour of the reference that shows the block.
    static void coloursIn(KoDbObjectId block, std::set<int>& colours, int byBlock, int depth)
    {
        KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
        ASSERT_EQ(rec.openStatus(), Kova::eOk);
        // Stops the descent at eight levels, so blocks that refer to each other in a circle end in
        // a failure and not in endless recursion.
        ASSERT_LT(depth, 8);
        for (KoDbObjectId id : rec->entityIds()) {
            if (id.isErased())
                continue;
            KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
            // Colour 0 means "by block". A line of colour 0 in a block shown by a reference of
            // colour 30 counts as 30; a line of colour 5 stays 5 whatever the reference has.
            const int own = ent->colorIndex() == 0 ? byBlock : ent->colorIndex();
            // A reference adds no colour of its own to the set; it only hands its resolved colour
            // down to the block it shows.
            if (auto* ref = KoDbBlockReference::cast(ent.object()))
                coloursIn(ref->blockTableRecord(), colours, own, depth + 1);
            else
                colours.insert(own);
        }
    }
    // Entry point that starts at depth 0. The recursion is a separate void function because ASSERT
    // cannot be used in one that returns a value.
    static std::set<int> coloursIn(KoDbObjectId block, int byBlock)
    {
        std::set<int> colours;
        coloursIn(block, colours, byBlock, 0);
        return colours;
    }

    KoDbObjectId wallTheme;
};

// By default each object becomes a block of its own; with the preference that exploded objects
// keep their properties, its graphics are put loose where it lay.
class ExportThemeByReferenceTest : public ExportThemeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ExportThemeByReferenceTest, AReferenceNamingAThemeShowsItsObjectsInTheThemesLook)
{
    OxaBasePreferences::setMaintainExplodedObjectBlockProps(GetParam(), true);
    const KoDbObjectId door = addBlock(L"DOOR");
    wall(door, 0);
    const KoDbObjectId themed = append(db()->modelSpaceId(), new KoDbBlockReference(KoGePoint3d(0, 0, 0), door));
    // Both references show the same block and only the other one names the theme, so converting
    // the block once for both cannot give the right result.
    append(db()->modelSpaceId(), new KoDbBlockReference(KoGePoint3d(10, 0, 0), door));
    ASSERT_EQ(OxaDisplayThemeUtils::setThemeOf(themed, wallTheme), Kova::eOk);

    KoDbDatabase back(false, true);
    exportInto(back);
    std::map<double, std::set<int>> byPosition;
    KoDbObjectPointer<KoDbBlockTableRecord> space(back.modelSpaceId(), KoDb::kForRead);
    for (KoDbObjectId id : space->entityIds()) {
        // Opening as a block reference fails for any other kind of entity, and those are skipped
        // by the status check.
        KoDbObjectPointer<KoDbBlockReference> ref(id, KoDb::kForRead);
        if (ref.openStatus() == Kova::eOk)
            byPosition[ref->position().x] = coloursIn(ref->blockTableRecord(), ref->colorIndex());
    }
    // A reference missing from the result yields an empty set here, which fails the comparison.
    EXPECT_EQ(byPosition[0], std::set<int>{kThemeColour}) << "seen through the themed reference";
    EXPECT_EQ(byPosition[10], std::set<int>{kWallColour}) << "seen through the plain one";
}

INSTANTIATE_TEST_SUITE_P(Properties, ExportThemeByReferenceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "LooseGraphics" : "OneBlockPerObject"; });

TEST_F(ExportThemeTest, AViewportNamingAThemeShowsModelSpaceInTheThemesLookOnlyInItsOwnView)
{
    wall(db()->modelSpaceId(), 0);
    const KoDbObjectId paper = db()->paperSpaceId();
    KoDbObjectIdArray viewports;
    // Three viewports, of which the first serves as the paper's own; numbers 1 and 2 are the
    // floating ones compared below. Both look at the same single wall.
    for (int i = 0; i < 3; ++i) {
        auto* v = new KoDbViewport;
        v->setCenterPoint(KoGePoint3d(5 + 10 * i, 5, 0));
        v->setWidth(8);
        v->setHeight(8);
        viewports.append(append(paper, v));
    }
    ASSERT_EQ(OxaDisplayThemeUtils::setThemeOf(viewports[2], wallTheme), Kova::eOk);
    std::wstring layoutName;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> rec(paper, KoDb::kForRead);
        KoDbObjectPointer<KoDbLayout> layout(rec->getLayoutId(), KoDb::kForRead);
        const wchar_t* name = nullptr;
        ASSERT_EQ(layout->getLayoutName(name), Kova::eOk);
        layoutName = name;
    }
    ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(layoutName.c_str(), db()), Kova::eOk);
    koedCommand(KoRt::kStr, L"_PSPACE", 0);

    KoDbDatabase back(false, true);
    exportInto(back);
    // The block is looked up in the drawing read back, but its name is built from the viewport's
    // handle in the source drawing.
    auto viewBlock = [&](KoDbObjectId vp) {
        const std::wstring name = L"OxaObjExplode_" + layoutName + L"_Vport_" + vp.handle().ascii();
        return Oxa::nameToSymbolId(KoDbBlockTableRecord::desc(), name.c_str(), &back);
    };
    const KoDbObjectId plainView = viewBlock(viewports[1]), themedView = viewBlock(viewports[2]);
    ASSERT_FALSE(plainView.isNull());
    ASSERT_FALSE(themedView.isNull());
    // No reference lies above a view's block, so 256 stands in for its colour. Graphics left "by
    // block" would appear as 256 and fail the comparison.
    EXPECT_EQ(coloursIn(plainView, 256), std::set<int>{kWallColour});
    EXPECT_EQ(coloursIn(themedView, 256), std::set<int>{kThemeColour});
}

} // namespace
