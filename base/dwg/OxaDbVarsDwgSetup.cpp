#include "OxaDbVarsDwgSetup.h"

#include "OxaUnit.h"

#include "db/KoDbAnnotationScale.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbFiler.h"
#include "db/KoDbMaterial.h"
#include "db/KoDbObjectPointer.h"
#include "OxaBaseUtils.h"
#include "OxaDbObject.h"
#include "OxaScaleInfo.h"
#include "db/KoDbBlockTable.h"
#include "db/entities/KoDbBlockReference.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

KORX_DEFINE_CREATABLE(OxaDbVarsDwgSetup, KoDbObject, L"OXA_VARS_DWGSETUP", L"OxaBase70")

namespace {

// Filed layout, version 1: the numbers, then the texts, then the layer key style state; version 2
// adds the overlay switch at the end, version 3 the scale-to-configuration pairs after it,
// version 4 the area and volume display settings and the forced host variables.
constexpr std::int16_t kFilingVersion = 4;

// The standard units: inches for an imperial drawing, millimetres otherwise.
constexpr int kImperialUnit = 31;
constexpr int kMetricUnit = 25;

} // namespace

OxaDbVarsDwgSetup::~OxaDbVarsDwgSetup() = default;

KoDbObjectId OxaDbVarsDwgSetup::find(const KoDbDatabase* db, bool)
{
    KoDbObjectId id;
    KoDbDictionary* nod = nullptr;
    if (!db || db->getNamedObjectsDictionary(nod, KoDb::kForRead) != Kova::eOk)
        return id;
    if (nod->getAt(dictionaryKey(), id) != Kova::eOk || id.objectClass() != desc())
        id = KoDbObjectId();
    nod->close();
    return id;
}

namespace {

// Drawing units per paper unit; 0 for a scale that has none.
double drawingPerPaper(const KoDbAnnotationScale& scale)
{
    double paper = 0.0, drawing = 0.0;
    if (scale.getPaperUnits(paper) != Kova::eOk || scale.getDrawingUnits(drawing) != Kova::eOk || !(paper > 0.0))
        return 0.0;
    return drawing / paper;
}

bool sameRatio(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fmax(std::fabs(a), std::fabs(b)); }

} // namespace

Kova::ErrorStatus OxaDbVarsDwgSetup::followCannoscale(KoDbDatabase* db)
{
    const KoDbObjectId id = find(db);
    if (id.isNull())
        return Kova::eOk;
    std::unique_ptr<KoDbAnnotationScale> current(db->cannoscale());
    const double ratio = current ? drawingPerPaper(*current) : 0.0;
    if (!std::isfinite(ratio) || !(ratio > 0.0))
        return Kova::eOk;
    KoDbObjectPointer<OxaDbVarsDwgSetup> setup(id, KoDb::kForRead);
    if (setup.openStatus() != Kova::eOk)
        return setup.openStatus();
    if (sameRatio(setup->dwgScale(), ratio))
        return Kova::eOk;
    if (Kova::ErrorStatus es = setup->upgradeOpen())
        return es;
    return setup->setDwgScale(ratio);
}

