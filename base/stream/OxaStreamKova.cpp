/*
 * Turns drawing calls into world-coordinate pieces for derived streams to collect or show. An
 * OxaDbEntity draws itself through the stream, while the graphics of another entity are recorded
 * and replayed. The local-coordinate calls apply the current transform and pass on to the Wcs
 * methods, which derived streams override; by default these break outlines and arcs into two-point
 * pieces and drop text and block references. Stacks hold the properties, overrides, views and
 * transforms in force, so a push needs its pop.
 */
#include "OxaStreamKova.h"

#include "OxaBaseServices.h"
#include "OxaDbEntity.h"
#include "OxaDispRepMgr.h"
#include "OxaDbUtils.h"
#include "OxaDispComp.h"
#include "OxaGeCurveUtils.h"
#include "OxaGeProfile.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbSymbolTable.h"
#include "db/KoDbEntity.h"
#include "db/KoDbRecordName.h"
#include "db/entities/KoDbAttributeDefinition.h"
#include "ge/KoGeCompositeCurve3d.h"
#include "ge/KoGeLinearEnt3d.h"
#include "gi/KoGiRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

KORX_DEFINE(OxaStreamKova, KoRxObject)

OxaStreamKova::OxaStreamKova(KoDbDatabase* db) : m_db(db), m_explodeType(Oxa::activeExplodeType()) {}

OxaStreamKova::~OxaStreamKova() = default;

// The entity stays on the stack while it draws, which lets nested calls find it through
// currentEnt, topEnt and isDrawing. With pushProps false it is drawn with the properties already
// in force.
Kova::ErrorStatus OxaStreamKova::stream(KoDbEntity* entity, bool pushProps)
{
    if (!entity)
        return Kova::eNullObjectPointer;
    if (pushProps)
        pushProperties(entity);
    if (OxaDbEntity* ent = OxaDbEntity::cast(entity)) {
        pushEnt(ent);
        ent->draw(this);
        popEnt();
    } else {
        streamEntity(entity);
    }
    if (pushProps)
        popProperties();
    return Kova::eOk;
}

// Hatches can be turned off for screen streams only. The setting comes from the database of the
// outermost entity being drawn, or from m_db when there is no such entity or it has no database.
// Without a services object or a manager, hatches are drawn.
bool OxaStreamKova::hatchSuppressed() const
{
    if (!forScreen())
        return false;
    const OxaDbEntity* ent = topEnt();
    const KoDbDatabase* db = ent && ent->database() ? ent->database() : m_db;
    OxaBaseServices* services = OxaBaseServices::service();
    const OxaDispRepMgr* mgr = services && db ? services->dispRepMgr(db) : nullptr;
    return mgr && mgr->isHatchDisabled();
}

void OxaStreamKova::pushViewDir(const KoGeVector3d& dir)
{
    m_viewDirs.push_back(dir);
}

void OxaStreamKova::popViewDir()
{
    if (!m_viewDirs.empty())
        m_viewDirs.pop_back();
}

// Gives a unit vector: the last pushed direction, or Z when none is pushed, taken through the
// inverse of the top insert transform if there is one. A zero-length result is replaced by Z,
// since it could not be normalised.
KoGeVector3d OxaStreamKova::viewDir() const
{
    KoGeVector3d dir = m_viewDirs.empty() ? KoGeVector3d::kZAxis : m_viewDirs.back();
    if (!m_insertXforms.empty()) {
        const KoGeMatrix3d& x = m_insertXforms.back();
        // The inverse is kept for as long as the top transform has the same bytes as the one it
        // was made from, so repeated calls inside one block invert once. Matrices that are equal
        // but differ in their bits merely cost another inversion.
        if (!m_hasInverse || std::memcmp(&x, &m_invertedXform, sizeof x) != 0) {
            m_invertedXform = x;
            m_inverse = x.inverse();
            m_hasInverse = true;
        }
        dir = m_inverse * dir;
    }
    return dir.isZeroLength() ? KoGeVector3d::kZAxis : dir.normal();
}

void OxaStreamKova::pushViewParams(OxaDbDispRepConfig* config)
{
    m_configs.push_back(config);
}

void OxaStreamKova::popViewParams()
{
    if (!m_configs.empty())
        m_configs.pop_back();
}

