/*
 * Records what drawables and entities draw as a list of primitives in world coordinates. The world
 * and viewport draw objects are thin fronts over one Impl: trait setters change its current state,
 * geometry calls transform their points and append a primitive that copies that state, and nested
 * draws come back in through draw(). Traits therefore have to be set before the geometry they
 * apply to. Impl also holds the transform stack, the path of drawables being drawn and the abort
 * flag that geometry calls return. View and deviation come before drawing, since curves may be cut
 * into chords while they are recorded.
 */
#include "gi/KoGiRecorder.h"

#include "KoGiTessellation.h"

#include "db/KoDbBlockNesting.h"
#include "db/KoDbEntity.h"
#include "gs/KoGsView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace kohost {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Nesting deeper than this is a drawable that draws itself. Blocks nest through one drawable per
// level and are held to their own limit (KoDbBlockNestingScope), with room for what they hold.
constexpr int kMaxNesting = KoDbBlockNestingScope::kMaxDepth + 64;

} // namespace

// The interface objects inside hold references to this Impl and to each other, so a copied or
// moved Impl would still write into the old one. It stays at one address behind the recorder's
// unique_ptr.
struct KoGiRecorder::Impl {
    // The trait setters write the state the next primitive copies.
    class Traits : public KoGiDrawableTraits {
    public:
        explicit Traits(KoGiTraitsState& s) : m_s(s) {}
        void setColor(std::uint16_t color) override
        {
            // Both forms of the colour are kept in step, so a reader of either sees the latest
            // setting.
            m_s.color = color;
            m_s.trueColor.setColorIndex(static_cast<std::int16_t>(color));
        }
        void setTrueColor(const KoCmColor& color) override
        {
            m_s.trueColor = color;
            // A colour for which isByColor() holds gives no index to copy, so the indexed colour
            // keeps its former value and trueColor is the one to trust.
            if (!color.isByColor())
                m_s.color = static_cast<std::uint16_t>(color.colorIndex());
        }
        void setLayer(KoDbObjectId layerId) override { m_s.layerId = layerId; }
        void setLineType(KoDbObjectId lineTypeId) override { m_s.lineTypeId = lineTypeId; }
        void setLineWeight(KoDb::LineWeight lineWeight) override { m_s.lineWeight = lineWeight; }
        void setLineTypeScale(double scale) override { m_s.lineTypeScale = scale; }
        void setThickness(double thickness) override { m_s.thickness = thickness; }
        void setFillType(KoGiFillType fillType) override { m_s.fillType = fillType; }
        void setSelectionMarker(KoGsMarker marker) override { m_s.selectionMarker = marker; }
        void setTransparency(std::uint8_t alpha) override { m_s.transparency = alpha; }
        std::uint16_t color() const override { return m_s.color; }
        KoCmColor trueColor() const override { return m_s.trueColor; }
        KoDbObjectId layerId() const override { return m_s.layerId; }
        KoDbObjectId lineTypeId() const override { return m_s.lineTypeId; }
        KoDb::LineWeight lineWeight() const override { return m_s.lineWeight; }
        double lineTypeScale() const override { return m_s.lineTypeScale; }
        double thickness() const override { return m_s.thickness; }
        KoGiFillType fillType() const override { return m_s.fillType; }
        KoGsMarker selectionMarker() const override { return m_s.selectionMarker; }
        std::uint8_t transparency() const override { return m_s.transparency; }

    private:
        KoGiTraitsState& m_s;
    };

