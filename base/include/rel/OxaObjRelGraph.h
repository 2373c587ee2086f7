// The relationship graph of one drawing's product objects: which objects of a class the
// drawing holds; while notifications are suppressed (batch operations, commands) the updates
// that relations would send are held back, and fireDelayedUpdates sends them once no command runs.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

#include <functional>
#include <map>
#include <vector>

class KoDbDatabase;
class KoRxClass;
class KoDbObject;
class OxaMsgObject;
class OxaSpatialTreeTransSpatial;

class OXABASE_EXPORT OxaObjRelGraph {
public:
    using UpdateHandler = std::function<void(const KoDbObjectId&)>;

    explicit OxaObjRelGraph(KoDbDatabase* db) : m_db(db) {}
    ~OxaObjRelGraph();
    OxaObjRelGraph(const OxaObjRelGraph&) = delete;
    OxaObjRelGraph& operator=(const OxaObjRelGraph&) = delete;

    KoDbDatabase* database() const { return m_db; }

    // Appends the ids of the drawing's objects of the class (and, with includeDerived, of its
    // derived classes), in handle order; erased objects only with includeErased. Status 15
    // for a null class.
    Kova::ErrorStatus getObjectsOfType(const KoRxClass* cls, KoDbObjectIdArray& ids,
                                       bool includeErased = false, bool includeDerived = true) const;
    // The same for several classes in one walk of the drawing: each object goes to the list of the
    // first class it is of. Status 15 for a null class or list.
    Kova::ErrorStatus getObjectsOfTypes(const std::vector<std::pair<const KoRxClass*, KoDbObjectIdArray*>>& wanted,
                                        bool includeErased = false, bool includeDerived = true) const;

    // Suppressions nest. A held suppression belongs to a bracket that outlives commands (a
    // recovery, a check-in); the reset at a command's end leaves those alone.
    void pushSuppressNotification(bool held = false);
    // False (and nothing changes) when no suppression of that kind is held.
    bool popSuppressNotification(bool held = false);
    bool isNotificationSuppressed() const { return m_commandSuppressions + m_heldSuppressions > 0; }
    int suppressionCount() const { return m_commandSuppressions + m_heldSuppressions; }
    // Drops the suppressions that commands left behind.
    void safetyResetSuppressNotificationStack() { m_commandSuppressions = 0; }

    // An update for the object: sent at once while nothing is suppressed, else held back
    // (each object once) until fireDelayedUpdates.
    void notifyUpdate(const KoDbObjectId& id);
    const KoDbObjectIdArray& delayedUpdates() const { return m_delayed; }
    // Sends the held updates in the order they came and forgets them; the number sent.
    // Nothing is sent while a suppression is held.
    int fireDelayedUpdates();
    // Who receives the updates; without one the objects are regenerated.
    void setUpdateHandler(UpdateHandler handler) { m_handler = std::move(handler); }

    // Regenerates every add-on object of the drawing's model space; the number regenerated.
    int regenAllOxaEntities(bool includeNested, bool onlyVisible);

    // Message objects watching an object. The graph owns a registered message object and
    // deletes those still registered when it goes; unregistering hands it back.
    // eNullObjectId / eNullObjectPointer for null arguments, eDuplicateKey when it is
    // registered already (on any object).
    Kova::ErrorStatus registerMsgObject(const KoDbObjectId& id, OxaMsgObject* msg);
    // eKeyNotFound when msg is not registered on the object.
    Kova::ErrorStatus unRegisterMsgObject(const KoDbObjectId& id, OxaMsgObject* msg);
    // Appends those registered on the object, in registration order.
    void getAllOxaMsgObjectReferences(const KoDbObjectId& id, std::vector<OxaMsgObject*>& msgs) const;
    // Hands the message to every message object on the object; one unregistered by an earlier
    // handler of the same message is skipped.
    void sendMessage(int code, const KoDbObject* obj);

    // Reference operations on a reference block record of the drawing: the message objects
    // registered on the record hear them.
    void relayNotificationForXrefReload(const KoDbObjectId& blockId);
    void relayNotificationForXrefUnload(const KoDbObjectId& blockId);
    void relayNotificationForXrefDetach(const KoDbObjectId& blockId);
    // The block's contents changed (a reference edit was saved back): the message objects on
    // the block hear it, and with withReferences those on each of its references too.
    void relayNotificationForBlockModify(const KoDbObjectId& blockId, bool withReferences);

    // Where the drawing's add-on entities lie. The transient tree exists once built; null before.
    OxaSpatialTreeTransSpatial* spatialTree(bool transient) const;
    OxaSpatialTreeTransSpatial* buildTransientSpatialTree();

    // The located objects whose anchors follow the object, in handle order, each with the kind
    // of its reference (1, anchored); erased ones too unless activeOnly.
    void getReferencesToMe(const KoDbObjectId& id, KoDbObjectIdArray& ids, std::vector<int>& kinds,
                           bool activeOnly) const;

    // Diagnostics on the command line. One object: the located objects anchored to it and the
    // message objects watching it; its enhanced references: what it refers to, with the kind
    // of each reference. The whole graph: every add-on object of the drawing in handle order.
    void debugDump(const KoDbObject* obj) const;
    void debugDumpEnhancedReference(const KoDbObject* obj) const;
    void debugDump() const;
    void debugDumpEnhancedReferences() const;
    // Sends an update for every object of the list at once, past any suppression (a repair
    // after the drawing changed behind the graph's back); the number sent.
    int forceUpdate(const KoDbObjectIdArray& ids);

    // Two marks that live for one command.
    bool m_evaluating = false;
    bool m_relationsChanged = false;
    void clearCommandFlags() { m_evaluating = m_relationsChanged = false; }

private:
    void dumpAll(bool enhanced) const;
    void send(const KoDbObjectId& id);
    void relay(int code, const KoDbObjectId& id);

    KoDbDatabase* m_db;
    int m_commandSuppressions = 0;
    int m_heldSuppressions = 0;
    KoDbObjectIdArray m_delayed;
    UpdateHandler m_handler;
    struct MsgReactor;
    std::map<KoDbObjectId, std::vector<OxaMsgObject*>> m_msgObjects;
    MsgReactor* m_msgReactor = nullptr; // owned, made with the first message object
    OxaSpatialTreeTransSpatial* m_transientTree = nullptr; // owned
};

// Who else wants to hear of located objects brought up to date by a repair: other modules add
// themselves while they run.
class OXABASE_EXPORT OxaObjRelUpdateNotificationManager {
public:
    class OXABASE_EXPORT Receiver {
    public:
        virtual ~Receiver() = default;
        virtual void entityUpdated(KoDbObject* obj) = 0;
    };

    static OxaObjRelUpdateNotificationManager* sObjRelUpdateNoficiationManager();

    // Each receiver once; the caller keeps it alive while it is listed.
    bool addEntry(Receiver* r);
    bool removeEntry(Receiver* r);
    const std::vector<Receiver*>& entries() const { return m_entries; }
    void updateEntity(KoDbObject* obj);

private:
    std::vector<Receiver*> m_entries;
};
