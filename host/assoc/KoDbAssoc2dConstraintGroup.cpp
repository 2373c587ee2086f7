/*
 * Holds the geometries and constraints of a work plane as a list of numbered nodes, and finds or
 * makes the group for a plane in a space. Constraints name their geometries by node id, not by
 * pointer, so the links can be saved and read back. adopt numbers both new nodes and nodes read
 * from a filer. Constraints share geometry nodes, and deleteConstraint drops those that its
 * constraint was the last to hold. dwgOutFields and dwgInFields must keep the same field order.
 */
#include "assoc/KoDbAssoc2dConstraintGroup.h"

#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"

#include <algorithm>

KORX_DEFINE_CREATABLE(KoDbAssoc2dConstraintGroup, KoDbObject, L"KODBASSOC2DCONSTRAINTGROUP", nullptr)

namespace {

// Compared on reading, where any other number is refused.
constexpr std::int16_t kGroupVersion = 1;
// Tags written before each node; dwgInFields picks the fields to read by them, so they must stay
// as saved.
constexpr std::int8_t kGeometryNode = 1;
constexpr std::int8_t kConstraintNode = 2;
// The key of the groups' dictionary in a space's extension dictionary.
constexpr const wchar_t* kGroupsKey = L"KOVA_CONSTRAINT_GROUPS";

} // namespace

KoDbAssoc2dConstraintGroup::KoDbAssoc2dConstraintGroup() = default;
KoDbAssoc2dConstraintGroup::KoDbAssoc2dConstraintGroup(const KoGePlane& plane) : m_plane(plane) {}
KoDbAssoc2dConstraintGroup::~KoDbAssoc2dConstraintGroup() = default;

// How many geometries a constraint of this type takes: 1, 2 or 3, and 0 for a type out of range,
// which addGeometricalConstraint refuses.
int KoDbAssoc2dConstraintGroup::geometryCount(KoGeomConstraint::GeomConstraintType type)
{
    switch (type) {
    case KoGeomConstraint::kHorizontal:
    case KoGeomConstraint::kVertical:
    case KoGeomConstraint::kFix:
    case KoGeomConstraint::kRadiusDim:
    case KoGeomConstraint::kDiameterDim:
        return 1;
    case KoGeomConstraint::kSymmetric:
        return 3;
    default:
        return type >= 0 && type < KoGeomConstraint::kTypeCount ? 2 : 0;
    }
}

// Takes ownership and returns a plain pointer that stays good until the node is erased: the list
// holds pointers, so growing it does not move the nodes. An id of 0 asks for the next free one.
KoGraphNode* KoDbAssoc2dConstraintGroup::adopt(std::unique_ptr<KoGraphNode> node, unsigned int id)
{
    node->m_id = id ? id : m_nextId;
    node->m_group = this;
    // Keeps the next id above those in use: reading id 7 into an empty group makes it 8, and
    // reading 3 afterwards leaves it at 8.
    m_nextId = std::max(m_nextId, node->m_id + 1);
    m_nodes.push_back(std::move(node));
    return m_nodes.back().get();
}

KoConstrainedGeometry* KoDbAssoc2dConstraintGroup::findConstrainedGeometry(const KoDbFullSubentPath& path) const
{
    assertReadEnabled();
    for (const auto& n : m_nodes)
        if (auto* g = dynamic_cast<KoConstrainedGeometry*>(n.get()); g && g->subentPath() == path)
            return g;
    return nullptr;
}

// Returns the node already there for an equal path, so constraints on the same geometry share one
// id. Write access is checked only when a node must be made. An empty path gives null.
KoConstrainedGeometry* KoDbAssoc2dConstraintGroup::addConstrainedGeometry(const KoDbFullSubentPath& path)
{
    if (path.objectIds().isEmpty())
        return nullptr;
    if (KoConstrainedGeometry* g = findConstrainedGeometry(path))
        return g;
    assertWriteEnabled();
    return static_cast<KoConstrainedGeometry*>(adopt(std::make_unique<KoConstrainedGeometry>(path)));
}

