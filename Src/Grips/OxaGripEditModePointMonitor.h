// Shows the current edit mode of a grip drag under the cursor's tooltip.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "Constraint/OxaDocInputAttachment.h"
#include "OxaRmCString.h"
#include "ed/select/KoEdInputPointManager.h"

class OxaGripEditModeSwitchBase;

class OXACORE_EXPORT OxaGripEditModePointMonitor : public KoEdInputPointMonitor {
    OXACORE_RX_DECLARE(OxaGripEditModePointMonitor);

    OxaGripEditModePointMonitor() = default;
    // Leaves the input points it joined as well: the host must not keep a monitor that is gone.
    ~OxaGripEditModePointMonitor() override;

    // Adds itself to the current document's input points (removes itself from those it was added
    // to, though another document may be current by then); 0 always.
    Kova::ErrorStatus activate();
    Kova::ErrorStatus deactivate();
    bool isRegistered() const { return m_attachment.isAttached(); }

    void setOwnerEditModeSwitch(OxaGripEditModeSwitchBase* owner) { m_owner = owner; }
    OxaGripEditModeSwitchBase* ownerEditModeSwitch() const { return m_owner; }
    // Nothing is added to the tooltip while it is empty.
    void setModeText(const wchar_t* text) { m_modeText = text ? text : L""; }
    const OxaRmCString& modeText() const { return m_modeText; }
    // What the last call added to the tooltip.
    const OxaRmCString& tooltipText() const { return m_tooltipText; }

    using KoEdInputPointMonitor::monitorInputPoint;
    Kova::ErrorStatus monitorInputPoint(const KoEdInputPoint& input,
                                        KoEdInputPointMonitorResult& output) override;

private:
    OxaDocInputAttachment m_attachment;
    OxaRmCString m_modeText;
    OxaRmCString m_tooltipText;
    OxaGripEditModeSwitchBase* m_owner = nullptr;
};
