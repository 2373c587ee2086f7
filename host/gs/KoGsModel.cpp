/*
 * Counts how many times each scene root is in use and passes changes in the drawables on to
 * reactors. Roots are announced on their first use and after their last one, whereas each onAdded,
 * onModified and onErased call raises the invalidation count and is then announced. All notices go
 * through notify, which asks the model's own reactors first and then those the kernel holds for
 * all its models.
 */
#include "gs/KoGsModel.h"

#include "gs/KoGsManager.h"

#include <algorithm>

// The default answers return true, which lets the notice go on to the next reactor; false ends it.
bool KoGsModelReactor::onSceneGraphRootAdded(KoGsModel*, KoGiDrawable*)
{
    return true;
}
bool KoGsModelReactor::onSceneGraphRootErased(KoGsModel*, KoGiDrawable*)
{
    return true;
}
bool KoGsModelReactor::onAdded(KoGsModel*, KoGiDrawable*, KoGiDrawable*)
{
    return true;
}
bool KoGsModelReactor::onAdded(KoGsModel*, KoGiDrawable*, std::intptr_t)
{
    return true;
}
bool KoGsModelReactor::onModified(KoGsModel*, KoGiDrawable*, KoGiDrawable*)
{
    return true;
}
bool KoGsModelReactor::onModified(KoGsModel*, KoGiDrawable*, std::intptr_t)
{
    return true;
}
bool KoGsModelReactor::onErased(KoGsModel*, KoGiDrawable*, KoGiDrawable*)
{
    return true;
}
bool KoGsModelReactor::onErased(KoGsModel*, KoGiDrawable*, std::intptr_t)
{
    return true;
}

KoGsModel::~KoGsModel() = default;

// With own reactors A and B and kernel reactor C, a false from B means C is not told. A model
// without a kernel tells only its own reactors.
template <class Fn> void KoGsModel::notify(Fn&& fn)
{
    // Copies: a reactor may remove itself (or others) while being told.
    const std::vector<KoGsModelReactor*> own = m_reactors;
    // The list is searched before fn runs, so a reactor removed and freed during this notice is
    // not called.
    for (KoGsModelReactor* r : own)
        if (std::find(m_reactors.begin(), m_reactors.end(), r) != m_reactors.end() && !fn(r))
            return;
    if (!m_kernel)
        return;
    const std::vector<KoGsModelReactor*> all = m_kernel->allModelReactors();
    for (KoGsModelReactor* r : all) {
        const auto& now = m_kernel->allModelReactors();
        if (std::find(now.begin(), now.end(), r) != now.end() && !fn(r))
            return;
    }
}

// m_roots and m_rootUses run in parallel, index by index. A root shown by two views counts 1, then
// 2, and is announced once; the first erase brings it back to 1 silently, the second removes and
// announces it.
void KoGsModel::addSceneGraphRoot(KoGiDrawable* root)
{
    if (!root)
        return;
    auto it = std::find(m_roots.begin(), m_roots.end(), root);
    if (it != m_roots.end()) {
        ++m_rootUses[it - m_roots.begin()];
        return;
    }
    m_roots.push_back(root);
    m_rootUses.push_back(1);
    notify([&](KoGsModelReactor* r) { return r->onSceneGraphRootAdded(this, root); });
}

void KoGsModel::eraseSceneGraphRoot(KoGiDrawable* root)
{
    auto it = std::find(m_roots.begin(), m_roots.end(), root);
    if (it == m_roots.end())
        return;
    // Taken before the erase below, which invalidates the iterator; the same index is needed for
    // m_rootUses.
    const auto i = it - m_roots.begin();
    if (--m_rootUses[i] > 0)
        return;
    m_roots.erase(it);
    m_rootUses.erase(m_rootUses.begin() + i);
    notify([&](KoGsModelReactor* r) { return r->onSceneGraphRootErased(this, root); });
}

bool KoGsModel::hasSceneGraphRoot(const KoGiDrawable* root) const
{
    return std::find(m_roots.begin(), m_roots.end(), root) != m_roots.end();
}

void KoGsModel::onAdded(KoGiDrawable* added, KoGiDrawable* parent)
{
    // Raised before the reactors are told, so the change counts even if one of them ends the
    // notice.
    ++m_invalidations;
    notify([&](KoGsModelReactor* r) { return r->onAdded(this, added, parent); });
}

void KoGsModel::onAdded(KoGiDrawable* added, std::intptr_t parentID)
{
    ++m_invalidations;
    notify([&](KoGsModelReactor* r) { return r->onAdded(this, added, parentID); });
}

void KoGsModel::onModified(KoGiDrawable* modified, KoGiDrawable* parent)
{
    ++m_invalidations;
    notify([&](KoGsModelReactor* r) { return r->onModified(this, modified, parent); });
}

void KoGsModel::onModified(KoGiDrawable* modified, std::intptr_t parentID)
{
    ++m_invalidations;
    notify([&](KoGsModelReactor* r) { return r->onModified(this, modified, parentID); });
}

void KoGsModel::onErased(KoGiDrawable* erased, KoGiDrawable* parent)
{
    ++m_invalidations;
    notify([&](KoGsModelReactor* r) { return r->onErased(this, erased, parent); });
}

void KoGsModel::onErased(KoGiDrawable* erased, std::intptr_t parentID)
{
    ++m_invalidations;
    notify([&](KoGsModelReactor* r) { return r->onErased(this, erased, parentID); });
}

void KoGsModel::addModelReactor(KoGsModelReactor* reactor)
{
    // Registering twice has no effect; otherwise a reactor would hear each event twice.
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void KoGsModel::removeModelReactor(KoGsModelReactor* reactor)
{
    std::erase(m_reactors, reactor);
}

// Counts as a change but tells no reactor.
void KoGsModel::invalidate()
{
    ++m_invalidations;
}
