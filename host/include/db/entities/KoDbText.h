#pragma once

#include "db/KoDbEntity.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

#include <string>

namespace KoDb {
enum TextHorzMode {
    kTextLeft = 0,
    kTextCenter = 1,
    kTextRight = 2,
    kTextAlign = 3,
    kTextMid = 4,
    kTextFit = 5
};
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };
} // namespace KoDb

// Single-line text. position() is always the start of the baseline; for any
// justification but left-baseline the alignment point is the one that
// defines the placement and the position follows it. Without fonts the host
// measures text by a fixed advance of 0.6 x height x width factor per
// character, the same measure its graphics use.
class KoDbText : public KoDbEntity {
public:
    KORX_DECLARE(KoDbText);
    KODB_DECLARE_FILING()

    KoDbText() = default;
    KoDbText(const KoGePoint3d& position, const wchar_t* text, double height = 1.0, double rotation = 0.0);

    KoGePoint3d position() const;
    Kova::ErrorStatus setPosition(const KoGePoint3d& p);
    KoGePoint3d alignmentPoint() const;
    Kova::ErrorStatus setAlignmentPoint(const KoGePoint3d& p);
    bool isDefaultAlignment() const;
    KoGeVector3d normal() const;
    Kova::ErrorStatus setNormal(const KoGeVector3d& n);
    double thickness() const;
    Kova::ErrorStatus setThickness(double t);
    double height() const;
    Kova::ErrorStatus setHeight(double h);
    double widthFactor() const;
    Kova::ErrorStatus setWidthFactor(double w);
    double oblique() const;
    Kova::ErrorStatus setOblique(double a);
    double rotation() const;
    Kova::ErrorStatus setRotation(double a);
    std::wstring textString() const;
    Kova::ErrorStatus setTextString(const wchar_t* text);
    KoDbObjectId textStyle() const;
    Kova::ErrorStatus setTextStyle(const KoDbObjectId& style);
    KoDb::TextHorzMode horizontalMode() const;
    Kova::ErrorStatus setHorizontalMode(KoDb::TextHorzMode mode);
    KoDb::TextVertMode verticalMode() const;
    Kova::ErrorStatus setVerticalMode(KoDb::TextVertMode mode);
    bool isMirroredInX() const;
    Kova::ErrorStatus mirrorInX(bool on);
    bool isMirroredInY() const;
    Kova::ErrorStatus mirrorInY(bool on);
    // Recomputes the position from the alignment point (done by every
    // setter; public for callers that changed several things at once).
    Kova::ErrorStatus adjustAlignment();
    // Copies every text property (not the entity's common ones) from other.
    void copyTextFrom(const KoDbText& other);

    bool worldDraw(KoGiWorldDraw* wd) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    // The object coordinate system of the entity's plane.
    void getEcs(KoGeMatrix3d& ecs) const override;
    Kova::ErrorStatus getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const override;
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override;
    void list() const override;

protected:
    // The drawing's current text style.
    void subSetDatabaseDefaults(KoDbDatabase* db) override;

protected:
    // The text group codes; the attribute classes write their vertical mode
    // under another code.
    void dxfOutTextFields(KoDbDxfFiler* filer, int verticalModeCode) const;
    // What the text shows (attribute definitions show their tag).
    virtual std::wstring drawnText() const { return m_text; }
    double textWidth() const;
    void textAxes(KoGeVector3d& dir, KoGeVector3d& up) const;

private:
    void place();

    KoGePoint3d m_position{0, 0, 0};
    KoGePoint3d m_alignment{0, 0, 0};
    KoGeVector3d m_normal{0, 0, 1};
    double m_thickness = 0;
    double m_height = 1;
    double m_widthFactor = 1;
    double m_oblique = 0;
    double m_rotation = 0;
    std::wstring m_text;
    KoDbObjectId m_style;
    std::int16_t m_horz = KoDb::kTextLeft;
    std::int16_t m_vert = KoDb::kTextBase;
    std::int16_t m_generation = 0; // 2 mirrored in X, 4 mirrored in Y
};
