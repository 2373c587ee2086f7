#include "ed/select/KoEdSelection.h"

#include "KoHost.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocState.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbLongTransaction.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdInputParser.h"
#include "ed/KoEdIo.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEditor.h"
#include "ed/select/KoDbFullSubentPath.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ed/select/KoEdPick.h"
#include "ed/select/KoEdSSMode.h"
#include "ed/select/KoEdSelFilter.h"
#include "kodb.h"

#include <map>
#include <memory>

namespace kohost {

namespace {

// ---- what the rest of the editor is asked ----

KoApDocument* curDocKey()
{
    KoApDocManager* dm = kodocManager();
    return dm ? dm->curDocument() : nullptr;
}

bool toName(const KoDbObjectId& id, kods_name name)
{
    return kodbGetKodsName(name, id) == Kova::eOk;
}

KoDbObjectId toId(const kods_name name)
{
    KoDbObjectId id;
    if (kodbGetObjectId(id, name) != Kova::eOk)
        return KoDbObjectId();
    return id;
}

void setErrno(int v)
{
    setSysvarInt(L"ERRNO", v);
}

// Outside a long transaction every object counts as in the work set.
bool inWorkSet(const KoDbObjectId& id)
{
    const KoDbObjectId transId = koapLongTransactionManagerPtr()->currentLongTransactionFor(curDocKey());
    if (transId.isNull())
        return true;
    KoDbObjectPointer<KoDbLongTransaction> lt(transId, KoDb::kForRead);
    return lt.openStatus() == Kova::eOk && lt->workSetHas(id, false);
}

// The innermost running command asked for the pick-first set.
bool commandUsesPickFirst()
{
    KoApDocument* d = curDocKey();
    return d && !d->state().commands.empty() && (d->state().commands.back().flags & Kova::kUsePickSet);
}

bool isKindOfNamed(KoRxClass* cls, const wchar_t* name)
{
    for (; cls; cls = cls->myParent())
        if (cls->name() && std::wstring(cls->name()) == name)
            return true;
    return false;
}

struct HighlightArea : KoHostArea {
    std::vector<KoDbFullSubentPath> paths;
    KoDbFullSubentPath rollover;
};

struct SelectionState : KoHostArea {
    KoDbObjectIdArray pickFirst;
    KoDbObjectIdArray previous;
};

// As in CAD hosts, a command that takes the pick-first set empties it unless asked to keep it.
struct KeepPickfirstArea : KoHostArea {
    bool keep = false;
};

// The current document's, or the host's when no document is open.
SelectionState& selState()
{
    KoApDocument* d = curDocKey();
    return d ? d->area<SelectionState>() : KoHost::instance().area<SelectionState>();
}

void setPickFirst(const std::vector<KoDbObjectId>& ids);

// The pick-first set without the objects erased since they were picked; they leave it.
std::vector<KoDbObjectId> livePickFirst()
{
    const KoDbObjectIdArray& first = selState().pickFirst;
    std::vector<KoDbObjectId> live;
    for (int i = 0; i < first.length(); ++i)
        if (first[i].isValid() && !first[i].isErased())
            live.push_back(first[i]);
    if (live.size() != static_cast<size_t>(first.length()))
        setPickFirst(live);
    return live;
}

KoGePoint3d ucsPointToWorld(const double p[3])
{
    return ucsToWorld() * KoGePoint3d(p[0], p[1], p[2]);
}

void worldToUcs(const KoGePoint3d& w, kods_point out)
{
    KoGePoint3d u = ucsToWorld().inverse() * w;
    out[0] = u.x, out[1] = u.y, out[2] = u.z;
}

bool parseUcsPoint(const std::wstring& text, KoGePoint3d& wcs)
{
    double last[3], p[3];
    lastPointUcs(last);
    if (!KoEdInputParser::parsePoint(text, last, sysvarReal(L"ELEVATION", 0.0), p))
        return false;
    wcs = ucsPointToWorld(p);
    return true;
}

KoDbFullSubentPath& rolloverHighlightPath()
{
    return KoHost::instance().area<HighlightArea>().rollover;
}

// A pick under a point, with the rollover filters of the document seeing the cursor. Each
// filter narrows what the one before it left highlighted.
void rollover(const KoGePoint3d& wcs)
{
    // A filter that closes the document as it is told closes it once all have been.
    KoApDocBusy busy(curDoc());
    cursorMoved(wcs);
    rolloverHighlightPath() = KoDbFullSubentPath();
    std::vector<KoEdPickHit> hits = picksAt(wcs, true);
    if (hits.empty())
        return;
    const KoDbFullSubentPath path(hits.front().path, KoDbSubentId());
    KoDbFullSubentPath highlight = path;
    forEachSelectionFilter([&](KoEdSSGetFilter* f) {
        // Once nothing is left highlighted, the filters after have nothing to narrow.
        auto* f2 = dynamic_cast<KoEdSSGetFilter2*>(f);
        if (!f2 || highlight.objectIds().isEmpty())
            return;
        f2->ssgetRolloverFilter(path, highlight);
        if (auto* f3 = dynamic_cast<KoEdSSGetFilter3*>(f2))
            f3->ssgetRolloverResult(highlight, hits.front().marker);
    });
    rolloverHighlightPath() = highlight;
}

std::vector<KoDbFullSubentPath>& highlights()
{
    return KoHost::instance().area<HighlightArea>().paths;
}

// ---- one selection ----

struct Candidate {
    KoDbObjectId id;
    KoEdSelPick pick;
    bool removed = false;
};

class Service : public KoEdSelectionSetService {
public:
    explicit Service(std::vector<Candidate>& c) : m_c(c) {}
    Kova::ErrorStatus ssNameX(int index, resbuf*& result) override
    {
        result = nullptr;
        if (index < 0 || static_cast<size_t>(index) >= m_c.size())
            return Kova::eInvalidIndex;
        kods_name set, name;
        ssCreate(set);
        if (!toName(m_c[index].id, name) || !ssAppend(set, name, m_c[index].pick)) {
            koedSSFree(set);
            return Kova::eInvalidInput;
        }
        koedSSNameX(&result, set, 0);
        koedSSFree(set);
        return Kova::eOk;
    }
    Kova::ErrorStatus remove(int index) override
    {
        if (index < 0 || static_cast<size_t>(index) >= m_c.size())
            return Kova::eInvalidIndex;
        m_c[index].removed = true;
        return Kova::eOk;
    }
    Kova::ErrorStatus highlight(int index, const KoDbFullSubentPath& path) override
    {
        if (index < 0 || static_cast<size_t>(index) >= m_c.size())
            return Kova::eInvalidIndex;
        highlights().push_back(path);
        return Kova::eOk;
    }

private:
    std::vector<Candidate>& m_c;
};

// A layout's own viewport: the first viewport of its block. Floating viewports stay selectable.
bool isPaperSpaceViewport(const KoDbObjectId& id)
{
    if (!isKindOfNamed(id.objectClass(), L"KoDbViewport"))
        return false;
    KoDbObjectPointer<KoDbEntity> vp(id, KoDb::kForRead);
    if (vp.openStatus() != Kova::eOk)
        return false;
    KoDbObjectPointer<KoDbBlockTableRecord> block(vp->ownerId(), KoDb::kForRead);
    if (block.openStatus() != Kova::eOk)
        return false;
    for (const KoDbObjectId& e : block->entityIds())
        if (!e.isErased() && isKindOfNamed(e.objectClass(), L"KoDbViewport"))
            return e == id;
    return false;
}

class Selection {
public:
    Selection(const KoEdSSMode& mode, const KoEdSelFilter& filter) : m_mode(mode), m_filter(filter) {}

