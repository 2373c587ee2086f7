/*
 * Keeps one process-wide record of the running constraint command and answers from it whether a
 * part may be picked or displayed. The static methods reach the single instance through ctx(), so
 * reactors, the point monitor and the rules all see the same state. Switching selecting on hooks
 * selectableRule into the base library, whose questions then run through the registered selectable
 * rules, with the verdicts remembered per object and part. Picks collect in order, and the first
 * two decide whether a temporary Fix is added; its node ids are kept so that
 * clearTemporaryConstraint can delete it from the drawing.
 */
#include "Constraint/OxaConstraintAddingContext.h"

#include "OxaConstraintUtils.h"
#include "OxaDbEntity.h"
#include "OxaQAFlags.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"

namespace {

// On unless QA switches it off: the temporary Fix belongs to every constraint command.
OxaQAFlagsFactory s_QAFlagsAddTempFixConstraintOnFirstSubent(
    L"AddTempFixConstraintOnFirstSubent", L"Adding Temporary Fix Constraint On First selected Subent.", nullptr,
    true, true);

OxaConstraintAddingContext* ctx()
{
    return OxaConstraintAddingContext::instance();
}

// Makes registration idempotent: a rule added twice is still asked once per question, and an id
// added twice is deleted once.
template <class T> void addOnce(KoArray<T>& list, const T& value)
{
    if (!list.contains(value))
        list.append(value);
}

// Keys the cache by object id rather than by pointer, so an entry still matches when the same
// object is opened again at another address.
std::uint64_t objectKey(const KoDbEntity* entity)
{
    return entity ? static_cast<std::uint64_t>(entity->objectId().asOldId()) : 0;
}

// An entity without a valid id has no key of its own to cache under, so the public tests and both
// cache methods turn it away first.
bool hasValidId(const KoDbEntity* entity)
{
    return entity && entity->objectId().isValid();
}

// The base library asks this rule about every part of the product's objects.
bool selectableRule(const KoDbEntity* entity, KoDbSubentId subent)
{
    return OxaConstraintAddingContext::isSubentSelectable(entity, subent);
}

// The class is read from the id, so no object has to be opened; an id without a class counts as
// not ours.
bool isProductObject(const KoDbObjectId& id)
{
    KoRxClass* cls = id.objectClass();
    return cls && cls->isDerivedFrom(OxaDbEntity::desc());
}

} // namespace

OxaConstraintAddingContext::OxaConstraintAddingContext()
{
    m_selectableRules.setGrowLength(8);
    m_displayRules.setGrowLength(8);
    m_selected.setGrowLength(8);
    m_temporary.setGrowLength(8);
    m_cache.reserve(100);
    // Must not go through init(): that calls instance(), whose static object is still being
    // constructed here, and re-entering its initialization is undefined behaviour.
    doInit();
}

OxaConstraintAddingContext::~OxaConstraintAddingContext() = default;

OxaConstraintAddingContext* OxaConstraintAddingContext::instance()
{
    // Built at first use, so a rule registered during another module's static initialization
    // already finds a constructed context.
    static OxaConstraintAddingContext context;
    return &context;
}

void OxaConstraintAddingContext::init()
{
    ctx()->doInit();
}

void OxaConstraintAddingContext::doInit()
{
    m_tabCount = 0;
    m_selectingMode = kSelectingNone;
    m_commandType = kCommandTypeNotSet;
    m_selecting = false;
    m_selectingPoint = KoGePoint3d::kOrigin;
    m_geomType = kGeomNotSet;
    m_dimType = kDimNotSet;
    m_selected.removeAll();
    // This just forgets the node ids; the constraints themselves stay in the drawing. To delete
    // them, call clearTemporaryConstraint before the state is reset.
    m_temporary.removeAll();
}

// Call this before the adding-type setters, since a type set earlier is lost. None (0) then means
// that a command is known but has no type yet, while doInit leaves NotSet (-1).
void OxaConstraintAddingContext::setConstraintCommandType(EConstraintCommandType type)
{
    ctx()->m_commandType = type;
    ctx()->m_geomType = kGeomNone;
    ctx()->m_dimType = kDimNone;
}

