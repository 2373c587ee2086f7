#include "Keying/KoOxaUkLayerComponentField.h"

#include "App/OxaCoreApp.h"
#include "ed/KoutWcMatch.h"
#include "osx/OxaRmResource.h"

#include <cwchar>

namespace {

constexpr unsigned int kDefaultNameString = 11812;
constexpr const wchar_t* kWildcardChars = L"#@.*?~,`";

bool isWildcardChar(wchar_t c) { return c != 0 && std::wcschr(kWildcardChars, c) != nullptr; }

} // namespace

OxaRmCString oxalayer::moduleString(unsigned int number)
{
    OxaRmResource scope(GetOxaCoreAppName());
    OxaRmCString s;
    s.LoadString(GetOxaCoreAppName(), number);
    return s;
}

KoOxaUkLayerComponentField::KoOxaUkLayerComponentField() : m_name(oxalayer::moduleString(kDefaultNameString)) {}

KoOxaUkLayerComponentField& KoOxaUkLayerComponentField::operator=(const KoOxaUkLayerComponentField& other)
{
    if (this == &other)
        return *this;
    m_wildMatchText = other.m_wildMatchText;
    m_defaultValue = other.m_defaultValue;
    m_maxWidth = other.m_maxWidth;
    m_optional = other.m_optional;
    m_fixedWidth = other.m_fixedWidth;
    m_mustMatch = other.m_mustMatch;
    m_delimiter = other.m_delimiter;
    if (m_name.IsEmpty())
        m_name = oxalayer::moduleString(kDefaultNameString);
    return *this;
}

unsigned int KoOxaUkLayerComponentField::getDisplayMaxWidth() const
{
    return m_delimiter && m_maxWidth > 0 ? m_maxWidth - 1 : m_maxWidth;
}

OxaRmCString KoOxaUkLayerComponentField::getDisplayDefaultValue() const
{
    OxaRmCString s = m_defaultValue;
    detachDelimiter(s);
    return s;
}

OxaRmCString KoOxaUkLayerComponentField::getDisplayWCMatchText() const
{
    OxaRmCString s = m_wildMatchText;
    detachDelimiter(s);
    return s;
}

void KoOxaUkLayerComponentField::setName(const wchar_t* name)
{
    if (name)
        m_name = name;
}

void KoOxaUkLayerComponentField::setDefaultValue(const wchar_t* value)
{
    if (!value)
        return;
    m_defaultValue = value;
    attachDelimiter(m_defaultValue);
}

void KoOxaUkLayerComponentField::setWildMatchText(const wchar_t* pattern)
{
    if (!pattern)
        return;
    m_wildMatchText = pattern;
    attachDelimiter(m_wildMatchText);
}

void KoOxaUkLayerComponentField::setMaxWidth(unsigned int width) { m_maxWidth = m_delimiter ? width + 1 : width; }

void KoOxaUkLayerComponentField::setDelimiter(wchar_t c)
{
    if (m_delimiter) {
        detachDelimiter(m_wildMatchText);
        detachDelimiter(m_defaultValue);
        if (m_maxWidth > 0)
            --m_maxWidth;
        m_delimiter = 0;
    }
    if (c) {
        m_delimiter = c;
        attachDelimiter(m_wildMatchText);
        attachDelimiter(m_defaultValue);
        ++m_maxWidth;
    }
}

void KoOxaUkLayerComponentField::attachDelimiter(OxaRmCString& text, wchar_t c)
{
    if (!c)
        return;
    const std::wstring& in = text.str();
    std::wstring out;
    if (in.empty()) {
        out.assign(1, c);
        text = std::move(out);
        return;
    }
    out.reserve(in.size() * 2 + 2);
    if (isWildcardChar(c))
        out += L'`';
    out += c;
    out += in[0];
    for (size_t i = 1; i < in.size(); ++i) {
        out += in[i];
        if (in[i] == L',' && in[i - 1] != L'`')
            out += c;
    }
    text = std::move(out);
}

void KoOxaUkLayerComponentField::detachDelimiter(OxaRmCString& text, wchar_t c)
{
    if (!c)
        return;
    const std::wstring& in = text.str();
    std::wstring out;
    out.reserve(in.size());
    size_t i = 0;
    if (!in.empty() && in[0] == c)
        i = 1;
    else if (isWildcardChar(c) && in.size() >= 2 && in[0] == L'`' && in[1] == c)
        i = 2;
    for (; i < in.size(); ++i) {
        const wchar_t ch = in[i];
        if (ch == c && i > 0 && in[i - 1] == L',' && (i < 2 || in[i - 2] != L'`'))
            continue;
        if (ch == L'`' && i + 1 < in.size() && in[i + 1] == c) {
            // The escape of the delimiter goes; the delimiter itself is kept as a character.
            out += c;
            ++i;
            continue;
        }
        out += ch;
    }
    text = std::move(out);
}

void KoOxaUkLayerComponentField::ensureDelimiter(OxaRmCString& text) const
{
    detachDelimiter(text);
    if (!text.IsEmpty())
        attachDelimiter(text);
}

bool KoOxaUkLayerComponentField::textMatches(const wchar_t* text) const
{
    OxaRmCString value(text ? text : L"");
    OxaRmCString pattern = m_wildMatchText;
    value.MakeUpper();
    pattern.MakeUpper();
    const auto length = static_cast<unsigned int>(value.GetLength());
    if (length > m_maxWidth)
        return false;
    if (m_fixedWidth && length != m_maxWidth)
        return false;
    if (pattern.IsEmpty())
        return true;
    return koutWcMatch(value, pattern) == 5100;
}

void KoOxaUkLayerComponentField::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_name.str();
        ar << static_cast<UINT>(m_maxWidth);
        ar << m_wildMatchText.str();
        ar << static_cast<int>(m_optional ? 1 : 0);
        ar << static_cast<int>(m_fixedWidth ? 1 : 0);
        ar << static_cast<char>(m_delimiter & 0xFF);
        ar << m_defaultValue.str();
        ar << static_cast<int>(m_mustMatch ? 1 : 0);
        return;
    }
    std::wstring name, wild;
    UINT width = 0;
    int optional = 0, fixed = 0;
    char delimiter = 0;
    ar >> name >> width >> wild >> optional >> fixed >> delimiter;
    m_name = name;
    m_maxWidth = width;
    m_wildMatchText = wild;
    m_optional = optional ? 1 : 0;
    m_fixedWidth = fixed ? 1 : 0;
    m_delimiter = static_cast<wchar_t>(delimiter);
    m_defaultValue.Empty();
    m_mustMatch = 0;
    const UINT schema = ar.GetObjectSchema();
    if (schema == static_cast<UINT>(-1) || schema <= 2)
        return;
    std::wstring def;
    ar >> def;
    m_defaultValue = def;
    if (schema != 3) {
        int must = 0;
        ar >> must;
        m_mustMatch = must ? 1 : 0;
    }
}

template <>
void SerializeElements<KoOxaUkLayerComponentField>(CArchive& ar, KoOxaUkLayerComponentField* elements,
                                                   std::intptr_t count)
{
    for (std::intptr_t i = 0; i < count; ++i)
        elements[i].Serialize(ar);
}
