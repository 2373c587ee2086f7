// A chain of bounded curves run one after the other. The composite's
// parameter runs through each curve's own interval in turn, shifted so that
// the chain starts at 0.
#pragma once

#include "ge/KoGeCurve3d.h"

class KoGeCompositeCurve3d : public KoGeCurve3d {
public:
    KoGeCompositeCurve3d() = default;
    // isOwnerOfCurves[i] != 0: the composite deletes curveList[i]. Unbounded
    // curves are left out (and deleted when owned).
    KoGeCompositeCurve3d(const KoArray<KoGeCurve3d*>& curveList, const KoGeIntArray& isOwnerOfCurves);
    KoGeCompositeCurve3d(const KoGeCompositeCurve3d& other);
    KoGeCompositeCurve3d& operator=(const KoGeCompositeCurve3d& other);
    ~KoGeCompositeCurve3d() override;

    void getCurveList(KoArray<KoGeCurve3d*>& curveList) const;
    KoGeCompositeCurve3d& setCurveList(const KoArray<KoGeCurve3d*>& curveList,
                                       const KoGeIntArray& isOwnerOfCurves);
    // The curve holding a composite parameter, and that curve's own parameter.
    int curveAt(double param, double& localParam) const;

    KoGe::EntityId type() const override { return KoGe::kCompositeCrv3d; }
    KoGeCompositeCurve3d* copy() const override { return new KoGeCompositeCurve3d(*this); }
    KoGeCompositeCurve3d& transformBy(const KoGeMatrix3d& xfm) override;
    void getInterval(KoGeInterval& range) const override;
    KoGePoint3d evalPoint(double param) const override;
    KoGePoint3d evalPoint(double param, int numDeriv, KoGeVector3dArray& derivArray) const override;
    double paramOf(const KoGePoint3d& pnt, const KoGeTol& tol = KoGeContext::gTol) const override;
    KoGePoint3d closestPointTo(const KoGePoint3d& pnt, const KoGeTol& tol = KoGeContext::gTol) const override;
    using KoGeCurve3d::closestPointTo;
    double length(double fromParam, double toParam,
                  double tol = KoGeContext::gTol.equalPoint()) const override;
    KoGeCompositeCurve3d& reverseParam() override;

private:
    void release();

    struct Piece {
        KoGeCurve3d* curve;
        bool owned;
        double lower; // the curve's own interval
        double upper;
        double offset; // where it starts in the composite
    };
    void place(); // takes the pieces' intervals and lays them end to end
    std::vector<Piece> m_pieces;
};
