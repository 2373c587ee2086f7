/*
 * Picks an object that may lie inside nested block references and settles which object the pick
 * stands for. pickEntity() must run first: it stores the container path, marker and transform of
 * the raw pick. takePick() then has calculateEntityToUse() replace a vertex or attribute by its
 * owner, choose a level and check the result, and on acceptance sets the object, its path and both
 * matrices. Paths run from the outermost container inwards.
 */
#include "Prompt/OxaUiPrNestedEntity.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseUtils.h"
#include "OxaDbEntity.h"
#include "OxaDbUtils.h"
#include "OxaGsMarkerInfoMap.h"
#include "Prompt/OxaUiPrInt.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbEntityChain.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbLongTransaction.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbAttribute.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbSequenceEnd.h"
#include "db/entities/KoDbVertex.h"
#include "db/entities/KoDbViewport.h"
#include "ed/select/KoEdSelection.h"

namespace {

constexpr unsigned int kMsgContainerLine = 11754;
constexpr unsigned int kMsgObjectLine = 11755;
constexpr unsigned int kMsgNotInList = 11772;
constexpr unsigned int kMsgChooseLevel = 11826;
constexpr unsigned int kMsgUnnamedBlock = 11872;

// An id that cannot be opened counts as neither.
bool isAttributeOrVertex(const KoDbObjectId& id)
{
    KoDbEntity* e = Oxa::openKoDbEntity(id, KoDb::kForRead);
    if (!e)
        return false;
    const bool yes = KoDbVertex::cast(e) || KoDbAttribute::cast(e);
    e->close();
    return yes;
}

// A picked vertex or attribute stands for its owner, found behind the sequence end that closes
// the owner's sub-entities.
void convertComplexSubEntityToMainEntity(const KoDbObjectId& picked, const KoDbObjectIdArray& path,
                                         KoDbObjectId& object, KoDbObjectIdArray& pathOut)
{
    // Set first, so that each early return leaves the pick and its path as they were.
    object = picked;
    pathOut = path;
    if (!isAttributeOrVertex(picked))
        return;
    kods_name current;
    if (kodbGetKodsName(current, picked) != Kova::eOk)
        return;
    // Stepping on from a vertex or attribute passes its siblings until the sequence end comes. The
    // guard bounds the walk.
    for (int guard = 0; guard < 100000; ++guard) {
        kods_name next;
        if (kodbEntNext(current, next) != KoRes::kNorm)
            return;
        current[0] = next[0];
        current[1] = next[1];
        KoDbObjectId id;
        if (Oxa::enameToObjId(next, id) != Kova::eOk)
            return;
        // The typed open fails for an entity of another class, which here just means that the walk
        // goes on.
        KoDbObjectPointer<KoDbSequenceEnd> end(id, KoDb::kForRead);
        if (end.openStatus() != Kova::eOk)
            continue;
        end.close();
        resbuf* data = kodbEntGet(next);
        for (const resbuf* rb = data; rb; rb = rb->rbnext) {
            // Group -2 of a sequence end names the entity that began the sequence, which is the
            // owner looked for.
            if (rb->restype == -2) {
                KoDbObjectId owner;
                if (Oxa::enameToObjId(rb->resval.rlname, owner) == Kova::eOk)
                    object = owner;
                break;
            }
        }
        koutRelRb(data);
        return;
    }
}

KoGeMatrix3d toMatrix(const kods_matrix m)
{
    KoGeMatrix3d out;
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j)
            out(i, j) = m[i][j];
    return out;
}

} // namespace

OxaUiPrNestedEntity::OxaUiPrNestedEntity(const wchar_t* message, const wchar_t* keywords)
    : OxaUiPrEntity(message, keywords)
{
}

OxaUiPrNestedEntity::~OxaUiPrNestedEntity() = default;

Kova::ErrorStatus OxaUiPrNestedEntity::setFilterEntitiesNotInWorkSet(bool on)
{
    m_filterNotInWorkSet = on;
    return Kova::eOk;
}

std::int64_t OxaUiPrNestedEntity::gsMarker() const
{
    // A custom marker takes precedence over the host's automatic one when the map has an entry for
    // it.
    KoGsMarker custom = 0;
    if (OxaGsMarkerInfoMap::customGsMarkerForAutomaticGsMarker(kodbHostApplicationServices()->workingDatabase(),
                                                                m_objectId, m_gsMarker, custom))
        return custom;
    return m_gsMarker;
}

int OxaUiPrNestedEntity::entityLocation() const
{
    // 0 is an object outside any reference, 1 one nested in the working database, 2 one nested
    // whose own database is another, as with an external reference.
    if (m_blockRefPath.isEmpty())
        return 0;
    return m_objectId.database() == kodbHostApplicationServices()->workingDatabase() ? 1 : 2;
}

bool OxaUiPrNestedEntity::blockReferencesAllowed() const
{
    return m_allowedClasses.allowsClassOf(KoDbBlockReference::desc());
}

