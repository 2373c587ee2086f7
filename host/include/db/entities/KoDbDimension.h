// Dimensions: known by kind, so that kind tests and class walks see them. The dynamic
// dimensions of a drag (KoDbDimData) carry the definition points and measure; the host builds
// no drawn geometry of its own for them.
#pragma once

#include "db/KoDbEntity.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

#include <string>

class KoDbDimStyleTableRecord;

class KoDbDimension : public KoDbEntity {
public:
    KORX_DECLARE(KoDbDimension);
    KODB_DECLARE_FILING()

    KoGeVector3d normal() const;
    // A zero vector is refused (eInvalidInput).
    Kova::ErrorStatus setNormal(const KoGeVector3d& normal);
    double elevation() const;
    Kova::ErrorStatus setElevation(double elevation);
    // The measured value: a length in drawing units, an angle in radians. eNotApplicable for
    // the kinds that do not measure here.
    virtual Kova::ErrorStatus measurement(double& value);
    // The text override; "<>" stands for the measured value, "" shows the value alone.
    std::wstring dimensionText() const;
    Kova::ErrorStatus setDimensionText(const wchar_t* text);
    // Where the text stands (world coordinates); the origin until set.
    KoGePoint3d textPosition() const;
    Kova::ErrorStatus setTextPosition(const KoGePoint3d& position);

    // Dimension-style overrides of this dimension (the style's value until set).
    bool dimse1() const;
    virtual Kova::ErrorStatus setDimse1(bool suppress);
    bool dimse2() const;
    virtual Kova::ErrorStatus setDimse2(bool suppress);
    // Vertical text placement: 0 centred, 1 above, 2 outside, 3 JIS, 4 below.
    int dimtad() const;
    virtual Kova::ErrorStatus setDimtad(int value);
    // What moving the text does: 0 moves the line with it, 1 adds a leader, 2 moves it freely.
    int dimtmove() const;
    virtual Kova::ErrorStatus setDimtmove(int value);
    // The factor the measured length is shown multiplied by.
    double dimlfac() const;
    virtual Kova::ErrorStatus setDimlfac(double value);

    // The dimension style; the drawing's current one after setDatabaseDefaults.
    KoDbObjectId dimensionStyle() const;
    Kova::ErrorStatus setDimensionStyle(KoDbObjectId style);
    // Takes every value of the record as this dimension's own (the record stays the caller's).
    Kova::ErrorStatus setDimstyleData(const KoDbDimStyleTableRecord* record);
    // The overall scale of sizes; 0 fits them to the paper-space viewport.
    double dimscale() const;
    Kova::ErrorStatus setDimscale(double value);
    // Linear unit format (1 scientific, 2 decimal, 3 engineering, 4 architectural, 5 fractional,
    // 6 the system's) and angular unit format (0 degrees, 1 deg/min/sec, 2 grads, 3 radians).
    int dimlunit() const;
    Kova::ErrorStatus setDimlunit(int value);
    int dimaunit() const;
    Kova::ErrorStatus setDimaunit(int value);
    double dimtxt() const;
    int dimdec() const;

protected:
    KoDbDimension() = default;
    void subSetDatabaseDefaults(KoDbDatabase* db) override;

private:
    KoGeVector3d m_normal{0, 0, 1};
    double m_elevation = 0.0;
    std::wstring m_text;
    KoGePoint3d m_textPosition;
    bool m_dimse1 = false;
    bool m_dimse2 = false;
    int m_dimtad = 0;
    int m_dimtmove = 0;
    double m_dimlfac = 1.0;
    KoDbObjectId m_style;
    // The style values this dimension shows with.
    double m_dimscale = 1.0, m_dimtxt = 2.5, m_dimasz = 2.5, m_dimexo = 0.625, m_dimexe = 1.25, m_dimgap = 0.625;
    std::int32_t m_dimdec = 2, m_dimadec = 0, m_dimlunit = 2, m_dimaunit = 0, m_dimzin = 8;
};

// Measures the distance between its two extension-line points, seen along its normal.
class KoDbAlignedDimension : public KoDbDimension {
public:
    KORX_DECLARE(KoDbAlignedDimension);
    KODB_DECLARE_FILING()

    KoDbAlignedDimension() = default;

    KoGePoint3d xLine1Point() const;
    Kova::ErrorStatus setXLine1Point(const KoGePoint3d& point);
    KoGePoint3d xLine2Point() const;
    Kova::ErrorStatus setXLine2Point(const KoGePoint3d& point);
    KoGePoint3d dimLinePoint() const;
    Kova::ErrorStatus setDimLinePoint(const KoGePoint3d& point);
    Kova::ErrorStatus measurement(double& value) override;

private:
    KoGePoint3d m_xLine1;
    KoGePoint3d m_xLine2;
    KoGePoint3d m_dimLine;
};

// Measures the distance between its two extension-line points along its dimension line, whose
// direction is the rotation (radians) counter-clockwise about the normal from the x axis of the
// normal's entity coordinate system.
class KoDbRotatedDimension : public KoDbDimension {
public:
    KORX_DECLARE(KoDbRotatedDimension);
    KODB_DECLARE_FILING()

    KoDbRotatedDimension() = default;

    KoGePoint3d xLine1Point() const;
    Kova::ErrorStatus setXLine1Point(const KoGePoint3d& point);
    KoGePoint3d xLine2Point() const;
    Kova::ErrorStatus setXLine2Point(const KoGePoint3d& point);
    KoGePoint3d dimLinePoint() const;
    Kova::ErrorStatus setDimLinePoint(const KoGePoint3d& point);
    double rotation() const;
    Kova::ErrorStatus setRotation(double rotation);
    Kova::ErrorStatus measurement(double& value) override;

private:
    KoGePoint3d m_xLine1;
    KoGePoint3d m_xLine2;
    KoGePoint3d m_dimLine;
    double m_rotation = 0.0;
};

class KoDb2LineAngularDimension : public KoDbDimension {
public:
    KORX_DECLARE(KoDb2LineAngularDimension);

protected:
    KoDb2LineAngularDimension() = default;
};

// Measures the angle at its centre from the first to the second extension-line point, on the
// side where its arc point lies (so it may exceed half a turn), seen along its normal.
class KoDb3PointAngularDimension : public KoDbDimension {
public:
    KORX_DECLARE(KoDb3PointAngularDimension);
    KODB_DECLARE_FILING()

    KoDb3PointAngularDimension() = default;

    KoGePoint3d centerPoint() const;
    Kova::ErrorStatus setCenterPoint(const KoGePoint3d& point);
    KoGePoint3d xLine1Point() const;
    Kova::ErrorStatus setXLine1Point(const KoGePoint3d& point);
    KoGePoint3d xLine2Point() const;
    Kova::ErrorStatus setXLine2Point(const KoGePoint3d& point);
    KoGePoint3d arcPoint() const;
    Kova::ErrorStatus setArcPoint(const KoGePoint3d& point);
    // 0 when an extension-line point lies on the centre.
    Kova::ErrorStatus measurement(double& value) override;

private:
    KoGePoint3d m_center;
    KoGePoint3d m_xLine1;
    KoGePoint3d m_xLine2;
    KoGePoint3d m_arc;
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
