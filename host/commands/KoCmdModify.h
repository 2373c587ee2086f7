#pragma once

namespace kohost {
// STRETCH: moves what a crossing window holds, moving only the line ends inside the window.
void cmdStretch();
// BREAK: takes the part between two points out of a line.
void cmdBreak();
} // namespace kohost
