// An in-memory mirror of a drawing's layer table: the layer manager edits layer records here
// freely and writes them back in one step.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaRmCString.h"

#include <map>
#include <vector>

class CLayerInfo;
class KoDbDatabase;
class KoOxaUkLayerStandardsList;

class OXACORE_EXPORT OxaLayerShadowLayerTable {
public:
    using LayerMap = std::map<OxaRmCString, CLayerInfo*>;

    OxaLayerShadowLayerTable(KoDbDatabase* db, KoOxaUkLayerStandardsList* standards);
    virtual ~OxaLayerShadowLayerTable();
    OxaLayerShadowLayerTable(const OxaLayerShadowLayerTable&) = delete;
    OxaLayerShadowLayerTable& operator=(const OxaLayerShadowLayerTable&) = delete;

    KoDbDatabase* database() const { return m_db; }
    KoOxaUkLayerStandardsList* standards() const { return m_standards; }
    bool isBusy() const { return m_busy; }
    int size() const { return static_cast<int>(m_layers.size()); }

    // Fills the table from the drawing's layers; a layer that still exists keeps its record.
    void loadFromKova();
    void reloadFromKova();
    void clear();
    CLayerInfo* Find(const wchar_t* name) const;
    // A record for a new layer (nothing is written to the drawing); null with a message when
    // the name is taken.
    CLayerInfo* addLayer(const wchar_t* name);
    // Held under the upper-case current name; a record held there before is not destroyed.
    void addLayerInfo(CLayerInfo* record);
    // The record is the caller's afterwards.
    void removeLayer(const wchar_t* name);
    // A name change in the mirror only; false (with a message when the name is taken) when refused.
    bool renameLayer(const wchar_t* oldName, const wchar_t* newName);
    // Writes the mirror back to the drawing; true when a layer reported a change.
    bool apply();
    // Takes a record out of the mirror whose layer left the drawing; a caller may still hold
    // it, so it lives on until the table is cleared.
    void retireLayer(const wchar_t* name);

    // Records in ascending key order.
    class OXACORE_EXPORT XItr {
    public:
        explicit XItr(const OxaLayerShadowLayerTable* table) : m_table(table) { restart(); }
        void restart();
        CLayerInfo* next();

    private:
        const OxaLayerShadowLayerTable* m_table;
        LayerMap::const_iterator m_at;
    };

    static OxaRmCString key(const wchar_t* name);

private:
    void markViewportFreezes();

    LayerMap m_layers;
    std::vector<CLayerInfo*> m_retired;
    KoOxaUkLayerStandardsList* m_standards;
    KoDbDatabase* m_db;
    bool m_busy = false;
};
