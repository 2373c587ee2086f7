/*
 * Gathers the OxaDbEntity objects in chosen blocks of a drawing and hands their ids to
 * OxaCgGraphMgr in a single call. A filter of allowed and disallowed classes decides by the class
 * each id reports, so entities are not opened here. Block ids are collected first and the table
 * closed again, then each block is walked for its entities.
 */
#include "OxaEntityCollectorFilter.h"

#include "OxaCgGraphMgr.h"

#include "OxaDbEntity.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntityChain.h"
#include "db/KoDbObjectPointer.h"
#include "rx/KoRxClass.h"

void OxaEntityCollectorFilterType::allow(const KoRxClass* cls, bool exactClassOnly)
{
    if (cls)
        m_allowed.emplace_back(cls, exactClassOnly);
}

void OxaEntityCollectorFilterType::disallow(const KoRxClass* cls, bool exactClassOnly)
{
    if (cls)
        m_disallowed.emplace_back(cls, exactClassOnly);
}

bool OxaEntityCollectorFilterType::matches(const std::vector<std::pair<const KoRxClass*, bool>>& list,
                                           const KoRxClass* cls)
{
    // An exact entry matches on pointer equality alone; the others go by isDerivedFrom.
    for (const auto& [c, exact] : list)
        if (exact ? cls == c : cls->isDerivedFrom(c))
            return true;
    return false;
}

bool OxaEntityCollectorFilterType::accepts(const KoRxClass* cls) const
{
    if (!cls)
        return false;
    // With no allowed entries every class passes this step. A disallowed match wins over an
    // allowed one.
    if (!m_allowed.empty() && !matches(m_allowed, cls))
        return false;
    return !matches(m_disallowed, cls);
}

int Oxa::regenNecessaryOxaEntities(KoDbDatabase* db, const OxaEntityCollectorFilterType& filter, bool includeLayouts,
                                   bool includeBlocks)
{
    if (!db)
        return 0;
    KoDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, KoDb::kForRead) != Kova::eOk)
        return 0;
    KoDbObjectIdArray blocks;
    KoDbBlockTableIterator* it = nullptr;
    if (table->newIterator(it) == Kova::eOk) {
        for (; !it->done(); it->step()) {
            KoDbBlockTableRecord* btr = nullptr;
            if (it->getRecord(btr, KoDb::kForRead) != Kova::eOk)
                continue;
            const KoDbObjectId id = btr->objectId();
            // Model space is taken whatever the flags say. Other layouts need includeLayouts;
            // remaining blocks need includeBlocks and must not be external references.
            const bool wanted = id == db->modelSpaceId() ||
                                (btr->isLayout() ? includeLayouts : includeBlocks && !btr->isFromExternalReference());
            btr->close();
            if (wanted)
                blocks.append(id);
        }
        delete it;
    }
    table->close();

    KoDbObjectIdArray ids;
    for (const KoDbObjectId& blockId : blocks) {
        KoDbObjectPointer<KoDbBlockTableRecord> btr(blockId, KoDb::kForRead);
        KoDbBlockTableRecordIterator* ents = nullptr;
        if (btr.openStatus() != Kova::eOk || btr->newIterator(ents) != Kova::eOk)
            continue;
        for (; !ents->done(); ents->step()) {
            KoDbObjectId id;
            // accepts() has to come before isDerivedFrom(), as it turns away the null class that
            // call would dereference.
            if (ents->getEntityId(id) == Kova::eOk && filter.accepts(id.objectClass()) &&
                id.objectClass()->isDerivedFrom(OxaDbEntity::desc()))
                ids.append(id);
        }
        delete ents;
    }
    if (!ids.isEmpty())
        OxaCgGraphMgr::regenOxaEntities(ids.asArrayPtr(), ids.length());
    return ids.length();
}