    // One geometry implementation serves the world and the viewport interface.
    template <class Base> class Geometry : public Base {
    public:
        explicit Geometry(Impl& impl) : m(impl) {}
        void getModelToWorldTransform(KoGeMatrix3d& xfm) const override { xfm = m.modelToWorld; }
        void getWorldToModelTransform(KoGeMatrix3d& xfm) const override { xfm = m.modelToWorld.inverse(); }
        bool pushModelTransform(const KoGeMatrix3d& xfm) override { return m.push(xfm); }
        bool pushModelTransform(const KoGeVector3d& normal) override
        {
            return m.push(KoGeMatrix3d::planeToWorld(normal));
        }
        bool popModelTransform() override { return m.pop(); }
        bool circle(const KoGePoint3d& center, double radius, const KoGeVector3d& normal) override
        {
            return m.arc(KoGeCircArc3d(center, normal, radius), kKoGiArcSimple);
        }
        bool circle(const KoGePoint3d& p1, const KoGePoint3d& p2, const KoGePoint3d& p3) override
        {
            KoGeCircArc3d c(p1, p2, p3);
            // The three points give an arc from p1 to p3, and widening its angles to a full turn
            // makes it the circle. Points in a row give a zero normal, for which arc() records
            // nothing.
            return m.arc(c.setAngles(0.0, kTwoPi), kKoGiArcSimple);
        }
        bool circularArc(const KoGePoint3d& center, double radius, const KoGeVector3d& normal,
                         const KoGeVector3d& startVector, double sweepAngle, KoGiArcType arcType) override
        {
            // A negative sweep runs clockwise: the same arc about the reversed normal.
            const KoGeVector3d n = sweepAngle < 0.0 ? -normal : normal;
            // The size of the sweep is capped at one turn. A sweep of -pi/2 about +Z becomes pi/2
            // about -Z from the same start vector, and a sweep of 3 pi becomes 2 pi.
            const double sweep = std::fabs(sweepAngle);
            return m.arc(KoGeCircArc3d(center, n, startVector, radius, 0.0, sweep >= kTwoPi ? kTwoPi : sweep),
                         arcType);
        }
        bool circularArc(const KoGePoint3d& start, const KoGePoint3d& point, const KoGePoint3d& end,
                         KoGiArcType arcType) override
        {
            const KoGeCircArc3d arc(start, point, end);
            if (arc.normal().isZeroLength()) {
                // Points in a row: the arc has flattened into the path through them.
                const KoGePoint3d path[3] = {start, point, end};
                // The arc type has no effect here: even a sector stays an open path.
                return m.points(KoGiPrimitiveKind::Polyline, 3, path, -1);
            }
            return m.arc(arc, arcType);
        }
        bool ellipticalArc(const KoGePoint3d& center, const KoGeVector3d& normal, double majorAxisLength,
                           double minorAxisLength, double startAngle, double endAngle, double tiltAngle,
                           KoGiArcType arcType) override
        {
            return m.ellipse(center, normal, majorAxisLength, minorAxisLength, startAngle, endAngle,
                             tiltAngle, arcType);
        }
        // The normal is ignored; the marker is kept with the primitive as its base marker.
        bool polyline(std::uint32_t nbPoints, const KoGePoint3d* pVertexList, const KoGeVector3d*,
                      KoGsMarker lBaseSubEntMarker) override
        {
            return m.points(KoGiPrimitiveKind::Polyline, nbPoints, pVertexList, lBaseSubEntMarker);
        }
        bool polygon(std::uint32_t nbPoints, const KoGePoint3d* pVertexList) override
        {
            return m.points(KoGiPrimitiveKind::Polygon, nbPoints, pVertexList, -1);
        }
        bool mesh(std::uint32_t rows, std::uint32_t columns, const KoGePoint3d* pVertexList) override
        {
            return m.mesh(rows, columns, pVertexList);
        }
        bool shell(std::uint32_t nbVertex, const KoGePoint3d* pVertexList, std::uint32_t faceListSize,
                   const std::int32_t* pFaceList) override
        {
            return m.shell(nbVertex, pVertexList, faceListSize, pFaceList);
        }
        bool text(const KoGePoint3d& position, const KoGeVector3d& normal, const KoGeVector3d& direction,
                  double height, double width, double oblique, const wchar_t* pMsg) override
        {
            return m.text(position, normal, direction, height, width, oblique, pMsg);
        }
        bool xline(const KoGePoint3d& p1, const KoGePoint3d& p2) override
        {
            return m.line(KoGiPrimitiveKind::Xline, p1, p2);
        }
        bool ray(const KoGePoint3d& origin, const KoGePoint3d& throughPoint) override
        {
            return m.line(KoGiPrimitiveKind::Ray, origin, throughPoint);
        }
        bool draw(KoGiDrawable* pDrawable) override { return m.draw(pDrawable); }

    private:
        Impl& m;
    };

