// What the helper files share: the resource module of the module's messages and the 16-bit
// range that integer host values travel in.
#pragma once

#include <climits>

namespace Oxau {

// The numbered strings of the module are registered under this name whether or not the
// application object exists yet.
inline const wchar_t* resModule()
{
    return L"OxaCore70";
}

inline bool fitsInt16(int value)
{
    return value >= SHRT_MIN && value <= SHRT_MAX;
}

} // namespace Oxau
