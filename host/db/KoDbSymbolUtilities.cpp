#include "db/KoDbSymbolUtilities.h"

#include "KoHost.h"
#include "KoResbuf.h"
#include "db/KoDbDatabase.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

constexpr size_t kMaxSymbolName = 255;

bool validSymbolChar(wchar_t c, bool pipeAllowed)
{
    if (c < 0x20 || std::wcschr(L"<>/\\\":;?*,=`", c))
        return false;
    return c != L'|' || pipeAllowed;
}

struct SymbolServicesArea : kohost::KoHostArea {
    KoDbSymbolUtilities::Services services;
};

} // namespace

int kodbSNValid(const wchar_t* name, int pipeAllowed)
{
    if (!name || !*name || std::wcslen(name) > kMaxSymbolName)
        return KoRes::kError;
    for (const wchar_t* p = name; *p; ++p)
        if (!validSymbolChar(*p, pipeAllowed != 0))
            return KoRes::kError;
    return KoRes::kNorm;
}

namespace KoDbSymbolUtilities {

Kova::ErrorStatus Services::repairSymbolName(wchar_t*& newName, const wchar_t* oldName,
                                             bool allowVerticalBar) const
{
    newName = nullptr;
    if (!oldName || !*oldName)
        return Kova::eInvalidInput;
    if (kodbSNValid(oldName, allowVerticalBar ? 1 : 0) == KoRes::kNorm)
        return Kova::eOk;
    std::wstring repaired(oldName, std::min(std::wcslen(oldName), kMaxSymbolName));
    for (wchar_t& c : repaired)
        if (!validSymbolChar(c, allowVerticalBar))
            c = L'_';
    newName = koutNewString(repaired.c_str());
    return Kova::eOk;
}

const Services* servicesPtr106()
{
    if (!kohost::KoHost::exists() || kohost::KoHost::shuttingDown())
        return nullptr;
    return &kohost::KoHost::instance().area<SymbolServicesArea>().services;
}

} // namespace KoDbSymbolUtilities

const wchar_t* kodbGetReservedString(int kind, bool)
{
    static const wchar_t* const names[] = {L"ByLayer",    L"ByBlock", L"Normal", L"Standard",
                                           L"Continuous", L"Model",   L"Layout", L"Default"};
    return kind >= 0 && kind < static_cast<int>(sizeof names / sizeof names[0]) ? names[kind] : nullptr;
}

bool kodbGetExtnames(const KoDbDatabase* db)
{
    return db ? db->extnames() : true;
}
