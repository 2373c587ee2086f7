// The arrays of geometric values.
#pragma once

#include "ge/KoArray.h"
#include "ge/KoGePoint2d.h"
#include "ge/KoGePoint3d.h"

class KoGeCurve3d;
class KoGeCurve2d;

using KoGeDoubleArray = KoArray<double>;
using KoGeIntArray = KoArray<int>;
using KoGePoint2dArray = KoArray<KoGePoint2d>;
using KoGeVector2dArray = KoArray<KoGeVector2d>;
using KoGePoint3dArray = KoArray<KoGePoint3d>;
using KoGeVector3dArray = KoArray<KoGeVector3d>;
using KoGeVoidPointerArray = KoArray<void*>;
