/*
 * Tests block definitions for annotativeness and adjusts text angles, in radians, to a chosen
 * reading rule.
 */
#include "OxaAnnotationUtil.h"

#include "db/KoDbAnnotative.h"
#include "db/KoDbBlockTable.h"

#include <cmath>
#include <numbers>

bool OxaAnnotationUtil::isBlockDefAnnotative(const KoDbBlockTableRecord* block)
{
    return block && kodbIsAnnotative(block);
}

double OxaAnnotationUtil::adjustAngle(double angle, OxaAttributeTextAngle::Type type)
{
    constexpr double kTurn = 2 * std::numbers::pi;
    switch (type) {
    case OxaAttributeTextAngle::kHorizontal:
        return 0.0;
    case OxaAttributeTextAngle::kReadable: {
        // fmod keeps the sign, so a negative angle is lifted by a full turn. In degrees, -100
        // becomes 260 and then 80, while 90 stays 90.
        double a = std::fmod(angle, kTurn);
        if (a < 0)
            a += kTurn;
        // Text that would read from right to left is turned half a turn.
        const double tol = 1e-10;
        if (a > std::numbers::pi / 2 + tol && a <= 3 * std::numbers::pi / 2 + tol)
            a -= std::numbers::pi;
        return a;
    }
    default:
        return angle;
    }
}