OxaConstraintAddingContext::EConstraintCommandType OxaConstraintAddingContext::getConstraintCommandType()
{
    return ctx()->m_commandType;
}

// Leaves the dimension type alone, so after a change of kind within one command both types can
// hold a value; the command type tells which one counts.
void OxaConstraintAddingContext::setGeomConstraintAddingType(GeomConstraintAddingType type)
{
    ctx()->m_geomType = type;
}

OxaConstraintAddingContext::GeomConstraintAddingType OxaConstraintAddingContext::getGeomConstraintAddingType()
{
    return ctx()->m_geomType;
}

void OxaConstraintAddingContext::setDimConstraintAddingType(DimConstraintAddingType type)
{
    ctx()->m_dimType = type;
}

OxaConstraintAddingContext::DimConstraintAddingType OxaConstraintAddingContext::getDimConstraintAddingType()
{
    return ctx()->m_dimType;
}

void OxaConstraintAddingContext::setSelectingPointWhileAddingConstraint(const KoGePoint3d& point)
{
    ctx()->m_selectingPoint = point;
}

KoGePoint3d OxaConstraintAddingContext::getSelectingPointWhileAddingConstraint()
{
    return ctx()->m_selectingPoint;
}

void OxaConstraintAddingContext::setSubentSelectingMode(ESubentSelectingMode mode)
{
    ctx()->m_selectingMode = mode;
}

OxaConstraintAddingContext::ESubentSelectingMode OxaConstraintAddingContext::getSubentSelectingMode()
{
    return ctx()->m_selectingMode;
}

void OxaConstraintAddingContext::setIsSelectingSubentityForAddingConstraint(bool on)
{
    ctx()->m_selecting = on;
    if (on) {
        addCallBackFuncToCheckSubentIsSelectable();
    } else {
        // With the mode back at none, the monitor's test for vertex mode fails and it falls back
        // to edges.
        ctx()->m_selectingMode = kSelectingNone;
        removeCallBackFuncToCheckSubentIsSelectable();
    }
    // Rules receive the context and may answer by its state, so verdicts from before the switch
    // can't be reused after it.
    resetSubentSelectableCache();
}

bool OxaConstraintAddingContext::isSelectingSubentityForAddingConstraint()
{
    return ctx()->m_selecting;
}

void OxaConstraintAddingContext::addCallBackFuncToCheckSubentIsSelectable()
{
    // Removing first keeps a single registration however often selecting is switched on, without
    // relying on the library to notice duplicates.
    OxaConstraintUtils::removeRuleOfValidSubent(&selectableRule);
    OxaConstraintUtils::addRuleOfValidSubent(&selectableRule);
}

void OxaConstraintAddingContext::removeCallBackFuncToCheckSubentIsSelectable()
{
    OxaConstraintUtils::removeRuleOfValidSubent(&selectableRule);
}

void OxaConstraintAddingContext::resetSubEntityTabMode()
{
    setSubEntityTabMode(0);
}

void OxaConstraintAddingContext::increaseSubEntityTabMode()
{
    setSubEntityTabMode(ctx()->m_tabCount + 1);
}

// The reset and the increase both come through here, so no change of the count can leave verdicts
// behind that a rule based on the old count.
void OxaConstraintAddingContext::setSubEntityTabMode(int count)
{
    ctx()->m_tabCount = count;
    resetSubentSelectableCache();
}

// The stored count grows without wrapping, and each reader folds it to its own number of
// alternatives: a count of 5 gives 2 for n = 3 and 1 for n = 2. The test for 0 also keeps the
// modulo from dividing by zero.
int OxaConstraintAddingContext::getSubEntityTabMode(int n)
{
    return n == 0 ? ctx()->m_tabCount : ctx()->m_tabCount % n;
}

