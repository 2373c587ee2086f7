// What the helper files share: the resource module of the module's messages, the 16-bit range
// that integer host values travel in, and typed host values for one call.
#pragma once

#include "KoResbuf.h"
#include "ge/KoGePoint2d.h"
#include "ge/KoGePoint3d.h"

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

// One typed value on the stack, for a host call that copies what it keeps. A string value
// points at the caller's text.
inline resbuf hostValue(double value)
{
    resbuf rb{};
    rb.restype = KoRt::kReal;
    rb.resval.rreal = value;
    return rb;
}

inline resbuf hostValue(short value)
{
    resbuf rb{};
    rb.restype = KoRt::kShort;
    rb.resval.rint = value;
    return rb;
}

inline resbuf hostValue(const wchar_t* value)
{
    resbuf rb{};
    rb.restype = KoRt::kStr;
    rb.resval.rstring = const_cast<wchar_t*>(value ? value : L"");
    return rb;
}

// A 2d point goes with a third coordinate of 0.
inline resbuf hostValue(const KoGePoint2d& value)
{
    resbuf rb{};
    rb.restype = KoRt::kPoint;
    rb.resval.rpoint[0] = value.x;
    rb.resval.rpoint[1] = value.y;
    rb.resval.rpoint[2] = 0.0;
    return rb;
}

inline resbuf hostValue(const KoGePoint3d& value)
{
    resbuf rb{};
    rb.restype = KoRt::kPoint3d;
    rb.resval.rpoint[0] = value.x;
    rb.resval.rpoint[1] = value.y;
    rb.resval.rpoint[2] = value.z;
    return rb;
}

template <class T>
void deleteAndClear(T*& p)
{
    delete p;
    p = nullptr;
}

} // namespace Oxau
