// The drawing setup object: a drawing's units, scale and layer standard settings, kept in
// its named-object dictionary under "OXA_VARS_DWGSETUP" and filed with the drawing.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDbObject.h"
#include "db/KoDbObjectId.h"

#include <cstdint>
#include <map>
#include <string>

class KoDbDatabase;
class KoDbMaterial;
class OxaScaleInfo;

class OXABASE_EXPORT OxaDbVarsDwgSetup : public KoDbObject {
    KORX_DECLARE(OxaDbVarsDwgSetup);

    OxaDbVarsDwgSetup() = default;
    ~OxaDbVarsDwgSetup() override;

    static const wchar_t* dictionaryKey() { return L"OXA_VARS_DWGSETUP"; }
    // The id of the drawing's setup object; null when it has none. The flag is accepted for
    // the callers' sake: a missing object is never made here.
    static KoDbObjectId find(const KoDbDatabase* db, bool flag = true);
    // Opens the drawing's setup object. Opened for write, a missing one is made with the
    // standard values; opened for read, a missing one gives eKeyNotFound.
    static Kova::ErrorStatus get(OxaDbVarsDwgSetup*& setup, KoDb::OpenMode mode, KoDbDatabase* db);

    // Rescales the objects of the drawing about the world origin: entities are transformed,
    // block references only moved (their blocks' contents are rescaled themselves), block
    // origins moved, and the product's objects rescale what they keep. Objects of another
    // drawing are left alone, erased ones with skipErased; with report a failure is told on
    // the command line. The first failure's status, after trying every object.
    static Kova::ErrorStatus unitScaleObjects(const KoDbObjectIdArray& ids, const OxaScaleInfo& info,
                                              KoDbDatabase* db, bool skipErased, bool report);

    // Rescales what a material (open for write) measures in drawing units: the tile size of
    // its maps. Maps fitted to each object follow no unit and are left alone.
    static Kova::ErrorStatus unitScaleKoDbMaterial(KoDbMaterial* material, double factor);

    // The standard values for the drawing (its measurement decides the units).
    void setToStandard(const KoDbDatabase* db);

    // Makes the drawing's current annotation scale match its drawing scale (1:dwgScale), taking a
    // listed scale of that ratio or adding one. changed tells whether the current scale was switched;
    // a drawing without a setup object, or with no usable scale, is left alone.
    static Kova::ErrorStatus syncDwgScale(KoDbDatabase* db, bool& changed);
    // The other way: the drawing scale takes the ratio of the current annotation scale, so that
    // the drawing opens again at the scale it was left at. A drawing without a setup object,
    // or a scale without a usable ratio, is left alone.
    static Kova::ErrorStatus followCannoscale(KoDbDatabase* db);

    int linearUnit() const;
    Kova::ErrorStatus setLinearUnit(int unit);
    int linearDisplayFormat() const;
    Kova::ErrorStatus setLinearDisplayFormat(int format);
    int linearPrecision() const;
    Kova::ErrorStatus setLinearPrecision(int precision);
    int angularDisplayFormat() const;
    Kova::ErrorStatus setAngularDisplayFormat(int format);
    double dwgScale() const;
    Kova::ErrorStatus setDwgScale(double scale);
    double textHeight() const;
    Kova::ErrorStatus setTextHeight(double height);
    bool scaleOnInsert() const;
    Kova::ErrorStatus setScaleOnInsert(bool on);
    bool matchInsunits() const;
    Kova::ErrorStatus setMatchInsunits(bool on);
    // The layer file (a drawing holding layer key styles and standards) and the drawing's
    // layer key style; an empty style or "<Default>" means none chosen.
    std::wstring layerFile() const;
    Kova::ErrorStatus setLayerFile(const wchar_t* file);
    std::wstring layerStandard() const;
    Kova::ErrorStatus setLayerStandard(const wchar_t* name);
    bool alwaysUpdateLayerKeyStyle() const;
    Kova::ErrorStatus setAlwaysUpdateLayerKeyStyle(bool on);
    // Whether the blocks of an overlaid reference are drawn in that drawing's own default display
    // configuration; a drawing without a setup object says no.
    static bool xrefOverlaysUseOwnDisplayConfig(KoDbDatabase* db);
    bool xrefOverlaysUseOwnDisplayConfig() const;
    Kova::ErrorStatus setXrefOverlaysUseOwnDisplayConfig(bool on);
    // Which display configuration (by name) each annotation scale (by name) switches to.
    const std::map<std::wstring, std::wstring>& scaleToConfigMapping() const;
    // An empty configuration name removes the scale's entry.
    Kova::ErrorStatus setScaleConfig(const wchar_t* scaleName, const wchar_t* configName);
    std::int64_t lastLayerStyleUpdate() const;
    Kova::ErrorStatus setLastLayerKeyStyleUpdate(std::int64_t fileTime);
    // How areas and volumes are shown: a built-in unit (OxaUnit), decimals and the suffix.
    int areaDisplayUnit() const;
    Kova::ErrorStatus setAreaDisplayUnit(int unit);
    int areaPrecision() const;
    Kova::ErrorStatus setAreaPrecision(int precision);
    std::wstring areaSuffix() const;
    Kova::ErrorStatus setAreaSuffix(const wchar_t* suffix);
    int volumeDisplayUnit() const;
    Kova::ErrorStatus setVolumeDisplayUnit(int unit);
    int volumePrecision() const;
    Kova::ErrorStatus setVolumePrecision(int precision);
    std::wstring volumeSuffix() const;
    Kova::ErrorStatus setVolumeSuffix(const wchar_t* suffix);
    // The host's unit variables follow the setup even where the product's display settings
    // application would otherwise keep them.
    bool forceKovaVarsInOE() const;
    Kova::ErrorStatus setForceKovaVarsInOE(bool on);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    std::int32_t m_linearUnit = 0;
    std::int32_t m_linearFormat = 2;
    std::int32_t m_linearPrecision = 4;
    std::int32_t m_angularFormat = 0;
    double m_dwgScale = 1.0;
    double m_textHeight = 0.0;
    bool m_scaleOnInsert = true;
    bool m_matchInsunits = true;
    std::wstring m_layerFile;
    std::wstring m_layerStandard;
    bool m_alwaysUpdateLayerKeyStyle = false;
    std::int64_t m_lastLayerStyleUpdate = 0;
    bool m_xrefOverlaysUseOwnDisplayConfig = false;
    std::map<std::wstring, std::wstring> m_scaleToConfig;
    std::int32_t m_areaUnit = 0;
    std::int32_t m_areaPrecision = 2;
    std::wstring m_areaSuffix;
    std::int32_t m_volumeUnit = 0;
    std::int32_t m_volumePrecision = 2;
    std::wstring m_volumeSuffix;
    bool m_forceKovaVarsInOE = false;
};
