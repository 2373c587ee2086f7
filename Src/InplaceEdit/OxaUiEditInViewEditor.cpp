#include "InplaceEdit/OxaUiEditInViewEditor.h"

#include "OxaInplaceEditorUtils.h"
#include "db/KoDbHostApplicationServices.h"

#include <cwchar>

namespace {

const wchar_t* const kRefused[] = {L"ACISOUT", L"CLOSE",   L"CLOSEALL", L"DXFOUT", L"DVBOUT",
                                   L"DWFOUT",  L"DWFOUTD", L"IGESOUT",  L"IMAGE",  L"PSOUT",
                                   L"QUIT",    L"QSAVE",   L"RENAME",   L"SAVE",   L"SAVEAS",
                                   L"STLOUT",  L"WBLOCK",  L"-WBLOCK",  L"WMFOUT"};

} // namespace

bool OxaUiEditInViewEditor::isInvalidEditInViewCommand(const wchar_t* globalName)
{
    if (!globalName)
        return false;
    for (const wchar_t* name : kRefused)
        if (std::wcscmp(globalName, name) == 0)
            return true;
    if (std::wcscmp(globalName, L"REFCLOSE") == 0 || std::wcscmp(globalName, L"_REFCLOSE") == 0)
        return OxaEditInViewEditorUtils::refEditActiveAtSessionStart(
            kodbHostApplicationServices()->workingDatabase());
    return false;
}