OxaDbDispRepConfig* OxaStreamKova::viewParams() const
{
    return m_configs.empty() ? nullptr : m_configs.back();
}

void OxaStreamKova::pushEnt(OxaDbEntity* entity)
{
    m_ents.push_back(entity);
}

void OxaStreamKova::popEnt()
{
    if (!m_ents.empty())
        m_ents.pop_back();
}

OxaDbEntity* OxaStreamKova::currentEnt() const
{
    return m_ents.empty() ? nullptr : m_ents.back();
}

// The outermost entity, with which the drawing began; currentEnt gives the innermost.
OxaDbEntity* OxaStreamKova::topEnt() const
{
    return m_ents.empty() ? nullptr : m_ents.front();
}

// The whole stack is searched, so an entity that comes up again inside itself is found at any
// depth. A null id matches nothing, because entities outside a drawing have null ids too and would
// be taken for one another.
bool OxaStreamKova::isDrawing(KoDbObjectId id) const
{
    if (id.isNull())
        return false;
    for (const OxaDbEntity* e : m_ents)
        if (e && e->objectId() == id)
            return true;
    return false;
}

// Popped entries stay in m_props so that their strings' room is used again; m_propsDepth alone
// tells how many are in force. With a depth of 1 and three entries, index 1 is handed out to be
// overwritten. The caller must fill the entry and then raise the depth.
OxaStreamProperties& OxaStreamKova::nextProperties()
{
    if (m_propsDepth == m_props.size())
        m_props.emplace_back();
    return m_props[m_propsDepth];
}

namespace {

// Fills p as propertiesOf gives them, into the room p has.
void assignPropertiesOf(const KoDbEntity* entity, OxaStreamProperties& p)
{
    if (!entity) {
        p = OxaStreamProperties();
        return;
    }
    // The names are copied into the room p has: an entity's own layer() and linetype() would
    // make a string each.
    const std::wstring& layer = kohost::recordName(entity->layerId());
    p.layer = layer.empty() ? std::wstring_view(L"0") : std::wstring_view(layer);
    p.color = entity->color();
    const std::wstring& lt = kohost::recordName(entity->linetypeId());
    p.linetype = lt.empty() ? std::wstring_view(L"ByLayer") : std::wstring_view(lt);
    p.linetypeScale = entity->linetypeScale();
    p.lineWeight = entity->lineWeight();
    p.plotStyleName = entity->plotStyleName();
}

} // namespace

void OxaStreamKova::pushProperties(const KoDbEntity* entity)
{
    assignPropertiesOf(entity, nextProperties());
    ++m_propsDepth;
    // The stamp moves with each push or pop of properties or colour, so a derived stream that
    // remembers it can tell whether what it worked out from them still holds.
    ++m_propsStamp;
}

OxaStreamProperties OxaStreamKova::propertiesOf(const KoDbEntity* entity)
{
    OxaStreamProperties p;
    if (entity)
        assignPropertiesOf(entity, p);
    return p;
}

void OxaStreamKova::pushProperties(const OxaStreamProperties& props)
{
    // props may be the entry in force: it is not the one filled, and a vector that grows copies
    // what it is given before it moves.
    if (m_propsDepth < m_props.size())
        m_props[m_propsDepth] = props;
    else
        m_props.push_back(props);
    ++m_propsDepth;
    ++m_propsStamp;
}

// The component is not read. The properties in force are pushed once more, so that the
// popProperties belonging to this call has an entry of its own to take off.
void OxaStreamKova::pushProperties(OxaDispComp*)
{
    pushProperties(properties());
}

void OxaStreamKova::popProperties()
{
    if (m_propsDepth > 0)
        --m_propsDepth;
    ++m_propsStamp;
}

// The reference points into m_props, or to shared defaults when nothing is pushed. A later push
// may move or overwrite the entry, so copy it if it must outlive one.
const OxaStreamProperties& OxaStreamKova::properties() const
{
    static const OxaStreamProperties kNone;
    return m_propsDepth == 0 ? kNone : m_props[m_propsDepth - 1];
}

void OxaStreamKova::pushColor(std::int16_t colorIndex)
{
    m_colors.push_back(colorIndex);
    ++m_propsStamp;
}

