#include "OxaDatabaseData.h"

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
