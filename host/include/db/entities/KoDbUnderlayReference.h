// Underlays: references to other documents shown under the drawing: known by kind, so that kind tests and
// class walks see them. The host builds no geometry of its own for them.
#pragma once

#include "db/KoDbEntity.h"

class KoDbUnderlayReference : public KoDbEntity {
public:
    KORX_DECLARE(KoDbUnderlayReference);

protected:
    KoDbUnderlayReference() = default;
};

class KoDbDgnReference : public KoDbUnderlayReference {
public:
    KORX_DECLARE(KoDbDgnReference);

protected:
    KoDbDgnReference() = default;
};

class KoDbDwfReference : public KoDbUnderlayReference {
public:
    KORX_DECLARE(KoDbDwfReference);

protected:
    KoDbDwfReference() = default;
};

class KoDbPdfReference : public KoDbUnderlayReference {
public:
    KORX_DECLARE(KoDbPdfReference);

protected:
    KoDbPdfReference() = default;
};
