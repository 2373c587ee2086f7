// Linear and aligned dimensions: DIMLINEAR measures horizontally or vertically, DIMALIGNED
// along the two points. Each takes two points, or (on an empty answer) a curve picked through
// the block references that hold it, then the place of the dimension line.
#pragma once

namespace kohost {
void cmdDimLinear();
void cmdDimAligned();
} // namespace kohost
