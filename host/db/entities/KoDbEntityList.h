// The lines an entity's list() prints on the command line.
#pragma once

#include "ge/KoGePoint3d.h"

namespace kohost::ent {

// printf-style, wide format; user text goes in as an argument.
void listf(const wchar_t* fmt, ...);
// "   <label> X=... Y=... Z=..."
void listPoint(const wchar_t* label, const KoGePoint3d& p);

} // namespace kohost::ent
