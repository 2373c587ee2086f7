// Curves in the plane: the base, straight curves (line, segment) and circular arcs.
//   - A line and a segment are origin + t * vector; the segment runs from
//     t = 0 at its start to t = 1 at its end.
//   - An arc's parameter is its angle from the reference vector, counter-
//     clockwise, or clockwise for a clockwise arc; 0 < end - start <= 2pi.
#pragma once

#include "ge/KoGe.h"
#include "ge/KoGeArrays.h"
#include "ge/KoGeInterval.h"
#include "ge/KoGePoint2d.h"

class KoGeCurve2d {
public:
    virtual ~KoGeCurve2d() = default;

    virtual KoGe::EntityId type() const = 0;
    virtual bool isKindOf(KoGe::EntityId entType) const;
    // A new copy the caller owns.
    virtual KoGeCurve2d* copy() const = 0;

    virtual void getInterval(KoGeInterval& range) const = 0;
    virtual KoGePoint2d evalPoint(double param) const = 0;
    virtual double paramOf(const KoGePoint2d& pnt, const KoGeTol& tol = KoGeContext::gTol) const = 0;
    virtual KoGePoint2d closestPointTo(const KoGePoint2d& pnt,
                                       const KoGeTol& tol = KoGeContext::gTol) const = 0;
    virtual double length(double fromParam, double toParam,
                          double tol = KoGeContext::gTol.equalPoint()) const = 0;
    virtual KoGeCurve2d& reverseParam() = 0;

    double distanceTo(const KoGePoint2d& pnt, const KoGeTol& tol = KoGeContext::gTol) const;
    bool isOn(const KoGePoint2d& pnt, const KoGeTol& tol = KoGeContext::gTol) const;
    bool hasStartPoint(KoGePoint2d& startPoint) const;
    bool hasEndPoint(KoGePoint2d& endPoint) const;
    bool isClosed(const KoGeTol& tol = KoGeContext::gTol) const;
};

class KoGeLinearEnt2d : public KoGeCurve2d {
public:
    bool isKindOf(KoGe::EntityId entType) const override;
    KoGePoint2d evalPoint(double param) const override { return m_point + m_vec * param; }
    double paramOf(const KoGePoint2d& pnt, const KoGeTol& tol = KoGeContext::gTol) const override;
    KoGePoint2d closestPointTo(const KoGePoint2d& pnt, const KoGeTol& tol = KoGeContext::gTol) const override;
    double length(double fromParam, double toParam,
                  double tol = KoGeContext::gTol.equalPoint()) const override;
    KoGeLinearEnt2d& reverseParam() override;

    KoGePoint2d pointOnLine() const { return m_point; }
    // Unit direction.
    KoGeVector2d direction() const { return m_vec.normal(); }
    bool isParallelTo(const KoGeLinearEnt2d& line, const KoGeTol& tol = KoGeContext::gTol) const;
    // Crossing within both bounds; false for parallel lines.
    bool intersectWith(const KoGeLinearEnt2d& line, KoGePoint2d& intPnt,
                       const KoGeTol& tol = KoGeContext::gTol) const;
    virtual double clampParam(double param) const = 0;

protected:
    KoGeLinearEnt2d() = default;
    KoGeLinearEnt2d(const KoGePoint2d& pnt, const KoGeVector2d& vec) : m_point(pnt), m_vec(vec) {}
    KoGePoint2d m_point;
    KoGeVector2d m_vec{1, 0};
};

class KoGeLine2d : public KoGeLinearEnt2d {
public:
    KoGeLine2d() = default; // the x axis
    KoGeLine2d(const KoGePoint2d& pnt, const KoGeVector2d& vec) : KoGeLinearEnt2d(pnt, vec) {}
    KoGeLine2d(const KoGePoint2d& pnt1, const KoGePoint2d& pnt2) : KoGeLinearEnt2d(pnt1, pnt2 - pnt1) {}
    KoGeLine2d& set(const KoGePoint2d& pnt, const KoGeVector2d& vec);
    KoGeLine2d& set(const KoGePoint2d& pnt1, const KoGePoint2d& pnt2) { return set(pnt1, pnt2 - pnt1); }

    KoGe::EntityId type() const override { return KoGe::kLine2d; }
    KoGeLine2d* copy() const override { return new KoGeLine2d(*this); }
    void getInterval(KoGeInterval& range) const override { range.set(); }
    double clampParam(double param) const override { return param; }
};

