#pragma once

namespace kohost {
// UCS: World, Origin, 3point, OBject, Previous, View.
void cmdUcs();
// 3DORBIT and its kin: the current view turned by typed angles or cursor drags, set when the
// orbit ends.
void cmdOrbit();
// 3DZOOM: the view enlarged or reduced by typed factors or ~move drags.
void cmd3dZoom();
// NAVSWHEEL: the wheel's Orbit, Zoom and Pan tools in turn until it is closed.
void cmdNavSWheel();
} // namespace kohost
