/*
 * Collects what is drawn as loose world segments and arcs, leaving out hatches when m_ignoreHatch
 * is set.
 */
#include "OxaStreamCurves.h"

#include "db/entities/KoDbHatch.h"

OxaStreamCurves::OxaStreamCurves(KoDbDatabase* db) : OxaStreamKova(db) {}

OxaStreamCurves::~OxaStreamCurves() = default;

Kova::ErrorStatus OxaStreamCurves::stream(KoDbEntity* entity, bool pushProps)
{
    if (m_ignoreHatch && KoDbHatch::cast(entity))
        return Kova::eOk;
    return OxaStreamKova::stream(entity, pushProps);
}

void OxaStreamCurves::streamWcs(const KoGePoint3d* points, int count, bool closed, EntType, const KoGeVector3d*)
{
    if (!points || count < 2)
        return;
    for (int i = 0; i + 1 < count; ++i)
        if (!points[i].isEqualTo(points[i + 1]))
            m_segments.emplace_back(points[i], points[i + 1]);
    // Two points closed would only repeat their segment backwards, and a list that ends where it
    // began is closed already: A, B, C, A gives three segments with or without the flag.
    if (closed && count > 2 && !points[count - 1].isEqualTo(points[0]))
        m_segments.emplace_back(points[count - 1], points[0]);
}

void OxaStreamCurves::streamPolygonWcs(const KoGePoint3d* points, int count)
{
    streamWcs(points, count, true, kPolygon, nullptr);
}

void OxaStreamCurves::streamArcWcs(const KoGeCircArc3d& arc)
{
    if (arc.radius() > 0)
        m_arcs.push_back(arc);
}
