#include "Utils/OxauCloning.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseEventReactor.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDatabaseData.h"
#include "OxaDbUtils.h"
#include "OxaDbObject.h"
#include "OxaRegistryInfo.h"
#include "Utils/OxaDocLockWrite.h"
#include "Utils/OxaReferenceFiler.h"
#include "Utils/OxauCommon.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbMaterial.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXref.h"

#include <memory>

namespace {

constexpr unsigned int kMsgInsertFailed = 11719;
constexpr unsigned int kMsgTemporaryDrawingFailed = 11720;
// The base library's status of an insert refused by the style managers.
constexpr Kova::ErrorStatus kStyleInsertFailed = Kova::eInsertFailed;
constexpr Kova::ErrorStatus kLockRefused = Kova::eLockViolation;

void stopAlert(unsigned int number, Kova::ErrorStatus es)
{
    Oxa::stopAlertBox(OxaRmCString(Oxau::resModule(), number).GetString());
    Oxa::rxErrorAlert(es);
}

} // namespace

OxaDefaultDisplayCloningScope::OxaDefaultDisplayCloningScope(OxaBaseEventReactor* reactor, bool on)
    : m_reactor(reactor)
{
    if (m_reactor) {
        m_previous = m_reactor->defaultDisplayCloning();
        m_reactor->setDefaultDisplayCloning(on);
    }
}

OxaDefaultDisplayCloningScope::~OxaDefaultDisplayCloningScope()
{
    if (m_reactor)
        m_reactor->setDefaultDisplayCloning(m_previous);
}

OxaImportExportInfoScope::OxaImportExportInfoScope(OxaBaseEventReactor* reactor) : m_reactor(reactor)
{
    if (m_reactor)
        m_reactor->resetImportExportInfo();
}

OxaImportExportInfoScope::~OxaImportExportInfoScope()
{
    if (m_reactor)
        m_reactor->resetImportExportInfo();
}

OxaStyleManagerCloningScope::OxaStyleManagerCloningScope(OxaDatabaseDataOxaBase* data) : m_data(data)
{
    if (m_data)
        m_data->setStyleManagerCloningActive(true);
}

OxaStyleManagerCloningScope::~OxaStyleManagerCloningScope()
{
    if (m_data)
        m_data->setStyleManagerCloningActive(false);
}

