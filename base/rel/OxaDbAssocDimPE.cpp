/*
 * Gives associative dimensions a straight line to hold on to for each OxaDbGeo object, as a
 * protocol extension attached to that class.
 */
#include "OxaDbAssocDimPE.h"

#include "OxaDbGeo.h"
#include "OxaPEAttachment.h"
#include "db/entities/KoDbCurve.h"
#include "ge/KoGeCurve2d.h"

#include <memory>

KORX_DEFINE(OxaDbAssocDimPE, KoDbDimAssocPE)

Kova::ErrorStatus OxaDbAssocDimPE::getConceptualCurves(const OxaDbGeo* geo, KoArray<KoGeCurve2d*>& curves) const
{
    if (!geo)
        return Kova::eInvalidInput;
    // The base curve is a copy to be deleted here. Without one, or without its end points, the
    // call succeeds and adds nothing.
    std::unique_ptr<KoDbCurve> base(geo->getBaseCurve());
    KoGePoint3d start, end;
    if (!base || base->getStartPoint(start) != Kova::eOk || base->getEndPoint(end) != Kova::eOk)
        return Kova::eOk;
    KoGeMatrix3d ecs;
    geo->getEcs(ecs);
    const KoGeMatrix3d toEcs = ecs.inverse();
    const KoGePoint3d a = toEcs * start, b = toEcs * end;
    // A curved base yields its chord, flattened to the object's own XY plane. The segment passes
    // to the caller with the array.
    if (!a.isEqualTo(b))
        curves.append(new KoGeLineSeg2d(KoGePoint2d(a.x, a.y), KoGePoint2d(b.x, b.y)));
    return Kova::eOk;
}

void OxaDbAssocDimPE::attach()
{
    OxaPEAttachment::attach<OxaDbAssocDimPE>(OxaDbGeo::desc(), KoDbDimAssocPE::desc());
}

// Must name the same class and protocol as attach, as the extension is taken off only where it is
// found.
void OxaDbAssocDimPE::detach()
{
    OxaPEAttachment::detach<OxaDbAssocDimPE>(OxaDbGeo::desc(), KoDbDimAssocPE::desc());
}
