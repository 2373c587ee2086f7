/*
 * Sends each pair of neighbouring points to koedGrDraw as one vector, so four points make three
 * calls sharing colour and highlight.
 */
#include "Graphics/OxaTemporaryGrDraw.h"

#include "KoResbuf.h"
#include "ed/jig/KoGiTransientManager.h"

void OxaTemporaryGrDraw::draw(int colour) const
{
    for (int i = 0; i + 1 < m_points.length(); ++i) {
        const KoGePoint3d& a = m_points[i];
        const KoGePoint3d& b = m_points[i + 1];
        const kods_point p = {a.x, a.y, a.z};
        const kods_point q = {b.x, b.y, b.z};
        koedGrDraw(p, q, colour, m_highlight);
    }
}
