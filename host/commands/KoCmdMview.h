#pragma once

namespace kohost {
void cmdLayout();
void cmdMview();
// PLACEVIEW: a floating viewport of the model seen from a side (Plan, Front, Back, Left, Right)
// at a scale, as large as what it shows.
void cmdPlaceview();
} // namespace kohost
