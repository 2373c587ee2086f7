/*
 * Computes the device rectangle, centred on a world position, that one or two lines of dynamic
 * dimension text take up.
 */
#include "ed/jig/KoEdDynDimText.h"

#include "KoNumeric.h"
#include "ed/jig/KoEdView.h"
#include "ge/KoGeMatrix3d.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

// The first text is required: if it is null or empty the result is false, even with a second text.
// rect is written only on success.
bool koedDynDimTextData(const KoDbDimension* dim, const KoGePoint3d& position, const wchar_t* text,
                        const wchar_t* secondText, bool, RECT& rect)
{
    const std::size_t first = text ? std::wcslen(text) : 0;
    if (!dim || first == 0)
        return false;
    const std::size_t second = secondText ? std::wcslen(secondText) : 0;
    // The longer line sets the width: texts of 5 and 8 characters give 8 character widths and two
    // line heights, half of each on either side of the centre.
    const double width = static_cast<double>(std::max(first, second)) * kohost::kDynDimCharWidth;
    const double height = (second ? 2.0 : 1.0) * kohost::kDynDimLineHeight;
    const KoGePoint3d centre = kohost::currentView().worldToDevice() * position;
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y))
        return false;
    // A text far off the device stays off it, at the edge of what a rectangle counts.
    rect.left = kohost::saturatingCast<LONG>(std::round(centre.x - width / 2.0));
    rect.right = kohost::saturatingCast<LONG>(std::round(centre.x + width / 2.0));
    rect.top = kohost::saturatingCast<LONG>(std::round(centre.y - height / 2.0));
    rect.bottom = kohost::saturatingCast<LONG>(std::round(centre.y + height / 2.0));
    return true;
}
