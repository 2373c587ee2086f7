#include "ed/KoEdInputParser.h"

#include "KoText.h"
#include "ed/KoEdUnits.h"

#include <cmath>
#include <cwctype>

namespace kohost {

namespace {

std::wstring_view trim(std::wstring_view t)
{
    while (!t.empty() && std::iswspace(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && std::iswspace(t.back()))
        t.remove_suffix(1);
    return t;
}

std::vector<std::wstring> words(std::wstring_view t)
{
    std::vector<std::wstring> out;
    size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && std::iswspace(t[i]))
            ++i;
        size_t j = i;
        while (j < t.size() && !std::iswspace(t[j]))
            ++j;
        if (j > i)
            out.emplace_back(t.substr(i, j - i));
        i = j;
    }
    return out;
}

} // namespace

KoEdKeywordList::KoEdKeywordList(std::wstring_view spec)
{
    std::vector<std::wstring> all = words(spec);
    std::vector<std::wstring> globals;
    bool seenSeparator = false;
    for (std::wstring& w : all) {
        if (w == L"_" && !seenSeparator) {
            seenSeparator = true;
            continue;
        }
        (seenSeparator ? globals : m_local).push_back(std::move(w));
    }
    // Globals pair with locals in order; a local without a partner is its own global.
    m_global = m_local;
    for (size_t i = 0; i < m_local.size() && i < globals.size(); ++i)
        m_global[i] = globals[i];
}

std::wstring KoEdKeywordList::abbreviation(const std::wstring& keyword)
{
    std::wstring caps;
    for (wchar_t c : keyword)
        if (std::iswupper(c) || std::iswdigit(c))
            caps += c;
    bool hasUpper = false;
    for (wchar_t c : caps)
        hasUpper = hasUpper || std::iswupper(c);
    return hasUpper ? caps : keyword;
}

int KoEdKeywordList::match(std::wstring_view typed) const
{
    typed = trim(typed);
    if (typed.empty())
        return -1;
    bool globalForm = typed.size() > 1 && typed.front() == L'_';
    if (globalForm)
        typed.remove_prefix(1);
    const std::vector<std::wstring>& names = globalForm ? m_global : m_local;
    for (size_t i = 0; i < names.size(); ++i)
        if (equalsNoCase(typed, names[i]))
            return static_cast<int>(i);
    for (size_t i = 0; i < names.size(); ++i)
        if (equalsNoCase(typed, abbreviation(names[i])))
            return static_cast<int>(i);
    return -1;
}

KoEdInputParser::Line KoEdInputParser::classify(std::wstring_view line) const
{
    Line out;
    std::wstring_view t = trim(line);
    out.text = std::wstring(t);
    if (t.empty()) {
        out.kind = Kind::kEmpty;
    } else if (t == L"^C" || t == L"^c" || line.find(L'\x03') != std::wstring_view::npos) {
        out.kind = Kind::kCancel;
    } else if (parseEvent(t, out.event)) {
        out.kind = Kind::kEvent;
    } else if ((out.keyword = m_keywords.match(t)) >= 0) {
        out.kind = Kind::kKeyword;
    } else {
        out.kind = Kind::kText;
    }
    return out;
}

bool KoEdInputParser::parseEvent(std::wstring_view line, KoEdEvent& ev)
{
    line = trim(line);
    if (line.size() < 2 || line.front() != L'~' || !std::iswalpha(line[1]))
        return false;
    line.remove_prefix(1);
    size_t end = 0;
    while (end < line.size() && !std::iswspace(line[end]))
        ++end;
    ev.name.clear();
    for (wchar_t c : line.substr(0, end))
        ev.name += static_cast<wchar_t>(std::towlower(c));
    ev.args = std::wstring(trim(line.substr(end)));
    return true;
}

bool KoEdInputParser::parseInteger(std::wstring_view text, int& v)
{
    text = trim(text);
    size_t i = 0;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        ++i;
    if (i == text.size())
        return false;
    long long acc = 0;
    for (size_t k = i; k < text.size(); ++k) {
        if (!std::iswdigit(text[k]))
            return false;
        acc = acc * 10 + (text[k] - L'0');
        if (acc > 32768)
            return false;
    }
    if (text[0] == L'-')
        acc = -acc;
    if (acc < -32768 || acc > 32767)
        return false;
    v = static_cast<int>(acc);
    return true;
}

bool KoEdInputParser::parseReal(std::wstring_view text, double& v) { return parseNumber(text, v); }

bool KoEdInputParser::parseDistance(std::wstring_view text, double& v)
{
    return kohost::parseDistance(text, v);
}

bool KoEdInputParser::parseAngle(std::wstring_view text, double& raw)
{
    std::wstring s(trim(text));
    double v;
    if (kodbAngToF(s.c_str(), -1, &v) != 5100)
        return false;
    raw = v;
    return true;
}

bool KoEdInputParser::parsePoint(std::wstring_view text, const double last[3], double elevation, double out[3])
{
    text = trim(text);
    if (text.empty())
        return false;
    bool relative = text.front() == L'@';
    if (relative)
        text = trim(text.substr(1));
    double base[3] = {0, 0, 0};
    if (relative && last)
        for (int k = 0; k < 3; ++k)
            base[k] = last[k];
    if (relative && text.empty()) {
        for (int k = 0; k < 3; ++k)
            out[k] = base[k];
        return true;
    }
    size_t lt = text.find(L'<');
    if (lt != std::wstring_view::npos) {
        double dist, ang;
        if (!parseDistance(text.substr(0, lt), dist) || !parseAngle(text.substr(lt + 1), ang))
            return false;
        out[0] = base[0] + dist * std::cos(ang);
        out[1] = base[1] + dist * std::sin(ang);
        out[2] = relative ? base[2] : elevation;
        return true;
    }
    double c[3];
    int n = 0;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(L',', start);
        std::wstring_view part = text.substr(start, comma == std::wstring_view::npos ? comma : comma - start);
        if (n == 3 || !parseDistance(part, c[n]))
            return false;
        ++n;
        if (comma == std::wstring_view::npos)
            break;
        start = comma + 1;
    }
    if (n < 2)
        return false;
    if (n == 2)
        c[2] = relative ? 0.0 : elevation;
    for (int k = 0; k < 3; ++k)
        out[k] = base[k] + c[k];
    return true;
}

} // namespace kohost