    // The candidates that pass the filter list and the mode's tests, then the document's
    // selection filters; returns how many joined.
    int add(std::vector<Candidate> cands, int flags)
    {
        std::vector<Candidate> ok;
        for (Candidate& c : cands)
            if (accepts(c.id) && (m_duplicates || !contains(c.id)))
                ok.push_back(std::move(c));
        if (!ok.empty()) {
            KoDbObjectIdArray sel = ids(), cand;
            for (const Candidate& c : ok)
                cand.append(c.id);
            Service service(ok);
            forEachSelectionFilter([&](KoEdSSGetFilter* f) { f->ssgetAddFilter(flags, service, sel, cand); });
        }
        int n = 0;
        for (Candidate& c : ok)
            if (!c.removed) {
                m_members.push_back(std::move(c));
                ++n;
            }
        if (n == 0) {
            KoDbObjectIdArray sel = ids();
            std::vector<Candidate> none;
            Service service(none);
            forEachSelectionFilter(
                [&](KoEdSSGetFilter* f) { f->ssgetAddFailed(flags, 0, service, sel, nullptr); });
        }
        return n;
    }

    int remove(const KoDbObjectIdArray& which, int flags)
    {
        std::vector<Candidate> out;
        for (int i = 0; i < which.length(); ++i)
            for (const Candidate& m : m_members)
                if (m.id == which[i]) {
                    out.push_back(m);
                    break;
                }
        KoArray<int> keep;
        if (!out.empty()) {
            KoDbObjectIdArray sel = ids(), rem;
            for (const Candidate& c : out)
                rem.append(c.id);
            Service service(out);
            forEachSelectionFilter([&](KoEdSSGetFilter* f) { f->ssgetRemoveFilter(flags, service, sel, rem, keep); });
        }
        int n = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            bool stays = out[i].removed;
            for (int k = 0; k < keep.length(); ++k)
                stays = stays || keep[k] == static_cast<int>(i);
            if (stays)
                continue;
            for (auto it = m_members.begin(); it != m_members.end(); ++it)
                if (it->id == out[i].id) {
                    m_members.erase(it);
                    ++n;
                    break;
                }
        }
        return n;
    }

