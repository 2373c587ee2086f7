// Display themes colour the product entities seen through a reference or in a viewport that
// names them.
#include "om_fixture.h"

#include "OxaDbColumn.h"
#include "OxaDbUtils.h"
#include "OxaDbWall.h"
#include "OxaDispRepMgr.h"
#include "OxaDisplayThemeUtils.h"
#include "OxaStreamObjExplode.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbLine.h"

namespace {

using namespace omtest;

class DisplayThemes : public OmTest {
protected:
    void SetUp() override
    {
        OmTest::SetUp();
        if (HasFatalFailure())
            return;
        auto* t = new OxaDbDisplayTheme();
        t->setClassName(L"OxaDbWall");
        t->setColorIndex(30);
        ASSERT_EQ(OxaDisplayThemeUtils::addTheme(db(), L"Walls orange", t, wallTheme), Kova::eOk);
        t->close();
        auto* all = new OxaDbDisplayTheme();
        all->setColorIndex(150);
        ASSERT_EQ(OxaDisplayThemeUtils::addTheme(db(), L"All blue", all, allTheme), Kova::eOk);
        all->close();
        KoDbBlockTableRecord* blk = nullptr;
        ASSERT_EQ(Oxa::defineNewAnonymousBlock(db(), blk, block), Kova::eOk);
        blk->close();
        outer = add(new KoDbBlockReference(KoGePoint3d(0, 0, 0), block));
        inner = add(new KoDbBlockReference(KoGePoint3d(1, 0, 0), block));
        wall = add(new OxaDbWall(KoGePoint3d(0, 0, 0), KoGePoint3d(2, 0, 0), 0.2, 2));
        column = add(new OxaDbColumn(KoGePoint3d(0, 0, 0), 0.3, 0.3, 2));
    }
    KoDbObjectId wallTheme, allTheme, block, outer, inner, wall, column;
};

TEST_F(DisplayThemes, TheInnermostThemeThatAppliesWinsAndAViewportsIsTheFallback)
{
    ASSERT_EQ(OxaDisplayThemeUtils::setThemeOf(outer, allTheme), Kova::eOk);
    ASSERT_EQ(OxaDisplayThemeUtils::setThemeOf(inner, wallTheme), Kova::eOk);
    OxaDbDisplayTheme again;
    KoDbObjectId none;
    EXPECT_EQ(OxaDisplayThemeUtils::addTheme(db(), L"all blue", &again, none), Kova::eDuplicateKey);
    const KoDbObjectIdArray path{outer, inner};
    KoDbObjectIdArray themes;
    ASSERT_EQ(OxaDisplayThemeUtils::collectDisplayThemesFromBlockRefPath(path, themes), Kova::eOk);
    ASSERT_EQ(themes.length(), 2);
    EXPECT_EQ(themes[0], allTheme);

    KoDbObjectPointer<OxaDbEntity> w(wall, KoDb::kForRead);
    KoDbObjectPointer<OxaDbEntity> c(column, KoDb::kForRead);
    KoDbObjectId got;
    ASSERT_TRUE(OxaDisplayThemeUtils::hasDisplayThemeForEntity(nullptr, KoDbObjectId(), KoDbObjectId(),
                                                               w.object(), db(), path, themes, got));
    EXPECT_EQ(got, wallTheme);
    ASSERT_TRUE(OxaDisplayThemeUtils::hasDisplayThemeForEntity(nullptr, KoDbObjectId(), KoDbObjectId(),
                                                               c.object(), db(), path, themes, got));
    EXPECT_EQ(got, allTheme);

    // A viewport's theme when the path gives none.
    const KoDbObjectId vp = add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    EXPECT_FALSE(
        OxaDisplayThemeUtils::hasDisplayThemeForEntity(nullptr, vp, KoDbObjectId(), c.object(), db(), got));
    ASSERT_EQ(OxaDisplayThemeUtils::setThemeOf(vp, wallTheme), Kova::eOk);
    EXPECT_FALSE(
        OxaDisplayThemeUtils::hasDisplayThemeForEntity(nullptr, vp, KoDbObjectId(), c.object(), db(), got));
    ASSERT_TRUE(
        OxaDisplayThemeUtils::hasDisplayThemeForEntity(nullptr, vp, KoDbObjectId(), w.object(), db(), got));
    EXPECT_EQ(got, wallTheme);
    ASSERT_EQ(OxaDisplayThemeUtils::setThemeOf(vp, KoDbObjectId()), Kova::eOk);
    EXPECT_TRUE(OxaDisplayThemeUtils::themeOf(vp).isNull());
}

TEST_F(DisplayThemes, DrawingWithAThemeColoursTheGraphicsOnlyWhereItApplies)
{
    for (auto [entity, theme, drawn] :
         {std::tuple{wall, wallTheme, true}, std::tuple{column, wallTheme, false},
          std::tuple{column, allTheme, true}}) {
        OxaEntityPtrArray list(8, 8);
        OxaStreamObjExplode s(db(), &list, nullptr);
        OxaDispRepMgr mgr(db());
        KoDbObjectPointer<OxaDbEntity> e(entity, KoDb::kForRead);
        s.pushEnt(e.object());
        s.pushProperties(e.object());
        EXPECT_EQ(OxaDisplayThemeUtils::drawWithDisplayTheme(e.object(), &s, theme, &mgr), drawn);
        s.popProperties();
        s.popEnt();
        EXPECT_TRUE(s.isBalanced());
        s.applyRecordedProperties(db());
        ASSERT_EQ(list.length() > 0, drawn);
        for (KoDbEntity* part : list)
            EXPECT_EQ(part->colorIndex(), theme == wallTheme ? 30 : 150);
    }
}

} // namespace
