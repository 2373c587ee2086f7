/*
 * Holds the data kept for each drawing. The base init insists on a database, and the base
 * library's packet then builds its display manager and relation graph on it.
 */
#include "OxaDatabaseData.h"

#include "OxaDispRepMgr.h"
#include "OxaObjRelGraph.h"

#include "rx/KoRxSystem.h"

KORX_DEFINE(OxaDatabaseData, KoRxObject)
KORX_DEFINE_CREATABLE(OxaDatabaseDataOxaBase, OxaDatabaseData, nullptr, L"OxaBase70")

OxaDatabaseData::~OxaDatabaseData() = default;

Kova::ErrorStatus OxaDatabaseData::init()
{
    if (!m_database)
        korxAbort(L"OxaDatabaseData::init() NULL database!");
    return Kova::eOk;
}

OxaDatabaseDataOxaBase::~OxaDatabaseDataOxaBase() = default;

Kova::ErrorStatus OxaDatabaseDataOxaBase::init()
{
    // The database check must pass first, because both objects below are built from database().
    if (Kova::ErrorStatus es = OxaDatabaseData::init())
        return es;
    m_dispRepMgr = std::make_unique<OxaDispRepMgr>(database());
    m_objRelGraph = std::make_unique<OxaObjRelGraph>(database());
    return Kova::eOk;
}
