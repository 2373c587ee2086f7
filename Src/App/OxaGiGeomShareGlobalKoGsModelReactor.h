// Watches every graphics model of the host: a drawing gets its own geometry-share reactor when
// its model receives its first scene-graph root, and the drawing's shared geometry hears when
// a root goes. Attaches itself to the host's graphics system while it lives.
#pragma once

#include "App/OxaCoreExport.h"
#include "gs/KoGsModel.h"

class OXACORE_EXPORT OxaGiGeomShareGlobalKoGsModelReactor : public KoGsModelReactor {
public:
    OxaGiGeomShareGlobalKoGsModelReactor();
    ~OxaGiGeomShareGlobalKoGsModelReactor() override;
    OxaGiGeomShareGlobalKoGsModelReactor(const OxaGiGeomShareGlobalKoGsModelReactor&) = delete;
    OxaGiGeomShareGlobalKoGsModelReactor& operator=(const OxaGiGeomShareGlobalKoGsModelReactor&) = delete;

    bool onSceneGraphRootAdded(KoGsModel* model, KoGiDrawable* sceneRoot) override;
    bool onSceneGraphRootErased(KoGsModel* model, KoGiDrawable* sceneRoot) override;

    bool isRegistered() const { return m_registered; }

private:
    bool m_registered = false;
};
