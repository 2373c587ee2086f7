#include "OxaRmStrings.h"

#include "KoText.h"

#include <cwctype>
#include <mutex>

namespace OxaRm {

namespace {

// Resource data of the loaded libraries, like a module's resource section:
// it lives with the library, not with a host session.
struct Store {
    std::mutex lock;
    std::map<std::wstring, std::map<unsigned int, std::wstring>> modules;
};

Store& store()
{
    static Store* s = new Store; // outlives every library's static destructors
    return *s;
}

std::wstring unescape(const std::wstring& t)
{
    std::wstring out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != L'\\' || i + 1 == t.size()) {
            out += t[i];
            continue;
        }
        wchar_t c = t[++i];
        switch (c) {
        case L'n':
            out += L'\n';
            break;
        case L't':
            out += L'\t';
            break;
        case L'r':
            out += L'\r';
            break;
        case L'\\':
            out += L'\\';
            break;
        default:
            out += L'\\';
            out += c;
            break;
        }
    }
    return out;
}

} // namespace

std::map<unsigned int, std::wstring> parseStrings(const std::string& utf8, std::vector<StringFileError>* errors)
{
    std::map<unsigned int, std::wstring> out;
    const std::wstring text = kohost::fromUtf8(utf8);
    size_t pos = 0;
    int lineNo = 0;
    auto fail = [&](const std::wstring& what) {
        if (errors)
            errors->push_back({lineNo, what});
    };
    while (pos <= text.size()) {
        size_t end = text.find(L'\n', pos);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (line.empty() || line[0] == L'#')
            continue;
        size_t tab = line.find(L'\t');
        if (tab == std::wstring::npos || tab == 0 || tab > 9) {
            fail(L"expected NUMBER<TAB>TEXT");
            continue;
        }
        unsigned long number = 0;
        bool digits = true;
        for (size_t i = 0; i < tab; ++i) {
            if (!std::iswdigit(line[i])) {
                digits = false;
                break;
            }
            number = number * 10 + static_cast<unsigned long>(line[i] - L'0');
        }
        if (!digits) {
            fail(L"the number is not a number");
            continue;
        }
        if (!out.emplace(static_cast<unsigned int>(number), unescape(line.substr(tab + 1))).second)
            fail(L"number " + std::to_wstring(number) + L" given twice");
    }
    return out;
}

void registerModule(const wchar_t* module, const std::string& utf8)
{
    if (!module)
        return;
    auto strings = parseStrings(utf8);
    Store& s = store();
    std::lock_guard<std::mutex> g(s.lock);
    s.modules[module] = std::move(strings);
}

void unregisterModule(const wchar_t* module)
{
    if (!module)
        return;
    Store& s = store();
    std::lock_guard<std::mutex> g(s.lock);
    s.modules.erase(module);
}

bool isModuleRegistered(const wchar_t* module)
{
    if (!module)
        return false;
    Store& s = store();
    std::lock_guard<std::mutex> g(s.lock);
    return s.modules.count(module) != 0;
}

const std::wstring* findString(const wchar_t* module, unsigned int number)
{
    if (!module)
        return nullptr;
    Store& s = store();
    std::lock_guard<std::mutex> g(s.lock);
    auto m = s.modules.find(module);
    if (m == s.modules.end())
        return nullptr;
    auto it = m->second.find(number);
    return it == m->second.end() ? nullptr : &it->second;
}

} // namespace OxaRm
