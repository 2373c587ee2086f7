/*
 * Finds the entities that a point, window, polygon, fence or handle selects, and lists an object's
 * DXF groups for filters to test. Point and region picks work on graphics: record() draws an
 * entity into a recording for the current view, which is then either hit-tested near the point or
 * projected to device outlines and related to the region. Both walk allInCurrentSpace(), so
 * erased, invisible and hidden-layer entities drop out before geometry is compared. The results
 * depend on shared state, namely the working database, the current view and PICKBOX, so the same
 * call can answer differently once the view changes.
 */
#include "ed/select/KoEdPick.h"

#include "KoNumeric.h"
#include "db/entities/KoDbBlockReference.h"
#include "ed/KoEdSysVars.h"
#include "ed/jig/KoEdView.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ge/KoGePolygon.h"
#include "gi/KoGiRecorder.h"
#include "kodb.h"

#include <algorithm>
#include <cmath>

namespace kohost {

namespace {

KoDbDatabase* workingDb()
{
    return kodbHostApplicationServices()->workingDatabase();
}

// Ids of a block's live entities in drawing order.
KoDbObjectIdArray entitiesOf(const KoDbObjectId& block)
{
    // A block that cannot be opened gives an empty list, which callers treat like a block without
    // entities.
    KoDbObjectIdArray out;
    KoDbObjectPointer<KoDbBlockTableRecord> btr(block, KoDb::kForRead);
    if (btr.openStatus() != Kova::eOk)
        return out;
    const KoDbObjectIdArray& all = btr->entityIds();
    for (int i = 0; i < all.length(); ++i)
        if (!all[i].isErased())
            out.append(all[i]);
    return out;
}

// An entity whose layer record cannot be opened counts as shown, so a bad layer reference does not
// hide it.
bool layerShown(const KoDbEntity* e)
{
    KoDbObjectPointer<KoDbLayerTableRecord> layer(e->layerId(), KoDb::kForRead);
    return layer.openStatus() != Kova::eOk || (!layer->isOff() && !layer->isFrozen());
}

// Differs from layerShown() in ignoring the off flag: an entity on a layer that is off but not
// frozen passes here and fails there.
bool layerThawed(const KoDbEntity* e)
{
    KoDbObjectPointer<KoDbLayerTableRecord> layer(e->layerId(), KoDb::kForRead);
    return layer.openStatus() != Kova::eOk || !layer->isFrozen();
}

// The entity's graphics in the current view, drawn through mxf (its block to the world).
KoGiRecording record(KoDbEntity* e, const KoGeMatrix3d& mxf)
{
    KoGiRecorder rec(kKoGiStandardDisplay, e->database());
    rec.setView(currentView(), static_cast<std::uint16_t>(currentViewportNumber()));
    // Top-level entities come with the identity and need no transform. The same flag guards the
    // pop below, which keeps push and pop paired.
    bool pushed = !mxf.isEqualTo(KoGeMatrix3d::kIdentity);
    if (pushed)
        rec.worldDraw()->geometry().pushModelTransform(mxf);
    // A false result from worldDraw() means the graphics depend on the view, so viewportDraw()
    // supplies them to the same recorder.
    if (!e->worldDraw(rec.worldDraw()))
        e->viewportDraw(rec.viewportDraw());
    if (pushed)
        rec.worldDraw()->geometry().popModelTransform();
    return rec.takeRecording();
}

// Pick distance around the point: with PICKBOX at 3 and a pixel size of 0.5 it is 1.5. picksAt()
// passes twice this value to sub-selection filters as the box width and height.
double aperture()
{
    return sysvarInt(L"PICKBOX", 3) * pixelSize();
}

// An index outside the recording gives marker 0 instead of reading past the end.
KoGsMarker markerOf(const KoGiRecording& r, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= r.size())
        return 0;
    return r[static_cast<size_t>(index)].traits.selectionMarker;
}

// Judges by the class stored with the id, so the object need not be opened. An id without a class
// is no block reference.
bool isBlockReference(const KoDbObjectId& id)
{
    KoRxClass* cls = id.objectClass();
    return cls && cls->isDerivedFrom(KoDbBlockReference::desc());
}

// Descends from a block reference into what it draws nearest the point: the entities of
// its block, then its own attributes, which lie on top.
void descend(KoEdPickHit& hit, const KoGePoint3d& wcs, double ap)
{
    // Each pass goes one block deeper and appends one id to the path. The bound of 64 ends the
    // loop even for very deep nesting. The path must hold at least one id on entry, because last()
    // is read at once.
    for (int depth = 0; depth < 64 && isBlockReference(hit.path.last()); ++depth) {
        KoDbObjectPointer<KoDbBlockReference> ref(hit.path.last(), KoDb::kForRead);
        if (ref.openStatus() != Kova::eOk)
            return;
        // Maps block coordinates to the world. The right factor applies first: the reference
        // places its block, then hit.xform adds the placement gathered from the outer references.
        const KoGeMatrix3d inner = hit.xform * ref->blockTransform();
        std::vector<std::pair<KoDbObjectId, KoGeMatrix3d>> cands;
        KoDbObjectIdArray ents = entitiesOf(ref->blockTableRecord());
        for (int i = 0; i < ents.length(); ++i)
            cands.emplace_back(ents[i], inner);
        // Attributes belong to the reference and not to its block definition, so they already lie
        // in the coordinates around the reference and take hit.xform without blockTransform().
        KoDbObjectIdArray atts = ref->attributeIds();
        for (int i = 0; i < atts.length(); ++i)
            cands.emplace_back(atts[i], hit.xform);
        // Candidates and their transforms are collected by now, so the reference need not stay
        // open while they are opened and drawn.
        ref.close();
        KoDbObjectId best;
        KoGeMatrix3d bestXform;
        double bestDist = 0;
        KoGsMarker marker = 0;
        for (const auto& [id, xf] : cands) {
            KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
            if (e.openStatus() != Kova::eOk || !e->isVisible())
                continue;
            KoGiRecording r = record(e.object(), xf);
            KoGiHit h = hitTest(r, wcs, currentView(), ap);
            // The <= lets a later candidate win a tie, and later means drawn on top: of the
            // distances 0.4, 0.2 and 0.2 the third is taken. Attributes come last in the list and
            // so win ties against block entities.
            if (h.hit && (best.isNull() || h.distance <= bestDist)) {
                best = id;
                bestXform = xf;
                bestDist = h.distance;
                marker = markerOf(r, h.index);
            }
        }
        // With nothing in reach the path ends at this reference and keeps the marker it had.
        if (best.isNull())
            return;
        hit.path.append(best);
        // The transform now belongs to the chosen entity. If that is a block reference too, the
        // next pass builds its inner transform on this one.
        hit.xform = bestXform;
        hit.marker = marker;
    }
}

// Device-coordinate outlines of an entity's graphics.
std::vector<std::vector<KoGePoint2d>> outlines(KoDbEntity* e)
{
    std::vector<std::vector<KoGePoint2d>> out;
    KoGiRecording r = record(e, KoGeMatrix3d::kIdentity);
    const KoGiViewFrame& view = currentView();
    for (const KoGiProjected& p : projectToView(r, view)) {
        // Text is reduced to its box, with the first corner repeated at the end to close it. A
        // corner that does not project is left out, so the outline can have fewer than four
        // corners.
        if (p.isText && p.source) {
            KoGePoint3d c[4];
            textBox(p.source->text, c);
            std::vector<KoGePoint2d> box;
            for (const KoGePoint3d& w : c) {
                KoGePoint3d d;
                if (view.project(w, d))
                    box.push_back({d.x, d.y});
            }
            if (!box.empty()) {
                box.push_back(box.front());
                out.push_back(box);
            }
            continue;
        }
        // Taken by value because closing appends a point: A B C becomes A B C A, which gives
        // relate() the edge from C back to A.
        for (std::vector<KoGePoint2d> path : p.paths) {
            if (p.closed && !path.empty())
                path.push_back(path.front());
            out.push_back(std::move(path));
        }
    }
    return out;
}

// Twice the signed area of the triangle o, a, b. The sign tells on which side of the line from o
// to a the point b lies, and zero means all three are in line. For (0,0), (2,0) and (1,1) it is 2.
double cross(const KoGePoint2d& o, const KoGePoint2d& a, const KoGePoint2d& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool segmentsMeet(const KoGePoint2d& a, const KoGePoint2d& b, const KoGePoint2d& c, const KoGePoint2d& d)
{
    double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    // A proper crossing: the ends of each segment lie strictly on opposite sides of the other.
    // Touching and collinear cases give a zero here and are left to the lambda below.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // Tells whether r lies on the segment p to q. A side near zero puts r on the infinite line,
    // and the box test keeps it between the ends: (5,0) is in line with (0,0) and (2,0) but fails
    // because 5 is beyond 2.
    auto on = [](const KoGePoint2d& p, const KoGePoint2d& q, const KoGePoint2d& r, double side) {
        return std::fabs(side) < 1e-9 && std::min(p.x, q.x) - 1e-9 <= r.x &&
               r.x <= std::max(p.x, q.x) + 1e-9 && std::min(p.y, q.y) - 1e-9 <= r.y &&
               r.y <= std::max(p.y, q.y) + 1e-9;
    };
    return on(c, d, a, d1) || on(c, d, b, d2) || on(a, b, c, d3) || on(a, b, d, d4);
}

// How an entity's outlines lie against a closed region (polygon) or an open fence.
enum class Relation { kInside, kCrossing, kOutside };

// All points in means inside, a mixture means crossing, and a meeting of edges settles it as
// crossing at once. The edge test is needed because a long line can pass through a region with
// both ends outside. An outline that surrounds the region without touching it counts as outside.
Relation relate(const std::vector<std::vector<KoGePoint2d>>& paths, const std::vector<KoGePoint2d>& region,
                bool closedRegion)
{
    bool anyIn = false, anyOut = false, any = false;
    for (const auto& path : paths)
        for (size_t i = 0; i < path.size(); ++i) {
            any = true;
            // An open fence has no inside, so every point counts as out and only the edge test can
            // select an entity.
            bool in = closedRegion && insidePolygon(region, path[i]);
            anyIn = anyIn || in;
            anyOut = anyOut || !in;
            // Region edges run from point k - 1 to point k, so a closed region must repeat its
            // first point at the end, as inWindow() and toDevice() with close set do.
            if (i > 0)
                for (size_t k = 1; k < region.size(); ++k)
                    if (segmentsMeet(path[i - 1], path[i], region[k - 1], region[k]))
                        return Relation::kCrossing;
        }
    if (!any)
        return Relation::kOutside;
    if (anyIn && !anyOut)
        return Relation::kInside;
    return anyIn ? Relation::kCrossing : Relation::kOutside;
}

std::vector<KoGePoint2d> toDevice(const std::vector<KoGePoint3d>& wcs, bool close)
{
    std::vector<KoGePoint2d> out;
    KoGeMatrix3d m = currentView().worldToDevice();
    for (const KoGePoint3d& w : wcs) {
        // Depth is dropped here, since region tests are made in device x and y alone.
        KoGePoint3d d = m * w;
        out.push_back({d.x, d.y});
    }
    if (close && !out.empty())
        out.push_back(out.front());
    return out;
}

// Entities fully inside qualify in both modes, while those cut by the border need crossing. The
// result keeps the drawing order of allInCurrentSpace().
std::vector<KoDbObjectId> byRegion(const std::vector<KoGePoint2d>& region, bool closedRegion, bool crossing)
{
    std::vector<KoDbObjectId> out;
    for (const KoDbObjectId& id : allInCurrentSpace()) {
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
        if (e.openStatus() != Kova::eOk)
            continue;
        Relation r = relate(outlines(e.object()), region, closedRegion);
        if (r == Relation::kInside || (crossing && r == Relation::kCrossing))
            out.push_back(id);
    }
    return out;
}

// Collects what an object writes for DXF as a group-code list.
class DataFiler : public KoDbDxfFiler {
public:
    // Start of the chain. The filer does not free it: filterData() returns it, and from then on it
    // belongs to the caller.
    resbuf* head = nullptr;

    Kova::ErrorStatus filerStatus() const override { return Kova::eOk; }
    KoDb::FilerType filerType() const override { return KoDb::kCopyFiler; }
    Kova::ErrorStatus writeString(int code, const std::wstring& v) override
    {
        resbuf* rb = add(code);
        // The kind of the code decides which union member readers will use, so the string is
        // stored only under a string code. Under another kind the node stays, and has() finds it,
        // but no string is put in it.
        if (koutValueKind(code) == KoRbKind::kString)
            rb->resval.rstring = koutNewString(v.c_str());
        return Kova::eOk;
    }
    Kova::ErrorStatus writeInt16(int code, std::int16_t v) override { return number(code, v); }
    Kova::ErrorStatus writeInt32(int code, std::int32_t v) override { return number(code, v); }
    Kova::ErrorStatus writeInt64(int code, std::int64_t v) override
    {
        return number(code, static_cast<double>(v));
    }
    Kova::ErrorStatus writeDouble(int code, double v, int) override { return number(code, v); }
    Kova::ErrorStatus writePoint3d(int code, const KoGePoint3d& p, int) override
    {
        resbuf* rb = add(code);
        rb->resval.rpoint[0] = p.x, rb->resval.rpoint[1] = p.y, rb->resval.rpoint[2] = p.z;
        return Kova::eOk;
    }
    Kova::ErrorStatus writePoint2d(int code, const KoGePoint2d& p, int) override
    {
        return writePoint3d(code, KoGePoint3d(p.x, p.y, 0), -1);
    }
    Kova::ErrorStatus writeObjectId(int code, const KoDbObjectId& id) override
    {
        resbuf* rb = add(code);
        // As with strings, an id is stored only where the code's kind is a name. Other codes get a
        // node without the id.
        if (koutValueKind(code) == KoRbKind::kName)
            kodbGetKodsName(rb->resval.rlname, id);
        return Kova::eOk;
    }
    // Binary data leaves no node, so has() does not report its code and filter tests do not see
    // it.
    Kova::ErrorStatus writeBinaryChunk(int, const char*, std::uint32_t) override { return Kova::eOk; }

    bool has(int code) const
    {
        for (const resbuf* rb = head; rb; rb = rb->rbnext)
            if (rb->restype == code)
                return true;
        return false;
    }
    // Appends at the tail, so the list keeps the order in which the object writes. m_tail is
    // followed only once head is set, which holds from the first node on.
    resbuf* add(int code)
    {
        resbuf* rb = koutNewRb(code);
        if (!head)
            head = rb;
        else
            m_tail->rbnext = rb;
        m_tail = rb;
        return rb;
    }

private:
    // The code's kind picks the union member, not the write method that was called, because
    // numberOf() in the filter reads by the same kind. A 16-bit value written under a real code
    // therefore lands in rreal.
    Kova::ErrorStatus number(int code, double v)
    {
        resbuf* rb = add(code);
        switch (koutValueKind(code)) {
        case KoRbKind::kShort:
            rb->resval.rint = kohost::saturatingCast<short>(v);
            break;
        case KoRbKind::kLong:
            rb->resval.rlong = kohost::saturatingCast<std::int32_t>(v);
            break;
        case KoRbKind::kLong64:
            rb->resval.mnLong64 = kohost::saturatingCast<std::int64_t>(v);
            break;
        case KoRbKind::kReal:
            rb->resval.rreal = v;
            break;
        default:
            break;
        }
        return Kova::eOk;
    }
    resbuf* m_tail = nullptr;
};

} // namespace

// Lists the class name under 0, the handle under 5 and then the object's own groups. An object
// that cannot be opened still yields group 0, so a test of its type can work. The caller owns the
// returned chain.
resbuf* filterData(const KoDbObjectId& id)
{
    DataFiler f;
    KoRxClass* cls = id.objectClass();
    resbuf* type = f.add(0);
    type->resval.rstring = koutNewString(cls && cls->dxfName() ? cls->dxfName() : L"");
    KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForRead);
    if (obj.openStatus() != Kova::eOk)
        return f.head;
    f.writeString(5, id.handle().ascii());
    // Must come before the defaults for 62 and 6, since has() looks for what the object wrote. An
    // entity with colour 1 keeps its single 62 group, while one that wrote none gets 256, by
    // layer, and so can be found by that number.
    obj->dxfOutFields(&f);
    // Properties by layer are written by omission; filters name them.
    if (!f.has(62))
        f.writeInt16(62, 256);
    if (!f.has(6))
        f.writeString(6, L"ByLayer");
    std::vector<std::wstring> apps = obj->xDataApplications();
    if (!apps.empty()) {
        // A node without a value that opens the extended data part. Only application names follow,
        // under 1001, not the data stored for them.
        f.add(-3);
        for (const std::wstring& a : apps)
            f.writeString(1001, a);
    }
    return f.head;
}

