/*
 * Remembers one bitmap pointer in a host area for the cursor; the bitmap is not copied, so it must
 * outlive its use here.
 */
#include "ed/KoEdCursor.h"

#include "KoHost.h"
#include "win/CBitmap.h"

namespace {

struct CursorArea : kohost::KoHostArea {
    CBitmap* badge = nullptr;
};

CursorArea& cursor() { return kohost::KoHost::instance().area<CursorArea>(); }

} // namespace

CBitmap* koedGetSupplementalCursorBitmap() { return cursor().badge; }

bool koedSetSupplementalCursorBitmap(CBitmap* bitmap)
{
    // A bitmap without a handle is refused and the earlier one stays; null is accepted and clears
    // it.
    if (bitmap && !bitmap->GetSafeHandle())
        return false;
    cursor().badge = bitmap;
    return true;
}
