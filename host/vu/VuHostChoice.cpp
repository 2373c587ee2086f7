#include "VuHostChoice.h"

#include "ed/KoEdIo.h"

#include <cwctype>

namespace kohost {

namespace {

std::wstring trim(const std::wstring& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::iswspace(s[b]))
        ++b;
    while (e > b && std::iswspace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

bool parseNumber(const std::wstring& s, long& out)
{
    if (s.empty() || s.size() > 9)
        return false;
    long v = 0;
    for (wchar_t c : s) {
        if (c < L'0' || c > L'9')
            return false;
        v = v * 10 + (c - L'0');
    }
    out = v;
    return true;
}

} // namespace

KoVuChoice readVuChoice(const std::wstring& prompt)
{
    std::wstring line;
    for (;;) {
        KoVuChoice c;
        if (!readAnswer(prompt, line))
            return c;
        std::wstring t = trim(line);
        if (t.empty()) {
            c.kind = KoVuChoice::kDefault;
            return c;
        }
        if (t == L"^C")
            return c;
        static const std::wstring ev = L"~dialog";
        if (t.compare(0, ev.size(), ev) == 0 && (t.size() == ev.size() || std::iswspace(t[ev.size()]))) {
            std::wstring arg = trim(t.substr(ev.size()));
            if (parseNumber(arg, c.value)) {
                c.kind = KoVuChoice::kId;
                return c;
            }
            if (!arg.empty()) {
                c.kind = KoVuChoice::kWord;
                c.word = arg;
                return c;
            }
        } else if (parseNumber(t, c.value)) {
            c.kind = KoVuChoice::kPosition;
            return c;
        }
        hostWrite(L"\nAnswer with a number, ~dialog ID or an empty line.\n");
    }
}

} // namespace kohost
