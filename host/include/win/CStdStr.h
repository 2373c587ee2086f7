// The layer's string and container types: a wide string with the usual helpers, an ordered
// map and a vector.
#pragma once

#include <cstdarg>
#include <map>
#include <string>
#include <vector>

#include "win/KoWinTypes.h"

class CStdStr : public std::wstring {
public:
    CStdStr() = default;
    CStdStr(const wchar_t* s) : std::wstring(s ? s : L"") {}
    CStdStr(const std::wstring& s) : std::wstring(s) {}
    CStdStr(std::wstring&& s) : std::wstring(std::move(s)) {}
    CStdStr(const wchar_t* s, size_t n) : std::wstring(s, n) {}
    CStdStr(size_t n, wchar_t c) : std::wstring(n, c) {}

    operator const wchar_t*() const { return c_str(); }

    int GetLength() const { return static_cast<int>(size()); }
    bool IsEmpty() const { return empty(); }
    void Empty() { clear(); }
    wchar_t GetAt(int i) const { return at(static_cast<size_t>(i)); }
    void SetAt(int i, wchar_t c) { at(static_cast<size_t>(i)) = c; }
    int Compare(const wchar_t* s) const { return compare(s ? s : L""); }
    // By the host's case folding: <0, 0, >0.
    int CompareNoCase(const wchar_t* s) const;
    CStdStr& MakeUpper();
    CStdStr& MakeLower();
    CStdStr Left(int n) const { return substr(0, static_cast<size_t>(n < 0 ? 0 : n)); }
    CStdStr Right(int n) const
    {
        size_t k = static_cast<size_t>(n < 0 ? 0 : n);
        return k >= size() ? *this : CStdStr(substr(size() - k));
    }
    CStdStr Mid(int first, int count = -1) const
    {
        if (first < 0)
            first = 0;
        if (static_cast<size_t>(first) >= size())
            return CStdStr();
        return substr(static_cast<size_t>(first), count < 0 ? npos : static_cast<size_t>(count));
    }
    // Index or -1.
    int Find(const wchar_t* s, int start = 0) const;
    int Find(wchar_t c, int start = 0) const;
    int ReverseFind(wchar_t c) const;
    int Replace(const wchar_t* from, const wchar_t* to);
    CStdStr& Trim();
    CStdStr& TrimLeft();
    CStdStr& TrimRight();
    // printf-style with the layer's wide-format conventions: %s and %c take wide text, %S, %hs
    // and %C narrow text, %I64d a 64-bit integer.
    void Format(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list args);
};


// Case-insensitive ordering for maps keyed by text.
struct CStdStrNoCaseLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

template <class K, class V, class Less = std::less<K>>
using CStdMap = std::map<K, V, Less>;
template <class T>
using CStdContainer = std::vector<T>;
