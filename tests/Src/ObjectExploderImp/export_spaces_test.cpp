// The export from paper space and on a caller's drawing: the space and coordinate system the user
// worked in come back, and a caller's drawing is converted in place but never deleted.
#include "ExportSession.h"

#include "ObjectExploderImp/OxaObjExplodeAction.h"
#include "OxaDbEntity.h"
#include "OxaDbWall.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbLayout.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdCommandLine.h"
#include "ed/jig/KoEdView.h"
#include "KoResbuf.h"

namespace {

class ExportSpacesTest : public ExportSession {
protected:
    // The drawing's own paper layout, made current, with its paper viewport and floating ones.
    void paperWith(int floating)
    {
        const KoDbObjectId block = db()->paperSpaceId();
        std::wstring name;
        {
            KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
            KoDbObjectPointer<KoDbLayout> layout(rec->getLayoutId(), KoDb::kForRead);
            const wchar_t* n = nullptr;
            layout->getLayoutName(n);
            name = n;
        }
        int have = 0;
        {
            KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForRead);
            for (KoDbObjectId id : rec->entityIds())
                have += id.objectClass() && id.objectClass()->isDerivedFrom(KoDbViewport::desc());
        }
        for (int i = have; i <= floating; ++i) {
            auto* v = new KoDbViewport;
            v->setDatabaseDefaults(db());
            v->setCenterPoint(KoGePoint3d(5 + 10 * i, 5, 0));
            v->setWidth(8);
            v->setHeight(8);
            KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForWrite);
            EXPECT_EQ(rec->appendKoDbEntity(v), Kova::eOk);
            v->setOn();
            v->close();
        }
        EXPECT_EQ(kodbLayoutManager()->setCurrentLayout(name.c_str(), db()), Kova::eOk);
        koedCommand(KoRt::kStr, L"_PSPACE", 0);
    }
    int var(const wchar_t* name)
    {
        int v = -1;
        Oxau::getSysVar(name, v);
        return v;
    }
};

TEST_F(ExportSpacesTest, PaperSpaceWithFloatingViewportsIsLeftForModelSpaceAndRestored)
{
    paperWith(2);
    ASSERT_EQ(var(L"TILEMODE"), 0);
    const int paper = var(L"CVPORT");
    ASSERT_EQ(koedGetCurViewportObjectId(), db()->paperSpaceVportId()) << "the user works on the paper";
    {
        OxaExportToMorvikUCSResetter scope;
        EXPECT_TRUE(scope.restorePaperSpace);
        EXPECT_NE(var(L"CVPORT"), paper) << "in a floating viewport while the export runs";
    }
    EXPECT_EQ(var(L"CVPORT"), paper);
}

TEST_F(ExportSpacesTest, PaperSpaceWithoutFloatingViewportsChangesNothing)
{
    paperWith(0);
    const int paper = var(L"CVPORT");
    OxaExportToMorvikUCSResetter scope;
    EXPECT_FALSE(scope.restorePaperSpace);
    EXPECT_FALSE(scope.restoreUcs);
    EXPECT_EQ(var(L"CVPORT"), paper);
}

TEST_F(ExportSpacesTest, ACallersDrawingIsConvertedInPlaceAndNeverDeleted)
{
    auto* wall = new OxaDbWall(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 0, 0), 0.3, 2);
    wall->setDatabaseDefaults(db());
    {
        KoDbObjectPointer<KoDbBlockTableRecord> space(db()->modelSpaceId(), KoDb::kForWrite);
        ASSERT_EQ(space->appendKoDbEntity(wall), Kova::eOk);
        wall->close();
    }
    saveDrawingAs(tempDir("caller") / "package.dwg");

    {
        OxaObjectExploderImp unconverted;
        EXPECT_EQ(unconverted.convertDatabase(db()), Kova::eInvalidInput) << "no preparation";
        ASSERT_EQ(unconverted.preDatabaseProcessing(db(), KoDb::kDwgVersion31), Kova::eOk);
        EXPECT_EQ(unconverted.targetDatabase, db());
    }
    ASSERT_NE(db()->numObjects(), 0u) << "destroying a prepared exporter leaves the caller's drawing";

    OxaObjExplodeAction transmittal(OxaObjExplodeAction::kTransmittal);
    OxaObjectExploderImp exporter;
    ASSERT_EQ(exporter.preDatabaseProcessing(db(), KoDb::kDwgVersion31), Kova::eOk);
    EXPECT_EQ(exporter.convertDatabase(db()), Kova::eOk) << log();
    EXPECT_EQ(exporter.targetDatabase, nullptr);
    EXPECT_EQ(exporter.sourceDatabase, nullptr);
    int addOn = 0, plain = 0;
    db()->kohostForEachObject([&](KoDbObject* o) {
        addOn += o->isKindOf(OxaDbEntity::desc());
        plain += o->isKindOf(KoDbEntity::desc()) && !o->isKindOf(KoDbViewport::desc());
    });
    EXPECT_EQ(addOn, 0);
    EXPECT_GT(plain, 0) << "the wall's graphics took its place";
}

} // namespace
