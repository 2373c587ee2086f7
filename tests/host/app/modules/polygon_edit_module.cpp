// A sibling module as the polygons' own module is: it makes polygons from closed polylines and
// edits a polygon's outline in place with OxaCore's in-place editing command handler.
//   POLYGON: a polygon with the outline of a closed polyline (the polyline stays);
//   POLYGONEDIT: starts the edit of a polygon's outline: an in-place edit profile stands in for
//                it, selected, with a grip on each vertex (typed X and Y offsets, Tab between
//                them) and the insertion-point grip that moves the whole outline; run again, it
//                saves the outline back into the polygon or discards the edit.
#include "EditDimensions/OxaGripDimensionsPosition.h"
#include "Grips/OxaGripConstrainToPlaneLineLine.h"
#include "InplaceEdit/OxaUiInplaceEditorCommandHandler.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaGeCurveUtils.h"
#include "OxaDbDispRepSet.h"
#include "OxaDbInplaceEditor.h"
#include "OxaDbPolygon.h"
#include "OxaEditDimension.h"
#include "OxaGeProfile.h"
#include "OxaGrip.h"
#include "OxaGripManager.h"
#include "OxaInplaceEditorUtils.h"
#include "ProfileGrips/OxaGripInPlaceEditProfileInsertionPoint.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdIo.h"
#include "ed/select/KoEdSelection.h"
#include "ge/KoGeCurve2d.h"
#include "korx.h"
#include "kodb.h"

#include <vector>

// C linkage keeps the entry point's name unmangled and default visibility exports it, so it can be
// looked up by name in the built library.
#define APP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Both commands are added under this one group, which lets the unload branch take them away with a
// single removeGroup call.
constexpr const wchar_t* kGroup = L"OXAPOLYGONEDIT";

void say(const std::wstring& text) { kohost::hostWrite(L"\n" + text + L"\n"); }

// Takes charge of ent: on false it has already been deleted, so the caller must not touch the
// pointer again. On true it belongs to the drawing and is still open, so the caller finishes
// filling it in and then closes it.
bool appendToCurrentSpace(KoDbDatabase* db, KoDbEntity* ent, KoDbObjectId& id)
{
    KoDbObjectPointer<KoDbBlockTableRecord> space(db->currentSpaceId(), KoDb::kForWrite);
    if (space.openStatus() != Kova::eOk || space->appendKoDbEntity(id, ent) != Kova::eOk) {
        delete ent;
        return false;
    }
    ent->setDatabaseDefaults();
    return true;
}

// The session: an in-place edit profile with the polygon's outline and placement stands in for
// the outline; saving gives the polygon the profile's outline.
class OutlineEditor : public OxaDbInplaceEditor {
public:
    KORX_DECLARE(OutlineEditor);
    OutlineEditor() = default;

    // Builds a profile entity from the polygon's placement and base profile, adds it to the
    // current space and registers it as the entity being edited. The polygon itself is only read
    // here; it changes in saveAllChanges. The result is a Kova status cast to int.
    int startInplaceEditOperation() override
    {
        // This pointer is owned here until it is appended. The early return below deletes it, and
        // a failed append deletes it inside appendToCurrentSpace.
        auto* stand = new OxaDbEditInPlaceProfile();
        {
            KoDbObjectPointer<OxaDbPolygon> polygon(entityId(), KoDb::kForRead);
            if (polygon.openStatus() != Kova::eOk || !polygon->baseProfilePtr()) {
                delete stand;
                return static_cast<int>(Kova::eInvalidInput);
            }
            KoGeMatrix3d ecs;
            polygon->getEcs(ecs);
            stand->setPlacement(ecs);
            stand->setBaseProfile(*polygon->baseProfilePtr());
        }
        KoDbObjectId id;
        if (!appendToCurrentSpace(database(), stand, id))
            return static_cast<int>(Kova::eInvalidInput);
        stand->close();
        return static_cast<int>(addInplaceEditEntity(id));
    }