    class WorldGeometry : public Geometry<KoGiWorldGeometry> {
    public:
        using Geometry::Geometry;
        // Extents given by a drawable have no effect on the recording.
        void setExtents(const KoGePoint3d*) override {}
    };

    // Nothing is cached here: each query reads Impl at the time of the call, so a setter on the
    // recorder also shows through draw objects handed out earlier.
    template <class Base, class Geom> class Draw : public Base {
    public:
        Draw(Impl& impl, Geom& geom) : m(impl), m_geom(geom) {}
        KoGiRegenType regenType() const override { return m.regenType; }
        bool regenAbort() const override { return m.abort; }
        KoGiSubEntityTraits& subEntityTraits() const override { return m.traitsObj; }
        KoGiGeometry* rawGeometry() const override { return &m_geom; }
        bool isDragging() const override { return m.dragging; }
        KoGiContext* context() override { return &m.contextObj; }
        // One tolerance serves the whole view, whatever the deviation type or the point asked
        // about.
        double deviation(KoGiDeviationType, const KoGePoint3d&) const override { return m.chord(); }
        KoGsView* gsView() const override { return m.gsView; }
        Geom& geometry() const override { return m_geom; }

        // Lets the free functions drawEntity() and getDrawablePath() reach the recorder once a
        // dynamic_cast has shown that the draw object belongs to one.
        Impl& impl() const { return m; }

    protected:
        Impl& m;
        Geom& m_geom;
    };

    class ViewportDraw : public Draw<KoGiViewportDraw, Geometry<KoGiViewportGeometry>> {
    public:
        using Draw::Draw;
        KoGiViewport& viewport() const override { return m.viewportObj; }
        // The number goes up just before each viewportDraw call, so a nested viewport draw sees a
        // higher one than the drawable around it.
        std::uint32_t sequenceNumber() const override { return m.sequence; }
        bool isValidId(std::uint32_t viewportId) const override
        {
            return viewportId == m.viewportObj.viewportId();
        }
        KoDbObjectId viewportObjectId() const override { return m.viewportObjectId; }
    };

    class Context : public KoGiContext {
    public:
        explicit Context(Impl& impl) : m(impl) {}
        KoDbDatabase* database() const override { return m.db; }
        bool isPlotGeneration() const override { return m.plotGeneration; }

    private:
        Impl& m;
    };

    Impl(KoGiRegenType type, KoDbDatabase* database)
        : regenType(type), db(database), traitsObj(traits), contextObj(*this), worldGeom(*this),
          viewportGeom(*this), worldDrawObj(*this, worldGeom), viewportDrawObj(*this, viewportGeom)
    {
    }

    // A deviation set by the caller wins. Otherwise it is half a pixel in world units: a field 100
    // wide on 1000 pixels gives 0.5 * 100 / 1000 = 0.05.
    double chord() const
    {
        if (deviation > 0.0)
            return deviation;
        const kohost::KoGiViewFrame& f = viewportObj.frame();
        return 0.5 * f.fieldWidth() / f.screenWidth();
    }

    // The chord deviation in model units.
    double modelDeviation() const
    {
        // Curves are cut before the transform, so the tolerance is divided by the transform's
        // scale: 0.05 under a scale of 10 becomes 0.005. The inner floor prevents a division by
        // zero, and the outer one keeps the result positive, without which chordCount() would fall
        // back to 8 chords.
        return std::fmax(chord() / std::fmax(modelToWorld.scale(), 1e-300), 1e-12);
    }

    // The result is the abort flag, as with the geometry calls: false means carry on, not that the
    // push failed.
    bool push(const KoGeMatrix3d& xfm)
    {
        stack.push_back(modelToWorld);
        // The new transform goes on the right, so points pass through it first and then through
        // those pushed earlier.
        modelToWorld = modelToWorld * xfm;
        // The viewport keeps its own model-to-world matrix for its eye transforms, so push and pop
        // both have to pass the change on.
        viewportObj.setModelToWorld(modelToWorld);
        return abort;
    }

    bool pop()
    {
        // A pop with nothing pushed is ignored. The saved matrix is put back rather than undone by
        // an inverse, so no rounding error builds up and a transform without an inverse can be
        // popped too.
        if (!stack.empty()) {
            modelToWorld = stack.back();
            stack.pop_back();
            viewportObj.setModelToWorld(modelToWorld);
        }
        return abort;
    }

