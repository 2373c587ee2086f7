/*
 * Passes cursor moves to the point monitors and the start and end of requests to the input-context
 * reactors of the current document. Each document has its own manager, selection filters and
 * duplicate setting. The first time docInput finds a document, a host-wide area registers one
 * input observer and one editor reactor that serve all documents. A move event is parsed, turned
 * into world coordinates and handed to koedCursorMovedImpl, which runs the monitors and keeps
 * their tooltips and graphics until the next move.
 */
#include "ed/select/KoEdInputPointManager.h"

#include "KoHost.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocState.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdIo.h"
#include "ed/KoEdInputParser.h"
#include "ed/KoEditor.h"
#include "ed/jig/KoEdView.h"
#include "ed/select/KoEdPick.h"
#include "gi/KoGiRecorder.h"

#include <algorithm>

KORX_DEFINE(KoEdInputPointMonitor, KoRxObject)

const KoDbSubentId kNullSubentId;

// Does nothing by default. The overload taking a KoEdInputPoint calls this one, so a monitor can
// be written against either form.
Kova::ErrorStatus KoEdInputPointMonitor::monitorInputPoint(bool&, wchar_t*&, KoGiViewportDraw*, KoApDocument*,
                                                           bool, int, const KoGePoint3d&, const KoGePoint3d&,
                                                           const KoGePoint3d&, const KoArray<KoDbObjectId>&,
                                                           const KoArray<KoDbObjectIdArray>&,
                                                           const KoArray<std::int64_t>&, const wchar_t*)
{
    return Kova::eOk;
}

Kova::ErrorStatus KoEdInputPointMonitor::monitorInputPoint(const KoEdInputPoint& in,
                                                           KoEdInputPointMonitorResult& out)
{
    // Starts from the value already in the result, so a monitor that leaves the flag alone does
    // not change it.
    bool append = out.appendToTooltipStr();
    wchar_t* extra = nullptr;
    Kova::ErrorStatus es =
        monitorInputPoint(append, extra, in.drawContext(), in.document(), in.pointComputed(), in.history(),
                          in.lastPoint(), in.rawPoint(), in.computedPoint(), in.pickedEntities(),
                          in.nestedPickedEntities(), in.gsSelectionMark(), in.tooltipString());
    out.setAppendToTooltipStr(append);
    // A null pointer means the monitor has no text to add, and the result keeps the string it had.
    if (extra)
        out.setAdditionalTooltipString(extra);
    return es;
}

bool KoEdInputPointMonitor::excludeFromOsnapCalculation(const KoArray<KoDbObjectId>&, std::int64_t)
{
    return false;
}

namespace {

// Keeps the list in order of registration, without nulls or duplicates, so code that walks it can
// call each entry without checking. A null gives eNullObjectPointer and a repeated entry
// eDuplicateKey.
template <class T> Kova::ErrorStatus addOnce(std::vector<T*>& list, T* p)
{
    if (!p)
        return Kova::eNullObjectPointer;
    if (std::find(list.begin(), list.end(), p) != list.end())
        return Kova::eDuplicateKey;
    list.push_back(p);
    return Kova::eOk;
}

template <class T> Kova::ErrorStatus removeOnce(std::vector<T*>& list, T* p)
{
    auto it = std::find(list.begin(), list.end(), p);
    // A null pointer and one that was not registered get the same answer, and the list stays as it
    // was.
    if (!p || it == list.end())
        return Kova::eKeyNotFound;
    list.erase(it);
    return Kova::eOk;
}

struct DocInput : kohost::KoHostArea {
    KoEdInputPointManager manager;
    std::vector<KoEdSSGetFilter*> filters;
    bool duplicates = false;
};

// Requests of the editor reach the input-context reactors, and cursor moves the point
// monitors, of the current document.
class Observer : public kohost::KoEdInputObserver {
public:
    void beginRequest(kohost::KoEdRequest kind, const wchar_t* prompt, const double* base) override;
    void endRequest(kohost::KoEdRequest kind, int status, const resbuf* value,
                    const wchar_t* keyword) override;
    bool inputEvent(const kohost::KoEdEvent& ev) override;
};

// The document goes quiet when its outermost command ends, and busy when one starts.
class Quiescence : public KoEditorReactor {
public:
    void commandWillStart(const wchar_t*) override;
    void commandEnded(const wchar_t*) override { ended(); }
    void commandCancelled(const wchar_t*) override { ended(); }
    void commandFailed(const wchar_t*) override { ended(); }

private:
    void ended();
};

struct InputPointArea : kohost::KoHostArea {
    InputPointArea()
    {
        kohost::addInputObserver(&observer);
        koedEditor()->addReactor(&quiescence);
    }
    ~InputPointArea() override { kohost::removeInputObserver(&observer); }
    Observer observer;
    Quiescence quiescence;
    // Number of KoEdOwnRequest objects alive. It is a count and not a flag because requests can
    // nest.
    int ownRequests = 0;
};

InputPointArea& ipArea()
{
    return kohost::KoHost::instance().area<InputPointArea>();
}

KoApDocument* current()
{
    KoApDocManager* dm = kodocManager();
    return dm ? dm->curDocument() : nullptr;
}

DocInput* docInput(KoApDocument* doc)
{
    if (!doc)
        doc = current();
    if (!doc)
        return nullptr;
    // Called for its side effect: the first call builds the area, whose constructor registers the
    // observer and the reactor. Without it a document could have monitors that hear nothing.
    ipArea();
    return &doc->area<DocInput>();
}

} // namespace

