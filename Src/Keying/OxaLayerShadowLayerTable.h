// A copy of a drawing's layer names that the layer tools work on, with the drawing's layer
// standards beside it.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaRmCStringArray.h"

class KoDbDatabase;
class KoOxaUkLayerStandardsList;

class OXACORE_EXPORT OxaLayerShadowLayerTable {
public:
    OxaLayerShadowLayerTable(KoDbDatabase* db, KoOxaUkLayerStandardsList* standards)
        : m_db(db), m_standards(standards)
    {
    }
    virtual ~OxaLayerShadowLayerTable() = default;

    // Fills the table from the drawing's layer table, in its order; erased layers are left
    // out. The status of opening the table.
    Kova::ErrorStatus loadFromKova();
    const OxaRmCStringArray& layerNames() const { return m_layers; }
    KoOxaUkLayerStandardsList* standards() const { return m_standards; }

private:
    KoDbDatabase* m_db;
    KoOxaUkLayerStandardsList* m_standards;
    OxaRmCStringArray m_layers;
};
