// Lengths and angles as the command line shows and reads them, in the drawing's units.
// Linear units: 1 scientific, 2 decimal, 3 engineering (feet and decimal inches),
// 4 architectural (feet and fractional inches), 5 fractional. Angular units: 0 decimal
// degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians, 4 surveyor's bearings.
// A unit or precision of -1 means the drawing's (LUNITS/LUPREC, AUNITS/AUPREC).
// Angles are radians measured counter-clockwise from east; the non-raw forms express
// them from ANGBASE in the direction ANGDIR gives (0 counter-clockwise, 1 clockwise).
#pragma once

#include <cstddef>
#include <string>

// 5100, or -5001 for a bad unit or a buffer too small (then the buffer holds "").
int kodbRToS(double val, int unit, int prec, wchar_t* str, size_t bufLen = 512);
int kodbAngToS(double val, int unit, int prec, wchar_t* str, size_t bufLen = 512);
int kodbRawAngToS(double val, int unit, int prec, wchar_t* str, size_t bufLen = 512);
// 5100 with the value, or -5001 when the text is not a length (angle) in any form.
int kodbDisToF(const wchar_t* str, int unit, double* v);
int kodbAngToF(const wchar_t* str, int unit, double* v);
int kodbRawAngToF(const wchar_t* str, int unit, double* v);

namespace kohost {

// The pure forms, with units and precisions already resolved.
std::wstring formatDistance(double val, int unit, int prec);
std::wstring formatRawAngle(double rad, int unit, int prec);
// Plain and scientific numbers, fractions ("3/4", "1 1/2"), feet and inches
// ("1'-3 1/2\"", "2'", "3\"") in every unit. Surrounding blanks are ignored.
bool parseDistance(std::wstring_view text, double& v);
// A bare number is read in the given angular unit; suffixes d ' " (degrees, minutes,
// seconds), g (grads) and r (radians), and bearings "N45d30'E" are read in any unit.
bool parseRawAngle(std::wstring_view text, int unit, double& rad);
// Plain numbers only: digits with an optional sign, point and exponent.
bool parseNumber(std::wstring_view text, double& v);

// Angle conversions between raw angles and angles from ANGBASE/ANGDIR.
double angleFromBase(double raw);  // raw -> as the user reads it
double angleToRaw(double fromBase); // as the user types it -> raw
double normalizeAngle(double rad);  // into [0, 2pi)

} // namespace kohost
