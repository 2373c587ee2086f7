// The viewport the user works in, and the tiled view kept in the viewport table.
#include "HostSession.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEdViewports.h"
#include "ed/jig/KoEdView.h"
#include "kodb.h"

#include <cmath>

namespace {

class ViewportsTest : public HostSession {};

// The view is made current first and then copied into the table, so the record read at the end
// shows what the copy wrote.
TEST_F(ViewportsTest, TheTiledViewGoesIntoTheActiveRecord)
{
    ASSERT_TRUE(db()->tilemode());
    kohost::KoGiViewFrame v = kohost::currentView();
    // The direction is not of unit length, and the record gives it back normalized, which is why
    // the check below normalizes too.
    v.setFromDirection({5, 5, 0}, KoGeVector3d(1, 1, 1), 0.25, 80, 60);
    kohost::setCurrentView(v);
    ASSERT_EQ(koedVports2VportTableRecords(), Kova::eOk);

    // With tiled viewports the three ways of asking for the active one agree on a table record.
    // The two calls that look for a viewport object give a null id, since no such object is in
    // use.
    const KoDbObjectId active = kodbGetCurVportTableRecordId(db());
    EXPECT_EQ(koedActiveViewportId(), active);
    EXPECT_EQ(active, db()->activeViewportId());
    EXPECT_TRUE(koedGetCurViewportObjectId().isNull());
    EXPECT_TRUE(kodbGetCurUserViewportId(db()).isNull());
    KoDbObjectPointer<KoDbViewportTableRecord> rec(active, KoDb::kForRead);
    ASSERT_EQ(rec.openStatus(), Kova::eOk);
    EXPECT_TRUE(rec->viewDirection().isEqualTo(KoGeVector3d(1, 1, 1).normal()));
    EXPECT_TRUE(rec->target().isEqualTo({5, 5, 0}));
    EXPECT_DOUBLE_EQ(rec->height(), 60);
    EXPECT_NEAR(rec->viewTwist(), 0.25, 1e-9);
}

TEST_F(ViewportsTest, InALayoutTheUserWorksInTheCurrentViewport)
{
    // Leaving tile mode turns the question from table records to viewport objects in paper space.
    ASSERT_EQ(db()->setTilemode(false), Kova::eOk);
    std::vector<KoDbObjectId> vps;
    {
        // The inner scope closes the paper space block before the viewports in it are looked up.
        KoDbObjectPointer<KoDbBlockTableRecord> paper(db()->paperSpaceId(), KoDb::kForWrite);
        for (int i = 0; i < 2; ++i) {
            auto* vp = new KoDbViewport();
            vp->setCenterPoint(KoGePoint3d(100, 100, 0));
            vp->setWidth(100);
            vp->setHeight(80);
            KoDbObjectId id;
            ASSERT_EQ(paper->appendKoDbEntity(id, vp), Kova::eOk);
            // The block owns the viewport once it is appended, so it is closed and not deleted.
            vp->close();
            vps.push_back(id);
        }
    }
    // Number 1 stands for paper space itself, and 2 is the first viewport after it, vps[1].
    kohost::setSysvarInt(L"CVPORT", 1);
    EXPECT_EQ(kodbGetCurUserViewportId(db()), db()->paperSpaceVportId());
    kohost::setSysvarInt(L"CVPORT", 2);
    EXPECT_EQ(kodbGetCurUserViewportId(db()), vps[1]);
    EXPECT_EQ(koedActiveViewportId(), vps[1]);
    // In a layout there is no tiled view to copy into the table, so the call declines.
    EXPECT_EQ(koedVports2VportTableRecords(), Kova::eNotApplicable);

    // Another drawing than the editor's answers with its own paper viewport.
    KoDbDatabase other(true, true);
    ASSERT_EQ(other.setTilemode(false), Kova::eOk);
    EXPECT_EQ(kodbGetCurUserViewportId(&other), other.paperSpaceVportId());
    // Without a database the answer is a null id.
    EXPECT_TRUE(kodbGetCurUserViewportId(nullptr).isNull());
}

} // namespace

namespace {

// CVPORT counts only the viewports that are on, so a viewport turned off must not shift which
// object the current number names. The first viewport appended is the layout's paper viewport.
TEST_F(ViewportsTest, TheCurrentViewportObjectIsTheOneOfThatNumberWhenOneIsOff)
{
    ASSERT_EQ(db()->setTilemode(false), Kova::eOk);
    std::vector<KoDbObjectId> vps;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> paper(db()->paperSpaceId(), KoDb::kForWrite);
        for (int i = 0; i < 4; ++i) {
            auto* vp = new KoDbViewport();
            // The centres lie 150 apart and the viewports are 100 wide, so they do not overlap.
            vp->setCenterPoint(KoGePoint3d(100.0 + 150 * i, 100, 0));
            vp->setWidth(100);
            vp->setHeight(80);
            KoDbObjectId id;
            ASSERT_EQ(paper->appendKoDbEntity(id, vp), Kova::eOk);
            vp->close();
            vps.push_back(id);
        }
    }
    {
        // vps[1] is the first one after the paper viewport, so turning it off moves the numbers of
        // all that follow. It is closed at the end of this scope, before CVPORT is used.
        KoDbObjectPointer<KoDbViewport> first(vps[1], KoDb::kForWrite);
        ASSERT_EQ(first.openStatus(), Kova::eOk);
        first->setOff();
    }
    // Numbers 2 and 3 should now land on vps[2] and vps[3]. Counting by position instead would
    // give the viewport that is off for 2, and isOn would fail.
    for (int n : {2, 3}) {
        kohost::setSysvarInt(L"CVPORT", n);
        const KoDbObjectId cur = koedGetCurViewportObjectId();
        KoDbObjectPointer<KoDbViewport> vp(cur, KoDb::kForRead);
        ASSERT_EQ(vp.openStatus(), Kova::eOk) << "CVPORT " << n;
        EXPECT_EQ(vp->number(), n);
        EXPECT_TRUE(vp->isOn());
    }
}

} // namespace