    // Writes the edited outline into the polygon first and lets the base class finish the save
    // afterwards.
    int saveAllChanges(OxaInplaceEditorParams* params) override
    {
        KoDbObjectIdArray ids;
        getInplaceEditEntities(ids);
        // Only the first entity is read because startInplaceEditOperation registers just one. The
        // two object pointers live in this block, so both objects are closed again before the base
        // class runs.
        if (ids.length() > 0) {
            KoDbObjectPointer<OxaDbEditInPlaceProfile> stand(ids[0], KoDb::kForRead);
            KoDbObjectPointer<OxaDbPolygon> polygon(entityId(), KoDb::kForWrite);
            if (stand.openStatus() == Kova::eOk && polygon.openStatus() == Kova::eOk && stand->baseProfilePtr())
                polygon->setBaseProfile(*stand->baseProfilePtr());
        }
        return OxaDbInplaceEditor::saveAllChanges(params);
    }
};

KORX_DEFINE_CREATABLE(OutlineEditor, OxaDbInplaceEditor, L"OXA_TEST_OUTLINE_EDITOR", L"OxaPolygonEdit")

// The vertices of a ring of straight segments; false for a ring with arcs.
bool verticesOf(const OxaGeRing& ring, KoGePoint2dArray& points)
{
    // The start points are enough: in a closed ring each segment ends where the next one starts,
    // so a four-sided ring yields four points.
    for (int i = 0; i < ring.numCurves(); ++i) {
        // The cast gives null for a curve that is not a straight segment. Points gathered before
        // it stay in the array, so callers must ignore the array when the result is false.
        const auto* seg = dynamic_cast<const KoGeLineSeg2d*>(ring.curveAt(i));
        if (!seg)
            return false;
        points.append(seg->startPoint());
    }
    // A ring without curves also counts as a failure, so callers that see true have at least one
    // vertex.
    return points.length() > 0;
}

// A vertex of the outline: its move moves that vertex alone, in the profile's plane.
class VertexGrip : public OxaGrip {
public:
    KORX_DECLARE(VertexGrip);
    // The grip remembers its vertex by two indices, not by pointer, since move() replaces the
    // ring's contents. The order must be the one verticesOf gives, because createGrips and move()
    // both count by it.
    VertexGrip(OxaGripFactory* factory, const OxaDbEntity* entity, int ring, int vertex)
        : OxaGrip(factory, entity), m_ring(ring), m_vertex(vertex)
    {
    }

    // Rebuilds the whole ring from its vertices with one of them shifted, checks the result and
    // only then overwrites the old ring. Each refusal comes before that assignment, so a failed
    // move leaves the outline as it was.
    Kova::ErrorStatus move(OxaDbEntity* entity, const KoGeVector3d& delta) override
    {
        auto* stand = OxaDbEditInPlaceProfile::cast(entity);
        OxaGeProfile* profile = stand ? stand->baseProfileForWrite() : nullptr;
        if (!profile)
            return Kova::eWrongObjectType;
        // The indices date from when the grip was made, so they are checked again against the
        // profile as it is now, here for the ring and below for the vertex.
        if (m_ring >= profile->numRings())
            return Kova::eInvalidIndex;
        OxaGeRing* ring = profile->ringAt(m_ring);
        KoGePoint2dArray points;
        if (!verticesOf(*ring, points) || m_vertex >= points.length())
            return Kova::eInvalidIndex;
        KoGeMatrix3d worldToEcs;
        // The delta arrives in world coordinates but the vertices are in the profile's plane. With
        // a plane turned 90 degrees about Z, a world move of (0, 50, 0) becomes (50, 0) in the
        // profile. A vector ignores the matrix's translation, so the plane's origin does not
        // matter.
        stand->getWorldToEcs(worldToEcs);
        points[m_vertex] = points[m_vertex] + Oxa::vector3dTo2d(worldToEcs * delta);
        OxaGeRing moved(points);
        // The equal curve count also matters to the loop below, which carries the segment flags
        // over by index.
        if (moved.numCurves() != ring->numCurves() || !moved.isValidRing())
            return Kova::eInvalidInput; // a vertex onto its neighbour, or an outline crossing itself
        // The points say nothing of whether the ring is a void or which segments are visible.
        // Without these copies, moving a vertex of a hole would lose its void setting.
        moved.setVoid(ring->isVoid());
        for (int i = 0; i < ring->numCurves(); ++i)
            moved.setSegmentVisible(i, ring->isSegmentVisible(i));
        *ring = moved;
        return Kova::eOk;
    }
    const wchar_t* toolTip() override { return L"Outline vertex"; }

private:
    int m_ring;
    int m_vertex;
};

KORX_DEFINE_NAMED(VertexGrip, OxaGrip, L"OxaGripOutlineVertex")

