/*
 * Converts text between wide strings, one code point per wchar_t, and UTF-8, and compares it
 * without regard to case. Neither conversion reports an error: what is no valid code point or
 * sequence becomes U+FFFD and the rest of the input is still read. toUpper and equalsNoCase share
 * one per-character fold, so they agree on which letters match.
 */
#include "KoText.h"

#include <cwctype>
#include <locale.h>

namespace kohost {

namespace {

// Case folding must not depend on the program's locale (the C locale folds ASCII only), so it
// uses a UTF-8 character table of its own.
locale_t foldLocale()
{
    // Built once, on the first call, and kept from then on. The first name the system knows wins;
    // with none the result is null, and upper leaves characters past ASCII as they are.
    static locale_t loc = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
            if (locale_t l = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr)))
                return l;
        return static_cast<locale_t>(nullptr);
    }();
    return loc;
}

wchar_t upper(wchar_t c)
{
    if (c < 0x80)
        return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
    locale_t l = foldLocale();
    return l ? static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), l)) : c;
}

} // namespace

std::string toUtf8(std::wstring_view w)
{
    std::string out;
    out.reserve(w.size());
    for (wchar_t wc : w) {
        auto c = static_cast<char32_t>(wc);
        // Where wchar_t is signed, the cast has turned a negative value into a huge one, so the
        // upper bound catches it too.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // U+00E9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring fromUtf8(std::string_view s)
{
    std::wstring out;
    out.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(s[i]);
        char32_t c;
        int extra;
        if (b < 0x80) {
            c = b;
            extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            out += L'\xFFFD';
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is passed over, so the bytes after it are read afresh: E2 41
            // gives U+FFFD and then 'A'.
            out += L'\xFFFD';
            ++i;
            continue;
        }
        // Smallest value allowed for each count of continuation bytes: C0 80 decodes to 0, below
        // 0x80, and becomes one U+FFFD for both bytes.
        static constexpr char32_t minFor[] = {0, 0x80, 0x800, 0x10000};
        if (c < minFor[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        out += static_cast<wchar_t>(c);
        i += extra + 1;
    }
    return out;
}

std::wstring toUpper(std::wstring_view w)
{
    std::wstring out(w);
    for (wchar_t& c : out)
        c = upper(c);
    return out;
}

bool equalsNoCase(std::wstring_view a, std::wstring_view b)
{
    // Folding maps one wchar_t to one, so strings of unlike length can't match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

} // namespace kohost