void OxaUiPrNestedEntity::convertContainerStackToBlockRefPathArray(const resbuf* containers, KoDbObjectIdArray& path)
{
    path.removeAll();
    for (const resbuf* rb = containers; rb && rb->restype == KoRt::kEName; rb = rb->rbnext) {
        KoDbObjectId id;
        Oxa::enameToObjId(rb->resval.rlname, id);
        path.append(id);
    }
    if (path.isEmpty())
        return;
    // The host lists the innermost container first. Containers C, B, A, with C holding the object,
    // become the path A, B, C, so first() is the outermost.
    path.reverse();
    if (!m_allowTransspatial)
        return;
    // The typed open succeeds only if the outermost entry is a viewport. It is then moved out of
    // the path, which goes on holding containers within the space seen through it.
    KoDbObjectPointer<KoDbViewport> viewport(path.first(), KoDb::kForRead);
    if (viewport.openStatus() == Kova::eOk) {
        m_vpPickedThrough = path.first();
        path.removeFirst();
    }
}

Kova::ErrorStatus OxaUiPrNestedEntity::promptToPickBlockReferenceOrKeepEnt(const KoDbObjectId& picked,
                                                                        const KoDbObjectIdArray& path,
                                                                        KoDbObjectId& object,
                                                                        KoDbObjectIdArray& pathOut) const
{
    const OxaRmCString refName = Oxa::classTypeToDisplayName(KoDbBlockReference::desc());
    const int n = path.length();
    // Every container takes the number of its place in the path, so that the number chosen
    // names the level listed.
    for (int i = 0; i < n; ++i) {
        // A container that gives no name still gets its line, with the text for an unnamed block,
        // so the numbering has no gaps.
        std::wstring name;
        KoDbObjectPointer<KoDbBlockReference> ref(path[i], KoDb::kForRead);
        if (ref.openStatus() == Kova::eOk) {
            KoDbObjectPointer<KoDbBlockTableRecord> block(ref->blockTableRecord(), KoDb::kForRead);
            if (block.openStatus() == Kova::eOk)
                block->getName(name);
        }
        const OxaRmCString shown = name.empty() ? OxaRmCString(GetOxaCoreAppName(), kMsgUnnamedBlock)
                                                : OxaRmCString(name.c_str());
        Oxa::koutPrintf(GetOxaCoreAppName(), kMsgContainerLine, i + 1, refName.GetString(), shown.GetString());
    }
    KoDbEntity* entity = nullptr;
    if (Kova::ErrorStatus es = kodbOpenKoDbEntity(entity, picked, KoDb::kForRead))
        return es;
    Oxa::koutPrintf(GetOxaCoreAppName(), kMsgObjectLine, n + 1,
                    Oxa::classTypeToDisplayName(entity->isA()).GetString());
    const bool addOn = OxaDbEntity::cast(entity) != nullptr;
    entity->close();

    // For the path A, B (n = 2) the list reads 1 for A, 2 for B and 3 for the object. The default
    // is 3 for an OxaDbEntity, otherwise 2, the innermost container. kPositive has no upper limit,
    // so a reply of 4 gets past the prompt and is refused below.
    OxaUiPrIntDef level(OxaRmCString(GetOxaCoreAppName(), kMsgChooseLevel).GetString(), nullptr,
                        OxaUiPrInt::kPositive, addOn ? n + 1 : n);
    if (level.go() != OxaUiPr::eOk)
        return Kova::eChoiceRefused;
    const int v = level.value();
    if (v == n + 1) {
        object = picked;
        pathOut = path;
        return Kova::eOk;
    }
    if (v >= 1 && v <= n) {
        object = path[v - 1];
        // The path of a chosen container holds just the levels above it: with A, B and a reply of
        // 2, the object is B and its path is A; a reply of 1 gives A with an empty path.
        pathOut.removeAll();
        for (int i = 0; i < v - 1; ++i)
            pathOut.append(path[i]);
        return Kova::eOk;
    }
    Oxa::koutPrintf(GetOxaCoreAppName(), kMsgNotInList);
    return Kova::eChoiceRefused;
}

