#include "Isolation/OxaIsolateObjectsUtils.h"

#include "App/OxaCoreApp.h"
#include "OxaAppXdata.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDatabaseData.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbEntity.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXrecord.h"
#include "db/entities/KoDbViewport.h"
#include "rx/KoRxDynamicLinker.h"

#include <memory>

namespace {

constexpr int kMarkSlot = 100;
constexpr short kEmptyMarkerValue = -1;

// The selection set the isolation commands started with; both words zero when none.
kods_name gSelectionSet = {0, 0};

struct ChainDeleter {
    void operator()(resbuf* rb) const { koutRelRb(rb); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

resbuf* emptyMarker()
{
    resbuf* rb = koutNewRb(70);
    if (rb)
        rb->resval.rint = kEmptyMarkerValue;
    return rb;
}

bool nodeObjectId(const resbuf* rb, KoDbObjectId& id)
{
    if (koutValueKind(rb->restype) != KoRbKind::kName)
        return false;
    return Oxa::enameToObjId(rb->resval.rlname, id) == Kova::eOk && !id.isNull();
}

// Whether the entity's layer is off or frozen; a layer that cannot be read hides nothing.
bool onHiddenLayer(const KoDbEntity* ent)
{
    KoDbObjectPointer<KoDbLayerTableRecord> layer(ent->layerId(), KoDb::kForRead);
    return layer.openStatus() == Kova::eOk && (layer->isOff() || layer->isFrozen());
}

// Sets the entity (open for read) invisible; a locked layer is unlocked for it and locked again.
bool hide(KoDbEntity* ent)
{
    Kova::ErrorStatus es = ent->upgradeOpen();
    if (es == Kova::eOk) {
        ent->setVisibility(KoDb::kInvisible, true);
        ent->downgradeOpen();
        return true;
    }
    if (es != Kova::eOnLockedLayer)
        return false;
    KoDbObjectPointer<KoDbLayerTableRecord> layer(ent->layerId(), KoDb::kForWrite);
    if (layer.openStatus() != Kova::eOk)
        return false;
    layer->setIsLocked(false);
    // Locked again however the hide ends, a reactor's throw included.
    struct Relock {
        KoDbLayerTableRecord* layer;
        ~Relock() { layer->setIsLocked(true); }
    } relock{layer.object()};
    bool hidden = false;
    if (ent->upgradeOpen() == Kova::eOk) {
        ent->setVisibility(KoDb::kInvisible, true);
        ent->downgradeOpen();
        hidden = true;
    }
    return hidden;
}

// Each entity of the current space's layout other than viewports, open for read.
template <class Visit>
void forEachLayoutEntity(KoDbDatabase* db, Visit visit)
{
    KoDbBlockTableRecord* space = Oxa::openCurrentSpaceBlock(KoDb::kForRead, db);
    if (!space)
        return;
    if (space->isLayout()) {
        KoDbBlockTableRecordIterator* raw = nullptr;
        if (space->newIterator(raw, true, true) == Kova::eOk) {
            std::unique_ptr<KoDbBlockTableRecordIterator> it(raw);
            for (; !it->done(); it->step(true, true)) {
                KoDbEntity* ent = nullptr;
                if (it->getEntity(ent, KoDb::kForRead) != Kova::eOk)
                    continue;
                if (!KoDbViewport::cast(ent))
                    visit(ent);
                ent->close();
            }
        }
    }
    space->close();
}

} // namespace

OxaIsolateObjectsDbDataNotifier::OxaIsolateObjectsDbDataNotifier(KoDbDatabase* db, bool hiding)
    : m_db(db), m_hiding(hiding)
{
    set(true);
}

OxaIsolateObjectsDbDataNotifier::~OxaIsolateObjectsDbDataNotifier() { set(false); }

void OxaIsolateObjectsDbDataNotifier::set(bool on)
{
    OxaBaseServices* base = OxaBaseServices::service();
    OxaDatabaseDataOxaBase* data = base && m_db ? base->getDatabaseData(m_db) : nullptr;
    if (data)
        (m_hiding ? data->m_hidingObjects : data->m_showingObjects) = on;
}

void OxaIsolateObjectsUtils::setPickFirstSet(const kods_name ss)
{
    gSelectionSet[0] = ss ? ss[0] : 0;
    gSelectionSet[1] = ss ? ss[1] : 0;
}

bool OxaIsolateObjectsUtils::getPickFirstSet(kods_name ss)
{
    if (ss) {
        ss[0] = gSelectionSet[0];
        ss[1] = gSelectionSet[1];
    }
    return gSelectionSet[0] != 0;
}

bool OxaIsolateObjectsUtils::refEditSessionActive(KoDbDatabase* db)
{
    KoApDocument* doc = db ? kodocManager()->document(db) : nullptr;
    if (!doc)
        return true;
    KoApLongTransactionManager* ltm = koapLongTransactionManagerPtr();
    return ltm && !ltm->currentLongTransactionFor(doc).isNull();
}

bool OxaIsolateObjectsUtils::allowIsolateObjectsCommands(KoDbDatabase* db) { return !refEditSessionActive(db); }

bool OxaIsolateObjectsUtils::hasHiddenObjectsInMemory(KoDbDatabase* db)
{
    static constexpr const wchar_t* kService = L"KoSelection";
    static constexpr const wchar_t* kFunction = L"koselGetHiddenObjectsCount";
    KoRxDynamicLinker* linker = korxDynamicLinker();
    if (!linker || !linker->isServiceRegistered(kService))
        return false;
    using CountFn = bool (*)(KoDbDatabase*, int&, int&);
    auto count = reinterpret_cast<CountFn>(linker->getSymbolAddress(kService, kFunction));
    if (!count)
        return false;
    int isolated = 0, hidden = 0;
    return count(db, isolated, hidden) && hidden > 0;
}

bool OxaIsolateObjectsUtils::hasHiddenObjectsInDb(KoDbDatabase* db)
{
    OxaObjectIdSet ids;
    getIsolatedObjects(db, ids);
    return !ids.empty();
}

bool OxaIsolateObjectsUtils::hasHiddenObjects(KoDbDatabase* db)
{
    return hasHiddenObjectsInMemory(db) || hasHiddenObjectsInDb(db);
}

Kova::ErrorStatus OxaIsolateObjectsUtils::getIsolateObjectsXRecordId(KoDbDatabase* db, KoDbObjectId& id)
{
    if (!db)
        return Kova::eNullObjectPointer;
    const KoDbObjectId dictId = Oxa::getRegularDictionaryId(kDictionaryName, false, db);
    if (dictId.isNull())
        return Kova::eNullObjectId;
    KoDbObjectPointer<KoDbDictionary> dict(dictId, KoDb::kForRead);
    if (dict.openStatus() != Kova::eOk)
        return dict.openStatus();
    return dict->getAt(kRecordName, id);
}

void OxaIsolateObjectsUtils::getIsolatedObjects(KoDbDatabase* db, OxaObjectIdSet& ids)
{
    KoDbObjectId recordId;
    if (getIsolateObjectsXRecordId(db, recordId) != Kova::eOk)
        return;
    KoDbObjectPointer<KoDbXrecord> record(recordId, KoDb::kForRead);
    if (record.openStatus() != Kova::eOk)
        return;
    resbuf* raw = nullptr;
    if (record->rbChain(&raw, db) != Kova::eOk)
        return;
    Chain chain(raw);
    resBufToObjectIds(chain.get(), ids);
}

bool OxaIsolateObjectsUtils::isEmptyMarker(const resbuf* chain)
{
    // The group code is checked too: a single pointer whose name happens to end in 0xFFFF is
    // a hidden object, not the marker.
    return chain && !chain->rbnext && chain->restype == 70 && chain->resval.rint == kEmptyMarkerValue;
}

resbuf* OxaIsolateObjectsUtils::objectIdsToResBuf(const OxaObjectIdSet& ids)
{
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (const KoDbObjectId& id : ids) {
        kods_name name = {0, 0};
        if (Oxa::objIdToEname(id, name) != Kova::eOk)
            continue;
        resbuf* rb = koutNewRb(340);
        if (!rb)
            break;
        rb->resval.rlname[0] = name[0];
        rb->resval.rlname[1] = name[1];
        (tail ? tail->rbnext : head) = rb;
        tail = rb;
    }
    return head;
}

bool OxaIsolateObjectsUtils::resBufContainsObjectIds(const resbuf* chain)
{
    if (!chain || isEmptyMarker(chain))
        return false;
    for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
        KoDbObjectId id;
        if (nodeObjectId(rb, id))
            return true;
    }
    return false;
}

void OxaIsolateObjectsUtils::resBufToObjectIds(const resbuf* chain, OxaObjectIdSet& ids)
{
    if (!chain || isEmptyMarker(chain))
        return;
    for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
        KoDbObjectId id;
        if (nodeObjectId(rb, id))
            ids.insert(id);
    }
}

