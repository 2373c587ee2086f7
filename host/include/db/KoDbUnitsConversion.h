// Conversion between the drawing units of INSUNITS.
#pragma once

#include "KoStatus.h"

// The factor that turns a length in units "from" into units "to" (INSUNITS codes 0..24). Unitless (0)
// on either side converts 1:1. 133 for a code out of range.
Kova::ErrorStatus kodbGetUnitsConversion(int from, int to, double& factor);