// Order and duplicates are kept, because positions 0 and 1 stand for the first and second pick.
void OxaConstraintAddingContext::addSelectedSubent(const KoDbFullSubentPath& path)
{
    ctx()->m_selected.append(path);
}

void OxaConstraintAddingContext::clearSelectedSubents()
{
    ctx()->m_selected.removeAll();
}

bool OxaConstraintAddingContext::getAllSelectedSubents(KoArray<KoDbFullSubentPath>& paths)
{
    if (ctx()->m_selected.isEmpty())
        return false;
    paths.append(ctx()->m_selected);
    return true;
}

// When the pick names no part, path is overwritten all the same and the result is false, so
// callers must go by the result and not by the path. The second pick is handled alike.
bool OxaConstraintAddingContext::getFirstSelectedSubent(KoDbFullSubentPath& path)
{
    if (ctx()->m_selected.isEmpty())
        return false;
    path = ctx()->m_selected[0];
    return path.subentId() != kNullSubentId;
}

bool OxaConstraintAddingContext::getSecondSelectedSubent(KoDbFullSubentPath& path)
{
    if (ctx()->m_selected.length() < 2)
        return false;
    path = ctx()->m_selected[1];
    return path.subentId() != kNullSubentId;
}

void OxaConstraintAddingContext::addTemporaryConstraint(unsigned int id)
{
    addOnce(ctx()->m_temporary, id);
}

void OxaConstraintAddingContext::removeTemporaryConstraint(unsigned int id)
{
    ctx()->m_temporary.remove(id);
}

int OxaConstraintAddingContext::countOfTemporaryConstraints()
{
    return ctx()->m_temporary.length();
}

unsigned int OxaConstraintAddingContext::getTemporaryConstraint(int i)
{
    const KoArray<unsigned int>& t = ctx()->m_temporary;
    return i >= 0 && i < t.length() ? t[i] : 0;
}

// Looks the constraints up again by node id in the group they were added to, which has to be open
// for write to delete from.
void OxaConstraintAddingContext::clearTemporaryConstraint()
{
    KoArray<unsigned int>& t = ctx()->m_temporary;
    if (t.isEmpty())
        return;
    KoDbHostApplicationServices* services = kodbHostApplicationServices();
    KoDbDatabase* db = services ? services->workingDatabase() : nullptr;
    KoDbObjectId groupId = OxaConstraintUtils::getSpaceModelConstraintGroup(db, false, KoGePlane::kXYPlane);
    KoDbObjectPointer<KoDbAssoc2dConstraintGroup> group(groupId, KoDb::kForWrite);
    // The ids stay listed when the group can't be opened, so a later call can try again.
    if (group.openStatus() != Kova::eOk)
        return;
    while (!t.isEmpty()) {
        KoGraphNode* node = group->getGroupNodePtr(t.last());
        // The id leaves the list whether or not its node is still a geometric constraint;
        // otherwise a node that has since gone would keep the loop running forever.
        t.removeLast();
        if (auto* constraint = dynamic_cast<KoGeomConstraint*>(node))
            group->deleteConstraint(constraint);
    }
}

// Adds the Fix only when both picks name a part, lie on two different product objects and nothing
// relevant is fixed yet. Each unmet condition ends it silently, so callers may simply try after a
// pick.
void OxaConstraintAddingContext::addTempFixConstraintOnFirstSubent()
{
    if (!OxaQAFlagsFactory::isSet(L"AddTempFixConstraintOnFirstSubent"))
        return;
    KoDbFullSubentPath first, second;
    if (!getFirstSelectedSubent(first) || !getSecondSelectedSubent(second))
        return;
    // The last id of a path is the object that owns the part; the ids before it are the containers
    // it is nested in.
    const KoDbObjectId firstId = first.objectIds().last(), secondId = second.objectIds().last();
    if (firstId == secondId || !isProductObject(firstId) || !isProductObject(secondId))
        return;
    // Holding the first part while the second is already held would leave neither side free to
    // move to meet the new constraint.
    if (OxaConstraintUtils::objectHasFixConstraint(firstId) || OxaConstraintUtils::objectHasFixConstraint(secondId) ||
        OxaConstraintUtils::isSubentFixed(second))
        return;
    KoArray<KoGeomConstraint*> constraints;
    KoArray<KoConstrainedGeometry*> geometries;
    if (OxaConstraintUtils::addFixConstraintOnSubent(first, constraints, geometries) != Kova::eOk)
        return;
    // Node ids are recorded instead of the pointers, since the deletion happens later and fetches
    // the nodes afresh from the group.
    for (KoGeomConstraint* c : constraints)
        if (c)
            addTemporaryConstraint(c->nodeId());
}

