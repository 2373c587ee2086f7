/*
 * Holds the temporary graphics of the screen: transients registered with the manager and vectors
 * drawn through koedGrDraw. One manager serves the whole host and marks each transient with the
 * serial of its document, while the vectors are kept per document. A drawable is recorded once per
 * viewport when it is added or updated, and screenGraphics just collects these recordings. A
 * drawable that has changed therefore needs updateTransient before its new look appears.
 */
#include "ed/jig/KoGiTransientManager.h"

#include "KoHost.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "ed/jig/KoEdView.h"
#include "gi/KoGiDrawable.h"
#include "gi/KoGiSubEntityTraits.h"
#include "kodb.h"

#include <algorithm>

namespace {

struct TransientArea : kohost::KoHostArea {
    KoGiTransientManager manager;
    std::vector<kohost::KoGrDrawVector> vectors; // while no document is open
    // Incremented before use, so the first document gets 1 and 0 is left to mean that no document
    // is open.
    std::uint64_t lastSerial = 0;
};

TransientArea& area()
{
    return kohost::KoHost::instance().area<TransientArea>();
}

// Created when a document is first asked for its serial or its vectors. A serial is not handed out
// twice, so a transient left by a closed document cannot match a later one, as could happen with a
// reused address.
struct DocScreen : kohost::KoHostArea {
    std::uint64_t serial = ++area().lastSerial;
    std::vector<kohost::KoGrDrawVector> vectors;
};

std::vector<kohost::KoGrDrawVector>& vectors()
{
    KoApDocument* doc = curDoc();
    return doc ? doc->area<DocScreen>().vectors : area().vectors;
}

// The view and the viewport's object id are set before drawing, because the drawable may draw
// differently depending on them. A number without a stored view is recorded in the default view
// that viewOf creates.
kohost::KoGiRecording record(KoGiDrawable* d, int viewport)
{
    kohost::KoGiRecorder rec;
    rec.setView(kohost::viewOf(viewport), static_cast<std::uint16_t>(viewport));
    rec.setViewportObjectId(kohost::viewportObjectOf(viewport));
    rec.draw(d);
    return rec.takeRecording();
}

// Draws the transient again in each viewport it shows in, each in its own view.
void recordShown(KoGiTransientManager::KoTransient& t)
{
    // An empty list means every viewport that shows the current space at this moment. Viewports
    // added later get a recording at the next update.
    const std::vector<int> where = t.viewports.empty() ? kohost::viewportsOfCurrentSpace() : t.viewports;
    const int current = kohost::currentViewportNumber();
    t.shown.clear();
    t.graphics.clear();
    for (int vp : where)
        t.shown.push_back({vp, record(t.drawable, vp)});
    for (const auto& s : t.shown)
        if (s.viewport == current || t.graphics.empty())
            t.graphics = s.graphics;
}

std::vector<int> numbers(const KoArray<int>& a)
{
    return std::vector<int>(a.asArrayPtr(), a.asArrayPtr() + a.length());
}

// Takes the listed viewports out of a transient's list; true when none is left.
bool dropViewports(KoGiTransientManager::KoTransient& t, const KoArray<int>& vps)
{
    // An empty vps stands for all viewports, and a transient without a list has nothing to
    // shorten, so in both cases the whole transient goes. Otherwise {2, 3} without 3 leaves {2}
    // and the answer is false.
    if (vps.isEmpty() || t.viewports.empty())
        return true;
    for (int i = 0; i < vps.length(); ++i)
        t.viewports.erase(std::remove(t.viewports.begin(), t.viewports.end(), vps[i]), t.viewports.end());
    return t.viewports.empty();
}

// Forgets the recordings of viewports the transient no longer shows in.
void dropShown(KoGiTransientManager::KoTransient& t)
{
    // To be called only while the transient still has a list. With an empty one, which means all
    // viewports, every recording would be dropped.
    std::erase_if(t.shown, [&](const KoGiTransientManager::KoShown& s) {
        return std::find(t.viewports.begin(), t.viewports.end(), s.viewport) == t.viewports.end();
    });
}

} // namespace

bool KoGiTransientManager::addTransient(KoGiDrawable* drawable, KoGiTransientDrawingMode mode,
                                        int subDrawingMode, const KoArray<int>& viewportNumbers)
{
    // The search covers the transients of all documents, so a drawable can be registered once in
    // the whole host. Modes outside the known range are refused as well.
    if (!drawable || mode < kKoGiMain || mode >= kKoGiDrawingModeCount || find(drawable))
        return false;
    KoTransient t;
    t.drawable = drawable;
    t.mode = mode;
    t.subDrawingMode = subDrawingMode;
    t.viewports = numbers(viewportNumbers);
    t.document = kohost::documentSerial(curDoc());
    recordShown(t);
    m_transients.push_back(std::move(t));
    return true;
}

bool KoGiTransientManager::eraseTransient(KoGiDrawable* drawable, const KoArray<int>& viewportNumbers)
{
    for (auto it = m_transients.begin(); it != m_transients.end(); ++it)
        if (it->drawable == drawable) {
            // Success is reported even if the transient just loses some of its viewports. A
            // drawable is registered once, so the search can stop here.
            if (dropViewports(*it, viewportNumbers))
                m_transients.erase(it);
            else
                dropShown(*it);
            return true;
        }
    return false;
}

