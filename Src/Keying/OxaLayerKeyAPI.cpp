#include "Keying/OxaLayerKeyAPI.h"

#include "OxaLayerKeyStyleImp.h"
#include "OxaRmCString.h"

void OxaLayerKeyAPI::initApplyOverrides(bool remove)
{
    if (remove)
        OxaLayerKeyStyleImp::setKeyingHooks(nullptr, nullptr);
    else
        OxaLayerKeyStyleImp::setKeyingHooks(&OxaLayerKeyAPI::initKeying, &OxaLayerKeyAPI::applyModifiersWithOverrides);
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
