// The product's shared icons. This platform ships no icon resources: every icon is absent.
#pragma once

#include "App/OxaCoreExport.h"
#include "win/KoWinTypes.h"

class OXACORE_EXPORT OxaCommonImages {
public:
    OxaCommonImages();
    ~OxaCommonImages();

    HICON image(int iconIndex, int width, int height) const;
};