Kova::ErrorStatus KoDbAssoc2dConstraintGroup::addGeometricalConstraint(KoGeomConstraint::GeomConstraintType type,
                                                                       const KoArray<KoDbFullSubentPath>& paths,
                                                                       KoGeomConstraint** added, double value)
{
    if (added)
        *added = nullptr;
    if (geometryCount(type) == 0 || paths.length() != geometryCount(type))
        return Kova::eInvalidInput;
    // All paths are checked before the first node is added, so a refused call leaves no geometry
    // behind and addConstrainedGeometry cannot return null below.
    for (const KoDbFullSubentPath& p : paths)
        if (p.objectIds().isEmpty())
            return Kova::eInvalidInput;
    assertWriteEnabled();
    std::vector<unsigned int> geometries;
    for (const KoDbFullSubentPath& p : paths)
        geometries.push_back(addConstrainedGeometry(p)->nodeId());
    auto* c = static_cast<KoGeomConstraint*>(adopt(std::make_unique<KoGeomConstraint>(type, geometries, value)));
    if (added)
        *added = c;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbAssoc2dConstraintGroup::deleteConstraint(KoGeomConstraint* constraint)
{
    // Only addresses are compared, so null or a constraint of another group matches nothing and
    // gives eInvalidInput.
    auto it = std::find_if(m_nodes.begin(), m_nodes.end(),
                           [constraint](const auto& n) { return constraint && n.get() == constraint; });
    if (it == m_nodes.end())
        return Kova::eInvalidInput;
    assertWriteEnabled();
    // Copied first, because erasing the node destroys the constraint and its id list.
    std::vector<unsigned int> held = constraint->geometryNodeIds();
    m_nodes.erase(it);
    // Geometries that no constraint holds any more leave the group.
    for (unsigned int g : held) {
        // With constraint A on nodes 1 and 2 and B on 2 and 3, deleting A removes node 1 and keeps
        // node 2. An id listed twice finds nothing to remove the second time.
        bool stillHeld = false;
        for (const auto& n : m_nodes)
            if (auto* c = dynamic_cast<KoGeomConstraint*>(n.get()))
                stillHeld = stillHeld || std::count(c->geometryNodeIds().begin(), c->geometryNodeIds().end(), g);
        if (!stillHeld)
            m_nodes.erase(std::remove_if(m_nodes.begin(), m_nodes.end(),
                                         [g](const auto& n) { return n->nodeId() == g; }),
                          m_nodes.end());
    }
    return Kova::eOk;
}

KoGraphNode* KoDbAssoc2dConstraintGroup::getGroupNodePtr(unsigned int nodeId) const
{
    assertReadEnabled();
    for (const auto& n : m_nodes)
        if (n->nodeId() == nodeId)
            return n.get();
    return nullptr;
}

void KoDbAssoc2dConstraintGroup::getConstraints(std::vector<KoGeomConstraint*>& out) const
{
    assertReadEnabled();
    for (const auto& n : m_nodes)
        if (auto* c = dynamic_cast<KoGeomConstraint*>(n.get()))
            out.push_back(c);
}

// Matches id against the last object of each geometry's path; earlier ids in the path do not
// count. Results are appended, so out keeps what it held.
void KoDbAssoc2dConstraintGroup::getConstraintsOn(const KoDbObjectId& id, std::vector<KoGeomConstraint*>& out) const
{
    std::vector<KoGeomConstraint*> all;
    getConstraints(all);
    for (KoGeomConstraint* c : all)
        for (unsigned int g : c->geometryNodeIds()) {
            auto* geom = dynamic_cast<KoConstrainedGeometry*>(getGroupNodePtr(g));
            if (geom && !geom->subentPath().objectIds().isEmpty() && geom->subentPath().objectIds().last() == id) {
                out.push_back(c);
                // One match is enough: a constraint with two geometries on this object is listed
                // once.
                break;
            }
        }
}

// Destroys the nodes, so pointers handed out before must not be used again. Ids restart at 1
// because adopt takes 0 as no id given.
void KoDbAssoc2dConstraintGroup::clear()
{
    m_nodes.clear();
    m_nextId = 1;
}

Kova::ErrorStatus KoDbAssoc2dConstraintGroup::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
        return es;
    f->writeInt16(kGroupVersion);
    KoGePoint3d origin;
    KoGeVector3d u, v;
    m_plane.getCoordSystem(origin, u, v);
    f->writePoint3d(origin);
    f->writeVector3d(u);
    f->writeVector3d(v);
    f->writeUInt32(static_cast<std::uint32_t>(m_nodes.size()));
    for (const auto& n : m_nodes) {
        if (auto* g = dynamic_cast<const KoConstrainedGeometry*>(n.get())) {
            f->writeInt8(kGeometryNode);
            f->writeUInt32(g->nodeId());
            const KoDbFullSubentPath& p = g->subentPath();
            f->writeUInt32(static_cast<std::uint32_t>(p.objectIds().length()));
            for (const KoDbObjectId& id : p.objectIds())
                f->writeSoftPointerId(id);
            f->writeInt16(static_cast<std::int16_t>(p.subentId().type()));
            f->writeInt64(p.subentId().index());
        } else if (auto* c = dynamic_cast<const KoGeomConstraint*>(n.get())) {
            f->writeInt8(kConstraintNode);
            f->writeUInt32(c->nodeId());
            f->writeInt16(static_cast<std::int16_t>(c->constraintType()));
            f->writeDouble(c->value());
            f->writeUInt32(static_cast<std::uint32_t>(c->geometryNodeIds().size()));
            for (unsigned int g : c->geometryNodeIds())
                f->writeUInt32(g);
        }
    }
    return f->filerStatus();
}