    // Appends a primitive stamped with the current traits and its place in the path; the caller
    // fills in the geometry. Use the returned reference before anything else is added, as a
    // growing list may move its elements.
    KoGiPrimitive& add(KoGiPrimitiveKind kind)
    {
        KoGiPrimitive& p = rec.emplace_back();
        p.kind = kind;
        p.traits = traits;
        // Geometry from the outermost drawable has depth 0, as has geometry drawn through the
        // interfaces outside a draw; one nested level gives 1.
        p.depth = path.empty() ? 0 : static_cast<int>(path.size()) - 1;
        // The search runs from the innermost link outwards, because links made by drawEntity()
        // carry no drawable. Geometry of such an entity is credited to the nearest drawable around
        // it.
        for (auto it = path.rbegin(); it != path.rend() && !p.drawable; ++it)
            p.drawable = it->drawable;
        // Here the search runs the other way: the outermost link with an id wins. For a path with
        // the ids A, null, B the primitive belongs to A.
        for (const KoGsDrawableLink& link : path)
            if (!link.id.isNull()) {
                p.entityId = link.id;
                break;
            }
        // The traits of the surrounding draws, outermost first. Inside a draw their number equals
        // p.depth: a primitive three levels down has depth 2 and two entries.
        p.enclosing = enclosing;
        return p;
    }

