// What the screen shows over the drawing belongs to the document it was drawn in, and
// TRANSIENTS lists it.
#include "commands_fixture.h"

#include "ap/KoApDocManager.h"
#include "ed/jig/KoGiTransientManager.h"

namespace {

// Draws one short line in colour 3 from (1,2) to (3,4), the numbers the listing is searched for.
// It is not persistent and keeps no graphics node.
class Tick : public KoGiDrawable {
public:
    bool isPersistent() const override { return false; }
    void setGsNode(KoGsNode*) override {}
    KoGsNode* gsNode() const override { return nullptr; }

protected:
    std::uint32_t subSetAttributes(KoGiDrawableTraits* traits) override
    {
        traits->setColor(3);
        return kKoGiDrawableNone;
    }
    bool subWorldDraw(KoGiWorldDraw* wd) override
    {
        const KoGePoint3d pts[2] = {{1, 2, 0}, {3, 4, 0}};
        return wd->geometry().polyline(2, pts);
    }
    void subViewportDraw(KoGiViewportDraw*) override {}
};

class ScreenTest : public CommandSession {
protected:
    // Clears the log first, so the text returned holds this one command's output and two listings
    // can be compared whole.
    std::wstring listing()
    {
        clearLog();
        run(L"TRANSIENTS");
        return log();
    }
};

TEST_F(ScreenTest, WhatIsDrawnOverADrawingStaysWithItUntilARegen)
{
    const kods_point from = {0, 0, 0}, to = {10, 0, 0};
    // The last two arguments are the colour and the highlight, which come back in the listing as
    // "colour 1 highlighted".
    ASSERT_EQ(koedGrDraw(from, to, 1, 1), KoRes::kNorm);
    // Lives on the test's stack while the manager is given its address, so it has to be erased
    // before the test returns, as the last line does.
    Tick tick;
    ASSERT_TRUE(kogiGetTransientManager()->addTransient(&tick, kKoGiDirectShortTerm, 0, KoArray<int>()));
    const std::wstring first = listing();
    EXPECT_NE(first.find(L"Viewport 2 vector colour 1 highlighted: 0.0000,0.0000,0.0000 10.0000,0.0000,0.0000"),
              std::wstring::npos)
        << first;
    EXPECT_NE(first.find(L"Viewport 2 transient 1 (short-term) colour 3 polyline: 1.0000,2.0000,0.0000 "
                         L"3.0000,4.0000,0.0000"),
              std::wstring::npos)
        << first;
    EXPECT_NE(first.find(L"2 shown over the drawing."), std::wstring::npos);

    // Another drawing shows none of it; coming back shows it again.
    KoApDocument* a = doc();
    // The new document becomes the current one, so the old one is remembered in a to switch back
    // to.
    ASSERT_EQ(kodocManager()->appContextNewDocument(L""), Kova::eOk);
    ASSERT_NE(kodocManager()->curDocument(), a);
    EXPECT_TRUE(kohost::grDrawVectors().empty());
    EXPECT_NE(listing().find(L"Nothing is shown over the drawing."), std::wstring::npos) << log();
    ASSERT_EQ(kodocManager()->setCurDocument(a), Kova::eOk);
    EXPECT_EQ(listing(), first);

    // A regeneration takes the vectors away; the transient stays until its owner erases it.
    run(L"REGEN");
    EXPECT_TRUE(kohost::grDrawVectors().empty());
    // The count falls from 2 to 1: the vector is gone and the transient is left.
    const std::wstring regenerated = listing();
    EXPECT_EQ(regenerated.find(L"vector"), std::wstring::npos) << regenerated;
    EXPECT_NE(regenerated.find(L"1 shown over the drawing."), std::wstring::npos) << regenerated;
    EXPECT_TRUE(kogiGetTransientManager()->eraseTransient(&tick, KoArray<int>()));
}

} // namespace
