// The command object of the export to plain drawings: registers "-OxaExportToMorvik".
#pragma once

#include "App/OxaCoreExport.h"
#include "Cmd/OxaUiCmd.h"

class OXACORE_EXPORT OxaUiCmdExportToMorvik : public OxaUiCmd {
public:
    OxaUiCmdExportToMorvik() = default;
    ~OxaUiCmdExportToMorvik() override = default;

    void registerCommandLineFunctions(KoEdCommandStack* stack, const wchar_t* group) override;

    // The command's function.
    static void exportToMorvikOE();
};