// withLayersOff admits layers that are off, but frozen ones stay out either way. The order is
// drawing order, which picksAt() and lastInCurrentSpace() rely on to find the topmost or newest
// place in the list.
std::vector<KoDbObjectId> allInCurrentSpace(bool withLayersOff)
{
    std::vector<KoDbObjectId> out;
    KoDbDatabase* db = workingDb();
    if (!db)
        return out;
    KoDbObjectIdArray ids = entitiesOf(db->currentSpaceId());
    for (int i = 0; i < ids.length(); ++i) {
        KoDbObjectPointer<KoDbEntity> e(ids[i], KoDb::kForRead);
        if (e.openStatus() == Kova::eOk && e->isVisible() &&
            (withLayersOff ? layerThawed(e.object()) : layerShown(e.object())))
            out.push_back(ids[i]);
    }
    return out;
}

// Covers model space and the layout blocks but not the contents of other block definitions. Unlike
// allInCurrentSpace() it applies no visibility or layer test, so invisible entities and those on
// frozen layers are included.
std::vector<KoDbObjectId> allInDatabase()
{
    std::vector<KoDbObjectId> out;
    KoDbDatabase* db = workingDb();
    if (!db)
        return out;
    KoDbBlockTable* bt = nullptr;
    if (db->getBlockTable(bt, KoDb::kForRead) != Kova::eOk)
        return out;
    KoDbSymbolTableIterator* it = nullptr;
    // Only ids are kept during the walk. The iterator is deleted and the table closed before the
    // spaces' entities are read.
    std::vector<KoDbObjectId> spaces;
    if (bt->newIterator(it) == Kova::eOk) {
        for (; !it->done(); it->step()) {
            KoDbObjectId id;
            if (it->getRecordId(id) != Kova::eOk)
                continue;
            KoDbObjectPointer<KoDbBlockTableRecord> btr(id, KoDb::kForRead);
            if (btr.openStatus() == Kova::eOk && (btr->isLayout() || id == db->modelSpaceId()))
                spaces.push_back(id);
        }
        delete it;
    }
    bt->close();
    for (const KoDbObjectId& s : spaces) {
        KoDbObjectIdArray ids = entitiesOf(s);
        for (int i = 0; i < ids.length(); ++i)
            out.push_back(ids[i]);
    }
    return out;
}

