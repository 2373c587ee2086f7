// The images command objects hand over for the items of a context menu while it is built,
// by item identifier. The set owns its images. Menu images are not made on this platform,
// so a set stays empty unless a platform one day makes them.
#pragma once

#include "App/OxaCoreExport.h"

#include <map>

class OXACORE_EXPORT OxaUiCmdMenuImages {
public:
    OxaUiCmdMenuImages() = default;
    ~OxaUiCmdMenuImages();
    OxaUiCmdMenuImages(const OxaUiCmdMenuImages&) = delete;
    OxaUiCmdMenuImages& operator=(const OxaUiCmdMenuImages&) = delete;

    // False when no image can be made from the icon or the identifier has one already;
    // the source icon is destroyed only when the image was stored.
    bool addImage(unsigned int id, void* icon, bool destroySource);
    void* makeImage(void* icon);
    void* cloneImage(void* image);
    bool destroyImage(void* image);
    void* image(unsigned int id) const;
    bool removeImage(unsigned int id, bool destroy);
    void clear();
    // Moves every entry of other into this set; a repeated identifier keeps this set's image.
    void append(OxaUiCmdMenuImages& other);
    int count() const { return static_cast<int>(m_images.size()); }

private:
    std::map<unsigned int, void*> m_images;
};
