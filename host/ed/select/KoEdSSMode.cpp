/*
 * Reads the mode string of a selection request into a method, keyword lists and flags, then
 * answers which keywords and methods may be used. The string holds an optional method word,
 * followed by +word, -word, +. and colon options in any order. parse() resets the object first, so
 * nothing carries over from an earlier call, but a failed parse leaves set what it read before the
 * bad part.
 */
#include "ed/select/KoEdSSMode.h"

#include "KoText.h"

#include <algorithm>
#include <cwctype>

namespace kohost {

namespace {

// Ignores case. The entry A also covers a typed ALL, but an entry ALL does not cover a typed A.
bool sameKeyword(const std::wstring& entry, const std::wstring& typed)
{
    return equalsNoCase(entry, typed) || (equalsNoCase(entry, L"A") && equalsNoCase(typed, L"ALL"));
}

} // namespace

bool KoEdSSMode::parse(const wchar_t* mode)
{
    *this = KoEdSSMode();
    if (!mode || !*mode)
        return true;
    std::wstring s = mode;
    size_t i = 0;
    if (s[i] == L'_')
        ++i;
    if (i < s.size() && std::iswalpha(s[i])) {
        // The whole run of letters is one word, so WP is not read as W followed by P, and WZ
        // fails.
        size_t end = i;
        while (end < s.size() && std::iswalpha(s[end]))
            ++end;
        static const struct {
            const wchar_t* name;
            Method method;
        } methods[] = {{L"W", kWindow},           {L"C", kCrossing}, {L"B", kBox},    {L"WP", kWindowPolygon},
                       {L"CP", kCrossingPolygon}, {L"F", kFence},    {L"A", kAll},    {L"X", kFilterOnly},
                       {L"P", kPrevious},         {L"L", kLast},     {L"I", kImplied}};
        std::wstring word = toUpper(s.substr(i, end - i));
        bool known = false;
        for (const auto& m : methods)
            if (word == m.name) {
                method = m.method;
                known = true;
            }
        if (!known)
            return false;
        i = end;
    }
    while (i < s.size()) {
        wchar_t c = s[i];
        if (c == L'+' || c == L'-') {
            // Checked before the word scan, which would find no letters after the plus and fail.
            if (c == L'+' && i + 1 < s.size() && s[i + 1] == L'.') {
                pointsOnly = true;
                i += 2;
                continue;
            }
            size_t end = i + 1;
            while (end < s.size() && (std::iswalpha(s[end]) || s[end] == L'#'))
                ++end;
            if (end == i + 1)
                return false;
            (c == L'+' ? allowed : excluded).push_back(toUpper(s.substr(i + 1, end - i - 1)));
            i = end;
            continue;
        }
        if (c == L':' && i + 1 < s.size()) {
            // Option letters are case-sensitive, so :r is accepted and :R is not. Options can be
            // chained: _+.:E:S sets pointsOnly, everything and single.
            switch (s[i + 1]) {
            case L'S':
                single = true;
                break;
            case L'$':
                prompts = true;
                break;
            case L'D':
                duplicates = true;
                break;
            case L'E':
                everything = true;
                break;
            case L'L':
                rejectLocked = true;
                break;
            case L'C':
                currentSpaceOnly = true;
                break;
            case L'P':
                rejectPaperViewport = true;
                break;
            case L'r':
                workSetOnly = true;
                break;
            case L'N':
                nested = true;
                break;
            case L'T':
                transSpatial = true;
                break;
            case L'K':
                keywordCallback = true;
                break;
            case L'?':
                otherCallback = true;
                break;
            default:
                return false;
            }
            i += 2;
            continue;
        }
        return false;
    }
    return true;
}

bool KoEdSSMode::keywordAllowed(const std::wstring& keyword) const
{
    // Exclusion wins over inclusion: +W+C-W leaves only C.
    for (const std::wstring& e : excluded)
        if (sameKeyword(e, keyword))
            return false;
    if (allowed.empty())
        return true;
    for (const std::wstring& a : allowed)
        if (sameKeyword(a, keyword))
            return true;
    return false;
}

bool KoEdSSMode::methodAllowed(const std::wstring& keyword) const
{
    if (!keywordAllowed(keyword))
        return false;
    // With pointsOnly a method needs its own entry in allowed, since an empty list no longer means
    // all: +. alone refuses W, while +.+W permits it.
    if (!pointsOnly)
        return true;
    return std::any_of(allowed.begin(), allowed.end(), [&](const std::wstring& a) { return sameKeyword(a, keyword); });
}

} // namespace kohost
