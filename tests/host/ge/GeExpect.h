// Point comparisons for geometry tests, with the coordinates in the message.
#pragma once

#include "koge.h"

#include <gtest/gtest.h>

// Passes when the straight-line distance is at most tol. A NaN coordinate makes the distance NaN
// and the comparison false, so such a point fails. Both points go into the failure result, which
// EXPECT_TRUE prints.
inline testing::AssertionResult samePoint(const KoGePoint3d& got, const KoGePoint3d& want, double tol = 1e-9)
{
    if (got.distanceTo(want) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want ("
                                       << want.x << ", " << want.y << ", " << want.z << ")";
}

inline testing::AssertionResult samePoint(const KoGePoint2d& got, const KoGePoint2d& want, double tol = 1e-9)
{
    if (got.distanceTo(want) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "got (" << got.x << ", " << got.y << "), want (" << want.x << ", " << want.y << ")";
}