Kova::ErrorStatus OxaDbVarsDwgSetup::syncDwgScale(KoDbDatabase* db, bool& changed)
{
    changed = false;
    const KoDbObjectId id = find(db);
    if (id.isNull())
        return Kova::eOk;
    double target = 0.0;
    {
        KoDbObjectPointer<OxaDbVarsDwgSetup> setup(id, KoDb::kForRead);
        if (setup.openStatus() != Kova::eOk)
            return setup.openStatus();
        target = setup->dwgScale();
    }
    if (!std::isfinite(target) || !(target > 0.0))
        return Kova::eOk;
    if (std::unique_ptr<KoDbAnnotationScale> current(db->cannoscale());
        current && sameRatio(drawingPerPaper(*current), target))
        return Kova::eOk;

    // A listed scale of the same ratio keeps the user's own name for it.
    for (const KoDbAnnotationScale& scale : kodbAnnotationScales(db)) {
        if (sameRatio(drawingPerPaper(scale), target)) {
            if (Kova::ErrorStatus es = db->setCannoscale(&scale))
                return es;
            changed = true;
            return Kova::eOk;
        }
    }
    std::wstring number = std::to_wstring(target);
    if (target == std::floor(target) && target < 1e15)
        number = std::to_wstring(static_cast<long long>(target));
    else
        number.erase(number.find_last_not_of(L'0') + 1);
    // A listed scale may carry the name with another ratio; the new one must not pose as it.
    const std::vector<KoDbAnnotationScale> listed = kodbAnnotationScales(db);
    const auto taken = [&](const std::wstring& n) {
        for (const KoDbAnnotationScale& s : listed) {
            std::wstring other;
            if (s.getName(other) == Kova::eOk && other == n)
                return true;
        }
        return false;
    };
    std::wstring name = L"1:" + number;
    for (int n = 2; taken(name); ++n)
        name = L"1:" + number + L" (" + std::to_wstring(n) + L")";
    KoDbAnnotationScale made(name.c_str(), 1.0, target);
    if (Kova::ErrorStatus es = db->setCannoscale(&made))
        return es;
    changed = true;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbVarsDwgSetup::get(OxaDbVarsDwgSetup*& setup, KoDb::OpenMode mode, KoDbDatabase* db)
{
    setup = nullptr;
    if (!db)
        return Kova::eNullObjectPointer;
    const KoDbObjectId id = find(db);
    if (!id.isNull()) {
        KoDbObject* obj = nullptr;
        if (Kova::ErrorStatus es = kodbOpenObject(obj, id, mode))
            return es;
        setup = OxaDbVarsDwgSetup::cast(obj);
        return Kova::eOk;
    }
    if (mode != KoDb::kForWrite)
        return Kova::eKeyNotFound;
    KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
    if (Kova::ErrorStatus es = nod.openStatus())
        return es;
    KoDbObjectPointer<OxaDbVarsDwgSetup> made(new OxaDbVarsDwgSetup());
    made->setToStandard(db);
    KoDbObjectId newId;
    if (Kova::ErrorStatus es = nod->setAt(dictionaryKey(), made, newId))
        return es;
    nod.close();
    setup = made.release_ownership();
    return Kova::eOk;
}

void OxaDbVarsDwgSetup::setToStandard(const KoDbDatabase* db)
{
    const bool imperial = !db || db->measurement() == KoDb::kEnglish;
    m_linearUnit = imperial ? kImperialUnit : kMetricUnit;
    m_linearFormat = imperial ? 4 : 2;
    m_linearPrecision = imperial ? 4 : 0;
    m_angularFormat = 0;
    m_dwgScale = imperial ? 96.0 : 100.0;
    m_textHeight = imperial ? 0.09375 : 2.5;
    m_scaleOnInsert = true;
    m_matchInsunits = true;
    m_layerFile = L"OxaLayerStandards.dwg";
    m_layerStandard = L"Standard";
    m_alwaysUpdateLayerKeyStyle = false;
    m_lastLayerStyleUpdate = 0;
    m_xrefOverlaysUseOwnDisplayConfig = false;
    m_scaleToConfig.clear();
    m_areaUnit = imperial ? OxaUnit::kSquareFeet : OxaUnit::kSquareMeters;
    m_areaPrecision = 2;
    m_areaSuffix = OxaUnit::localizedAbbreviation(static_cast<OxaUnit::BuiltinUnits>(m_areaUnit), 0, 1);
    m_volumeUnit = imperial ? OxaUnit::kCubicFeet : OxaUnit::kCubicMeters;
    m_volumePrecision = 2;
    m_volumeSuffix = OxaUnit::localizedAbbreviation(static_cast<OxaUnit::BuiltinUnits>(m_volumeUnit), 0, 1);
    m_forceKovaVarsInOE = false;
}

#define OXA_SETUP_FIELD(Type, Getter, Setter, Member)                                                        \
    Type OxaDbVarsDwgSetup::Getter() const                                                                   \
    {                                                                                                        \
        assertReadEnabled();                                                                                 \
        return Member;                                                                                       \
    }                                                                                                        \
    Kova::ErrorStatus OxaDbVarsDwgSetup::Setter(Type value)                                                  \
    {                                                                                                        \
        assertWriteEnabled();                                                                                \
        Member = value;                                                                                      \
        return Kova::eOk;                                                                                    \
    }

OXA_SETUP_FIELD(int, linearUnit, setLinearUnit, m_linearUnit)
OXA_SETUP_FIELD(int, linearDisplayFormat, setLinearDisplayFormat, m_linearFormat)
OXA_SETUP_FIELD(int, linearPrecision, setLinearPrecision, m_linearPrecision)
OXA_SETUP_FIELD(int, angularDisplayFormat, setAngularDisplayFormat, m_angularFormat)
OXA_SETUP_FIELD(double, dwgScale, setDwgScale, m_dwgScale)
OXA_SETUP_FIELD(double, textHeight, setTextHeight, m_textHeight)
OXA_SETUP_FIELD(bool, scaleOnInsert, setScaleOnInsert, m_scaleOnInsert)
OXA_SETUP_FIELD(bool, matchInsunits, setMatchInsunits, m_matchInsunits)
OXA_SETUP_FIELD(bool, alwaysUpdateLayerKeyStyle, setAlwaysUpdateLayerKeyStyle, m_alwaysUpdateLayerKeyStyle)
OXA_SETUP_FIELD(bool, xrefOverlaysUseOwnDisplayConfig, setXrefOverlaysUseOwnDisplayConfig,
                m_xrefOverlaysUseOwnDisplayConfig)
OXA_SETUP_FIELD(std::int64_t, lastLayerStyleUpdate, setLastLayerKeyStyleUpdate, m_lastLayerStyleUpdate)
OXA_SETUP_FIELD(int, areaDisplayUnit, setAreaDisplayUnit, m_areaUnit)
OXA_SETUP_FIELD(int, areaPrecision, setAreaPrecision, m_areaPrecision)
OXA_SETUP_FIELD(int, volumeDisplayUnit, setVolumeDisplayUnit, m_volumeUnit)
OXA_SETUP_FIELD(int, volumePrecision, setVolumePrecision, m_volumePrecision)
OXA_SETUP_FIELD(bool, forceKovaVarsInOE, setForceKovaVarsInOE, m_forceKovaVarsInOE)

std::wstring OxaDbVarsDwgSetup::areaSuffix() const
{
    assertReadEnabled();
    return m_areaSuffix;
}

Kova::ErrorStatus OxaDbVarsDwgSetup::setAreaSuffix(const wchar_t* suffix)
{
    assertWriteEnabled();
    m_areaSuffix = suffix ? suffix : L"";
    return Kova::eOk;
}

std::wstring OxaDbVarsDwgSetup::volumeSuffix() const
{
    assertReadEnabled();
    return m_volumeSuffix;
}

Kova::ErrorStatus OxaDbVarsDwgSetup::setVolumeSuffix(const wchar_t* suffix)
{
    assertWriteEnabled();
    m_volumeSuffix = suffix ? suffix : L"";
    return Kova::eOk;
}

#undef OXA_SETUP_FIELD

const std::map<std::wstring, std::wstring>& OxaDbVarsDwgSetup::scaleToConfigMapping() const
{
    assertReadEnabled();
    return m_scaleToConfig;
}

Kova::ErrorStatus OxaDbVarsDwgSetup::setScaleConfig(const wchar_t* scaleName, const wchar_t* configName)
{
    if (!scaleName || !*scaleName)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    if (!configName || !*configName)
        m_scaleToConfig.erase(scaleName);
    else
        m_scaleToConfig[scaleName] = configName;
    return Kova::eOk;
}

bool OxaDbVarsDwgSetup::xrefOverlaysUseOwnDisplayConfig(KoDbDatabase* db)
{
    OxaDbVarsDwgSetup* setup = nullptr;
    if (!db || get(setup, KoDb::kForRead, db) != Kova::eOk || !setup)
        return false;
    const bool on = setup->xrefOverlaysUseOwnDisplayConfig();
    setup->close();
    return on;
}

std::wstring OxaDbVarsDwgSetup::layerFile() const
{
    assertReadEnabled();
    return m_layerFile;
}

Kova::ErrorStatus OxaDbVarsDwgSetup::setLayerFile(const wchar_t* file)
{
    assertWriteEnabled();
    m_layerFile = file ? file : L"";
    return Kova::eOk;
}

std::wstring OxaDbVarsDwgSetup::layerStandard() const
{
    assertReadEnabled();
    return m_layerStandard;
}

Kova::ErrorStatus OxaDbVarsDwgSetup::setLayerStandard(const wchar_t* name)
{
    assertWriteEnabled();
    m_layerStandard = name ? name : L"";
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbVarsDwgSetup::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
        return es;
    f->writeInt16(kFilingVersion);
    f->writeInt32(m_linearUnit);
    f->writeInt32(m_linearFormat);
    f->writeInt32(m_linearPrecision);
    f->writeInt32(m_angularFormat);
    f->writeDouble(m_dwgScale);
    f->writeDouble(m_textHeight);
    f->writeBool(m_scaleOnInsert);
    f->writeBool(m_matchInsunits);
    f->writeString(m_layerFile);
    f->writeString(m_layerStandard);
    f->writeBool(m_alwaysUpdateLayerKeyStyle);
    f->writeInt64(m_lastLayerStyleUpdate);
    f->writeBool(m_xrefOverlaysUseOwnDisplayConfig);
    f->writeInt32(static_cast<std::int32_t>(m_scaleToConfig.size()));
    for (const auto& [scale, config] : m_scaleToConfig) {
        f->writeString(scale);
        f->writeString(config);
    }
    f->writeInt32(m_areaUnit);
    f->writeInt32(m_areaPrecision);
    f->writeString(m_areaSuffix);
    f->writeInt32(m_volumeUnit);
    f->writeInt32(m_volumePrecision);
    f->writeString(m_volumeSuffix);
    f->writeBool(m_forceKovaVarsInOE);
    return f->filerStatus();
}

Kova::ErrorStatus OxaDbVarsDwgSetup::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f))
        return es;
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = f->readInt16(&version))
        return es;
    if (version < 1 || version > kFilingVersion)
        return Kova::eDwgObjectImproperlyRead;
    f->readInt32(&m_linearUnit);
    f->readInt32(&m_linearFormat);
    f->readInt32(&m_linearPrecision);
    f->readInt32(&m_angularFormat);
    f->readDouble(&m_dwgScale);
    f->readDouble(&m_textHeight);
    f->readBool(&m_scaleOnInsert);
    f->readBool(&m_matchInsunits);
    f->readString(m_layerFile);
    f->readString(m_layerStandard);
    f->readBool(&m_alwaysUpdateLayerKeyStyle);
    f->readInt64(&m_lastLayerStyleUpdate);
    m_xrefOverlaysUseOwnDisplayConfig = false;
    if (version >= 2)
        f->readBool(&m_xrefOverlaysUseOwnDisplayConfig);
    m_scaleToConfig.clear();
    if (version >= 3) {
        std::int32_t count = 0;
        if (f->readInt32(&count) != Kova::eOk || count < 0)
            return Kova::eDwgObjectImproperlyRead;
        for (std::int32_t i = 0; i < count; ++i) {
            std::wstring scale, config;
            if (f->readString(scale) != Kova::eOk || f->readString(config) != Kova::eOk)
                return Kova::eDwgObjectImproperlyRead;
            m_scaleToConfig[scale] = config;
        }
    }
    if (version >= 4) {
        f->readInt32(&m_areaUnit);
        f->readInt32(&m_areaPrecision);
        f->readString(m_areaSuffix);
        f->readInt32(&m_volumeUnit);
        f->readInt32(&m_volumePrecision);
        f->readString(m_volumeSuffix);
        f->readBool(&m_forceKovaVarsInOE);
    }
    return f->filerStatus();
}