void OxaStreamKova::popColor()
{
    if (!m_colors.empty())
        m_colors.pop_back();
    ++m_propsStamp;
}

// A pushed colour wins over the properties, even over those pushed after it: with colour 1 pushed
// and then an entity of colour 3, the answer is 1 until popColor. Linetype scale and line weight
// follow the same rule with their own stacks.
std::int16_t OxaStreamKova::colorIndex() const
{
    return m_colors.empty() ? properties().color.colorIndex() : m_colors.back();
}

KoCmColor OxaStreamKova::color() const
{
    if (m_colors.empty())
        return properties().color;
    KoCmColor c;
    c.setColorIndex(m_colors.back());
    return c;
}

void OxaStreamKova::pushLineTypeScale(double scale)
{
    m_ltScales.push_back(scale);
}

void OxaStreamKova::popLineTypeScale()
{
    if (!m_ltScales.empty())
        m_ltScales.pop_back();
}

double OxaStreamKova::lineTypeScale() const
{
    return m_ltScales.empty() ? properties().linetypeScale : m_ltScales.back();
}

void OxaStreamKova::pushLineWeight(int weight)
{
    m_lineWeights.push_back(static_cast<KoDb::LineWeight>(weight));
}

void OxaStreamKova::popLineWeight()
{
    if (!m_lineWeights.empty())
        m_lineWeights.pop_back();
}

KoDb::LineWeight OxaStreamKova::lineWeight() const
{
    return m_lineWeights.empty() ? properties().lineWeight : m_lineWeights.back();
}

// Entries are running products, so the top one holds the combined effect of all that are pushed.
// The newest acts on a point first: after A and then B the top is A * B, and p goes to A * (B *
// p).
void OxaStreamKova::pushXform(const KoGeMatrix3d& xform)
{
    m_xforms.push_back(m_xforms.empty() ? xform : m_xforms.back() * xform);
}

void OxaStreamKova::popXform()
{
    if (!m_xforms.empty())
        m_xforms.pop_back();
}

// Stored as given, unlike in pushXform: joining it to an outer placement is left to the caller.
void OxaStreamKova::pushInsertXform(const KoGeMatrix3d& xform)
{
    m_insertXforms.push_back(xform);
}

// Streams the entities of a block with the stream's own transforms set aside. local is what the
// contents' points still have to go through: the same as xform where the stream places them
// itself, or the identity where a device applies xform.
void OxaStreamKova::streamBlockContents(const KoDbBlockTableRecord& block, const KoGeMatrix3d& xform,
                                        const KoGeMatrix3d& local)
{
    struct SetAside {
        OxaStreamKova& s;
        KoGeMatrix3d local;
        std::vector<KoGeMatrix3d> pushed;
        SetAside(OxaStreamKova& stream, const KoGeMatrix3d& own, const KoGeMatrix3d& placement)
            : s(stream), local(own)
        {
            s.swapXforms(local, pushed);
            s.pushInsertXform(s.insertXform() * placement);
        }
        // Undoes the constructor's steps in reverse order. As a destructor it also runs when
        // drawing an entity throws, so the caller gets its transforms back either way.
        ~SetAside()
        {
            s.popInsertXform();
            s.swapXforms(local, pushed);
        }
    } aside(*this, local, xform);
    for (KoDbObjectId id : block.entityIds()) {
        // An entity that is erased or cannot be opened is passed over, and the rest of the block
        // is still streamed.
        if (id.isErased())
            continue;
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        if (ent.openStatus() != Kova::eOk)
            continue;
        // A variable attribute definition shows through a reference's attribute, not itself.
        if (const auto* def = KoDbAttributeDefinition::cast(ent.object()); def && !def->isConstant())
            continue;
        stream(ent.object());
    }
}

KoGeMatrix3d OxaStreamKova::insertXform() const
{
    return m_insertXforms.empty() ? KoGeMatrix3d::kIdentity : m_insertXforms.back();
}

void OxaStreamKova::popInsertXform()
{
    if (!m_insertXforms.empty())
        m_insertXforms.pop_back();
}

// m_local lies outside the pushed transforms: a point goes through those first and through m_local
// last.
KoGeMatrix3d OxaStreamKova::currentXform() const
{
    return m_xforms.empty() ? m_local : m_local * m_xforms.back();
}

