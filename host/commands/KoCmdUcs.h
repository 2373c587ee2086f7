#pragma once

namespace kohost {
// UCS: World, Origin, 3point, OBject, Previous, View.
void cmdUcs();
// 3DORBIT and its kin: the current view turned by typed angles or cursor drags, set when the
// orbit ends.
void cmdOrbit();
} // namespace kohost