Kova::ErrorStatus KoDbAssoc2dConstraintGroup::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f))
        return es;
    clear();
    std::int16_t version = 0;
    f->readInt16(&version);
    if (version != kGroupVersion)
        return Kova::eDwgObjectImproperlyRead;
    KoGePoint3d origin;
    KoGeVector3d u, v;
    f->readPoint3d(&origin);
    f->readVector3d(&u);
    f->readVector3d(&v);
    std::uint32_t count = 0;
    if (Kova::ErrorStatus es = f->readCount(&count))
        return es;
    // Stops at the first filer error instead of running through the full count; the last line
    // returns that status.
    for (std::uint32_t i = 0; i < count && f->filerStatus() == Kova::eOk; ++i) {
        std::int8_t kind = 0;
        std::uint32_t id = 0;
        f->readInt8(&kind);
        f->readUInt32(&id);
        // adopt would number such a node itself, and constraints find their geometries by the
        // saved id.
        if (id == 0)
            return Kova::eDwgObjectImproperlyRead;
        if (kind == kGeometryNode) {
            std::uint32_t n = 0;
            if (Kova::ErrorStatus es = f->readCount(&n, 0x10000))
                return es;
            KoDbObjectIdArray ids;
            for (std::uint32_t k = 0; k < n; ++k) {
                KoDbObjectId oid;
                f->readSoftPointerId(&oid);
                ids.append(oid);
            }
            std::int16_t type = 0;
            std::int64_t index = 0;
            f->readInt16(&type);
            f->readInt64(&index);
            if (type < KoDb::kNullSubentType || type > KoDb::kAxisSubentType)
                return Kova::eDwgObjectImproperlyRead;
            adopt(std::make_unique<KoConstrainedGeometry>(
                      KoDbFullSubentPath(ids, KoDbSubentId(static_cast<KoDb::SubentType>(type), index))),
                  id);
        } else if (kind == kConstraintNode) {
            std::int16_t type = 0;
            double value = 0;
            std::uint32_t n = 0;
            f->readInt16(&type);
            f->readDouble(&value);
            if (Kova::ErrorStatus es = f->readCount(&n, 16))
                return es;
            std::vector<unsigned int> geometries(n);
            for (unsigned int& g : geometries)
                f->readUInt32(&g);
            if (type < 0 || type >= KoGeomConstraint::kTypeCount)
                return Kova::eDwgObjectImproperlyRead;
            adopt(std::make_unique<KoGeomConstraint>(static_cast<KoGeomConstraint::GeomConstraintType>(type),
                                                     geometries, value),
                  id);
        } else {
            return Kova::eDwgObjectImproperlyRead;
        }
    }
    // Set last, so an early return above leaves the former plane in place.
    m_plane.set(origin, u, v);
    return f->filerStatus();
}