    KoDbObjectIdArray ids() const
    {
        KoDbObjectIdArray a;
        for (const Candidate& c : m_members)
            a.append(c.id);
        return a;
    }
    bool empty() const { return m_members.empty(); }
    size_t size() const { return m_members.size(); }

    // The result as a new host set.
    void toSet(kods_name ss) const
    {
        ssCreate(ss);
        for (const Candidate& c : m_members) {
            kods_name n;
            if (toName(c.id, n))
                ssAppend(ss, n, c.pick);
        }
    }

    void setDuplicates(bool on) { m_duplicates = on; }

private:
    bool contains(const KoDbObjectId& id) const
    {
        for (const Candidate& c : m_members)
            if (c.id == id)
                return true;
        return false;
    }

    bool accepts(const KoDbObjectId& id) const
    {
        if (id.isNull() || id.isErased())
            return false;
        if (m_mode.rejectLocked && onLockedLayer(id))
            return false;
        if (m_mode.rejectPaperViewport && isPaperSpaceViewport(id))
            return false;
        if (m_mode.workSetOnly && !inWorkSet(id))
            return false;
        if (m_mode.currentSpaceOnly) {
            KoDbDatabase* db = id.database();
            KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
            if (e.openStatus() != Kova::eOk || !db || e->ownerId() != db->currentSpaceId())
                return false;
        }
        if (m_filter.isEmpty())
            return true;
        resbuf* data = filterData(id);
        bool ok = m_filter.matches(data);
        koutRelRb(data);
        return ok;
    }

