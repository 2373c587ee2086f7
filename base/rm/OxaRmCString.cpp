/*
 * Implements a wide string class over a single std::wstring, with int positions and lengths.
 * Positions out of range are clamped, ignored or answered with -1 or a null character, so they
 * don't raise the exceptions std::wstring would. Numbered messages take a longer path: the text is
 * found by module and number, scanPlaceholders locates the places to fill, kindOf picks the
 * argument types, and formatNumbered reads the arguments and joins the pieces.
 */
#include "OxaRmCString.h"

#include "OxaRmStrings.h"
#include "KoFormat.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace {

bool isSpace(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

int clampIndex(int i, size_t size) { return std::clamp(i, 0, static_cast<int>(size)); }

// Placeholder conversions of numbered messages: "%1" or "%1!fmt!".
struct Placeholder {
    size_t begin = 0, end = 0; // span in the message
    int index = 0;             // 1-based
    std::wstring conv;         // printf conversion without '%', empty: wide string
};

// Lists the placeholders in message order with their spans, leaving the text between them for
// formatNumbered to copy. In "%1 of %2!d!" it finds index 1 over 0 to 2 with no conversion, and
// index 2 over 6 to 11 with "d".
std::vector<Placeholder> scanPlaceholders(const std::wstring& m)
{
    std::vector<Placeholder> out;
    for (size_t i = 0; i + 1 < m.size(); ++i) {
        if (m[i] != L'%')
            continue;
        // Steps over both signs, so "%%1" is a percent sign followed by the digit 1 and not a
        // placeholder.
        if (m[i + 1] == L'%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        int n = 0;
        // Reading stops once n reaches 100, so a long run of digits can't overflow. "%0" and
        // "%100" are refused below and stay ordinary text.
        while (j < m.size() && std::iswdigit(m[j]) && n < 100)
            n = n * 10 + (m[j++] - L'0');
        if (j == i + 1 || n == 0 || n > 99)
            continue;
        Placeholder p;
        p.begin = i;
        p.index = n;
        if (j < m.size() && m[j] == L'!') {
            size_t close = m.find(L'!', j + 1);
            // Without a closing "!" the mark belongs to the text: "%1!" at the end of a message
            // gives the argument followed by an exclamation mark.
            if (close != std::wstring::npos) {
                p.conv = m.substr(j + 1, close - j - 1);
                j = close + 1;
            }
        }
        p.end = j;
        out.push_back(p);
        // The loop's own increment then lands on the first character after the placeholder.
        i = j - 1;
    }
    return out;
}

enum class ArgKind { kWide, kInt, kLong, kDouble };

// Decides what va_arg will read, so the answer has to match what the caller passed. The last
// character is tested before the "l" modifier, which makes "ls" a string, while "ld" is a long and
// "5.2f" a double.
ArgKind kindOf(const std::wstring& conv)
{
    if (conv.empty())
        return ArgKind::kWide;
    wchar_t c = conv.back();
    if (c == L's' || c == L'S')
        return ArgKind::kWide;
    if (std::wcschr(L"eEfFgGaA", c))
        return ArgKind::kDouble;
    if (conv.find(L'l') != std::wstring::npos)
        return ArgKind::kLong;
    return ArgKind::kInt;
}

bool formatNumbered(std::wstring& out, const std::wstring& message, va_list args)
{
    const std::vector<Placeholder> ph = scanPlaceholders(message);
    int count = 0;
    // The highest index sets how many arguments are read, however often or in whatever order they
    // appear: "%2 before %1" reads two.
    for (const Placeholder& p : ph)
        count = std::max(count, p.index);
    // Arguments are read in index order; the first placeholder of an index decides its type.
    std::vector<ArgKind> kinds(static_cast<size_t>(count), ArgKind::kWide);
    // An index that the message leaves out keeps the string type and still uses up an argument:
    // "%1 %3" reads three, and the second must be a pointer.
    std::vector<bool> seen(static_cast<size_t>(count), false);
    for (const Placeholder& p : ph) {
        size_t k = static_cast<size_t>(p.index - 1);
        if (!seen[k]) {
            kinds[k] = kindOf(p.conv);
            seen[k] = true;
        }
    }
    // Arguments can only be read once and in order, so each is formatted here first and may then
    // be inserted several times.
    std::vector<std::wstring> values(static_cast<size_t>(count));
    for (size_t k = 0; k < kinds.size(); ++k) {
        std::wstring conv;
        for (const Placeholder& p : ph)
            if (static_cast<size_t>(p.index - 1) == k) {
                conv = p.conv;
                break;
            }
        switch (kinds[k]) {
        case ArgKind::kWide: {
            const wchar_t* s = va_arg(args, const wchar_t*);
            values[k] = s ? s : L"";
            break;
        }
        case ArgKind::kInt:
            values[k] = kohost::formatWide((L"%" + conv).c_str(), va_arg(args, int));
            break;
        case ArgKind::kLong:
            values[k] = kohost::formatWide((L"%" + conv).c_str(), va_arg(args, long));
            break;
        case ArgKind::kDouble:
            values[k] = kohost::formatWide((L"%" + conv).c_str(), va_arg(args, double));
            break;
        }
    }
    // In the message's own text "%%" stands for one percent sign; the arguments are user text
    // and come through as they are.
    auto appendText = [&](size_t from, size_t to) {
        // Only the message's own stretches pass through here. The limit on i + 1 keeps the
        // look-ahead from joining a percent sign to whatever follows the stretch.
        for (size_t i = from; i < to; ++i) {
            out += message[i];
            if (message[i] == L'%' && i + 1 < to && message[i + 1] == L'%')
                ++i;
        }
    };
    // Cleared only after all arguments have been turned into text, since one of them may point
    // into this very string.
    out.clear();
    size_t pos = 0;
    for (const Placeholder& p : ph) {
        appendText(pos, p.begin);
        out += values[static_cast<size_t>(p.index - 1)];
        pos = p.end;
    }
    appendText(pos, message.size());
    return true;
}

} // namespace

OxaRmCString::OxaRmCString(const wchar_t* module, unsigned int number, bool flag)
{
    LoadString(module, number, flag);
}

wchar_t OxaRmCString::GetAt(int i) const
{
    return i >= 0 && static_cast<size_t>(i) < m_s.size() ? m_s[static_cast<size_t>(i)] : L'\0';
}

void OxaRmCString::SetAt(int i, wchar_t ch)
{
    if (i >= 0 && static_cast<size_t>(i) < m_s.size())
        m_s[static_cast<size_t>(i)] = ch;
}

OxaRmCString OxaRmCString::Left(int count) const
{
    return OxaRmCString(m_s.substr(0, static_cast<size_t>(clampIndex(count, m_s.size()))));
}

OxaRmCString OxaRmCString::Right(int count) const
{
    // A negative count gives an empty string and one that is too large gives the whole text.
    size_t n = static_cast<size_t>(clampIndex(count, m_s.size()));
    return OxaRmCString(m_s.substr(m_s.size() - n));
}

OxaRmCString OxaRmCString::Mid(int first) const
{
    return OxaRmCString(m_s.substr(static_cast<size_t>(clampIndex(first, m_s.size()))));
}

OxaRmCString OxaRmCString::Mid(int first, int count) const
{
    size_t f = static_cast<size_t>(clampIndex(first, m_s.size()));
    // The count is limited to what remains after first: Mid(4, 10) of "abcdef" starts at 4, takes
    // 2 and gives "ef".
    size_t n = static_cast<size_t>(clampIndex(count, m_s.size() - f));
    return OxaRmCString(m_s.substr(f, n));
}

int OxaRmCString::Find(wchar_t ch, int start) const
{
    // A start equal to the length is allowed and simply finds nothing; anything beyond it, or
    // negative, is refused.
    if (start < 0 || static_cast<size_t>(start) > m_s.size())
        return -1;
    size_t p = m_s.find(ch, static_cast<size_t>(start));
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int OxaRmCString::Find(const wchar_t* sub, int start) const
{
    if (!sub || start < 0 || static_cast<size_t>(start) > m_s.size())
        return -1;
    size_t p = m_s.find(sub, static_cast<size_t>(start));
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int OxaRmCString::ReverseFind(wchar_t ch) const
{
    size_t p = m_s.rfind(ch);
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int OxaRmCString::FindOneOf(const wchar_t* chars) const
{
    if (!chars)
        return -1;
    size_t p = m_s.find_first_of(chars);
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

OxaRmCString& OxaRmCString::MakeUpper()
{
    for (wchar_t& c : m_s)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return *this;
}

OxaRmCString& OxaRmCString::MakeLower()
{
    for (wchar_t& c : m_s)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return *this;
}

OxaRmCString& OxaRmCString::MakeReverse()
{
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

int OxaRmCString::Compare(const wchar_t* other) const
{
    int c = m_s.compare(other ? other : L"");
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Compares lower-cased characters one at a time. When one text is the beginning of the other, the
// shorter sorts first: "AB" against "abc" gives -1. Null counts as empty.
int OxaRmCString::CompareNoCase(const wchar_t* other) const
{
    const wchar_t* o = other ? other : L"";
    size_t i = 0;
    for (; i < m_s.size() && o[i]; ++i) {
        wint_t a = std::towlower(static_cast<wint_t>(m_s[i]));
        wint_t b = std::towlower(static_cast<wint_t>(o[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (i == m_s.size())
        return o[i] ? -1 : 0;
    return 1;
}

OxaRmCString& OxaRmCString::Trim() { return TrimRight().TrimLeft(); }
OxaRmCString& OxaRmCString::Trim(const wchar_t* chars) { return TrimRight(chars).TrimLeft(chars); }

OxaRmCString& OxaRmCString::TrimLeft()
{
    size_t i = 0;
    while (i < m_s.size() && isSpace(m_s[i]))
        ++i;
    m_s.erase(0, i);
    return *this;
}

OxaRmCString& OxaRmCString::TrimLeft(const wchar_t* chars)
{
    if (!chars)
        return *this;
    size_t i = m_s.find_first_not_of(chars);
    // If all characters are in the set, the whole text goes; an empty set removes nothing.
    m_s.erase(0, i == std::wstring::npos ? m_s.size() : i);
    return *this;
}

OxaRmCString& OxaRmCString::TrimRight()
{
    while (!m_s.empty() && isSpace(m_s.back()))
        m_s.pop_back();
    return *this;
}

OxaRmCString& OxaRmCString::TrimRight(const wchar_t* chars)
{
    if (!chars)
        return *this;
    size_t i = m_s.find_last_not_of(chars);
    // The position found is the last character to keep, so erasing starts one after it.
    m_s.erase(i == std::wstring::npos ? 0 : i + 1);
    return *this;
}

int OxaRmCString::Replace(const wchar_t* oldText, const wchar_t* newText, int count)
{
    // An empty search text would match at every position without end. A count of 0 has to leave
    // here as well, because the test in the loop only stops at positive counts; a negative one
    // replaces all.
    if (!oldText || !*oldText || count == 0)
        return 0;
    const std::wstring from(oldText), to(newText ? newText : L"");
    int done = 0;
    for (size_t p = 0; (p = m_s.find(from, p)) != std::wstring::npos;) {
        m_s.replace(p, from.size(), to);
        // Moves past the inserted text so it isn't searched again: replacing "a" by "aa" in "aba"
        // gives "aabaa" and ends after 2.
        p += to.size();
        if (++done == count)
            break;
    }
    return done;
}

int OxaRmCString::Replace(wchar_t oldCh, wchar_t newCh)
{
    int done = 0;
    for (wchar_t& c : m_s)
        if (c == oldCh) {
            c = newCh;
            ++done;
        }
    return done;
}

int OxaRmCString::Remove(wchar_t ch, int count)
{
    int done = 0;
    std::wstring out;
    out.reserve(m_s.size());
    for (wchar_t c : m_s) {
        // A negative count removes every match; otherwise the first count matches go and later
        // ones stay.
        if (c == ch && (count < 0 || done < count)) {
            ++done;
            continue;
        }
        out += c;
    }
    m_s.swap(out);
    return done;
}

int OxaRmCString::Insert(int index, const wchar_t* text)
{
    if (text)
        m_s.insert(static_cast<size_t>(clampIndex(index, m_s.size())), text);
    return GetLength();
}

int OxaRmCString::Delete(int index, int count)
{
    // An index outside the text changes nothing, while a count reaching past the end just deletes
    // up to it.
    if (index >= 0 && static_cast<size_t>(index) < m_s.size() && count > 0)
        m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

void OxaRmCString::FormatV(const wchar_t* format, va_list args)
{
    // A failed conversion leaves the string empty, so no earlier text is mistaken for the result.
    if (!kohost::formatWideV(m_s, format, args))
        m_s.clear();
}

void OxaRmCString::Format(const wchar_t* format, ...)
{
    va_list ap;
    va_start(ap, format);
    FormatV(format, ap);
    va_end(ap);
}

void OxaRmCString::AppendFormat(const wchar_t* format, ...)
{
    va_list ap;
    va_start(ap, format);
    // Formats into a separate string, so the existing text is still there to be used as an
    // argument and survives a failure.
    std::wstring more;
    if (kohost::formatWideV(more, format, ap))
        m_s += more;
    va_end(ap);
}

// Returns false and empties the string when the message isn't found. The arguments must fit the
// placeholders in the text that is found, as nothing checks their number or type.
bool OxaRmCString::FormatMessage(const wchar_t* module, unsigned int number, ...)
{
    const std::wstring* msg = OxaRm::findString(module, number);
    if (!msg) {
        m_s.clear();
        return false;
    }
    va_list ap;
    va_start(ap, number);
    formatNumbered(m_s, *msg, ap);
    va_end(ap);
    return true;
}

bool OxaRmCString::FormatMessageText(const wchar_t* message, ...)
{
    if (!message) {
        m_s.clear();
        return false;
    }
    va_list ap;
    va_start(ap, message);
    formatNumbered(m_s, message, ap);
    va_end(ap);
    return true;
}

bool OxaRmCString::LoadString(const wchar_t* module, unsigned int number, bool)
{
    const std::wstring* s = OxaRm::findString(module, number);
    if (!s) {
        m_s.clear();
        return false;
    }
    m_s = *s;
    return true;
}

// Takes the item at a zero-based index. For "a,b,c" and index 1 the first pass moves pos to 2, and
// the second finds the comma at 3 and returns "b". Neighbouring or trailing delimiters give empty
// items with a true result; false means the index is negative or past the last item.
bool OxaRmCString::extract(OxaRmCString& item, int index, const wchar_t* delimiter) const
{
    item.Empty();
    if (index < 0)
        return false;
    const std::wstring d = delimiter ? delimiter : L"";
    size_t pos = 0;
    for (int i = 0;; ++i) {
        // Without a delimiter the whole text is item 0, and there are no others.
        size_t next = d.empty() ? std::wstring::npos : m_s.find(d, pos);
        if (i == index) {
            item = OxaRmCString(m_s.substr(pos, next == std::wstring::npos ? std::wstring::npos : next - pos));
            return true;
        }
        if (next == std::wstring::npos)
            return false;
        pos = next + d.size();
    }
}

OxaRmCString& OxaRmCString::removeBackslash()
{
    // Removes a single trailing separator of either kind. A text that is nothing but one separator
    // is kept, so a root path doesn't become empty.
    if (m_s.size() > 1 && (m_s.back() == L'\\' || m_s.back() == L'/'))
        m_s.pop_back();
    return *this;
}

const OxaRmCString& OxaRmCString::getEmptyString()
{
    // One shared object that lives on after the first call, so the reference can be kept by
    // callers.
    static const OxaRmCString empty;
    return empty;
}
