// Shared by the entity tests.
#pragma once

#include "ge/KoGePoint3d.h"

#include <gtest/gtest.h>

#include <string>

namespace entitytest {

constexpr double kPi = 3.14159265358979323846;

inline void expectNear(const KoGePoint3d& a, const KoGePoint3d& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A case name usable as a test name.
inline std::string underscored(const char* name)
{
    std::string n = name;
    for (char& c : n)
        if (c == ' ')
            c = '_';
    return n;
}

} // namespace entitytest
