// Straight curves in space: the unbounded line, the ray and the segment.
// All three are origin + t * vector; the segment's parameter runs from 0 at its
// start to 1 at its end, the ray's from 0 at its origin upwards.
#pragma once

#include "ge/KoGeCurve3d.h"

class KoGeLine3d;
class KoGePlane;

class KoGeLinearEnt3d : public KoGeCurve3d {
public:
    bool isKindOf(KoGe::EntityId entType) const override;
    KoGeLinearEnt3d* copy() const override = 0;
    KoGeLinearEnt3d& transformBy(const KoGeMatrix3d& xfm) override;

    KoGePoint3d evalPoint(double param) const override { return m_point + m_vec * param; }
    KoGePoint3d evalPoint(double param, int numDeriv, KoGeVector3dArray& derivArray) const override;
    double paramOf(const KoGePoint3d& pnt, const KoGeTol& tol = KoGeContext::gTol) const override;
    KoGePoint3d closestPointTo(const KoGePoint3d& pnt, const KoGeTol& tol = KoGeContext::gTol) const override;
    KoGePoint3d closestPointTo(const KoGeCurve3d& curve, KoGePoint3d& pntOnOtherCrv,
                               const KoGeTol& tol = KoGeContext::gTol) const override;
    using KoGeCurve3d::closestPointTo;
    double length(double fromParam, double toParam,
                  double tol = KoGeContext::gTol.equalPoint()) const override;
    KoGeLinearEnt3d& reverseParam() override;

    KoGePoint3d pointOnLine() const { return m_point; }
    // Unit direction.
    KoGeVector3d direction() const { return m_vec.normal(); }
    void getLine(KoGeLine3d& line) const;
    void getPerpPlane(const KoGePoint3d& pnt, KoGePlane& plane) const;

    bool isParallelTo(const KoGeLinearEnt3d& line, const KoGeTol& tol = KoGeContext::gTol) const;
    bool isPerpendicularTo(const KoGeLinearEnt3d& line, const KoGeTol& tol = KoGeContext::gTol) const;
    bool isColinearTo(const KoGeLinearEnt3d& line, const KoGeTol& tol = KoGeContext::gTol) const;
    // Intersection within both bounds; false for parallel or skew lines.
    bool intersectWith(const KoGeLinearEnt3d& line, KoGePoint3d& intPnt,
                       const KoGeTol& tol = KoGeContext::gTol) const;
    bool intersectWith(const KoGePlane& plane, KoGePoint3d& intPnt,
                       const KoGeTol& tol = KoGeContext::gTol) const;

    // Clamps a parameter of the unbounded line into this entity's interval.
    virtual double clampParam(double param) const = 0;

protected:
    KoGeLinearEnt3d() = default;
    KoGeLinearEnt3d(const KoGePoint3d& pnt, const KoGeVector3d& vec) : m_point(pnt), m_vec(vec) {}

    KoGePoint3d m_point;
    KoGeVector3d m_vec{1, 0, 0};
};

class KoGeLine3d : public KoGeLinearEnt3d {
public:
    static const KoGeLine3d kXAxis;
    static const KoGeLine3d kYAxis;
    static const KoGeLine3d kZAxis;

    KoGeLine3d() = default; // the x axis
    KoGeLine3d(const KoGePoint3d& pnt, const KoGeVector3d& vec) : KoGeLinearEnt3d(pnt, vec) {}
    KoGeLine3d(const KoGePoint3d& pnt1, const KoGePoint3d& pnt2) : KoGeLinearEnt3d(pnt1, pnt2 - pnt1) {}
    KoGeLine3d& set(const KoGePoint3d& pnt, const KoGeVector3d& vec);
    KoGeLine3d& set(const KoGePoint3d& pnt1, const KoGePoint3d& pnt2);

    KoGe::EntityId type() const override { return KoGe::kLine3d; }
    KoGeLine3d* copy() const override { return new KoGeLine3d(*this); }
    void getInterval(KoGeInterval& range) const override { range.set(); }
    double clampParam(double param) const override { return param; }
};

class KoGeRay3d : public KoGeLinearEnt3d {
public:
    KoGeRay3d() = default;
    KoGeRay3d(const KoGePoint3d& pnt, const KoGeVector3d& vec) : KoGeLinearEnt3d(pnt, vec) {}
    KoGeRay3d(const KoGePoint3d& pnt1, const KoGePoint3d& pnt2) : KoGeLinearEnt3d(pnt1, pnt2 - pnt1) {}
    KoGeRay3d& set(const KoGePoint3d& pnt, const KoGeVector3d& vec);
    KoGeRay3d& set(const KoGePoint3d& pnt1, const KoGePoint3d& pnt2);

    KoGe::EntityId type() const override { return KoGe::kRay3d; }
    KoGeRay3d* copy() const override { return new KoGeRay3d(*this); }
    void getInterval(KoGeInterval& range) const override { range.set(true, 0.0); }
    double clampParam(double param) const override { return param < 0.0 ? 0.0 : param; }
};

class KoGeLineSeg3d : public KoGeLinearEnt3d {
public:
    KoGeLineSeg3d() = default; // (0,0,0) to (1,0,0)
    KoGeLineSeg3d(const KoGePoint3d& pnt1, const KoGePoint3d& pnt2) : KoGeLinearEnt3d(pnt1, pnt2 - pnt1) {}
    KoGeLineSeg3d(const KoGePoint3d& pnt, const KoGeVector3d& vec) : KoGeLinearEnt3d(pnt, vec) {}
    KoGeLineSeg3d& set(const KoGePoint3d& pnt1, const KoGePoint3d& pnt2);
    KoGeLineSeg3d& set(const KoGePoint3d& pnt, const KoGeVector3d& vec);

    KoGe::EntityId type() const override { return KoGe::kLineSeg3d; }
    KoGeLineSeg3d* copy() const override { return new KoGeLineSeg3d(*this); }
    void getInterval(KoGeInterval& range) const override { range.set(0.0, 1.0); }
    double clampParam(double param) const override { return param < 0.0 ? 0.0 : param > 1.0 ? 1.0 : param; }

    KoGePoint3d startPoint() const { return m_point; }
    KoGePoint3d endPoint() const { return m_point + m_vec; }
    KoGePoint3d midPoint() const { return m_point + m_vec * 0.5; }
    double length() const { return m_vec.length(); }
    using KoGeLinearEnt3d::length;
};
