// The relationship graph's message objects: registration and delivery of what happens to the
// watched objects, heard from the drawing's database events.
#include "OxaMsgObject.h"
#include "OxaObjRelGraph.h"
#include "OxaSpatialTreeTransSpatial.h"

#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDatabaseReactor.h"
#include "db/KoDbObject.h"
#include "db/KoDbObjectPointer.h"

#include <algorithm>

// Forwards the database's modify and erase events to the graph's message objects. It is created
// with the first registration, so a graph without watchers costs the database nothing.
struct OxaObjRelGraph::MsgReactor : KoDbDatabaseReactor {
    explicit MsgReactor(OxaObjRelGraph* graph) : graph(graph) {}
    void objectModified(const KoDbDatabase*, const KoDbObject* obj) override
    {
        graph->sendMessage(OxaMsgObject::kModified, obj);
    }
    void objectErased(const KoDbDatabase*, const KoDbObject* obj, bool erased) override
    {
        graph->sendMessage(erased ? OxaMsgObject::kErased : OxaMsgObject::kUnErased, obj);
    }
    OxaObjRelGraph* graph;
};

OxaObjRelGraph::~OxaObjRelGraph()
{
    // The reactor comes off the database before it is deleted, or the database would go on calling
    // a dead object. Message objects still registered are owned by the graph and die with it.
    if (m_msgReactor && m_db)
        m_db->removeReactor(m_msgReactor);
    delete m_msgReactor;
    delete m_transientTree;
    for (auto& entry : m_msgObjects)
        for (OxaMsgObject* msg : entry.second)
            delete msg;
}

// On success the graph takes ownership of msg; on an error it stays with the caller.
Kova::ErrorStatus OxaObjRelGraph::registerMsgObject(const KoDbObjectId& id, OxaMsgObject* msg)
{
    if (id.isNull())
        return Kova::eNullObjectId;
    if (!msg)
        return Kova::eNullObjectPointer;
    // The search covers all ids, not only this one: a message object held under two ids would be
    // deleted twice by the destructor.
    for (const auto& entry : m_msgObjects)
        if (std::find(entry.second.begin(), entry.second.end(), msg) != entry.second.end())
            return Kova::eDuplicateKey;
    if (!m_msgReactor && m_db) {
        m_msgReactor = new MsgReactor(this);
        m_db->addReactor(m_msgReactor);
    }
    m_msgObjects[id].push_back(msg);
    return Kova::eOk;
}

// Gives msg back to the caller without deleting it. The pair must match, so a message object
// registered under another id is not found.
Kova::ErrorStatus OxaObjRelGraph::unRegisterMsgObject(const KoDbObjectId& id, OxaMsgObject* msg)
{
    auto it = m_msgObjects.find(id);
    if (it == m_msgObjects.end())
        return Kova::eKeyNotFound;
    auto pos = std::find(it->second.begin(), it->second.end(), msg);
    if (pos == it->second.end())
        return Kova::eKeyNotFound;
    it->second.erase(pos);
    // Empty lists are dropped, so an id present in the map has at least one watcher.
    if (it->second.empty())
        m_msgObjects.erase(it);
    return Kova::eOk;
}

void OxaObjRelGraph::getAllOxaMsgObjectReferences(const KoDbObjectId& id, std::vector<OxaMsgObject*>& msgs) const
{
    auto it = m_msgObjects.find(id);
    if (it != m_msgObjects.end())
        msgs.insert(msgs.end(), it->second.begin(), it->second.end());
}

// Hands an event to the watchers of the object. The list is copied because a handler may register
// or unregister, which can change or remove the entry being walked.
void OxaObjRelGraph::sendMessage(int code, const KoDbObject* obj)
{
    if (!obj)
        return;
    const KoDbObjectId id = obj->objectId();
    auto it = m_msgObjects.find(id);
    if (it == m_msgObjects.end())
        return;
    const std::vector<OxaMsgObject*> receivers = it->second;
    // Undo and redo change objects that nobody holds open: the handlers read them open, and it is
    // closed again however they end, a throw included.
    KoDbObjectPointer<KoDbObject> reopened;
    // An object that is already readable is used as it is. If it isn't and can't be opened, the
    // message is dropped for all of its watchers.
    if (!obj->isReadEnabled() && reopened.open(id, KoDb::kForRead, true) != Kova::eOk)
        return;
    for (OxaMsgObject* msg : receivers) {
        // A handler may have unregistered (and deleted) the ones after it.
        auto now = m_msgObjects.find(id);
        // Only the pointer value is compared, so a message object deleted in the meantime is never
        // dereferenced.
        if (now == m_msgObjects.end() || std::find(now->second.begin(), now->second.end(), msg) == now->second.end())
            continue;
        msg->message(code, id, obj);
    }
}

// Does the same as sendMessage for events known only by id: no object is opened, and the handlers
// get the overload without one.
void OxaObjRelGraph::relay(int code, const KoDbObjectId& id)
{
    auto it = m_msgObjects.find(id);
    if (it == m_msgObjects.end())
        return;
    const std::vector<OxaMsgObject*> receivers = it->second;
    for (OxaMsgObject* msg : receivers) {
        auto now = m_msgObjects.find(id);
        if (now == m_msgObjects.end() || std::find(now->second.begin(), now->second.end(), msg) == now->second.end())
            continue;
        msg->message(code, id);
    }
}

void OxaObjRelGraph::relayNotificationForXrefReload(const KoDbObjectId& blockId)
{
    relay(OxaMsgObject::kXrefReloaded, blockId);
}

void OxaObjRelGraph::relayNotificationForXrefUnload(const KoDbObjectId& blockId)
{
    relay(OxaMsgObject::kXrefUnloaded, blockId);
}

void OxaObjRelGraph::relayNotificationForXrefDetach(const KoDbObjectId& blockId)
{
    relay(OxaMsgObject::kXrefDetached, blockId);
}

// Tells the watchers of the block first and then, if asked, those of each of its references, who
// receive the reference's own id. If the block can't be opened, only the first part takes place.
void OxaObjRelGraph::relayNotificationForBlockModify(const KoDbObjectId& blockId, bool withReferences)
{
    relay(OxaMsgObject::kBlockModified, blockId);
    if (!withReferences)
        return;
    KoDbObjectIdArray refs;
    {
        // The inner scope closes the block before the relays below, so handlers don't find it held
        // open.
        KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForRead);
        if (block.openStatus() != Kova::eOk || block->getBlockReferenceIds(refs) != Kova::eOk)
            return;
    }
    for (const KoDbObjectId& ref : refs)
        relay(OxaMsgObject::kBlockModified, ref);
}

OxaSpatialTreeTransSpatial* OxaObjRelGraph::spatialTree(bool transient) const
{
    // Null until buildTransientSpatialTree has run, and always null when the transient tree is not
    // asked for.
    return transient ? m_transientTree : nullptr;
}

// Creates the tree once and refills it on each call. The pointer returned stays the same and
// belongs to the graph, so callers must not delete it.
OxaSpatialTreeTransSpatial* OxaObjRelGraph::buildTransientSpatialTree()
{
    if (!m_transientTree)
        m_transientTree = new OxaSpatialTreeTransSpatial(m_db);
    m_transientTree->rebuildTree();
    return m_transientTree;
}