class OutlineGripFactory : public OxaGripFactory {
public:
    OutlineGripFactory() : OxaGripFactory(L"OxaPolygonEdit", OxaDbEditInPlaceProfile::desc(), true) {}

    // Makes the insertion-point grip first and then one grip for each vertex of every ring made of
    // straight segments. Each grip gets its base point, constraint and dimensions before it is
    // handed to the array.
    Kova::ErrorStatus createGrips(const OxaDbEntity* entity, double, const KoGeVector3d& viewDir,
                                  OxaGripPointArray2& grips) override
    {
        const auto* stand = OxaDbEditInPlaceProfile::cast(entity);
        if (!stand)
            return Kova::eWrongObjectType;
        const OxaGeProfile* profile = stand->baseProfilePtr();
        if (!profile)
            return Kova::eOk;
        KoGeMatrix3d ecs;
        stand->getEcs(ecs);
        // The plane's axes in world space serve all the grips: x and y are the lines a typed value
        // can lock onto, z is the normal of the plane.
        const KoGeVector3d x = stand->xDir(), y = stand->yDir(), z = stand->zDir();
        auto* insertion = new OxaGripInPlaceEditProfileInsertionPoint(
            this, stand, OxaGripInPlaceEditProfileInsertionPoint::kInsertionPoint);
        insertion->setBasePoint(stand->location());
        insertion->setConstraint(new OxaGripConstrainToPlaneLineLine(insertion, x, y, z));
        grips.appendIfVisible(insertion, viewDir);
        for (int r = 0; r < profile->numRings(); ++r) {
            KoGePoint2dArray points;
            // A ring with an arc gets no vertex grips, matching move(), which would refuse it; the
            // other rings still get theirs.
            if (!verticesOf(*profile->ringAt(r), points))
                continue;
            for (int v = 0; v < points.length(); ++v) {
                // Lifts the flat vertex into the world. In an unrotated plane placed at (1000,
                // 500, 0), the vertex (200, 100) gives a grip at (1200, 600, 0).
                const KoGePoint3d at = ecs * KoGePoint3d(points[v].x, points[v].y, 0);
                auto* grip = new VertexGrip(this, stand, r, v);
                grip->setBasePoint(at);
                grip->setConstraint(new OxaGripConstrainToPlaneLineLine(grip, x, y, z));
                OxaRefPtr<OxaGripDimSetValue> dx(new OxaGripDimSetValue(grip));
                OxaRefPtr<OxaGripDimSetValue> dy(new OxaGripDimSetValue(grip));
                // Measuring from the vertex's present position makes the typed values offsets: 50
                // in the first field moves the vertex 50 along x, wherever it stands.
                grip->appendDimensions(new OxaGripDimensionsPosition(grip, dx, dy, at, x, y, viewDir, 1.0, false));
                grips.appendIfVisible(grip, viewDir);
            }
        }
        return Kova::eOk;
    }
};

// Kept for the unload branch. It is null while no factory is registered.
OxaGripFactory* g_factory = nullptr;

class OutlineEdit : public OxaUiInplaceEditorCommandHandler {
public:
    OutlineEdit()
    {
        // The profile stays in the drawing beside its polygon while the session runs.
        useLongTransaction = false;
        useEntityUcs = false;
    }
};

// Reads the picked curve into a profile and the matrix of its plane, then gives both to a new
// polygon. The curve is opened for read only and is closed before the polygon is added.
void cmdPolygon()
{
    kods_name name{};
    kods_point pick{};
    if (koedEntSel(L"\nSelect a closed polyline: ", name, pick) != KoRes::kNorm)
        return;
    KoDbObjectId curve;
    if (kodbGetObjectId(curve, name) != Kova::eOk)
        return;
    // On success createFromEntity leaves a profile here that this function owns, so each later way
    // out has to delete it.
    OxaGeProfile* profile = nullptr;
    KoGeMatrix3d planeToWorld;
    {
        KoDbObjectPointer<KoDbEntity> ent(curve, KoDb::kForRead);
        if (ent.openStatus() != Kova::eOk ||
            OxaGeProfile::createFromEntity(ent.object(), profile, planeToWorld) != Kova::eOk) {
            say(L"Only a closed polyline or a circle gives a polygon.");
            return;
        }
    }
    auto* polygon = new OxaDbPolygon();
    KoDbObjectId id;
    // The polygon goes into the picked curve's database. On failure it has already been deleted by
    // the helper, which leaves only the profile to free.
    if (!appendToCurrentSpace(curve.database(), polygon, id)) {
        delete profile;
        say(L"The polygon could not be added.");
        return;
    }
    // The polygon is still open from the append, so its placement and outline are set before the
    // close.
    polygon->setPlacement(planeToWorld);
    polygon->setBaseProfile(*profile);
    polygon->close();
    delete profile;
    say(L"Polygon #" + id.handle().ascii() + L" made.");
}

