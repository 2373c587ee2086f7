/*
 * Exercises annotation scales: a drawing's current one, those of its viewports, the reactors that
 * hear of changes and the lock on the scale collection; unit conversion and layouts are checked
 * beside them. A change of the drawing's scale has been told when setCannoscale returns, while a
 * viewport's change waits until that viewport closes. Reactors are registered without naming a
 * drawing, so a test takes its watchers off again before they go out of scope. Scales that are
 * handed out belong to the caller and are kept in unique_ptr.
 */
#include "core_fixture.h"

#include <cmath>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Notes each change as text, so that one comparison covers content, order and number. A null
// viewport means the drawing's own scale: "1:50" is the drawing's change, "1:50 in viewport" a
// viewport's.
struct ScaleWatcher : KoDbAnnotationScaleReactor {
    std::vector<std::wstring> seen;
    void annotationScaleChanged(const KoDbDatabase*, const KoDbViewport* vp, const KoDbAnnotationScale* s,
                                bool) override
    {
        std::wstring n;
        s->getName(n);
        seen.push_back(n + (vp ? L" in viewport" : L""));
    }
};

TEST_F(DbCore, CurrentAnnotationScaleComesFromTheDrawingsListAndIsAnnounced)
{
    // What is handed out is the scale of this moment; after a change it has to be fetched again,
    // as the resets below do.
    std::unique_ptr<KoDbAnnotationScale> cur(db->cannoscale());
    double f = 0;
    ASSERT_EQ(cur->getScale(f), Kova::eOk);
    EXPECT_EQ(f, 1.0);
    EXPECT_NE(cur->uniqueIdentifier(), 0);
    EXPECT_TRUE(kodbDictionaryExists(kodbAnnotationScaleCollectionName(), db));

    ScaleWatcher w;
    ASSERT_TRUE(kodbAddAnnotationScaleReactor(&w));
    // A second registration of the same reactor is refused, so it hears each change once.
    EXPECT_FALSE(kodbAddAnnotationScaleReactor(&w));
    KoDbAnnotationScale fifty(L"1:50", 1, 50);
    ASSERT_EQ(db->setCannoscale(&fifty), Kova::eOk); // one of the standard scales
    KoDbAnnotationScale custom(L"1:75", 1, 75);
    // Counted after 1:50 was chosen, so the growth by one comes from 1:75 alone.
    const std::size_t before = kodbAnnotationScales(db).size();
    ASSERT_EQ(db->setCannoscale(&custom), Kova::eOk); // new: joins the list
    EXPECT_EQ(kodbAnnotationScales(db).size(), before + 1);
    EXPECT_EQ(w.seen, (std::vector<std::wstring>{L"1:50", L"1:75"}));
    cur.reset(db->cannoscale());
    cur->getScale(f);
    EXPECT_DOUBLE_EQ(f, 1.0 / 75);
    // The name is the key: a listed name is refused even though the ratio, 1 to 7, is a different
    // one.
    EXPECT_EQ(kodbAddAnnotationScale(db, KoDbAnnotationScale(L"1:75", 1, 7)), Kova::eDuplicateKey);
    EXPECT_EQ(kodbAddAnnotationScale(db, KoDbAnnotationScale(L"bad", 0, 7)), Kova::eInvalidInput);
    EXPECT_TRUE(kodbRemoveAnnotationScaleReactor(&w));

    // The list and the choice travel with a copy of the drawing.
    KoDbDatabase* copy = nullptr;
    // The copy is a new database that the caller has to delete.
    ASSERT_EQ(db->wblock(copy), Kova::eOk);
    cur.reset(copy->cannoscale());
    std::wstring name;
    cur->getName(name);
    EXPECT_EQ(name, L"1:75");
    cur->getScale(f);
    EXPECT_DOUBLE_EQ(f, 1.0 / 75);
    delete copy;
}

