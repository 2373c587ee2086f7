// What the layer manager shows and edits of one layer: the plain record of snapshots
// (CLayerStateInfo) and the record of the shadow layer table (CLayerInfo), which also knows
// the name the layer has in the drawing. The extended data "KoOxaLayerStandard" ties a host
// layer to its naming standard and keeps a description the user typed.
#pragma once

#include "App/OxaCoreExport.h"
#include "Keying/NodeState.h"
#include "KoStatus.h"
#include "OxaRmCString.h"
#include "db/KoCmColor.h"
#include "db/KoDbObjectId.h"
#include "win/CArchive.h"
#include "win/CObject.h"

#include <cstdint>

class CBitmap;
class KoDbDatabase;
class KoDbLayerTable;
class KoDbLayerTableRecord;
class KoOxaUkLayerStandardsList;
class OxaLayerShadowLayerTable;

// The application of the layer extended data.
OXACORE_EXPORT extern const wchar_t* const LAYERSTD_REGAPP;

class OXACORE_EXPORT CLayerStateInfo : public CObject {
public:
    // The form records are written in.
    static constexpr UINT kForm = 5;

    // A record with the defaults; null takes the working drawing.
    explicit CLayerStateInfo(KoDbDatabase* db);
    // A record for a layer of that name, its standard guessed from the name.
    CLayerStateInfo(KoDbDatabase* db, const wchar_t* name, OxaLayerShadowLayerTable* table);
    CLayerStateInfo(KoDbDatabase* db, KoDbLayerTableRecord* layer, OxaLayerShadowLayerTable* table);
    CLayerStateInfo(const CLayerStateInfo& other) = default;
    // Everything but the drawing.
    CLayerStateInfo& operator=(const CLayerStateInfo& other);
    ~CLayerStateInfo() override = default;

    const OxaRmCString& name() const { return m_name; }
    const OxaRmCString& userDescription() const { return m_description; }
    const NodeState& state() const { return m_state; }
    NodeState& state() { return m_state; }
    bool isUserDescription() const { return m_userDescription; }
    const OxaRmCString& layerSystem() const { return m_standard; }
    const OxaRmCString& plotStyleName() const { return m_plotStyle; }
    void setPlotStyleName(const wchar_t* name) { m_plotStyle = name ? name : L""; }
    std::int32_t lineWeight() const { return m_lineWeight; }
    void setLineWeight(std::int32_t weight) { m_lineWeight = weight; }
    void lineTypeName(OxaRmCString& name) const { name = m_linetype; }
    void lineTypeLocalName(OxaRmCString& name) const { name = m_linetypeLocal; }
    const OxaRmCString& lineTypeFile() const { return m_linetypeFile; }
    void setLineTypeFile(const wchar_t* file) { m_linetypeFile = file ? file : L""; }
    const KoCmColor& color() const { return m_color; }
    void setColor(const KoCmColor& color) { m_color = color; }
    void setThisVP(LAYERSTATE s) { m_state.setThisVP(s); }
    void setColumnState(LAYERCOLINDEX column, LAYERSTATE s) { m_state.setStateForColumn(column, s); }
    bool isXRef() const { return m_name.Find(L'|') >= 0; }
    KoDbDatabase* database() const { return m_db; }
    OxaLayerShadowLayerTable* table() const { return m_table; }
    void setTable(OxaLayerShadowLayerTable* table) { m_table = table; }

    void setName(const wchar_t* name);
    void setUserDescription(const wchar_t* text);
    void setLineTypeName(const wchar_t* name);
    // true when a reserved linetype name was translated.
    bool localizeLinetype();
    // The linetype record's name, read under the drawing's document lock.
    Kova::ErrorStatus lineTypeName(const KoDbObjectId* linetypeId, OxaRmCString& name) const;
    void setLayerSystem(const wchar_t* standard);
    void setCurrentLayer(const wchar_t* name) const;
    void currentLayer(OxaRmCString& name) const;
    void init(KoDbLayerTableRecord* layer);
    void setFrom(KoDbLayerTableRecord* layer) { CLayerStateInfo::init(layer); }

    // Writes states, colour, linetype, lineweight and plot style into the host layer; true
    // when a freeze, colour or linetype changed.
    bool applyToKovaTable(KoDbLayerTableRecord* layer);
    // The layer of the record's name; false when the drawing lacks it.
    bool applyToKovaTable(KoDbLayerTable* table);

    void Serialize(CArchive& ar) override;