void OxaIsolateObjectsUtils::addIsolatedObjectsToIsolateObjectsDictionary(KoDbDatabase* db, const OxaObjectIdSet& ids)
{
    if (ids.empty() || !db)
        return;
    const KoDbObjectId dictId = Oxa::getRegularDictionaryId(kDictionaryName, true, db);
    if (dictId.isNull())
        return;
    KoDbObjectPointer<KoDbDictionary> dict(dictId, KoDb::kForWrite);
    if (dict.openStatus() != Kova::eOk)
        return;
    KoDbObjectId recordId;
    const Kova::ErrorStatus found = dict->getAt(kRecordName, recordId);
    if (found == Kova::eKeyNotFound) {
        Chain chain(objectIdsToResBuf(ids));
        if (!chain)
            return;
        KoDbObjectPointer<KoDbXrecord> record(new KoDbXrecord);
        KoDbObjectId added;
        if (record->setFromRbChain(chain.get(), db) == Kova::eOk)
            dict->setAt(kRecordName, record, added);
        return;
    }
    if (found != Kova::eOk)
        return;
    KoDbObjectPointer<KoDbXrecord> record(recordId, KoDb::kForWrite);
    if (record.openStatus() != Kova::eOk)
        return;
    Chain fresh(objectIdsToResBuf(ids));
    resbuf* raw = nullptr;
    record->rbChain(&raw, db);
    Chain present(raw);
    if (present && resBufContainsObjectIds(present.get())) {
        // Earlier hidden objects stay recorded; the new ones follow them.
        resbuf* last = present.get();
        while (last->rbnext)
            last = last->rbnext;
        last->rbnext = fresh.release();
        record->setFromRbChain(present.get(), db);
    } else if (fresh) {
        record->setFromRbChain(fresh.get(), db);
    }
}

