#include "win/KoWinMenu.h"

#include <cstring>
#include <map>
#include <vector>

#include "KoHost.h"

namespace {

struct Icon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct ImageList {
    int cx = 0;
    int cy = 0;
    std::vector<Icon> images;
};

struct KoWinImageArea : kohost::KoHostArea {
    std::map<HICON, Icon> icons;
    std::map<HIMAGELIST, ImageList> lists;
    std::uintptr_t next = 0x30000;

    template <class H>
    H newHandle()
    {
        H h = reinterpret_cast<H>(next);
        next += 8;
        return h;
    }
    HICON add(Icon icon)
    {
        HICON h = newHandle<HICON>();
        icons[h] = std::move(icon);
        return h;
    }
};

KoWinImageArea& images() { return kohost::KoHost::instance().area<KoWinImageArea>(); }

} // namespace

HICON CreateIcon(HINSTANCE, int width, int height, BYTE planes, BYTE bitsPerPixel, const BYTE*, const BYTE* xorBits)
{
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024 || planes != 1 || bitsPerPixel != 32)
        return nullptr;
    Icon icon{width, height, std::vector<std::uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height))};
    if (xorBits)
        std::memcpy(icon.pixels.data(), xorBits, icon.pixels.size() * 4);
    return images().add(std::move(icon));
}

HICON CopyIcon(HICON icon)
{
    auto& a = images();
    auto it = a.icons.find(icon);
    return it == a.icons.end() ? nullptr : a.add(it->second);
}

BOOL DestroyIcon(HICON icon) { return images().icons.erase(icon) ? TRUE : FALSE; }

bool kohost::iconSize(HICON icon, int& width, int& height)
{
    auto& a = images();
    auto it = a.icons.find(icon);
    if (it == a.icons.end())
        return false;
    width = it->second.width;
    height = it->second.height;
    return true;
}

HIMAGELIST ImageList_Create(int cx, int cy, UINT, int, int)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    auto& a = images();
    HIMAGELIST h = a.newHandle<HIMAGELIST>();
    a.lists[h] = ImageList{cx, cy, {}};
    return h;
}

BOOL ImageList_Destroy(HIMAGELIST list) { return images().lists.erase(list) ? TRUE : FALSE; }

int ImageList_GetImageCount(HIMAGELIST list)
{
    auto& a = images();
    auto it = a.lists.find(list);
    return it == a.lists.end() ? 0 : static_cast<int>(it->second.images.size());
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon)
{
    auto& a = images();
    auto l = a.lists.find(list);
    auto i = a.icons.find(icon);
    if (l == a.lists.end() || i == a.icons.end())
        return -1;
    auto& imgs = l->second.images;
    if (index == -1) {
        imgs.push_back(i->second);
        return static_cast<int>(imgs.size()) - 1;
    }
    if (index < 0 || static_cast<size_t>(index) >= imgs.size())
        return -1;
    imgs[static_cast<size_t>(index)] = i->second;
    return index;
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT)
{
    auto& a = images();
    auto l = a.lists.find(list);
    if (l == a.lists.end() || index < 0 || static_cast<size_t>(index) >= l->second.images.size())
        return nullptr;
    return a.add(l->second.images[static_cast<size_t>(index)]);
}
