/*
 * Previews the part a pick would take while the cursor moves. Each input point passes through
 * monitorInputPoint to drawSubent, which has retrieveSelectedSubEnts turn the picked entities into
 * an object path with an edge or vertex and replaces the transient when that path is new. The
 * drawable stores the path and no geometry: at draw time it reopens the object, asks the display
 * rules and lets the object's extension draw. The monitor owns the drawable and must take it off
 * the transient manager before deleting it.
 */
#include "Constraint/OxaConstraintAddingPointMonitor.h"

#include "Constraint/OxaConstraintAddingContext.h"
#include "OxaAppEditorServices.h"
#include "OxaBaseServices.h"
#include "OxaConstraintUtils.h"
#include "OxaDbAssocEntityPersSubentIdPE.h"
#include "OxaRxClassDecorator.h"
#include "OxaStreamKoGi.h"
#include "assoc/KoDbAssocPersSubentIdPE.h"
#include "db/KoDbEntity.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "ed/jig/KoGiTransientManager.h"
#include "gi/KoGiWorldDraw.h"

#include "App/OxaCoreApp.h"
#include "KoHost.h"

OXACORE_RX_DEFINE(OxaConstraintAddingPointMonitor, KoEdInputPointMonitor, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaConstraintAddingPointMonitor(L"OxaConstraintAddingPointMonitor",
                                                                 L"KoEdInputPointMonitor",
                                                                 &OxaConstraintAddingPointMonitor::rxInit,
                                                                 &OxaConstraintAddingPointMonitor::desc,
                                                                 &_hdllInstance, -1, -1);

namespace {

constexpr Kova::ErrorStatus kNothingUnderCursor = static_cast<Kova::ErrorStatus>(8);

KoDbAssocPersSubentIdPE* subentPE(const KoDbEntity* entity)
{
    return OxaConstraintUtils::getAssocPersSubentIdPE(entity);
}

} // namespace

OxaConstraintAddingEdgeSubentDisplay::OxaConstraintAddingEdgeSubentDisplay(const KoDbFullSubentPath& path)
    : m_path(path)
{
}

// Looks everything up again at each draw, so an object that can no longer be opened, or a display
// rule that now refuses the part, simply leaves nothing drawn.
void OxaConstraintAddingEdgeSubentDisplay::subViewportDraw(KoGiViewportDraw* vd)
{
    if (!vd || m_path.objectIds().isEmpty() || m_path.subentId() == kNullSubentId)
        return;
    KoDbObjectPointer<KoDbEntity> leaf(m_path.objectIds().last(), KoDb::kForRead);
    if (leaf.openStatus() != Kova::eOk)
        return;
    if (!OxaConstraintAddingContext::isDisplaySubentForSubent(leaf, m_path.subentId()))
        return;
    // The transform is worked out from the whole id path and not from the leaf alone, so a nested
    // part is drawn where its containers place it.
    KoGeMatrix3d xform;
    if (OxaConstraintUtils::getSubentGeometryXform(m_path.objectIds(), xform) != Kova::eOk)
        return;
    // Other kinds of extension have no helper graphics to offer; the cast gives null for them and
    // for a missing one.
    auto* pe = dynamic_cast<OxaDbAssocEntityPersSubentIdPE*>(OxaConstraintUtils::getAssocPersSubentIdPE(leaf));
    if (!pe)
        return;
    KoDbHostApplicationServices* services = kodbHostApplicationServices();
    OxaStreamKoGi stream(services ? services->workingDatabase() : nullptr, vd, &vd->geometry());
    // Keep push and pop paired: a return between them would leave the transform on the stream.
    stream.pushXform(xform);
    pe->drawHelperGraphicsForSubent(leaf, m_path.subentId(), stream);
    stream.popXform();
}

OxaConstraintAddingPointMonitor::OxaConstraintAddingPointMonitor() = default;

OxaConstraintAddingPointMonitor::~OxaConstraintAddingPointMonitor()
{
    // A monitor still attached goes off its document with it; after its host it only frees
    // what it showed.
    m_attached.detach(this);
    if (kohost::KoHost::exists() && !kohost::KoHost::shuttingDown())
        eraseTransient();
    // Null after a successful clean-up above; this frees the drawable when the host or its
    // transient manager was no longer there to take it back.
    delete m_drawable;
}

void OxaConstraintAddingPointMonitor::registerPointMonitor()
{
    eraseTransient();
    m_attached.attach(this);
}

void OxaConstraintAddingPointMonitor::unRegisterPointMonitor()
{
    m_attached.detach(this);
    eraseTransient();
}

// Shows the drawable in the current viewport alone, or passes viewport number 0 when the editor
// services can't be reached. False also means that there was nothing to show.
bool OxaConstraintAddingPointMonitor::addTransient()
{
    KoGiTransientManager* tm = m_drawable ? kogiGetTransientManager() : nullptr;
    if (!tm)
        return false;
    OxaBaseServices* hub = OxaBaseServices::service();
    OxaAppEditorServices* editor = hub ? hub->editorServices() : nullptr;
    KoArray<int> viewports;
    viewports.append(editor ? editor->getCurrentVportNumber() : 0);
    return tm->addTransient(m_drawable, static_cast<KoGiTransientDrawingMode>(4), 0, viewports);
}

// The manager was given a raw pointer, so the drawable is taken off it before the delete. Without
// a manager the drawable is kept for the destructor, and the result is false, as it is when
// nothing was shown.
bool OxaConstraintAddingPointMonitor::eraseTransient()
{
    KoGiTransientManager* tm = m_drawable ? kogiGetTransientManager() : nullptr;
    if (!tm)
        return false;
    bool erased = tm->eraseTransient(m_drawable, KoArray<int>());
    delete m_drawable;
    m_drawable = nullptr;
    return erased;
}

// Reports eOk even if no part was found, so a missing preview doesn't count as an input error.
Kova::ErrorStatus OxaConstraintAddingPointMonitor::monitorInputPoint(const KoEdInputPoint& input,
                                                                     KoEdInputPointMonitorResult&)
{
    drawSubent(input);
    return Kova::eOk;
}

void OxaConstraintAddingPointMonitor::drawSubent(const KoEdInputPoint& input)
{
    static KoDbFullSubentPath s_oldSubentFullPath;
    if (!input.drawContext())
        return;
    if (input.gsSelectionMark().isEmpty()) {
        eraseTransient();
        // The transient has just gone, so the path must be forgotten too; otherwise returning to
        // the same part would look like no change and show nothing.
        s_oldSubentFullPath = KoDbFullSubentPath();
        return;
    }
    KoDbFullSubentPath path;
    if (retrieveSelectedSubEnts(input, path) != Kova::eOk) {
        s_oldSubentFullPath = KoDbFullSubentPath();
        return;
    }
    // Moving along one part gives the same path each time, and the transient is kept instead of
    // being rebuilt for every cursor move.
    if (path == s_oldSubentFullPath)
        return;
    s_oldSubentFullPath = path;
    // Has to come before the new drawable is stored, as it works on m_drawable and the old pointer
    // would otherwise be lost while still on display.
    eraseTransient();
    m_drawable = new OxaConstraintAddingEdgeSubentDisplay(path);
    addTransient();
}

// Works in two stages. The first picked path whose top object and leaf both open and have a part
// extension supplies the object; then the edge nearest to the raw cursor point is found and, in
// vertex mode, narrowed to a vertex.
Kova::ErrorStatus OxaConstraintAddingPointMonitor::retrieveSelectedSubEnts(const KoEdInputPoint& input,
                                                                           KoDbFullSubentPath& path)
{
    // Cleared first and filled in at the very end, so every early return leaves the caller an
    // empty path.
    path = KoDbFullSubentPath();
    KoDbObjectIdArray idPath;
    bool found = false;
    for (const KoDbObjectIdArray& picked : input.nestedPickedEntities()) {
        idPath.removeAll();
        if (picked.isEmpty())
            continue;
        KoDbObjectPointer<KoDbEntity> top(picked.first(), KoDb::kForRead);
        if (top.openStatus() != Kova::eOk)
            continue;
        KoDbAssocPersSubentIdPE* pe = subentPE(top);
        if (!pe)
            continue;
        // For a picked path A, B, C, a nested container A gives leaf C and keeps all three ids;
        // any other A is itself the leaf and the path becomes just A.
        const bool nested = pe->isNestedContainer(top) != 0;
        const KoDbObjectId leafId = nested ? picked.last() : picked.first();
        if (leafId.isNull())
            continue;
        // For an object that isn't nested the leaf is this same object, so it is closed before
        // being opened a second time.
        top.close();
        KoDbObjectPointer<KoDbEntity> leaf(leafId, KoDb::kForRead);
        if (leaf.openStatus() != Kova::eOk || !subentPE(leaf))
            continue;
        if (nested)
            idPath = picked;
        else
            idPath.append(leafId);
        found = true;
        break;
    }
    if (!found)
        return kNothingUnderCursor;
    KoDbObjectPointer<KoDbEntity> leaf(idPath.last(), KoDb::kForRead);
    // Relies on eOk being zero: the branch is taken for errors alone. The edge lookup below does
    // the same.
    if (Kova::ErrorStatus es = leaf.openStatus())
        return es;
    KoDbSubentId edge;
    if (Kova::ErrorStatus es =
            OxaConstraintUtils::getClosestEdgeSubentity(leaf, idPath, input.rawPoint(), edge, KoDb::kEdgeSubentType))
        return es;
    KoDbSubentId chosen = edge;
    if (OxaConstraintAddingContext::getSubentSelectingMode() == OxaConstraintAddingContext::kSelectingVertex) {
        KoDbSubentId vertex;
        // The vertex is sought from the edge found above, which is why the edge lookup runs in
        // both modes.
        OxaConstraintUtils::getClosetVertexSubentityId(leaf, idPath, input.rawPoint(), edge, vertex);
        chosen = vertex;
    }
    path = KoDbFullSubentPath(idPath, chosen);
    return Kova::eOk;
}