    const KoEdSSMode& m_mode;
    const KoEdSelFilter& m_filter;
    std::vector<Candidate> m_members;
    bool m_duplicates = false;
};

std::vector<Candidate> plain(const std::vector<KoDbObjectId>& ids, int method)
{
    std::vector<Candidate> out;
    for (const KoDbObjectId& id : ids) {
        Candidate c;
        c.id = id;
        c.pick.method = method;
        out.push_back(c);
    }
    return out;
}

std::vector<Candidate> pickAt(const KoGePoint3d& wcs, const KoEdSSMode& mode)
{
    std::vector<Candidate> out;
    KoGeVector3d dir = currentView().viewDirection();
    for (const KoEdPickHit& h : picksAt(wcs, mode.nested)) {
        Candidate c;
        c.id = h.path.first();
        c.pick.method = 1;
        c.pick.marker = static_cast<std::int32_t>(h.marker);
        c.pick.point[0] = wcs.x, c.pick.point[1] = wcs.y, c.pick.point[2] = wcs.z;
        c.pick.direction[0] = dir.x, c.pick.direction[1] = dir.y, c.pick.direction[2] = dir.z;
        if (mode.nested && h.path.length() > 1) {
            kods_name n;
            if (toName(h.path.last(), n))
                c.pick.picked = {n[0], n[1]};
            for (int i = h.path.length() - 2; i >= 0; --i)
                if (toName(h.path[i], n))
                    c.pick.containers.push_back({n[0], n[1]});
        }
        out.push_back(std::move(c));
        if (!mode.everything)
            break;
    }
    return out;
}

bool pointsOf(const void* p, std::vector<KoGePoint3d>& out)
{
    for (const resbuf* rb = static_cast<const resbuf*>(p); rb; rb = rb->rbnext) {
        if (rb->restype != KoRt::kPoint && rb->restype != KoRt::kPoint3d)
            return false;
        double q[3] = {rb->resval.rpoint[0], rb->resval.rpoint[1],
                       rb->restype == KoRt::kPoint3d ? rb->resval.rpoint[2] : 0.0};
        out.push_back(ucsPointToWorld(q));
    }
    return !out.empty();
}

// Boxes run from left to right as windows, from right to left as crossings.
bool boxIsCrossing(const KoGePoint3d& a, const KoGePoint3d& b)
{
    KoGeMatrix3d m = worldToDisplay();
    return (m * b).x < (m * a).x;
}

enum class CallbackAnswer { kGoOn, kEnd };

CallbackAnswer callBack(KoEdSSCallback cb, const std::wstring& text, Selection& sel)
{
    resbuf* rb = cb(text.c_str());
    if (!rb)
        return CallbackAnswer::kGoOn;
    CallbackAnswer answer = CallbackAnswer::kGoOn;
    std::vector<KoDbObjectId> add;
    for (resbuf* p = rb; p; p = p->rbnext) {
        if (p->restype == KoRt::kShort && p->resval.rint == -1 && !p->rbnext && p == rb)
            answer = CallbackAnswer::kEnd;
        else if (p->restype == KoRt::kEName)
            add.push_back(toId(p->resval.rlname));
        else if (p->restype == KoRt::kPickSet) {
            std::int32_t n = 0;
            koedSSLength(p->resval.rlname, &n);
            for (std::int32_t i = 0; i < n; ++i) {
                kods_name e;
                if (koedSSName(p->resval.rlname, i, e) == KoRes::kNorm)
                    add.push_back(toId(e));
            }
        }
    }
    koutRelRb(rb);
    sel.add(plain(add, 0), 0);
    return answer;
}

enum class Corner { kPoint, kOther, kCancel };

Corner askCorner(const wchar_t* prompt, KoGePoint3d& p)
{
    const KoEdInputParser none;
    KoEdInputParser::Line l;
    if (!readRequestLine(prompt, none, l))
        return Corner::kCancel;
    if (l.kind == KoEdInputParser::Kind::kCancel) {
        markCommandCancelled();
        return Corner::kCancel;
    }
    return l.kind == KoEdInputParser::Kind::kText && parseUcsPoint(l.text, p) ? Corner::kPoint : Corner::kOther;
}

const wchar_t* kHelp =
    L"\nExpects a point, #handle, ALL, L, P, W x1,y1 x2,y2, C x1,y1 x2,y2, R, A or an empty line.\n";

int interactive(const KoEdSSMode& mode, const void* pt1, const void* pt2, Selection& sel)
{
    std::wstring selectPrompt = L"\nSelect objects: ", removePrompt = L"\nRemove objects: ";
    if (mode.prompts && pt1) {
        const wchar_t* const* p = static_cast<const wchar_t* const*>(pt1);
        if (p[0])
            selectPrompt = p[0];
        if (p[1])
            removePrompt = p[1];
    }
    KoEdSSCallback kwCb = nullptr, otherCb = nullptr;
    if (mode.keywordCallback)
        koedSSGetKwordCallbackPtr(&kwCb);
    if (mode.otherCallback)
        koedSSGetOtherCallbackPtr(&otherCb);
    const KoEdInputParser parser(kwCb && pt2 ? static_cast<const wchar_t*>(pt2) : L"");
    bool removing = false;
    KoEdOwnRequest own;
    for (;;) {
        KoEdInputParser::Line l;
        if (!readRequestLine(removing ? removePrompt : selectPrompt, parser, l))
            return KoRes::kCancel;
        switch (l.kind) {
        case KoEdInputParser::Kind::kEmpty:
            if (!sel.empty())
                return KoRes::kNorm;
            setErrno(52); // an empty reply, as for a single pick
            return KoRes::kError;
        case KoEdInputParser::Kind::kCancel:
            // ^C cancels the command that selects, as at any other request.
            markCommandCancelled();
            return KoRes::kCancel;
        case KoEdInputParser::Kind::kEvent: {
            KoGePoint3d p;
            if (l.event.name == L"move" && parseUcsPoint(l.event.args, p))
                rollover(p);
            else if (l.event.name == L"modeless")
                return KoRes::kModeless;
            continue;
        }
        case KoEdInputParser::Kind::kKeyword:
            if (callBack(kwCb, parser.keywords().global(static_cast<size_t>(l.keyword)), sel) ==
                CallbackAnswer::kEnd)
                return KoRes::kNorm;
            continue;
        case KoEdInputParser::Kind::kText:
            break;
        }
        const std::wstring word = toUpper(l.text.substr(0, l.text.find(L' ')));
        const std::wstring rest =
            l.text.find(L' ') == std::wstring::npos ? L"" : l.text.substr(l.text.find(L' ') + 1);
        std::vector<Candidate> found;
        bool understood = true;
        KoGePoint3d p;
        if (word == L"R" && rest.empty() && mode.methodAllowed(L"R")) {
            removing = true;
            continue;
        } else if (word == L"A" && rest.empty() && mode.methodAllowed(L"A")) {
            removing = false;
            continue;
        } else if (word == L"ALL" && rest.empty() && mode.methodAllowed(L"ALL")) {
            found = plain(allInCurrentSpace(true), 0);
        } else if (word == L"L" && rest.empty() && mode.methodAllowed(L"L")) {
            KoDbObjectId last = lastInCurrentSpace();
            if (!last.isNull())
                found = plain({last}, 0);
        } else if (word == L"P" && rest.empty() && mode.methodAllowed(L"P")) {
            KoDbObjectIdArray prev = selState().previous;
            found = plain(std::vector<KoDbObjectId>(prev.asArrayPtr(), prev.asArrayPtr() + prev.length()), 0);
        } else if ((word == L"W" || word == L"C") && mode.methodAllowed(word)) {
            size_t space = rest.find(L' ');
            KoGePoint3d a, b;
            bool corners = false;
            if (rest.empty()) {
                // The corners on lines of their own, as a person types them.
                Corner first = askCorner(L"\nSpecify first corner: ", a);
                Corner second = first == Corner::kPoint ? askCorner(L"\nSpecify opposite corner: ", b) : first;
                if (second == Corner::kCancel)
                    return KoRes::kCancel;
                corners = second == Corner::kPoint;
            } else {
                corners = space != std::wstring::npos && parseUcsPoint(rest.substr(0, space), a) &&
                          parseUcsPoint(rest.substr(space + 1), b);
            }
            if (corners)
                found = plain(inWindow(a, b, word == L"C"), word == L"C" ? 3 : 2);
            else
                understood = false;
        } else if (l.text.size() > 1 && l.text[0] == L'#') {
            KoDbObjectId id = byHandle(l.text.substr(1));
            if (!id.isNull())
                found = plain({id}, 0);
        } else if (parseUcsPoint(l.text, p)) {
            found = pickAt(p, mode);
        } else {
            understood = false;
        }
        if (!understood) {
            if (otherCb) {
                if (callBack(otherCb, l.text, sel) == CallbackAnswer::kEnd)
                    return KoRes::kNorm;
                continue;
            }
            if (kwCb && !pt2) {
                if (callBack(kwCb, l.text, sel) == CallbackAnswer::kEnd)
                    return KoRes::kNorm;
                continue;
            }
            hostWrite(L"\n*Invalid selection*" + std::wstring(kHelp));
            continue;
        }
        if (removing) {
            KoDbObjectIdArray which;
            for (const Candidate& c : found)
                which.append(c.id);
            int n = sel.remove(which, 0);
            hostWrite(std::to_wstring(found.size()) + L" found, " + std::to_wstring(n) + L" removed, " +
                      std::to_wstring(sel.size()) + L" total\n");
            continue;
        }
        size_t before = sel.size();
        int n = sel.add(std::move(found), 0);
        hostWrite(std::to_wstring(n) + L" found" +
                  (before ? L", " + std::to_wstring(sel.size()) + L" total" : std::wstring()) + L"\n");
        if (mode.single && n > 0)
            return KoRes::kNorm;
    }
}

} // namespace

