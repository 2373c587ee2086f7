/*
 * Adds MFC-style searching, trimming, case and formatting calls on top of std::wstring. Positions
 * are int, with -1 for not found. CompareNoCase and CStdStrNoCaseLess both compare through
 * kohost::toUpper, so they agree on which strings are equal.
 */
#include "win/CStdStr.h"

#include <cwchar>
#include <cwctype>
#include <vector>

#include "KoFormat.h"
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
    // The copies keep the search valid even if from or to points into this string, which replace
    // rewrites.
    std::wstring f = from, t = to ? to : L"";
    int n = 0;
    // The search resumes behind the inserted text, so a replacement that contains the pattern
    // cannot loop: a to aa turns aba into aabaa and returns 2.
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

void CStdStr::FormatV(const wchar_t* fmt, va_list args)
{
    // Built in a separate string, so an argument may point at this string's own text.
    std::wstring out;
    kohost::formatWideV(out, fmt, args);
    assign(out);
}

bool CStdStrNoCaseLess::operator()(const std::wstring& a, const std::wstring& b) const
{
    return kohost::toUpper(a) < kohost::toUpper(b);
}
