// The screen extent of a dynamic dimension's text, for placing it beside what it labels.
#pragma once

#include "ge/KoGePoint3d.h"
#include "win/CWnd.h"

class KoDbDimension;

// The pixel rectangle (device coordinates of the current view) that text, and secondText under
// it when given, take on dim when their centre stands at position. Dynamic-dimension texts are
// drawn at a fixed screen size, so the extent follows the number of characters. false for a
// missing dimension or an empty text.
bool koedDynDimTextData(const KoDbDimension* dim, const KoGePoint3d& position, const wchar_t* text,
                        const wchar_t* secondText, bool unused, RECT& rect);

namespace kohost {
// The fixed cell of one character of a dynamic-dimension text, in pixels.
constexpr int kDynDimCharWidth = 7;
constexpr int kDynDimLineHeight = 13;
} // namespace kohost
