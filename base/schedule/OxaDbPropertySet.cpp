#include "OxaDbPropertySet.h"

#include "OxaDbFiling.h"
#include "OxaDbUtils.h"
#include "KoText.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"
#include "rx/KoRxClass.h"
#include "rx/KoRxSystem.h"

#include <algorithm>

KORX_DEFINE_CREATABLE(OxaDbPropertySetDef, OxaDbDictRecord, L"OXA_DB_PROPERTY_SET_DEF", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDictPropertySetDef, OxaDict, L"OXA_DICT_PROPERTY_SET_DEF", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDbPropertySet, OxaDbObject, L"OXA_DB_PROPERTY_SET", L"OxaBase70")

namespace {

constexpr std::int16_t kDefVersion = 1;
constexpr std::int16_t kSetVersion = 1;
// Lists read back longer than this are damage.
constexpr std::int32_t kMaxEntries = 100000;

std::wstring upper(const std::wstring& s)
{
    return kohost::toUpper(s);
}

template <class Io> void fileStrings(Io& io, std::vector<std::wstring>& list)
{
    auto n = static_cast<std::int32_t>(list.size());
    io(n);
    if (n < 0 || n > kMaxEntries)
        n = 0;
    list.resize(static_cast<size_t>(n));
    for (std::wstring& s : list)
        io(s);
}

} // namespace

// ---- definitions ----

OxaDbPropertySetDef::~OxaDbPropertySetDef() = default;

const std::vector<OxaDbPropertySetDef::Property>& OxaDbPropertySetDef::properties() const
{
    assertReadEnabled();
    return m_properties;
}

Kova::ErrorStatus OxaDbPropertySetDef::addProperty(const wchar_t* name, const wchar_t* defaultValue)
{
    if (!name || !*name)
        return Kova::eInvalidInput;
    const std::wstring key = upper(name);
    if (std::any_of(m_properties.begin(), m_properties.end(), [&](const Property& p) { return upper(p.name) == key; }))
        return Kova::eDuplicateKey;
    assertWriteEnabled();
    m_properties.push_back({name, defaultValue ? defaultValue : L""});
    return Kova::eOk;
}

const std::vector<std::wstring>& OxaDbPropertySetDef::appliesTo() const
{
    assertReadEnabled();
    return m_appliesTo;
}

Kova::ErrorStatus OxaDbPropertySetDef::setAppliesTo(const std::vector<std::wstring>& classNames)
{
    assertWriteEnabled();
    m_appliesTo.clear();
    for (const std::wstring& n : classNames)
        if (!n.empty() && std::find(m_appliesTo.begin(), m_appliesTo.end(), n) == m_appliesTo.end())
            m_appliesTo.push_back(n);
    return Kova::eOk;
}

bool OxaDbPropertySetDef::appliesTo(const wchar_t* className) const
{
    assertReadEnabled();
    if (!className || !*className)
        return false;
    auto listed = [&](const wchar_t* name) {
        return std::find(m_appliesTo.begin(), m_appliesTo.end(), name) != m_appliesTo.end();
    };
    if (listed(className))
        return true;
    const KoRxDictionary* classes = korxClassDictionary();
    const auto* cls = classes ? KoRxClass::cast(classes->at(className)) : nullptr;
    for (const KoRxClass* c = cls ? cls->myParent() : nullptr; c; c = c->myParent())
        if (listed(c->name()))
            return true;
    return false;
}

template <class Io> void OxaDbPropertySetDef::fileFields(Io& io)
{
    auto n = static_cast<std::int32_t>(m_properties.size());
    io(n);
    if (n < 0 || n > kMaxEntries)
        n = 0;
    m_properties.resize(static_cast<size_t>(n));
    for (Property& p : m_properties) {
        io(p.name);
        io(p.defaultValue);
    }
    fileStrings(io, m_appliesTo);
}

OXADB_FILING(OxaDbPropertySetDef, OxaDbDictRecord, kDefVersion)

OxaDictPropertySetDef::~OxaDictPropertySetDef() = default;

KoDbObjectId OxaDictPropertySetDef::dictionaryId(KoDbDatabase* db, bool create)
{
    return Oxa::namedDictionaryId(db, dictionaryName(), create, OxaDictPropertySetDef::desc());
}

// ---- property sets ----

OxaDbPropertySet::~OxaDbPropertySet() = default;

KoDbObjectId OxaDbPropertySet::propertySetDef() const
{
    assertReadEnabled();
    return m_def;
}

Kova::ErrorStatus OxaDbPropertySet::setPropertySetDef(const KoDbObjectId& defId)
{
    KoDbObjectPointer<OxaDbPropertySetDef> def(defId, KoDb::kForRead);
    if (def.openStatus() != Kova::eOk)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_def = defId;
    m_values.clear();
    m_names.clear();
    for (const OxaDbPropertySetDef::Property& p : def->properties()) {
        m_values[upper(p.name)] = p.defaultValue;
        m_names[upper(p.name)] = p.name;
    }
    return Kova::eOk;
}

bool OxaDbPropertySet::getValue(const wchar_t* name, std::wstring& value) const
{
    assertReadEnabled();
    if (!name)
        return false;
    auto it = m_values.find(upper(name));
    if (it == m_values.end())
        return false;
    value = it->second;
    return true;
}

Kova::ErrorStatus OxaDbPropertySet::setValue(const wchar_t* name, const wchar_t* value)
{
    auto it = name ? m_values.find(upper(name)) : m_values.end();
    if (it == m_values.end())
        return Kova::eKeyNotFound;
    assertWriteEnabled();
    it->second = value ? value : L"";
    return Kova::eOk;
}

const std::map<std::wstring, std::wstring>& OxaDbPropertySet::values() const
{
    assertReadEnabled();
    return m_values;
}

template <class Io> void OxaDbPropertySet::fileFields(Io& io)
{
    io.softPointer(m_def);
    std::vector<std::wstring> flat;
    for (const auto& [key, value] : m_values) {
        flat.push_back(m_names[key]);
        flat.push_back(value);
    }
    fileStrings(io, flat);
    m_values.clear();
    m_names.clear();
    for (size_t i = 0; i + 1 < flat.size(); i += 2) {
        m_values[upper(flat[i])] = flat[i + 1];
        m_names[upper(flat[i])] = flat[i];
    }
}

OXADB_FILING(OxaDbPropertySet, OxaDbObject, kSetVersion)
