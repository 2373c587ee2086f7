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
};
