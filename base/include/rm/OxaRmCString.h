// The product's wide string. Numbered strings come from the named resource
// module ("OxaCore70", "OxaBase70", ...), see OxaRmStrings.h.
#pragma once

#include "OxaRmExport.h"

#include <cstdarg>
#include <string>

class OXARM_EXPORT OxaRmCString {
public:
    OxaRmCString() = default;
    OxaRmCString(const wchar_t* text) : m_s(text ? text : L"") {}
    OxaRmCString(const std::wstring& text) : m_s(text) {}
    OxaRmCString(std::wstring&& text) : m_s(std::move(text)) {}
    OxaRmCString(wchar_t ch, int count) : m_s(count > 0 ? static_cast<size_t>(count) : 0, ch) {}
    // The numbered string of a resource module; empty when the module has none.
    OxaRmCString(const wchar_t* module, unsigned int number, bool flag = true);

    operator const wchar_t*() const { return m_s.c_str(); }
    const wchar_t* GetString() const { return m_s.c_str(); }
    const std::wstring& str() const { return m_s; }
    std::wstring& str() { return m_s; }

    int GetLength() const { return static_cast<int>(m_s.size()); }
    // Characters, not code units: the same as GetLength with 32-bit wide characters.
    int GetCharNum() const { return GetLength(); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    wchar_t GetAt(int i) const;
    void SetAt(int i, wchar_t ch);

    OxaRmCString Left(int count) const;
    OxaRmCString Right(int count) const;
    OxaRmCString Mid(int first) const;
    OxaRmCString Mid(int first, int count) const;

    // -1 when absent.
    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* sub, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(const wchar_t* chars) const;

    OxaRmCString& MakeUpper();
    OxaRmCString& MakeLower();
    OxaRmCString& MakeReverse();

    int Compare(const wchar_t* other) const;
    int CompareNoCase(const wchar_t* other) const;

    OxaRmCString& Trim();
    OxaRmCString& Trim(const wchar_t* chars);
    OxaRmCString& TrimLeft();
    OxaRmCString& TrimLeft(const wchar_t* chars);
    OxaRmCString& TrimRight();
    OxaRmCString& TrimRight(const wchar_t* chars);

    // Replaces up to count occurrences (-1: all); returns how many were replaced.
    int Replace(const wchar_t* oldText, const wchar_t* newText, int count = -1);
    int Replace(wchar_t oldCh, wchar_t newCh);
    // Removes up to count occurrences of ch (-1: all); returns how many were removed.
    int Remove(wchar_t ch, int count = -1);
    int Insert(int index, const wchar_t* text);
    int Delete(int index, int count = 1);

    // printf-style with the product's conventions: "%s" takes a wide string.
    void Format(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list args);
    void AppendFormat(const wchar_t* format, ...);
    // Formats a numbered message: "%1".."%9" (optionally "%1!d!" with a printf
    // conversion) stand for the arguments, wide strings unless the conversion says
    // otherwise; "%%" is a percent sign. False (and empty) when the message is missing.
    bool FormatMessage(const wchar_t* module, unsigned int number, ...);
    // The same with the message text given directly.
    bool FormatMessageText(const wchar_t* message, ...);

    // True when the module has the string; the text is left empty otherwise.
    bool LoadString(const wchar_t* module, unsigned int number, bool flag = true);

    // Item `index` (from 0) of a text delimited by `delimiter`; false past the last item.
    bool extract(OxaRmCString& item, int index, const wchar_t* delimiter) const;
    // Drops one trailing path separator ("\" or "/"), keeping a lone root.
    OxaRmCString& removeBackslash();
    static const OxaRmCString& getEmptyString();

    OxaRmCString& operator+=(const OxaRmCString& other)
    {
        m_s += other.m_s;
        return *this;
    }
    OxaRmCString& operator+=(const wchar_t* other)
    {
        if (other)
            m_s += other;
        return *this;
    }
    OxaRmCString& operator+=(wchar_t ch)
    {
        m_s += ch;
        return *this;
    }

    friend OxaRmCString operator+(const OxaRmCString& a, const OxaRmCString& b) { return OxaRmCString(a.m_s + b.m_s); }
    friend OxaRmCString operator+(const OxaRmCString& a, const wchar_t* b) { return OxaRmCString(a.m_s + (b ? b : L"")); }
    friend OxaRmCString operator+(const wchar_t* a, const OxaRmCString& b) { return OxaRmCString((a ? a : L"") + b.m_s); }
    friend OxaRmCString operator+(const OxaRmCString& a, wchar_t b) { return OxaRmCString(a.m_s + b); }
    friend bool operator==(const OxaRmCString& a, const OxaRmCString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const OxaRmCString& a, const wchar_t* b) { return a.m_s == (b ? b : L""); }
    friend bool operator<(const OxaRmCString& a, const OxaRmCString& b) { return a.m_s < b.m_s; }

private:
    std::wstring m_s;
};
