/*
 * Looks after objects anchored to a curve while a stretch, trim, extend or break changes that
 * curve. objectOpenedForModify records copies of the curve and its children before the change.
 * objectModified compares the new shape with that record, then shifts offsets, moves children to
 * an appended piece or applies the chosen outside action. objectAppended catches up when a piece
 * arrives after its children were erased. A curve without a record is left alone, and records last
 * until cleanUp frees their copies.
 */
#include "App/OxaAnchorReactor.h"

#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "App/OxaEdInputContextReactor.h"
#include "Utils/OxauSelection.h"
#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "OxaDbAnchorEntToCurve.h"
#include "OxaDbGeo.h"
#include "OxaObjRelGraph.h"
#include "OxaRxClassDecorator.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbCurve.h"
#include "db/entities/KoDbLine.h"
#include "ge/KoGeTol.h"

#include <cmath>
#include <memory>

OXACORE_RX_DEFINE(OxaAnchorReactor, KoDbDatabaseReactor, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaAnchorReactor(L"OxaAnchorReactor", L"KoDbDatabaseReactor", &OxaAnchorReactor::rxInit,
                                                  &OxaAnchorReactor::desc, &_hdllInstance, -1, -1);

namespace {

double tol() { return KoGeContext::gTol.equalPoint(); }

// The length is the distance at the end parameter. A null curve or a failed query gives 0, which
// callers cannot tell from a curve of no length.
double lengthOf(const KoDbCurve* c)
{
    double end = 0, len = 0;
    if (!c || c->getEndParam(end) != Kova::eOk || c->getDistAtParam(end, len) != Kova::eOk)
        return 0;
    return len;
}

// How far the start and the end moved from b to a.
void endMoves(const KoDbCurve* a, const KoDbCurve* b, double& ds, double& de)
{
    KoGePoint3d as, ae, bs, be;
    a->getStartPoint(as);
    a->getEndPoint(ae);
    b->getStartPoint(bs);
    b->getEndPoint(be);
    ds = as.distanceTo(bs);
    de = ae.distanceTo(be);
}

// The caller owns the result. A clone that turns out not to be a curve is deleted here, as nobody
// else would hold it.
KoDbCurve* cloneCurve(const KoDbCurve* c)
{
    if (!c)
        return nullptr;
    KoRxObject* copy = c->clone();
    KoDbCurve* curve = KoDbCurve::cast(copy);
    if (!curve)
        delete copy;
    return curve;
}

// Null without a service, a document or its data; currentCommandType then reports no command and
// the reactor stays idle.
OxaDocumentDataOxaCore* currentDocumentData()
{
    OxaCoreServices* hub = OxaCoreServices::service();
    KoApDocument* doc = curDoc();
    return hub && doc ? hub->getDocumentData(doc) : nullptr;
}


// The parameter of the point's projection on the curve (extended), with its status made good
// for a line that misreports a point of itself.
Kova::ErrorStatus projectedParam(const KoDbCurve* curve, const KoGePoint3d& p, double start, double end, double& param)
{
    KoGePoint3d on;
    Kova::ErrorStatus es = curve->getClosestPointTo(p, on, true);
    if (es == Kova::eOk)
        es = curve->getParamAtPoint(on, param);
    validateAndUpdateInvalidErrorStatusForGetParamAtPoint(curve, param, start, end, on, es);
    return es;
}

// True when both parameters fall on the same curve end, so the child covers no length of the
// curve. With a range of 0 to 10, the pair 10 and 10 is true, while 0 and 10 is false because that
// child spans the whole curve.
bool bothAtAnEnd(double ps, double pe, double start, double end)
{
    constexpr double kParamTol = 1e-8;
    return (std::fabs(ps - start) <= kParamTol && std::fabs(pe - start) <= kParamTol) ||
           (std::fabs(ps - end) <= kParamTol && std::fabs(pe - end) <= kParamTol);
}

} // namespace

OxaAnchorReactor::OxaAnchorReactor(KoDbDatabase* db) : OxaDrawingReactor(db) {}

OxaAnchorReactor::~OxaAnchorReactor() { cleanUp(); }

bool OxaAnchorReactor::isEnabled() const
{
    // No action at all (an unknown one was set) does nothing either: the same as keeping.
    return m_enabled && m_childOutsideAction && m_childOutsideAction != &OxaAnchorReactor::fKeepConnectionForFuture;
}

void OxaAnchorReactor::setChildOutsideAction(int action)
{
    switch (action) {
    case fDeleteChildAction:
        m_childOutsideAction = &OxaAnchorReactor::fDeleteChild;
        break;
    case fKeepConnectionForFutureAction:
        m_childOutsideAction = &OxaAnchorReactor::fKeepConnectionForFuture;
        break;
    case fDisconnectAction:
        m_childOutsideAction = &OxaAnchorReactor::fDisconnect;
        break;
    default:
        m_childOutsideAction = nullptr;
        break;
    }
}

// Answers 3 for a break, 1 for a stretch by grip or command, 2 for a trim or extend and 0 for
// anything else. The break is tested first and wins if several flags are set.
int OxaAnchorReactor::currentCommandType()
{
    OxaDocumentDataOxaCore* data = currentDocumentData();
    if (!data)
        return 0;
    if (data->breakCommandActive())
        return 3;
    if (data->gripStretchCommandActive() || data->stretchCommandActive())
        return 1;
    if (data->trimExtendCommandActive())
        return 2;
    return 0;
}

bool OxaAnchorReactor::isUndoSubcommand()
{
    OxaDocumentDataOxaCore* data = currentDocumentData();
    return data && data->inputContextReactor() && data->inputContextReactor()->isUndoing();
}

// Gives the amount to add to a child's offset, with a as the new curve and b as the old one. If a
// line from 0 to 10 loses its first 2 units, the start moved 2, the end 0, and an offset from the
// start changes by 8 - 10 = -2: 5 becomes 3, the same point. A change at the other end gives 0, as
// does a curve that kept its length or whose ends moved equally far.
double OxaAnchorReactor::distance(const KoDbCurve* a, const KoDbCurve* b, int offsetType)
{
    if (!a || !b)
        return 0;
    const double la = lengthOf(a), lb = lengthOf(b);
    const double dl = std::fabs(la - lb);
    double ds = 0, de = 0;
    endMoves(a, b, ds, de);
    if (std::fabs(ds - de) <= tol() || dl <= tol())
        return 0;
    if (offsetType == OxaAnchorToCurveX::kFromStart)
        return ds > de ? la - lb : 0;
    if (offsetType == OxaAnchorToCurveX::kFromEnd)
        return ds <= de ? lb - la : 0;
    return 0;
}

// Decides whether a child still has its place on a trimmed or extended curve. Two ends with a
// parameter fit, two without do not, and with just one the child's middle decides. If points past
// the end get no parameter, a child from 4 to 6 fits a curve cut at 5.5, as its middle 5 is still
// covered, but not one cut at 4.5.
bool OxaAnchorReactor::fitAfterTrimExtend(const KoDbCurve* curve, const KoDbCurve* childCurve)
{
    if (!curve || !childCurve)
        return false;
    KoGePoint3d s, e, m;
    double cs = 0, ce = 0, start = 0, end = 0;
    childCurve->getStartPoint(s);
    childCurve->getEndPoint(e);
    childCurve->getStartParam(cs);
    childCurve->getEndParam(ce);
    childCurve->getPointAtParam((cs + ce) / 2, m);
    curve->getStartParam(start);
    curve->getEndParam(end);
    double ps = 0, pe = 0, pm = 0;
    const bool okS = projectedParam(curve, s, start, end, ps) == Kova::eOk;
    const bool okE = projectedParam(curve, e, start, end, pe) == Kova::eOk;
    const bool okM = projectedParam(curve, m, start, end, pm) == Kova::eOk;
    if (bothAtAnEnd(ps, pe, start, end))
        return false;
    if (okS && okE)
        return true;
    if (!okS && !okE)
        return false;
    return okM;
}

// Stricter than fitAfterTrimExtend: both child ends need a parameter on the curve and the middle
// is not consulted. Used for breaks and for appended pieces, where a child across the gap belongs
// to neither side.
bool OxaAnchorReactor::fitAfterResize(const KoDbCurve* curve, const KoDbCurve* childCurve)
{
    if (!curve || !childCurve)
        return false;
    KoGePoint3d s, e;
    double start = 0, end = 0;
    childCurve->getStartPoint(s);
    childCurve->getEndPoint(e);
    curve->getStartParam(start);
    curve->getEndParam(end);
    double ps = 0, pe = 0;
    if (projectedParam(curve, s, start, end, ps) != Kova::eOk || projectedParam(curve, e, start, end, pe) != Kova::eOk)
        return false;
    return !bothAtAnEnd(ps, pe, start, end);
}

void validateAndUpdateInvalidErrorStatusForGetParamAtPoint(const KoDbCurve* curve, double param, double startParam,
                                                           double endParam, const KoGePoint3d& point,
                                                           Kova::ErrorStatus& status)
{
    // Only a line's eInvalidInput with a parameter strictly inside the range is reconsidered. The
    // point at that parameter must then come out within tolerance of the given one, so param has
    // to hold a value even when the earlier call failed.
    if (status != Kova::eInvalidInput || !KoDbLine::cast(curve) || !(startParam < param && param < endParam))
        return;
    KoGePoint3d at;
    if (curve->getPointAtParam(param, at) == Kova::eOk && at.distanceTo(point) * at.distanceTo(point) < tol() * tol())
        status = Kova::eOk;
}

bool canBeRemovedinAnchorReactor(const KoDbEntity* entity)
{
    if (!entity)
        return false;
    auto* pe = static_cast<OxaAnchorObjectPE*>(entity->queryX(OxaAnchorObjectPE::desc()));
    // An entity without this protocol extension may be removed; only an extension that objects can
    // keep it.
    return pe ? pe->canBeRemoved(entity) : true;
}

bool OxaAnchorReactor::entryTestsPass(const KoDbObject* obj, bool forRecording) const
{
    // Every curve a drawing gains or changes passes here; outside the few commands that move
    // anchors the document's command state answers, before any service is looked up.
    if (!isEnabled() || !KoDbCurve::cast(obj))
        return false;
    const int type = currentCommandType();
    if (type == 0)
        return false;
    OxaBaseServices* base = OxaBaseServices::service();
    if (base && base->isAnchorUpdateDisabled())
        return false;
    // An undo within a trim records nothing, and processTrimExtendCommand passes it over too, so
    // that restoring the curve does not shift its children.
    if (forRecording && type == 2 && isUndoSubcommand())
        return false;
    if (const OxaDbEntity* ent = OxaDbEntity::cast(obj)) {
        // Product curves take part only when they say so, and in a stretch only the one the
        // stretch names, once.
        if (!ent->supportsBaseCurveCommands())
            return false;
        if (forRecording && type == 1 &&
            (obj->objectId() != m_lastStretched || m_processedCurves.contains(obj->objectId())))
            return false;
    }
    return true;
}

// The record owns its curve copy and each child's base curve. The pointers are nulled and the list
// emptied, so freeing the same record twice does no harm.
void OxaAnchorReactor::freeRecord(TriExtData& record)
{
    delete record.curve;
    record.curve = nullptr;
    for (int i = 0; i < record.children.length(); ++i) {
        delete record.children[i].baseCurve;
        record.children[i].baseCurve = nullptr;
    }
    record.children.removeAll();
}

// Comes before the change, so the copies hold the old shape that later steps measure against.
void OxaAnchorReactor::objectOpenedForModify(const KoDbDatabase*, const KoDbObject* obj)
{
    if (!entryTestsPass(obj, true))
        return;
    const auto* curve = KoDbCurve::cast(obj);
    TriExtData data;
    KoDbCurve* copy = nullptr;
    const int found = getAnchoredEnts(curve, data, copy);
    if (found > 0 && copy) {
        const KoDbObjectId id = obj->objectId();
        m_processedCurves.append(id);
        data.curve = copy;
        auto it = m_records.find(id);
        // The map entry takes over the copies in data, which is why data is not freed on this
        // path. An earlier record of the same curve must be freed before it is overwritten, or its
        // copies would leak.
        if (it != m_records.end()) {
            freeRecord(it->second);
            it->second = data;
        } else {
            m_records.emplace(id, data);
        }
        return;
    }
    // Reached also when only one half was found, such as a copy without usable children; both
    // halves are released.
    delete copy;
    freeRecord(data);
}

// Asks the relation graph who refers to the curve, keeps those whose curve anchor names it, and
// returns how many were added to data. copy receives the old curve from the first child that can
// supply it and can be set even when the count is 0, so the caller must take care of both.
int OxaAnchorReactor::getAnchoredEnts(const KoDbCurve* curve, TriExtData& data, KoDbCurve*& copy)
{
    OxaBaseServices* base = OxaBaseServices::service();
    OxaDatabaseDataOxaBase* bd = base ? base->getDatabaseData(curve->database()) : nullptr;
    OxaObjRelGraph* graph = bd ? bd->objRelGraph() : nullptr;
    if (!graph)
        return 0;
    KoDbObjectIdArray referrers;
    std::vector<int> kinds;
    graph->getReferencesToMe(curve->objectId(), referrers, kinds, true);
    KoDbObjectIdArray selection;
    int found = 0;
    for (const KoDbObjectId& id : referrers) {
        KoDbObjectPointer<OxaDbGeo> geo(id, KoDb::kForRead);
        if (geo.openStatus() != Kova::eOk)
            continue;
        OxaDbAnchorEntToCurve* anchor = nullptr;
        if (geo->openAnchor(anchor, KoDb::kForRead) != Kova::eOk)
            continue;
        int index = 0;
        if (anchor->isReferenced(curve->objectId(), index)) {
            // What the command edits: during a grip edit its pick-first set, else the current one.
            if (selection.isEmpty())
                Oxau::getCurrentSelectionSet(selection, id.database());
            KoDbCurve* base = geo->getBaseCurve();
            if (base && anchor->anchorX()) {
                ChildTData child;
                child.baseCurve = base;
                child.child = id;
                geo->getEcs(child.placement);
                child.offsetType = anchor->anchorX()->offsetType();
                child.selected = selection.contains(id);
                child.anchor = anchor->objectId();
                data.children.append(child);
                ++found;
            } else {
                delete base;
            }
            // The copy is the curve the anchor follows, which need not be the drawing's curve
            // itself; the later comparison obtains its curve the same way. The anchor is closed
            // first because the call opens it again, and the null pointer prevents a second close
            // below.
            if (!copy) {
                anchor->close();
                anchor = nullptr;
                copy = getBaseCurveFromAnchor(id, curve);
            }
        }
        if (anchor)
            anchor->close();
    }
    return found;
}

KoDbCurve* OxaAnchorReactor::getBaseCurveFromAnchor(const KoDbObjectId& child, const KoDbCurve* curve)
{
    // Erased children are opened too, since objectAppended asks for the curve of a child that
    // fDeleteChild has already erased.
    KoDbObjectPointer<OxaDbGeo> geo(child, KoDb::kForRead, true);
    if (geo.openStatus() != Kova::eOk || !curve)
        return nullptr;
    OxaDbAnchorEntToCurve* anchor = nullptr;
    if (geo->openAnchor(anchor, KoDb::kForRead) != Kova::eOk)
        return nullptr;
    bool isNew = false;
    const KoDbCurve* followed = anchor->curveToFollow(curve, isNew);
    // A new curve is passed on as it is, while one that the anchor merely lends is cloned, so the
    // caller owns the result in both cases. The clone must be made before the anchor is closed.
    KoDbCurve* result = isNew ? const_cast<KoDbCurve*>(followed) : cloneCurve(followed);
    anchor->close();
    return result;
}

void OxaAnchorReactor::updateAnchor(const KoDbCurve* before, const KoDbCurve* after, ChildTData& child)
{
    // The shift is worked out before the child is opened for write, so a child whose offset stays
    // the same is not touched.
    const double d = distance(after, before, child.offsetType);
    if (std::fabs(d) <= tol())
        return;
    KoDbObjectPointer<OxaDbGeo> geo(child.child, KoDb::kForWrite);
    if (geo.openStatus() == Kova::eOk)
        changeChildPosition(geo.object(), d, child, after);
}

void OxaAnchorReactor::changeChildPosition(OxaDbGeo* geo, double d, ChildTData& child, const KoDbCurve* curve)
{
    // The shift is measured from the recorded old curve, so it may be added only once however
    // often the curve reports a change. With a shift of -2 an offset of 5 becomes 3; a second pass
    // would make it 1.
    if (child.moved)
        return;
    OxaDbAnchorEntToCurve* anchor = nullptr;
    if (geo->openAnchor(anchor, KoDb::kForRead) != Kova::eOk)
        return;
    if (anchor->anchorX()) {
        if (anchor->upgradeOpen() == Kova::eOk) {
            anchor->setOffsetDistance(anchor->offsetDistance() + d);
            anchor->downgradeOpen();
        }
        anchor->close();
        geo->anchorChanged(curve);
        child.moved = true;
        return;
    }
    anchor->close();
}

void OxaAnchorReactor::refresh(const KoDbObjectId& id)
{
    KoDbObjectPointer<OxaDbGeo> geo(id, KoDb::kForWrite);
    if (geo.openStatus() == Kova::eOk)
        geo->setLocation(geo->location());
}

void OxaAnchorReactor::doChildOutsideAction(TriExtData& record, int index)
{
    if (m_childOutsideAction)
        (this->*m_childOutsideAction)(record, index);
}

void OxaAnchorReactor::processStretchCommand(const KoDbCurve* curve)
{
    auto it = m_records.find(curve->objectId());
    if (it == m_records.end())
        return;
    TriExtData& record = it->second;
    const KoDbCurve* before = record.curve;
    std::unique_ptr<KoDbCurve> after;
    const double lengthBefore = lengthOf(before);
    for (int i = 0; i < record.children.length(); ++i) {
        ChildTData& child = record.children[i];
        if (child.processed)
            continue;
        // Marked before any work, so a later notification for the same stretch passes this child
        // over whichever branch it takes.
        child.processed = true;
        if (m_detachedAnchors.contains(child.child)) {
            KoDbObjectPointer<OxaDbGeo> geo(child.child, KoDb::kForWrite);
            if (geo.openStatus() == Kova::eOk) {
                // Taken off the list here so that cleanUp does not refresh the child a second
                // time. If it cannot be opened it stays listed and goes through the ordinary
                // steps.
                m_detachedAnchors.remove(child.child);
                geo->setLocation(geo->location());
                continue;
            }
        }
        // A selected child is itself part of the edit, so its offset is not adjusted here.
        if (child.selected)
            continue;
        if (!after) {
            after.reset(getBaseCurveFromAnchor(child.child, curve));
            if (!after)
                continue;
            // An unchanged length means no offset can change, so the loop ends for all children.
            // Detached ones not reached yet are still refreshed by cleanUp.
            if (std::fabs(lengthOf(after.get()) - lengthBefore) <= tol())
                break;
        }
        const double lengthAfter = lengthOf(after.get());
        double ds = 0, de = 0;
        endMoves(after.get(), before, ds, de);
        // On a shortened curve the child's middle is measured from the end that moved less. If 0
        // to 10 becomes 0 to 6, a child centred at 8 lies 8 along, beyond 6, and gets the outside
        // action. If it becomes 4 to 10, a child centred at 2 lies 10 - 2 = 8 from the end and is
        // outside as well.
        if (lengthAfter <= lengthBefore && std::fabs(ds - de) > tol()) {
            double cs = 0, ce = 0;
            KoGePoint3d mid, onBefore;
            child.baseCurve->getStartParam(cs);
            child.baseCurve->getEndParam(ce);
            child.baseCurve->getPointAtParam((cs + ce) / 2, mid);
            double fromStart = 0;
            if (before->getClosestPointTo(mid, onBefore, false) != Kova::eOk ||
                before->getDistAtPoint(onBefore, fromStart) != Kova::eOk)
                break;
            const double along = de > ds ? fromStart : lengthBefore - fromStart;
            if (along > lengthAfter) {
                doChildOutsideAction(record, i);
                continue;
            }
        }
        updateAnchor(before, after.get(), child);
    }
}

// Handles a trim, an extend or, with breaking set, a break. The new curve and the appended piece
// are each fetched through the first child that yields them and reused for the rest.
void OxaAnchorReactor::processTrimExtendCommand(const KoDbCurve* curve, bool breaking)
{
    auto it = m_records.find(curve->objectId());
    if (it == m_records.end())
        return;
    if (!breaking && isUndoSubcommand())
        return;
    TriExtData& record = it->second;
    bool appended = !m_appendedCurve.isNull();
    std::unique_ptr<KoDbCurve> after, afterAppended;
    for (int i = 0; i < record.children.length(); ++i) {
        ChildTData& child = record.children[i];
        if (!after)
            after.reset(getBaseCurveFromAnchor(child.child, curve));
        if (!after && !breaking)
            continue;
        if (appended && !afterAppended) {
            KoDbObjectPointer<KoDbCurve> other(m_appendedCurve, KoDb::kForRead);
            if (other.openStatus() == Kova::eOk)
                afterAppended.reset(getBaseCurveFromAnchor(child.child, other.object()));
            // Without a curve for the appended piece, the remaining children do not try it again.
            if (!afterAppended)
                appended = false;
        }
        if (!after)
            continue;
        const bool fits = breaking ? fitAfterResize(after.get(), child.baseCurve)
                                   : fitAfterTrimExtend(after.get(), child.baseCurve);
        if (!fits) {
            // The appended piece is tried before the outside action. If 0 to 10 is broken at 5, a
            // child from 7 to 9 no longer fits 0 to 5 but fits the piece from 5 to 10 and moves
            // there.
            if (appended && fitAfterResize(afterAppended.get(), child.baseCurve)) {
                switchToAppendedCurve(record, child, afterAppended.get(), m_appendedCurve);
            } else {
                doChildOutsideAction(record, i);
                // The piece that carries this child may be appended only later; objectAppended
                // uses this id to find the record again.
                m_pendingCurve = curve->objectId();
            }
            continue;
        }
        const double d = distance(after.get(), record.curve, child.offsetType);
        if (std::fabs(d) > tol()) {
            KoDbObjectPointer<OxaDbGeo> geo(child.child, KoDb::kForWrite);
            if (geo.openStatus() == Kova::eOk)
                changeChildPosition(geo.object(), d, child, after.get());
        }
    }
}

// Moves a child to the appended piece by giving it an altered clone of its recorded anchor. If 6
// to 10 is split off 0 to 10, an offset from the start changes by 4 - 10 = -6, so 8 becomes 2 on
// the new piece. Until setAnchor succeeds, the clone is deleted on every return.
void OxaAnchorReactor::switchToAppendedCurve(TriExtData& record, ChildTData& child, const KoDbCurve* afterAppended,
                                             const KoDbObjectId& appendedId)
{
    if (child.processed)
        return;
    std::unique_ptr<OxaDbAnchorEntToCurve> clone;
    {
        KoDbObjectPointer<OxaDbAnchorEntToCurve> anchor(child.anchor, KoDb::kForRead, true);
        if (anchor.openStatus() != Kova::eOk)
            return;
        clone.reset(OxaDbAnchorEntToCurve::cast(anchor->clone()));
    }
    if (!clone || !clone->anchorX())
        return;
    clone->setOffsetDistance(clone->offsetDistance() + distance(afterAppended, record.curve, child.offsetType));
    clone->setReferencedId(appendedId);
    KoDbObjectPointer<OxaDbGeo> geo(child.child, KoDb::kForWrite, true);
    if (geo.openStatus() != Kova::eOk)
        return;
    // A child erased by the outside action is brought back before it receives its anchor.
    if (child.erased) {
        geo->erase(false);
        child.erased = false;
    }
    if (geo->setAnchor(clone.get()) != Kova::eOk)
        return;
    clone.release(); // the drawing's now
    geo->anchorChanged(afterAppended);
    child.processed = true;
}

void OxaAnchorReactor::objectModified(const KoDbDatabase*, const KoDbObject* obj)
{
    if (!entryTestsPass(obj, false))
        return;
    const auto* curve = KoDbCurve::cast(obj);
    switch (currentCommandType()) {
    case 3:
        processTrimExtendCommand(curve, true);
        break;
    case 1:
        processStretchCommand(curve);
        break;
    case 2:
        processTrimExtendCommand(curve, false);
        break;
    default:
        break;
    }
}

void OxaAnchorReactor::objectAppended(const KoDbDatabase*, const KoDbObject* obj)
{
    // A reactor switched off keeps nothing: the appended curve is read only by a trim or break
    // that passes the entry tests, which an enabled reactor alone passes.
    if (!isEnabled())
        return;
    const auto* curve = KoDbCurve::cast(obj);
    if (!curve)
        return;
    const int type = currentCommandType();
    // Kept for the case where the piece is appended before the old curve reports its change;
    // processTrimExtendCommand reads it then.
    if (type == 2 || type == 3)
        m_appendedCurve = obj->objectId();
    if ((type != 2 && type != 3) || m_pendingCurve.isNull())
        return;
    auto it = m_records.find(m_pendingCurve);
    if (it == m_records.end())
        return;
    {
        KoDbObjectPointer<KoDbCurve> pending(m_pendingCurve, KoDb::kForRead);
        // Only a curve of the same class as the changed one is taken for its other piece. If the
        // changed curve cannot be opened, this test is passed over.
        if (pending.openStatus() == Kova::eOk && pending->isA() != obj->isA())
            return;
    }
    TriExtData& record = it->second;
    std::unique_ptr<KoDbCurve> after;
    for (int i = 0; i < record.children.length(); ++i) {
        ChildTData& child = record.children[i];
        if (!child.erased)
            continue;
        // The first erased child uses up the pending id, so this record is searched for one
        // appended curve only, until another child falls outside.
        m_pendingCurve.setNull();
        if (!after)
            after.reset(getBaseCurveFromAnchor(child.child, curve));
        if (after && fitAfterResize(after.get(), child.baseCurve))
            switchToAppendedCurve(record, child, after.get(), obj->objectId());
    }
}

// Erases the child unless it still refers, with type 3, to an object outside its anchor that can
// be opened. The erased flag is set only after a successful erase, because objectAppended and
// switchToAppendedCurve use it to bring the child back.
void OxaAnchorReactor::fDeleteChild(TriExtData& record, int index)
{
    ChildTData& child = record.children[index];
    KoDbObjectPointer<OxaDbGeo> geo(child.child, KoDb::kForWrite);
    if (geo.openStatus() != Kova::eOk || !canBeRemovedinAnchorReactor(geo.object()))
        return;
    OxaDbAnchorEntToCurve* anchor = nullptr;
    if (geo->openAnchor(anchor, KoDb::kForRead) != Kova::eOk)
        return;
    std::map<KoDbObjectId, int> refs;
    geo->getReferencedObjects(refs, 0);
    bool held = false;
    for (const auto& [id, type] : refs) {
        int at = 0;
        if (type != 3 || anchor->isReferenced(id, at))
            continue;
        KoDbObjectPointer<OxaDbEntity> other(id, KoDb::kForRead);
        if (other.openStatus() == Kova::eOk) {
            held = true;
            break;
        }
    }
    anchor->close();
    if (held)
        return;
    if (geo->erase() == Kova::eOk)
        child.erased = true;
}

// Does nothing, but its address matters: isEnabled compares the chosen action with it and treats
// the reactor as switched off.
void OxaAnchorReactor::fKeepConnectionForFuture(TriExtData&, int) {}

// Releases the anchor, then puts back the placement recorded before the curve changed, so the
// child stays where it was even if it had already followed the curve.
void OxaAnchorReactor::fDisconnect(TriExtData& record, int index)
{
    ChildTData& child = record.children[index];
    KoDbObjectPointer<OxaDbGeo> geo(child.child, KoDb::kForWrite);
    if (geo.openStatus() != Kova::eOk)
        return;
    geo->releaseAnchor(true);
    geo->setPlacement(child.placement);
}

void OxaAnchorReactor::cleanUp()
{
    // Children of a drawing that has gone are not refreshed.
    while (database() && !m_detachedAnchors.isEmpty()) {
        const KoDbObjectId id = m_detachedAnchors.first();
        // Removed before the refresh, so the loop ends even when a child cannot be opened.
        m_detachedAnchors.removeAt(0);
        refresh(id);
    }
    for (auto& [id, record] : m_records)
        freeRecord(record);
    m_records.clear();
    m_detachedAnchors.removeAll();
    // Without this, a product curve stretched once would be refused by entryTestsPass in the next
    // stretch.
    m_processedCurves.removeAll();
    m_transformedAnchors.removeAll();
    m_lastStretched.setNull();
    m_appendedCurve.setNull();
    m_pendingCurve.setNull();
}
