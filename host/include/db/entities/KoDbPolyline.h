#pragma once

#include "db/entities/KoDbCurve.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "ge/KoGePoint2d.h"

#include <cstdint>
#include <vector>

namespace kohost::ent {
class KoSegChain;
}
namespace kohost {
struct KoDbPolylineFields;
}

// Lightweight polyline: vertices in its own plane (normal and elevation),
// each with a bulge and start and end widths for the segment it begins.
// Parameter i + f is the fraction f along segment i.
class KoDbPolyline : public KoDbCurve {
public:
    KORX_DECLARE(KoDbPolyline);
    KODB_DECLARE_FILING()

    explicit KoDbPolyline(unsigned int numVerts = 0);

    unsigned int numVerts() const;
    // Inserts before index (numVerts() appends). A negative width takes the
    // polyline's constant width, or 0 when it has none.
    Kova::ErrorStatus addVertexAt(unsigned int index, const KoGePoint2d& pt, double bulge = 0,
                                  double startWidth = -1, double endWidth = -1);
    Kova::ErrorStatus removeVertexAt(unsigned int index);
    Kova::ErrorStatus getPointAt(unsigned int index, KoGePoint2d& pt) const;
    Kova::ErrorStatus getPointAt(unsigned int index, KoGePoint3d& pt) const; // world
    Kova::ErrorStatus setPointAt(unsigned int index, const KoGePoint2d& pt);
    Kova::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
    Kova::ErrorStatus setBulgeAt(unsigned int index, double bulge);
    Kova::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
    Kova::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
    // eInvalidInput unless every width is the same.
    Kova::ErrorStatus getConstantWidth(double& width) const;
    Kova::ErrorStatus setConstantWidth(double width);
    // Segment kinds.
    enum SegType { kLine, kArc, kCoincident, kPoint, kEmpty };
    SegType segType(unsigned int index) const;

    Kova::ErrorStatus setClosed(bool closed);
    double elevation() const;
    Kova::ErrorStatus setElevation(double z);
    KoGeVector3d normal() const;
    Kova::ErrorStatus setNormal(const KoGeVector3d& n);
    double thickness() const;
    Kova::ErrorStatus setThickness(double t);

    bool isClosed() const override;
    Kova::ErrorStatus getArea(double& area) const override;

    bool worldDraw(KoGiWorldDraw* wd) override;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override;
    // The object coordinate system of the entity's plane.
    void getEcs(KoGeMatrix3d& ecs) const override;
    Kova::ErrorStatus getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const override;
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override;
    // Into lines and arcs, one per segment of non-zero length.
    Kova::ErrorStatus explode(KoRxObjectArray& entitySet) const override;
    void list() const override;

protected:
    void curveRange(double& start, double& end) const override;
    KoGePoint3d curvePoint(double param) const override;
    KoGeVector3d curveDeriv(double param) const override;
    double curveClosestParam(const KoGePoint3d& point, bool extend) const override;
    double curveLength(double param) const override;
    double curveParamAtLength(double length) const override;

private:
    friend struct kohost::KoDbPolylineFields; // DXF output, which reads it unopened
    struct Vertex {
        KoGePoint2d pt{0, 0};
        double bulge = 0;
        double startWidth = 0;
        double endWidth = 0;
    };
    unsigned int numSegs() const;
    kohost::ent::KoSegChain chain() const;
    // What the vertices' widths are known to be, so that adding vertices of default widths one by
    // one need not look at all of them each time.
    enum class Widths : std::uint8_t { kUnknown, kConstant, kMixed };
    bool constantWidth(double& width) const;
    void noteAdded(const Vertex& v);

    std::vector<Vertex> m_verts;
    double m_constantWidth = 0; // while m_widths is kConstant
    Widths m_widths = Widths::kUnknown;
    bool m_closed = false;
    double m_elevation = 0;
    KoGeVector3d m_normal{0, 0, 1};
    double m_thickness = 0;
};