// The depth is tested instead of m_props itself, which keeps its popped entries and so is seldom
// empty after use.
bool OxaStreamKova::isBalanced() const
{
    return m_viewDirs.empty() && m_configs.empty() && m_ents.empty() && m_propsDepth == 0 && m_colors.empty() &&
           m_ltScales.empty() && m_lineWeights.empty() && m_xforms.empty() && m_insertXforms.empty() && m_renderModes.empty();
}

void OxaStreamKova::pushRenderMode(int mode)
{
    m_renderModes.push_back(mode);
}

void OxaStreamKova::popRenderMode()
{
    if (!m_renderModes.empty())
        m_renderModes.pop_back();
}

int OxaStreamKova::renderMode() const
{
    return m_renderModes.empty() ? 0 : m_renderModes.back();
}

void OxaStreamKova::line(const KoGePoint3d& from, const KoGePoint3d& to)
{
    // Placed by the local transform itself while nothing is pushed, as most pieces are: no copy.
    const auto place = [&](const KoGeMatrix3d& x) {
        const KoGePoint3d pts[2] = {x * from, x * to};
        streamWcs(pts, 2, false, kLine, nullptr);
    };
    if (m_xforms.empty())
        place(m_local);
    else
        place(m_local * m_xforms.back());
}

void OxaStreamKova::polyline(const KoGePoint3d* points, int count, bool closed)
{
    if (!points || count < 2)
        return;
    const KoGeMatrix3d x = currentXform();
    std::vector<KoGePoint3d> pts(points, points + count);
    for (KoGePoint3d& p : pts)
        p = x * p;
    // count is still the caller's number of points. Closing is passed on as a flag, and the first
    // point is not repeated at the end.
    streamWcs(pts.data(), count, closed, count == 2 && !closed ? kLine : kPolyline, nullptr);
}

void OxaStreamKova::polygon(const std::vector<KoGePoint3d>& points)
{
    if (points.size() < 3)
        return;
    const KoGeMatrix3d x = currentXform();
    std::vector<KoGePoint3d> pts(points);
    for (KoGePoint3d& p : pts)
        p = x * p;
    streamPolygonWcs(pts.data(), static_cast<int>(pts.size()));
}

void OxaStreamKova::arc(const KoGeCircArc3d& a)
{
    KoGeCircArc3d w(a);
    w.transformBy(currentXform());
    streamArcWcs(w);
}

void OxaStreamKova::circle(const KoGePoint3d& center, double radius, const KoGeVector3d& normal)
{
    if (radius <= 0)
        return;
    arc(KoGeCircArc3d(center, normal, radius));
}

// The height is scaled by the length of the transformed Y axis: under a uniform scale of 2, a
// height of 2.5 becomes 5. A direction or normal that the transform shrinks to nothing is replaced
// by a world axis, as it has no unit vector.
void OxaStreamKova::text(const KoGePoint3d& position, const KoGeVector3d& direction, double height,
                         const wchar_t* string)
{
    if (!string || !*string || height <= 0)
        return;
    const KoGeMatrix3d x = currentXform();
    const KoGeVector3d dir = x * direction;
    const KoGeVector3d normal = x * KoGeVector3d::kZAxis;
    const double scale = (x * KoGeVector3d::kYAxis).length();
    streamTextWcs(x * position, normal.isZeroLength() ? KoGeVector3d::kZAxis : normal.normal(),
                  dir.isZeroLength() ? KoGeVector3d::kXAxis : dir.normal(), height * scale, string);
}