namespace Oxau {

Kova::ErrorStatus writeTemporaryCopy(KoDbDatabase* source, const KoDbObjectIdArray& entities,
                                     OxaBaseEventReactor* reactor, bool displayCloning,
                                     std::unique_ptr<KoDbDatabase>& temporary)
{
    // A reference's drawing is written under its records' own names, and gets its forwarding
    // names back however the write ends, a throw included.
    class OriginalXrefSymbolsScope {
    public:
        explicit OriginalXrefSymbolsScope(KoDbDatabase* db) : m_db(db)
        {
            if (m_db)
                m_db->restoreOriginalXrefSymbols();
        }
        ~OriginalXrefSymbolsScope()
        {
            if (m_db)
                m_db->restoreForwardingXrefSymbols();
        }
        OriginalXrefSymbolsScope(const OriginalXrefSymbolsScope&) = delete;
        OriginalXrefSymbolsScope& operator=(const OriginalXrefSymbolsScope&) = delete;

    private:
        KoDbDatabase* m_db;
    };
    const OriginalXrefSymbolsScope names(kodbOriginalXrefFullPathFor(source).empty() ? nullptr : source);
    OxaDefaultDisplayCloningScope cloning(reactor, displayCloning);
    KoDbDatabase* written = nullptr;
    const Kova::ErrorStatus es = source->wblock(written, entities, KoGePoint3d::kOrigin);
    temporary.reset(written);
    return es;
}

bool userAllowsObjectOverwriting()
{
    OxaCoreApp* app = OxaCoreApp::getApp();
    OxaRegistryInfo* user = app ? app->userRegistryInfo() : nullptr;
    return !user || user->getRegistryBool(L"Preferences", L"AllowKoDbObjectOverwriting", true);
}

namespace {

// Clones each non-empty group into its owner, every group even after a failure; the first
// failure is the result, so that one refused group is not reported as success by the next.
Kova::ErrorStatus cloneGroups(KoDbDatabase* from, const OxaDependentsByOwner& groups)
{
    Kova::ErrorStatus first = Kova::eOk;
    for (const auto& [owner, ids] : groups) {
        if (ids.isNull() || ids->isEmpty())
            continue;
        KoDbIdMapping map;
        const Kova::ErrorStatus es = from->wblockCloneObjects(*ids, owner, map, KoDb::kDrcReplace, false);
        if (first == Kova::eOk)
            first = es;
    }
    return first;
}

} // namespace

Kova::ErrorStatus cloneDependents(KoDbDatabase* source, KoDbDatabase* destination, const KoDbObjectIdArray& objects)
{
    OxaDependentsByOwner dependents;
    if (Kova::ErrorStatus es = collectDependentKoDbObjects(destination, objects, dependents))
        return es;
    return cloneGroups(source, dependents);
}

Kova::ErrorStatus stageDependents(KoDbDatabase* source, KoDbDatabase* staging, const KoDbObjectIdArray& objects,
                                  OxaStagedDependents& staged)
{
    staged = OxaStagedDependents();
    if (!source || !staging)
        return Kova::eInvalidInput;
    OxaDependentsByOwner found;
    if (Kova::ErrorStatus es = collectDependentKoDbObjects(source, objects, found))
        return es;
    const KoDbObjectId sourceBlocks = source->blockTableId();
    for (const auto& [owner, ids] : found) {
        if (ids.isNull() || ids->isEmpty())
            continue;
        const bool blocks = owner == sourceBlocks;
        const KoDbObjectId into = blocks ? staging->blockTableId()
                                         : Oxa::namedDictionaryId(staging, KoDbMaterial::dictionaryKey(), true);
        if (into.isNull())
            return Kova::eNullObjectId;
        // What the staging drawing holds already was copied from this source under this lock.
        KoDbIdMapping map;
        if (Kova::ErrorStatus es = source->wblockCloneObjects(*ids, into, map, KoDb::kDrcIgnore, false))
            return es;
        KoDbObjectIdArray& list = blocks ? staged.blocks : staged.materials;
        for (const KoDbObjectId& id : *ids) {
            KoDbIdPair pair(id, KoDbObjectId(), false);
            if (map.compute(pair) && !pair.value().isNull() && !list.contains(pair.value()))
                list.append(pair.value());
        }
    }
    return Kova::eOk;
}

Kova::ErrorStatus replaceStagedDependents(KoDbDatabase* staging, KoDbDatabase* destination,
                                          const OxaStagedDependents& staged)
{
    if (!staging || !destination)
        return Kova::eInvalidInput;
    OxaDependentsByOwner groups;
    auto add = [&](KoDbObjectId owner, const KoDbObjectIdArray& ids) {
        if (!ids.isEmpty() && !owner.isNull())
            groups[owner].reset(new KoDbObjectIdArray(ids));
    };
    add(destination->blockTableId(), staged.blocks);
    // The insert brought the materials' dictionary along when the destination had none.
    add(destination->materialDictionaryId(), staged.materials);
    return cloneGroups(staging, groups);
}

Kova::ErrorStatus collectHardPointers(const KoDbObjectId& id, KoDbObjectIdArray& ids)
{
    KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForRead);
    if (obj.openStatus() != Kova::eOk)
        return obj.openStatus();
    OxaReferenceFiler filer;
    const Kova::ErrorStatus es = obj->dwgOut(&filer);
    if (es == Kova::eOk)
        ids = filer.hardPointerIds();
    return es;
}

Kova::ErrorStatus collectHardPointersRecursive(const KoDbObjectId& id, KoDbIdMapping& seen)
{
    if (id.isNull() || id.isErased())
        return Kova::eInvalidInput;
    KoDbIdPair pair(id, KoDbObjectId(), false);
    if (seen.compute(pair))
        return Kova::eOk;
    seen.assign(KoDbIdPair(id, KoDbObjectId(), false, false, true));
    KoDbObjectIdArray direct;
    collectHardPointers(id, direct);
    for (const KoDbObjectId& next : direct)
        collectHardPointersRecursive(next, seen);
    return Kova::eOk;
}

Kova::ErrorStatus collectOxaDbObjectHardPointersRecursive(const KoDbObjectId& id, KoDbObjectIdArray& ids)
{
    {
        KoDbObjectPointer<OxaDbObject> obj(id, KoDb::kForRead);
        if (obj.openStatus() != Kova::eOk)
            return obj.openStatus();
    }
    KoDbObjectIdArray direct;
    collectHardPointers(id, direct);
    KoDbIdMapping seen;
    for (const KoDbObjectId& next : direct)
        collectHardPointersRecursive(next, seen);
    for (const auto& [key, pair] : seen.pairs())
        if (!key.isNull() && !key.isErased())
            ids.append(key);
    return Kova::eOk;
}

