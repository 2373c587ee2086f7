/*
 * Keeps a process-wide table of 32-bit images by resource identifier and builds in-memory bitmaps
 * from them. Registration stores only the pointer, so the pixels must stay valid until they are
 * unregistered. LoadBitmap copies them through CreateBitmap, after which the bitmap no longer
 * depends on the table.
 */
#include "win/CBitmap.h"

#include <cstring>
#include <vector>

namespace {

struct BitmapResource {
    UINT id;
    int width;
    int height;
    const std::uint32_t* pixels;
};

// Newest last, so that the latest registration of an identifier wins.
std::vector<BitmapResource>& resources()
{
    static std::vector<BitmapResource> table;
    return table;
}

} // namespace

void kohost::registerBitmapResource(UINT resourceId, int width, int height, const std::uint32_t* pixels)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    resources().push_back({resourceId, width, height, pixels});
}

// Matching the pointer as well removes just that registration, so an earlier one under the same
// identifier comes back into force.
void kohost::unregisterBitmapResource(UINT resourceId, const std::uint32_t* pixels)
{
    auto& table = resources();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it->id == resourceId && it->pixels == pixels) {
            table.erase(it);
            return;
        }
    }
}

BOOL CBitmap::LoadBitmap(UINT resourceId)
{
    const auto& table = resources();
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (it->id == resourceId) {
            // CreateBitmap refuses an object that still holds a bitmap, so the old one goes first.
            // An unknown identifier never gets here and leaves it in place.
            DeleteObject();
            return CreateBitmap(it->width, it->height, 1, 32, it->pixels);
        }
    }
    return FALSE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (m_hObject || width <= 0 || height <= 0 || width > 32768 || height > 32768 || planes != 1 ||
        bitsPerPixel != 32)
        return FALSE;
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    if (bits)
        std::memcpy(m_pixels.data(), bits, m_pixels.size() * 4);
    // The pixel block's address is unique while the bitmap lives: it serves as the handle.
    m_hObject = reinterpret_cast<HBITMAP>(m_pixels.data());
    return TRUE;
}

// The pixel pointer handed out leads into m_pixels and holds only until DeleteObject. A width of
// 10 gives rows of 40 bytes.
int CBitmap::GetBitmap(BITMAP* info) const
{
    if (!info || !m_hObject)
        return 0;
    *info = BITMAP{0, m_width, m_height, m_width * 4, 1, 32, const_cast<std::uint32_t*>(m_pixels.data())};
    return sizeof(BITMAP);
}

BOOL CBitmap::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    m_hObject = nullptr;
    m_pixels.clear();
    m_width = m_height = 0;
    return TRUE;
}
