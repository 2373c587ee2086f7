#include "Cmd/OxaUiCmdMenuImages.h"

#include "win/KoWinMenu.h"

OxaUiCmdMenuImages::~OxaUiCmdMenuImages() { clear(); }

bool OxaUiCmdMenuImages::addImage(unsigned int id, void* icon, bool destroySource)
{
    void* img = makeImage(icon);
    if (!img)
        return false;
    if (!m_images.emplace(id, img).second) {
        destroyImage(img);
        return false;
    }
    if (destroySource)
        DestroyIcon(static_cast<HICON>(icon));
    return true;
}

void* OxaUiCmdMenuImages::makeImage(void* icon)
{
    if (!icon)
        return nullptr;
    // The image list round trip checks that the icon is one the layer knows; the menus of
    // this platform draw no item images, so nothing is kept.
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    if (!list)
        return nullptr;
    if (ImageList_AddIcon(list, static_cast<HICON>(icon)) == 0) {
        if (HICON extracted = ImageList_GetIcon(list, 0, ILD_NORMAL))
            DestroyIcon(extracted);
    }
    ImageList_Destroy(list);
    return nullptr;
}

void* OxaUiCmdMenuImages::cloneImage(void*) { return nullptr; }

bool OxaUiCmdMenuImages::destroyImage(void* image)
{
    if (!image)
        return false;
    DestroyIcon(static_cast<HICON>(image));
    return true;
}

void* OxaUiCmdMenuImages::image(unsigned int id) const
{
    auto it = m_images.find(id);
    return it == m_images.end() ? nullptr : it->second;
}

bool OxaUiCmdMenuImages::removeImage(unsigned int id, bool destroy)
{
    auto it = m_images.find(id);
    if (it == m_images.end())
        return false;
    if (destroy)
        destroyImage(it->second);
    m_images.erase(it);
    return true;
}

void OxaUiCmdMenuImages::clear()
{
    for (auto& [id, img] : m_images)
        destroyImage(img);
    m_images.clear();
}

void OxaUiCmdMenuImages::append(OxaUiCmdMenuImages& other)
{
    if (&other == this)
        return;
    for (auto& [id, img] : other.m_images) {
        if (!m_images.emplace(id, img).second)
            destroyImage(img);
    }
    other.m_images.clear();
}
