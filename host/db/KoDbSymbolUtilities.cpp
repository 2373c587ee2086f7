#include "db/KoDbSymbolUtilities.h"

#include "KoResbuf.h"
#include "db/KoDbDatabase.h"

#include <cwchar>

int kodbSNValid(const wchar_t* name, int pipeAllowed)
{
    if (!name || !*name || std::wcslen(name) > 255)
        return KoRes::kError;
    for (const wchar_t* p = name; *p; ++p) {
        if (*p < 0x20 || std::wcschr(L"<>/\\\":;?*,=`", *p))
            return KoRes::kError;
        if (*p == L'|' && !pipeAllowed)
            return KoRes::kError;
    }
    return KoRes::kNorm;
}

const wchar_t* kodbGetReservedString(int kind, bool)
{
    static const wchar_t* const names[] = {L"ByLayer", L"ByBlock", L"Normal", L"Standard",
                                           L"Continuous", L"Model", L"Layout", L"Default"};
    return kind >= 0 && kind < static_cast<int>(sizeof names / sizeof names[0]) ? names[kind] : nullptr;
}

bool kodbGetExtnames(const KoDbDatabase* db)
{
    return db ? db->extnames() : true;
}