namespace {

Kova::ErrorStatus unitScaleObject(KoDbObject* obj, const OxaScaleInfo& info)
{
    if (auto* ref = KoDbBlockReference::cast(obj))
        return ref->setPosition(info.scaled(ref->position()));
    if (auto* ent = KoDbEntity::cast(obj))
        return ent->transformBy(info.matrix());
    if (auto* block = KoDbBlockTableRecord::cast(obj))
        return block->setOrigin(info.scaled(block->origin()));
    if (auto* own = OxaDbObject::cast(obj))
        return own->unitScale(info);
    return Kova::eOk;
}

} // namespace

Kova::ErrorStatus OxaDbVarsDwgSetup::unitScaleKoDbMaterial(KoDbMaterial* material, double factor)
{
    if (!material)
        return Kova::eNullObjectPointer;
    if (!std::isfinite(factor) || factor <= 0.0)
        return Kova::eInvalidInput;
    if (material->mapTileSize() == 0.0)
        return material->isWriteEnabled() ? Kova::eOk : Kova::eNotOpenForWrite;
    return material->setMapTileSize(material->mapTileSize() * factor);
}

Kova::ErrorStatus OxaDbVarsDwgSetup::unitScaleObjects(const KoDbObjectIdArray& ids, const OxaScaleInfo& info,
                                                      KoDbDatabase* db, bool skipErased, bool report)
{
    Kova::ErrorStatus first = Kova::eOk;
    for (int i = 0; i < ids.length(); ++i) {
        const KoDbObjectId& id = ids[i];
        if (id.isNull() || id.database() != db || (skipErased && id.isErased()))
            continue;
        KoDbObject* obj = nullptr;
        Kova::ErrorStatus es = kodbOpenObject(obj, id, KoDb::kForWrite, !skipErased);
        if (es == Kova::eOk) {
            // Closed on the way out of a scaling that throws too: left open for write, the object
            // could not be opened again.
            try {
                es = unitScaleObject(obj, info);
            } catch (...) {
                try {
                    obj->close();
                } catch (...) {
                    // Already leaving by an exception: the first one stands.
                }
                throw;
            }
            obj->close();
        }
        if (es != Kova::eOk) {
            if (report)
                Oxa::rxErrorMsg(es);
            if (first == Kova::eOk)
                first = es;
        }
    }
    return first;
}
