// Splines and helices: known by kind, so that kind tests and class walks see them. The
// host builds no geometry of its own for them.
#pragma once

#include "db/entities/KoDbCurve.h"

class KoDbSpline : public KoDbCurve {
public:
    KORX_DECLARE(KoDbSpline);

protected:
    KoDbSpline() = default;
};

class KoDbHelix : public KoDbSpline {
public:
    KORX_DECLARE(KoDbHelix);

protected:
    KoDbHelix() = default;
};
