// Viewports of a layout: their numbers and the layers frozen in each.
#include "KoHost.h"
#include "KoResbuf.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbViewport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives the tests a fresh drawing with the layers WALLS and DOORS and three viewports appended to
// its paper space, and checks what a viewport reports about itself. The tests reach the viewports
// through the ids the setup stored, and open them for write in inner blocks so that they are
// closed before the next look. One test follows the numbers when a viewport is switched off, one
// the frozen layers through the viewport's own calls, and one the same layers as its extended data
// shows them.
class ViewportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        kohost::KoHost::reset();
        db = std::make_unique<KoDbDatabase>();
        walls = addLayer(L"WALLS");
        doors = addLayer(L"DOORS");
        KoDbObjectPointer<KoDbBlockTableRecord> ps(db->paperSpaceId(), KoDb::kForWrite);
        ASSERT_EQ(ps.openStatus(), Kova::eOk);
        // Walks the addresses of the members, so each new id lands in its own field and first,
        // second, third is the order of appending that the numbers depend on.
        for (KoDbObjectId* id : {&first, &second, &third}) {
            auto* vp = new KoDbViewport();
            vp->setWidth(100);
            vp->setHeight(50);
            ASSERT_EQ(ps->appendKoDbEntity(*id, vp), Kova::eOk);
            vp->close();
        }
    }

    KoDbObjectId addLayer(const wchar_t* name)
    {
        KoDbObjectPointer<KoDbLayerTable> lt(db->layerTableId(), KoDb::kForWrite);
        auto* rec = new KoDbLayerTableRecord();
        rec->setName(name);
        KoDbObjectId id;
        EXPECT_EQ(lt->add(id, rec), Kova::eOk);
        rec->close();
        return id;
    }

    std::unique_ptr<KoDbDatabase> db;
    KoDbObjectId walls, doors, first, second, third;
};

TEST_F(ViewportFixture, NumbersFollowTheLayoutsOrderOfViewportsThatAreOn)
{
    auto number = [](const KoDbObjectId& id) {
        KoDbObjectPointer<KoDbViewport> vp(id, KoDb::kForRead);
        return vp->number();
    };
    EXPECT_EQ(number(first), 1);
    EXPECT_EQ(number(second), 2);
    EXPECT_EQ(number(third), 3);
    {
        KoDbObjectPointer<KoDbViewport> vp(second, KoDb::kForWrite);
        vp->setOff();
    }
    // A viewport that is off answers -1 and leaves no gap: with the second off, the third moves
    // from 3 to 2.
    EXPECT_EQ(number(second), -1);
    EXPECT_EQ(number(third), 2);
    KoDbViewport loose;
    EXPECT_EQ(loose.number(), -1);
}

TEST_F(ViewportFixture, FrozenLayersBelongToOneViewport)
{
    {
        KoDbObjectPointer<KoDbViewport> vp(second, KoDb::kForWrite);
        KoDbObjectIdArray ids;
        ids.append(walls);
        ids.append(doors);
        ids.append(walls); // twice: held once
        ASSERT_EQ(vp->freezeLayersInViewport(ids), Kova::eOk);
        KoDbObjectIdArray list;
        vp->getFrozenLayerList(list);
        EXPECT_EQ(list.length(), 2);
        KoDbObjectIdArray thaw;
        thaw.append(doors);
        ASSERT_EQ(vp->thawLayersInViewport(thaw), Kova::eOk);
        KoDbObjectIdArray bad;
        // A default id is null, and the freeze call has to report that by its status.
        bad.append(KoDbObjectId());
        EXPECT_EQ(vp->freezeLayersInViewport(bad), Kova::eNullObjectId);
    }
    KoDbObjectPointer<KoDbViewport> two(second, KoDb::kForRead);
    KoDbObjectPointer<KoDbViewport> three(third, KoDb::kForRead);
    EXPECT_TRUE(two->isLayerFrozenInViewport(walls));
    EXPECT_FALSE(two->isLayerFrozenInViewport(doors));
    EXPECT_FALSE(three->isLayerFrozenInViewport(walls));
}

} // namespace

namespace {

// What a reader of the classic extended data finds: the 1003 names right
// after the second 1002 "{".
std::vector<std::wstring> frozenNamesInXData(const KoDbObjectId& id)
{
    KoDbObjectPointer<KoDbViewport> vp(id, KoDb::kForRead);
    resbuf* xd = vp->xData(KoDbViewport::kViewDataApp);
    std::vector<std::wstring> names;
    int opens = 0;
    bool inRun = false;
    for (resbuf* rb = xd; rb; rb = rb->rbnext) {
        if (rb->restype == 1002 && std::wstring(rb->resval.rstring) == L"{") {
            // The count goes up before the comparison: the first "{" gives 1 and no run, the
            // second gives 2 and starts one, a third gives 3 and ends it.
            inRun = ++opens == 2;
            continue;
        }
        if (inRun && rb->restype == 1003)
            names.emplace_back(rb->resval.rstring);
        else
            inRun = false;
    }
    // The names are copies by now, so the chain can be released before they are returned.
    koutRelRb(xd);
    return names;
}

TEST_F(ViewportFixture, ExtendedDataCarriesTheFrozenLayersByName)
{
    EXPECT_TRUE(frozenNamesInXData(second).empty());
    {
        KoDbObjectPointer<KoDbViewport> vp(second, KoDb::kForWrite);
        KoDbObjectIdArray ids;
        ids.append(doors);
        ids.append(walls);
        vp->freezeLayersInViewport(ids);
    }
    // Comparing vectors checks the order too: DOORS was frozen first and comes first.
    EXPECT_EQ(frozenNamesInXData(second), (std::vector<std::wstring>{L"DOORS", L"WALLS"}));
    {
        KoDbObjectPointer<KoDbViewport> vp(second, KoDb::kForWrite);
        vp->thawAllLayersInViewport();
    }
    EXPECT_TRUE(frozenNamesInXData(second).empty());
}

} // namespace