bool KoGiTransientManager::eraseTransients(KoGiTransientDrawingMode mode, int subDrawingMode,
                                           const KoArray<int>& viewportNumbers)
{
    bool any = false;
    for (auto it = m_transients.begin(); it != m_transients.end();) {
        if (it->mode == mode && it->subDrawingMode == subDrawingMode) {
            any = true;
            if (dropViewports(*it, viewportNumbers)) {
                // erase returns the following element, so the increment below has to be skipped or
                // one transient would be missed.
                it = m_transients.erase(it);
                continue;
            }
            dropShown(*it);
        }
        ++it;
    }
    return any;
}

// The viewport list is ignored: the drawable is recorded again wherever it shows, and the update
// counter moves on. An unknown drawable changes nothing.
void KoGiTransientManager::updateTransient(KoGiDrawable* drawable, const KoArray<int>&)
{
    for (KoTransient& t : m_transients)
        if (t.drawable == drawable) {
            recordShown(t);
            ++t.updates;
        }
}

// Finds the lowest number not used within the mode: with 0, 1 and 3 taken the result is 2. The
// viewport list plays no part, and the return value is 0 in every case.
int KoGiTransientManager::getFreeSubDrawingMode(KoGiTransientDrawingMode mode, int& subDrawingMode,
                                                const KoArray<int>&)
{
    int free = 0;
    for (bool used = true; used; ++free) {
        used = false;
        for (const KoTransient& t : m_transients)
            if (t.mode == mode && t.subDrawingMode == free)
                used = true;
        // Leaving here skips the loop's increment, which would otherwise step past the free
        // number.
        if (!used)
            break;
    }
    subDrawingMode = free;
    return 0;
}

const KoGiTransientManager::KoTransient* KoGiTransientManager::find(const KoGiDrawable* drawable) const
{
    for (const KoTransient& t : m_transients)
        if (t.drawable == drawable)
            return &t;
    return nullptr;
}

KoGiTransientManager* kogiGetTransientManager()
{
    return &area().manager;
}

int koedGrDraw(const kods_point from, const kods_point to, int color, int hl)
{
    if (!from || !to)
        return KoRes::kError;
    // The end points are turned into world coordinates at once, so a later change of the UCS does
    // not move the line.
    KoGeMatrix3d m = kohost::ucsToWorld();
    kohost::KoGrDrawVector v;
    v.from = m * KoGePoint3d(from[0], from[1], from[2]);
    v.to = m * KoGePoint3d(to[0], to[1], to[2]);
    v.color = color;
    v.highlight = hl != 0;
    v.viewport = kohost::currentViewportNumber();
    auto& list = vectors();
    // Colour -1 works as a toggle: drawing the same line again in the same viewport, in either
    // direction, removes it. A line from (0,0,0) to (5,0,0) disappears when (5,0,0) to (0,0,0) is
    // drawn with -1.
    if (color == -1) {
        auto same = std::find_if(list.begin(), list.end(), [&](const kohost::KoGrDrawVector& o) {
            return o.color == -1 && o.viewport == v.viewport &&
                   ((o.from == v.from && o.to == v.to) || (o.from == v.to && o.to == v.from));
        });
        if (same != list.end()) {
            list.erase(same);
            return KoRes::kNorm;
        }
    }
    list.push_back(v);
    return KoRes::kNorm;
}

namespace kohost {

std::uint32_t KoEdEntityDrawable::subSetAttributes(KoGiDrawableTraits* traits)
{
    if (!m_entity || !traits)
        return kKoGiDrawableNone;
    traits->setColor(static_cast<std::uint16_t>(m_entity->colorIndex()));
    return kKoGiDrawableIsAnEntity;
}

// Without an entity there is nothing to draw and the answer is true; otherwise the entity's own
// answer is passed on.
bool KoEdEntityDrawable::subWorldDraw(KoGiWorldDraw* wd)
{
    return !m_entity || m_entity->worldDraw(wd);
}

void KoEdEntityDrawable::subViewportDraw(KoGiViewportDraw* vd)
{
    if (m_entity)
        m_entity->viewportDraw(vd);
}

const std::vector<KoGrDrawVector>& grDrawVectors()
{
    return vectors();
}
void clearGrDraw()
{
    vectors().clear();
}

std::uint64_t documentSerial(KoApDocument* doc)
{
    return doc ? doc->area<DocScreen>().serial : 0;
}

// Joins what one viewport shows for the current document: first its transients in the order they
// were added, then the vectors in theirs. Transients of other documents remain registered but are
// left out.
KoGiRecording screenGraphics(int viewport)
{
    KoGiRecording out;
    const std::uint64_t doc = documentSerial(curDoc());
    for (const KoGiTransientManager::KoTransient& t : kogiGetTransientManager()->transients()) {
        if (t.document != doc)
            continue;
        for (const KoGiTransientManager::KoShown& s : t.shown)
            if (s.viewport == viewport)
                out.insert(out.end(), s.graphics.begin(), s.graphics.end());
    }
    for (const KoGrDrawVector& v : grDrawVectors()) {
        if (v.viewport != viewport)
            continue;
        KoGiPrimitive& p = out.emplace_back();
        p.kind = KoGiPrimitiveKind::Polyline;
        p.points = {v.from, v.to};
        // Indices 1 to 255 are used as they are. Anything else, such as the toggling -1, 0 or 256,
        // is shown with index 7.
        const std::uint16_t index = v.color >= 1 && v.color <= 255 ? std::uint16_t(v.color) : 7;
        p.traits.color = index;
        p.traits.trueColor.setColorIndex(index);
    }
    return out;
}
} // namespace kohost