bool pickAtCommandPrompt(const std::wstring& text)
{
    std::vector<KoDbObjectId> found;
    const std::wstring word = toUpper(text.substr(0, text.find(L' ')));
    const size_t blank = text.find(L' ');
    const std::wstring rest = blank == std::wstring::npos ? L"" : text.substr(blank + 1);
    KoGePoint3d p, a, b;
    if (text.size() > 1 && text[0] == L'#') {
        KoDbObjectId id = byHandle(text.substr(1));
        if (id.isNull())
            return false;
        found.push_back(id);
    } else if ((word == L"W" || word == L"C") && rest.find(L' ') != std::wstring::npos &&
               parseUcsPoint(rest.substr(0, rest.find(L' ')), a) && parseUcsPoint(rest.substr(rest.find(L' ') + 1), b)) {
        found = inWindow(a, b, word == L"C");
    } else if (parseUcsPoint(text, p)) {
        std::vector<KoEdPickHit> hits = picksAt(p, false);
        if (!hits.empty())
            found.push_back(hits.front().path.first());
    } else {
        return false;
    }
    std::vector<KoDbObjectId> set = livePickFirst();
    for (const KoDbObjectId& id : found)
        if (std::find(set.begin(), set.end(), id) == set.end())
            set.push_back(id);
    setPickFirst(set);
    hostWrite(std::to_wstring(found.size()) + L" found, " + std::to_wstring(set.size()) + L" selected\n");
    return true;
}

