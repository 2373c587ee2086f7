// The base of the product's style records: named objects kept in a style dictionary. They are
// product objects like any other, so whatever removes or counts the product's objects of a
// drawing finds them too.
#pragma once

#include "OxaBaseExport.h"
#include "OxaDbObject.h"

#include <string>

class OXABASE_EXPORT OxaDbDictRecord : public OxaDbObject {
    KORX_DECLARE(OxaDbDictRecord);

    OxaDbDictRecord() = default;
    ~OxaDbDictRecord() override;

    // A second name a style is also known by (the name another product or an older drawing
    // gave it); empty for none.
    const std::wstring& alternateName() const { return m_alternateName; }
    Kova::ErrorStatus setAlternateName(const wchar_t* name);
    // What the style is for, as the user describes it.
    const std::wstring& description() const { return m_description; }
    Kova::ErrorStatus setDescription(const wchar_t* text);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    std::wstring m_alternateName;
    std::wstring m_description;
};
