#include "Prompt/OxaUiNestedSSFilter.h"

#include "OxaBaseUtils.h"
#include "OxaEntityCollectorFilter.h"
#include "Prompt/OxaUiPrNestedEntitySet.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbEntity.h"
#include "db/KoDbLongTransaction.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbAttribute.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbUnderlayReference.h"
#include "ed/jig/KoEdView.h"

namespace {

// Releases a description list on every way out.
struct ListGuard {
    resbuf* list = nullptr;
    ~ListGuard() { koutRelRb(list); }
};

// The candidate's object and path as the set counts them.
bool describeCandidate(const OxaUiNestedSSFilter& filter, KoEdSelectionSetService& service, int index,
                       bool autoTopMost, bool refsAllowed, KoDbObjectId& object, KoDbObjectIdArray& path)
{
    ListGuard list;
    if (service.ssNameX(index, list.list) != Kova::eOk)
        return false;
    KoDbObjectId picked;
    KoDbObjectIdArray containers;
    OxaUiPrNestedEntitySet::extractEntAndBlockRefPath(list.list, picked, containers);
    filter.adjustSelection(autoTopMost, refsAllowed, picked, containers, object, path);
    return !object.isNull();
}

} // namespace

OxaUiNestedSSFilter::OxaUiNestedSSFilter(OxaUiPrNestedEntitySet& prompt) : m_prompt(prompt) {}

OxaUiNestedSSFilter::~OxaUiNestedSSFilter() = default;

bool OxaUiNestedSSFilter::existsInSelSet(const KoDbObjectId& id, const KoDbObjectIdArray& path) const
{
    for (const OxaIdAndBlockRefPathContainer::Entry& e : m_prompt.m_results)
        if (e.id == id && e.path == path)
            return true;
    return false;
}

void OxaUiNestedSSFilter::adjustSelection(bool autoTopMost, bool blockReferencesAllowed, const KoDbObjectId& object,
                                          const KoDbObjectIdArray& path, KoDbObjectId& objectOut,
                                          KoDbObjectIdArray& pathOut) const
{
    objectOut = object;
    pathOut = path;
    // An add-on container on the way stands for what lies inside it.
    for (int i = 0; i < path.length(); ++i) {
        KoRxClass* cls = path[i].objectClass();
        if (cls == KoDbBlockReference::desc() || (cls && cls->isDerivedFrom(KoDbUnderlayReference::desc())))
            continue;
        objectOut = path[i];
        pathOut.removeAll();
        for (int k = 0; k < i; ++k)
            pathOut.append(path[k]);
        break;
    }
    if (!autoTopMost || !blockReferencesAllowed)
        return;
    {
        KoDbObjectPointer<KoDbAttribute> attribute(objectOut, KoDb::kForRead);
        if (attribute.openStatus() == Kova::eOk) {
            const KoDbObjectId owner = attribute->ownerId();
            attribute.close();
            KoDbObjectPointer<KoDbBlockReference> ref(owner, KoDb::kForRead);
            if (ref.openStatus() == Kova::eOk && (pathOut.isEmpty() || pathOut.last() != owner))
                pathOut.append(owner);
        }
    }
    if (pathOut.isEmpty())
        return;
    const int k = OxaUiPrNestedEntitySet::indexOfTopMostNonXref(pathOut);
    if (k < 0)
        return;
    objectOut = pathOut[k];
    pathOut.setLogicalLength(k);
}

bool OxaUiNestedSSFilter::entIsKeeper(const KoDbObjectId& id, std::vector<OxaEntityCollectorData*>& data) const
{
    data.clear();
    KoDbObjectPointer<KoDbEntity> entity(id, KoDb::kForRead);
    if (entity.openStatus() != Kova::eOk)
        return true;
    for (OxaEntityCollectorFilter* f : m_prompt.m_collectors) {
        OxaEntityCollectorData* slot = nullptr;
        const bool keep = f->isKeeper(entity.object(), slot, &m_prompt);
        if (!keep) {
            delete slot;
            for (OxaEntityCollectorData* d : data)
                delete d;
            data.clear();
            return false;
        }
        if (slot)
            data.push_back(slot);
    }
    return true;
}

void OxaUiNestedSSFilter::ssgetAddFilter(int, KoEdSelectionSetService& service, const KoArray<KoDbObjectId>&,
                                         const KoArray<KoDbObjectId>& candidates)
{
    const bool lockedTest = m_prompt.filterLockedLayers();
    const bool classTest = !m_prompt.m_allowedClasses.isEmpty();
    const bool autoTopMost = m_prompt.autoSelectTopMostBlock();
    const bool refsAllowed = m_prompt.blockReferencesAllowed();
    KoDbObjectPointer<KoDbLongTransaction> transaction;
    if (m_prompt.filterEntitiesNotInWorkSet() && koapLongTransactionManagerPtr()) {
        const KoDbObjectId transId = koapLongTransactionManagerPtr()->currentLongTransactionFor(curDoc());
        if (!transId.isNull())
            transaction.open(transId, KoDb::kForRead);
    }
    const bool workSetTest = transaction.openStatus() == Kova::eOk;

    for (int i = 0; i < candidates.length(); ++i) {
        KoDbObjectId object;
        KoDbObjectIdArray path;
        if (!describeCandidate(*this, service, i, autoTopMost, refsAllowed, object, path))
            continue;
        // A candidate taken out runs no further test.
        if (existsInSelSet(object, path)) {
            service.remove(i);
            continue;
        }
        if (lockedTest || classTest) {
            KoDbObjectPointer<KoDbEntity> entity(object, KoDb::kForRead);
            if (entity.openStatus() == Kova::eOk &&
                ((lockedTest && Oxa::isOnLockedLayer(entity.object(), false)) ||
                 (classTest && !m_prompt.isCorrectClassType(entity->isA())))) {
                service.remove(i);
                continue;
            }
        }
        if (workSetTest && !transaction->workSetHas(path.isEmpty() ? object : path.first(), false)) {
            service.remove(i);
            continue;
        }
        std::vector<OxaEntityCollectorData*> data;
        if (!entIsKeeper(object, data)) {
            service.remove(i);
            continue;
        }
        if (m_userHighlight) {
            KoDbObjectIdArray full = path;
            full.append(object);
            service.highlight(i, KoDbFullSubentPath(full, KoDbSubentId()));
        }
        m_prompt.addResult(object, path, data, koedGetSelectionServiceVportId());
    }
}

void OxaUiNestedSSFilter::ssgetRemoveFilter(int, KoEdSelectionSetService& service, const KoArray<KoDbObjectId>&,
                                            const KoArray<KoDbObjectId>& toRemove, KoArray<int>&)
{
    const bool autoTopMost = m_prompt.autoSelectTopMostBlock();
    const bool refsAllowed = m_prompt.blockReferencesAllowed();
    for (int i = 0; i < toRemove.length(); ++i) {
        KoDbObjectId object;
        KoDbObjectIdArray path;
        if (!describeCandidate(*this, service, i, autoTopMost, refsAllowed, object, path))
            continue;
        const OxaIdAndBlockRefPathContainer& results = m_prompt.m_results;
        for (int r = 0; r < results.length(); ++r) {
            if (results.at(r).id == object && results.at(r).path == path) {
                m_prompt.removeResult(r);
                break;
            }
        }
    }
}
