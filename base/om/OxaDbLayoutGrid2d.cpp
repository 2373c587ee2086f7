#include "OxaDbLayoutGrid2d.h"

#include "OxaDbFiling.h"
#include "OxaStreamKova.h"
#include "db/KoDbFiler.h"
#include "ge/KoGeCircArc3d.h"

#include <array>
#include <cstdint>

KORX_DEFINE_CREATABLE(OxaDbLayoutGrid2d, OxaDbEntity, L"OXA_DB_LAYOUT_GRID_2D", L"OxaBase70")

namespace {

constexpr std::int16_t kGridVersion = 1;
// Grid lines are filed by three points: start, middle and end.
constexpr std::int32_t kLine = 1;
constexpr std::int32_t kArc = 2;

KoGePoint3d at(const KoGePoint2d& p)
{
    return {p.x, p.y, 0};
}

bool threePoints(const KoGeCurve2d* c, KoGePoint2d& s, KoGePoint2d& m, KoGePoint2d& e)
{
    if (!c)
        return false;
    KoGeInterval range;
    c->getInterval(range);
    s = c->evalPoint(range.lowerBound());
    m = c->evalPoint((range.lowerBound() + range.upperBound()) / 2);
    e = c->evalPoint(range.upperBound());
    return true;
}

} // namespace

// ---- segments ----

OxaGeCustomGridSegment::OxaGeCustomGridSegment(const KoGeCurve2d& curve)
{
    if (curve.type() == KoGe::kLineSeg2d || curve.type() == KoGe::kCircArc2d)
        m_curve = curve.copy();
}

OxaGeCustomGridSegment::OxaGeCustomGridSegment(const OxaGeCustomGridSegment& other)
    : m_curve(other.m_curve ? other.m_curve->copy() : nullptr)
{
}

OxaGeCustomGridSegment& OxaGeCustomGridSegment::operator=(const OxaGeCustomGridSegment& other)
{
    if (this != &other) {
        KoGeCurve2d* copy = other.m_curve ? other.m_curve->copy() : nullptr;
        delete m_curve;
        m_curve = copy;
    }
    return *this;
}

OxaGeCustomGridSegment::~OxaGeCustomGridSegment()
{
    delete m_curve;
}

bool OxaGeCustomGridSegment::isArc() const
{
    return m_curve && m_curve->type() == KoGe::kCircArc2d;
}

bool OxaGeCustomGridSegment::isSameAs(const OxaGeCustomGridSegment& other) const
{
    KoGePoint2d s1, m1, e1, s2, m2, e2;
    if (isArc() != other.isArc() || !threePoints(m_curve, s1, m1, e1) || !threePoints(other.m_curve, s2, m2, e2))
        return false;
    // Either way round.
    return m1.isEqualTo(m2) && ((s1.isEqualTo(s2) && e1.isEqualTo(e2)) || (s1.isEqualTo(e2) && e1.isEqualTo(s2)));
}

// ---- the grid ----

OxaGeCustomGrid::OxaGeCustomGrid(const OxaGeCustomGrid& other)
{
    for (const OxaGeCustomGridSegment* s : other.m_segments)
        m_segments.push_back(new OxaGeCustomGridSegment(*s));
}

OxaGeCustomGrid& OxaGeCustomGrid::operator=(const OxaGeCustomGrid& other)
{
    if (this != &other) {
        OxaGeCustomGrid copy(other);
        std::swap(m_segments, copy.m_segments);
    }
    return *this;
}

OxaGeCustomGrid::~OxaGeCustomGrid()
{
    clear();
}

void OxaGeCustomGrid::clear()
{
    for (OxaGeCustomGridSegment* s : m_segments)
        delete s;
    m_segments.clear();
}

void OxaGeCustomGrid::appendSegment(OxaGeCustomGridSegment* segment)
{
    if (segment)
        m_segments.push_back(segment);
}

int OxaGeCustomGrid::updateSegments()
{
    std::vector<OxaGeCustomGridSegment*> kept;
    int dropped = 0;
    for (OxaGeCustomGridSegment* s : m_segments) {
        bool repeat = !s->curve();
        for (const OxaGeCustomGridSegment* k : kept)
            repeat = repeat || k->isSameAs(*s);
        if (repeat) {
            delete s;
            ++dropped;
        } else {
            kept.push_back(s);
        }
    }
    m_segments = kept;
    return dropped;
}

