// A straight wall: a baseline from start to end, a width centred on it and a height.
// Plan: the two faces, the end caps and a diagonal hatch between the faces. Model: the
// outline of its box. Elevation: the face rectangle seen from the side. On screen the plan
// also shows an arrow along the baseline (the wall's direction), left out of an explode.
#pragma once

#include "OxaDbEntity.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "ge/KoGePoint3d.h"

class OXABASE_EXPORT OxaDbWall : public OxaDbEntity {
    KORX_DECLARE(OxaDbWall);

    OxaDbWall() = default;
    OxaDbWall(const KoGePoint3d& start, const KoGePoint3d& end, double width, double height);
    ~OxaDbWall() override;

    KoGePoint3d startPoint() const;
    KoGePoint3d endPoint() const;
    double width() const;
    double height() const;
    // Distance between hatch lines along the wall; 0 (the default) spaces them by the width.
    double hatchSpacing() const;
    // Status 3 for a wall of no length, a width or height not above 0, or a negative spacing.
    Kova::ErrorStatus set(const KoGePoint3d& start, const KoGePoint3d& end, double width, double height);
    Kova::ErrorStatus setHatchSpacing(double spacing);

    Kova::ErrorStatus getInsertCoordSystem(KoGeMatrix3d& ics) const override;
    void drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    // Sizes only: width, height and hatch spacing.
    Kova::ErrorStatus scaleBy(const OxaScaleInfo& info) override;
    void list() const override;

    KODB_DECLARE_FILING()

private:
    KoGePoint3d m_start{0, 0, 0};
    KoGePoint3d m_end{1, 0, 0};
    double m_width = 0.2;
    double m_height = 2.5;
    double m_hatch = 0;
};
