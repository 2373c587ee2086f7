/*
 * Registers the export command and runs it; each call builds its own exporter, so its members
 * start fresh for every export.
 */
#include "ObjectExploderImp/OxaUiCmdExportToMorvik.h"

#include "ObjectExploderImp/OxaObjectExploderImp.h"
#include "ed/KoEdCommandStack.h"

void OxaUiCmdExportToMorvik::registerCommandLineFunctions(KoEdCommandStack*, const wchar_t*)
{
    addCommand(L"-OxaExportToMorvik", 11960, &OxaUiCmdExportToMorvik::exportToMorvikOE, 0);
}

void OxaUiCmdExportToMorvik::exportToMorvikOE()
{
    OxaObjectExploderImp exporter;
    exporter.exportToMorvikOE();
}
