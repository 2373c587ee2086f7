// Pairs of source and clone ids made by a clone, with what happened to each.
#pragma once

#include "db/KoDb.h"
#include "db/KoDbObjectId.h"

#include <map>

// Records which clone stands for which source object, filed under the source id, with flags on how
// each pair came about. A pair is a plain value: assign files it under its own key, and compute
// takes a pair with its key set and looks up the rest. The databases and clone settings are only
// stored here for others to read. The iterator walks the live map, not a copy, so the mapping must
// outlive it.
class KoDbIdPair {
public:
    KoDbIdPair() = default;
    KoDbIdPair(KoDbObjectId key, KoDbObjectId value, bool isCloned, bool isPrimary = false, bool isOwnerXlated = true)
        : m_key(key), m_value(value), m_cloned(isCloned), m_primary(isPrimary), m_ownerXlated(isOwnerXlated)
    {
    }
    KoDbObjectId key() const { return m_key; }
    KoDbObjectId value() const { return m_value; }
    bool isCloned() const { return m_cloned; }
    bool isPrimary() const { return m_primary; }
    bool isOwnerXlated() const { return m_ownerXlated; }
    // The setters change this pair alone; one copied out of a mapping has to be assigned again
    // before the mapping sees the change.
    void setKey(KoDbObjectId id) { m_key = id; }
    void setValue(KoDbObjectId id) { m_value = id; }
    void setIsCloned(bool b) { m_cloned = b; }
    void setIsPrimary(bool b) { m_primary = b; }
    void setIsOwnerXlated(bool b) { m_ownerXlated = b; }

private:
    KoDbObjectId m_key, m_value;
    bool m_cloned = false, m_primary = false, m_ownerXlated = true;
};

class KoDbIdMappingIter;

class KoDbIdMapping {
public:
    KoDbIdMapping() = default;

    // Adds or replaces the pair of its key.
    Kova::ErrorStatus assign(const KoDbIdPair& pair);
    // Finds the pair of pair.key(); false when absent.
    bool compute(KoDbIdPair& pair) const;
    bool del(KoDbObjectId key);
    int numPairs() const { return static_cast<int>(m_pairs.size()); }

    KoDbDatabase* origDb() const { return m_orig; }
    KoDbDatabase* destDb() const { return m_dest; }
    void setOrigDb(KoDbDatabase* db) { m_orig = db; }
    void setDestDb(KoDbDatabase* db) { m_dest = db; }
    KoDb::DeepCloneType deepCloneContext() const { return m_context; }
    void setDeepCloneContext(KoDb::DeepCloneType t) { m_context = t; }
    KoDb::DuplicateRecordCloning duplicateRecordCloning() const { return m_drc; }
    void setDuplicateRecordCloning(KoDb::DuplicateRecordCloning d) { m_drc = d; }

    // Pairs in key order.
    const std::map<KoDbObjectId, KoDbIdPair>& pairs() const { return m_pairs; }
    KoDbIdMappingIter* newIterator() const;

private:
    std::map<KoDbObjectId, KoDbIdPair> m_pairs;
    // Borrowed: the class has no destructor that would delete them.
    KoDbDatabase* m_orig = nullptr;
    KoDbDatabase* m_dest = nullptr;
    KoDb::DeepCloneType m_context = KoDb::kDcCopy;
    KoDb::DuplicateRecordCloning m_drc = KoDb::kDrcIgnore;
};

// Walks the pairs in key order.
class KoDbIdMappingIter {
public:
    explicit KoDbIdMappingIter(const KoDbIdMapping& map) : m_map(&map), m_it(map.pairs().begin()) {}
    void start() { m_it = m_map->pairs().begin(); }
    bool done() const { return m_it == m_map->pairs().end(); }
    bool next()
    {
        // Stepping a map iterator past its end is undefined, so at the end this stays put. With
        // two pairs the first call returns true, the second and later ones false.
        if (!done())
            ++m_it;
        return !done();
    }
    bool getMap(KoDbIdPair& pair) const
    {
        if (done())
            return false;
        pair = m_it->second;
        return true;
    }

private:
    const KoDbIdMapping* m_map;
    // Stays valid when other pairs are inserted, but not when the pair it stands on is erased;
    // start() sets it anew.
    std::map<KoDbObjectId, KoDbIdPair>::const_iterator m_it;
};
