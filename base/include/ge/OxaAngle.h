// The angle constants of the product's geometry.
#pragma once

#include <numbers>

namespace OxaAngle {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2;
constexpr double kTwoPi = 2 * std::numbers::pi;

} // namespace OxaAngle
