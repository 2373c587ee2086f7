// The six on/off properties of a layer as tri-state values, so that one value also stands for
// a group of layers that disagree, or for a property never set.
#pragma once

#include "App/OxaCoreExport.h"
#include "win/CArchive.h"
#include "win/CObject.h"

#include <cstdint>

enum LAYERSTATE : std::int32_t {
    LAYERSTATE_FALSE = 0,
    LAYERSTATE_TRUE = 1,
    LAYERSTATE_MIXED = 2,
    LAYERSTATE_UNSET = 3,
};

// The layer manager's columns; those of the states are named.
enum LAYERCOLINDEX : int {
    LAYERCOL_NAME = 0,
    LAYERCOL_ON = 1,
    LAYERCOL_FROZEN = 2,
    LAYERCOL_LOCKED = 3,
    LAYERCOL_PLOT = 8,
    LAYERCOL_THISVP = 9,
    LAYERCOL_VPDFLT = 10,
};

class OXACORE_EXPORT NodeState : public CObject {
public:
    NodeState() = default;
    NodeState(const NodeState&) = default;
    NodeState& operator=(const NodeState&) = default;

    LAYERSTATE on() const { return m_on; }
    LAYERSTATE locked() const { return m_locked; }
    LAYERSTATE vpdflt() const { return m_vpdflt; }
    LAYERSTATE thisVP() const { return m_thisVP; }
    LAYERSTATE frozen() const { return m_frozen; }
    LAYERSTATE plot() const { return m_plot; }
    void setOn(LAYERSTATE s) { m_on = s; }
    void setLocked(LAYERSTATE s) { m_locked = s; }
    void setVpdflt(LAYERSTATE s) { m_vpdflt = s; }
    void setThisVP(LAYERSTATE s) { m_thisVP = s; }
    void setFrozen(LAYERSTATE s) { m_frozen = s; }
    void setPlot(LAYERSTATE s) { m_plot = s; }

    // 3 for a column without a state; writing one does nothing.
    LAYERSTATE stateForColumn(LAYERCOLINDEX column) const;
    void setStateForColumn(LAYERCOLINDEX column, LAYERSTATE state);

    // Folds b into a, as a group's state takes in one member's.
    static LAYERSTATE combineState(LAYERSTATE a, LAYERSTATE b);
    void combineState(const NodeState& other);

    // A negative form is the archive's own.
    void Serialize(CArchive& ar, int form);
    using CObject::Serialize;

private:
    LAYERSTATE* field(LAYERCOLINDEX column);

    LAYERSTATE m_on = LAYERSTATE_UNSET;
    LAYERSTATE m_locked = LAYERSTATE_UNSET;
    LAYERSTATE m_vpdflt = LAYERSTATE_UNSET;
    LAYERSTATE m_thisVP = LAYERSTATE_UNSET;
    LAYERSTATE m_frozen = LAYERSTATE_UNSET;
    LAYERSTATE m_plot = LAYERSTATE_UNSET;
};
