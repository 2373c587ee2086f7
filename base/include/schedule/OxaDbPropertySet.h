// Property sets: named groups of properties that schedules read from the objects of a drawing.
// A definition (kept in the drawing's dictionary "OXA_PROPERTY_SET_DEFS") names its properties
// with their default values and the object classes it applies to; a property set, kept in the
// extension dictionary of the object it describes, holds that object's values for one
// definition.
#pragma once

#include "OxaDbDictRecord.h"
#include "OxaDict.h"

#include <map>
#include <string>
#include <vector>

class KoRxClass;

class OXABASE_EXPORT OxaDbPropertySetDef : public OxaDbDictRecord {
    KORX_DECLARE(OxaDbPropertySetDef);

    OxaDbPropertySetDef() = default;
    ~OxaDbPropertySetDef() override;

    struct Property {
        std::wstring name;
        std::wstring defaultValue;
    };

    const std::vector<Property>& properties() const;
    // 3 for an empty name, 23 for a name the definition has already (names ignore case).
    Kova::ErrorStatus addProperty(const wchar_t* name, const wchar_t* defaultValue);

    // The runtime-class names of the objects the definition applies to; an object of a class
    // derived from one of them is covered too.
    const std::vector<std::wstring>& appliesTo() const;
    Kova::ErrorStatus setAppliesTo(const std::vector<std::wstring>& classNames);
    // Whether the definition applies to objects of the named class: the name itself, or the
    // name of a class it derives from (when the class is known to the host), is listed.
    bool appliesTo(const wchar_t* className) const;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    template <class Io> void fileFields(Io& io);

    std::vector<Property> m_properties;
    std::vector<std::wstring> m_appliesTo;
};

class OXABASE_EXPORT OxaDictPropertySetDef : public OxaDict {
    KORX_DECLARE(OxaDictPropertySetDef);

    OxaDictPropertySetDef() = default;
    ~OxaDictPropertySetDef() override;

    static const wchar_t* dictionaryName() { return L"OXA_PROPERTY_SET_DEFS"; }
    // The drawing's dictionary of definitions, made when asked and missing; null otherwise.
    static KoDbObjectId dictionaryId(KoDbDatabase* db, bool create);
};

class OXABASE_EXPORT OxaDbPropertySet : public OxaDbObject {
    KORX_DECLARE(OxaDbPropertySet);

    OxaDbPropertySet() = default;
    ~OxaDbPropertySet() override;

    // The entry of an object's extension dictionary that holds its property sets.
    static const wchar_t* dictionaryName() { return L"OXA_PROPERTY_SETS"; }

    KoDbObjectId propertySetDef() const;
    // Takes the definition and its properties with their default values; 3 for an id that is
    // no property-set definition.
    Kova::ErrorStatus setPropertySetDef(const KoDbObjectId& def);
    // The value of a property (names ignore case); false when the set has no such property.
    bool getValue(const wchar_t* name, std::wstring& value) const;
    // 22 for a property the set does not have.
    Kova::ErrorStatus setValue(const wchar_t* name, const wchar_t* value);
    const std::map<std::wstring, std::wstring>& values() const;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    template <class Io> void fileFields(Io& io);

    KoDbObjectId m_def;
    // Keyed by the upper-case name; the value keeps the name as written, then the value.
    std::map<std::wstring, std::wstring> m_values;
    std::map<std::wstring, std::wstring> m_names;
};