void OxaIsolateObjectsUtils::markIsolatedObjectsWithXData(KoDbDatabase* db, const OxaObjectIdSet& ids, bool mark)
{
    if (!db || ids.empty())
        return;
    OxaAppXdata xdata(kXdataApp, db, true);
    if (mark)
        xdata.setInt(kMarkSlot, 1);
    for (const KoDbObjectId& id : ids) {
        KoDbObject* obj = nullptr;
        // Hidden objects on locked layers are marked too.
        if (kodbOpenObjectOnLockedLayerForWrite(obj, id) != Kova::eOk)
            continue;
        xdata.setXdata(obj);
        obj->close();
    }
}

void OxaIsolateObjectsUtils::isolateObjects(KoDbDatabase* db, const OxaObjectIdSet& ids, bool hideSet)
{
    if (!db)
        return;
    OxaIsolateObjectsDbDataNotifier notifier(db, true);
    OxaObjectIdSet hidden;
    forEachLayoutEntity(db, [&](KoDbEntity* ent) {
        const bool member = ids.count(ent->objectId()) != 0;
        if (member != hideSet || ent->visibility() == KoDb::kInvisible || onHiddenLayer(ent))
            return;
        if (hide(ent))
            hidden.insert(ent->objectId());
    });
    addIsolatedObjectsToIsolateObjectsDictionary(db, hidden);
    markIsolatedObjectsWithXData(db, hidden, true);
}

void OxaIsolateObjectsUtils::isolateObjects(KoDbDatabase* db, const KoDbObjectIdArray& ids, bool hideSet)
{
    const OxaObjectIdSet set(ids.asArrayPtr(), ids.asArrayPtr() + ids.length());
    isolateObjects(db, set, hideSet);
}

void OxaIsolateObjectsUtils::unisolateObjects(KoDbDatabase* db)
{
    OxaIsolateObjectsDbDataNotifier notifier(db, false);
    auto nothingHidden = [] { Oxa::koutPrintf(GetOxaCoreAppName(), 23914); };
    KoDbObjectId recordId;
    const Kova::ErrorStatus es = getIsolateObjectsXRecordId(db, recordId);
    // A drawing never isolated has no dictionary either: nothing is hidden there as well.
    if (es == Kova::eKeyNotFound || es == Kova::eNullObjectId) {
        nothingHidden();
        return;
    }
    if (es != Kova::eOk)
        return;
    KoDbObjectPointer<KoDbXrecord> record(recordId, KoDb::kForRead);
    if (record.openStatus() != Kova::eOk)
        return;
    resbuf* raw = nullptr;
    record->rbChain(&raw, db);
    Chain chain(raw);
    if (!chain || !resBufContainsObjectIds(chain.get())) {
        nothingHidden();
        return;
    }
    if (record->upgradeOpen() != Kova::eOk) {
        nothingHidden();
        return;
    }
    OxaObjectIdSet ids;
    resBufToObjectIds(chain.get(), ids);
    chain.reset();
    Chain marker(emptyMarker());
    record->setFromRbChain(marker.get(), db);
    record.close();
    Oxa::modifyEntitiesVisibility(ids, true, false, false);
    markIsolatedObjectsWithXData(db, ids, false);
}

void OxaIsolateObjectsUtils::unisolateObjectsMarkedWithXData(KoDbDatabase* db)
{
    if (!db)
        return;
    OxaIsolateObjectsDbDataNotifier notifier(db, false);
    OxaObjectIdSet marked;
    forEachLayoutEntity(db, [&](KoDbEntity* ent) {
        if (ent->visibility() == KoDb::kVisible || onHiddenLayer(ent))
            return;
        OxaAppXdata xdata(kXdataApp, db, false);
        std::int32_t value = 0;
        if (xdata.getXdata(ent) == Kova::eOk && !xdata.isEmpty() && xdata.getInt(kMarkSlot, value) == Kova::eOk &&
            value == 1)
            marked.insert(ent->objectId());
    });
    Oxa::modifyEntitiesVisibility(marked, true, false, false);
    markIsolatedObjectsWithXData(db, marked, false);
}