    // Shared by polylines and polygons. An empty or null list records nothing, while a single
    // point is still recorded.
    bool points(KoGiPrimitiveKind kind, std::uint32_t n, const KoGePoint3d* pts, KoGsMarker marker)
    {
        if (n == 0 || !pts)
            return abort;
        KoGiPrimitive& p = add(kind);
        p.baseMarker = marker;
        p.points.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i)
            p.points.push_back(modelToWorld * pts[i]);
        return abort;
    }

    // Points of a model-space curve, tessellated before the transform: used
    // where the transform does not keep circles circular.
    void tessellated(const KoGeCurve3d& curve, bool closed)
    {
        KoGeInterval range;
        curve.getInterval(range);
        double radiusLike = 1.0;
        // For a circular arc the parameter range is its sweep in radians, which chordCount() needs
        // together with the true radius.
        if (curve.type() == KoGe::kCircArc3d)
            radiusLike = static_cast<const KoGeCircArc3d&>(curve).radius();
        const int n = gi::chordCount(range.length(), radiusLike, modelDeviation(), 4096);
        KoGePoint3dArray pts;
        curve.getSamplePoints(closed ? n : n + 1, pts);
        if (closed)
            pts.removeLast(); // the end repeats the start
        KoGiPrimitive& p = add(closed ? KoGiPrimitiveKind::Polygon : KoGiPrimitiveKind::Polyline);
        for (const KoGePoint3d& q : pts)
            p.points.push_back(modelToWorld * q);
    }

    // The arc is taken by value because it is transformed in place below. It stays a true arc
    // where the transform keeps circles circular, so the chords can be chosen later; otherwise it
    // becomes points here.
    bool arc(KoGeCircArc3d a, KoGiArcType type)
    {
        // An arc of no sweep (a NaN from a damaged object) has nothing to show or to count chords of.
        if (a.normal().isZeroLength() || !(a.radius() > 0.0) || !std::isfinite(a.endAng() - a.startAng()))
            return abort;
        if (!modelToWorld.isUniScaledOrtho()) {
            // The transform makes an ellipse of it: keep it as a polyline.
            const bool full = a.isClosed();
            tessellated(a, full);
            // tessellated() has just appended this primitive, so the last element is the one to
            // finish.
            KoGiPrimitive& p = rec.back();
            // The centre closes a sector: the polygon then runs along the arc, to the centre and
            // back to the start. A closed curve is a polygon already and takes no centre.
            if (!full && type == kKoGiArcSector)
                p.points.push_back(modelToWorld * a.center());
            if (!full && type != kKoGiArcSimple)
                p.kind = KoGiPrimitiveKind::Polygon;
            return abort;
        }
        a.transformBy(modelToWorld);
        KoGiPrimitive& p = add(KoGiPrimitiveKind::Arc);
        p.arc = a;
        p.arcType = type;
        return abort;
    }

    // Builds the points from an orthonormal frame in the ellipse's plane: u is the major axis,
    // turned by the tilt about the normal, and v the minor axis. No ellipse primitive is used, so
    // the result is a polyline or polygon even under a plain transform.
    bool ellipse(const KoGePoint3d& center, const KoGeVector3d& normal, double major, double minor,
                 double startAngle, double endAngle, double tilt, KoGiArcType type)
    {
        const KoGeVector3d n = normal.normal();
        if (n.isZeroLength() || !(major > 0.0) || !(minor > 0.0))
            return abort;
        KoGeVector3d u = n.perpVector().normal();
        u.rotateBy(tilt, n);
        const KoGeVector3d v = n.crossProduct(u);
        double sweep = endAngle - startAngle;
        // Equal start and end angles mean the whole ellipse, not an empty arc. The small margin
        // lets a turn that fell short by rounding count as full.
        const bool full = std::fabs(sweep) >= kTwoPi - 1e-12 || sweep == 0.0;
        if (full)
            sweep = kTwoPi;
        const int segs = gi::chordCount(sweep, major, modelDeviation(), 4096);
        const bool closed = full || type != kKoGiArcSimple;
        KoGiPrimitive& p = add(closed ? KoGiPrimitiveKind::Polygon : KoGiPrimitiveKind::Polyline);
        // A full ellipse leaves out the end point, which would repeat the start: 32 chords need 32
        // points. An open arc of 32 chords needs 33.
        const int count = full ? segs : segs + 1;
        for (int i = 0; i < count; ++i) {
            // The angle is the ellipse parameter, not the direction seen from the centre; the two
            // agree on the axes. A negative sweep simply steps backwards from startAngle.
            const double t = startAngle + sweep * i / segs;
            p.points.push_back(modelToWorld *
                               (center + u * (major * std::cos(t)) + v * (minor * std::sin(t))));
        }
        if (!full && type == kKoGiArcSector)
            p.points.push_back(modelToWorld * center);
        return abort;
    }

    // The caller must supply rows * columns points, since their number cannot be checked here.
    bool mesh(std::uint32_t rows, std::uint32_t columns, const KoGePoint3d* pts)
    {
        if (rows == 0 || columns == 0 || !pts)
            return abort;
        KoGiPrimitive& p = add(KoGiPrimitiveKind::Mesh);
        p.rows = rows;
        p.columns = columns;
        // The product is taken in 64 bits: 70000 by 70000 is 4.9 billion, more than 32 bits hold.
        const std::uint64_t n = std::uint64_t(rows) * columns;
        p.points.reserve(n);
        for (std::uint64_t i = 0; i < n; ++i)
            p.points.push_back(modelToWorld * pts[i]);
        return abort;
    }

    bool shell(std::uint32_t nbVertex, const KoGePoint3d* pts, std::uint32_t faceListSize,
               const std::int32_t* faces)
    {
        if (nbVertex == 0 || !pts || (faceListSize > 0 && !faces))
            return abort;
        // A face list that runs past its end or names a missing vertex is refused whole.
        for (std::uint32_t i = 0; i < faceListSize;) {
            // Each face is a count followed by that many vertex indices. The count may be
            // negative; its size gives the length and the sign stays in the stored list. Widening
            // before llabs lets the smallest 32-bit value be negated without overflow.
            const std::int64_t count = std::llabs(std::int64_t(faces[i]));
            // A zero count is refused too. With the list 4, 0, 1, 2, 3 the face at i = 0 ends at 0
            // + 1 + 4 = 5, which just fits the size of 5.
            if (count == 0 || i + 1 + count > faceListSize)
                return abort;
            for (std::int64_t k = 1; k <= count; ++k)
                if (faces[i + k] < 0 || std::uint32_t(faces[i + k]) >= nbVertex)
                    return abort;
            i += 1 + static_cast<std::uint32_t>(count);
        }
        // Nothing is added until the whole list has passed, so a refused shell leaves no partial
        // primitive. An empty face list passes and records the vertices alone.
        KoGiPrimitive& p = add(KoGiPrimitiveKind::Shell);
        for (std::uint32_t i = 0; i < nbVertex; ++i)
            p.points.push_back(modelToWorld * pts[i]);
        p.faces.assign(faces, faces + faceListSize);
        return abort;
    }

    bool text(const KoGePoint3d& position, const KoGeVector3d& normal, const KoGeVector3d& direction,
              double height, double width, double oblique, const wchar_t* msg)
    {
        const KoGeVector3d n = normal.normal();
        // The direction is laid into the text plane first. One that is parallel to the normal, or
        // zero, leaves no baseline, and the text is dropped.
        const KoGeVector3d d = direction.orthoProject(n).normal();
        if (n.isZeroLength() || d.isZeroLength())
            return abort;
        const KoGeVector3d up = n.crossProduct(d);
        // Baseline and up vector are transformed separately because the transform may stretch them
        // differently; their new lengths carry the scale.
        const KoGeVector3d dw = modelToWorld * d, uw = modelToWorld * up;
        KoGiPrimitive& p = add(KoGiPrimitiveKind::Text);
        KoGiTextData& t = p.text;
        t.position = modelToWorld * position;
        t.direction = dw.normal();
        // Taking the normal from the transformed axes turns it round under a mirroring: with X
        // reversed, an upright text facing +Z gets the normal -Z.
        t.normal = dw.crossProduct(uw).normal();
        t.height = height * uw.length();
        // Height takes the stretch along the up vector, so the width factor takes the ratio of the
        // two. Doubling only the baseline direction leaves the height alone and turns a width of 1
        // into 2. The test avoids dividing by zero when the up vector collapses.
        t.widthFactor = uw.length() > 0.0 ? width * dw.length() / uw.length() : width;
        t.oblique = oblique;
        t.string = msg ? msg : L"";
        return abort;
    }

    bool line(KoGiPrimitiveKind kind, const KoGePoint3d& a, const KoGePoint3d& b)
    {
        const KoGePoint3d wa = modelToWorld * a, wb = modelToWorld * b;
        // Rays and xlines get their direction from these two points. The test follows the
        // transform, which may bring distinct points together.
        if (wa.isEqualTo(wb))
            return abort;
        KoGiPrimitive& p = add(kind);
        p.points = {wa, wb};
        return abort;
    }

    // Runs one drawable with the path, traits and transforms set up for it, and restores them
    // afterwards so that its neighbours are not affected. A refused drawable is skipped silently,
    // as the result is just the abort flag.
    bool draw(KoGiDrawable* drawable)
    {
        if (!drawable || abort || static_cast<int>(path.size()) >= kMaxNesting || onPath(drawable, drawable->id()))
            return abort;
        const KoGiTraitsState saved = traits;
        const std::size_t depth = stack.size();
        // This has to come before the path grows, because an empty path marks the outermost draw,
        // and before setAttributes(), so that it saves the traits of the drawable outside.
        const bool nested = enterNested();
        // A drawable that is not persistent goes in with a null id, which the search for the
        // owning entity in add() passes over.
        path.push_back({drawable->isPersistent() ? drawable->id() : KoDbObjectId(), drawable});
        const std::uint32_t flags = drawable->setAttributes(&traitsObj);
        // An invisible drawable has set its attributes but draws nothing. A false result from
        // worldDraw asks for the view-dependent drawing as well.
        if (!(flags & kKoGiDrawableIsInvisible) && !drawable->worldDraw(&worldDrawObj)) {
            ++sequence;
            drawable->viewportDraw(&viewportDrawObj);
        }
        path.pop_back();
        if (nested)
            enclosing.pop_back();
        // A drawable that forgot to pop leaves no transform behind.
        while (stack.size() > depth)
            pop();
        // The values are assigned back in place, as traitsObj writes through a reference to this
        // very object.
        traits = saved;
        return abort;
    }

    // A drawable (or an object of the drawing) inside itself draws nothing more.
    bool onPath(const KoGiDrawable* drawable, const KoDbObjectId& id) const
    {
        // Either match is enough. The id catches an object that comes back through a different
        // drawable; a null id or null drawable matches nothing, so unrelated temporary drawables
        // do not block one another.
        for (const KoGsDrawableLink& link : path)
            if ((drawable && link.drawable == drawable) || (!id.isNull() && link.id == id))
                return true;
        return false;
    }

    // A draw inside another records the traits it started from.
    bool enterNested()
    {
        if (path.empty())
            return false;
        enclosing.push_back(traits);
        return true;
    }

    // The counterpart of draw() for an entity: traits come from its properties rather than from
    // setAttributes(), and its path link has an id but no drawable. The same steps and the same
    // order of restoring apply.
    bool drawEntity(KoDbEntity* entity)
    {
        if (!entity || !entity->isVisible() || abort || static_cast<int>(path.size()) >= kMaxNesting ||
            onPath(nullptr, entity->objectId()))
            return abort;
        const KoGiTraitsState saved = traits;
        const std::size_t depth = stack.size();
        const bool nested = enterNested();
        path.push_back({entity->objectId(), nullptr});
        setEntityTraits(traitsObj, entity);
        if (!entity->worldDraw(&worldDrawObj)) {
            ++sequence;
            entity->viewportDraw(&viewportDrawObj);
        }
        path.pop_back();
        if (nested)
            enclosing.pop_back();
        while (stack.size() > depth)
            pop();
        traits = saved;
        return abort;
    }

    KoGiRecording rec;
    KoGiTraitsState traits;
    KoGeMatrix3d modelToWorld;
    // The matrices saved by push(); the current one is in modelToWorld and not in here.
    std::vector<KoGeMatrix3d> stack;
    // The links being drawn at this moment, outermost first; empty between draws.
    std::vector<KoGsDrawableLink> path;
    std::vector<KoGiTraitsState> enclosing;
    KoDbObjectId viewportObjectId;
    KoGiRegenType regenType;
    bool dragging = false;
    bool abort = false;
    bool plotGeneration = false;
    // Zero, like a negative value, means that chord() works from the view.
    double deviation = 0.0;
    std::uint32_t sequence = 0;
    KoGsView* gsView = nullptr;
    KoDbDatabase* db;
    KoGiViewport viewportObj;
    Traits traitsObj;
    Context contextObj;
    WorldGeometry worldGeom;
    Geometry<KoGiViewportGeometry> viewportGeom;
    Draw<KoGiWorldDraw, WorldGeometry> worldDrawObj;
    ViewportDraw viewportDrawObj;
};

