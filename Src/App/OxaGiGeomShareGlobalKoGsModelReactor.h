// Watches every graphics model of the host, so that each drawing's model gets the
// drawing's geometry-share reactor. Attaches itself to the host's graphics system.
#pragma once

#include "App/OxaCoreExport.h"
#include "gs/KoGsModel.h"

class OXACORE_EXPORT OxaGiGeomShareGlobalKoGsModelReactor : public KoGsModelReactor {
public:
    OxaGiGeomShareGlobalKoGsModelReactor();
    ~OxaGiGeomShareGlobalKoGsModelReactor() override;
    OxaGiGeomShareGlobalKoGsModelReactor(const OxaGiGeomShareGlobalKoGsModelReactor&) = delete;
    OxaGiGeomShareGlobalKoGsModelReactor& operator=(const OxaGiGeomShareGlobalKoGsModelReactor&) = delete;

    // A model is first heard of when something is added to it: that is when the drawing's
    // data gets its reactor for it.
    bool onSceneGraphRootAdded(KoGsModel* model, KoGiDrawable* sceneRoot) override;
    bool onAdded(KoGsModel* model, KoGiDrawable* added, KoGiDrawable* parent) override;
    bool onAdded(KoGsModel* model, KoGiDrawable* added, std::intptr_t parentID) override;

private:
    static void modelSeen(KoGsModel* model);
};
