// While it lives, its bitmap is the badge the host shows beside the cursor; destroying it puts
// back the badge that was shown before.
#pragma once

#include "App/OxaCoreExport.h"

class CBitmap;
class CObject;

class OXACORE_EXPORT OxaSupplementCursorBitmap {
public:
    // A null bitmap installs nothing. The bitmap must outlive this object.
    explicit OxaSupplementCursorBitmap(CBitmap* bitmap);
    ~OxaSupplementCursorBitmap();
    OxaSupplementCursorBitmap(const OxaSupplementCursorBitmap&) = delete;
    OxaSupplementCursorBitmap& operator=(const OxaSupplementCursorBitmap&) = delete;

    // Whether the host accepted the bitmap.
    bool isInstalled() const { return m_installed; }

private:
    bool m_installed = false;
    CObject* m_owned = nullptr;
    CBitmap* m_previous = nullptr;
};
