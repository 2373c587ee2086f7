#include "db/entities/KoDbSolid.h"

#include "KoDbEntityFiling.h"
#include "KoDbEntityGeom.h"
#include "KoDbEntityList.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbExtents.h"
#include "ge/KoGePlane.h"
#include "gi/KoGiWorldDraw.h"

KORX_DEFINE_CREATABLE(KoDbSolid, KoDbEntity, L"SOLID", L"Morvik")

KoDbSolid::KoDbSolid(const KoGePoint3d& p0, const KoGePoint3d& p1, const KoGePoint3d& p2,
                     const KoGePoint3d& p3)
    : m_pts{p0, p1, p2, p3}
{
}

KoDbSolid::KoDbSolid(const KoGePoint3d& p0, const KoGePoint3d& p1, const KoGePoint3d& p2)
    : m_pts{p0, p1, p2, p2}
{
}

Kova::ErrorStatus KoDbSolid::getPointAt(int index, KoGePoint3d& p) const
{
    assertReadEnabled();
    if (index < 0 || index > 3)
        return Kova::eInvalidIndex;
    p = m_pts[index];
    return Kova::eOk;
}

Kova::ErrorStatus KoDbSolid::setPointAt(int index, const KoGePoint3d& p)
{
    if (index < 0 || index > 3)
        return Kova::eInvalidIndex;
    assertWriteEnabled();
    m_pts[index] = p;
    return Kova::eOk;
}

KoGeVector3d KoDbSolid::normal() const
{
    assertReadEnabled();
    return m_normal;
}

Kova::ErrorStatus KoDbSolid::setNormal(const KoGeVector3d& n)
{
    if (n.length() < 1e-12)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_normal = n / n.length();
    return Kova::eOk;
}

double KoDbSolid::thickness() const
{
    assertReadEnabled();
    return m_thickness;
}

Kova::ErrorStatus KoDbSolid::setThickness(double t)
{
    assertWriteEnabled();
    m_thickness = t;
    return Kova::eOk;
}

template <class Io> void KoDbSolid::fileFields(Io& io)
{
    for (KoGePoint3d& p : m_pts)
        io(p);
    io(m_normal);
    io(m_thickness);
}

KOHOST_DWG_FILING(KoDbSolid, KoDbEntity)

Kova::ErrorStatus KoDbSolid::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbEntity::dxfOutFields(f); es != Kova::eOk)
        return es;
    kohost::ent::dxfNormalAndThickness(f, m_normal, m_thickness);
    for (int i = 0; i < 4; ++i)
        kohost::ent::dxfPoint(f, 10 + i, kohost::ent::toOcs(m_normal, m_pts[i]));
    return Kova::eOk;
}

bool KoDbSolid::worldDraw(KoGiWorldDraw* wd)
{
    KoGePoint3d outline[4] = {m_pts[0], m_pts[1], m_pts[3], m_pts[2]};
    int n = m_pts[2].isEqualTo(m_pts[3]) ? 3 : 4;
    if (n == 3)
        outline[2] = m_pts[2];
    // Solids are areas: filled unless the drawing's FILLMODE shows outlines only.
    KoDbDatabase* db = wd->context() ? wd->context()->database() : nullptr;
    if (!db)
        db = database();
    const bool fill = !db || db->headerVars().getInt16(L"FILLMODE") != 0;
    wd->subEntityTraits().setFillType(fill ? kKoGiFillAlways : kKoGiFillNever);
    wd->geometry().polygon(n, outline);
    return true;
}

void KoDbSolid::getEcs(KoGeMatrix3d& ecs) const
{
    assertReadEnabled();
    ecs = kohost::ent::ocsToWcs(m_normal);
}

Kova::ErrorStatus KoDbSolid::getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const
{
    assertReadEnabled();
    plane = KoGePlane(m_pts[0], m_normal);
    planarity = KoDb::kPlanar;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbSolid::transformBy(const KoGeMatrix3d& m)
{
    assertWriteEnabled();
    m_normal = kohost::ent::planarXform(m, m_normal).normal;
    for (KoGePoint3d& p : m_pts)
        p = m * p;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbSolid::getGeomExtents(KoDbExtents& ext) const
{
    assertReadEnabled();
    for (const KoGePoint3d& p : m_pts)
        ext.addPoint(p);
    return Kova::eOk;
}

void KoDbSolid::list() const
{
    KoDbEntity::list();
    for (const KoGePoint3d& p : m_pts)
        kohost::ent::listPoint(L"corner,", p);
}
