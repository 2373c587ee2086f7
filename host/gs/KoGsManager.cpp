/*
 * Keeps the drawing views and models of the host: a kernel owns them and tells reactors of them,
 * and a manager on top finds a view by viewport number and a model by database. The manager's
 * tables hold plain pointers into the kernel, so an entry leaves its table before the kernel
 * deletes the object. View frames come from and go to an optional source and sink, with the
 * editor's current view standing in without them. The free functions at the end reach the one
 * manager of the current host.
 */
#include "gs/KoGsManager.h"

#include "KoHost.h"
#include "ed/jig/KoEdView.h"
#include "gi/KoGiWorldDraw.h"

#include <algorithm>
#include <memory>

namespace {

// Ties the manager's life to the host: it is made on the first request and ends when the host is
// reset.
struct KoGsArea : kohost::KoHostArea {
    KoGsManager manager;
};

template <class T> bool listed(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

void KoGsReactor::viewWasCreated(KoGsView*) {}
void KoGsReactor::viewToBeDestroyed(KoGsView*) {}
void KoGsReactor::viewWasUpdated(KoGsView*, int) {}

KoGsKernel::~KoGsKernel()
{
    // Nobody is told of a teardown; then views go first, taking their roots out of the models.
    m_reactors.clear();
    m_modelReactors.clear();
    for (KoGsModel* m : m_models)
        m->m_reactors.clear();
    // Each deleteView shortens m_views, which ends the loop. The models must still be listed here,
    // as a dying view asks owns() before it takes its roots out.
    while (!m_views.empty())
        deleteView(m_views.back());
    for (KoGsModel* m : m_models)
        delete m;
    m_models.clear();
}

KoGsView* KoGsKernel::createView(const KoGsClientViewInfo* info, bool)
{
    KoGsView* view = new KoGsView(this, info ? *info : KoGsClientViewInfo{});
    m_views.push_back(view);
    kohost::forEachStillListed(m_reactors, [&](KoGsReactor* r) { r->viewWasCreated(view); });
    return view;
}

void KoGsKernel::deleteView(KoGsView* view)
{
    if (!view || !listed(m_views, view))
        return;
    // Off the list before it is told of: a reactor that deletes it as it hears does not free it twice.
    std::erase(m_views, view);
    // Frees the view at the end of the scope, so reactors still get a whole object, and it is
    // freed even if one of them throws.
    const std::unique_ptr<KoGsView> gone(view);
    kohost::forEachStillListed(m_reactors, [&](KoGsReactor* r) { r->viewToBeDestroyed(view); });
}

KoGsModel* KoGsKernel::createModel()
{
    m_models.push_back(new KoGsModel());
    m_models.back()->m_kernel = this;
    return m_models.back();
}

void KoGsKernel::deleteModel(KoGsModel* model)
{
    if (!model || !listed(m_models, model))
        return;
    // Views stop showing it before it goes.
    const std::vector<KoGiDrawable*> roots = model->sceneGraphRoots();
    for (KoGsView* v : m_views)
        for (KoGiDrawable* root : roots)
            v->erase(root);
    // Only now off the list: KoGsView::erase leaves a model alone that the kernel no longer owns,
    // so its reactors would not hear of the erased roots.
    std::erase(m_models, model);
    delete model;
}

void KoGsKernel::addReactor(KoGsReactor* reactor)
{
    // Null and repeated reactors are ignored, so one removeReactor undoes any number of adds.
    if (reactor && !listed(m_reactors, reactor))
        m_reactors.push_back(reactor);
}

void KoGsKernel::removeReactor(KoGsReactor* reactor)
{
    std::erase(m_reactors, reactor);
}

void KoGsKernel::fireViewWasUpdated(KoGsView* view, int count)
{
    kohost::forEachStillListed(m_reactors, [&](KoGsReactor* r) { r->viewWasUpdated(view, count); });
}

void KoGsKernel::addModelReactor(KoGsModelReactor* reactor)
{
    if (reactor && !listed(m_modelReactors, reactor))
        m_modelReactors.push_back(reactor);
}

void KoGsKernel::removeModelReactor(KoGsModelReactor* reactor)
{
    std::erase(m_modelReactors, reactor);
}

// Compares addresses and never reads the model, so it may be asked about one already deleted.
bool KoGsKernel::owns(const KoGsModel* model) const
{
    return listed(m_models, model);
}

void KoGsManager::updateViews()
{
    // A view that ignores updates is not made valid by update(), so it is tried again on the next
    // call.
    for (const auto& [n, v] : m_viewports)
        if (v && !v->isValid())
            v->update();
}

void KoGsManager::invalidateViews()
{
    for (const auto& [n, v] : m_viewports)
        if (v)
            v->invalidate();
}

KoGsView* KoGsManager::viewOf(int viewportNumber, bool create)
{
    for (const auto& [n, v] : m_viewports)
        if (n == viewportNumber)
            return v;
    // Numbers from 1 up can get a view; 0 and below give null even with create set.
    if (!create || viewportNumber <= 0)
        return nullptr;
    KoGsClientViewInfo info;
    info.viewportId = viewportNumber;
    KoGsView* view = m_kernel.createView(&info);
    kohost::KoGiViewFrame frame;
    // Asked before the view enters m_viewports, so the lookup cannot answer with the new view's
    // own frame. If nobody knows the viewport, the view keeps the frame it was built with.
    if (viewParameters(viewportNumber, frame))
        view->setFrame(frame);
    m_viewports.emplace_back(viewportNumber, view);
    return view;
}

void KoGsManager::releaseView(int viewportNumber)
{
    for (auto it = m_viewports.begin(); it != m_viewports.end(); ++it)
        if (it->first == viewportNumber) {
            KoGsView* view = it->second;
            // Out of the table first: a reactor that hears of the deletion no longer finds the
            // view by its number. The erase also invalidates the iterator, hence the return below.
            m_viewports.erase(it);
            m_kernel.deleteView(view);
            return;
        }
}

KoGsManager::KoGsManager() { ++s_modelsGeneration; }
KoGsManager::~KoGsManager() { ++s_modelsGeneration; }

// Shared by all managers and raised whenever one comes or goes or a database gains or loses its
// model. A pointer remembered from modelOf holds only while this number is unchanged.
std::uint64_t KoGsManager::s_modelsGeneration = 1;

KoGsModel* KoGsManager::modelOf(const KoDbDatabase* db, bool create)
{
    for (const auto& [d, m] : m_models)
        if (d == db)
            return m;
    if (!create || !db)
        return nullptr;
    KoGsModel* model = m_kernel.createModel();
    m_models.emplace_back(db, model);
    ++s_modelsGeneration;
    return model;
}

void KoGsManager::releaseModel(const KoDbDatabase* db)
{
    for (auto it = m_models.begin(); it != m_models.end(); ++it)
        if (it->first == db) {
            KoGsModel* model = it->second;
            m_models.erase(it);
            // Raised before the model is deleted, so reactors told of its erased roots already see
            // the new generation.
            ++s_modelsGeneration;
            m_kernel.deleteModel(model);
            return;
        }
}

bool KoGsManager::viewParameters(int viewportNumber, kohost::KoGiViewFrame& frame) const
{
    // A source has the last word: when it refuses, neither the editor's view nor a stored frame is
    // tried.
    if (m_source)
        return m_source(viewportNumber, frame);
    // Without a source of its own the editor's current viewport answers for itself.
    if (viewportNumber > 0 && viewportNumber == kohost::currentViewportNumber()) {
        frame = kohost::currentView();
        return true;
    }
    for (const auto& [n, v] : m_viewports)
        if (n == viewportNumber) {
            frame = v->frame();
            return true;
        }
    return false;
}

bool KoGsManager::storeViewParameters(int viewportNumber, const kohost::KoGiViewFrame& frame,
                                      bool regenRequired)
{
    // A sink that refuses stops the call before any view has changed.
    if (m_sink && !m_sink(viewportNumber, frame, regenRequired))
        return false;
    if (!m_sink && viewportNumber > 0 && viewportNumber == kohost::currentViewportNumber())
        kohost::setCurrentView(frame);
    // With a sink, a missing view is not created and the call still succeeds. Without one, storing
    // to viewport 5 creates view 5, while viewport 0 gets no view and gives false.
    KoGsView* view = viewOf(viewportNumber, !m_sink);
    if (!view && !m_sink)
        return false;
    if (view)
        view->setFrame(frame);
    return true;
}

KoGsManager* kogsGetGsManager()
{
    return &kohost::KoHost::instance().area<KoGsArea>().manager;
}

KoGsView* kogsGetGsView(int viewportNumber, bool bCreateIfNone)
{
    return kogsGetGsManager()->viewOf(viewportNumber, bCreateIfNone);
}

bool kogsGetViewParameters(int viewportNumber, KoGsView* view)
{
    kohost::KoGiViewFrame frame;
    if (!view || !kogsGetGsManager()->viewParameters(viewportNumber, frame))
        return false;
    // Fills the caller's view, which need not be the one registered for the viewport; on failure
    // it stays untouched.
    view->setFrame(frame);
    return true;
}

// The regen flag matters only to a sink; the last two flags are ignored.
bool kogsSetViewParameters(int viewportNumber, const KoGsView* view, bool bRegenRequired, bool, bool)
{
    if (!view)
        return false;
    return kogsGetGsManager()->storeViewParameters(viewportNumber, view->frame(), bRegenRequired);
}

KoGsView* kogsViewViewport(const KoGiViewportDraw* vd)
{
    return vd ? vd->gsView() : nullptr;
}

KoGsView* kogsViewWorld(const KoGiWorldDraw* wd)
{
    return wd ? wd->gsView() : nullptr;
}

bool kogsGetDrawablePath(const KoGiViewportDraw* vd, KoArray<kohost::KoGsDrawableLink>& links)
{
    return kohost::getDrawablePath(vd, links);
}

bool kogsGetDrawablePath(const KoGiWorldDraw* wd, KoArray<kohost::KoGsDrawableLink>& links)
{
    return kohost::getDrawablePath(wd, links);
}
