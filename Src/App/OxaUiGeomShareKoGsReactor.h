// Follows the graphics system's views for the geometry share. Attaches itself to the
// host's graphics kernel while it lives.
#pragma once

#include "App/OxaCoreExport.h"
#include "gs/KoGsManager.h"

class OXACORE_EXPORT OxaUiGeomShareKoGsReactor : public KoGsReactor {
public:
    OxaUiGeomShareKoGsReactor();
    ~OxaUiGeomShareKoGsReactor() override;
    OxaUiGeomShareKoGsReactor(const OxaUiGeomShareKoGsReactor&) = delete;
    OxaUiGeomShareKoGsReactor& operator=(const OxaUiGeomShareKoGsReactor&) = delete;
};