// Draws the boundary alone, without reading the hatch component. The points form a closed loop, so
// with four of them the last edge runs from point 3 to point 0. bulges may be null; otherwise it
// must hold count values, each for the edge that starts at the point of the same index.
void OxaStreamKova::streamHatch(const KoGeVector3d& normal, OxaDispCompHatch*, int count, const KoGePoint3d* points,
                                const double* bulges)
{
    if (!points || count < 2 || hatchSuppressed())
        return;
    for (int i = 0; i < count; ++i) {
        const KoGePoint3d& a = points[i];
        const KoGePoint3d& b = points[(i + 1) % count];
        if (a.isEqualTo(b))
            continue;
        const double bulge = bulges ? bulges[i] : 0.0;
        if (bulge == 0.0) {
            line(a, b);
            continue;
        }
        // The bulge is the tangent of a quarter of the included angle, positive counter-clockwise
        // about the normal: the arc's middle lies off the chord's midpoint by half the chord times it.
        const KoGeVector3d chord = b - a;
        // This vector points to the right of the chord as seen against the normal, the side to
        // which a counter-clockwise arc swells. From (0,0) to (2,0) about Z it is (0,-2); a bulge
        // of 1 then puts the middle at (1,-1), which makes a half circle. A negative bulge goes to
        // the other side.
        const KoGeVector3d side = chord.crossProduct(normal.isZeroLength() ? KoGeVector3d::kZAxis : normal);
        // A chord parallel to the normal has no side to swell to, so the edge is drawn straight.
        if (side.isZeroLength()) {
            line(a, b);
            continue;
        }
        const KoGePoint3d mid = a + chord * 0.5 + side.normal() * (bulge * chord.length() * 0.5);
        arc(KoGeCircArc3d(a, mid, b));
    }
}

// Arcs and line segments are passed on in their exact form. A curve of another type is
// approximated by an open polyline through 16 sample points.
void OxaStreamKova::streamHatch(const KoGeCompositeCurve3d& profile, OxaDispCompHatch*)
{
    if (hatchSuppressed())
        return;
    KoArray<KoGeCurve3d*> curves;
    profile.getCurveList(curves);
    for (const KoGeCurve3d* c : curves) {
        if (!c)
            continue;
        if (c->type() == KoGe::kCircArc3d) {
            arc(*static_cast<const KoGeCircArc3d*>(c));
        } else if (c->type() == KoGe::kLineSeg3d) {
            const auto* seg = static_cast<const KoGeLineSeg3d*>(c);
            line(seg->startPoint(), seg->endPoint());
        } else {
            KoGePoint3dArray pts;
            c->getSamplePoints(16, pts);
            polyline(pts.asArrayPtr(), pts.length());
        }
    }
}

void OxaStreamKova::blockRef(KoDbObjectId blockId, const KoGeMatrix3d& xform)
{
    if (!blockId.isNull())
        streamBlockRefWcs(blockId, currentXform() * xform);
}

namespace {

// Through the two-point form only, so that a stream overriding the point-list form alone
// does not get filled areas it never asked for.
void streamSegments(OxaStreamKova& stream, const KoGePoint3d* points, int count, bool closed)
{
    if (!points || count < 2)
        return;
    for (int i = 0; i + 1 < count; ++i)
        stream.streamWcs(points[i], points[i + 1]);
    // Closing two points would only send the same segment back again.
    if (closed && count > 2)
        stream.streamWcs(points[count - 1], points[0]);
}

} // namespace

void OxaStreamKova::streamWcs(const KoGePoint3d* points, int count, bool closed, EntType, const KoGeVector3d*)
{
    streamSegments(*this, points, count, closed);
}

// The base discards the segment. A stream that overrides just this form still receives outlines,
// polygon edges and the chords of arcs, because the default methods around it break them down to
// this call.
Kova::ErrorStatus OxaStreamKova::streamWcs(const KoGePoint3d&, const KoGePoint3d&)
{
    return Kova::eOk;
}

void OxaStreamKova::streamPolygonWcs(const KoGePoint3d* points, int count)
{
    streamSegments(*this, points, count, true);
}

void OxaStreamKova::streamArcWcs(const KoGeCircArc3d& arc)
{
    // Chords no longer than a 1/64 turn: close enough for vectors drawn on the screen.
    const double sweep = arc.endAng() - arc.startAng();
    // Written as negated comparisons so that a sweep or radius that is not a number is turned away
    // as well, before it reaches the conversion to int.
    if (!(sweep > 0) || !(arc.radius() > 0))
        return;
    // One chord covers at most 2π/64, about 0.098 radians: a sweep of 1 radian gives 10.2, rounded
    // up to 11 chords.
    const int chords = std::max(1, static_cast<int>(std::ceil(sweep / (2 * M_PI / 64))));
    KoGePoint3d prev = arc.evalPoint(arc.startAng());
    for (int i = 1; i <= chords; ++i) {
        // The angle is worked out from the start each time instead of being added up, so rounding
        // does not build up towards the arc's end.
        const KoGePoint3d next = arc.evalPoint(arc.startAng() + sweep * i / chords);
        streamWcs(prev, next);
        prev = next;
    }
}

