// A column: a rectangular or round section standing on a base point, turned by a rotation.
// Plan: the section with a cross through it (a round column: the circle and its cross).
// Model: the outline of its box (a round one: the two end circles and four edges).
// Elevation: its side rectangle. On screen the plan also shows the column's tag text, left
// out of an explode.
#pragma once

#include "OxaDbEntity.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "ge/KoGePoint3d.h"

#include <string>

class OXABASE_EXPORT OxaDbColumn : public OxaDbEntity {
    KORX_DECLARE(OxaDbColumn);

    OxaDbColumn() = default;
    // A round column when depth is 0 (width is the diameter).
    OxaDbColumn(const KoGePoint3d& base, double width, double depth, double height, double rotation = 0);
    ~OxaDbColumn() override;

    KoGePoint3d basePoint() const;
    double width() const;
    double depth() const;
    double height() const;
    double rotation() const;
    bool isRound() const;
    std::wstring tag() const;
    // Status 3 for a width or height not above 0 or a negative depth.
    Kova::ErrorStatus set(const KoGePoint3d& base, double width, double depth, double height,
                          double rotation);
    Kova::ErrorStatus setTag(const wchar_t* tag);
    // A column is described by its tag.
    Kova::ErrorStatus getDescription(std::wstring& text) const override;

    Kova::ErrorStatus getInsertCoordSystem(KoGeMatrix3d& ics) const override;
    void drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    void list() const override;

    KODB_DECLARE_FILING()

private:
    KoGePoint3d m_base{0, 0, 0};
    double m_width = 0.4;
    double m_depth = 0.4;
    double m_height = 2.5;
    double m_rotation = 0;
    std::wstring m_tag;
};
