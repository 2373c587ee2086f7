// Geometry: points, vectors, matrices, planes, curves and tolerances.
#pragma once

#include "ge/KoArray.h"
#include "ge/KoGe.h"
#include "ge/KoGeArrays.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGeCurve3d.h"
#include "ge/KoGeEntity3d.h"
#include "ge/KoGeInterval.h"
#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePlane.h"
#include "ge/KoGePoint2d.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeScale3d.h"
#include "ge/KoGeTol.h"
#include "ge/KoGeVector2d.h"
#include "ge/KoGeVector3d.h"
