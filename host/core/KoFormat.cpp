/*
 * Formats wide text from format strings in the Windows style, where "%s" means a wide string.
 * posixWideFormat first rewrites the format for the standard library, then formatWideV prints into
 * a growing buffer; formatWide wraps both for plain variadic calls.
 */
#include "KoFormat.h"

#include <cwchar>
#include <cwctype>
#include <vector>

namespace kohost {

// Examples: "%s" becomes "%ls", "%S" becomes "%s" and "%I64d" becomes "%lld". On false, out may
// hold a partly rewritten format.
bool posixWideFormat(const wchar_t* f, std::wstring& out)
{
    out.clear();
    if (!f)
        return false;
    for (const wchar_t* p = f; *p; ++p) {
        out += *p;
        if (*p != L'%')
            continue;
        ++p;
        if (*p == L'%') {
            out += L'%';
            continue;
        }
        while (*p && std::wcschr(L"-+ #0'", *p))
            out += *p++;
        while (*p && (std::iswdigit(static_cast<wint_t>(*p)) || *p == L'*' || *p == L'.'))
            out += *p++;
        std::wstring length;
        if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
            length = L"ll";
            p += 3;
        }
        while (*p && std::wcschr(L"hlLqjzt", *p))
            length += *p++;
        wchar_t conv = *p;
        // The test for the end of the text is needed because wcschr also finds the terminating
        // zero. A lone "%" at the end, as in "100%", is therefore refused.
        if (!conv || !std::wcschr(L"diouxXeEfFgGaAcspSC", conv))
            return false; // also "%n": never write through a format
        if (conv == L's' || conv == L'c') {
            if (length.empty())
                length = L"l"; // wide by default
            else if (length == L"h")
                length.clear(); // narrow
        } else if (conv == L'S' || conv == L'C') {
            conv = conv == L'S' ? L's' : L'c'; // narrow, unless asked wide with 'l'
            if (length != L"l")
                length.clear();
        }
        out += length;
        out += conv;
    }
    return true;
}

bool formatWideV(std::wstring& out, const wchar_t* format, va_list args)
{
    out.clear();
    std::wstring f;
    if (!posixWideFormat(format, f))
        return false;
    std::vector<wchar_t> buf(256);
    while (true) {
        // Printing uses up an argument list, so each try works on a fresh copy.
        va_list copy;
        va_copy(copy, args);
        int n = std::vswprintf(buf.data(), buf.size(), f.c_str(), copy);
        va_end(copy);
        if (n >= 0 && static_cast<size_t>(n) < buf.size()) {
            out.assign(buf.data(), static_cast<size_t>(n));
            return true;
        }
        // vswprintf reports a short buffer as -1, as it does a bad conversion.
        if (buf.size() > (1u << 22))
            return false;
        // The buffer grows from 256 to 1024, 4096 and so on; the last try has 16777216 characters.
        buf.resize(buf.size() * 4);
    }
}

// A format that fails gives an empty string, with no other sign of the failure.
std::wstring formatWide(const wchar_t* format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::wstring out;
    formatWideV(out, format, ap);
    va_end(ap);
    return out;
}

} // namespace kohost
