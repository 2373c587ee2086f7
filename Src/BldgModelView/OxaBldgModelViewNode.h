// The nodes of a building model view tree: one per object of a drawing; a container (a block
// reference or a block definition) lists the entities inside it as its children when they are
// first asked for.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "db/KoDbObjectId.h"
#include "ge/KoArray.h"

#include <map>

class KoDbBlockReference;
class KoRxClass;
class OxaBldgModelViewNodeData;
class OxaBldgModelViewTree;

class OXACORE_EXPORT OxaBldgModelViewNode {
public:
    OxaBldgModelViewNode() = default;
    // Records the object's class when the object opens.
    OxaBldgModelViewNode(OxaBldgModelViewNode* parent, const KoDbObjectId& id);
    virtual ~OxaBldgModelViewNode();
    OxaBldgModelViewNode(const OxaBldgModelViewNode&) = delete;
    OxaBldgModelViewNode& operator=(const OxaBldgModelViewNode&) = delete;

    OxaBldgModelViewNode* parent() const { return m_parent; }
    void setParent(OxaBldgModelViewNode* parent) { m_parent = parent; }
    KoDbObjectId id() const { return m_id; }
    // The open status, the class left as it was when the object does not open.
    Kova::ErrorStatus setId(const KoDbObjectId& id);
    // Null while the object has not opened.
    KoRxClass* classType() const { return m_class; }
    OxaBldgModelViewTree* controllingTree() const { return m_tree; }
    void setControllingTree(OxaBldgModelViewTree* tree) { m_tree = tree; }

    // The node owns its data: data stored again under a class replaces (and deletes) the old.
    void setData(KoRxClass* cls, OxaBldgModelViewNodeData* data);
    OxaBldgModelViewNodeData* data(KoRxClass* cls) const;

private:
    OxaBldgModelViewNode* m_parent = nullptr;
    KoRxClass* m_class = nullptr;
    std::map<KoRxClass*, OxaBldgModelViewNodeData*>* m_data = nullptr;
    KoDbObjectId m_id;
    OxaBldgModelViewTree* m_tree = nullptr;
};

class OXACORE_EXPORT OxaBldgModelViewNodeContainer : public OxaBldgModelViewNode {
public:
    OxaBldgModelViewNodeContainer() = default;
    OxaBldgModelViewNodeContainer(OxaBldgModelViewNode* parent, const KoDbObjectId& id);
    ~OxaBldgModelViewNodeContainer() override;

    bool hasEntities();
    const KoArray<OxaBldgModelViewNode*>& entityVector();

    OxaBldgModelViewNode* addEntityNode(const KoDbObjectId& id);
    OxaBldgModelViewNodeContainer* addContainerNode(const KoDbObjectId& id);
    // Lists the block's entities once; a block reference to an empty block is left out.
    void scanForEntities();
    static bool blockRefContainsEntities(const KoDbBlockReference* ref);

private:
    // Gives a new child the tree and the tree's data.
    void adopt(OxaBldgModelViewNode* node);

    bool m_scanned = false;
    KoArray<OxaBldgModelViewNode*> m_children;
};

class OXACORE_EXPORT OxaBldgModelViewNodeEntity : public OxaBldgModelViewNode {
public:
    OxaBldgModelViewNodeEntity() = default;
    OxaBldgModelViewNodeEntity(OxaBldgModelViewNode* parent, const KoDbObjectId& id)
        : OxaBldgModelViewNode(parent, id)
    {
    }
};