KoGiRecorder::KoGiRecorder(KoGiRegenType regenType, KoDbDatabase* db)
    : m_impl(std::make_unique<Impl>(regenType, db))
{
    m_impl->viewportObj.setViewportId(1);
}

KoGiRecorder::~KoGiRecorder() = default;

KoGiWorldDraw* KoGiRecorder::worldDraw()
{
    return &m_impl->worldDrawObj;
}

KoGiViewportDraw* KoGiRecorder::viewportDraw()
{
    return &m_impl->viewportDrawObj;
}

KoGiViewport& KoGiRecorder::viewport()
{
    return m_impl->viewportObj;
}

void KoGiRecorder::setView(const KoGiViewFrame& frame, std::uint16_t viewportId)
{
    m_impl->viewportObj.setFrame(frame);
    m_impl->viewportObj.setViewportId(viewportId);
}

// Takes frame, viewport number and viewport object id from the view, replacing what setView() and
// setViewportObjectId() set before. A null view clears just the pointer and leaves the rest as it
// was.
void KoGiRecorder::setGsView(KoGsView* view)
{
    m_impl->gsView = view;
    if (view) {
        setView(view->frame(), static_cast<std::uint16_t>(view->getClientViewInfo().viewportId));
        m_impl->viewportObjectId = view->getClientViewInfo().viewportObjectId;
    }
}

