/*
 * Exercises a ring of cursor badges, loaded from bitmap resources, and the key handler that steps
 * through it. The fixture registers three small bitmaps with the host, chains are built from their
 * ids, and the tests ask the host which bitmap it shows after a step. The host's supplemental
 * cursor is shared state that holds a bare bitmap pointer, so a test that puts a bitmap of its own
 * there has to take it off again before that bitmap is destroyed.
 */
#include "Utils/OxaCursorSwitch.h"
#include "Utils/OxaSupplementCursorBitmapChain.h"
#include "UtilsFixture.h"
#include "ed/KoEdCursor.h"
#include "win/CBitmap.h"

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace {

// Four values for a 2 by 2 bitmap. The same array is passed again when the resource is
// unregistered, so it has to stay alive between the two calls.
const std::uint32_t kPixels[4] = {1, 2, 3, 4};
constexpr UINT kFirstId = 47001;

class BadgeTest : public UtilsSession {
protected:
    void SetUp() override
    {
        UtilsSession::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be asked for here before the host is used.
        if (HasFatalFailure())
            return;
        for (UINT id = kFirstId; id < kFirstId + 3; ++id)
            kohost::registerBitmapResource(id, 2, 2, kPixels);
    }
    void TearDown() override
    {
        // The resources go before the session that holds them, the reverse of SetUp.
        for (UINT id = kFirstId; id < kFirstId + 3; ++id)
            kohost::unregisterBitmapResource(id, kPixels);
        UtilsSession::TearDown();
    }

    static std::unique_ptr<OxaSupplementCursorBitmapChain> chainOf(std::initializer_list<std::uint32_t> ids)
    {
        KoArray<std::uint32_t> list;
        for (std::uint32_t id : ids)
            list.append(id);
        return std::make_unique<OxaSupplementCursorBitmapChain>(list, OxaRmCString(L"OxaCore70"));
    }
};

// The index of the badge the host shows, -1 for another bitmap or none.
int shown(const OxaSupplementCursorBitmapChain& chain)
{
    // Bitmaps are compared by address, so a second bitmap loaded from the same resource does not
    // count as a badge of the chain.
    for (int i = 0; i < chain.count(); ++i)
        if (koedGetSupplementalCursorBitmap() == chain.bitmapAt(i))
            return i;
    return -1;
}

TEST_F(BadgeTest, NextAndPreviousGoRoundTheRing)
{
    auto chain = chainOf({kFirstId, kFirstId + 1, kFirstId + 2});
    EXPECT_EQ(shown(*chain), -1) << "nothing until asked";
    // Three badges and four steps: the last one wraps from index 2 back to 0.
    for (int expected : {0, 1, 2, 0}) {
        EXPECT_TRUE(chain->setNext());
        EXPECT_EQ(shown(*chain), expected);
    }
    EXPECT_TRUE(chain->setPrevious());
    EXPECT_EQ(shown(*chain), 2);
    // The second chain is declared later and so is destroyed first, while the first chain and its
    // bitmaps still exist.
    auto fresh = chainOf({kFirstId, kFirstId + 1, kFirstId + 2});
    fresh->setPrevious();
    EXPECT_EQ(shown(*fresh), 2) << "a fresh chain steps back to its last badge";
}

TEST_F(BadgeTest, ByIndexRefusesPastTheEndAndKeepsTheBadgeShown)
{
    auto chain = chainOf({kFirstId, kFirstId + 1, kFirstId + 2});
    // With three badges the last index is 2, so 3 is the first one refused. The current index
    // stays at -1, meaning no badge chosen yet.
    EXPECT_FALSE(chain->setbyIndex(3));
    EXPECT_EQ(chain->currentIndex(), -1);
    EXPECT_TRUE(chain->setbyIndex(1));
    // It is loaded from the same resource as badge 0 but is a separate object, so the host's
    // pointer tells them apart.
    CBitmap other;
    ASSERT_TRUE(other.LoadBitmap(kFirstId));
    // Something else took the cursor: asking for the badge already shown replaces nothing.
    koedSetSupplementalCursorBitmap(&other);
    EXPECT_TRUE(chain->setbyIndex(1));
    EXPECT_EQ(koedGetSupplementalCursorBitmap(), &other);
    // This local bitmap is destroyed before the chain, so the cursor must be moved off it first.
    koedSetSupplementalCursorBitmap(chain->bitmapAt(1));
}

TEST_F(BadgeTest, ASingleBadgeIsShownOnce)
{
    // Declared outside the inner block so that it is still alive when the chain's destructor hands
    // the cursor back to it.
    CBitmap before;
    ASSERT_TRUE(before.LoadBitmap(kFirstId + 2));
    koedSetSupplementalCursorBitmap(&before);
    {
        auto chain = chainOf({kFirstId});
        chain->setNext();
        EXPECT_EQ(shown(*chain), 0);
        koedSetSupplementalCursorBitmap(nullptr); // would come back if it were shown again
        chain->setNext();
        chain->setPrevious();
        EXPECT_EQ(koedGetSupplementalCursorBitmap(), nullptr);
        // The chain's own badge is put back so that the chain ends with its badge on the cursor.
        koedSetSupplementalCursorBitmap(chain->bitmapAt(0));
    }
    EXPECT_EQ(koedGetSupplementalCursorBitmap(), &before) << "the badge shown before the chain returns";
    koedSetSupplementalCursorBitmap(nullptr);
}

TEST_F(BadgeTest, OnlyLoadedBitmapsCountAndNoneIsAnError)
{
    // Id 1 is not registered and gets dropped, so the ids behind it move up: index 1 is kFirstId,
    // not the missing one.
    auto chain = chainOf({kFirstId + 2, 1, kFirstId});
    EXPECT_EQ(chain->count(), 2);
    chain->setNext();
    EXPECT_EQ(shown(*chain), 0);
    BITMAP info{};
    ASSERT_NE(chain->bitmapAt(1)->GetBitmap(&info), 0);
    EXPECT_EQ(chain->bitmapAt(2), nullptr);
    // A chain left with no bitmap at all is refused in the constructor, so a chain that exists has
    // at least one badge.
    EXPECT_THROW(chainOf({1, 2}), std::runtime_error);
}

TEST_F(BadgeTest, TheSwitchStepsOnReleaseOfItsKeyOnly)
{
    auto chain = chainOf({kFirstId, kFirstId + 1});
    OxaCursorSwitch sw;
    // The chain stays owned by the unique_ptr, and the switch, declared after it, is destroyed
    // first.
    sw.m_chain = chain.get();
    sw.m_key = VK_TAB;
    OxaWinMessageHandler& handler = sw;
    MSG msg;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    handler.message(&msg);
    EXPECT_EQ(chain->currentIndex(), -1) << "a key press";
    msg.message = WM_KEYUP;
    msg.wParam = VK_SHIFT;
    handler.message(&msg);
    EXPECT_EQ(chain->currentIndex(), -1) << "another key";
    msg.wParam = VK_TAB;
    // Two releases take the index from -1 to 0 and then to 1.
    handler.message(&msg);
    handler.message(&msg);
    EXPECT_EQ(chain->currentIndex(), 1);
    EXPECT_EQ(shown(*chain), 1);
    // A null message must be tolerated; returning from the call is all that is checked.
    handler.message(nullptr);
}

} // namespace