Kova::ErrorStatus KoEdInputPointManager::addPointMonitor(KoEdInputPointMonitor* m)
{
    return addOnce(m_monitors, m);
}
Kova::ErrorStatus KoEdInputPointManager::removePointMonitor(KoEdInputPointMonitor* m)
{
    return removeOnce(m_monitors, m);
}
Kova::ErrorStatus KoEdInputPointManager::addInputContextReactor(KoEdInputContextReactor* r)
{
    return addOnce(m_reactors, r);
}
Kova::ErrorStatus KoEdInputPointManager::removeInputContextReactor(KoEdInputContextReactor* r)
{
    return removeOnce(m_reactors, r);
}
Kova::ErrorStatus KoEdInputPointManager::addSubSelectFilter(KoEdSubSelectFilter* f)
{
    return addOnce(m_subSelect, f);
}
Kova::ErrorStatus KoEdInputPointManager::removeSubSelectFilter(KoEdSubSelectFilter* f)
{
    return removeOnce(m_subSelect, f);
}

Kova::ErrorStatus KoEdSubSelectFilter::subSelectClassList(KoArray<KoRxClass*>&)
{
    return Kova::eOk;
}

bool KoEdSubSelectFilter::selectEntity(const KoGePoint3d& pickPoint, const KoGeVector3d&, const KoGeVector3d&,
                                       double width, double height, int, const KoGiViewport*,
                                       KoDbEntity* entity) const
{
    // The pick box is treated as a circle around the pick point, with half its longer side as the
    // radius: a box of 10 by 6 gives 5. The directions, flags and viewport are not used.
    return entity && kohost::graphicsHit(entity, pickPoint, std::max(width, height) / 2);
}

Kova::ErrorStatus KoEdSubSelectFilter::subSelectEntity(const KoGePoint3d&, const KoGeVector3d&,
                                                       const KoGeVector3d&, double, double, int, bool, bool,
                                                       bool, const KoGiViewport*, KoDbEntity*,
                                                       KoArray<KoDbFullSubentPath>&)
{
    return Kova::eNotApplicable;
}

bool KoEdSubSelectFilter::reSubSelectEntity(KoDbEntity*, KoArray<KoDbFullSubentPath>&)
{
    return false;
}
Kova::ErrorStatus KoEdSubSelectFilter::cancelSubSelect(KoDbEntity*)
{
    return Kova::eOk;
}
Kova::ErrorStatus KoEdSubSelectFilter::cancelAllSubSelect()
{
    return Kova::eOk;
}
bool KoEdSubSelectFilter::onKey(unsigned int)
{
    return false;
}
bool KoEdSubSelectFilter::isSubSelected(KoDbEntity*) const
{
    return false;
}

bool KoEdSubSelectFilter::selectEntity(const KoGePoint3d& pickPoint, const KoGeVector3d& viewDir,
                                       const KoGeVector3d& xDir, double width, double height, long flags,
                                       const KoGiViewport* viewport, KoDbEntity* entity) const
{
    // The cast selects the overload that takes an int. Without it this function would call itself
    // without end.
    return selectEntity(pickPoint, viewDir, xDir, width, height, static_cast<int>(flags), viewport, entity);
}

// Forced pick is counted, so two calls that turn it on need two that turn it off. While the count
// is above zero, cursor moves are processed even without monitors.
Kova::ErrorStatus KoEdInputPointManager::turnOnForcedPick()
{
    ++m_forcedPick;
    return Kova::eOk;
}
Kova::ErrorStatus KoEdInputPointManager::turnOffForcedPick()
{
    // Turning it off once too often is refused, which keeps the count from going below zero.
    if (m_forcedPick == 0)
        return Kova::eInvalidInput;
    --m_forcedPick;
    return Kova::eOk;
}