// Last in drawing order among the visible entities on shown layers, or a null id when there are
// none.
KoDbObjectId lastInCurrentSpace()
{
    std::vector<KoDbObjectId> all = allInCurrentSpace();
    return all.empty() ? KoDbObjectId() : all.back();
}

KoDbObjectId byHandle(const std::wstring& hex)
{
    KoDbDatabase* db = workingDb();
    // Sixteen hex digits are 64 bits. Longer text and any other character, a sign or a blank
    // included, is refused before a handle is made from it.
    if (!db || hex.empty() || hex.size() > 16 ||
        hex.find_first_not_of(L"0123456789abcdefABCDEF") != std::wstring::npos)
        return KoDbObjectId();
    KoDbObjectId id;
    // A handle can still resolve after its object was erased, so an erased object is treated as
    // not found.
    if (db->getObjectId(id, false, KoDbHandle(hex.c_str())) != Kova::eOk || !id.isValid() || id.isErased())
        return KoDbObjectId();
    KoRxClass* cls = id.objectClass();
    // Handles also name layers, dictionaries and other objects that are not entities and cannot be
    // selected.
    if (!cls || !cls->isDerivedFrom(KoDbEntity::desc()))
        return KoDbObjectId();
    return id;
}

bool graphicsHit(KoDbEntity* e, const KoGePoint3d& wcs, double ap)
{
    return hitTest(record(e, KoGeMatrix3d::kIdentity), wcs, currentView(), ap).hit;
}

