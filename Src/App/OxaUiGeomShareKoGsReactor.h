// Follows the graphics system's views for the geometry share: a closing view's viewport and
// every view update are reported to the drawable managers of the drawings the view shows.
// Attaches itself to the host's graphics system while it lives.
#pragma once

#include "App/OxaCoreExport.h"
#include "gs/KoGsManager.h"

class OXACORE_EXPORT OxaUiGeomShareKoGsReactor : public KoGsReactor {
public:
    OxaUiGeomShareKoGsReactor();
    ~OxaUiGeomShareKoGsReactor() override;
    OxaUiGeomShareKoGsReactor(const OxaUiGeomShareKoGsReactor&) = delete;
    OxaUiGeomShareKoGsReactor& operator=(const OxaUiGeomShareKoGsReactor&) = delete;

    void viewToBeDestroyed(KoGsView* view) override;
    void viewWasUpdated(KoGsView* view, int count) override;
};
