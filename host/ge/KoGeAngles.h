// Angle arithmetic shared by the arcs and vectors.
#pragma once

#include <cmath>
#include <numbers>

namespace kohost::ge {

constexpr double kGeTwoPi = 2.0 * std::numbers::pi;

// The angle brought into [0, 2pi).
inline double angleIn2Pi(double a)
{
    a = std::fmod(a, kGeTwoPi);
    if (a < 0.0)
        a += kGeTwoPi;
    return a >= kGeTwoPi ? 0.0 : a;
}

// The sweep from start to end, in (0, 2pi]: equal angles (or whole turns) are a full turn.
inline double sweepOf(double startAngle, double endAngle)
{
    const double sweep = angleIn2Pi(endAngle - startAngle);
    return sweep <= 1e-12 ? kGeTwoPi : sweep;
}

// The angle brought into [start, start + 2pi).
inline double intoSweep(double angle, double startAngle)
{
    return startAngle + angleIn2Pi(angle - startAngle);
}

} // namespace kohost::ge
