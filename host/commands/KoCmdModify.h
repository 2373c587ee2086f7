#pragma once

namespace kohost {
// STRETCH: moves what a crossing window holds, moving only the line ends inside the window.
void cmdStretch();
// BREAK: takes the part between two points out of a line or an arc.
void cmdBreak();
// TRIM: cuts lines at cutting edges (lines), taking out the part picked.
void cmdTrim();
// EXTEND: lengthens the picked end of a line to the nearest boundary edge (a line) ahead of it.
void cmdExtend();
// OFFSET: copies of lines, circles and arcs at a distance, on the side picked.
void cmdOffset();
// ARRAY: copies of the selection in rows and columns, or around a centre.
void cmdArray();
} // namespace kohost
