// Plane areas bounded by line segments and circular arcs. A ring is one closed boundary, its
// curves joined end to start; a profile is an area: its outer rings less its void rings. The
// profile finds the closed areas that loose linework forms, offsets areas and tests points.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeArrays.h"
#include "ge/KoGeCurve2d.h"
#include "ge/KoGeMatrix3d.h"

#include <vector>

class KoDbDwgFiler;
class KoDbEntity;
class OxaStreamKova;

class OXABASE_EXPORT OxaGeRing {
public:
    OxaGeRing() = default;
    // The closed polygon through the points.
    explicit OxaGeRing(const KoGePoint2dArray& points);
    OxaGeRing(const OxaGeRing& other);
    OxaGeRing& operator=(const OxaGeRing& other);
    ~OxaGeRing();

    // Takes the curve (a KoGeLineSeg2d or a KoGeCircArc2d); other curves are deleted and refused.
    bool appendCurve(KoGeCurve2d* curve);
    int numCurves() const { return static_cast<int>(m_curves.size()); }
    const KoGeCurve2d* curveAt(int i) const { return m_curves[static_cast<size_t>(i)]; }

    bool isVoid() const { return m_void; }
    void setVoid(bool isVoid) { m_void = isVoid; }
    // Whether a segment (curve) of the ring is shown; every segment is until hidden. False and
    // no change for an index out of range.
    bool isSegmentVisible(int i) const;
    bool setSegmentVisible(int i, bool visible);
    void translateBy(const KoGeVector2d& offset);
    // Positive for a counter-clockwise ring.
    double signedArea() const;
    void reverse();
    // How often the ring winds around the point (0 outside, +1 or -1 inside).
    int windingNumber(const KoGePoint2d& point) const;

    // The ring of a closed curve of the drawing (a closed polyline or a circle) in a plane's
    // coordinates: with fillMatrix the curve's own plane, worldToPlane then receiving the
    // transform from the drawing to it; otherwise the plane of worldToPlane, which the curve
    // must lie in. Null (the caller owns the ring otherwise) for any other curve.
    static OxaGeRing* curveToRing(const KoDbObjectId& curveId, bool fillMatrix, KoGeMatrix3d& worldToPlane);
    // At least two segments, not just two straight ones, each starting where the one before
    // ends, closed, and not crossing itself.
    bool isValidRing() const;
    // The rings touch or cross; the points found are appended.
    bool intersectWith(const OxaGeRing& other, KoGePoint2dArray& points) const;

private:
    void clear();

    std::vector<KoGeCurve2d*> m_curves;
    std::vector<bool> m_visible;
    bool m_void = false;
};

class OXABASE_EXPORT OxaGeProfile {
public:
    OxaGeProfile() = default;
    OxaGeProfile(const OxaGeProfile& other);
    OxaGeProfile& operator=(const OxaGeProfile& other);
    ~OxaGeProfile();

    OxaGeProfile* clone() const { return new OxaGeProfile(*this); }

    // Takes the ring.
    void addRing(OxaGeRing* ring);
    int numRings() const { return static_cast<int>(m_rings.size()); }
    const OxaGeRing* ringAt(int i) const { return m_rings[static_cast<size_t>(i)]; }
    OxaGeRing* ringAt(int i) { return m_rings[static_cast<size_t>(i)]; }
    bool isEmpty() const { return m_rings.empty(); }
    void removeVoidRings();
    // Outer rings counter-clockwise, void rings clockwise.
    void consistentlyOrientRings();
    // The size of the area: outer rings less voids.
    double area() const;

    void removeAllRings() { clear(); }
    // Takes every ring of the other profile, which is left empty.
    void transferRingsFrom(OxaGeProfile& other);
    // One outer ring first, every ring valid, no two rings touching, every void inside the
    // outer ring; with allowSeveralOuters further non-void rings may follow.
    bool isValidProfile(bool allowSeveralOuters) const;
    // Prepares the rings for an extrusion along the axis (0 x, 1 y, 2 z): outer rings turn
    // counter-clockwise seen against the axis, voids clockwise; reverse turns them the other way.
    void calculateSegmentPositions(int extrusionAxis, bool reverse);
    // The centre of the area (outer rings less voids); the origin for an empty area.
    KoGePoint2d centroid() const;

    // 0 inside the area, 1 outside.
    int pointInProfile(const KoGePoint2d& point) const;
    // A new profile, every boundary moved by the distance away from the area (a negative
    // distance shrinks it); arcs stay arcs, corners are mitred. Null when nothing is left.
    // The flags are kept for callers: voids are offset with the rings that hold them.
    OxaGeProfile* offsetUniform(double distance, bool roundCorners, bool keepVoids) const;

    // Every curve of every ring as a line or an arc of the stream, in the plane z = 0.
    void streamAsCurves(OxaStreamKova& stream) const;
    // One curve of one ring the same way; nothing for indexes out of range.
    void streamSegment(OxaStreamKova& stream, int ring, int segment) const;

    void translateBy(const KoGeVector2d& offset);
    // The segment nearest to the point and the parameter (0 to 1 along it) of its nearest
    // point; false for an empty profile. Ties keep the earlier segment.
    bool getClosestParamTo(const KoGePoint2d& point, int& ring, int& segment, double& param) const;
    // Splits the segment nearest to the point into two straight segments meeting at the point,
    // when that segment lies closer than bestDistance, which then becomes its distance. False
    // (nothing changes) otherwise.
    bool addVertexToClosestSegment(const KoGePoint2d& point, double& bestDistance);

    // The rings with their segments (and, with visibility, the segments' visibility) in a
    // drawing file.
    Kova::ErrorStatus dwgOutRings(KoDbDwgFiler* filer, bool withVisibility) const;
    // Replaces the rings when everything reads; a broken layout leaves the profile as it was.
    Kova::ErrorStatus dwgInRings(KoDbDwgFiler* filer, bool withVisibility);

    // The profile of a closed entity (a closed polyline, a circle) in its own plane, with the
    // plane-to-world matrix. 3 for an entity that bounds no area; the caller owns the profile.
    static Kova::ErrorStatus createFromEntity(const KoDbEntity* entity, OxaGeProfile*& profile,
                                              KoGeMatrix3d& planeToWorld);
    // The outline of everything the curves (KoGeCurve2d*) enclose: the outer boundary of each
    // closed group of curves that lies in no area of another. 3 when they enclose nothing.
    static Kova::ErrorStatus createEnvelopeOfCurves(const KoGeVoidPointerArray& curves, OxaGeProfile*& envelope);
    // The closed areas the curves form, where curves that end within gapTolerance of each other
    // count as joined. The first area is the envelope (everything enclosed), then every
    // smallest area with the groups of curves inside it as voids. The caller owns the new
    // profiles; 3 when the curves enclose nothing.
    static Kova::ErrorStatus findAllAreas(const KoGeVoidPointerArray& curves, double minArea, double maxArea,
                                          double gapTolerance, std::vector<OxaGeProfile*>& areas);

private:
    void clear();

    std::vector<OxaGeRing*> m_rings;
};
