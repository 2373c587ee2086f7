#include "db/KoDbLongTransaction.h"

#include "KoDbInternal.h"

KORX_DEFINE(KoDbLongTransaction, KoDbObject)

KoDbLongTransaction::~KoDbLongTransaction() = default;

KoDbObjectId KoDbLongTransaction::cloneOf(const KoDbObjectId& original) const
{
    for (int i = 0; i < m_originObjects.length(); ++i)
        if (m_originObjects[i] == original)
            return m_clones[i];
    return KoDbObjectId();
}

KoDbObjectIdArray KoDbLongTransaction::workSet() const
{
    KoDbObjectIdArray all = m_clones;
    for (const KoDbObjectId& id : m_added)
        all.append(id);
    return all;
}

bool KoDbLongTransaction::workSetHas(const KoDbObjectId& id, bool includeErased) const
{
    return !id.isNull() && (m_clones.contains(id) || m_added.contains(id)) && (includeErased || !id.isErased());
}

KoDbLongTransaction::Type KoDbLongTransaction::type() const
{
    return m_origin.database() && m_destination.database() && m_origin.database() != m_destination.database()
               ? kXrefDb
               : kSameDb;
}

KoDbObjectId KoDbLongTransaction::originObject(const KoDbObjectId& member) const
{
    for (int i = 0; i < m_clones.length(); ++i)
        if (m_clones[i] == member)
            return m_originObjects[i];
    return KoDbObjectId();
}

Kova::ErrorStatus KoDbLongTransaction::addToWorkSet(const KoDbObjectId& id)
{
    if (id.isNull())
        return Kova::eNullObjectId;
    if (id.database() != m_destination.database())
        return Kova::eWrongDatabase;
    if (workSetHas(id, true))
        return Kova::eDuplicateKey;
    assertWriteEnabled();
    m_added.append(id);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbLongTransaction::newWorkSetIterator(KoDbLongTransWorkSetIterator*& it, bool includeRemoved,
                                                          bool includeSecondary) const
{
    it = new KoDbLongTransWorkSetIterator;
    auto take = [&](const KoDbObjectId& id, bool primary) {
        if ((primary || includeSecondary) && (includeRemoved || !id.isErased()))
            it->m_members.emplace_back(id, primary);
    };
    for (const KoDbObjectId& id : m_clones)
        take(id, m_primary.contains(id));
    for (const KoDbObjectId& id : m_added)
        take(id, false);
    return Kova::eOk;
}

void KoDbLongTransaction::setBlocks(KoDbObjectId origin, KoDbObjectId destination)
{
    assertWriteEnabled();
    m_origin = origin;
    m_destination = destination;
}

void KoDbLongTransaction::setCheckedOut(const KoDbObjectIdArray& originals, const KoDbIdMapping& map,
                                        int primaryCount)
{
    assertWriteEnabled();
    m_originObjects.setLogicalLength(0);
    m_clones.setLogicalLength(0);
    m_primary.setLogicalLength(0);
    for (int i = 0; i < originals.length(); ++i) {
        KoDbIdPair pair(originals[i], KoDbObjectId(), false);
        if (map.compute(pair) && !pair.value().isNull()) {
            m_originObjects.append(originals[i]);
            m_clones.append(pair.value());
            if (primaryCount < 0 || i < primaryCount)
                m_primary.append(pair.value());
        }
    }
}

namespace kohost {

Kova::ErrorStatus takeStateOf(KoDbObject* target, const KoDbObject* source)
{
    if (!target || !source)
        return Kova::eNullObjectPointer;
    KoDbObjectExtras* had = KoDbOpenAccess::findExtras(target);
    const KoDbObjectId extDict = had ? had->extDict : KoDbObjectId();
    const KoDbObjectIdArray reactors = had ? had->persistentReactors : KoDbObjectIdArray();
    const Kova::ErrorStatus es = target->copyFrom(source);
    if (es != Kova::eOk)
        return es;
    if (!extDict.isNull() || !reactors.empty()) {
        KoDbObjectExtras& x = KoDbOpenAccess::extras(target);
        x.extDict = extDict;
        x.persistentReactors = reactors;
    }
    return Kova::eOk;
}

} // namespace kohost
