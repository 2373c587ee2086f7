#include "ObjectExploderImp/OxaUiCmdExportToMorvik.h"

#include "ed/KoEdCommandStack.h"

void OxaUiCmdExportToMorvik::registerCommandLineFunctions(KoEdCommandStack*, const wchar_t*)
{
    addCommand(L"-OxaExportToMorvik", L"-OxaExportToMorvik", &OxaUiCmdExportToMorvik::exportToMorvik,
               Kova::kModal);
}

void OxaUiCmdExportToMorvik::exportToMorvik() {}
