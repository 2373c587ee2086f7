#include "OxaGripManager.h"

#include <algorithm>

KORX_DEFINE(OxaGripFactory, KoRxObject)

OxaGripFactory::~OxaGripFactory() = default;

OxaGripManager::~OxaGripManager()
{
    for (auto it = m_factories.rbegin(); it != m_factories.rend(); ++it)
        delete *it;
}

Kova::ErrorStatus OxaGripManager::registerGripClassFactory(OxaGripFactory* factory)
{
    if (!factory)
        return Kova::eNullObjectPointer;
    if (std::find(m_factories.begin(), m_factories.end(), factory) != m_factories.end())
        return Kova::eDuplicateKey;
    m_factories.push_back(factory);
    return Kova::eOk;
}

Kova::ErrorStatus OxaGripManager::unRegisterGripClassFactory(OxaGripFactory* factory)
{
    auto it = std::find(m_factories.begin(), m_factories.end(), factory);
    if (!factory || it == m_factories.end())
        return Kova::eKeyNotFound;
    m_factories.erase(it);
    return Kova::eOk;
}

void OxaGripManager::addStretchEntity(const KoDbDatabase* db, const KoDbObjectId& id)
{
    if (!db || id.isNull())
        return;
    KoDbObjectIdArray& ids = m_stretch[db];
    if (!ids.contains(id))
        ids.append(id);
}

const KoDbObjectIdArray& OxaGripManager::stretchEntities(const KoDbDatabase* db) const
{
    static const KoDbObjectIdArray none;
    auto it = m_stretch.find(db);
    return it == m_stretch.end() ? none : it->second;
}