// Goes from the space to its extension dictionary, then to the groups' dictionary, then to a group
// coplanar with the given plane. With create false, nothing is written and a missing step gives
// eKeyNotFound; with create true, missing steps are made on the way.
Kova::ErrorStatus kodbGetConstraintGroup(KoDbDatabase* db, const KoDbObjectId& spaceId, const KoGePlane& plane,
                                         bool create, KoDbObjectId& groupId)
{
    groupId = KoDbObjectId::kNull;
    if (!db || spaceId.isNull())
        return Kova::eNullObjectId;
    KoDbObjectPointer<KoDbObject> space(spaceId, KoDb::kForRead);
    if (Kova::ErrorStatus es = space.openStatus())
        return es;
    KoDbObjectId extId = space->extensionDictionary();
    if (extId.isNull()) {
        if (!create)
            return Kova::eKeyNotFound;
        // The space is open for read until here, so a plain lookup needs no write access to it.
        if (Kova::ErrorStatus es = space->upgradeOpen())
            return es;
        if (Kova::ErrorStatus es = space->createExtensionDictionary())
            return es;
        extId = space->extensionDictionary();
    }
    space.close();

    KoDbObjectPointer<KoDbDictionary> ext(extId, KoDb::kForRead);
    if (Kova::ErrorStatus es = ext.openStatus())
        return es;
    KoDbObjectId groupsId;
    if (ext->getAt(kGroupsKey, groupsId) != Kova::eOk) {
        if (!create)
            return Kova::eKeyNotFound;
        if (Kova::ErrorStatus es = ext->upgradeOpen())
            return es;
        auto* groups = new KoDbDictionary();
        // If setAt fails, the new dictionary is still ours to delete; once it is stored, it is
        // closed instead, and opened again below by its id.
        if (Kova::ErrorStatus es = ext->setAt(kGroupsKey, groups, groupsId)) {
            delete groups;
            return es;
        }
        groups->close();
    }
    ext.close();

    KoDbObjectPointer<KoDbDictionary> groups(groupsId, KoDb::kForRead);
    if (Kova::ErrorStatus es = groups.openStatus())
        return es;
    KoDbDictionaryIterator* it = groups->newIterator();
    for (; it && !it->done(); it->next()) {
        // Entries that do not open as a group are skipped. Coplanar is enough: planes that differ
        // only in origin or axes within the same plane share a group.
        KoDbObjectPointer<KoDbAssoc2dConstraintGroup> g(it->objectId(), KoDb::kForRead);
        if (g.openStatus() == Kova::eOk && g->getWorkPlane().isCoplanarTo(plane)) {
            groupId = it->objectId();
            break;
        }
    }
    delete it;
    if (!groupId.isNull())
        return Kova::eOk;
    if (!create)
        return Kova::eKeyNotFound;
    if (Kova::ErrorStatus es = groups->upgradeOpen())
        return es;
    auto* group = new KoDbAssoc2dConstraintGroup(plane);
    // Keys only need to be unique: the plane is in the group itself.
    std::wstring key;
    // The empty key forces a first pass. With *G0 and *G1 taken, n goes on to 2 and the key
    // becomes *G2.
    for (int n = 0; key.empty() || groups->has(key.c_str()); ++n)
        key = L"*G" + std::to_wstring(n);
    if (Kova::ErrorStatus es = groups->setAt(key.c_str(), group, groupId)) {
        delete group;
        return es;
    }
    group->close();
    return Kova::eOk;
}
