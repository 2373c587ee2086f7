/*
 * Builds the tree of a drawing's objects on demand. The first hasEntities or entityVector call on
 * a container reads its block and makes one child per live entity, with a further container for a
 * reference to a block that is not empty. Each child gets its container's tree and one data object
 * per allocator class of that tree, so the tree must be set on a container before its first scan.
 * Containers own their children and nodes own their data, while the parent and tree pointers are
 * plain links.
 */
#include "BldgModelView/OxaBldgModelViewNode.h"

#include "BldgModelView/OxaBldgModelViewNodeData.h"
#include "BldgModelView/OxaBldgModelViewTree.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"

#include <memory>

OxaBldgModelViewNode::OxaBldgModelViewNode(OxaBldgModelViewNode* parent, const KoDbObjectId& id)
    : m_parent(parent), m_id(id)
{
    // Opened only to learn the class, which is kept so that classType needs no open later.
    KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForRead);
    if (obj.openStatus() == Kova::eOk)
        m_class = obj->isA();
}

OxaBldgModelViewNode::~OxaBldgModelViewNode()
{
    if (m_data)
        for (auto& [cls, data] : *m_data)
            delete data;
    delete m_data;
}

Kova::ErrorStatus OxaBldgModelViewNode::setId(const KoDbObjectId& id)
{
    // The id is replaced even when the object then fails to open.
    m_id = id;
    KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForRead);
    if (Kova::ErrorStatus es = obj.openStatus())
        return es;
    m_class = obj->isA();
    return obj.close();
}

void OxaBldgModelViewNode::setData(KoRxClass* cls, OxaBldgModelViewNodeData* data)
{
    if (!cls)
        return;
    if (!m_data)
        m_data = new std::map<KoRxClass*, OxaBldgModelViewNodeData*>();
    auto it = m_data->find(cls);
    if (it != m_data->end()) {
        // Storing the same pointer again must not delete it, as it goes straight back into the
        // map.
        if (it->second != data)
            delete it->second;
        m_data->erase(it);
    }
    (*m_data)[cls] = data;
}

OxaBldgModelViewNodeData* OxaBldgModelViewNode::data(KoRxClass* cls) const
{
    if (!m_data || !cls)
        return nullptr;
    // Uses find, since indexing the map would add an empty entry for an unknown class.
    auto it = m_data->find(cls);
    return it == m_data->end() ? nullptr : it->second;
}

OxaBldgModelViewNodeContainer::OxaBldgModelViewNodeContainer(OxaBldgModelViewNode* parent, const KoDbObjectId& id)
    : OxaBldgModelViewNode(parent, id)
{
}

OxaBldgModelViewNodeContainer::~OxaBldgModelViewNodeContainer()
{
    // The base destructor runs after this one and frees the container's own data.
    for (OxaBldgModelViewNode* child : m_children)
        delete child;
}

bool OxaBldgModelViewNodeContainer::hasEntities()
{
    if (!m_scanned)
        scanForEntities();
    return !m_children.isEmpty();
}

const KoArray<OxaBldgModelViewNode*>& OxaBldgModelViewNodeContainer::entityVector()
{
    if (!m_scanned)
        scanForEntities();
    return m_children;
}

void OxaBldgModelViewNodeContainer::adopt(OxaBldgModelViewNode* node)
{
    // Set first, so that a child container can pass the tree on when it is scanned itself.
    node->setControllingTree(controllingTree());
    if (OxaBldgModelViewTree* tree = controllingTree())
        for (KoRxClass* cls : tree->dataAllocators()) {
            // create may give null; the cast then gives null too, and deleting null does nothing.
            KoRxObject* made = cls ? cls->create() : nullptr;
            auto* data = dynamic_cast<OxaBldgModelViewNodeData*>(made);
            if (!data) {
                // Not node data: nobody would own it.
                delete made;
                continue;
            }
            data->setOwner(node);
            node->setData(cls, data);
        }
    m_children.append(node);
}

OxaBldgModelViewNode* OxaBldgModelViewNodeContainer::addEntityNode(const KoDbObjectId& id)
{
    auto* node = new OxaBldgModelViewNodeEntity(this, id);
    adopt(node);
    return node;
}

OxaBldgModelViewNodeContainer* OxaBldgModelViewNodeContainer::addContainerNode(const KoDbObjectId& id)
{
    auto* node = new OxaBldgModelViewNodeContainer(this, id);
    adopt(node);
    return node;
}

namespace {

// The live entities of a block, in drawing order.
KoDbObjectIdArray liveEntities(const KoDbBlockTableRecord* block)
{
    KoDbObjectIdArray out;
    for (const KoDbObjectId& id : block->entityIds())
        if (!id.isErased())
            out.append(id);
    return out;
}

} // namespace

void OxaBldgModelViewNodeContainer::scanForEntities()
{
    KoRxClass* cls = classType();
    // Other classes, and objects whose class is unknown because they did not open, have no block
    // to list and keep their children as they are.
    if (m_scanned || !cls ||
        !(cls->isDerivedFrom(KoDbBlockReference::desc()) || cls->isDerivedFrom(KoDbBlockTableRecord::desc())))
        return;
    KoDbObjectPointer<KoDbObject> obj(id(), KoDb::kForRead);
    if (obj.openStatus() != Kova::eOk)
        return;
    // Declared outside the branch below so that a reference's block stays open through the whole
    // loop, which reads from it.
    KoDbObjectPointer<KoDbBlockTableRecord> ownBlock;
    // A block definition is scanned itself; for a block reference the cast gives null and the
    // block it refers to is used.
    const KoDbBlockTableRecord* block = KoDbBlockTableRecord::cast(obj.object());
    if (auto* ref = KoDbBlockReference::cast(obj.object())) {
        if (ownBlock.open(ref->blockTableRecord(), KoDb::kForRead) != Kova::eOk)
            return;
        block = ownBlock.object();
    }
    if (!block)
        return;
    for (const KoDbObjectId& entityId : liveEntities(block)) {
        KoDbObjectPointer<KoDbEntity> entity(entityId, KoDb::kForRead);
        if (entity.openStatus() != Kova::eOk)
            continue;
        if (auto* ref = KoDbBlockReference::cast(entity.object())) {
            // Asked before the close, because ref points into the open entity.
            const bool holds = blockRefContainsEntities(ref);
            entity.close();
            // Only a node is made here; its own entities wait for its first request. A block with
            // a line, a reference to an empty block and a reference to a block with a circle gives
            // two children: the line and one container.
            if (holds)
                addContainerNode(entityId);
        } else {
            entity.close();
            addEntityNode(entityId);
        }
    }
    // Set only after the loop. The returns above leave it false, so a block that could not be
    // opened is tried again at the next request.
    m_scanned = true;
}

bool OxaBldgModelViewNodeContainer::blockRefContainsEntities(const KoDbBlockReference* ref)
{
    if (!ref)
        return false;
    KoDbObjectPointer<KoDbBlockTableRecord> block(ref->blockTableRecord(), KoDb::kForRead);
    // Looks one level deep: a block that holds nothing but a reference to an empty block counts as
    // having entities, and its container then turns out to have no children. Erased entities do
    // not count.
    return block.openStatus() == Kova::eOk && !liveEntities(block).isEmpty();
}
