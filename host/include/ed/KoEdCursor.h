// The supplemental cursor bitmap: a small badge the editor shows beside the cursor (a mode or a
// limit reached). The editor does not own the bitmap; whoever installs it keeps it alive while
// it is installed and takes it off again.
#pragma once

class CBitmap;

// The badge shown now, or null.
CBitmap* koedGetSupplementalCursorBitmap();
// Installs the badge (null takes it off). A bitmap without pixels is refused (false) and the
// badge shown stays.
bool koedSetSupplementalCursorBitmap(CBitmap* bitmap);