TEST(DbUnits, ConversionFactorsBetweenDrawingUnits)
{
    struct Row {
        int from, to;
        double factor;
    };
    // The factor is how many `to` units make one `from` unit: 1 to 4 gives 25.4, and the way back
    // gives 1 / 25.4. Code 0 converts to and from 4 with factor 1.
    for (const Row& r : {Row{1, 4, 25.4}, Row{4, 1, 1 / 25.4}, Row{6, 4, 1000}, Row{2, 1, 12}, Row{0, 4, 1},
                         Row{4, 0, 1}, Row{21, 2, 1200.0 / 3937 / 0.3048}, Row{5, 5, 1}}) {
        double f = 0;
        ASSERT_EQ(kodbGetUnitsConversion(r.from, r.to, f), Kova::eOk) << r.from << "->" << r.to;
        // The tolerance is relative, 1e-9 for the factor 1000 and about 4e-14 for 1 / 25.4, so
        // large and small factors are held to the same precision.
        EXPECT_NEAR(f, r.factor, 1e-12 * r.factor) << r.from << "->" << r.to;
    }
    double f = 0;
    EXPECT_EQ(kodbGetUnitsConversion(25, 1, f), Kova::eOutOfRange);
    EXPECT_EQ(kodbGetUnitsConversion(1, -1, f), Kova::eOutOfRange);
}

// Null gives an empty name, so a missing scale fails a comparison instead of crashing the test.
// The caller keeps ownership.
std::wstring nameOf(const KoDbAnnotationScale* s)
{
    std::wstring n;
    if (s)
        s->getName(n);
    return n;
}

TEST_F(DbCore, ViewportsKeepAListedScaleThroughTheDrawingFile)
{
    KoDbObjectId vpId;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> paper(db->paperSpaceId(), KoDb::kForWrite);
        auto* vp = new KoDbViewport();
        ASSERT_EQ(paper->appendKoDbEntity(vpId, vp), Kova::eOk);
        EXPECT_EQ(vp->annotationScale(), nullptr);
        const KoDbAnnotationScale fifty(L"1:50", 1, 50), unlisted(L"7:3", 7, 3);
        // A viewport takes only scales of the drawing's list, unlike setCannoscale, which adds an
        // unknown one to it.
        EXPECT_EQ(vp->setAnnotationScale(&unlisted), Kova::eInvalidInput);
        ASSERT_EQ(vp->setAnnotationScale(&fifty), Kova::eOk);
        vp->close();
    }
    // The process id keeps test runs going on at the same time from writing the same file.
    const std::wstring file = (std::filesystem::temp_directory_path() / ("koscale-" + std::to_string(::getpid()) + ".dwg")).wstring();
    ASSERT_EQ(db->saveAs(file.c_str()), Kova::eOk);
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(file.c_str()), Kova::eOk);
    std::filesystem::remove(file);
    KoDbObjectId again;
    ASSERT_EQ(back.getObjectId(again, false, vpId.handle()), Kova::eOk);
    KoDbObjectPointer<KoDbViewport> vp(again, KoDb::kForWrite);
    std::unique_ptr<KoDbAnnotationScale> s(vp->annotationScale());
    EXPECT_EQ(nameOf(s.get()), L"1:50");
    // Null takes the scale away again, back to the state of a new viewport.
    ASSERT_EQ(vp->setAnnotationScale(nullptr), Kova::eOk);
    EXPECT_EQ(vp->annotationScale(), nullptr);
}

