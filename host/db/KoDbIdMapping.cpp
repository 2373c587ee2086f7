/*
 * Maps keys to id pairs, one per key, a later assign replacing the earlier pair.
 */
#include "db/KoDbIdMapping.h"

Kova::ErrorStatus KoDbIdMapping::assign(const KoDbIdPair& pair)
{
    if (pair.key().isNull())
        return Kova::eNullObjectId;
    m_pairs[pair.key()] = pair;
    return Kova::eOk;
}

bool KoDbIdMapping::compute(KoDbIdPair& pair) const
{
    // On a miss the caller's pair stays as it was.
    auto it = m_pairs.find(pair.key());
    if (it == m_pairs.end())
        return false;
    pair = it->second;
    return true;
}

bool KoDbIdMapping::del(KoDbObjectId key) { return m_pairs.erase(key) > 0; }

// The caller owns the iterator.
KoDbIdMappingIter* KoDbIdMapping::newIterator() const { return new KoDbIdMappingIter(*this); }
