// The module's isolation commands: each starts the host's own isolation command with the
// current selection. They are registered only when another module asks for them.
#pragma once

#include "App/OxaCoreExport.h"
#include "Cmd/OxaUiCmd.h"

class OXACORE_EXPORT OxaUiCmdIsolateObjects : public OxaUiCmd {
public:
    ~OxaUiCmdIsolateObjects() override;

    CMenu* objectMenu(const KoRxClass* cls, const KoDbObjectIdArray& ids) override;
    bool onCmdMessage(unsigned int itemId) override;
    void registerCommandLineFunctions(KoEdCommandStack* stack, const wchar_t* group) override;
    void worksWith(KoArray<KoRxClass*>& classes) override;

    static void cmdIsolateObjects();
    static void cmdHideObjects();
    static void cmdUnIsolateObjects();
    static bool enableUnisolateObjectsMenuItems();
};
