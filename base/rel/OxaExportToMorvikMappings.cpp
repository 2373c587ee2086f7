/*
 * Pairs objects of a source and a target drawing by equal handle and equal class, and can record
 * the product entities that get appended to the target. Both databases must be set and differ
 * before any pair is found. Changing either one withdraws the final state, which
 * computeFinalMapping sets again.
 */
#include "OxaExportToMorvikMappings.h"

#include "KoHost.h"
#include "OxaDbEntity.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDatabaseReactor.h"

// Appends the product entities added to the target while it is attached.
struct OxaExportToMorvikMappings::Gatherer : KoDbDatabaseReactor {
    // Listens from construction to destruction. The list belongs to the caller and must outlive
    // the gatherer, which writes to it on each matching append.
    Gatherer(KoDbDatabase* db, KoDbObjectIdArray* list) : db(db), list(list) { db->addReactor(this); }
    ~Gatherer() override
    {
        // While the host is going down the database may already be gone, so it is touched only
        // when the host is still running.
        if (kohost::KoHost::exists() && !kohost::KoHost::shuttingDown())
            db->removeReactor(this);
    }
    void objectAppended(const KoDbDatabase*, const KoDbObject* obj) override
    {
        if (obj && obj->isKindOf(OxaDbEntity::desc()))
            list->append(obj->objectId());
    }
    KoDbDatabase* db;
    KoDbObjectIdArray* list;
};

OxaExportToMorvikMappings::OxaExportToMorvikMappings() = default;

OxaExportToMorvikMappings::~OxaExportToMorvikMappings()
{
    stopGathering();
}

void OxaExportToMorvikMappings::srcDatabase(KoDbDatabase* db)
{
    m_src = db;
    m_final = false;
}

void OxaExportToMorvikMappings::dstDatabase(KoDbDatabase* db)
{
    // The gatherer is attached to the old target, so it has to be taken off before m_dst changes.
    stopGathering();
    m_dst = db;
    m_final = false;
}

bool OxaExportToMorvikMappings::isInitialized(bool requireFinal) const
{
    return m_src && m_dst && m_src != m_dst && (!requireFinal || m_final);
}

void OxaExportToMorvikMappings::collectEpackageSpecificData()
{
    if (m_src)
        m_limit = m_src->handseed();
}

void OxaExportToMorvikMappings::gatherClonedOxaEnts(KoDbObjectIdArray* list)
{
    stopGathering();
    if (list && m_dst)
        m_gatherer = std::make_unique<Gatherer>(m_dst, list);
}

void OxaExportToMorvikMappings::stopGathering()
{
    m_gatherer.reset();
}

void OxaExportToMorvikMappings::computeFinalMapping()
{
    if (!isInitialized(false))
        return;
    // Handles below the source's seed name the objects both drawings share; later ones were
    // made in one drawing only.
    m_limit = m_src->handseed();
    m_final = true;
}

// Serves both directions; the callers check that the id belongs to the side they start from. The
// result is null unless all tests pass.
bool OxaExportToMorvikMappings::pairs(KoDbObjectId from, KoDbDatabase* to, KoDbObjectId& out) const
{
    out = KoDbObjectId();
    if (!isInitialized(false) || from.isNull() || !from.isValid())
        return false;
    const KoDbHandle h = from.handle();
    // The limit counts only once the mapping is final, and is exclusive: with a seed of 500,
    // handle 499 may pair and 500 may not.
    if (m_final && !(h < m_limit))
        return false;
    KoDbObjectId found;
    if (to->getObjectId(found, false, h) != Kova::eOk || !found.isValid())
        return false;
    // The same handle on an object of another class is no counterpart.
    if (found.objectClass() != from.objectClass())
        return false;
    out = found;
    return true;
}

KoDbObjectId OxaExportToMorvikMappings::findDstId(KoDbObjectId srcId) const
{
    KoDbObjectId out;
    if (srcId.database() != m_src)
        return out;
    pairs(srcId, m_dst, out);
    return out;
}

bool OxaExportToMorvikMappings::findSrcId(KoDbObjectId dstId, KoDbObjectId& srcId) const
{
    srcId = KoDbObjectId();
    if (dstId.database() != m_dst)
        return false;
    return pairs(dstId, m_src, srcId);
}