// Each viewport's scale change is told once, when that viewport closes, whatever other objects and
// viewports open and close between the change and that close.
TEST_F(DbCore, EachViewportsScaleChangeIsToldAtItsOwnClose)
{
    ScaleWatcher w;
    ASSERT_TRUE(kodbAddAnnotationScaleReactor(&w));
    const KoDbAnnotationScale fifty(L"1:50", 1, 50), twenty(L"1:20", 1, 20);
    KoDbViewport* vp[2] = {new KoDbViewport(), new KoDbViewport()};
    {
        KoDbObjectPointer<KoDbBlockTableRecord> paper(db->paperSpaceId(), KoDb::kForWrite);
        // Both viewports stay open after this block, which is what lets their changes wait below.
        for (KoDbViewport* v : vp)
            ASSERT_EQ(paper->appendKoDbEntity(v), Kova::eOk);
    }
    ASSERT_EQ(vp[0]->setAnnotationScale(&fifty), Kova::eOk);
    ASSERT_EQ(vp[1]->setAnnotationScale(&twenty), Kova::eOk);
    // Opens and closes another object between the changes and the viewports' closes; that must not
    // set off the telling.
    addDot(1);
    EXPECT_TRUE(w.seen.empty());
    const KoDbObjectId first = vp[0]->objectId();
    vp[0]->close();
    EXPECT_EQ(w.seen, (std::vector<std::wstring>{L"1:50 in viewport"}));
    // Closed again without a change of scale, it tells nothing, and the other's change still waits.
    for (int i = 0; i < 2; ++i) {
        // The scale set is the one it already has, so neither close has anything to tell. The
        // second pass shows that the first left nothing pending.
        KoDbObjectPointer<KoDbViewport> again(first, KoDb::kForWrite);
        ASSERT_EQ(again->setAnnotationScale(&fifty), Kova::eOk);
    }
    addDot(2);
    EXPECT_EQ(w.seen.size(), 1u);
    vp[1]->close();
    EXPECT_EQ(w.seen, (std::vector<std::wstring>{L"1:50 in viewport", L"1:20 in viewport"}));
    {
        KoDbObjectPointer<KoDbViewport> again(first, KoDb::kForWrite);
        // A real change this time, from 1:50 to 1:20, told as `again` closes at the end of the
        // block.
        ASSERT_EQ(again->setAnnotationScale(&twenty), Kova::eOk);
    }
    EXPECT_EQ(w.seen.back(), L"1:20 in viewport");
    EXPECT_EQ(w.seen.size(), 3u);
    EXPECT_TRUE(kodbRemoveAnnotationScaleReactor(&w));
}

TEST_F(DbCore, LockingTheScaleCollectionFixesTheScaleObjectsAreDrawnFor)
{
    KoDbObjectContextManager* mgr = db->objectContextManager();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->contextCollection(L"NO_SUCH_COLLECTION"), nullptr);
    // Collection names ignore case: the lower-case name must lead to the very same collection
    // object.
    std::wstring lower = kodbAnnotationScaleCollectionName();
    for (wchar_t& c : lower)
        c = static_cast<wchar_t>(std::towlower(c));
    KoDbObjectContextCollection* scales = mgr->contextCollection(lower.c_str());
    ASSERT_NE(scales, nullptr);
    EXPECT_EQ(scales, mgr->contextCollection(kodbAnnotationScaleCollectionName()));

    std::unique_ptr<KoDbAnnotationScale> cur(scales->currentContext());
    EXPECT_EQ(nameOf(cur.get()), L"1:1");
    // Unlocking without a lock is an error, and so is locking again while locked, even to another
    // listed scale.
    EXPECT_EQ(scales->unlockContext(), Kova::eNotApplicable);
    EXPECT_EQ(scales->lockContext(KoDbAnnotationScale(L"7:3", 7, 3)), Kova::eInvalidInput);
    ASSERT_EQ(scales->lockContext(KoDbAnnotationScale(L"1:20", 1, 20)), Kova::eOk);
    EXPECT_TRUE(scales->locked());
    EXPECT_EQ(scales->lockContext(KoDbAnnotationScale(L"1:50", 1, 50)), Kova::eInvalidContext);
    // The drawing's current scale may change meanwhile; the lock holds.
    KoDbAnnotationScale fifty(L"1:50", 1, 50);
    ASSERT_EQ(db->setCannoscale(&fifty), Kova::eOk);
    cur.reset(scales->currentContext());
    EXPECT_EQ(nameOf(cur.get()), L"1:20");
    ASSERT_EQ(scales->unlockContext(), Kova::eOk);
    cur.reset(scales->currentContext());
    // Once unlocked, the collection follows the drawing again and shows the 1:50 that was set
    // during the lock.
    EXPECT_EQ(nameOf(cur.get()), L"1:50");
}

