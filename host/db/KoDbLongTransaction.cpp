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
    return m_clones;
}

bool KoDbLongTransaction::workSetHas(const KoDbObjectId& id, bool includeErased) const
{
    return !id.isNull() && m_clones.contains(id) && (includeErased || !id.isErased());
}

void KoDbLongTransaction::setBlocks(KoDbObjectId origin, KoDbObjectId destination)
{
    assertWriteEnabled();
    m_origin = origin;
    m_destination = destination;
}

void KoDbLongTransaction::setCheckedOut(const KoDbObjectIdArray& originals, const KoDbIdMapping& map)
{
    assertWriteEnabled();
    m_originObjects.setLogicalLength(0);
    m_clones.setLogicalLength(0);
    for (const KoDbObjectId& id : originals) {
        KoDbIdPair pair(id, KoDbObjectId(), false);
        if (map.compute(pair) && !pair.value().isNull()) {
            m_originObjects.append(id);
            m_clones.append(pair.value());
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
