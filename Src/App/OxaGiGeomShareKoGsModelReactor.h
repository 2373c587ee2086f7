// Follows one drawing's graphics model for the geometry share. Owned by the drawing's data.
#pragma once

#include "App/OxaCoreExport.h"
#include "gs/KoGsModel.h"

class KoDbDatabase;

class OXACORE_EXPORT OxaGiGeomShareKoGsModelReactor : public KoGsModelReactor {
public:
    // Attaches itself to the model while it lives.
    OxaGiGeomShareKoGsModelReactor(KoDbDatabase* db, KoGsModel* model);
    ~OxaGiGeomShareKoGsModelReactor() override;
    OxaGiGeomShareKoGsModelReactor(const OxaGiGeomShareKoGsModelReactor&) = delete;
    OxaGiGeomShareKoGsModelReactor& operator=(const OxaGiGeomShareKoGsModelReactor&) = delete;

    KoDbDatabase* database() const { return m_db; }
    KoGsModel* model() const { return m_model; }

private:
    KoDbDatabase* m_db;
    KoGsModel* m_model;
};
