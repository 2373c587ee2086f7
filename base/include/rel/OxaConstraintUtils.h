// The base library's side of the host's constraints on the product's objects: which parts
// (subentities) of an object may be picked for a constraint, the Fix constraints on them, and
// the constraint group of the model space.
#pragma once

#include "OxaBaseExport.h"
#include "assoc/KoDbAssoc2dConstraintGroup.h"
#include "ed/select/KoDbFullSubentPath.h"
#include "ge/KoArray.h"

class KoDbAssocPersSubentIdPE;
class KoDbDatabase;
class KoDbEntity;
class KoGeMatrix3d;
class KoGePlane;

class OXABASE_EXPORT OxaConstraintUtils {
public:
    // A rule answers whether a part of an entity may be picked for a constraint.
    typedef bool (*ValidSubentRule)(const KoDbEntity* entity, KoDbSubentId subent);

    // Rules are kept once each, in the order they were added.
    static void addRuleOfValidSubent(ValidSubentRule rule);
    static void removeRuleOfValidSubent(ValidSubentRule rule);
    // The rule that refuses every part (the picks then take whole objects only).
    static void addRuleOfValidSubentDisableAll();
    static void removeRuleOfValidSubentDisableAll();
    // Every rule accepts the part.
    static bool isValidSubent(const KoDbEntity* entity, KoDbSubentId subent);

    // Evaluation of the constraints on the product's objects is held while their own edits
    // run; a command's end lets it go again.
    static void suspendConstraintEvaluation();
    static void restoreConstraintEvaluation();
    static bool isConstraintEvaluationSuspended();

    // The constraint group of the model space on the plane (made when create and missing);
    // null when there is none.
    static KoDbObjectId getSpaceModelConstraintGroup(KoDbDatabase* db, bool create, const KoGePlane& plane);
    // A Fix constraint holds a part of the object (at the end of a path) in the model-space
    // XY group.
    static bool objectHasFixConstraint(const KoDbObjectId& id);
    static bool isSubentFixed(const KoDbFullSubentPath& path);
    // Adds a Fix constraint on the part in the model-space XY group of the object's drawing;
    // constraints and geometries get the new constraint and the geometry it holds.
    static Kova::ErrorStatus addFixConstraintOnSubent(const KoDbFullSubentPath& path,
                                                      KoArray<KoGeomConstraint*>& constraints,
                                                      KoArray<KoConstrainedGeometry*>& geometries);

    // The transform from the innermost object of a nesting path to the world: the block
    // transforms of the containers (all ids but the last), outermost first.
    static Kova::ErrorStatus getSubentGeometryXform(const KoDbObjectIdArray& ids, KoGeMatrix3d& xform);
    // The entity's extension for the parts it has, or null.
    static KoDbAssocPersSubentIdPE* getAssocPersSubentIdPE(const KoDbEntity* entity);
    // The part of the kind (an edge: 2) of the innermost entity of the path nearest to a world
    // point; eNotApplicable when it has none that may be picked.
    static Kova::ErrorStatus getClosestEdgeSubentity(const KoDbEntity* entity, const KoDbObjectIdArray& ids,
                                                     const KoGePoint3d& wcsPoint, KoDbSubentId& edge, int type);
    // The end of that edge nearest to a world point (the null part when neither may be picked).
    static Kova::ErrorStatus getClosetVertexSubentityId(const KoDbEntity* entity, KoDbObjectIdArray ids,
                                                        const KoGePoint3d& wcsPoint, const KoDbSubentId& edge,
                                                        KoDbSubentId& vertex);

    // Whether the constraint bar of a constraint on a product object is shown: not while
    // evaluation is held (the object's own edit moves it).
    static bool isOxaDbEntityConstrBarVisible(const KoGeomConstraint* constraint);
};
