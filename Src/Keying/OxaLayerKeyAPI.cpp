#include "Keying/OxaLayerKeyAPI.h"

#include "OxaDbVarsDwgSetup.h"
#include "OxaLayerKeyStyleImp.h"
#include "OxaRmCString.h"

void OxaLayerKeyAPI::initApplyOverrides(bool remove)
{
    if (remove)
        OxaLayerKeyStyleImp::setKeyingHooks(nullptr, nullptr);
    else
        OxaLayerKeyStyleImp::setKeyingHooks(&OxaLayerKeyAPI::initKeying,
                                            &OxaLayerKeyAPI::applyModifiersWithOverrides);
}

Kova::ErrorStatus OxaLayerKeyAPI::initKeying(KoDbDatabase* db)
{
    return db ? Kova::eOk : Kova::eExplodeBeforeTransform;
}

Kova::ErrorStatus OxaLayerKeyAPI::applyModifiersWithOverrides(KoDbDatabase* db, const wchar_t* layerKey,
                                                              OxaRmCString& layerName)
{
    if (!db)
        return Kova::eExplodeBeforeTransform;
    if (!layerKey)
        return Kova::eNullObjectPointer;
    layerName = layerKey;
    return Kova::eOk;
}

OxaLayerKeyAPI::OxaLayerKeyAPI(KoDbDatabase* db, bool noImport) : m_db(db), m_noImport(noImport) {}

Kova::ErrorStatus OxaLayerKeyAPI::currentLayerKeyStyle(OxaRmCString& name) const
{
    if (!m_db)
        return Kova::eExplodeBeforeTransform;
    name.Empty();
    OxaDbVarsDwgSetup* setup = nullptr;
    if (OxaDbVarsDwgSetup::get(setup, KoDb::kForRead, m_db) != Kova::eOk || !setup)
        return Kova::eOutOfMemory;
    name = setup->layerStandard();
    setup->close();
    return Kova::eOk;
}
