#include "KoDbSegChainOps.h"

#include "KoNumeric.h"

#include "db/KoDbExtents.h"
#include "db/entities/KoDbArc.h"
#include "db/entities/KoDbEllipse.h"
#include "db/entities/KoDbLine.h"
#include "gi/KoGiWorldDraw.h"

#include <cmath>

namespace kohost::ent {

void drawChain(KoGiWorldDraw* wd, const KoSegChain& chain, const KoGeVector3d* normal)
{
    if (chain.segs.empty())
        return;
    std::vector<KoGePoint3d> pts;
    pts.push_back(chain.segs.front().point(0));
    for (const KoSegGeom& s : chain.segs) {
        // At most a 1/64 turn a step; a sweep no bulge could give (NaN, beyond a turn) is held to
        // two turns' steps.
        const int steps =
            s.isArc ? kohost::clampedCount(std::ceil(std::fabs(s.arc.sweep) / (kPi / 32)), 2, 128) : 1;
        for (int k = 1; k <= steps; ++k)
            pts.push_back(s.point(static_cast<double>(k) / steps));
    }
    wd->geometry().polyline(static_cast<int>(pts.size()), pts.data(), normal);
}

void addChainExtents(KoDbExtents& ext, const KoSegChain& chain)
{
    for (const KoSegGeom& s : chain.segs) {
        ext.addPoint(s.p0);
        ext.addPoint(s.p1);
        if (s.isArc)
            addArcExtents(ext, s.arc.center, s.arc.radius, s.arc.normal, s.arc.start,
                          s.arc.start + s.arc.sweep);
    }
}

void explodeChain(const KoSegChain& chain, const KoDbEntity* from, KoRxObjectArray& entitySet)
{
    for (const KoSegGeom& s : chain.segs) {
        if (s.length() == 0)
            continue;
        KoDbEntity* e;
        if (s.isArc)
            e = new KoDbArc(s.arc.center, s.arc.normal, s.arc.radius, s.arc.start, s.arc.start + s.arc.sweep);
        else
            e = new KoDbLine(s.p0, s.p1);
        e->setPropertiesFrom(from);
        entitySet.append(e);
    }
}

Kova::ErrorStatus transformedArc(const KoDbEntity* from, const KoArcGeom& arc, const KoGeMatrix3d& m,
                                 KoDbEntity*& copy)
{
    KoGeVector3d x, y;
    ocsAxes(arc.normal, x, y);
    // The arc as an ellipse whose major axis points at its start: its
    // parameters then run from 0 over the sweep.
    KoGeVector3d major = (x * std::cos(arc.start) + y * std::sin(arc.start)) * arc.radius;
    auto* e =
        new KoDbEllipse(arc.center, arc.normal, major, 1.0, 0, arc.sweep >= kTwoPi ? kTwoPi : arc.sweep);
    Kova::ErrorStatus es = e->transformBy(m);
    if (es != Kova::eOk) {
        delete e;
        return es;
    }
    e->setPropertiesFrom(from);
    copy = e;
    return Kova::eOk;
}

} // namespace kohost::ent
