// The cursor-badge installer: what the host shows while it lives and after.
#include "GripSession.h"

#include "Grips/OxaSupplementCursorBitmap.h"
#include "win/CBitmap.h"

namespace {

using CursorBadge = GripSession;

TEST_F(CursorBadge, InstallersRestoreTheBadgeShownBefore)
{
    CBitmap first, second, empty;
    ASSERT_TRUE(first.CreateBitmap(2, 2, 1, 32, nullptr));
    ASSERT_TRUE(second.CreateBitmap(3, 3, 1, 32, nullptr));
    {
        OxaSupplementCursorBitmap outer(&first);
        EXPECT_TRUE(outer.isInstalled());
        {
            OxaSupplementCursorBitmap inner(&second);
            EXPECT_EQ(badge(), &second);
        }
        EXPECT_EQ(badge(), &first);
        {
            // The host refuses a bitmap without pixels: nothing is shown while it lives, and
            // the earlier badge comes back after.
            OxaSupplementCursorBitmap refused(&empty);
            EXPECT_FALSE(refused.isInstalled());
            EXPECT_EQ(badge(), nullptr);
        }
        EXPECT_EQ(badge(), &first);
        {
            OxaSupplementCursorBitmap none(nullptr);
            EXPECT_FALSE(none.isInstalled());
            EXPECT_EQ(badge(), &first) << "a null bitmap installs nothing";
        }
        EXPECT_EQ(badge(), &first);
    }
    EXPECT_EQ(badge(), nullptr);
}

} // namespace
