// The graphics system of the host: the kernel that makes views and models,
// the graphics-system reactors, the view of each viewport number and the model
// of each drawing.
#pragma once

#include "gi/KoGiRecorder.h"
#include "gs/KoGsModel.h"
#include "gs/KoGsView.h"

#include <cstdint>
#include <functional>
#include <memory>

class KoDbDatabase;
class KoGiViewportDraw;
class KoGiWorldDraw;

class KoGsReactor {
public:
    virtual ~KoGsReactor() = default;
    virtual void viewWasCreated(KoGsView* view);
    virtual void viewToBeDestroyed(KoGsView* view);
    // count: how many times the view has been updated.
    virtual void viewWasUpdated(KoGsView* view, int count);
};

// Makes and deletes views and models; the host's only kernel.
class KoGsKernel {
public:
    KoGsKernel() = default;
    KoGsKernel(const KoGsKernel&) = delete;
    KoGsKernel& operator=(const KoGsKernel&) = delete;
    ~KoGsKernel();

    KoGsView* createView(const KoGsClientViewInfo* info = nullptr, bool enableLayerVisibilityPerView = false);
    void deleteView(KoGsView* view);
    KoGsModel* createModel();
    void deleteModel(KoGsModel* model);

    void addReactor(KoGsReactor* reactor);
    void removeReactor(KoGsReactor* reactor);

    // Host side: the graphics-system reactors hear of updates.
    void fireViewWasUpdated(KoGsView* view, int count);
    // Reactors for every model.
    void addModelReactor(KoGsModelReactor* reactor);
    void removeModelReactor(KoGsModelReactor* reactor);
    const std::vector<KoGsModelReactor*>& allModelReactors() const { return m_modelReactors; }
    bool owns(const KoGsModel* model) const;

private:
    std::vector<KoGsView*> m_views;
    std::vector<KoGsModel*> m_models;
    std::vector<KoGsReactor*> m_reactors;
    std::vector<KoGsModelReactor*> m_modelReactors;
};

using KoGsClassFactory = KoGsKernel;

class KoGsManager {
public:
    KoGsManager();
    ~KoGsManager();
    KoGsManager(const KoGsManager&) = delete;
    KoGsManager& operator=(const KoGsManager&) = delete;

    KoGsKernel* gsClassFactory() { return &m_kernel; }
    KoGsKernel* gsKernel() { return &m_kernel; }
    void addModelReactor(KoGsModelReactor* reactor) { m_kernel.addModelReactor(reactor); }
    void removeModelReactor(KoGsModelReactor* reactor) { m_kernel.removeModelReactor(reactor); }

    // The view of a viewport number, made on request.
    KoGsView* viewOf(int viewportNumber, bool create);
    // Forgets (and deletes) the view of a viewport number, when its viewport closes.
    void releaseView(int viewportNumber);
    // Redraws every view that is out of date.
    void updateViews();
    // Marks every view out of date (what they show was regenerated behind them).
    void invalidateViews();
    // The model of a drawing, made on request; released with the drawing.
    KoGsModel* modelOf(const KoDbDatabase* db, bool create);
    void releaseModel(const KoDbDatabase* db);
    // Changes whenever a drawing's model comes or goes, and with the manager itself: an answer of
    // modelOf(db, false) holds while this stays the same, so that a drawing whose objects change
    // by the million need not ask each time. Read inline: each of those changes reads it.
    static std::uint64_t modelsGeneration() { return s_modelsGeneration; }

    // The view parameters of a viewport number: the source fills a frame
    // (false when there is no such viewport), the sink stores one. Without
    // them the editor's current viewport and the views made here answer.
    using ParametersSource = std::function<bool(int viewportNumber, kohost::KoGiViewFrame& frame)>;
    using ParametersSink =
        std::function<bool(int viewportNumber, const kohost::KoGiViewFrame& frame, bool regenRequired)>;
    void setParametersSource(ParametersSource source) { m_source = std::move(source); }
    void setParametersSink(ParametersSink sink) { m_sink = std::move(sink); }
    bool viewParameters(int viewportNumber, kohost::KoGiViewFrame& frame) const;
    bool storeViewParameters(int viewportNumber, const kohost::KoGiViewFrame& frame, bool regenRequired);

private:
    // Starts above the 0 that a drawing's state begins with, so that no drawing starts with an answer.
    static std::uint64_t s_modelsGeneration;
    KoGsKernel m_kernel;
    std::vector<std::pair<int, KoGsView*>> m_viewports;
    std::vector<std::pair<const KoDbDatabase*, KoGsModel*>> m_models;
    ParametersSource m_source;
    ParametersSink m_sink;
};

// The current host's graphics manager.
KoGsManager* kogsGetGsManager();
// The view of a viewport number (1 the first model-space viewport); none is
// made unless bCreateIfNone.
KoGsView* kogsGetGsView(int viewportNumber, bool bCreateIfNone);
// Loads the view parameters of the viewport into view; false when the
// viewport is unknown or view is null.
bool kogsGetViewParameters(int viewportNumber, KoGsView* view);
// Stores view's parameters as the viewport's.
bool kogsSetViewParameters(int viewportNumber, const KoGsView* view, bool bRegenRequired,
                           bool bRescaleRequired, bool bSyncRequired = false);
// The view a draw draws for; null when the draw is not for a view.
KoGsView* kogsViewViewport(const KoGiViewportDraw* vd);
KoGsView* kogsViewWorld(const KoGiWorldDraw* wd);
// The drawable path of a draw, outermost first; false when the draw keeps none.
bool kogsGetDrawablePath(const KoGiViewportDraw* vd, KoArray<kohost::KoGsDrawableLink>& links);
bool kogsGetDrawablePath(const KoGiWorldDraw* wd, KoArray<kohost::KoGsDrawableLink>& links);
