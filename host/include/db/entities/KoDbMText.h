#pragma once

#include "db/KoDbEntity.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

#include <string>
#include <vector>

// Multi-line text: paragraphs separated by "\P" in the contents, placed at
// the location by the attachment, in a column of the given width (0: no
// wrapping). Measured like single-line text (0.6 x height per character).
class KoDbMText : public KoDbEntity {
public:
    KORX_DECLARE(KoDbMText);
    KODB_DECLARE_FILING()

    enum AttachmentPoint {
        kTopLeft = 1,
        kTopCenter,
        kTopRight,
        kMiddleLeft,
        kMiddleCenter,
        kMiddleRight,
        kBottomLeft,
        kBottomCenter,
        kBottomRight
    };

    KoDbMText() = default;

    KoGePoint3d location() const;
    Kova::ErrorStatus setLocation(const KoGePoint3d& p);
    KoGeVector3d normal() const;
    Kova::ErrorStatus setNormal(const KoGeVector3d& n);
    // Unit direction of the text's X axis, in its plane.
    KoGeVector3d direction() const;
    Kova::ErrorStatus setDirection(const KoGeVector3d& d);
    double rotation() const;
    Kova::ErrorStatus setRotation(double a);
    double width() const;
    Kova::ErrorStatus setWidth(double w);
    double textHeight() const;
    Kova::ErrorStatus setTextHeight(double h);
    double lineSpacingFactor() const;
    Kova::ErrorStatus setLineSpacingFactor(double f);
    AttachmentPoint attachment() const;
    Kova::ErrorStatus setAttachment(AttachmentPoint a);
    std::wstring contents() const;
    Kova::ErrorStatus setContents(const wchar_t* text);
    // The contents without formatting: paragraphs joined by new lines.
    std::wstring text() const;
    KoDbObjectId textStyle() const;
    Kova::ErrorStatus setTextStyle(const KoDbObjectId& style);
    // The drawn lines, after wrapping at the width.
    std::vector<std::wstring> lines() const;
    // Height of all lines (first line's cap to last line's baseline).
    double actualHeight() const;
    double actualWidth() const;

    bool worldDraw(KoGiWorldDraw* wd) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    // The object coordinate system of the entity's plane.
    void getEcs(KoGeMatrix3d& ecs) const override;
    Kova::ErrorStatus getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const override;
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override;
    // Into one single-line text per line.
    Kova::ErrorStatus explode(KoRxObjectArray& entitySet) const override;
    void list() const override;

protected:
    // The drawing's current text style.
    void subSetDatabaseDefaults(KoDbDatabase* db) override;

private:
    // Baseline start of each line, in world coordinates.
    std::vector<KoGePoint3d> lineOrigins(const std::vector<std::wstring>& ls) const;
    void corners(KoGePoint3d pts[4]) const;

    KoGePoint3d m_location{0, 0, 0};
    KoGeVector3d m_normal{0, 0, 1};
    KoGeVector3d m_direction{1, 0, 0};
    double m_width = 0;
    double m_height = 1;
    double m_lineSpacing = 1;
    std::int16_t m_attachment = kTopLeft;
    std::wstring m_contents;
    KoDbObjectId m_style;
};