class KoGeLineSeg2d : public KoGeLinearEnt2d {
public:
    KoGeLineSeg2d() = default; // (0,0) to (1,0)
    KoGeLineSeg2d(const KoGePoint2d& pnt1, const KoGePoint2d& pnt2) : KoGeLinearEnt2d(pnt1, pnt2 - pnt1) {}
    KoGeLineSeg2d(const KoGePoint2d& pnt, const KoGeVector2d& vec) : KoGeLinearEnt2d(pnt, vec) {}
    KoGeLineSeg2d& set(const KoGePoint2d& pnt1, const KoGePoint2d& pnt2);

    KoGe::EntityId type() const override { return KoGe::kLineSeg2d; }
    KoGeLineSeg2d* copy() const override { return new KoGeLineSeg2d(*this); }
    void getInterval(KoGeInterval& range) const override { range.set(0.0, 1.0); }
    double clampParam(double param) const override { return param < 0.0 ? 0.0 : param > 1.0 ? 1.0 : param; }

    KoGePoint2d startPoint() const { return m_point; }
    KoGePoint2d endPoint() const { return m_point + m_vec; }
    KoGePoint2d midPoint() const { return m_point + m_vec * 0.5; }
    double length() const { return m_vec.length(); }
    using KoGeLinearEnt2d::length;
};

class KoGeCircArc2d : public KoGeCurve2d {
public:
    KoGeCircArc2d() = default; // unit circle about the origin
    KoGeCircArc2d(const KoGePoint2d& cent, double radius);
    KoGeCircArc2d(const KoGePoint2d& cent, double radius, double startAngle, double endAngle,
                  const KoGeVector2d& refVec = KoGeVector2d(1, 0), bool isClockWise = false);
    // From startPoint through pnt to endPoint; collinear points leave a
    // degenerate arc of radius 0 (use set with an error flag to find out).
    KoGeCircArc2d(const KoGePoint2d& startPoint, const KoGePoint2d& pnt, const KoGePoint2d& endPoint);

    KoGeCircArc2d& set(const KoGePoint2d& cent, double radius, double startAngle, double endAngle,
                       const KoGeVector2d& refVec = KoGeVector2d(1, 0), bool isClockWise = false);
    KoGeCircArc2d& set(const KoGePoint2d& startPoint, const KoGePoint2d& pnt, const KoGePoint2d& endPoint,
                       KoGe::ErrorCondition& error);

    KoGe::EntityId type() const override { return KoGe::kCircArc2d; }
    bool isKindOf(KoGe::EntityId entType) const override;
    KoGeCircArc2d* copy() const override { return new KoGeCircArc2d(*this); }
    void getInterval(KoGeInterval& range) const override { range.set(m_start, m_end); }
    KoGePoint2d evalPoint(double param) const override;
    double paramOf(const KoGePoint2d& pnt, const KoGeTol& tol = KoGeContext::gTol) const override;
    // Off the sweep: the nearer end point.
    KoGePoint2d closestPointTo(const KoGePoint2d& pnt, const KoGeTol& tol = KoGeContext::gTol) const override;
    double length(double fromParam, double toParam,
                  double tol = KoGeContext::gTol.equalPoint()) const override;
    KoGeCircArc2d& reverseParam() override;

    KoGePoint2d center() const { return m_center; }
    double radius() const { return m_radius; }
    double startAng() const { return m_start; }
    double endAng() const { return m_end; }
    bool isClockWise() const { return m_clockwise; }
    KoGeVector2d refVec() const { return m_ref; }
    KoGePoint2d startPoint() const { return evalPoint(m_start); }
    KoGePoint2d endPoint() const { return evalPoint(m_end); }
    KoGeCircArc2d& setCenter(const KoGePoint2d& cent);
    KoGeCircArc2d& setRadius(double radius);
    KoGeCircArc2d& setAngles(double startAngle, double endAngle);

private:
    // Angle of a direction in this arc's sense from the reference vector, in [0, 2pi).
    double angleOf(const KoGeVector2d& v) const;

    KoGePoint2d m_center;
    double m_radius = 1.0;
    double m_start = 0.0;
    double m_end = 6.283185307179586;
    KoGeVector2d m_ref{1, 0};
    bool m_clockwise = false;
};
