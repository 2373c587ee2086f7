// Commands about the drawing as a whole: the add-on modules' versions, the drawing's version
// stamp, the display configuration of the current viewport, the drawing units, the match of the
// host's insertion units and the display configuration of an external reference.
#pragma once

#include "App/OxaCoreExport.h"
#include "Cmd/OxaUiCmd.h"

class OXACORE_EXPORT OxaUiCmdVersionInfo : public OxaUiCmd {
public:
    ~OxaUiCmdVersionInfo() override;
    void registerCommandLineFunctions(KoEdCommandStack* stack, const wchar_t* group) override;

    static void extendedVersionInfo();
    static void drawingVersionInfo();
    static void viewManagerTbConfigs();
    static void cmdDwgUnits();
    static void cmdSyncInsunits();
    static void cmdSetXrefConfig();
};