void koedCursorMovedImpl(KoEdInputPointManager& m, const KoGePoint3d& wcs)
{
    // Cleared before the early return, so the tooltips and graphics of the previous move vanish
    // even if the last monitor has been removed since.
    m.m_tooltips.clear();
    m.m_graphics.clear();
    // With nobody listening the move leaves no trace: neither the history number nor the last
    // point changes.
    if (m.m_monitors.empty() && m.m_forcedPick == 0)
        return;
    KoEdInputPoint ip;
    ip.m_document = current();
    // The monitors draw into the current view, for the time until the next move.
    kohost::KoGiRecorder draw(kKoGiStandardDisplay, ip.m_document ? ip.m_document->database() : nullptr);
    draw.setView(kohost::currentView(), static_cast<std::uint16_t>(kohost::currentViewportNumber()));
    // The drawing context belongs to the local recorder, so it is valid for monitors just during
    // this call.
    ip.m_draw = draw.viewportDraw();
    ip.m_history = ++m.m_history;
    ip.m_last = m.m_last;
    ip.m_raw = wcs;
    // The three arrays run in parallel: entry i of each describes the same hit, as its outermost
    // object, its full path and its marker.
    for (const kohost::KoEdPickHit& h : kohost::picksAt(wcs, true)) {
        ip.m_picked.append(h.path.first());
        ip.m_nested.append(h.path);
        ip.m_markers.append(h.marker);
    }
    // The previous point was copied into ip above, so monitors still receive it. After moves to
    // (1,0,0) and then (2,0,0), the second call reports (1,0,0) as last and (2,0,0) as raw.
    m.m_last = wcs;
    kohost::forEachStillListed(m.m_monitors, [&](KoEdInputPointMonitor* mon) {
        // Each monitor starts with a fresh result, so text or flags set by one are not seen by the
        // next. Empty texts are not kept.
        KoEdInputPointMonitorResult res;
        mon->monitorInputPoint(ip, res);
        if (*res.additionalTooltipString())
            m.m_tooltips.push_back(res.additionalTooltipString());
    });
    // Taken after the last monitor has run, so the drawings of all of them end up in one
    // recording.
    m.m_graphics = draw.takeRecording();
    // A person and a script see the tooltips under the cursor.
    for (const std::wstring& tip : m.m_tooltips)
        kohost::hostWrite(L"\nTooltip: " + tip + L"\n");
}

KoEdInputPointManager* KoApDocument::inputPointManager()
{
    return kohost::inputPointManager(this);
}

namespace {

// Point and corner requests are reported alike, and keyword requests through their own call. Other
// kinds reach no reactor. A missing base point is passed on as null, so a reactor can tell it from
// a base at the origin.
void Observer::beginRequest(kohost::KoEdRequest kind, const wchar_t* prompt, const double* base)
{
    KoGePoint3d b;
    if (base)
        b.set(base[0], base[1], base[2]);
    kohost::forEachInputContextReactor([&](KoEdInputContextReactor* r) {
        if (kind == kohost::KoEdRequest::kPoint || kind == kohost::KoEdRequest::kCorner)
            r->beginGetPoint(base ? &b : nullptr, prompt, 0, L"");
        else if (kind == kohost::KoEdRequest::kKeyword)
            r->beginGetKeyword(prompt, 0, L"");
    });
}

void Observer::endRequest(kohost::KoEdRequest kind, int status, const resbuf* value, const wchar_t* keyword)
{
    KoGePoint3d p;
    // If the request ended without a point, for example with a keyword, reactors receive a default
    // point and have to go by the status.
    if (value && (value->restype == KoRt::kPoint || value->restype == KoRt::kPoint3d))
        p.set(value->resval.rpoint[0], value->resval.rpoint[1], value->resval.rpoint[2]);
    kohost::forEachInputContextReactor([&](KoEdInputContextReactor* r) {
        // Copied anew for each reactor, so one that reassigns the pointer cannot change what the
        // next one gets.
        const wchar_t* kw = keyword;
        if (kind == kohost::KoEdRequest::kPoint || kind == kohost::KoEdRequest::kCorner)
            r->endGetPoint(status, p, kw);
        else if (kind == kohost::KoEdRequest::kKeyword)
            r->endGetKeyword(status, kw);
    });
}

void Quiescence::commandWillStart(const wchar_t*)
{
    KoApDocument* d = current();
    // A size of 1 means that the starting command is the outermost. One started inside another
    // makes the stack deeper and is not reported, as the document was busy already.
    if (d && d->state().commands.size() == 1)
        kohost::forEachInputContextReactor([](KoEdInputContextReactor* r) { r->endQuiescentState(); });
}

// Shared by commands that ended, were cancelled or failed. The end of a nested command stays
// silent because the document is not yet quiescent while the outer one runs.
void Quiescence::ended()
{
    KoApDocument* d = current();
    if (d && d->isQuiescent())
        kohost::forEachInputContextReactor([](KoEdInputContextReactor* r) { r->beginQuiescentState(); });
}

bool Observer::inputEvent(const kohost::KoEdEvent& ev)
{
    // The host's own picks, selections and drags read their cursor moves themselves.
    if (ev.name != L"move" || ipArea().ownRequests > 0)
        return false;
    double last[3] = {0, 0, 0}, p[3];
    // A move whose arguments do not form a point is left unhandled, and the monitors do not hear
    // of it.
    if (!kohost::KoEdInputParser::parsePoint(ev.args, last, 0.0, p))
        return false;
    // The event gives UCS coordinates, but monitors and picking work in world ones. With an
    // unrotated UCS at (10,0,0), a move to 1,2,0 arrives as (11,2,0).
    kohost::cursorMoved(kohost::ucsToWorld() * KoGePoint3d(p[0], p[1], p[2]));
    return true;
}

} // namespace

