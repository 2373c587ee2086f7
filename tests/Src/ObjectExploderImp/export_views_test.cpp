// The views of an export: which are chosen, the layer and block each gets and how they are named,
// and the layers each model view freezes.
#include "ExportSession.h"

#include "OxaRegistryInfo.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLayout.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbViewport.h"
#include "win/KoRegistry.h"

namespace {

// Sets up a layout "Plan" with a paper viewport and two floating ones, and an exporter told to
// take the layouts. The tests call getViewsToExplode directly, so the views can be checked without
// writing a drawing.
class ExportViewsTest : public ExportSession {
protected:
    void SetUp() override
    {
        ExportSession::SetUp();
        if (HasFatalFailure())
            return;
        KoDbObjectId layout;
        ASSERT_EQ(kodbLayoutManager()->createLayout(L"Plan", layout, planBlock, db()), Kova::eOk);
        // The order counts: the viewport appended first is expected among the paper views, the
        // next two among the model views.
        paper = viewport(planBlock);
        first = viewport(planBlock);
        second = viewport(planBlock);
        exporter.exportLayouts = 1;
    }
    KoDbObjectId viewport(KoDbObjectId block)
    {
        auto* v = new KoDbViewport;
        v->setDatabaseDefaults(db());
        KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(rec->appendKoDbEntity(id, v), Kova::eOk);
        v->close();
        return id;
    }
    static std::wstring hex(KoDbObjectId id) { return id.handle().ascii(); }
    // Gives an empty name for an id that cannot be opened, so a missing layer or block shows up as
    // a failed comparison.
    std::wstring nameOf(KoDbObjectId id)
    {
        KoDbObjectPointer<KoDbSymbolTableRecord> rec(id, KoDb::kForRead);
        std::wstring name;
        if (rec.openStatus() == Kova::eOk)
            rec->getName(name);
        return name;
    }
    bool frozenIn(KoDbObjectId vport, KoDbObjectId layer)
    {
        KoDbObjectPointer<KoDbViewport> v(vport, KoDb::kForRead);
        return v->isLayerFrozenInViewport(layer);
    }
    // The exporter's lists run in parallel: the position of a view in paperViews or modelViews is
    // also that of its layer and its block. The result is -1 if the view was not chosen, so check
    // it before using it as an index.
    int indexOf(const KoDbObjectIdArray& a, KoDbObjectId id)
    {
        for (int i = 0; i < a.length(); ++i)
            if (a[i] == id)
                return i;
        return -1;
    }
    int layerCount()
    {
        KoDbObjectPointer<KoDbLayerTable> t(db()->layerTableId(), KoDb::kForRead);
        KoDbLayerTableIterator* raw = nullptr;
        t->newIterator(raw);
        int n = 0;
        // The iterator is handed over to the caller; the unique_ptr deletes it when the loop ends.
        for (std::unique_ptr<KoDbLayerTableIterator> it(raw); !it->done(); it->step())
            ++n;
        return n;
    }
    // Stores a name format under the application's Preferences key, creating the key if needed. It
    // has to be called before getViewsToExplode, which builds the names.
    void setFormat(const wchar_t* name, const std::wstring& value)
    {
        const OxaRegistryInfo* area = ThisApp->appRegistryInfo();
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(area->root(), (area->key() + L"\\Preferences").c_str(), 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        // The size is in bytes and includes the closing zero: three characters take (3 + 1) * 2 =
        // 8 bytes.
        RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(k);
    }

    KoDbObjectId planBlock, paper, first, second;
    OxaObjectExploderImp exporter;
};

TEST_F(ExportViewsTest, EveryViewOfTheLayoutsGetsItsOwnLayerAndBlock)
{
    ASSERT_EQ(exporter.getViewsToExplode(db()), Kova::eOk);
    EXPECT_TRUE(exporter.allLayouts);
    const int p = indexOf(exporter.paperViews, paper);
    const int m1 = indexOf(exporter.modelViews, first), m2 = indexOf(exporter.modelViews, second);
    ASSERT_GE(p, 0);
    ASSERT_GE(m1, 0);
    ASSERT_GE(m2, 0);
    EXPECT_EQ(exporter.modelViews.length(), 2) << "only the floating viewports";

    EXPECT_EQ(nameOf(exporter.paperViewLayers[p]), L"OxaObjExplode_Plan_Pspace");
    EXPECT_EQ(nameOf(exporter.paperViewBlocks[p]), L"OxaObjExplode_Plan_Pspace");
    const KoDbObjectId layer1 = exporter.modelViewLayers[m1], layer2 = exporter.modelViewLayers[m2];
    EXPECT_EQ(nameOf(layer1), L"OxaObjExplode_Plan_Vport_" + hex(first));
    EXPECT_EQ(nameOf(exporter.modelViewBlocks[m2]), L"OxaObjExplode_Plan_Vport_" + hex(second));

    // Each view freezes the layer of the other, so geometry exploded for one does not appear in
    // both.
    EXPECT_TRUE(frozenIn(first, layer2));
    EXPECT_TRUE(frozenIn(second, layer1));
    EXPECT_FALSE(frozenIn(first, layer1)) << "a view shows its own geometry";
}

TEST_F(ExportViewsTest, OlderVersionsUseTheShortFormats)
{
    exporter.shortNames = true;
    exporter.maxNameLength = 20;
    ASSERT_EQ(exporter.getViewsToExplode(db()), Kova::eOk);
    EXPECT_EQ(nameOf(exporter.modelViewLayers[indexOf(exporter.modelViews, first)]), L"X_Plan_V_" + hex(first));
    EXPECT_EQ(nameOf(exporter.paperViewLayers[indexOf(exporter.paperViews, paper)]), L"X_Plan_P");
}

TEST_F(ExportViewsTest, RegistryFormatsAreUsedOnlyWithTheViewsOwnInserts)
{
    // Inserts follow the message format of Windows: %1!s! takes the layout name and %% gives a
    // single percent sign, so "Plan" becomes "Sheet Plan 100%".
    setFormat(L"Pspace Format", L"Sheet %1!s! 100%%");
    // The third insert has no argument behind it, so the whole format is dropped in favour of the
    // default, not just that insert.
    setFormat(L"Mview Format", L"%1!s!_%3!s!_%2!d!");
    ASSERT_EQ(exporter.getViewsToExplode(db()), Kova::eOk);
    EXPECT_EQ(nameOf(exporter.paperViewLayers[indexOf(exporter.paperViews, paper)]), L"Sheet Plan 100%");
    EXPECT_EQ(nameOf(exporter.modelViewLayers[indexOf(exporter.modelViews, first)]),
              L"OxaObjExplode_Plan_Vport_" + hex(first))
        << "an insert that names no argument falls back to the default";
}

TEST_F(ExportViewsTest, AViewWithoutALayerOfItsOwnNeverFreezesLayerZero)
{
    // Angle brackets are not allowed in a layer or block name, so neither can be made from this
    // format.
    setFormat(L"Mview Format", L"Bad<%1!s!>%2!s!");
    ASSERT_EQ(exporter.getViewsToExplode(db()), Kova::eOk);
    const int m1 = indexOf(exporter.modelViews, first);
    ASSERT_GE(m1, 0);
    EXPECT_EQ(exporter.modelViewLayers[m1], db()->layerZero()) << "the view's geometry goes to layer 0";
    EXPECT_TRUE(exporter.modelViewBlocks[m1].isNull());
    // Both views fall back to layer 0 here. Freezing the other view's layer as usual would freeze
    // layer 0 in both and hide their own geometry.
    EXPECT_FALSE(frozenIn(first, db()->layerZero()));
    EXPECT_FALSE(frozenIn(second, db()->layerZero()));
}

TEST_F(ExportViewsTest, AViewTakesOverABlockOfItsNameWithWhatItHolds)
{
    // Made before the views are chosen and under exactly the name the first view will ask for, so
    // the two collide.
    const KoDbObjectId taken = addBlock((L"OxaObjExplode_Plan_Vport_" + hex(first)).c_str());
    const KoDbObjectId line = appendEntity(taken, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    ASSERT_EQ(exporter.getViewsToExplode(db()), Kova::eOk);
    EXPECT_EQ(exporter.modelViewBlocks[indexOf(exporter.modelViews, first)], taken);
    EXPECT_FALSE(line.isErased());

    KoDbObjectId none;
    // Without a database the call must fail and leave the id null.
    EXPECT_NE(OxaObjectExploderImp::defineNewBlock(L"Any", none, nullptr), Kova::eOk);
    EXPECT_TRUE(none.isNull());
}

TEST_F(ExportViewsTest, TileModeExplodesForTheCurrentViewOnly)
{
    // With both options at 0 the view in use is taken alone, although the "Plan" layout with its
    // viewports is still in the drawing.
    exporter.exportLayouts = 0;
    exporter.viewState = 0;
    const int layersBefore = layerCount();
    ASSERT_EQ(exporter.getViewsToExplode(db()), Kova::eOk);
    EXPECT_TRUE(exporter.tilemodeView);
    ASSERT_EQ(exporter.modelViews.length(), 1);
    // The lists keep an entry for the view, but a null one: code that walks them must expect null
    // layers and blocks in this mode.
    EXPECT_TRUE(exporter.modelViewLayers[0].isNull());
    EXPECT_TRUE(exporter.modelViewBlocks[0].isNull());
    for (int i = 0; i < exporter.paperViewLayers.length(); ++i)
        EXPECT_TRUE(exporter.paperViewLayers[i].isNull());
    EXPECT_EQ(layerCount(), layersBefore) << "no layers are made";
}

} // namespace