const std::vector<KoDbFullSubentPath>& selectionHighlights()
{
    return highlights();
}

const KoDbFullSubentPath& rolloverHighlight()
{
    return rolloverHighlightPath();
}

} // namespace kohost

using namespace kohost;

int koedSSGet(const wchar_t* modeText, const void* pt1, const void* pt2, const resbuf* filterList,
              kods_name ss)
{
    if (!ss)
        return KoRes::kError;
    KoEdSSMode mode;
    if (!mode.parse(modeText)) {
        hostWrite(L"\n*Invalid selection mode*\n");
        return KoRes::kError;
    }
    KoEdSelFilter filter;
    std::wstring why;
    if (!filter.compile(filterList, &why)) {
        hostWrite(L"\n*Invalid selection filter*: " + why + L"\n");
        return KoRes::kError;
    }
    highlights().clear();
    // The selection walks the document's filters and reads its drawing to the end: a close that
    // a filter asks for comes after.
    KoApDocBusy busy(curDoc());
    Selection sel(mode, filter);
    sel.setDuplicates(mode.duplicates || allowDuplicateSelection(nullptr));

    KoArray<KoGePoint3d> points;
    forEachInputContextReactor([&](KoEdInputContextReactor* r) {
        r->beginSSGet(L"", 0, L"", modeText ? modeText : L"", points, filterList);
    });

    int rc = KoRes::kNorm;
    using M = KoEdSSMode;
    const double* p1 = static_cast<const double*>(pt1);
    const double* p2 = static_cast<const double*>(pt2);
    switch (mode.method) {
    case M::kUser:
        if (p1 && !mode.prompts) {
            sel.add(pickAt(ucsPointToWorld(p1), mode), KoEdSSGet::kPickPoints);
        } else if (std::vector<KoDbObjectId> first = livePickFirst(); !first.empty() && commandUsesPickFirst()) {
            sel.add(plain(first, 0), KoEdSSGet::kPickfirstSet);
            if (!koedGetKeepPickfirstSelectionSet())
                koedSSSetFirst(nullptr, nullptr);
        } else {
            rc = interactive(mode, pt1, pt2, sel);
        }
        break;
    case M::kImplied: {
        KoDbObjectIdArray first = selState().pickFirst;
        sel.add(plain(std::vector<KoDbObjectId>(first.asArrayPtr(), first.asArrayPtr() + first.length()), 0),
                KoEdSSGet::kPickfirstSet);
        break;
    }
    case M::kPrevious: {
        KoDbObjectIdArray prev = selState().previous;
        sel.add(plain(std::vector<KoDbObjectId>(prev.asArrayPtr(), prev.asArrayPtr() + prev.length()), 0),
                KoEdSSGet::kPreviousSet);
        break;
    }
    case M::kLast: {
        KoDbObjectId last = lastInCurrentSpace();
        if (!last.isNull())
            sel.add(plain({last}, 0), 0);
        break;
    }
    case M::kAll:
        sel.add(plain(allInCurrentSpace(true), 0), 0);
        break;
    case M::kFilterOnly:
        sel.add(plain(allInDatabase(), 0), 0);
        break;
    case M::kWindow:
    case M::kCrossing:
    case M::kBox: {
        if (!p1 || !p2) {
            rc = KoRes::kError;
            break;
        }
        KoGePoint3d a = ucsPointToWorld(p1), b = ucsPointToWorld(p2);
        bool crossing = mode.method == M::kCrossing || (mode.method == M::kBox && boxIsCrossing(a, b));
        sel.add(plain(inWindow(a, b, crossing), crossing ? 3 : 2), 0);
        break;
    }
    case M::kWindowPolygon:
    case M::kCrossingPolygon:
    case M::kFence: {
        std::vector<KoGePoint3d> pts;
        if (!pointsOf(pt1, pts) || (mode.method != M::kFence && pts.size() < 3) || pts.size() < 2) {
            rc = KoRes::kError;
            break;
        }
        sel.add(plain(mode.method == M::kFence ? onFence(pts)
                                               : inPolygon(pts, mode.method == M::kCrossingPolygon),
                      4),
                0);
        break;
    }
    }
    if (rc == KoRes::kNorm && sel.empty())
        rc = KoRes::kError;
    if (rc == KoRes::kNorm) {
        sel.toSet(ss);
        selState().previous = sel.ids();
    }
    KoDbObjectIdArray result = rc == KoRes::kNorm ? sel.ids() : KoDbObjectIdArray();
    forEachInputContextReactor([&](KoEdInputContextReactor* r) { r->endSSGet(rc, result); });
    return rc;
}

