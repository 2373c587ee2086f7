// One component of a layer name under a naming standard: its width, leading delimiter,
// default value and the wildcard pattern its values must match.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "win/CArchive.h"
#include "win/CObject.h"

class OXACORE_EXPORT KoOxaUkLayerComponentField : public CObject {
public:
    KoOxaUkLayerComponentField();
    KoOxaUkLayerComponentField(const KoOxaUkLayerComponentField&) = default;
    // Copies the settings; the target keeps its own name.
    KoOxaUkLayerComponentField& operator=(const KoOxaUkLayerComponentField& other);
    ~KoOxaUkLayerComponentField() override = default;

    // The schema this class stores at; loaders read what the archive reports.
    static constexpr UINT kSchema = 4;

    OxaRmCString name() const { return m_name; }
    // Stored forms: the delimiter is on.
    OxaRmCString defaultValue() const { return m_defaultValue; }
    OxaRmCString wildMatchText() const { return m_wildMatchText; }
    unsigned int maxWidth() const { return m_maxWidth; }
    wchar_t delimiter() const { return m_delimiter; }
    signed char optional() const { return m_optional; }
    signed char fixedWidth() const { return m_fixedWidth; }
    signed char mustMatchDescription() const { return m_mustMatch; }

    // Display forms: the delimiter is off.
    unsigned int getDisplayMaxWidth() const;
    OxaRmCString getDisplayDefaultValue() const;
    OxaRmCString getDisplayWCMatchText() const;

    void setName(const wchar_t* name);
    // Texts are given without the delimiter; null is ignored.
    void setDefaultValue(const wchar_t* value);
    void setWildMatchText(const wchar_t* pattern);
    // Width without the delimiter.
    void setMaxWidth(unsigned int width);
    void setOptional(signed char on) { m_optional = on ? 1 : 0; }
    void setFixedWidth(signed char on) { m_fixedWidth = on ? 1 : 0; }
    void setMustMatchDescription(signed char on) { m_mustMatch = on ? 1 : 0; }
    // 0 removes the delimiter; the stored texts and width follow.
    void setDelimiter(wchar_t c);

    void attachDelimiter(OxaRmCString& text) const { attachDelimiter(text, m_delimiter); }
    void detachDelimiter(OxaRmCString& text) const { detachDelimiter(text, m_delimiter); }
    // Every alternative of a pattern gets the delimiter in front (escaped when it is a wildcard
    // character); detaching undoes exactly that.
    static void attachDelimiter(OxaRmCString& text, wchar_t c);
    static void detachDelimiter(OxaRmCString& text, wchar_t c);
    // The text with exactly one delimiter in front, unless it is empty without it.
    void ensureDelimiter(OxaRmCString& text) const;

    // Whether the text (delimiter on; null is empty) is a valid value of this field.
    bool textMatches(const wchar_t* text) const;

    void Serialize(CArchive& ar) override;

private:
    OxaRmCString m_name;
    OxaRmCString m_defaultValue = L"A";
    OxaRmCString m_wildMatchText = L"*";
    unsigned int m_maxWidth = 1;
    wchar_t m_delimiter = 0;
    signed char m_optional = 0;
    signed char m_fixedWidth = 1;
    signed char m_mustMatch = 0;
};

template <>
OXACORE_EXPORT void SerializeElements<KoOxaUkLayerComponentField>(CArchive& ar, KoOxaUkLayerComponentField* elements,
                                                                   std::intptr_t count);

namespace oxalayer {
// Numbered text of the module, loaded in its resource scope.
OxaRmCString moduleString(unsigned int number);
} // namespace oxalayer
