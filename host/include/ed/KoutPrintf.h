// Printing on the command line with the host's printf: in a wide format "%s" and "%c"
// take wide strings and characters ("%hs" a narrow one), the rest as C's printf.
#pragma once

#include "KoFormat.h"

// Prints the formatted text; returns the number of characters printed, or -1 for a
// null or malformed format (nothing is printed then).
int koutPrintf(const wchar_t* format, ...);

