#include "ed/KoutWcMatch.h"

#include "KoResbuf.h"

#include <cwctype>
#include <string_view>
#include <vector>

namespace {

wchar_t fold(wchar_t c, bool ignoreCase) { return ignoreCase ? static_cast<wchar_t>(std::towupper(c)) : c; }

// One alternative of a pattern, without the commas that separate alternatives.
class Matcher {
public:
    Matcher(std::wstring_view text, std::wstring_view pat, bool ignoreCase)
        : m_text(text), m_pat(pat), m_ic(ignoreCase)
    {
    }

    // Every element but '*' takes one character, so on a mismatch only the last '*' needs to take
    // one more: no recursion and no table, whatever the length of the text.
    bool run() const
    {
        const size_t none = m_pat.size() + 1;
        size_t p = 0, t = 0, star = none, starText = 0;
        while (t < m_text.size()) {
            size_t len = 1;
            if (p < m_pat.size() && m_pat[p] == L'*') {
                star = p++;
                starText = t;
            } else if (p < m_pat.size() && single(p, m_text[t], len)) {
                p += len;
                ++t;
            } else if (star != none) {
                p = star + 1;
                t = ++starText;
            } else {
                return false;
            }
        }
        while (p < m_pat.size() && m_pat[p] == L'*')
            ++p;
        return p == m_pat.size();
    }

private:
    // Matches one pattern element against text[t]; sets the length of the element.
    bool single(size_t p, wchar_t c, size_t& len) const
    {
        wchar_t pc = m_pat[p];
        len = 1;
        switch (pc) {
        case L'#':
            return std::iswdigit(c) != 0;
        case L'@':
            return std::iswalpha(c) != 0;
        case L'.':
            return std::iswalnum(c) == 0;
        case L'?':
            return true;
        case L'`':
            if (p + 1 < m_pat.size()) {
                len = 2;
                return fold(m_pat[p + 1], m_ic) == fold(c, m_ic);
            }
            return c == L'`';
        case L'[':
            return bracket(p, c, len);
        default:
            return fold(pc, m_ic) == fold(c, m_ic);
        }
    }

    // [abc], [a-z], [~abc]; an unclosed bracket is a literal '['.
    bool bracket(size_t p, wchar_t c, size_t& len) const
    {
        size_t q = p + 1;
        bool negate = false;
        if (q < m_pat.size() && m_pat[q] == L'~') {
            negate = true;
            ++q;
        }
        size_t close = q;
        // A ']' right after the opening is a member, not the end.
        if (close < m_pat.size() && m_pat[close] == L']')
            ++close;
        while (close < m_pat.size() && m_pat[close] != L']')
            ++close;
        if (close >= m_pat.size()) {
            len = 1;
            return fold(L'[', m_ic) == fold(c, m_ic);
        }
        len = close - p + 1;
        bool found = false;
        wchar_t fc = fold(c, m_ic);
        for (size_t i = q; i < close; ++i) {
            wchar_t lo = m_pat[i];
            if (lo == L'`' && i + 1 < close)
                lo = m_pat[++i];
            if (i + 2 < close && m_pat[i + 1] == L'-') {
                wchar_t hi = m_pat[i + 2];
                i += 2;
                if ((fc >= fold(lo, m_ic) && fc <= fold(hi, m_ic)) || (c >= lo && c <= hi))
                    found = true;
            } else if (fold(lo, m_ic) == fc) {
                found = true;
            }
        }
        return found != negate;
    }

    std::wstring_view m_text;
    std::wstring_view m_pat;
    bool m_ic;
};

// Splits at commas that are neither escaped nor inside brackets.
std::vector<std::wstring_view> alternatives(std::wstring_view pat)
{
    std::vector<std::wstring_view> out;
    size_t start = 0;
    bool inBracket = false;
    for (size_t i = 0; i < pat.size(); ++i) {
        wchar_t c = pat[i];
        if (c == L'`') {
            ++i;
        } else if (c == L'[' && !inBracket) {
            inBracket = pat.find(L']', i + 1) != std::wstring_view::npos;
        } else if (c == L']' && inBracket) {
            inBracket = false;
        } else if (c == L',' && !inBracket) {
            out.push_back(pat.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(pat.substr(start));
    return out;
}

} // namespace

int koutWcMatchEx(const wchar_t* string, const wchar_t* pattern, bool ignoreCase)
{
    if (!string || !pattern)
        return KoRes::kError;
    std::wstring_view text(string);
    for (std::wstring_view alt : alternatives(pattern)) {
        bool negate = !alt.empty() && alt[0] == L'~';
        if (negate)
            alt.remove_prefix(1);
        // A lone "~" negates nothing: it is the literal character.
        if (negate && alt.empty()) {
            negate = false;
            alt = L"~";
        }
        if (Matcher(text, alt, ignoreCase).run() != negate)
            return KoRes::kNorm;
    }
    return KoRes::kError;
}

int koutWcMatch(const wchar_t* string, const wchar_t* pattern) { return koutWcMatchEx(string, pattern, false); }
