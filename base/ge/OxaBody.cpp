#include "OxaBody.h"

#include "ge/KoGePolygon.h"

#include <algorithm>
#include <cmath>

namespace {

bool spansArea(const OxaBody::Face& face)
{
    if (face.size() < 3)
        return false;
    for (const KoGePoint3d& p : face)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    for (size_t i = 2; i < face.size(); ++i)
        if (!(face[1] - face[0]).crossProduct(face[i] - face[0]).isZeroLength())
            return true;
    return false;
}

} // namespace

bool OxaBody::isValid(int faces, int) const
{
    const int n = faces < 0 ? numFaces() : std::min(faces, numFaces());
    for (int i = 0; i < n; ++i)
        if (spansArea(m_faces[static_cast<size_t>(i)]))
            return true;
    return false;
}

bool OxaBody::rayFaceIntersection(const KoGePoint3d& origin, const KoGeVector3d& dir, double length, int& face,
                                  double& along, double& fromViewer) const
{
    if (dir.isZeroLength() || !(length > 0))
        return false;
    const KoGeVector3d d = dir.normal();
    bool hit = false;
    for (int i = 0; i < numFaces(); ++i) {
        double t = 0;
        if (!spansArea(m_faces[static_cast<size_t>(i)]) ||
            !kohost::lineHitsPolygon(m_faces[static_cast<size_t>(i)], origin, d, t) || std::fabs(t) > length)
            continue;
        if (!hit || t > along) {
            hit = true;
            face = i;
            along = t;
            fromViewer = length - t;
        }
    }
    return hit;
}