void OxaStreamKova::streamTextWcs(const KoGePoint3d&, const KoGeVector3d&, const KoGeVector3d&, double,
                                  const std::wstring&)
{
}

void OxaStreamKova::streamBlockRefWcs(KoDbObjectId, const KoGeMatrix3d&) {}

// Replays the recorded graphics of an entity through the Wcs methods, each primitive taken through
// the current transform first. The recorder works in the entity's own database, or in m_db for an
// entity that has none.
void OxaStreamKova::streamEntity(KoDbEntity* entity)
{
    if (!entity)
        return;
    kohost::KoGiRecorder rec(kKoGiStandardDisplay, entity->database() ? entity->database() : m_db);
    rec.draw(entity);
    const KoGeMatrix3d x = currentXform();
    for (const kohost::KoGiPrimitive& p : rec.recording()) {
        std::vector<KoGePoint3d> pts(p.points);
        for (KoGePoint3d& q : pts)
            q = x * q;
        const int n = static_cast<int>(pts.size());
        switch (p.kind) {
        case kohost::KoGiPrimitiveKind::Polyline:
            if (n >= 2)
                streamWcs(pts.data(), n, false, n == 2 ? kLine : kPolyline, nullptr);
            break;
        case kohost::KoGiPrimitiveKind::Polygon:
            if (n >= 3) {
                // A polygon is passed on as an area only when its traits ask for filling;
                // otherwise it is a closed outline, which streams that collect areas may treat
                // differently.
                if (p.traits.fillType == kKoGiFillAlways)
                    streamPolygonWcs(pts.data(), n);
                else
                    streamWcs(pts.data(), n, true, kPolyline, nullptr);
            }
            break;
        case kohost::KoGiPrimitiveKind::Arc: {
            KoGeCircArc3d a(p.arc);
            a.transformBy(x);
            streamArcWcs(a);
            break;
        }
        case kohost::KoGiPrimitiveKind::Text:
            streamTextWcs(x * p.text.position, (x * p.text.normal).normal(), (x * p.text.direction).normal(),
                          p.text.height * (x * KoGeVector3d::kYAxis).length(), p.text.string);
            break;
        case kohost::KoGiPrimitiveKind::Shell:
            // Each face as its closed outline (a negative count marks a hole, outlined too).
            for (std::size_t i = 0; i < p.faces.size();) {
                // faces holds a count followed by that many vertex indices: 4, 0, 1, 2, 3, 3, 0,
                // 1, 4 is a quadrilateral and then a triangle. An index out of range is left out
                // of the face but still stepped over, so that the next count is read from its
                // proper place. A list that breaks off early ends both loops.
                const std::int32_t count = std::abs(p.faces[i++]);
                std::vector<KoGePoint3d> face;
                for (std::int32_t k = 0; k < count && i < p.faces.size(); ++k, ++i)
                    if (p.faces[i] >= 0 && p.faces[i] < n)
                        face.push_back(pts[static_cast<std::size_t>(p.faces[i])]);
                // A face left with two points is drawn as a single open line, one with fewer not
                // at all.
                if (face.size() >= 2)
                    streamWcs(face.data(), static_cast<int>(face.size()), face.size() > 2, kPolyline,
                              nullptr);
            }
            break;
        case kohost::KoGiPrimitiveKind::Mesh:
            // The grid lines of its rows and columns.
            if (p.rows * p.columns == static_cast<std::uint32_t>(n) && p.rows > 0 && p.columns > 0) {
                // Vertices are stored row after row. With 3 rows of 4 columns, row 1 is points 4
                // to 7 and can be passed where it lies, while column 2 is points 2, 6 and 10 and
                // has to be gathered first. A single row or column gives lines in one direction
                // only.
                for (std::uint32_t r = 0; r < p.rows; ++r)
                    if (p.columns > 1)
                        streamWcs(&pts[r * p.columns], static_cast<int>(p.columns), false, kPolyline,
                                  nullptr);
                for (std::uint32_t c = 0; c < p.columns && p.rows > 1; ++c) {
                    std::vector<KoGePoint3d> col;
                    for (std::uint32_t r = 0; r < p.rows; ++r)
                        col.push_back(pts[r * p.columns + c]);
                    streamWcs(col.data(), static_cast<int>(col.size()), false, kPolyline, nullptr);
                }
            }
            break;
        case kohost::KoGiPrimitiveKind::Xline:
        case kohost::KoGiPrimitiveKind::Ray:
            // These have no end, and nothing is drawn for them here.
            break;
        }
    }
}

