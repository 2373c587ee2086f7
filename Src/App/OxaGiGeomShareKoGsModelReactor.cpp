/*
 * Funnels four host callbacks into one check and one report to the drawing's drawable manager. The
 * two overloads of each event differ in how the parent is given, and the parent plays no part
 * here. The reactor keeps plain pointers to drawing and model and owns neither.
 */
#include "App/OxaGiGeomShareKoGsModelReactor.h"

#include "App/OxaHostAlive.h"
#include "OxaBaseServices.h"
#include "OxaDbEntity.h"
#include "OxaGiDrawableManager.h"
#include "db/KoDbDatabase.h"
#include "gs/KoGsManager.h"

OxaGiGeomShareKoGsModelReactor::OxaGiGeomShareKoGsModelReactor(KoDbDatabase* db, KoGsModel* model)
    : m_db(db), m_model(model)
{
    if (m_model)
        m_model->addModelReactor(this);
}

OxaGiGeomShareKoGsModelReactor::~OxaGiGeomShareKoGsModelReactor()
{
    // The drawing's model goes with the drawing: only a model still owned by the kernel is
    // told.
    if (m_model && m_db && OxaCore::hostAlive() && kogsGetGsManager()->gsKernel()->owns(m_model))
        m_model->removeModelReactor(this);
}

void OxaGiGeomShareKoGsModelReactor::onDrawableChange(KoGsModel* model, KoGiDrawable* drawable, bool erased)
{
    // The drawing's model is read on each call, since it may no longer be the one this reactor was
    // attached to. Drawables that are not OxaDbEntity objects are left out.
    if (!m_db || m_db->gsModel() != model || !OxaDbEntity::cast(drawable))
        return;
    OxaBaseServices* base = OxaBaseServices::service();
    // Without base services or a drawable manager the change is dropped, not queued.
    if (OxaGiDrawableManager* mgr = base ? base->drawableMgr(m_db) : nullptr)
        mgr->OnPersistentRootChange(drawable, erased);
}

bool OxaGiGeomShareKoGsModelReactor::onErased(KoGsModel* model, KoGiDrawable* erased, KoGiDrawable*)
{
    onDrawableChange(model, erased, true);
    return true;
}

bool OxaGiGeomShareKoGsModelReactor::onErased(KoGsModel* model, KoGiDrawable* erased, std::intptr_t)
{
    onDrawableChange(model, erased, true);
    return true;
}

bool OxaGiGeomShareKoGsModelReactor::onModified(KoGsModel* model, KoGiDrawable* modified, KoGiDrawable*)
{
    onDrawableChange(model, modified, false);
    return true;
}

bool OxaGiGeomShareKoGsModelReactor::onModified(KoGsModel* model, KoGiDrawable* modified, std::intptr_t)
{
    onDrawableChange(model, modified, false);
    return true;
}
