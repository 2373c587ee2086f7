// Hatches: known by kind, so that kind tests and class walks see them. The
// host builds no geometry of its own for them.
#pragma once

#include "db/KoDbEntity.h"

class KoDbHatch : public KoDbEntity {
public:
    KORX_DECLARE(KoDbHatch);

protected:
    KoDbHatch() = default;
};

// Whether a hatch contour (a boundary search) is being calculated for the drawing; false for null.
bool kodbIsInHatchContourCalculation(const KoDbDatabase* db);

namespace kohost {
// Marks a contour calculation for a drawing while it lives; scopes nest.
class KoDbHatchContourScope {
public:
    explicit KoDbHatchContourScope(const KoDbDatabase* db);
    ~KoDbHatchContourScope();
    KoDbHatchContourScope(const KoDbHatchContourScope&) = delete;
    KoDbHatchContourScope& operator=(const KoDbHatchContourScope&) = delete;

private:
    const KoDbDatabase* m_db;
};
} // namespace kohost
