// Minimal bitmaps: a width, a height and 32-bit pixels. LoadBitmap reads the bitmap resources
// that the loaded binaries registered (registerBitmapResource); an unknown identifier fails and
// leaves the object without a bitmap.
#pragma once

#include <vector>

#include "win/CObject.h"

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};

namespace kohost {
// A binary's bitmap resource, registered while the binary is loaded (its static initialisation)
// and removed when it unloads; like the binary's code it is not state of one host. The pixels
// are not copied: they must outlive the registration. A later registration of the same
// identifier hides the earlier one until it is removed.
void registerBitmapResource(UINT resourceId, int width, int height, const std::uint32_t* pixels);
void unregisterBitmapResource(UINT resourceId, const std::uint32_t* pixels);
} // namespace kohost

class CBitmap : public CObject {
public:
    CBitmap() = default;
    ~CBitmap() override { DeleteObject(); }
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    BOOL LoadBitmap(UINT resourceId);
    // A bitmap of that size, cleared to 0 or copied from bits (width*height 32-bit pixels).
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    int GetBitmap(BITMAP* info) const;
    BOOL DeleteObject();
    HBITMAP GetSafeHandle() const { return m_hObject; }
    operator HBITMAP() const { return m_hObject; }

    HBITMAP m_hObject = nullptr;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};