    // The standard named by the layer's data (empty when the list lacks it); 22 without data.
    static Kova::ErrorStatus getLayerSystem(KoDbDatabase* db, KoDbLayerTableRecord* layer, OxaRmCString& standard,
                                            KoOxaUkLayerStandardsList* list);
    // The first standard the name fits, or empty.
    static Kova::ErrorStatus guessLayerSystem(KoDbDatabase* db, const wchar_t* name, OxaRmCString& standard,
                                              KoOxaUkLayerStandardsList* list);
    static Kova::ErrorStatus getLayerSystemDescription(KoDbDatabase* db, const wchar_t* name, const wchar_t* standard,
                                                       OxaRmCString& description, KoOxaUkLayerStandardsList* list);
    static Kova::ErrorStatus setLayerSystem(KoDbLayerTableRecord* layer, const wchar_t* standard,
                                            const wchar_t* description, KoOxaUkLayerStandardsList* list);
    static Kova::ErrorStatus removeLayerSystem(KoDbLayerTableRecord* layer);
    static Kova::ErrorStatus getDescOverride(KoDbLayerTableRecord* layer, OxaRmCString& description);

protected:
    void commonConstruct();
    void setDefaults(LAYERSTATE thisVP);
    // The description the standard gives the current name.
    OxaRmCString derivedDescription() const;
    KoOxaUkLayerStandardsList* standards() const;

    OxaRmCString m_name;
    OxaRmCString m_linetype;
    OxaRmCString m_linetypeFile;
    OxaRmCString m_linetypeLocal;
    KoCmColor m_color;
    std::int32_t m_lineWeight = -3;
    OxaRmCString m_plotStyle;
    OxaRmCString m_standard;
    OxaRmCString m_description;
    NodeState m_state;
    bool m_userDescription = false;
    OxaLayerShadowLayerTable* m_table = nullptr;
    KoDbDatabase* m_db = nullptr;
};

class OXACORE_EXPORT CLayerInfo : public CLayerStateInfo {
public:
    explicit CLayerInfo(KoDbDatabase* db);
    CLayerInfo(KoDbDatabase* db, const wchar_t* name, OxaLayerShadowLayerTable* table);
    CLayerInfo(KoDbDatabase* db, KoDbLayerTableRecord* layer, OxaLayerShadowLayerTable* table);
    CLayerInfo(const CLayerInfo& other) = default;
    explicit CLayerInfo(const CLayerStateInfo& other);
    CLayerInfo& operator=(const CLayerInfo& other) = default;

    // The current name: the record's key in the shadow table (upper-cased).
    const OxaRmCString& modName() const { return m_name; }
    const OxaRmCString& drawingName() const { return m_drawingName; }
    bool isRenamed() const { return m_drawingName != m_name; }
    bool isXref() const { return isXRef(); }
    bool createFlag() const { return m_create; }
    void setCreateFlag(bool on) { m_create = on; }
    // The state images of a layer list: no layer list here draws images, so the bitmaps are left
    // as they are.
    static void loadImages(CBitmap& /*on*/, CBitmap& /*off*/, CBitmap& /*frozen*/, CBitmap& /*thawed*/,
                           CBitmap& /*locked*/, CBitmap& /*unlocked*/, CBitmap& /*plot*/, CBitmap& /*noPlot*/)
    {
    }

    void setUserDescription(const wchar_t* text);
    void setLayerSystem(const wchar_t* standard);
    bool isCurrent() const;
    void init(KoDbLayerTableRecord* layer);

    // Whether the change keeps the current layer on and thawed (asking or telling unless silent).
    bool isOKtoChange(LAYERCOLINDEX column, LAYERSTATE state, bool silent);
    bool isOKtoChange(LAYERCOLINDEX column, bool on);
    void setProperty(LAYERCOLINDEX column, LAYERSTATE state);
    void setPropertyBool(LAYERCOLINDEX column, bool on);
    // States, colour and linetype of a snapshot record.
    void setProperties(const CLayerStateInfo* source);
    // A rename in the mirror, by the host's name rules; false (with a message) when refused.
    bool setName(const wchar_t* name);
    // 1 changed, 0 nothing to report, -1 blocked by a layer that still holds the name.
    int apply(KoDbLayerTable* table, KoOxaUkLayerStandardsList* list);
    // 1 created, -1 not possible.
    int generateLayer(KoDbLayerTable* table);

private:
    OxaRmCString m_drawingName;
    bool m_create = false;
};