namespace {

bool recordName(KoDbObjectId id, std::wstring& name)
{
    KoDbObjectPointer<KoDbSymbolTableRecord> rec(id, KoDb::kForRead);
    return rec.openStatus() == Kova::eOk && rec->getName(name) == Kova::eOk;
}

} // namespace

// Pushes a copy of the properties in force with one name replaced; if the record cannot be opened,
// the name in force stays. Layers and linetypes have their own id stacks but share the property
// stack, so they must be popped in the reverse order of pushing. Popping a layer while a later
// linetype is still pushed would take off the linetype's properties.
void OxaStreamKova::pushRecord(std::vector<KoDbObjectId>& stack, std::wstring OxaStreamProperties::*name,
                               KoDbObjectId id)
{
    OxaStreamProperties p = properties();
    recordName(id, p.*name);
    pushProperties(p);
    stack.push_back(id);
}

void OxaStreamKova::popRecord(std::vector<KoDbObjectId>& stack)
{
    // With no id to take off there is no matching push, and popping anyway would remove properties
    // that someone else pushed.
    if (stack.empty())
        return;
    stack.pop_back();
    popProperties();
}

void OxaStreamKova::pushLayer(KoDbObjectId layerId)
{
    pushRecord(m_layers, &OxaStreamProperties::layer, layerId);
}

void OxaStreamKova::popLayer()
{
    popRecord(m_layers);
}

void OxaStreamKova::pushLinetype(KoDbObjectId linetypeId)
{
    pushRecord(m_linetypes, &OxaStreamProperties::linetype, linetypeId);
}

void OxaStreamKova::popLinetype()
{
    popRecord(m_linetypes);
}

void OxaStreamKova::stream(const KoGeCurve2d* curve)
{
    std::unique_ptr<KoGeCurve3d> c(Oxa::get3dCurveFrom2d(curve));
    if (!c)
        return;
    if (c->type() == KoGe::kCircArc3d) {
        arc(*static_cast<const KoGeCircArc3d*>(c.get()));
    } else {
        const auto* seg = static_cast<const KoGeLineSeg3d*>(c.get());
        line(seg->startPoint(), seg->endPoint());
    }
}

// Rings are drawn one by one: as a filled polygon for hatch type 3, otherwise as an outline. Void
// rings are left out altogether and are not cut from the others.
void OxaStreamKova::streamHatch(const OxaGeProfile& profile, OxaDispCompHatch* hatch, const KoGeMatrix3d& xform)
{
    if (hatchSuppressed())
        return;
    for (int r = 0; r < profile.numRings(); ++r) {
        const OxaGeRing& ring = *profile.ringAt(r);
        if (ring.isVoid())
            continue;
        std::vector<KoGePoint3d> points;
        for (int i = 0; i < ring.numCurves(); ++i) {
            std::unique_ptr<KoGeCurve3d> c(Oxa::get3dCurveFrom2d(ring.curveAt(i)));
            if (!c)
                continue;
            KoGePoint3dArray samples;
            // Two samples are enough for a straight piece. As the last sample of each curve is
            // dropped, a rectangle of four lines gives 4 points, and an arc adds 15.
            c->getSamplePoints(c->type() == KoGe::kCircArc3d ? 16 : 2, samples);
            // Each segment's end is the next one's start.
            for (int k = 0; k + 1 < samples.length(); ++k)
                points.push_back(xform * samples[k]);
        }
        if (points.size() < 3)
            continue;
        // The points have been through xform already, so the calls below add only the stream's
        // current transform.
        if (hatch && hatch->hatchType() == 3)
            polygon(points);
        else
            streamHatch(xform * KoGeVector3d::kZAxis, hatch, static_cast<int>(points.size()), points.data(), nullptr);
    }
}
