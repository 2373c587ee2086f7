// Base of the entities that are curves. Parameters run from the start to the
// end parameter; every query checks its argument against the curve and
// answers eInvalidInput (3) for a parameter, distance or point off the curve.
#pragma once

#include "db/KoDbEntity.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

class KoDbCurve : public KoDbEntity {
public:
    KORX_DECLARE(KoDbCurve);

    virtual bool isClosed() const { return false; }
    virtual bool isPeriodic() const { return false; }

    virtual Kova::ErrorStatus getStartParam(double& param) const;
    virtual Kova::ErrorStatus getEndParam(double& param) const;
    virtual Kova::ErrorStatus getStartPoint(KoGePoint3d& point) const;
    virtual Kova::ErrorStatus getEndPoint(KoGePoint3d& point) const;
    virtual Kova::ErrorStatus getPointAtParam(double param, KoGePoint3d& point) const;
    virtual Kova::ErrorStatus getParamAtPoint(const KoGePoint3d& point, double& param) const;
    virtual Kova::ErrorStatus getDistAtParam(double param, double& dist) const;
    virtual Kova::ErrorStatus getParamAtDist(double dist, double& param) const;
    virtual Kova::ErrorStatus getDistAtPoint(const KoGePoint3d& point, double& dist) const;
    virtual Kova::ErrorStatus getPointAtDist(double dist, KoGePoint3d& point) const;
    virtual Kova::ErrorStatus getFirstDeriv(double param, KoGeVector3d& deriv) const;
    virtual Kova::ErrorStatus getFirstDeriv(const KoGePoint3d& point, KoGeVector3d& deriv) const;
    // With extend, lines run on without end and arcs become whole circles.
    virtual Kova::ErrorStatus getClosestPointTo(const KoGePoint3d& point, KoGePoint3d& closest,
                                                bool extend = false) const;
    // Area enclosed by the curve and the chord from its end to its start.
    virtual Kova::ErrorStatus getArea(double& area) const;

protected:
    // What each curve supplies; the public queries are built on these.
    virtual void curveRange(double& start, double& end) const = 0;
    // Also evaluated outside the range, on the extended curve.
    virtual KoGePoint3d curvePoint(double param) const = 0;
    virtual KoGeVector3d curveDeriv(double param) const = 0;
    // The parameter of the nearest point, in the range unless extended.
    virtual double curveClosestParam(const KoGePoint3d& point, bool extend) const = 0;
    // Length from the start parameter to param (in the range).
    virtual double curveLength(double param) const = 0;
    virtual double curveParamAtLength(double length) const = 0;

    bool paramInRange(double& param) const;
};