// Returns the hits topmost first. With nested set, each path continues from the top-level entity
// down to what lies nearest the point inside its blocks.
std::vector<KoEdPickHit> picksAt(const KoGePoint3d& wcs, bool nested)
{
    std::vector<KoEdPickHit> hits;
    const double ap = aperture();
    // Sub-selection filters decide the picks of their classes.
    std::vector<std::pair<KoEdSubSelectFilter*, KoArray<KoRxClass*>>> subFilters;
    if (KoEdInputPointManager* m = inputPointManager())
        for (KoEdSubSelectFilter* f : m->subSelectFilters()) {
            KoArray<KoRxClass*> classes;
            f->subSelectClassList(classes);
            subFilters.emplace_back(f, classes);
        }
    const KoGiViewFrame& view = currentView();
    KoGeVector3d xDir = view.eyeToWorld() * KoGeVector3d::kXAxis;
    for (const KoDbObjectId& id : allInCurrentSpace()) {
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
        if (e.openStatus() != Kova::eOk)
            continue;
        // The first filter that lists a class the entity is or derives from decides. Once it is
        // set, the inner loop no longer runs for the later filters.
        KoEdSubSelectFilter* decider = nullptr;
        for (auto& [f, classes] : subFilters)
            for (int i = 0; i < classes.length() && !decider; ++i)
                if (classes[i] && e->isKindOf(classes[i]))
                    decider = f;
        if (decider) {
            // The filter's answer replaces the graphics test. A refusal drops the entity even if
            // the point lies on its graphics, and a yes counts even if it does not, in which case
            // no marker is taken from the recording.
            if (decider->selectEntity(wcs, -view.viewDirection(), xDir, 2 * ap, 2 * ap, 0L, nullptr,
                                      e.object())) {
                KoEdPickHit hit;
                hit.path.append(id);
                // The part under the cursor, when the filter's pick lies on the graphics.
                KoGiRecording r = record(e.object(), KoGeMatrix3d::kIdentity);
                KoGiHit h = hitTest(r, wcs, currentView(), ap);
                if (h.hit)
                    hit.marker = markerOf(r, h.index);
                hits.push_back(std::move(hit));
            }
            continue;
        }
        KoGiRecording r = record(e.object(), KoGeMatrix3d::kIdentity);
        KoGiHit h = hitTest(r, wcs, currentView(), ap);
        if (!h.hit)
            continue;
        KoEdPickHit hit;
        hit.path.append(id);
        hit.marker = markerOf(r, h.index);
        hits.push_back(std::move(hit));
    }
    // Entities were tested in drawing order, so hits A, B, C become C, B, A and the one drawn last
    // is offered first.
    std::reverse(hits.begin(), hits.end());
    if (nested)
        for (KoEdPickHit& h : hits)
            descend(h, wcs, ap);
    return hits;
}

