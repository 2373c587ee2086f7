#include "ed/KoutPrintf.h"

#include "ed/KoEdIo.h"

#include <cwchar>
#include <cwctype>
#include <vector>

namespace kohost {

namespace {

// Rewrites the host's conventions into the C library's: %s -> %ls, %c -> %lc, %S -> %hs.
bool translate(const wchar_t* f, std::wstring& out)
{
    out.clear();
    for (const wchar_t* p = f; *p; ++p) {
        out += *p;
        if (*p != L'%')
            continue;
        ++p;
        if (*p == L'%') {
            out += L'%';
            continue;
        }
        // flags, width, precision
        while (*p && std::wcschr(L"-+ #0'", *p))
            out += *p++;
        while (*p && (std::iswdigit(*p) || *p == L'*' || *p == L'.'))
            out += *p++;
        bool hasSize = false;
        while (*p && std::wcschr(L"hlLqjzt", *p)) {
            hasSize = true;
            out += *p++;
        }
        if (!*p)
            return false;
        wchar_t conv = *p;
        if (!std::wcschr(L"diouxXeEfFgGaAcspnS", conv))
            return false;
        if (conv == L'n')
            return false; // never write through a format
        if (!hasSize && (conv == L's' || conv == L'c'))
            out += L'l';
        if (conv == L'S') {
            out += L'h';
            conv = L's';
        }
        out += conv;
    }
    return true;
}

} // namespace

bool formatWideV(std::wstring& out, const wchar_t* format, va_list args)
{
    out.clear();
    if (!format)
        return false;
    std::wstring f;
    if (!translate(format, f))
        return false;
    std::vector<wchar_t> buf(256);
    while (true) {
        va_list copy;
        va_copy(copy, args);
        int n = std::vswprintf(buf.data(), buf.size(), f.c_str(), copy);
        va_end(copy);
        if (n >= 0 && static_cast<size_t>(n) < buf.size()) {
            out.assign(buf.data(), static_cast<size_t>(n));
            return true;
        }
        // vswprintf reports a short buffer as -1, as it does a bad conversion.
        if (buf.size() > (1u << 24))
            return false;
        buf.resize(buf.size() * 4);
    }
}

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

int koutPrintf(const wchar_t* format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::wstring out;
    bool ok = kohost::formatWideV(out, format, ap);
    va_end(ap);
    if (!ok)
        return -1;
    kohost::hostWrite(out);
    return static_cast<int>(out.size());
}
