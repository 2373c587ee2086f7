/*
 * Yields a null handle for whatever icon index and size is asked.
 */
#include "osx/OxaCommonImages.h"

OxaCommonImages::OxaCommonImages() = default;
OxaCommonImages::~OxaCommonImages() = default;

HICON OxaCommonImages::image(int, int, int) const
{
    return nullptr;
}