TEST_F(DbCore, LayoutsNameTheCurrentSpace)
{
    KoDbLayoutManager* lm = kodbLayoutManager();
    EXPECT_EQ(lm->layoutNames(), (std::vector<std::wstring>{L"Model", L"Layout1"}));
    EXPECT_EQ(db->currentSpaceId(), db->modelSpaceId());
    // Layout names ignore case. Choosing a paper layout also turns tilemode off and moves the
    // current space, and the active layout is reported in its stored spelling, "Layout1".
    ASSERT_EQ(lm->setCurrentLayout(L"layout1"), Kova::eOk);
    EXPECT_FALSE(db->tilemode());
    EXPECT_EQ(db->currentSpaceId(), db->paperSpaceId());
    EXPECT_EQ(lm->findActiveLayout(true), L"Layout1");

    KoDbObjectId layout, block;
    ASSERT_EQ(lm->createLayout(L"Sheet 2", layout, block), Kova::eOk);
    KoDbObjectId again, againBlock;
    EXPECT_EQ(lm->createLayout(L"SHEET 2", again, againBlock), Kova::eDuplicateKey);
    ASSERT_EQ(lm->setCurrentLayout(L"Sheet 2"), Kova::eOk);
    EXPECT_EQ(lm->getActiveLayoutBTRId(), block);
    {
        KoDbObjectPointer<KoDbBlockTableRecord> btr(block, KoDb::kForRead);
        EXPECT_TRUE(btr->isLayout());
        EXPECT_EQ(btr->getLayoutId(), layout);
        // The block has a name of its own, not that of the layout, so renaming the layout below
        // does not go through it.
        EXPECT_EQ(btr->name(), L"*Paper_Space0");
    }
    {
        KoDbObjectPointer<KoDbLayout> l(layout, KoDb::kForWrite);
        ASSERT_EQ(l->setLayoutName(L"Sections"), Kova::eOk);
    }
    // The new name holds once the layout is closed, and the old one is no longer found.
    EXPECT_TRUE(lm->layoutExists(L"sections"));
    EXPECT_FALSE(lm->layoutExists(L"Sheet 2"));
    ASSERT_EQ(lm->setCurrentLayout(L"Model"), Kova::eOk);
    EXPECT_TRUE(db->tilemode());
    EXPECT_EQ(lm->setCurrentLayout(L"Nowhere"), Kova::eKeyNotFound);
}

} // namespace

// A scale reactor removed (and freed) by another while a change is told is not told it; one that
// removes itself has heard it.
TEST_F(DbCore, AScaleReactorRemovedWhileAChangeIsToldIsNotToldIt)
{
    struct Leaver : ScaleWatcher {
        std::function<void()> leave;
        void annotationScaleChanged(const KoDbDatabase* d, const KoDbViewport* vp, const KoDbAnnotationScale* s,
                                    bool b) override
        {
            // Noted before `leave` runs, so a reactor that removes itself has already heard the
            // change.
            ScaleWatcher::annotationScaleChanged(d, vp, s, b);
            // The exchange empties `leave` first, so it runs for one change only, and keeps the
            // callable in a local variable while it runs.
            if (auto run = std::exchange(leave, nullptr))
                run();
        }
    };
    KoDbAnnotationScale fifty(L"1:50", 1, 50);
    for (const bool itself : {false, true}) {
        auto first = std::make_unique<Leaver>();
        auto second = std::make_unique<Leaver>();
        ASSERT_TRUE(kodbAddAnnotationScaleReactor(first.get()));
        ASSERT_TRUE(kodbAddAnnotationScaleReactor(second.get()));
        // Points into `second`, so it may be followed only until second.reset(); the copy in
        // `secondHeard` is what the check afterwards reads.
        std::vector<std::wstring>* secondSeen = &second->seen;
        std::vector<std::wstring> secondHeard;
        first->leave = [&] {
            if (itself) {
                EXPECT_TRUE(kodbRemoveAnnotationScaleReactor(first.get()));
            } else {
                EXPECT_TRUE(kodbRemoveAnnotationScaleReactor(second.get()));
                secondHeard = *secondSeen;
                second.reset(); // told after this, it would be a freed one
            }
        };
        ASSERT_EQ(db->setCannoscale(&fifty), Kova::eOk);
        EXPECT_EQ(first->seen, std::vector<std::wstring>{L"1:50"}) << "itself " << itself;
        if (itself) {
            EXPECT_EQ(second->seen, std::vector<std::wstring>{L"1:50"});
        } else {
            EXPECT_TRUE(secondHeard.empty());
        }
        // The result is not checked, because `first` has already removed itself on the second
        // pass. Both must be off the list before the unique_ptrs free them at the end of the pass.
        kodbRemoveAnnotationScaleReactor(first.get());
        if (second)
            kodbRemoveAnnotationScaleReactor(second.get());
        // Back to 1:1, so that 1:50 is a change again on the next pass.
        KoDbAnnotationScale one(L"1:1", 1, 1);
        ASSERT_EQ(db->setCannoscale(&one), Kova::eOk);
    }
}
