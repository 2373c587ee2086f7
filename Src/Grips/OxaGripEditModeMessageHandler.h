// Watches the window messages of a grip drag: each release of the Ctrl key moves the owning
// edit-mode switch on to its next mode.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaWinMessageHandler.h"

class OxaGripEditModeSwitchBase;

class OXACORE_EXPORT OxaGripEditModeMessageHandler : public OxaWinMessageHandler {
public:
    OxaGripEditModeMessageHandler() = default;

    void message(const tagMSG* msg) override;
    // Not owned; nothing happens without one.
    void setOwnerEditModeSwitch(OxaGripEditModeSwitchBase* owner) { m_owner = owner; }
    // Both start counting the mode changes afresh.
    void active() { m_count = 0; }
    void deActive() { m_count = 0; }
    // Mode changes since the last active or deActive.
    int count() const { return m_count; }
    // Moves the cursor where it is, so that the drag shows the new mode at once.
    void simulateMouseMove();

private:
    OxaGripEditModeSwitchBase* m_owner = nullptr;
    unsigned m_key = VK_CONTROL;
    int m_count = 0;
};
