// Anchors that place a product object on a curve: the object keeps an offset along the curve,
// measured from the curve's start (type 0), back from its end (type 1, negative toward the
// start) or from its middle (type 2).
#pragma once

#include "OxaDbAnchor.h"
#include "db/entities/KoDbEntityFilingDecl.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

class KoDbCurve;
class KoDbEntity;

// How an anchor measures its place along the curve.
class OXABASE_EXPORT OxaAnchorToCurveX {
public:
    enum OffsetType { kFromStart = 0, kFromEnd = 1, kFromMiddle = 2 };

    OffsetType offsetType() const { return m_type; }
    void setOffsetType(OffsetType type) { m_type = type; }
    double offsetDistance() const { return m_offset; }
    void setOffsetDistance(double d) { m_offset = d; }
    // The distance from the curve's start of the place the offset names on a curve that long.
    double distanceFromStart(double curveLength) const;

private:
    friend class OxaDbAnchorEntToCurve;
    OffsetType m_type = kFromStart;
    double m_offset = 0.0;
};

class OXABASE_EXPORT OxaDbAnchorEntToCurve : public OxaDbAnchor {
    KORX_DECLARE(OxaDbAnchorEntToCurve);

    OxaDbAnchorEntToCurve() = default;
    OxaDbAnchorEntToCurve(const KoDbObjectId& curve, OxaAnchorToCurveX::OffsetType type, double offset);
    ~OxaDbAnchorEntToCurve() override;

    KoDbObjectId curveId() const;
    // Points the anchor at another curve.
    Kova::ErrorStatus setReferencedId(const KoDbObjectId& curve);
    // True when the anchor follows that curve; index is the reference's place (always 0: an
    // anchor follows one curve).
    bool isReferenced(const KoDbObjectId& id, int& index) const;
    // The offset object; null for an anchor that follows no curve.
    const OxaAnchorToCurveX* anchorX() const;
    double offsetDistance() const;
    Kova::ErrorStatus setOffsetDistance(double d);
    // The curve the anchor follows on the given curve: the curve itself (isNew false) - an
    // anchor that followed an offset of the curve would hand out a new curve.
    const KoDbCurve* curveToFollow(const KoDbCurve* curve, bool& isNew) const;
    // Where the anchored object sits on the curve, and the curve's direction there.
    Kova::ErrorStatus placeOn(const KoDbCurve* curve, KoGePoint3d& at, KoGeVector3d& along) const;
    // The offset is a length along the curve.
    Kova::ErrorStatus unitScale(const OxaScaleInfo& info) override;

    KODB_DECLARE_FILING()

private:
    KoDbObjectId m_curve;
    OxaAnchorToCurveX m_x;
};

// Lets a class of anchored objects keep an object that leaves its curve.
class OXABASE_EXPORT OxaAnchorObjectPE : public KoRxObject {
    KORX_DECLARE(OxaAnchorObjectPE);
    virtual bool canBeRemoved(const KoDbEntity* entity) const;
};