void KoGiRecorder::setViewportObjectId(KoDbObjectId id)
{
    m_impl->viewportObjectId = id;
}

void KoGiRecorder::draw(KoGiDrawable* drawable)
{
    m_impl->draw(drawable);
}

void KoGiRecorder::draw(KoDbEntity* entity)
{
    m_impl->drawEntity(entity);
}

// Sets five properties. Thickness, fill type, selection marker and transparency are left alone, so
// they carry over from whatever was being drawn around the entity. The entity must not be null.
void setEntityTraits(KoGiSubEntityTraits& traits, const KoDbEntity* entity)
{
    traits.setTrueColor(entity->color());
    traits.setLayer(entity->layerId());
    traits.setLineType(entity->linetypeId());
    traits.setLineTypeScale(entity->linetypeScale());
    traits.setLineWeight(entity->lineWeight());
}

bool drawEntity(KoGiWorldDraw* wd, KoDbEntity* entity)
{
    if (!wd || !entity)
        return false;
    // A hidden entity counts as handled, so the caller has no reason to try drawing it another
    // way.
    if (!entity->isVisible())
        return true;
    // A recorder's draw keeps the entity in the drawable path of what it records.
    if (auto* own =
            dynamic_cast<KoGiRecorder::Impl::Draw<KoGiWorldDraw, KoGiRecorder::Impl::WorldGeometry>*>(wd))
        return own->impl().drawEntity(entity);
    // Another kind of draw object has no path to extend, so the traits are read out, replaced for
    // the call and put back one by one.
    KoGiSubEntityTraits& traits = wd->subEntityTraits();
    const std::uint16_t color = traits.color();
    const KoCmColor trueColor = traits.trueColor();
    const KoDbObjectId layer = traits.layerId(), linetype = traits.lineTypeId();
    const double ltscale = traits.lineTypeScale();
    const KoDb::LineWeight weight = traits.lineWeight();
    setEntityTraits(traits, entity);
    const bool done = entity->worldDraw(wd);
    // The order matters: setColor() may overwrite the true colour, as it does in the recorder's
    // own traits. With index 7 beside an RGB colour, setting the index last would lose the RGB
    // value.
    traits.setColor(color);
    traits.setTrueColor(trueColor);
    traits.setLayer(layer);
    traits.setLineType(linetype);
    traits.setLineTypeScale(ltscale);
    traits.setLineWeight(weight);
    return done;
}

