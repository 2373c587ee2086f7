// Follows one drawing's graphics model for the geometry share: changed and erased add-on
// entities are reported to the drawing's drawable manager. Owned by the drawing's data.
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

    bool onErased(KoGsModel* model, KoGiDrawable* erased, KoGiDrawable* parent) override;
    bool onErased(KoGsModel* model, KoGiDrawable* erased, std::intptr_t parentID) override;
    bool onModified(KoGsModel* model, KoGiDrawable* modified, KoGiDrawable* parent) override;
    bool onModified(KoGsModel* model, KoGiDrawable* modified, std::intptr_t parentID) override;

    KoDbDatabase* database() const { return m_db; }
    KoGsModel* model() const { return m_model; }

private:
    void onDrawableChange(KoGsModel* model, KoGiDrawable* drawable, bool erased);

    KoDbDatabase* m_db;
    KoGsModel* m_model;
};
