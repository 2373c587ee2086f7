#include "App/OxaGiGeomShareKoGsModelReactor.h"

#include "App/OxaHostAlive.h"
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
    if (m_model && OxaCore::hostAlive() && kogsGetGsManager()->gsKernel()->owns(m_model))
        m_model->removeModelReactor(this);
}