namespace kohost {
namespace {

// One pick of koedEntSel or koedNEntSelPEx.
struct PickResult {
    int status = KoRes::kError;
    KoEdPickHit hit;
    KoGePoint3d point; // world
    std::wstring keyword;
};

PickResult pickOne(const wchar_t* prompt, bool nested, const KoGePoint3d* given)
{
    PickResult r;
    KoEdInitGet ig = takeInitGet();
    auto pickAtPoint = [&](const KoGePoint3d& p) {
        r.point = p;
        std::vector<KoEdPickHit> hits = picksAt(p, nested);
        if (hits.empty()) {
            setErrno(7); // the pick found nothing
            return r;
        }
        r.hit = hits.front();
        r.status = KoRes::kNorm;
        return r;
    };
    if (given)
        return pickAtPoint(*given);
    const KoEdInputParser parser(ig.keywords);
    const std::wstring shown = prompt ? prompt : L"\nSelect object: ";
    KoEdOwnRequest own;
    for (;;) {
        KoEdInputParser::Line l;
        if (!readRequestLine(shown, parser, l)) {
            r.status = KoRes::kCancel;
            return r;
        }
        switch (l.kind) {
        case KoEdInputParser::Kind::kEmpty:
            setErrno(52);
            r.status = KoRes::kError;
            return r;
        case KoEdInputParser::Kind::kCancel:
            markCommandCancelled();
            r.status = KoRes::kCancel;
            return r;
        case KoEdInputParser::Kind::kKeyword:
            r.keyword = parser.keywords().global(static_cast<size_t>(l.keyword));
            setLastInput(r.keyword);
            r.status = KoRes::kKeyword;
            return r;
        case KoEdInputParser::Kind::kEvent: {
            KoGePoint3d p;
            if (l.event.name == L"modeless") {
                r.status = KoRes::kModeless;
                return r;
            }
            if (l.event.name == L"move" && parseUcsPoint(l.event.args, p))
                rollover(p);
            continue;
        }
        case KoEdInputParser::Kind::kText:
            break;
        }
        if (l.text.size() > 1 && l.text[0] == L'#') {
            KoDbObjectId id = byHandle(l.text.substr(1));
            if (id.isNull()) {
                setErrno(7);
                return r;
            }
            r.hit.path.append(id);
            r.point = KoGePoint3d::kOrigin;
            r.status = KoRes::kNorm;
            return r;
        }
        KoGePoint3d p;
        if (!parseUcsPoint(l.text, p)) {
            if (ig.bits & KoRsg::kOther) {
                setLastInput(l.text);
                r.keyword = l.text;
                r.status = KoRes::kKeyword;
                return r;
            }
            refuseReply(L"Expects a point, #handle or an empty line.");
            continue;
        }
        return pickAtPoint(p);
    }
}

void copyMatrix(const KoGeMatrix3d& m, kods_matrix out)
{
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j)
            out[i][j] = m(i, j);
}

void firePickfirstModified()
{
    fireEditor([](KoEditorReactor* r) { r->pickfirstModified(); });
}

void setPickFirst(const std::vector<KoDbObjectId>& ids)
{
    KoDbObjectIdArray& first = selState().pickFirst;
    bool changed = first.length() != static_cast<int>(ids.size());
    for (int i = 0; !changed && i < first.length(); ++i)
        changed = first[i] != ids[static_cast<size_t>(i)];
    first.setLogicalLength(0);
    for (const KoDbObjectId& id : ids)
        first.append(id);
    if (changed)
        firePickfirstModified();
}

} // namespace
} // namespace kohost

int koedEntSel(const wchar_t* prompt, kods_name ename, kods_point point)
{
    if (!ename || !point)
        return KoRes::kError;
    forEachInputContextReactor([&](KoEdInputContextReactor* r) { r->beginEntsel(prompt, 0, L""); });
    PickResult r = pickOne(prompt, false, nullptr);
    KoDbObjectId id;
    if (r.status == KoRes::kNorm) {
        id = r.hit.path.first();
        if (!toName(id, ename))
            r.status = KoRes::kError;
        worldToUcs(r.point, point);
    }
    const wchar_t* kw = r.keyword.empty() ? nullptr : r.keyword.c_str();
    forEachInputContextReactor([&](KoEdInputContextReactor* c) { c->endEntsel(r.status, id, r.point, kw); });
    return r.status;
}

