// Base of the curves in space. A curve maps its parameter interval to points.
#pragma once

#include "ge/KoGeArrays.h"
#include "ge/KoGeEntity3d.h"
#include "ge/KoGeInterval.h"

class KoGeCurve3d : public KoGeEntity3d {
public:
    bool isKindOf(KoGe::EntityId entType) const override;
    KoGeCurve3d* copy() const override = 0;
    KoGeCurve3d& transformBy(const KoGeMatrix3d& xfm) override = 0;
    bool isOn(const KoGePoint3d& pnt, const KoGeTol& tol = KoGeContext::gTol) const override;

    virtual void getInterval(KoGeInterval& range) const = 0;
    virtual KoGePoint3d evalPoint(double param) const = 0;
    // The point and numDeriv derivatives (derivArray gets exactly numDeriv vectors).
    virtual KoGePoint3d evalPoint(double param, int numDeriv, KoGeVector3dArray& derivArray) const = 0;
    // Parameter of the curve point nearest pnt.
    virtual double paramOf(const KoGePoint3d& pnt, const KoGeTol& tol = KoGeContext::gTol) const = 0;
    virtual KoGePoint3d closestPointTo(const KoGePoint3d& pnt,
                                       const KoGeTol& tol = KoGeContext::gTol) const = 0;
    // Closest pair between this curve and another: returns the point on this
    // curve; pntOnOtherCrv gets the point on the other.
    virtual KoGePoint3d closestPointTo(const KoGeCurve3d& curve, KoGePoint3d& pntOnOtherCrv,
                                       const KoGeTol& tol = KoGeContext::gTol) const;
    double distanceTo(const KoGePoint3d& pnt, const KoGeTol& tol = KoGeContext::gTol) const;
    double distanceTo(const KoGeCurve3d& curve, const KoGeTol& tol = KoGeContext::gTol) const;
    // Arc length between two parameters (absolute value).
    virtual double length(double fromParam, double toParam,
                          double tol = KoGeContext::gTol.equalPoint()) const = 0;
    virtual KoGeCurve3d& reverseParam() = 0;
    virtual bool isClosed(const KoGeTol& tol = KoGeContext::gTol) const;

    bool hasStartPoint(KoGePoint3d& startPoint) const;
    bool hasEndPoint(KoGePoint3d& endPoint) const;
    // numSample points evenly spaced in parameter over the interval (bounded curves only).
    void getSamplePoints(int numSample, KoGePoint3dArray& pointArray) const;
};
