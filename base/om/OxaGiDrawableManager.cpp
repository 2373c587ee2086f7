#include "OxaGiDrawableManager.h"

#include "gi/KoGiDrawable.h"

void OxaGiDrawableManager::shareGeometry(const KoDbObjectId& entity, std::intptr_t viewportId)
{
    if (!entity.isNull() && viewportId != 0)
        m_shared[entity].insert(viewportId);
}

bool OxaGiDrawableManager::isShared(const KoDbObjectId& entity, std::intptr_t viewportId) const
{
    auto it = m_shared.find(entity);
    return it != m_shared.end() && it->second.count(viewportId) != 0;
}

void OxaGiDrawableManager::OnPersistentRootChange(KoGiDrawable* drawable, bool erased)
{
    if (!drawable)
        return;
    auto it = m_shared.find(drawable->id());
    if (it == m_shared.end())
        return;
    // A changed entity draws afresh in every view; an erased one draws nowhere. Both lose
    // what they shared, and the entry goes with the next update for a changed one.
    if (erased)
        m_shared.erase(it);
    else
        it->second.clear();
}

void OxaGiDrawableManager::OnViewportClose(std::intptr_t viewportId)
{
    for (auto& [entity, viewports] : m_shared)
        viewports.erase(viewportId);
}

void OxaGiDrawableManager::OnGsViewUpdated()
{
    ++m_updates;
    for (auto it = m_shared.begin(); it != m_shared.end();)
        it = it->second.empty() ? m_shared.erase(it) : std::next(it);
}