// Copies the path as it stands, outermost first, so it is of use while something is being drawn.
// Outside a draw the result is true with no links; for null or a draw object of another kind it is
// false, with the list emptied.
bool getDrawablePath(const KoGiCommonDraw* draw, KoArray<KoGsDrawableLink>& links)
{
    links.removeAll();
    const auto* world =
        dynamic_cast<const KoGiRecorder::Impl::Draw<KoGiWorldDraw, KoGiRecorder::Impl::WorldGeometry>*>(draw);
    const auto* vp = dynamic_cast<const KoGiRecorder::Impl::ViewportDraw*>(draw);
    const KoGiRecorder::Impl* impl = world ? &world->impl() : vp ? &vp->impl() : nullptr;
    if (!impl)
        return false;
    for (const KoGsDrawableLink& link : impl->path)
        links.append(link);
    return true;
}

// This is the live list: later drawing adds to it, and clear() or takeRecording() empties it under
// the caller's reference.
const KoGiRecording& KoGiRecorder::recording() const
{
    return m_impl->rec;
}

// The swap hands over the primitives without copying them and leaves an empty list. Traits,
// transforms and view settings stay for the next recording.
KoGiRecording KoGiRecorder::takeRecording()
{
    KoGiRecording out;
    out.swap(m_impl->rec);
    return out;
}

void KoGiRecorder::clear()
{
    m_impl->rec.clear();
}

// The state from which an outermost draw starts. Changes made here last, since a draw restores
// what it found.
KoGiTraitsState& KoGiRecorder::traits()
{
    return m_impl->traits;
}

void KoGiRecorder::setRegenType(KoGiRegenType type)
{
    m_impl->regenType = type;
}

void KoGiRecorder::setDragging(bool dragging)
{
    m_impl->dragging = dragging;
}

// Once set, draw() and drawEntity() refuse to start, while a drawable already running can still
// add primitives until it heeds the flag. The flag stays until it is set to false.
void KoGiRecorder::setRegenAbort(bool abort)
{
    m_impl->abort = abort;
}

void KoGiRecorder::setPlotGeneration(bool plot)
{
    m_impl->plotGeneration = plot;
}

void KoGiRecorder::setDeviation(double deviation)
{
    m_impl->deviation = deviation;
}

// Counts pushes not yet popped. Draws unwind their own, so what remains afterwards was pushed
// directly through the interfaces.
int KoGiRecorder::transformDepth() const
{
    return static_cast<int>(m_impl->stack.size());
}

} // namespace kohost
