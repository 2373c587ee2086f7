// The draw switches of the straight-locus constraints' guides: the cursor's way into the
// working plane, the path onto the locus, and the line back to the grip's base point.
#pragma once

#include "App/OxaCoreExport.h"

class OXACORE_EXPORT OxaGripGuideSwitches {
public:
    bool drawProjectionLine() const { return m_drawProjectionLine; }
    void setDrawProjectionLine(bool on) { m_drawProjectionLine = on; }
    bool drawPath() const { return m_drawPath; }
    void setDrawPath(bool on) { m_drawPath = on; }
    bool drawBaseLine() const { return m_drawBaseLine; }
    void setDrawBaseLine(bool on) { m_drawBaseLine = on; }

protected:
    explicit OxaGripGuideSwitches(bool baseLine) : m_drawBaseLine(baseLine) {}
    void resetSwitches(bool baseLine)
    {
        m_drawProjectionLine = m_drawPath = true;
        m_drawBaseLine = baseLine;
    }

    bool m_drawProjectionLine = true;
    bool m_drawPath = true;
    bool m_drawBaseLine;
};
