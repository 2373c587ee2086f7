// Gathering what a layout shows: its own entities seen in its view and, through
// each viewport of a paper layout, model space seen in that viewport's view.
#include "KoPlotScene.h"

#include "KoNumeric.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLayout.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbSortentsTable.h"
#include "db/KoDbViewportTable.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdFileDialog.h"
#include "ed/jig/KoEdView.h"
#include "ed/jig/KoGiTransientManager.h"

#include <algorithm>
#include <cmath>

namespace kohost {

namespace {

// Printed lines keep a minimum width, so a zero lineweight still shows.
constexpr double kThinnestLineMm = 0.1;
constexpr double kDefaultLineWeightMm = 0.25;
// The extents get a border so that lines along them print whole.
constexpr double kExtentsMargin = 0.02;

double weightMm(KoDb::LineWeight w)
{
    if (w == KoDb::kLnWtByLwDefault || w < 0)
        return kDefaultLineWeightMm;
    return std::max(static_cast<int>(w) / 100.0, kThinnestLineMm);
}

// A colour as printed: white (index 7 or true white) on a white page prints black.
void printedRgb(const KoCmColor& c, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b)
{
    if (c.isByColor()) {
        r = c.red();
        g = c.green();
        b = c.blue();
    } else {
        const int index = c.isByACI() ? c.colorIndex() : 7;
        const unsigned long bgr = koedGetRGB(index);
        r = std::uint8_t(bgr & 0xff);
        g = std::uint8_t((bgr >> 8) & 0xff);
        b = std::uint8_t((bgr >> 16) & 0xff);
    }
    if (r == 255 && g == 255 && b == 255)
        r = g = b = 0;
}

// What a space shows in a view, drawn as for the viewport of that number and
// object; `skip` is a paper layout's own viewport (the page itself).
KoGiRecording recordView(KoDbDatabase* db, const KoGiViewFrame& view, int number, KoDbObjectId viewportObject,
                         KoDbObjectId spaceId, KoDbObjectId skip)
{
    KoGiRecorder recorder(kKoGiStandardDisplay, db);
    // Drawables leave out what is meant for the screen only.
    recorder.setPlotGeneration(true);
    recorder.setView(view, static_cast<std::uint16_t>(number));
    recorder.setViewportObjectId(viewportObject);
    KoDbObjectPointer<KoDbBlockTableRecord> space(spaceId, KoDb::kForRead);
    if (space.openStatus() != Kova::eOk)
        return {};
    // Drawn in the space's draw order: later ones cover earlier ones where they meet.
    KoDbObjectIdArray order = space->entityIds();
    KoDbSortentsTable* sortents = nullptr;
    if (kodbGetSortentsTable(spaceId, sortents, KoDb::kForRead) == Kova::eOk) {
        KoDbObjectIdArray sorted;
        if (sortents->getFullDrawOrder(sorted) == Kova::eOk)
            order = sorted;
        sortents->close();
    }
    for (KoDbObjectId id : order) {
        if (id.isErased() || id == skip)
            continue;
        KoDbObjectPointer<KoDbEntity> ent(id, KoDb::kForRead);
        if (ent.openStatus() == Kova::eOk)
            recorder.draw(ent.object());
    }
    return recorder.takeRecording();
}

// The bounds of the visible part of a recording in the eye coordinates of a view
// (x0, y0, x1, y1); false when nothing shows.
bool eyeBounds(const KoGiRecording& rec, const KoPlotLayers& layers, const KoGiViewFrame& view, double box[4])
{
    KoGiRecording shown;
    for (const KoGiPrimitive& p : rec)
        if (layers.look(p, {}).visible)
            shown.push_back(p);
    const KoGeExtents3d ext = extentsOf(shown);
    if (!ext.isValid())
        return false;
    const KoGeMatrix3d toEye = view.worldToEye();
    const KoGePoint3d lo = ext.minPoint(), hi = ext.maxPoint();
    box[0] = box[1] = 1e300;
    box[2] = box[3] = -1e300;
    for (int i = 0; i < 8; ++i) {
        const KoGePoint3d q = toEye * KoGePoint3d(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        box[0] = std::min(box[0], q.x);
        box[1] = std::min(box[1], q.y);
        box[2] = std::max(box[2], q.x);
        box[3] = std::max(box[3], q.y);
    }
    return true;
}

// The world point at eye coordinates (x, y) of a view.
KoGePoint3d eyePoint(const KoGiViewFrame& view, double x, double y)
{
    return view.eyeToWorld() * KoGePoint3d(x, y, 0);
}

// The viewport's model view set up to cover the whole page, so that its
// device coordinates are the page's.
KoGiViewFrame viewportView(const KoDbViewport& vp, const KoGiViewFrame& page)
{
    const double paperPerModel = vp.height() / vp.viewHeight();
    const double paperPerDevice = page.fieldHeight() / page.screenHeight();
    // The page centre, relative to the viewport centre, in the viewport's display units.
    const KoGePoint3d centre = page.target();
    const KoGePoint2d offset((centre.x - vp.centerPoint().x) / paperPerModel,
                             (centre.y - vp.centerPoint().y) / paperPerModel);
    KoGiViewFrame axes;
    axes.setFromDirection(vp.viewTarget(), vp.viewDirection(), vp.twistAngle(), 1.0, 1.0);
    const KoGePoint3d target =
        eyePoint(axes, vp.viewCenter().x + offset.x, vp.viewCenter().y + offset.y);
    KoGiViewFrame view;
    const double modelPerDevice = paperPerDevice / paperPerModel;
    view.setFromDirection(target, vp.viewDirection(), vp.twistAngle(), page.screenWidth() * modelPerDevice,
                          page.screenHeight() * modelPerDevice);
    view.setScreenSize(page.screenWidth(), page.screenHeight());
    return view;
}

struct LayoutChoice {
    KoDbObjectId block;
    std::wstring name;
    bool model = false;
};

bool chooseLayout(KoDbDatabase* db, const std::wstring& asked, LayoutChoice& out)
{
    KoDbLayoutManager* lm = kodbLayoutManager();
    const std::wstring name = asked.empty() ? lm->findActiveLayout(true, db) : asked;
    KoDbObjectPointer<KoDbLayout> layout(lm->findLayoutNamed(name.c_str(), db), KoDb::kForRead);
    if (layout.openStatus() != Kova::eOk)
        return false;
    out.block = layout->getBlockTableRecordId();
    out.name = layout->layoutName();
    out.model = out.block == db->modelSpaceId();
    return !out.block.isNull();
}

// The model-space viewport record the drawing shows model space in.
KoDbObjectId activeModelViewport(KoDbDatabase* db)
{
    KoDbObjectPointer<KoDbViewportTable> table(db->viewportTableId(), KoDb::kForRead);
    KoDbObjectId active;
    if (table.openStatus() != Kova::eOk || table->getAt(L"*Active", active) != Kova::eOk)
        active.setNull();
    return active;
}

// Direction and twist model space is plotted in: the view it is seen in while it
// is current, else the drawing's active viewport record, else the plan view.
void modelDirection(KoDbDatabase* db, KoGeVector3d& dir, double& twist)
{
    dir = KoGeVector3d::kZAxis;
    twist = 0.0;
    KoApDocument* doc = curDoc();
    if (doc && doc->database() == db && db->tilemode()) {
        dir = currentView().viewDirection();
        twist = currentView().twist();
        return;
    }
    KoDbObjectPointer<KoDbViewportTableRecord> rec(activeModelViewport(db), KoDb::kForRead);
    if (rec.openStatus() == Kova::eOk && !rec->viewDirection().isZeroLength()) {
        dir = rec->viewDirection();
        twist = rec->viewTwist();
    }
}

} // namespace

KoPlotLayers::KoPlotLayers(KoDbDatabase* db) : m_zero(db ? db->layerZero() : KoDbObjectId()) {}

const KoPlotLayers::Layer& KoPlotLayers::layer(KoDbObjectId id) const
{
    auto it = m_cache.find(id);
    if (it != m_cache.end())
        return it->second;
    Layer l;
    KoDbObjectPointer<KoDbLayerTableRecord> rec(id, KoDb::kForRead);
    if (rec.openStatus() == Kova::eOk) {
        l.hidden = rec->isOff() || !rec->isPlottable();
        l.frozen = rec->isFrozen();
        l.color = rec->color();
        l.weight = rec->lineWeight();
    } else {
        l.color.setColorIndex(7);
    }
    return m_cache.emplace(id, l).first->second;
}

KoPlotLayers::Resolved KoPlotLayers::resolve(const KoGiPrimitive& p,
                                             const std::vector<KoDbObjectId>& frozenInViewport) const
{
    // Outermost first: each level resolves "by block" against the one around it,
    // an entity on layer 0 takes the layer of the one around it, and freezing the
    // layer of any level hides what it encloses.
    Resolved r;
    r.color.setColorIndex(7);
    auto level = [&](const KoGiTraitsState& t) {
        KoDbObjectId id = t.layerId;
        if ((id.isNull() || id == m_zero) && !r.layer.isNull())
            id = r.layer;
        const Layer& l = layer(id);
        r.frozen = r.frozen || l.frozen ||
                   std::find(frozenInViewport.begin(), frozenInViewport.end(), id) != frozenInViewport.end();
        if (t.trueColor.isByLayer())
            r.color = l.color;
        else if (!t.trueColor.isByBlock() && !t.trueColor.isNone())
            r.color = t.trueColor;
        if (t.lineWeight == KoDb::kLnWtByLayer)
            r.weight = l.weight;
        else if (t.lineWeight != KoDb::kLnWtByBlock)
            r.weight = t.lineWeight;
        r.layer = id;
    };
    for (const KoGiTraitsState& t : p.enclosing)
        level(t);
    level(p.traits);
    return r;
}

KoPlotLook KoPlotLayers::look(const KoGiPrimitive& p, const std::vector<KoDbObjectId>& frozenInViewport) const
{
    const Resolved r = resolve(p, frozenInViewport);
    KoPlotLook look;
    look.frozen = r.frozen;
    look.visible = !r.frozen && !layer(r.layer).hidden;
    printedRgb(r.color, look.r, look.g, look.b);
    look.lineWeightMm = weightMm(r.weight);
    return look;
}

KoCmColor KoPlotLayers::color(const KoGiPrimitive& p) const
{
    return resolve(p, {}).color;
}

bool buildPlotScene(KoDbDatabase* db, const KoPlotRequest& request, KoPlotFormat format, KoPlotScene& scene,
                    KoPlotResult& result)
{
    LayoutChoice layout;
    if (!chooseLayout(db, request.layout, layout)) {
        result.status = Kova::eKeyNotFound;
        result.message = L"The drawing has no layout \"" + request.layout + L"\".";
        return false;
    }
    result.layout = layout.name;
    const KoPlotLayers layers(db);

    KoGeVector3d dir = KoGeVector3d::kZAxis;
    double twist = 0.0;
    // The layout's own viewport: the page of a paper layout (not drawn), the
    // active record for model space; its draws report it as their viewport object.
    KoDbObjectId paperViewport, ownViewport;
    if (layout.model) {
        modelDirection(db, dir, twist);
        ownViewport = activeModelViewport(db);
    } else {
        KoDbObjectPointer<KoDbBlockTableRecord> block(layout.block, KoDb::kForRead);
        KoDbObjectPointer<KoDbLayout> lo(block.openStatus() == Kova::eOk ? block->getLayoutId() : KoDbObjectId(),
                                         KoDb::kForRead);
        if (lo.openStatus() == Kova::eOk) {
            KoDbObjectIdArray vps = lo->getViewportArray();
            if (!vps.isEmpty())
                paperViewport = ownViewport = vps.first();
        }
    }

    // What the screen shows over the drawing, for a layout that is on screen now.
    KoApDocument* doc = curDoc();
    const bool shown = request.onScreen && doc && doc->database() == db &&
                       (layout.model ? db->tilemode()
                                     : !db->tilemode() && kodbLayoutManager()->findActiveLayout(true, db) == layout.name);
    auto screen = [&](int viewport) { return shown ? screenGraphics(viewport) : KoGiRecording(); };
    const int ownNumber = layout.model ? currentViewportNumber() : 1;
    auto withScreen = [&](KoGiRecording rec, int viewport) {
        KoGiRecording over = screen(viewport);
        rec.insert(rec.end(), std::make_move_iterator(over.begin()), std::make_move_iterator(over.end()));
        return rec;
    };

    // The area, in the eye coordinates of the layout's view.
    KoGiViewFrame page;
    page.setFromDirection(KoGePoint3d::kOrigin, dir, twist, 1.0, 1.0);
    double box[4];
    if (request.window) {
        const KoGeMatrix3d toEye = page.worldToEye();
        const KoGePoint3d a = toEye * request.corner1, b = toEye * request.corner2;
        box[0] = std::min(a.x, b.x);
        box[1] = std::min(a.y, b.y);
        box[2] = std::max(a.x, b.x);
        box[3] = std::max(a.y, b.y);
        if (!(box[2] - box[0] > 0.0) || !(box[3] - box[1] > 0.0) || !std::isfinite(box[2] - box[0]) ||
            !std::isfinite(box[3] - box[1])) {
            result.status = Kova::eInvalidInput;
            result.message = L"The plot window has no area.";
            return false;
        }
    } else {
        const KoGiRecording probe = withScreen(
            recordView(db, page, layout.model ? 2 : 1, ownViewport, layout.block, paperViewport), ownNumber);
        if (!eyeBounds(probe, layers, page, box)) {
            result.status = Kova::eInvalidExtents;
            result.message = L"Layout \"" + layout.name + L"\" shows nothing to plot.";
            return false;
        }
        const double size = std::max({box[2] - box[0], box[3] - box[1], 1e-9});
        for (int i = 0; i < 2; ++i) {
            box[i] -= kExtentsMargin * size;
            box[i + 2] += kExtentsMargin * size;
        }
    }

    // The page keeps the area's proportions on a fixed long side.
    const double w = box[2] - box[0], h = box[3] - box[1];
    const double longSide =
        format == KoPlotFormat::kPng ? kPlotPngLongSidePixels : kPlotPageLongSideMm * 72.0 / 25.4;
    // Extents spanning more than a real holds both ways leave no proportion (infinity over
    // infinity): such a page is square. Neither side exceeds the long side.
    const double aspect = std::isnan(w / h) ? 1.0 : w / h;
    const int most = static_cast<int>(std::ceil(longSide));
    scene.width = kohost::clampedCount(std::round(aspect >= 1.0 ? longSide : longSide * aspect), 1, most);
    scene.height = kohost::clampedCount(std::round(aspect >= 1.0 ? longSide / aspect : longSide), 1, most);
    scene.unitsPerMm = std::max(scene.width, scene.height) / kPlotPageLongSideMm;
    scene.format = format;
    const double perDevice = std::max(w / scene.width, h / scene.height);
    page.setFromDirection(eyePoint(page, (box[0] + box[2]) / 2, (box[1] + box[3]) / 2), dir, twist,
                          scene.width * perDevice, scene.height * perDevice);
    page.setScreenSize(scene.width, scene.height);

    KoPlotPass& main = scene.passes.emplace_back();
    main.view = page;
    main.recording =
        withScreen(recordView(db, page, layout.model ? 2 : 1, ownViewport, layout.block, paperViewport), ownNumber);
    if (layout.model)
        return true;

    // Each viewport that is on shows model space in its own view, within its frame.
    KoDbObjectPointer<KoDbBlockTableRecord> block(layout.block, KoDb::kForRead);
    if (block.openStatus() != Kova::eOk)
        return true;
    for (KoDbObjectId id : block->entityIds()) {
        if (id == paperViewport || id.isErased() || !id.objectClass() ||
            !id.objectClass()->isDerivedFrom(KoDbViewport::desc()))
            continue;
        KoDbObjectPointer<KoDbViewport> vp(id, KoDb::kForRead);
        if (vp.openStatus() != Kova::eOk || !vp->isOn() || !(vp->width() > 0.0) || !(vp->height() > 0.0))
            continue;
        {
            // A frame on a layer that is off or does not print still shows its view
            // (the usual way to plot viewports without their borders); frozen, it shows nothing.
            KoGiPrimitive frame;
            frame.traits.layerId = vp->layerId();
            if (layers.look(frame, {}).frozen)
                continue;
        }
        KoPlotPass pass;
        pass.view = viewportView(*vp, page);
        KoDbObjectIdArray frozen;
        vp->getFrozenLayerList(frozen);
        pass.frozenLayers.assign(frozen.begin(), frozen.end());
        const KoGePoint3d c = vp->centerPoint();
        KoGePoint3d lo, hi;
        page.project(c + KoGeVector3d(-vp->width() / 2, vp->height() / 2, 0), lo);
        page.project(c + KoGeVector3d(vp->width() / 2, -vp->height() / 2, 0), hi);
        pass.clipped = true;
        pass.clipX0 = lo.x;
        pass.clipY0 = lo.y;
        pass.clipX1 = hi.x;
        pass.clipY1 = hi.y;
        pass.recording = withScreen(
            recordView(db, pass.view, std::max<int>(vp->number(), 2), id, db->modelSpaceId(), KoDbObjectId()),
            vp->number());
        scene.passes.push_back(std::move(pass));
    }
    return true;
}

} // namespace kohost
