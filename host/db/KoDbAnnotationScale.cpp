/*
 * Keeps a drawing's annotation scales as xrecords in a dictionary under the named objects
 * dictionary, and its current scale as a name in the header variable CANNOSCALE. Reading collects
 * the records into plain value objects; adding checks the new scale against them before it writes
 * a record. The current scale is found by looking its name up in that list, ignoring case.
 * Reactors, listed in the shared database area, are told when the current scale or a viewport's
 * scale changes.
 */
#include "db/KoDbAnnotationScale.h"

#include "KoDbInternal.h"
#include "KoText.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXrecord.h"
#include "db/entities/KoDbViewport.h"

#include <algorithm>

KORX_DEFINE(KoDbAnnotationScaleReactor, KoRxObject)

KoDbAnnotationScale::KoDbAnnotationScale(const wchar_t* name, double paperUnits, double drawingUnits)
    : m_name(name ? name : L""), m_paper(paperUnits), m_drawing(drawingUnits)
{
}

Kova::ErrorStatus KoDbAnnotationScale::getName(std::wstring& name) const
{
    name = m_name;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbAnnotationScale::setName(const wchar_t* name)
{
    if (!name || !*name)
        return Kova::eInvalidInput;
    m_name = name;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbAnnotationScale::getPaperUnits(double& u) const
{
    u = m_paper;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbAnnotationScale::setPaperUnits(double u)
{
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(u > 0))
        return Kova::eInvalidInput;
    m_paper = u;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbAnnotationScale::getDrawingUnits(double& u) const
{
    u = m_drawing;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbAnnotationScale::setDrawingUnits(double u)
{
    if (!(u > 0))
        return Kova::eInvalidInput;
    m_drawing = u;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbAnnotationScale::getScale(double& scale) const
{
    // The setter refuses zero but the constructor takes its units unchecked, so the division needs
    // its own guard. A scale of 1 paper unit to 50 drawing units gives 0.02.
    if (m_drawing == 0) {
        scale = 0;
        return Kova::eInvalidInput;
    }
    scale = m_paper / m_drawing;
    return Kova::eOk;
}

const wchar_t* kodbAnnotationScaleCollectionName() { return L"KOVA_SCALELIST"; }

bool kodbAddAnnotationScaleReactor(KoDbAnnotationScaleReactor* r)
{
    auto& rs = kohost::dbArea().scaleReactors;
    // A reactor is listed once at most, so one removal is enough to take it off. Nothing here
    // deletes a reactor: its owner should remove it before destroying it.
    if (!r || std::find(rs.begin(), rs.end(), r) != rs.end())
        return false;
    rs.push_back(r);
    return true;
}

bool kodbRemoveAnnotationScaleReactor(KoDbAnnotationScaleReactor* r)
{
    auto& rs = kohost::dbArea().scaleReactors;
    auto it = std::find(rs.begin(), rs.end(), r);
    if (it == rs.end())
        return false;
    rs.erase(it);
    return true;
}

// Each scale is an xrecord of the list: (300 . name) (140 . paper units) (141 . drawing units).
namespace {

// Null for a null database, and also when the drawing has no scale list yet; kodbAnnotationScales
// takes both as an empty list.
const KoDbDictionary* scaleList(const KoDbDatabase* db)
{
    const auto* nod = db ? kohost::peek<KoDbDictionary>(db->namedObjectsDictionaryId()) : nullptr;
    KoDbObjectId id;
    return nod && nod->getAt(kodbAnnotationScaleCollectionName(), id) == Kova::eOk ? kohost::peek<KoDbDictionary>(id)
                                                                                  : nullptr;
}

// Fills s from the record and tells whether it got a usable name. Units that are missing or not
// above zero leave the value s came with, since the setters refuse them without touching it.
bool read(const KoDbXrecord* x, KoDbAnnotationScale& s)
{
    resbuf* chain = nullptr;
    x->rbChain(&chain);
    bool named = false;
    for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
        if (rb->restype == 300 && rb->resval.rstring)
            named = s.setName(rb->resval.rstring) == Kova::eOk;
        else if (rb->restype == 140)
            s.setPaperUnits(rb->resval.rreal);
        else if (rb->restype == 141)
            s.setDrawingUnits(rb->resval.rreal);
    }
    // The chain was made for this call and has to be released here; setName has copied the name
    // out of it by now.
    koutRelRb(chain);
    s.setUniqueIdentifier(static_cast<std::int64_t>(x->handle().value()));
    return named;
}

} // namespace

std::vector<KoDbAnnotationScale> kodbAnnotationScales(const KoDbDatabase* db)
{
    // The handle travels with each scale as its sort key, because the dictionary's own order
    // follows made-up keys and says nothing of when a scale was added.
    std::vector<std::pair<std::uint64_t, KoDbAnnotationScale>> found;
    if (const KoDbDictionary* list = scaleList(db))
        for (const auto& [k, e] : list->entries())
            if (!e.id.isErased())
                if (const auto* x = kohost::peek<KoDbXrecord>(e.id)) {
                    KoDbAnnotationScale s;
                    // A record without a name is left out: lookups go by name and could not reach
                    // it.
                    if (read(x, s))
                        found.emplace_back(e.id.handle().value(), s);
                }
    // List order is the order the scales were added.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<KoDbAnnotationScale> out;
    for (auto& [h, s] : found)
        out.push_back(s);
    return out;
}

Kova::ErrorStatus kodbAddAnnotationScale(KoDbDatabase* db, const KoDbAnnotationScale& scale)
{
    if (!db)
        return Kova::eNoDatabase;
    std::wstring name;
    scale.getName(name);
    double paper = 0, drawing = 0;
    scale.getPaperUnits(paper);
    scale.getDrawingUnits(drawing);
    // The constructor checks nothing, so a scale may arrive here with an empty name or units that
    // are zero, negative or NaN.
    if (name.empty() || !(paper > 0) || !(drawing > 0))
        return Kova::eInvalidInput;
    for (const KoDbAnnotationScale& s : kodbAnnotationScales(db)) {
        std::wstring n;
        s.getName(n);
        // "Full" and "FULL" count as one scale, as they do when cannoscale looks a name up.
        if (kohost::equalsNoCase(n, name))
            return Kova::eDuplicateKey;
    }
    KoDbDictionary* nod = nullptr;
    if (Kova::ErrorStatus es = db->getNamedObjectsDictionary(nod, KoDb::kForWrite))
        return es;
    KoDbObjectId listId;
    KoDbDictionary* list = nullptr;
    Kova::ErrorStatus es = Kova::eOk;
    if (nod->getAt(kodbAnnotationScaleCollectionName(), listId) == Kova::eOk) {
        es = kodbOpenObject(list, listId, KoDb::kForWrite);
    } else {
        // The list is made on the first add. Until setAt succeeds it belongs to this function,
        // hence the delete on failure.
        list = new KoDbDictionary();
        es = nod->setAt(kodbAnnotationScaleCollectionName(), list, listId);
        if (es) {
            delete list;
            list = nullptr;
        }
    }
    // Closed before the error return below, so that neither path leaves the named objects
    // dictionary open for write.
    nod->close();
    if (!list)
        return es;
    auto* x = new KoDbXrecord();
    // The units must be passed as doubles, since the argument list is variable and converts
    // nothing; the last 0 ends it.
    resbuf* data = koutBuildList(300, name.c_str(), 140, paper, 141, drawing, 0);
    x->setFromRbChain(data);
    koutRelRb(data);
    KoDbObjectId id;
    // Keys are made, not the scale's name: names may hold characters keys should not.
    es = list->setAt((L"A" + std::to_wstring(list->numEntries() + 1) + L"_" + std::to_wstring(db->handseed().value())).c_str(),
                     x, id);
    // A record the dictionary refused still belongs here and is deleted; one it took is only
    // closed.
    if (es)
        delete x;
    else
        x->close();
    list->close();
    return es;
}

// Returns a new object on each call, which the caller must delete. A current name that is not in
// the list yields a scale of that name at 1 to 1, so the result is not null.
KoDbAnnotationScale* KoDbDatabase::cannoscale() const
{
    const std::wstring current = m_header.getString(L"CANNOSCALE");
    for (const KoDbAnnotationScale& s : kodbAnnotationScales(this)) {
        std::wstring n;
        s.getName(n);
        if (kohost::equalsNoCase(n, current))
            return new KoDbAnnotationScale(s);
    }
    return new KoDbAnnotationScale(current.c_str(), 1, 1);
}

Kova::ErrorStatus KoDbDatabase::setCannoscale(const KoDbAnnotationScale* scale)
{
    if (!scale)
        return Kova::eNullObjectPointer;
    std::wstring name;
    scale->getName(name);
    Kova::ErrorStatus es = kodbAddAnnotationScale(this, *scale);
    // A scale already listed is fine to make current. Its listed units then stand, and those
    // passed in are not used, because only the name goes into the header.
    if (es != Kova::eOk && es != Kova::eDuplicateKey)
        return es;
    return setHeaderVar(L"CANNOSCALE", name);
}

namespace kohost {

void annotationScaleChanged(const KoDbDatabase* db)
{
    KoDbArea* area = findDbArea();
    // Leaving early spares building the scale when nobody listens.
    if (!area || area->scaleReactors.empty())
        return;
    std::unique_ptr<KoDbAnnotationScale> s(db->cannoscale());
    forEachStillListed(area->scaleReactors, [&](KoDbAnnotationScaleReactor* r) {
        r->annotationScaleChanged(db, nullptr, s.get(), false);
    });
}

void tellViewportScaleChange(KoDbObject* obj)
{
    auto* vp = KoDbViewport::cast(obj);
    if (!vp || !vp->takeAnnotationScaleChange())
        return;
    KoDbArea* area = findDbArea();
    KoDbDatabase* db = vp->database();
    if (!area || area->scaleReactors.empty() || !db)
        return;
    // The viewport is closed here: its scale is read through a fresh open.
    std::unique_ptr<KoDbAnnotationScale> s;
    // Closed again before the reactors are called, so this function holds no open on the viewport
    // while they run.
    if (KoDbViewport* open = nullptr; kodbOpenObject(open, vp->objectId(), KoDb::kForRead) == Kova::eOk) {
        s.reset(open->annotationScale());
        open->close();
    }
    // Without a scale to report, whether the open failed or the viewport gave none, no reactor is
    // called.
    if (!s)
        return;
    forEachStillListed(area->scaleReactors,
                       [&](KoDbAnnotationScaleReactor* r) { r->annotationScaleChanged(db, vp, s.get(), false); });
}

void buildDefaultScales(KoDbDatabase* db)
{
    static const struct {
        const wchar_t* name;
        double paper, drawing;
    } standard[] = {{L"1:1", 1, 1},   {L"1:2", 1, 2},   {L"1:5", 1, 5},     {L"1:10", 1, 10}, {L"1:20", 1, 20},
                    {L"1:50", 1, 50}, {L"1:100", 1, 100}, {L"2:1", 2, 1}, {L"10:1", 10, 1}};
    // Results are ignored on purpose: a name already present comes back as eDuplicateKey, so a
    // second call adds nothing twice.
    for (const auto& s : standard)
        kodbAddAnnotationScale(db, KoDbAnnotationScale(s.name, s.paper, s.drawing));
}

} // namespace kohost
