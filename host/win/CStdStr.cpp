#include "win/CStdStr.h"

#include <cwchar>
#include <cwctype>
#include <vector>

#include "KoText.h"

int CStdStr::CompareNoCase(const wchar_t* s) const
{
    return kohost::toUpper(*this).compare(kohost::toUpper(s ? s : L""));
}

CStdStr& CStdStr::MakeUpper()
{
    assign(kohost::toUpper(*this));
    return *this;
}

CStdStr& CStdStr::MakeLower()
{
    for (wchar_t& c : *this)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return *this;
}

int CStdStr::Find(const wchar_t* s, int start) const
{
    if (!s || start < 0)
        return -1;
    size_t at = find(s, static_cast<size_t>(start));
    return at == npos ? -1 : static_cast<int>(at);
}

int CStdStr::Find(wchar_t c, int start) const
{
    if (start < 0)
        return -1;
    size_t at = find(c, static_cast<size_t>(start));
    return at == npos ? -1 : static_cast<int>(at);
}

int CStdStr::ReverseFind(wchar_t c) const
{
    size_t at = rfind(c);
    return at == npos ? -1 : static_cast<int>(at);
}

int CStdStr::Replace(const wchar_t* from, const wchar_t* to)
{
    if (!from || !*from)
        return 0;
    std::wstring f = from, t = to ? to : L"";
    int n = 0;
    for (size_t at = find(f); at != npos; at = find(f, at + t.size())) {
        replace(at, f.size(), t);
        ++n;
    }
    return n;
}

CStdStr& CStdStr::TrimLeft()
{
    size_t i = 0;
    while (i < size() && std::iswspace(static_cast<wint_t>((*this)[i])))
        ++i;
    erase(0, i);
    return *this;
}

CStdStr& CStdStr::TrimRight()
{
    while (!empty() && std::iswspace(static_cast<wint_t>(back())))
        pop_back();
    return *this;
}

CStdStr& CStdStr::Trim() { return TrimRight().TrimLeft(); }

void CStdStr::Format(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

std::wstring kohost::posixWideFormat(const wchar_t* format)
{
    std::wstring out;
    for (const wchar_t* p = format; p && *p; ++p) {
        out += *p;
        if (*p != L'%')
            continue;
        if (p[1] == L'%') {
            out += *++p;
            continue;
        }
        while (p[1] && std::wcschr(L"-+ #0123456789.*", p[1]))
            out += *++p;
        std::wstring length;
        if (p[1] == L'I' && p[2] == L'6' && p[3] == L'4') {
            length = L"ll";
            p += 3;
        }
        while (p[1] && std::wcschr(L"hlLqjzt", p[1]))
            length += *++p;
        wchar_t conv = p[1];
        if (!conv)
            break;
        ++p;
        if ((conv == L's' || conv == L'c') && length.empty())
            length = L"l"; // wide by default
        else if (conv == L'S' || conv == L'C') {
            conv = conv == L'S' ? L's' : L'c'; // narrow, unless asked wide with 'l'
            if (length != L"l")
                length.clear();
        } else if ((conv == L's' || conv == L'c') && length == L"h")
            length.clear(); // narrow
        out += length;
        out += conv;
    }
    return out;
}

void CStdStr::FormatV(const wchar_t* fmt, va_list args)
{
    if (!fmt) {
        clear();
        return;
    }
    std::wstring converted = kohost::posixWideFormat(fmt);
    const wchar_t* format = converted.c_str();
    // vswprintf reports only failure, not the size it needed: grow until it fits.
    for (size_t room = 256; room <= (1u << 20); room *= 4) {
        std::vector<wchar_t> buf(room);
        va_list copy;
        va_copy(copy, args);
        int n = std::vswprintf(buf.data(), room, format, copy);
        va_end(copy);
        if (n >= 0) {
            assign(buf.data(), static_cast<size_t>(n));
            return;
        }
    }
    clear();
}

bool CStdStrNoCaseLess::operator()(const std::wstring& a, const std::wstring& b) const
{
    return kohost::toUpper(a) < kohost::toUpper(b);
}
