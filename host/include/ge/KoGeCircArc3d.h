// A circle or circular arc in space. Its parameter is the angle (radians)
// counter-clockwise about the normal from the reference vector; the interval
// runs from the start to the end angle, with 0 < end - start <= 2pi. A full
// circle has the bounded interval [0, 2pi].
#pragma once

#include "ge/KoGeCurve3d.h"

class KoGeLine3d;
class KoGeLinearEnt3d;
class KoGePlane;

class KoGeCircArc3d : public KoGeCurve3d {
public:
    KoGeCircArc3d(); // unit circle about the origin in the XY plane
    // A full circle; the reference vector follows the arbitrary-axis rule.
    KoGeCircArc3d(const KoGePoint3d& cent, const KoGeVector3d& nrm, double radius);
    KoGeCircArc3d(const KoGePoint3d& cent, const KoGeVector3d& nrm, const KoGeVector3d& refVec, double radius,
                  double startAngle, double endAngle);
    // The arc from startPoint through pnt to endPoint. Collinear points leave
    // a degenerate arc with a zero normal and radius.
    KoGeCircArc3d(const KoGePoint3d& startPoint, const KoGePoint3d& pnt, const KoGePoint3d& endPoint);

    KoGeCircArc3d& set(const KoGePoint3d& cent, const KoGeVector3d& nrm, double radius);
    KoGeCircArc3d& set(const KoGePoint3d& cent, const KoGeVector3d& nrm, const KoGeVector3d& refVec,
                       double radius, double startAngle, double endAngle);
    KoGeCircArc3d& set(const KoGePoint3d& startPoint, const KoGePoint3d& pnt, const KoGePoint3d& endPoint);
    KoGeCircArc3d& set(const KoGePoint3d& startPoint, const KoGePoint3d& pnt, const KoGePoint3d& endPoint,
                       KoGe::ErrorCondition& error);

    KoGe::EntityId type() const override { return KoGe::kCircArc3d; }
    bool isKindOf(KoGe::EntityId entType) const override;
    KoGeCircArc3d* copy() const override { return new KoGeCircArc3d(*this); }
    // Keeps a circle under rotations, translations, uniform scaling and
    // reflections; other transforms scale the radius by the mean axis scale.
    KoGeCircArc3d& transformBy(const KoGeMatrix3d& xfm) override;
    void getInterval(KoGeInterval& range) const override;
    KoGePoint3d evalPoint(double param) const override;
    KoGePoint3d evalPoint(double param, int numDeriv, KoGeVector3dArray& derivArray) const override;
    double paramOf(const KoGePoint3d& pnt, const KoGeTol& tol = KoGeContext::gTol) const override;
    // The nearest point on the sweep; off the sweep, the nearer end point.
    KoGePoint3d closestPointTo(const KoGePoint3d& pnt, const KoGeTol& tol = KoGeContext::gTol) const override;
    using KoGeCurve3d::closestPointTo;
    double length(double fromParam, double toParam,
                  double tol = KoGeContext::gTol.equalPoint()) const override;
    KoGeCircArc3d& reverseParam() override;
    bool isClosed(const KoGeTol& tol = KoGeContext::gTol) const override;

    KoGePoint3d center() const { return m_center; }
    KoGeVector3d normal() const { return m_normal; }
    KoGeVector3d refVec() const { return m_ref; }
    double radius() const { return m_radius; }
    double startAng() const { return m_start; }
    double endAng() const { return m_end; }
    KoGePoint3d startPoint() const { return evalPoint(m_start); }
    KoGePoint3d endPoint() const { return evalPoint(m_end); }
    void getPlane(KoGePlane& plane) const;

    KoGeCircArc3d& setCenter(const KoGePoint3d& cent);
    KoGeCircArc3d& setAxes(const KoGeVector3d& nrm, const KoGeVector3d& refVec);
    KoGeCircArc3d& setRadius(double radius);
    KoGeCircArc3d& setAngles(double startAngle, double endAngle);
    KoGeCircArc3d& setInterval(const KoGeInterval& interval);

    // The tangent line at the curve point nearest pnt, directed along the parameter.
    bool tangent(const KoGePoint3d& pnt, KoGeLine3d& line, const KoGeTol& tol = KoGeContext::gTol) const;
    // Intersections with a line (within the sweep and the line's bounds): 0, 1 or 2.
    bool intersectWith(const KoGeLinearEnt3d& line, int& intn, KoGePoint3d& p1, KoGePoint3d& p2,
                       const KoGeTol& tol = KoGeContext::gTol) const;

private:
    // Angle of pnt about the normal from the reference vector, in [0, 2pi).
    double angleOf(const KoGePoint3d& pnt) const;
    // Brings an angle into [start, start + 2pi).
    double toSweep(double angle) const;

    KoGePoint3d m_center;
    KoGeVector3d m_normal{0, 0, 1};
    KoGeVector3d m_ref{1, 0, 0};
    double m_radius = 1.0;
    double m_start = 0.0;
    double m_end = 6.283185307179586;
};