// ---- the entity ----

OxaDbLayoutGrid2d::~OxaDbLayoutGrid2d() = default;

OxaGeCustomGrid* OxaDbLayoutGrid2d::customGrid()
{
    assertWriteEnabled();
    return &m_custom;
}

void OxaDbLayoutGrid2d::getEcs(KoGeMatrix3d& ecs) const
{
    assertReadEnabled();
    ecs = m_ecs;
}

Kova::ErrorStatus OxaDbLayoutGrid2d::setPlacement(const KoGeMatrix3d& planeToWorld)
{
    if (planeToWorld.isSingular())
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_ecs = planeToWorld;
    return Kova::eOk;
}

void OxaDbLayoutGrid2d::drawRepresentation(OxaStreamKova* s, OxaDispRepKind)
{
    if (!s)
        return;
    s->pushXform(m_ecs);
    for (int i = 0; i < m_custom.numSegments(); ++i) {
        KoGePoint2d a, m, e;
        if (!threePoints(m_custom.segmentAt(i)->curve(), a, m, e))
            continue;
        if (m_custom.segmentAt(i)->isArc())
            s->arc(KoGeCircArc3d(at(a), at(m), at(e)));
        else
            s->line(at(a), at(e));
    }
    s->popXform();
}

Kova::ErrorStatus OxaDbLayoutGrid2d::transformBy(const KoGeMatrix3d& m)
{
    assertWriteEnabled();
    m_ecs = m * m_ecs;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbLayoutGrid2d::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = OxaDbEntity::dwgOutFields(f))
        return es;
    f->writeInt16(kGridVersion);
    oxadb::FieldOut io{f};
    io(m_ecs);
    std::vector<std::pair<std::int32_t, std::array<KoGePoint2d, 3>>> lines;
    for (int i = 0; i < m_custom.numSegments(); ++i) {
        std::array<KoGePoint2d, 3> p;
        if (threePoints(m_custom.segmentAt(i)->curve(), p[0], p[1], p[2]))
            lines.push_back({m_custom.segmentAt(i)->isArc() ? kArc : kLine, p});
    }
    f->writeUInt32(static_cast<std::uint32_t>(lines.size()));
    for (const auto& [kind, p] : lines) {
        f->writeInt32(kind);
        for (const KoGePoint2d& q : p)
            f->writePoint2d(q);
    }
    return f->filerStatus();
}

Kova::ErrorStatus OxaDbLayoutGrid2d::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = OxaDbEntity::dwgInFields(f))
        return es;
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = oxadb::readVersion(f, kGridVersion, version))
        return es;
    KoGeMatrix3d ecs;
    oxadb::FieldIn io{f};
    io(ecs);
    std::uint32_t n = 0;
    if (Kova::ErrorStatus es = f->readCount(&n))
        return es;
    OxaGeCustomGrid grid;
    for (std::uint32_t i = 0; i < n && f->filerStatus() == Kova::eOk; ++i) {
        std::int32_t kind = 0;
        KoGePoint2d p[3];
        f->readInt32(&kind);
        for (KoGePoint2d& q : p)
            f->readPoint2d(&q);
        if (f->filerStatus() != Kova::eOk)
            break;
        if (kind == kArc) {
            KoGe::ErrorCondition err = KoGe::kOk;
            KoGeCircArc2d arc;
            arc.set(p[0], p[1], p[2], err);
            if (err == KoGe::kOk)
                grid.appendSegment(new OxaGeCustomGridSegment(arc));
        } else if (kind == kLine) {
            grid.appendSegment(new OxaGeCustomGridSegment(KoGeLineSeg2d(p[0], p[2])));
        } else {
            return Kova::eInvalidInput;
        }
    }
    if (Kova::ErrorStatus es = f->filerStatus())
        return es;
    m_ecs = ecs;
    m_custom = grid;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbLayoutGrid2d::dxfOutFields(KoDbDxfFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbEntity::dxfOutFields(filer))
        return es;
    return filer->writeInt32(90, m_custom.numSegments());
}
