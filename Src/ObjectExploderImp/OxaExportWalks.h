// Walks the exporter makes over a drawing's tables and blocks: the ids first, so that records and
// entities can be changed, added or erased while they are visited.
#pragma once

#include "App/OxaAnchorReactor.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "App/OxaVisualStyleReactor.h"
#include "KoStatus.h"
#include "OxaNotificationMgr.h"
#include "OxaObjRelGraph.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbObjectPointer.h"

#include <exception>
#include <memory>
#include <unordered_set>
#include <vector>

namespace OxaExportWalks {

// The live records of a table; 3 when the table or its iterator cannot be had.
template <class Table, class Iterator>
Kova::ErrorStatus records(KoDbObjectId tableId, KoDbObjectIdArray& ids)
{
    KoDbObjectPointer<Table> table(tableId, KoDb::kForRead);
    if (table.openStatus() != Kova::eOk)
        return Kova::eInvalidInput;
    Iterator* raw = nullptr;
    if (table->newIterator(raw, true, true) != Kova::eOk)
        return Kova::eInvalidInput;
    std::unique_ptr<Iterator> it(raw);
    for (; !it->done(); it->step(true, true)) {
        KoDbObjectId id;
        if (it->getRecordId(id) == Kova::eOk)
            ids.append(id);
    }
    return Kova::eOk;
}

inline Kova::ErrorStatus blocks(const KoDbDatabase* db, KoDbObjectIdArray& ids)
{
    return db ? records<KoDbBlockTable, KoDbBlockTableIterator>(db->blockTableId(), ids) : Kova::eInvalidInput;
}

// The blocks owning an entity that may carry extended data or an extension dictionary, in table
// order, found from what the host records without reading the others: walks over them pass the
// other blocks by. The table is read only when there is such an entity at all.
inline KoDbObjectIdArray blocksWithExtras(const KoDbDatabase* db)
{
    KoDbObjectIdArray holding;
    std::unordered_set<KoDbObjectId> owners;
    if (db)
        db->kohostForEachObjectWithExtras([&](KoDbObject* o) {
            if (const KoDbEntity* e = KoDbEntity::cast(o))
                owners.insert(e->ownerId());
        });
    if (owners.empty())
        return holding;
    KoDbObjectIdArray all;
    blocks(db, all);
    for (int i = 0; i < all.length(); ++i)
        if (owners.count(all[i]))
            holding.append(all[i]);
    return holding;
}

// The live entities of a block, in block order; none when it cannot be opened.
inline std::vector<KoDbObjectId> entities(KoDbObjectId blockId)
{
    std::vector<KoDbObjectId> out;
    KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForRead);
    KoDbBlockTableRecordIterator* raw = nullptr;
    if (block.openStatus() != Kova::eOk || block->newIterator(raw, true, true) != Kova::eOk)
        return out;
    for (std::unique_ptr<KoDbBlockTableRecordIterator> it(raw); !it->done(); it->step(true, true)) {
        KoDbObjectId id;
        if (it->getEntityId(id) == Kova::eOk)
            out.push_back(id);
    }
    return out;
}

// No command of the user's works in the working copy, and the conversion makes, opens and changes
// its entities by the million: the module's own reactors of that drawing (anchors, visual styles)
// are taken off it meanwhile, so that none hears of them, and put back on the same drawing on every
// way out. Only those its data still owns go back: data made again has its own on already.
class OwnReactorsOff {
public:
    explicit OwnReactorsOff(KoDbDatabase* db) : m_db(db)
    {
        if (const OxaDatabaseDataOxaCore* data = dataOf(m_db)) {
            m_anchor = data->anchorReactor();
            m_style = data->visualStyleReactor();
        }
        for (KoDbDatabaseReactor* r : {static_cast<KoDbDatabaseReactor*>(m_anchor),
                                       static_cast<KoDbDatabaseReactor*>(m_style)})
            if (r)
                m_db->removeReactor(r);
    }
    ~OwnReactorsOff()
    {
        const OxaDatabaseDataOxaCore* data = dataOf(m_db);
        if (!data)
            return;
        if (m_anchor && data->anchorReactor() == m_anchor && m_anchor->database() == m_db)
            m_db->addReactor(m_anchor);
        if (m_style && data->visualStyleReactor() == m_style && m_style->database() == m_db)
            m_db->addReactor(m_style);
    }
    OwnReactorsOff(const OwnReactorsOff&) = delete;
    OwnReactorsOff& operator=(const OwnReactorsOff&) = delete;

private:
    static OxaDatabaseDataOxaCore* dataOf(KoDbDatabase* db)
    {
        OxaCoreServices* hub = OxaCoreServices::service();
        return hub && db ? hub->getDatabaseData(db) : nullptr;
    }

    KoDbDatabase* m_db;
    OxaAnchorReactor* m_anchor = nullptr;
    OxaVisualStyleReactor* m_style = nullptr;
};

// The converted drawing's locked layers opened for the whole conversion and locked again after it,
// on every way out: the host refuses to change what lies on a locked layer (a viewport's frozen
// layers, a proxy, extended data), while the plain drawing keeps the user's lock states.
template <class Exporter>
class UnlockedLayers {
public:
    UnlockedLayers(Exporter& exporter, KoDbDatabase* db) : m_exporter(exporter)
    {
        m_exporter.findAndUnlockLockedLayers(m_layers, db);
    }
    // A reactor's throw as a layer is locked again passes on, unless the scope is left by an
    // exception already, which then stands.
    ~UnlockedLayers() noexcept(false)
    {
        try {
            m_exporter.relockLockedLayers(m_layers);
        } catch (...) {
            if (std::uncaught_exceptions() <= m_exceptions)
                throw;
        }
    }
    UnlockedLayers(const UnlockedLayers&) = delete;
    UnlockedLayers& operator=(const UnlockedLayers&) = delete;

private:
    Exporter& m_exporter;
    KoDbObjectIdArray m_layers;
    int m_exceptions = std::uncaught_exceptions();
};

// The relationship graph's and the notification manager's notifications held back for the whole
// conversion and let go again on every way out, a throwing object included.
class SuppressedNotifications {
public:
    SuppressedNotifications(OxaObjRelGraph* graph, OxaNotificationMgr* notifications)
        : m_graph(graph), m_notifications(notifications)
    {
        if (m_graph)
            m_graph->pushSuppressNotification();
        if (m_notifications)
            m_notifications->pushSuppressNotification();
    }
    ~SuppressedNotifications()
    {
        if (m_graph)
            m_graph->popSuppressNotification();
        if (m_notifications)
            m_notifications->popSuppressNotification();
    }
    SuppressedNotifications(const SuppressedNotifications&) = delete;
    SuppressedNotifications& operator=(const SuppressedNotifications&) = delete;

private:
    OxaObjRelGraph* m_graph;
    OxaNotificationMgr* m_notifications;
};

} // namespace OxaExportWalks
