#include "OxaDbLayerKeyStyle.h"

#include "KoText.h"
#include "OxaBaseUtils.h"
#include "OxaDbUtils.h"
#include "db/KoDbObjectPointer.h"
#include "OxaDbFiling.h"
#include "db/KoDbDictionary.h"

#include <memory>

KORX_DEFINE_CREATABLE(OxaDbLayerKeyStyle, KoDbObject, L"OXA_LAYERKEY_STYLE", L"OxaBase70")

namespace {

// 1: standard and switch; 2: overrides, key definitions and the legacy standard.
constexpr std::int16_t kFilingVersion = 2;
// A style holds a few dozen keys; more than this in a file is damage.
constexpr std::int32_t kMaxCount = 100000;

} // namespace

bool OxaLayerKeyDefinition::isValidOverride(const wchar_t* fieldName) const
{
    for (const std::wstring& f : m_overridable)
        if (kohost::equalsNoCase(f, fieldName ? fieldName : L""))
            return true;
    return false;
}

OxaDbLayerKeyStyle::~OxaDbLayerKeyStyle() = default;

std::wstring OxaDbLayerKeyStyle::standard() const
{
    assertReadEnabled();
    return m_standard;
}

Kova::ErrorStatus OxaDbLayerKeyStyle::setStandard(const wchar_t* name)
{
    assertWriteEnabled();
    m_standard = name ? name : L"";
    return Kova::eOk;
}

bool OxaDbLayerKeyStyle::overridesEnabled() const
{
    assertReadEnabled();
    return m_overridesEnabled;
}

Kova::ErrorStatus OxaDbLayerKeyStyle::setOverridesEnabled(bool on)
{
    assertWriteEnabled();
    m_overridesEnabled = on;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbLayerKeyStyle::toggleOverridesEnabled()
{
    return setOverridesEnabled(!overridesEnabled());
}

std::wstring OxaDbLayerKeyStyle::getOverrideAt(const wchar_t* fieldName) const
{
    assertReadEnabled();
    for (const auto& [name, value] : m_overrides)
        if (name == (fieldName ? fieldName : L""))
            return value;
    return {};
}

Kova::ErrorStatus OxaDbLayerKeyStyle::setOverrideAt(const wchar_t* fieldName, const wchar_t* value)
{
    if (!fieldName)
        return Kova::eNullObjectPointer;
    assertWriteEnabled();
    for (auto& [name, old] : m_overrides)
        if (name == fieldName) {
            old = value ? value : L"";
            return Kova::eOk;
        }
    m_overrides.emplace_back(fieldName, value ? value : L"");
    return Kova::eOk;
}

const std::vector<std::pair<std::wstring, std::wstring>>& OxaDbLayerKeyStyle::overrides() const
{
    assertReadEnabled();
    return m_overrides;
}

int OxaDbLayerKeyStyle::numLayerKeyDefs() const
{
    assertReadEnabled();
    return static_cast<int>(m_keyDefs.size());
}

const OxaLayerKeyDefinition* OxaDbLayerKeyStyle::getLayerKeyDefAt(int i) const
{
    assertReadEnabled();
    return i >= 0 && i < static_cast<int>(m_keyDefs.size()) ? &m_keyDefs[i] : nullptr;
}

Kova::ErrorStatus OxaDbLayerKeyStyle::addLayerKeyDef(const OxaLayerKeyDefinition& def)
{
    assertWriteEnabled();
    for (OxaLayerKeyDefinition& d : m_keyDefs)
        if (kohost::equalsNoCase(d.keyName(), def.keyName())) {
            d = def;
            return Kova::eOk;
        }
    m_keyDefs.push_back(def);
    return Kova::eOk;
}

std::wstring OxaDbLayerKeyStyle::standardLegacy() const
{
    assertReadEnabled();
    return m_standardLegacy;
}

Kova::ErrorStatus OxaDbLayerKeyStyle::setStandardLegacy(const wchar_t* legacy)
{
    assertWriteEnabled();
    m_standardLegacy = legacy ? legacy : L"";
    return Kova::eOk;
}

OxaImpLayerKeyStyle* OxaDbLayerKeyStyle::layerKeyStyleImp()
{
    return &m_imp;
}

Kova::ErrorStatus OxaDbLayerKeyStyle::dwgInFields(KoDbDwgFiler* filer)
{
    if (Kova::ErrorStatus es = KoDbObject::dwgInFields(filer))
        return es;
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = oxadb::readVersion(filer, kFilingVersion, version))
        return es;
    std::wstring standard;
    bool overridesOn = false;
    filer->readString(standard);
    filer->readBool(&overridesOn);
    std::vector<std::pair<std::wstring, std::wstring>> overrides;
    std::vector<OxaLayerKeyDefinition> defs;
    std::wstring legacy;
    if (version >= 2) {
        std::int32_t n = 0;
        filer->readInt32(&n);
        if (filer->filerStatus() == Kova::eOk && (n < 0 || n > kMaxCount))
            return Kova::eInvalidInput;
        for (std::int32_t i = 0; i < n && filer->filerStatus() == Kova::eOk; ++i) {
            std::wstring name, value;
            filer->readString(name);
            filer->readString(value);
            overrides.emplace_back(std::move(name), std::move(value));
        }
        filer->readInt32(&n);
        if (filer->filerStatus() == Kova::eOk && (n < 0 || n > kMaxCount))
            return Kova::eInvalidInput;
        for (std::int32_t i = 0; i < n && filer->filerStatus() == Kova::eOk; ++i) {
            OxaLayerKeyDefinition def;
            std::int32_t fields = 0;
            filer->readString(def.m_key);
            filer->readString(def.m_layer);
            filer->readInt32(&fields);
            if (filer->filerStatus() == Kova::eOk && (fields < 0 || fields > kMaxCount))
                return Kova::eInvalidInput;
            for (std::int32_t k = 0; k < fields && filer->filerStatus() == Kova::eOk; ++k) {
                std::wstring f;
                filer->readString(f);
                def.m_overridable.push_back(std::move(f));
            }
            defs.push_back(std::move(def));
        }
        filer->readString(legacy);
    }
    if (Kova::ErrorStatus es = filer->filerStatus())
        return es;
    m_standard = std::move(standard);
    m_overridesEnabled = overridesOn;
    m_overrides = std::move(overrides);
    m_keyDefs = std::move(defs);
    m_standardLegacy = std::move(legacy);
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbLayerKeyStyle::dwgOutFields(KoDbDwgFiler* filer) const
{
    if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(filer))
        return es;
    filer->writeInt16(kFilingVersion);
    filer->writeString(m_standard);
    filer->writeBool(m_overridesEnabled);
    filer->writeInt32(static_cast<std::int32_t>(m_overrides.size()));
    for (const auto& [name, value] : m_overrides) {
        filer->writeString(name);
        filer->writeString(value);
    }
    filer->writeInt32(static_cast<std::int32_t>(m_keyDefs.size()));
    for (const OxaLayerKeyDefinition& d : m_keyDefs) {
        filer->writeString(d.m_key);
        filer->writeString(d.m_layer);
        filer->writeInt32(static_cast<std::int32_t>(d.m_overridable.size()));
        for (const std::wstring& f : d.m_overridable)
            filer->writeString(f);
    }
    filer->writeString(m_standardLegacy);
    return filer->filerStatus();
}