Kova::ErrorStatus collectDependentKoDbObjects(KoDbDatabase* destination, const KoDbObjectIdArray& objects,
                                              OxaDependentsByOwner& dependents)
{
    if (!destination)
        return Kova::eInvalidInput;
    const KoDbObjectId blockTable = destination->blockTableId();
    const KoDbObjectId materials = destination->materialDictionaryId();
    KoDbObjectIdArray seen;
    for (const KoDbObjectId& object : objects) {
        KoDbObjectIdArray reached;
        collectOxaDbObjectHardPointersRecursive(object, reached);
        for (const KoDbObjectId& dep : reached) {
            if (seen.contains(dep))
                continue;
            seen.append(dep);
            KoDbObjectPointer<KoDbObject> obj(dep, KoDb::kForRead);
            if (obj.openStatus() != Kova::eOk)
                continue;
            KoDbObjectId key;
            if (KoDbBlockTableRecord::cast(obj.object()))
                key = blockTable;
            else if (KoDbMaterial::cast(obj.object()))
                key = materials;
            if (key.isNull())
                continue;
            OxaRefPtr<KoDbObjectIdArray>& list = dependents[key];
            if (list.isNull())
                list.reset(new KoDbObjectIdArray);
            if (!list->contains(dep))
                list->append(dep);
        }
    }
    return Kova::eOk;
}

Kova::ErrorStatus divideCloneSet(const KoDbObjectIdArray& ids, KoDbObjectIdArray& nonEntities,
                                 KoDbObjectIdArray& entities)
{
    Kova::ErrorStatus es = Kova::eOk;
    for (const KoDbObjectId& id : ids) {
        KoDbObject* obj = nullptr;
        es = kodbOpenObject(obj, id, KoDb::kForRead);
        if (es != Kova::eOk)
            continue;
        (KoDbEntity::cast(obj) ? entities : nonEntities).append(id);
        es = obj->close();
    }
    return es;
}

Kova::ErrorStatus doEnhancedClone(KoDbDatabase* source, const KoDbObjectIdArray& objects, KoRxClass* objectClass,
                                  int kind, KoDbDatabase* destination, bool allowOverwriting, bool displayCloning,
                                  bool importing)
{
    if (!source || !destination)
        return Kova::eExplodeBeforeTransform; // no drawing
    OxaDocLockWrite sourceLock(source);
    if (sourceLock.lock(true) != Kova::eOk)
        return kLockRefused;

    KoDbObjectIdArray nonEntities, entities;
    divideCloneSet(objects, nonEntities, entities);
    OxaBaseServices* base = OxaBaseServices::service();
    OxaBaseEventReactor* reactor = base ? base->eventReactor() : nullptr;
    const OxaImportExportInfoScope importExport(reactor);
    if (reactor)
        reactor->addImportExportInfo(nonEntities, objectClass, kind, importing);

    std::unique_ptr<KoDbDatabase> temporary;
    std::unique_ptr<OxaDocLockWrite> destinationLock;
    Kova::ErrorStatus es = writeTemporaryCopy(source, entities, reactor, displayCloning, temporary);
    if (es != Kova::eOk)
        stopAlert(kMsgTemporaryDrawingFailed, es);
    if (es == Kova::eOk) {
        destinationLock = std::make_unique<OxaDocLockWrite>(destination);
        if (destinationLock->lock(true) != Kova::eOk)
            es = kLockRefused;
    }
    if (es == Kova::eOk) {
        {
            OxaStyleManagerCloningScope cloning(base ? base->getDatabaseData(destination) : nullptr);
            es = destination->insert(KoGeMatrix3d(), temporary.get(), false);
        }
        if (es == kStyleInsertFailed)
            Oxa::warnOfEMRFailure(es);
        else if (es != Kova::eOk)
            stopAlert(kMsgInsertFailed, es);
    }
    if (es == Kova::eOk && kind == 1 && allowOverwriting && userAllowsObjectOverwriting())
        es = cloneDependents(source, destination, nonEntities);
    // Released before its owner lets go, so that a lock reactor's throw can pass on.
    if (destinationLock)
        destinationLock->unlockAndRestoreCurrent();
    return es;
}

} // namespace Oxau
