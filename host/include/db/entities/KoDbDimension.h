// Dimensions: known by kind, so that kind tests and class walks see them. The
// host builds no geometry of its own for them.
#pragma once

#include "db/KoDbEntity.h"

class KoDbDimension : public KoDbEntity {
public:
    KORX_DECLARE(KoDbDimension);

protected:
    KoDbDimension() = default;
};

class KoDbAlignedDimension : public KoDbDimension {
public:
    KORX_DECLARE(KoDbAlignedDimension);

protected:
    KoDbAlignedDimension() = default;
};

class KoDbRotatedDimension : public KoDbDimension {
public:
    KORX_DECLARE(KoDbRotatedDimension);

protected:
    KoDbRotatedDimension() = default;
};

class KoDb2LineAngularDimension : public KoDbDimension {
public:
    KORX_DECLARE(KoDb2LineAngularDimension);

protected:
    KoDb2LineAngularDimension() = default;
};

class KoDb3PointAngularDimension : public KoDbDimension {
public:
    KORX_DECLARE(KoDb3PointAngularDimension);

protected:
    KoDb3PointAngularDimension() = default;
};

class KoDbArcDimension : public KoDbDimension {
public:
    KORX_DECLARE(KoDbArcDimension);

protected:
    KoDbArcDimension() = default;
};

class KoDbDiametricDimension : public KoDbDimension {
public:
    KORX_DECLARE(KoDbDiametricDimension);

protected:
    KoDbDiametricDimension() = default;
};

class KoDbRadialDimension : public KoDbDimension {
public:
    KORX_DECLARE(KoDbRadialDimension);

protected:
    KoDbRadialDimension() = default;
};

class KoDbOrdinateDimension : public KoDbDimension {
public:
    KORX_DECLARE(KoDbOrdinateDimension);

protected:
    KoDbOrdinateDimension() = default;
};
