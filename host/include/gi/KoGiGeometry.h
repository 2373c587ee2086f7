// The primitives a drawable draws with. Coordinates are in model space: world
// space transformed by the model transforms pushed so far.
#pragma once

#include "gi/KoGi.h"
#include "koge.h"

#include <cstdint>

class KoGiDrawable;

class KoGiGeometry {
public:
    virtual ~KoGiGeometry() = default;

    virtual void getModelToWorldTransform(KoGeMatrix3d& xfm) const = 0;
    virtual void getWorldToModelTransform(KoGeMatrix3d& xfm) const = 0;
    // Pushes xfm after the current transform (nested drawables draw in the
    // system of their parent). The normal form pushes the arbitrary-axis
    // system of the normal.
    virtual bool pushModelTransform(const KoGeMatrix3d& xfm) = 0;
    virtual bool pushModelTransform(const KoGeVector3d& normal) = 0;
    virtual bool popModelTransform() = 0;

    virtual bool circle(const KoGePoint3d& center, double radius, const KoGeVector3d& normal) = 0;
    virtual bool circle(const KoGePoint3d& p1, const KoGePoint3d& p2, const KoGePoint3d& p3) = 0;
    // Counter-clockwise about normal from startVector through sweepAngle.
    virtual bool circularArc(const KoGePoint3d& center, double radius, const KoGeVector3d& normal,
                             const KoGeVector3d& startVector, double sweepAngle,
                             KoGiArcType arcType = kKoGiArcSimple) = 0;
    virtual bool circularArc(const KoGePoint3d& start, const KoGePoint3d& point, const KoGePoint3d& end,
                             KoGiArcType arcType = kKoGiArcSimple) = 0;
    // Angles in radians from the major axis; tilt turns the major axis from
    // the arbitrary-axis x of the normal.
    virtual bool ellipticalArc(const KoGePoint3d& center, const KoGeVector3d& normal, double majorAxisLength,
                               double minorAxisLength, double startAngle, double endAngle, double tiltAngle,
                               KoGiArcType arcType = kKoGiArcSimple) = 0;
    virtual bool polyline(std::uint32_t nbPoints, const KoGePoint3d* pVertexList,
                          const KoGeVector3d* pNormal = nullptr, KoGsMarker lBaseSubEntMarker = -1) = 0;
    virtual bool polygon(std::uint32_t nbPoints, const KoGePoint3d* pVertexList) = 0;
    // rows x columns vertices, row by row.
    virtual bool mesh(std::uint32_t rows, std::uint32_t columns, const KoGePoint3d* pVertexList) = 0;
    // Faces as in drawing files: a count n then n vertex indices, repeated;
    // a negative count marks a hole.
    virtual bool shell(std::uint32_t nbVertex, const KoGePoint3d* pVertexList, std::uint32_t faceListSize,
                       const std::int32_t* pFaceList) = 0;
    // Height in drawing units, width as a factor of the normal width, oblique
    // angle in radians. direction is the baseline direction.
    virtual bool text(const KoGePoint3d& position, const KoGeVector3d& normal, const KoGeVector3d& direction,
                      double height, double width, double oblique, const wchar_t* pMsg) = 0;
    virtual bool xline(const KoGePoint3d& p1, const KoGePoint3d& p2) = 0;
    virtual bool ray(const KoGePoint3d& origin, const KoGePoint3d& throughPoint) = 0;
    // Draws a nested drawable in the current transform and traits.
    virtual bool draw(KoGiDrawable* pDrawable) = 0;
};

class KoGiWorldGeometry : public KoGiGeometry {
public:
    // For drawables that know their extents better than their primitives do.
    virtual void setExtents(const KoGePoint3d* newExtents) = 0;
};

class KoGiViewportGeometry : public KoGiGeometry {};
