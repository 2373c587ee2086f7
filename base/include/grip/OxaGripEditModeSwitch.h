// A grip's edit modes (how a drag changes the object), one of which is current; the user steps
// through them while dragging.
#pragma once

#include "OxaBaseExport.h"

class OXABASE_EXPORT OxaGripEditModeSwitchBase {
public:
    // At least one mode.
    explicit OxaGripEditModeSwitchBase(int modeCount = 2) : m_count(modeCount > 0 ? modeCount : 1) {}
    virtual ~OxaGripEditModeSwitchBase() = default;

    // The next mode, after the last the first again.
    virtual void setNext() { m_mode = (m_mode + 1) % m_count; }
    int mode() const { return m_mode; }
    int modeCount() const { return m_count; }

private:
    int m_count;
    int m_mode = 0;
};