// The corners can come in any order: device points (10,2) and (4,8) give x from 4 to 10 and y from
// 2 to 8. Building the rectangle after the transform keeps it upright on the screen in a turned or
// tilted view.
std::vector<KoDbObjectId> inWindow(const KoGePoint3d& a, const KoGePoint3d& b, bool crossing)
{
    KoGeMatrix3d m = currentView().worldToDevice();
    KoGePoint3d da = m * a, db = m * b;
    double x0 = std::min(da.x, db.x), x1 = std::max(da.x, db.x), y0 = std::min(da.y, db.y),
           y1 = std::max(da.y, db.y);
    std::vector<KoGePoint2d> rect = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    return byRegion(rect, true, crossing);
}

std::vector<KoDbObjectId> inPolygon(const std::vector<KoGePoint3d>& wcs, bool crossing)
{
    return byRegion(toDevice(wcs, true), true, crossing);
}

std::vector<KoDbObjectId> onFence(const std::vector<KoGePoint3d>& wcs)
{
    // The path stays open and crossing must be true, because relate() never reports inside for an
    // open region.
    return byRegion(toDevice(wcs, false), false, true);
}

// An entity or layer that cannot be opened counts as not locked.
bool onLockedLayer(const KoDbObjectId& id)
{
    KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
    if (e.openStatus() != Kova::eOk)
        return false;
    KoDbObjectPointer<KoDbLayerTableRecord> layer(e->layerId(), KoDb::kForRead);
    return layer.openStatus() == Kova::eOk && layer->isLocked();
}

} // namespace kohost

// Tries the drawn graphics within the pick distance first, then looks for a recorded polygon that
// the line through the point along viewDir meets. Without a direction only the first test is
// possible.
bool kodbHatchHitTest(const KoDbEntity* entity, const KoGePoint3d& point, const KoGeVector3d& viewDir)
{
    if (!entity)
        return false;
    auto* e = const_cast<KoDbEntity*>(entity);
    if (kohost::graphicsHit(e, point, kohost::aperture()))
        return true;
    if (viewDir.isZeroLength())
        return false;
    double t = 0;
    for (const kohost::KoGiPrimitive& p : kohost::record(e, KoGeMatrix3d::kIdentity))
        if (p.kind == kohost::KoGiPrimitiveKind::Polygon && kohost::lineHitsPolygon(p.points, point, viewDir, t))
            return true;
    return false;
}
