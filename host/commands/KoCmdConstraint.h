// The constraint commands: geometric constraints ("gcHorizontal" ... "gcFix", or
// "GeomConstraint" asking which), dimensional ones ("dcLinear" ... "dcDiameter", or
// "DimConstraint") and "AutoConstrain". Each pick is a nested pick of a part of an object; the
// constraint goes into the constraint group of the current space's XY plane.
#pragma once

namespace kohost {
// Adds the commands to the stack under the host's group.
void registerConstraintCommands();
// The text of the host's string 240: the keywords of the coincident pick.
inline constexpr const wchar_t* kCoincidentKeywords = L"Object Autoconstrain _ Object Autoconstrain";
} // namespace kohost
