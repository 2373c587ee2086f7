// Keeps a drawing's anchored objects on their curves while host commands stretch, trim, extend
// or break the curves: the children of each curve opened for change are recorded, and once the
// curve has changed each child keeps its place along it, moves to the new piece of a curve cut
// in two, or gets the child-outside action. One per drawing, owned by the drawing's data.
#pragma once

#include "App/OxaCoreRxClass.h"
#include "App/OxaDrawingReactor.h"
#include "db/KoDbObjectId.h"
#include "ge/KoArray.h"
#include "KoStatus.h"
#include "ge/KoGeMatrix3d.h"

#include <map>

class KoDbCurve;
class KoDbEntity;
class KoGePoint3d;
class OxaDbGeo;

class OXACORE_EXPORT OxaAnchorReactor : public OxaDrawingReactor {
    OXACORE_RX_DECLARE(OxaAnchorReactor);

    // What to do with a child that no longer lies on its curve.
    enum ChildOutsideAction { fDeleteChildAction = 0, fKeepConnectionForFutureAction = 1, fDisconnectAction = 2 };

    // One anchored child as it was when its curve was opened for change.
    struct ChildTData {
        KoDbCurve* baseCurve = nullptr; // owned by the record
        KoDbObjectId child;
        KoGeMatrix3d placement;
        int offsetType = 0;
        bool selected = false;
        bool processed = false;
        bool erased = false;
        KoDbObjectId anchor;
        bool moved = false;
    };
    // One curve: as its anchors saw it before the change (owned), and its children.
    struct TriExtData {
        KoDbCurve* curve = nullptr;
        KoArray<ChildTData> children;
    };

    explicit OxaAnchorReactor(KoDbDatabase* db);
    ~OxaAnchorReactor() override;

    void enable(bool on) { m_enabled = on; }
    bool enabledFlag() const { return m_enabled; }
    // Enabled, with an action that does something to a child outside its curve.
    bool isEnabled() const;
    // 0 delete, 1 keep the connection (switches the reactor off), 2 disconnect; any other value
    // leaves the action unset, which acts as keep.
    void setChildOutsideAction(int action);

    KoDbObjectId lastStretchedObject() const { return m_lastStretched; }
    void setLastStretchedObject(const KoDbObjectId& id) { m_lastStretched = id; }
    KoDbObjectIdArray& transformedAnchorSet() { return m_transformedAnchors; }
    KoDbObjectIdArray& detachedAnchorSet() { return m_detachedAnchors; }
    const KoDbObjectIdArray& processedCurves() const { return m_processedCurves; }
    KoDbObjectIdArray& processedCurveSet() { return m_processedCurves; }
    const std::map<KoDbObjectId, TriExtData>& curveRecords() const { return m_records; }
    KoDbObjectId appendedCurve() const { return m_appendedCurve; }
    KoDbObjectId pendingCurve() const { return m_pendingCurve; }

    // Drops everything the command recorded; detached children are refreshed first.
    void cleanUp();

    void objectAppended(const KoDbDatabase* db, const KoDbObject* obj) override;
    void objectOpenedForModify(const KoDbDatabase* db, const KoDbObject* obj) override;
    void objectModified(const KoDbDatabase* db, const KoDbObject* obj) override;

    // 0 none, 1 stretch, 2 trim or extend, 3 break: what the current document's command does.
    static int currentCommandType();
    static bool isUndoSubcommand();
    // How far the offset of a child of that type moves when curve b becomes curve a.
    static double distance(const KoDbCurve* a, const KoDbCurve* b, int offsetType);
    // Whether the child's curve still lies on the curve after a trim or extend / a resize.
    static bool fitAfterTrimExtend(const KoDbCurve* curve, const KoDbCurve* childCurve);
    static bool fitAfterResize(const KoDbCurve* curve, const KoDbCurve* childCurve);

private:
    using Action = void (OxaAnchorReactor::*)(TriExtData&, int);

    bool entryTestsPass(const KoDbObject* obj, bool forRecording) const;
    int getAnchoredEnts(const KoDbCurve* curve, TriExtData& data, KoDbCurve*& copy);
    static KoDbCurve* getBaseCurveFromAnchor(const KoDbObjectId& child, const KoDbCurve* curve);
    void updateAnchor(const KoDbCurve* before, const KoDbCurve* after, ChildTData& child);
    // The child takes its place on curve, the changed curve as the anchor follows it.
    static void changeChildPosition(OxaDbGeo* geo, double d, ChildTData& child, const KoDbCurve* curve);
    void switchToAppendedCurve(TriExtData& record, ChildTData& child, const KoDbCurve* afterAppended,
                               const KoDbObjectId& appendedId);
    void processStretchCommand(const KoDbCurve* curve);
    void processTrimExtendCommand(const KoDbCurve* curve, bool breaking);
    void doChildOutsideAction(TriExtData& record, int index);
    void fDeleteChild(TriExtData& record, int index);
    void fKeepConnectionForFuture(TriExtData& record, int index);
    void fDisconnect(TriExtData& record, int index);
    static void refresh(const KoDbObjectId& id);
    static void freeRecord(TriExtData& record);

    Action m_childOutsideAction = &OxaAnchorReactor::fDeleteChild;
    std::map<KoDbObjectId, TriExtData> m_records;
    KoDbObjectId m_appendedCurve;
    bool m_enabled = true;
    KoDbObjectId m_pendingCurve;
    KoDbObjectIdArray m_transformedAnchors;
    KoDbObjectIdArray m_processedCurves;
    KoDbObjectIdArray m_detachedAnchors;
    KoDbObjectId m_lastStretched;
};

// Whether an anchored object that left its curve may be erased: its class's OxaAnchorObjectPE
// decides; without one it may.
OXACORE_EXPORT bool canBeRemovedinAnchorReactor(const KoDbEntity* entity);
// A line reports a point of itself it cannot place (status 3) though the point lies on it
// within tolerance: such a status is made good.
OXACORE_EXPORT void validateAndUpdateInvalidErrorStatusForGetParamAtPoint(const KoDbCurve* curve, double param,
                                                                         double startParam, double endParam,
                                                                         const KoGePoint3d& point,
                                                                         Kova::ErrorStatus& status);
