/*
 * Builds, hands out and deletes the objects the module attaches to one drawing. init() makes the
 * anchor reactor, the visual-style reactor and the marker cache, while the layer-standards list
 * waits for its first request and the graphics-model reactor for a matching model. The destructor
 * deletes all five and takes the drawing off the hub's scale list.
 */
#include "App/OxaDatabaseDataOxaCore.h"

#include "App/OxaAnchorReactor.h"
#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "App/OxaGiGeomShareKoGsModelReactor.h"
#include "App/OxaVisualStyleReactor.h"
#include "Keying/KoOxaUkLayerStandardsList.h"
#include "OxaRxClassDecorator.h"
#include "Utils/OxauCommon.h"
#include "Utils/OxaUiDatabaseCache.h"
#include "db/KoDbDatabase.h"

using Oxau::deleteAndClear;

namespace {

KoRxObject* makeOxaDatabaseDataOxaCore()
{
    return new OxaDatabaseDataOxaCore();
}


} // namespace

OXACORE_RX_DEFINE(OxaDatabaseDataOxaCore, OxaDatabaseData, &makeOxaDatabaseDataOxaCore)

OxaRxClassDecorator gOxaDecoratorOxaDatabaseDataOxaCore(L"OxaDatabaseDataOxaCore", L"OxaDatabaseData",
                                                        &OxaDatabaseDataOxaCore::rxInit,
                                                        &OxaDatabaseDataOxaCore::desc, &_hdllInstance, -1, -1);

OxaDatabaseDataOxaCore::~OxaDatabaseDataOxaCore()
{
    deleteAndClear(m_anchorReactor);
    deleteAndClear(m_layerStdList);
    // The hub is null once it has started to end, so a packet deleted during that end leaves the
    // scale list alone.
    if (OxaCoreServices* hub = OxaCoreServices::service())
        hub->removeDbFromDbScaleListDefaults(database());
    deleteAndClear(m_visualStyleReactor);
    deleteAndClear(m_markerCache);
    deleteAndClear(m_gsModelReactor);
}

Kova::ErrorStatus OxaDatabaseDataOxaCore::init()
{
    // The base goes first, and its failure returns before any object is touched.
    const Kova::ErrorStatus es = OxaDatabaseData::init();
    if (es != Kova::eOk)
        return es;
    // A repeated init() replaces these three instead of leaking them; the layer-standards list and
    // the model reactor stay.
    deleteAndClear(m_anchorReactor);
    deleteAndClear(m_visualStyleReactor);
    deleteAndClear(m_markerCache);
    m_anchorReactor = new OxaAnchorReactor(database());
    m_visualStyleReactor = new OxaVisualStyleReactor(database());
    m_markerCache = new OxaUiDatabaseCache();
    return Kova::eOk;
}

KoOxaUkLayerStandardsList* OxaDatabaseDataOxaCore::getLayerStdList()
{
    if (!m_layerStdList)
        m_layerStdList = new KoOxaUkLayerStandardsList(database());
    return m_layerStdList;
}

void OxaDatabaseDataOxaCore::resetLayerStdList()
{
    if (m_layerStdList)
        m_layerStdList->resetFromCurrentDwg();
}

bool OxaDatabaseDataOxaCore::initGeometryShareGsModelReactor(KoGsModel* model)
{
    // The first accepted model stays for the packet's life, as no method clears the reactor.
    if (m_gsModelReactor || !model || !database() || model != database()->gsModel())
        return false;
    m_gsModelReactor = new OxaGiGeomShareKoGsModelReactor(database(), model);
    return true;
}

Kova::ErrorStatus OxaDatabaseDataOxaCore::addDisallowedEntityTypeForVisualStyleReactor(KoRxClass* cls,
                                                                                       bool exactClassOnly)
{
    // Tested before the reactor, so a null class gives eInvalidInput even before init().
    if (!cls)
        return Kova::eInvalidInput;
    if (!m_visualStyleReactor)
        return Kova::eNoReactor;
    return m_visualStyleReactor->addNotRegenEntityType(cls, exactClassOnly);
}

Kova::ErrorStatus OxaDatabaseDataOxaCore::removeDisallowedEntityTypeForVisualStyleReactor(KoRxClass* cls)
{
    if (!cls)
        return Kova::eInvalidInput;
    if (!m_visualStyleReactor)
        return Kova::eNoReactor;
    return m_visualStyleReactor->removeNotRegenEntityType(cls);
}
