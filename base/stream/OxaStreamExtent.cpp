/*
 * Grows one box, m_extents, by the world points of what is drawn. Straight pieces add their
 * vertices, arcs their ends and axis extremes, and text the corners of its box. Block references
 * are followed into their contents, whose pieces come back through the same methods.
 */
#include "OxaStreamExtent.h"

#include "db/KoDbBlockNesting.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbEntity.h"
#include "db/KoDbObjectPointer.h"
#include "gi/KoGiRecorder.h"

#include <cmath>
#include <vector>

OxaStreamExtent::OxaStreamExtent(KoDbDatabase* db) : OxaStreamKova(db) {}

OxaStreamExtent::~OxaStreamExtent() = default;

void OxaStreamExtent::streamWcs(const KoGePoint3d* points, int count, bool, EntType, const KoGeVector3d*)
{
    for (int i = 0; points && i < count; ++i)
        m_extents.addPoint(points[i]);
}

Kova::ErrorStatus OxaStreamExtent::streamWcs(const KoGePoint3d& from, const KoGePoint3d& to)
{
    m_extents.addPoint(from);
    m_extents.addPoint(to);
    return Kova::eOk;
}

void OxaStreamExtent::streamPolygonWcs(const KoGePoint3d* points, int count)
{
    streamWcs(points, count, true, kPolygon, nullptr);
}

void OxaStreamExtent::streamArcWcs(const KoGeCircArc3d& arc)
{
    m_extents.addPoint(arc.startPoint());
    m_extents.addPoint(arc.endPoint());
    // u and v are perpendicular unit vectors in the arc's plane, so that t below is measured from
    // refVec, as the arc's start and end angles are.
    const KoGeVector3d u = arc.refVec().normal();
    const KoGeVector3d v = arc.normal().normal().crossProduct(u);
    const double start = arc.startAng();
    const double sweep = arc.endAng() - start;
    const double r = arc.radius();
    for (unsigned axis = 0; axis < 3; ++axis) {
        // Along an axis the circle is c + r (cos t u + sin t v): extreme where tan t = v / u.
        const double base = std::atan2(v[axis], u[axis]);
        for (double t : {base, base + M_PI}) {
            // The offset from the start angle is brought into one turn, so that an arc running
            // past zero keeps its extremes. With a start of 3π/2 and a sweep of π, t = 0 gives
            // -3π/2, raised to π/2, which lies within the sweep.
            double offset = std::fmod(t - start, 2 * M_PI);
            if (offset < 0)
                offset += 2 * M_PI;
            if (offset <= sweep)
                m_extents.addPoint(arc.center() + (u * std::cos(t) + v * std::sin(t)) * r);
        }
    }
}

void OxaStreamExtent::streamTextWcs(const KoGePoint3d& position, const KoGeVector3d& normal,
                                    const KoGeVector3d& direction, double height, const std::wstring& string)
{
    kohost::KoGiTextData text;
    text.position = position;
    text.normal = normal;
    text.direction = direction;
    text.height = height;
    text.string = string;
    KoGePoint3d corners[4];
    kohost::textBox(text, corners);
    for (const KoGePoint3d& c : corners)
        m_extents.addPoint(c);
}

void OxaStreamExtent::streamBlockRefWcs(KoDbObjectId blockId, const KoGeMatrix3d& xform)
{
    // A block inside itself, or nested too deep, adds no more.
    KoDbBlockNestingScope inside(blockId);
    if (!inside.entered())
        return;
    KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForRead);
    if (block.openStatus() != Kova::eOk)
        return;
    // No device places the contents here: xform itself is their transform.
    streamBlockContents(*block.object(), xform, xform);
}
