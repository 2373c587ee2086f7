// The module's data of one drawing: the reactors the module keeps on every drawing, the
// drawing's graphics-marker cache and, from first use, its layer-standards list.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaDatabaseData.h"

class KoGsModel;
class KoOxaUkLayerStandardsList;
class KoRxClass;
class OxaAnchorReactor;
class OxaGiGeomShareKoGsModelReactor;
class OxaUiDatabaseCache;
class OxaVisualStyleReactor;

class OXACORE_EXPORT OxaDatabaseDataOxaCore : public OxaDatabaseData {
    OXACORE_RX_DECLARE(OxaDatabaseDataOxaCore);

    OxaDatabaseDataOxaCore() = default;
    ~OxaDatabaseDataOxaCore() override;

    Kova::ErrorStatus init() override;

    KoOxaUkLayerStandardsList* getLayerStdList();
    // Reloads a list that exists; makes none.
    void resetLayerStdList();
    // False when the reactor exists already or the model is not this drawing's.
    bool initGeometryShareGsModelReactor(KoGsModel* model);
    // 3 for a null class, 374 before init, else the visual-style reactor's answer.
    Kova::ErrorStatus addDisallowedEntityTypeForVisualStyleReactor(KoRxClass* cls, bool exactClassOnly);
    Kova::ErrorStatus removeDisallowedEntityTypeForVisualStyleReactor(KoRxClass* cls);

    OxaAnchorReactor* anchorReactor() const { return m_anchorReactor; }
    OxaVisualStyleReactor* visualStyleReactor() const { return m_visualStyleReactor; }
    OxaUiDatabaseCache* markerCache() const { return m_markerCache; }
    OxaGiGeomShareKoGsModelReactor* geometryShareModelReactor() const { return m_gsModelReactor; }
    bool hasLayerStdList() const { return m_layerStdList != nullptr; }

    // The work after opening the drawing and after a DXF import has been done.
    bool m_openHandled = false;
    bool m_dxfInHandled = false;
    // The layer key style was compared with the layer file's once.
    bool layerKeyStyleChecked = false;

private:
    OxaAnchorReactor* m_anchorReactor = nullptr;
    OxaVisualStyleReactor* m_visualStyleReactor = nullptr;
    KoOxaUkLayerStandardsList* m_layerStdList = nullptr;
    OxaUiDatabaseCache* m_markerCache = nullptr;
    OxaGiGeomShareKoGsModelReactor* m_gsModelReactor = nullptr;
};
