#include "db/KoDbSpatialFilter.h"

#include "KoDbInternal.h"
#include "db/KoDbFiler.h"
#include "entities/KoDbEntityFiling.h"

KORX_DEFINE(KoDbFilter, KoDbObject)
KORX_DEFINE_CREATABLE(KoDbSpatialFilter, KoDbFilter, L"SPATIAL_FILTER", nullptr)

Kova::ErrorStatus KoDbSpatialFilter::setDefinition(const std::vector<KoGePoint2d>& points, const KoGeVector3d& normal,
                                                   double elevation, double frontClip, double backClip, bool enabled)
{
    if (points.size() < 2 || normal.length() == 0)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_points = points;
    m_normal = normal.normal();
    m_elevation = elevation;
    m_front = frontClip;
    m_back = backClip;
    m_enabled = enabled;
    return Kova::eOk;
}

std::vector<KoGePoint2d> KoDbSpatialFilter::boundary() const
{
    assertReadEnabled();
    return m_points;
}
KoGeVector3d KoDbSpatialFilter::normal() const
{
    assertReadEnabled();
    return m_normal;
}
double KoDbSpatialFilter::elevation() const
{
    assertReadEnabled();
    return m_elevation;
}
double KoDbSpatialFilter::frontClip() const
{
    assertReadEnabled();
    return m_front;
}
double KoDbSpatialFilter::backClip() const
{
    assertReadEnabled();
    return m_back;
}
bool KoDbSpatialFilter::isEnabled() const
{
    assertReadEnabled();
    return m_enabled;
}

template <class Io>
void KoDbSpatialFilter::fileFields(Io& io)
{
    kohost::ent::fileVector(io, m_points, 16, [](Io& f, KoGePoint2d& p) { f(p); });
    io(m_normal);
    io(m_elevation);
    io(m_front);
    io(m_back);
    io(m_enabled);
    io.check(m_points.size() >= 2 && m_normal.length() > 0);
}

KOHOST_DWG_FILING(KoDbSpatialFilter, KoDbFilter)