// The polygon picked, or the one being edited in the drawing.
void cmdPolygonEdit()
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    // A drawing with an edit in progress takes the first branch, so this command closes that edit
    // and cannot start a second one beside it.
    const KoDbObjectId running = OxaInplaceEditorUtils::entityIdInInPlaceEditMode(db);
    OutlineEdit edit;
    if (!running.isNull()) {
        wchar_t answer[64] = L"";
        // The keywords apply to the next prompt only, so this call has to stand directly before
        // it.
        koedInitGet(0, L"Save Discard");
        if (koedGetKword(L"\nThe outline is being edited [Save/Discard] <Save>: ", answer, 64) == KoRes::kCancel)
            return;
        edit.entityId = running;
        // Only the exact answer Discard drops the changes. Pressing Enter leaves the answer empty,
        // which falls through to saving, the default the prompt shows.
        edit.operation = std::wstring(answer) == L"Discard" ? OxaUiInplaceEditorCommandHandler::kCancelAndClose
                                                            : OxaUiInplaceEditorCommandHandler::kSaveAllAndClose;
        say(edit.go() ? L"The edit is closed." : L"The edit could not be closed.");
        return;
    }
    kods_name name{};
    kods_point pick{};
    if (koedEntSel(L"\nSelect the polygon to edit: ", name, pick) != KoRes::kNorm)
        return;
    KoDbObjectId id;
    // The class is tested through the id, so a wrong pick is turned away without opening the
    // object.
    if (kodbGetObjectId(id, name) != Kova::eOk || !id.objectClass() ||
        !id.objectClass()->isDerivedFrom(OxaDbPolygon::desc())) {
        say(L"Only a polygon's outline is edited in place.");
        return;
    }
    edit.entityId = id;
    edit.operation = OxaUiInplaceEditorCommandHandler::kStart;
    // Only a start supplies an editor; the closing branch above passes just the entity and the
    // operation.
    edit.newEditor = new OutlineEditor();
    say(edit.go() ? L"Edit the outline by its grips; POLYGONEDIT again saves or discards it."
                  : L"The edit could not start.");
}

} // namespace

APP_EXPORT KoRx::AppRetCode korxEntryPoint(KoRx::AppMsgCode msg, void*)
{
    switch (msg) {
    case KoRx::kInitAppMsg: {
        OxaBaseServices* services = OxaBaseServices::service();
        // Checked before anything is registered, so a refused load leaves nothing to undo.
        if (!services || !services->gripManager())
            return KoRx::kRetError;
        // The editor's class is registered before the commands exist, because POLYGONEDIT creates
        // an instance of it.
        OutlineEditor::rxInit();
        g_factory = new OutlineGripFactory();
        if (services->gripManager()->registerGripClassFactory(g_factory) != Kova::eOk) {
            // A factory the manager did not accept still belongs to this module. Setting the
            // pointer to null makes the unload branch skip it.
            delete g_factory;
            g_factory = nullptr;
        }
        koedCommandStack()->addCommand(kGroup, L"POLYGON", L"POLYGON", Kova::kModal, cmdPolygon);
        koedCommandStack()->addCommand(kGroup, L"POLYGONEDIT", L"POLYGONEDIT", Kova::kModal, cmdPolygonEdit);
        return KoRx::kRetOK;
    }
    case KoRx::kUnloadAppMsg:
        // The commands go first, so none can be started while the factory is being withdrawn.
        koedCommandStack()->removeGroup(kGroup);
        if (OxaBaseServices* services = OxaBaseServices::service())
            if (g_factory && services->gripManager()->unRegisterGripClassFactory(g_factory) == Kova::eOk)
                delete g_factory;
        g_factory = nullptr;
        return KoRx::kRetOK;
    default:
        return KoRx::kRetOK;
    }
}