Kova::ErrorStatus OxaUiPrNestedEntity::calculateEntityToUse(const KoDbObjectId& picked, const KoDbObjectIdArray& path,
                                                            KoDbObjectId& object, KoDbObjectIdArray& pathOut) const
{
    if (picked.isNull())
        return Kova::eInvalidInput;
    KoDbObjectId converted;
    KoDbObjectIdArray convertedPath;
    convertComplexSubEntityToMainEntity(picked, path, converted, convertedPath);
    // The host lists a picked attribute's reference as its container: as the object now, the
    // reference is not its own container.
    if (converted != picked && !convertedPath.isEmpty() && convertedPath.last() == converted)
        convertedPath.removeLast();
    // The order decides: a pick outside any container needs no choice, asking for the level comes
    // before taking the outermost reference, and otherwise the nested object is kept with its full
    // path.
    if (convertedPath.isEmpty()) {
        object = converted;
        pathOut.removeAll();
    } else if (m_promptForSpecific) {
        if (promptToPickBlockReferenceOrKeepEnt(converted, convertedPath, object, pathOut) != Kova::eOk)
            return Kova::eChoiceRefused;
    } else if (blockReferencesAllowed()) {
        // The outermost container has nothing above it, hence the empty path.
        object = convertedPath.first();
        pathOut.removeAll();
        return Kova::eOk;
    } else {
        object = converted;
        pathOut = convertedPath;
    }
    KoDbEntity* entity = nullptr;
    if (Kova::ErrorStatus es = kodbOpenKoDbEntity(entity, object, KoDb::kForRead))
        return es;
    const bool right = correctClass(entity, true);
    entity->close();
    if (!right)
        return Kova::eWrongObjectType;
    KoApLongTransactionManager* manager = koapLongTransactionManagerPtr();
    if (manager && m_filterNotInWorkSet) {
        // For a nested object the work set is searched for the outermost container, not for the
        // object itself. Without a current long transaction the test is passed over.
        const KoDbObjectId transId = manager->currentLongTransactionFor(curDoc());
        KoDbObjectPointer<KoDbLongTransaction> transaction(transId, KoDb::kForRead);
        if (!transId.isNull() && transaction.openStatus() == Kova::eOk &&
            !transaction->workSetHas(pathOut.isEmpty() ? object : pathOut.first(), false))
            return Kova::eNotApplicable;
    }
    return Kova::eOk;
}

int OxaUiPrNestedEntity::pickEntity(const wchar_t* prompt, kods_name ename, kods_point point)
{
    // Cleared before the call, so that a failed pick or one outside any block leaves no path or
    // viewport from an earlier pick.
    m_blockRefPath.removeAll();
    m_containerPath.removeAll();
    m_vpPickedThrough = KoDbObjectId();
    kods_matrix xform = {};
    resbuf* containers = nullptr;
    const int rc = koedNEntSelPEx(prompt, ename, point, 0, xform, &containers, m_allowTransspatial ? 1 : 0,
                                  &m_gsMarker);
    if (rc == KoRes::kNorm) {
        m_pickXform = toMatrix(xform);
        if (containers)
            convertContainerStackToBlockRefPathArray(containers, m_containerPath);
    }
    // The path holds converted ids rather than pointers into the list, so the list can be released
    // here, whatever the result.
    koutRelRb(containers);
    return rc;
}

OxaUiPrEntity::PickVerdict OxaUiPrNestedEntity::takePick(const kods_name ename, const kods_point point)
{
    KoDbObjectId picked;
    Oxa::enameToObjId(ename, picked);
    KoDbObjectId object;
    KoDbObjectIdArray path;
    const Kova::ErrorStatus es = calculateEntityToUse(picked, m_containerPath, object, path);
    // A wrong class lets the user pick again; a refused level, an object that cannot be opened or
    // one outside the work set ends as a failed pick.
    if (es == Kova::eWrongObjectType)
        return kPickAgain;
    if (es != Kova::eOk)
        return kPickFailed;
    // The layer tested is that of the object settled on, which may be a container or an owner
    // instead of the entity picked.
    if (m_filterLockedLayers) {
        KoDbEntity* entity = Oxa::openKoDbEntity(object, KoDb::kForRead);
        const bool locked = entity && Oxa::isOnLockedLayer(entity, true);
        if (entity)
            entity->close();
        if (locked)
            return kPickAgain;
    }
    // No test follows that could refuse the pick, so the members change together from here on.
    m_pickPoint.set(point[0], point[1], point[2]);
    m_blockRefPath = path;
    // The host's transform belongs to the object picked; a level above it has the transform of
    // its own path.
    m_modelToWorld = m_pickXform;
    // If the pick inside A, B was settled as B, the path is A and the matrix is that of A alone.
    // An object with an empty path keeps the identity.
    if (object != picked || !(path == m_containerPath)) {
        m_modelToWorld = KoGeMatrix3d::kIdentity;
        if (!path.isEmpty())
            Oxa::modelToWorldTransform(path, m_modelToWorld);
    }
    m_worldToModel = m_modelToWorld.inverse();
    m_objectId = object;
    return kPickTaken;
}

Kova::ErrorStatus OxaUiPrNestedEntity::ssgetRolloverFilter(const KoDbFullSubentPath& subEntityPath,
                                                           KoDbFullSubentPath& highlightPath)
{
    const KoDbObjectIdArray& ids = subEntityPath.objectIds();
    // With no ids there is nothing to highlight, and highlightPath stays as the caller passed it.
    if (ids.isEmpty())
        return Kova::eOk;
    highlightPath = subEntityPath;
    // The last id is the entity under the cursor. Dropping a vertex or attribute moves the
    // highlight to what the path holds above it, while the base still receives the full path as
    // its input.
    if (isAttributeOrVertex(ids.last()))
        highlightPath.objectIds().removeLast();
    return OxaUiPrEntity::ssgetRolloverFilter(subEntityPath, highlightPath);
}