Kova::ErrorStatus OxaDictLayerKeyStyle::open(KoDbDictionary*& dict) const
{
    dict = nullptr;
    const KoDbObjectId id = Oxa::getRegularDictionaryId(m_db, OxaDbLayerKeyStyle::dictionaryKey());
    if (id.isNull() || id.isErased())
        return Kova::eKeyNotFound;
    KoDbObject* obj = nullptr;
    if (Kova::ErrorStatus es = kodbOpenObject(obj, id, KoDb::kForRead))
        return es;
    dict = KoDbDictionary::cast(obj);
    if (!dict) {
        obj->close();
        return Kova::eNotThatKindOfClass;
    }
    return Kova::eOk;
}

bool OxaDictLayerKeyStyle::isValid(bool create) const
{
    if (!m_db)
        return false;
    if (create)
        Oxa::namedDictionaryId(m_db, OxaDbLayerKeyStyle::dictionaryKey(), true);
    KoDbDictionary* dict = nullptr;
    if (open(dict) != Kova::eOk)
        return false;
    dict->close();
    return true;
}

Kova::ErrorStatus OxaDictLayerKeyStyle::getNamesInUse(OxaRmCStringArray& names) const
{
    names.RemoveAll();
    KoDbDictionary* dict = nullptr;
    if (Kova::ErrorStatus es = open(dict))
        return es;
    std::unique_ptr<KoDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done(); it->next())
        names.Add(it->name());
    dict->close();
    return Kova::eOk;
}

Kova::ErrorStatus OxaDictLayerKeyStyle::getAt(const wchar_t* name, KoDbObjectId& id) const
{
    id.setNull();
    KoDbDictionary* dict = nullptr;
    if (Kova::ErrorStatus es = open(dict))
        return es;
    const Kova::ErrorStatus es = dict->getAt(name ? name : L"", id);
    dict->close();
    return es;
}

Kova::ErrorStatus OxaDictLayerKeyStyle::getRecordList(KoDbObjectIdArray& ids) const
{
    ids.setLogicalLength(0);
    KoDbDictionary* dict = nullptr;
    if (Kova::ErrorStatus es = open(dict))
        return es;
    std::unique_ptr<KoDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done(); it->next())
        ids.append(it->objectId());
    dict->close();
    return Kova::eOk;
}

const KoRxClass* OxaDictLayerKeyStyle::recordType()
{
    return OxaDbLayerKeyStyle::desc();
}