int koedNEntSelPEx(const wchar_t* prompt, kods_name ename, kods_point point, int pickFlag, kods_matrix xform,
                   resbuf** containers, unsigned int, std::int64_t* gsMarker)
{
    if (!ename || !point)
        return KoRes::kError;
    if (containers)
        *containers = nullptr;
    forEachInputContextReactor(
        [&](KoEdInputContextReactor* r) { r->beginNentsel(prompt, pickFlag != 0, 0, L""); });
    KoGePoint3d given = pickFlag ? ucsPointToWorld(point) : KoGePoint3d();
    PickResult r = pickOne(prompt, true, pickFlag ? &given : nullptr);
    KoDbObjectId id;
    resbuf* nest = nullptr;
    if (r.status == KoRes::kNorm) {
        const KoDbObjectIdArray& path = r.hit.path;
        id = path.last();
        if (!toName(id, ename))
            r.status = KoRes::kError;
        worldToUcs(r.point, point);
        if (xform)
            copyMatrix(r.hit.xform, xform);
        if (gsMarker)
            *gsMarker = r.hit.marker;
        // Containers innermost first.
        resbuf* tail = nullptr;
        for (int i = path.length() - 2; i >= 0; --i) {
            resbuf* rb = koutNewRb(KoRt::kEName);
            toName(path[i], rb->resval.rlname);
            (tail ? tail->rbnext : nest) = rb;
            tail = rb;
        }
        if (containers)
            *containers = nest;
    }
    const wchar_t* kw = r.keyword.empty() ? nullptr : r.keyword.c_str();
    forEachInputContextReactor(
        [&](KoEdInputContextReactor* c) { c->endNentsel(r.status, id, r.point, r.hit.xform, nest, kw); });
    if (!containers)
        koutRelRb(nest);
    return r.status;
}

int koedNEntSelP(const wchar_t* prompt, kods_name ename, kods_point point, int pickFlag, kods_matrix xform,
                 resbuf** containers)
{
    return koedNEntSelPEx(prompt, ename, point, pickFlag, xform, containers, 0, nullptr);
}

int koedSSSetFirst(const kods_name pset, const kods_name)
{
    KoDbObjectIdArray ids;
    if (pset && ssValid(pset)) {
        std::int32_t n = ssCount(pset);
        for (std::int32_t i = 0; i < n; ++i) {
            kods_name e;
            if (koedSSName(pset, i, e) != KoRes::kNorm)
                continue;
            KoDbObjectId id = toId(e);
            if (!id.isNull())
                ids.append(id);
        }
    } else if (pset && !(pset[0] == 0 && pset[1] == 0)) {
        return KoRes::kError;
    }
    KoDbObjectIdArray& first = selState().pickFirst;
    bool changed = first.length() != ids.length();
    for (int i = 0; !changed && i < ids.length(); ++i)
        changed = first[i] != ids[i];
    first = ids;
    if (changed)
        firePickfirstModified();
    return KoRes::kNorm;
}

Kova::ErrorStatus koedGetCurrentSelectionSet(KoDbObjectIdArray& ids)
{
    ids = selState().previous;
    return Kova::eOk;
}

bool koedGetKeepPickfirstSelectionSet() { return KoHost::instance().area<KeepPickfirstArea>().keep; }

void koedSetKeepPickfirstSelectionSet(bool keep) { KoHost::instance().area<KeepPickfirstArea>().keep = keep; }

int koedSSGetFirst(resbuf** gset, resbuf** pset)
{
    const KoDbObjectIdArray& first = selState().pickFirst;
    for (resbuf** out : {gset, pset}) {
        if (!out)
            continue;
        *out = nullptr;
        bool any = false;
        for (int i = 0; i < first.length(); ++i)
            any = any || (first[i].isValid() && !first[i].isErased());
        if (!any)
            continue;
        resbuf* rb = koutNewRb(KoRt::kPickSet);
        ssCreate(rb->resval.rlname);
        for (int i = 0; i < first.length(); ++i) {
            kods_name e;
            if (!first[i].isErased() && toName(first[i], e))
                ssAppend(rb->resval.rlname, e, KoEdSelPick{});
        }
        *out = rb;
    }
    return KoRes::kNorm;
}
