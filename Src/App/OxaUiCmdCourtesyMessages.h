// Commands that switch the warnings about drawings of other file versions on or off, and the
// warning about saving to an earlier file version that the sibling modules show.
#pragma once

#include "App/OxaCoreExport.h"
#include "Cmd/OxaUiCmd.h"

class OXACORE_EXPORT OxaUiCmdCourtesyMessages : public OxaUiCmd {
public:
    ~OxaUiCmdCourtesyMessages() override;
    void registerCommandLineFunctions(KoEdCommandStack* stack, const wchar_t* group) override;

    static void cmdFileOpenMessage();
    static void cmdObjectCopyMessage();
    static void cmdFileSaveMessage();
};

// version is a host drawing-file version: below 31 the user is warned (printed while a
// script runs, else the task dialog).
extern "C" OXACORE_EXPORT void displaySavingToPreviousVersionMsg(int version);
extern "C" OXACORE_EXPORT bool ePackageInProgress();
