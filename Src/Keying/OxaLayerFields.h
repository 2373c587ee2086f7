// Splitting texts into fields by a layer standard: a whole layer name into its component
// values, and the value of one descriptive field into its sub-field values.
#pragma once

#include "App/OxaCoreExport.h"
#include "Keying/KoOxaUkLayerStandard.h"
#include "OxaRmCString.h"

class KoOxaUkLayerStandardsList;

class OXACORE_EXPORT OxaLayerFields {
public:
    static constexpr int kMaxFields = 32;

    // The whole parse runs here. A standard the list does not have fits every name.
    OxaLayerFields(const KoOxaUkLayerStandardsList* standards, const wchar_t* layerName, const wchar_t* standardName);

    bool isInFormat() const { return m_inFormat; }
    int numFields() const { return m_numFields; }
    bool hasSurplusDelimiter() const { return m_surplusDelimiter; }
    OxaRmCString fieldValue(int k) const;
    OxaRmCString fieldName(int k) const;
    const KoOxaUkLayerStandard* standard() const { return m_standard; }

    // rest becomes the text after the first "|" (true), or the whole name (false).
    static bool scanForXRef(const wchar_t* name, const wchar_t** rest);
    // The first descriptive field naming the component among its sub-fields.
    void getDescForComp(const KoOxaUkLayerComponentField* component, const KoOxaUkLayerDescriptiveField** field,
                        int* index) const;
    // The value of the component at the front of the text (empty when none fits).
    OxaRmCString extractComponent(const KoOxaUkLayerComponentField* component,
                                  const KoOxaUkLayerComponentField* next, const wchar_t* text) const;
    // Matches the components left to right against the whole text.
    bool validate(const KoOxaUkLayerStandard::ComponentArray& components, const wchar_t* text);

private:
    const KoOxaUkLayerStandardsList* m_standardsList;
    const KoOxaUkLayerStandard* m_standard = nullptr;
    bool m_inFormat = false;
    bool m_surplusDelimiter = false;
    OxaRmCString m_fieldNames[kMaxFields];
    OxaRmCString m_fieldValues[kMaxFields];
    int m_numFields = 0;
};

class OXACORE_EXPORT OxaLayerDescFields {
public:
    static constexpr int kMaxFields = 32;

    OxaLayerDescFields(const KoOxaUkLayerStandardsList* standards, const wchar_t* value, const wchar_t* standardName,
                       int descriptiveField, bool addDelimiter);

    bool isFormatValid() const { return m_formatValid; }
    OxaRmCString errString() const { return m_errorText; }
    OxaRmCString fieldValue(int k) const;

private:
    void parse(const wchar_t* value, int d, bool addDelimiter);

    const KoOxaUkLayerStandardsList* m_standardsList;
    const KoOxaUkLayerStandard* m_standard = nullptr;
    bool m_formatValid = true;
    OxaRmCString m_fieldValues[kMaxFields];
    OxaRmCString m_errorText;
};