// Verdicts already cached stand until the next cache reset, so a rule added in the middle of a
// selection first counts for parts not asked about yet.
void OxaConstraintAddingContext::addRuleOfSelectableOnSubent(SubentRule rule)
{
    addOnce(ctx()->m_selectableRules, rule);
}

void OxaConstraintAddingContext::removeRuleOfSelectableOnSubent(SubentRule rule)
{
    ctx()->m_selectableRules.remove(rule);
}

void OxaConstraintAddingContext::addRuleOfDisplaySubent(SubentRule rule)
{
    addOnce(ctx()->m_displayRules, rule);
}

void OxaConstraintAddingContext::removeRuleOfDisplaySubent(SubentRule rule)
{
    ctx()->m_displayRules.remove(rule);
}

// Asks the cache first, then the rules in order up to the first refusal. With three rules of which
// the second refuses, the third isn't called and false is cached; with no rules the part is
// accepted.
bool OxaConstraintAddingContext::isSubentSelectable(const KoDbEntity* entity, KoDbSubentId subent)
{
    if (!hasValidId(entity))
        return false;
    bool answer = true;
    if (getSubentSelectableInCache(entity, subent, answer))
        return answer;
    // A copy: a rule may add or remove rules.
    for (SubentRule rule : KoArray<SubentRule>(ctx()->m_selectableRules))
        if (!rule(entity, subent, ctx())) {
            answer = false;
            break;
        }
    cacheSubentSelectable(entity, subent, answer);
    return answer;
}

// Works like the selectable test but without a cache, so a change in the display rules shows at
// the next draw.
bool OxaConstraintAddingContext::isDisplaySubentForSubent(const KoDbEntity* entity, KoDbSubentId subent)
{
    if (!hasValidId(entity))
        return false;
    for (SubentRule rule : KoArray<SubentRule>(ctx()->m_displayRules))
        if (!rule(entity, subent, ctx()))
            return false;
    return true;
}

// Puts the type in the top byte and the index below it: type value 2 with index 5 gives
// 0x0200000000000005. Keys stay distinct as long as the index fits in the lower 56 bits.
std::uint64_t OxaConstraintAddingContext::cacheKey(KoDbSubentId subent)
{
    return (static_cast<std::uint64_t>(subent.type()) << 56) ^ static_cast<std::uint64_t>(subent.index());
}

void OxaConstraintAddingContext::resetSubentSelectableCache()
{
    ctx()->m_cache.clear();
}

void OxaConstraintAddingContext::cacheSubentSelectable(const KoDbEntity* entity, KoDbSubentId subent,
                                                       bool selectable)
{
    if (!hasValidId(entity))
        return;
    ctx()->m_cache[objectKey(entity)][cacheKey(subent)] = selectable;
}

// The result says whether there is an entry, and selectable carries the verdict. On a miss
// selectable is left untouched, which lets isSubentSelectable keep its starting value of true.
bool OxaConstraintAddingContext::getSubentSelectableInCache(const KoDbEntity* entity, KoDbSubentId subent,
                                                            bool& selectable)
{
    if (!hasValidId(entity))
        return false;
    auto& cache = ctx()->m_cache;
    auto obj = cache.find(objectKey(entity));
    if (obj == cache.end())
        return false;
    auto sub = obj->second.find(cacheKey(subent));
    if (sub == obj->second.end())
        return false;
    selectable = sub->second;
    return true;
}
