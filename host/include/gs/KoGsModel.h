// The graphics system's model of a drawing: the drawables it shows (scene
// graph roots) and the reactors told when they are added, changed or erased.
#pragma once

#include <cstdint>
#include <vector>

class KoGiDrawable;
class KoGsKernel;
class KoGsModel;

class KoGsModelReactor {
public:
    virtual ~KoGsModelReactor() = default;
    // Every event answers whether the model should go on telling others (true).
    virtual bool onSceneGraphRootAdded(KoGsModel* model, KoGiDrawable* sceneRoot);
    virtual bool onSceneGraphRootErased(KoGsModel* model, KoGiDrawable* sceneRoot);
    virtual bool onAdded(KoGsModel* model, KoGiDrawable* added, KoGiDrawable* parent);
    virtual bool onAdded(KoGsModel* model, KoGiDrawable* added, std::intptr_t parentID);
    virtual bool onModified(KoGsModel* model, KoGiDrawable* modified, KoGiDrawable* parent);
    virtual bool onModified(KoGsModel* model, KoGiDrawable* modified, std::intptr_t parentID);
    virtual bool onErased(KoGsModel* model, KoGiDrawable* erased, KoGiDrawable* parent);
    virtual bool onErased(KoGsModel* model, KoGiDrawable* erased, std::intptr_t parentID);
};

class KoGsModel {
public:
    KoGsModel() = default;
    KoGsModel(const KoGsModel&) = delete;
    KoGsModel& operator=(const KoGsModel&) = delete;
    virtual ~KoGsModel();

    // Roots come and go with the views that show them: a root is added when
    // the first view shows it and erased when the last one stops.
    void addSceneGraphRoot(KoGiDrawable* root);
    void eraseSceneGraphRoot(KoGiDrawable* root);
    bool hasSceneGraphRoot(const KoGiDrawable* root) const;
    const std::vector<KoGiDrawable*>& sceneGraphRoots() const { return m_roots; }

    // Change notifications from the database, passed to the reactors of this
    // model and of all models.
    void onAdded(KoGiDrawable* added, KoGiDrawable* parent);
    void onAdded(KoGiDrawable* added, std::intptr_t parentID);
    void onModified(KoGiDrawable* modified, KoGiDrawable* parent);
    void onModified(KoGiDrawable* modified, std::intptr_t parentID);
    void onErased(KoGiDrawable* erased, KoGiDrawable* parent);
    void onErased(KoGiDrawable* erased, std::intptr_t parentID);

    // Reactors are not owned; one added twice is kept once.
    void addModelReactor(KoGsModelReactor* reactor);
    void removeModelReactor(KoGsModelReactor* reactor);

    // Views showing the model redraw on their next update.
    void invalidate();
    std::uint32_t invalidations() const { return m_invalidations; }

private:
    friend class KoGsKernel;
    template <class Fn> void notify(Fn&& fn);

    KoGsKernel* m_kernel = nullptr; // the kernel that made it: its reactors hear of every model

    std::vector<KoGiDrawable*> m_roots;
    std::vector<int> m_rootUses;
    std::vector<KoGsModelReactor*> m_reactors;
    std::uint32_t m_invalidations = 0;
};
