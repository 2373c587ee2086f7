// Geometric and dimensional constraints of one plane of a space: a group object in the drawing
// whose nodes are the constrained geometries (parts of entities, by their subentity paths) and
// the constraints that bind them. Nodes are numbered within the group and keep their numbers.
#pragma once

#include "db/KoDbObject.h"
#include "ed/select/KoDbFullSubentPath.h"
#include "ge/KoArray.h"
#include "ge/KoGePlane.h"

#include <memory>
#include <vector>

class KoDbAssoc2dConstraintGroup;

class KoGraphNode {
public:
    virtual ~KoGraphNode() = default;
    unsigned int nodeId() const { return m_id; }
    KoDbAssoc2dConstraintGroup* owningGroup() const { return m_group; }

protected:
    KoGraphNode() = default;

private:
    friend class KoDbAssoc2dConstraintGroup;
    unsigned int m_id = 0;
    KoDbAssoc2dConstraintGroup* m_group = nullptr;
};

// A part of an entity that constraints hold.
class KoConstrainedGeometry : public KoGraphNode {
public:
    explicit KoConstrainedGeometry(const KoDbFullSubentPath& path) : m_path(path) {}
    const KoDbFullSubentPath& subentPath() const { return m_path; }

private:
    KoDbFullSubentPath m_path;
};

class KoGeomConstraint : public KoGraphNode {
public:
    // The kinds, numbered as the constraint selection callback reports them.
    enum GeomConstraintType {
        kCoincident = 0,
        kCollinear,
        kConcentric,
        kFix,
        kParallel,
        kPerpendicular,
        kHorizontal,
        kVertical,
        kTangent,
        kSmooth,
        kSymmetric,
        kEqual,
        // Dimensional constraints carry a value.
        kLinearDim,
        kHorizontalDim,
        kVerticalDim,
        kAlignedDim,
        kAngularDim,
        kRadiusDim,
        kDiameterDim,
        kTypeCount
    };

    KoGeomConstraint(GeomConstraintType type, const std::vector<unsigned int>& geometries, double value = 0.0)
        : m_type(type), m_geometries(geometries), m_value(value)
    {
    }
    GeomConstraintType constraintType() const { return m_type; }
    bool isDimensional() const { return m_type >= kLinearDim; }
    double value() const { return m_value; }
    // Node ids of the constrained geometries, in the order they were picked.
    const std::vector<unsigned int>& geometryNodeIds() const { return m_geometries; }

private:
    GeomConstraintType m_type;
    std::vector<unsigned int> m_geometries;
    double m_value;
};

class KoDbAssoc2dConstraintGroup : public KoDbObject {
public:
    KORX_DECLARE(KoDbAssoc2dConstraintGroup);
    KoDbAssoc2dConstraintGroup();
    explicit KoDbAssoc2dConstraintGroup(const KoGePlane& plane);
    ~KoDbAssoc2dConstraintGroup() override;

    const KoGePlane& getWorkPlane() const { return m_plane; }

    // The geometry node of a path, made when the group has none yet (needs write). Null for an
    // empty path.
    KoConstrainedGeometry* addConstrainedGeometry(const KoDbFullSubentPath& path);
    KoConstrainedGeometry* findConstrainedGeometry(const KoDbFullSubentPath& path) const;
    // A constraint on the geometries of the paths (needs write): eInvalidInput when a path is
    // empty or the count does not suit the kind. The new constraint in `added`.
    Kova::ErrorStatus addGeometricalConstraint(KoGeomConstraint::GeomConstraintType type,
                                               const KoArray<KoDbFullSubentPath>& paths,
                                               KoGeomConstraint** added = nullptr, double value = 0.0);
    // Deletes the constraint (needs write); geometries no other constraint holds go with it.
    Kova::ErrorStatus deleteConstraint(KoGeomConstraint* constraint);
    // The node of that id, or null.
    KoGraphNode* getGroupNodePtr(unsigned int nodeId) const;

    void getConstraints(std::vector<KoGeomConstraint*>& out) const;
    // The constraints that hold a geometry of the object (at the end of a path).
    void getConstraintsOn(const KoDbObjectId& id, std::vector<KoGeomConstraint*>& out) const;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

    // How many geometries a constraint of the kind holds.
    static int geometryCount(KoGeomConstraint::GeomConstraintType type);

private:
    KoGraphNode* adopt(std::unique_ptr<KoGraphNode> node, unsigned int id = 0);
    void clear();

    KoGePlane m_plane;
    unsigned int m_nextId = 1;
    std::vector<std::unique_ptr<KoGraphNode>> m_nodes;
};

// The constraint group of a space's plane: found under the space's extension dictionary and,
// with create, made there when missing. eKeyNotFound when missing and not made.
Kova::ErrorStatus kodbGetConstraintGroup(KoDbDatabase* db, const KoDbObjectId& spaceId, const KoGePlane& plane,
                                         bool create, KoDbObjectId& groupId);
