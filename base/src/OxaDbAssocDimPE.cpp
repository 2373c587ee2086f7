/*
 * Lets associative dimensions work with OxaDbGeo objects by giving them the object's base line as
 * a 2D curve. One extension object, kept in a host area, is hung on the class by attach and taken
 * off by detach.
 */
#include "OxaDbAssocDimPE.h"

#include "KoHost.h"
#include "OxaDbGeo.h"
#include "db/entities/KoDbCurve.h"
#include "ge/KoGeCurve2d.h"

#include <memory>

KORX_DEFINE(OxaDbAssocDimPE, KoDbDimAssocPE)

namespace {

struct DimPEArea : kohost::KoHostArea {
    std::unique_ptr<OxaDbAssocDimPE> pe;
};

} // namespace

Kova::ErrorStatus OxaDbAssocDimPE::getConceptualCurves(const OxaDbGeo* geo, KoArray<KoGeCurve2d*>& curves) const
{
    if (!geo)
        return Kova::eInvalidInput;
    std::unique_ptr<KoDbCurve> base(geo->getBaseCurve());
    KoGePoint3d start, end;
    // An object without a usable base curve is no error; it just adds no curve.
    if (!base || base->getStartPoint(start) != Kova::eOk || base->getEndPoint(end) != Kova::eOk)
        return Kova::eOk;
    KoGeMatrix3d ecs;
    geo->getEcs(ecs);
    const KoGeMatrix3d toEcs = ecs.inverse();
    const KoGePoint3d a = toEcs * start, b = toEcs * end;
    // For a coordinate system moved to (10,0,0), a base from (10,0,0) to (15,0,0) becomes the
    // segment (0,0) to (5,0). Coinciding ends add nothing.
    if (!a.isEqualTo(b))
        curves.append(new KoGeLineSeg2d(KoGePoint2d(a.x, a.y), KoGePoint2d(b.x, b.y)));
    return Kova::eOk;
}

void OxaDbAssocDimPE::attach()
{
    DimPEArea& a = kohost::KoHost::instance().area<DimPEArea>();
    // A second attach does nothing, so repeated calls are harmless.
    if (a.pe)
        return;
    a.pe = std::make_unique<OxaDbAssocDimPE>();
    OxaDbGeo::desc()->addX(KoDbDimAssocPE::desc(), a.pe.get());
}

void OxaDbAssocDimPE::detach()
{
    if (!kohost::KoHost::exists() || kohost::KoHost::shuttingDown())
        return;
    DimPEArea& a = kohost::KoHost::instance().area<DimPEArea>();
    if (!a.pe)
        return;
    // Removes the entry only if it is still ours; another extension may have taken its place.
    if (OxaDbGeo::desc()->getX(KoDbDimAssocPE::desc()) == a.pe.get())
        OxaDbGeo::desc()->delX(KoDbDimAssocPE::desc());
    a.pe.reset();
}