// A filter goes into two lists: the document's filters, read when objects are selected, and the
// manager's reactors, through which it hears about requests. The second step depends on the first,
// so a null or repeated filter touches neither list. Without a document the answer is eNoDatabase.
Kova::ErrorStatus addSSgetFilterInputContextReactor(KoApDocument* doc, KoEdSSGetFilter* filter)
{
    DocInput* d = docInput(doc);
    if (!d)
        return Kova::eNoDatabase;
    Kova::ErrorStatus es = addOnce(d->filters, filter);
    if (es == Kova::eOk)
        d->manager.addInputContextReactor(filter);
    return es;
}

Kova::ErrorStatus removeSSgetFilterInputContextReactor(KoApDocument* doc, KoEdSSGetFilter* filter)
{
    DocInput* d = docInput(doc);
    if (!d)
        return Kova::eNoDatabase;
    Kova::ErrorStatus es = removeOnce(d->filters, filter);
    // Taken off the reactors too, or the manager would go on calling a filter its owner may have
    // deleted.
    if (es == Kova::eOk)
        d->manager.removeInputContextReactor(filter);
    return es;
}

namespace kohost {

// While such an object lives, Observer::inputEvent leaves move events alone, so the code that
// created it can read them itself.
KoEdOwnRequest::KoEdOwnRequest()
{
    ++ipArea().ownRequests;
}
KoEdOwnRequest::~KoEdOwnRequest()
{
    // An object may outlive the host or end during its shutdown. The area holding the count may
    // then be gone, so it is not asked for.
    if (KoHost::exists() && !KoHost::shuttingDown())
        --ipArea().ownRequests;
}

KoEdInputPointManager* inputPointManager(KoApDocument* doc)
{
    DocInput* d = docInput(doc);
    return d ? &d->manager : nullptr;
}

// A null document means the current one, as in the functions below. Without any document the
// setting is dropped, and asking for it gives false.
void setAllowDuplicateSelection(KoApDocument* doc, bool allow)
{
    if (DocInput* d = docInput(doc))
        d->duplicates = allow;
}

bool allowDuplicateSelection(KoApDocument* doc)
{
    DocInput* d = docInput(doc);
    return d && d->duplicates;
}

// Returns a copy, which a caller can walk while filters are being added or removed.
// selectionFilterList gives the live list, where such a change would invalidate iterators.
std::vector<KoEdSSGetFilter*> selectionFilters(KoApDocument* doc)
{
    return selectionFilterList(doc);
}

const std::vector<KoEdSSGetFilter*>& selectionFilterList(KoApDocument* doc)
{
    // Static, so the reference returned when there is no document stays valid.
    static const std::vector<KoEdSSGetFilter*> none;
    DocInput* d = docInput(doc);
    return d ? d->filters : none;
}

// A monitor that closes the document as it hears would free the list being walked and the
// manager: the close waits until every monitor has heard.
void cursorMoved(const KoGePoint3d& wcs)
{
    KoApDocBusy busy(current());
    if (KoEdInputPointManager* m = inputPointManager())
        koedCursorMovedImpl(*m, wcs);
}

// Runs the monitors again at the last known point without a new event, which replaces their
// tooltips and graphics. Before the first recorded move there is no such point, so nothing
// happens.
void cursorMovedAgain()
{
    KoApDocBusy busy(current());
    KoEdInputPointManager* m = inputPointManager();
    if (m && m->cursorHasMoved())
        koedCursorMovedImpl(*m, m->lastCursorPoint());
}

} // namespace kohost
