#include "Keying/NodeState.h"

LAYERSTATE* NodeState::field(LAYERCOLINDEX column)
{
    switch (column) {
    case LAYERCOL_ON: return &m_on;
    case LAYERCOL_FROZEN: return &m_frozen;
    case LAYERCOL_LOCKED: return &m_locked;
    case LAYERCOL_PLOT: return &m_plot;
    case LAYERCOL_THISVP: return &m_thisVP;
    case LAYERCOL_VPDFLT: return &m_vpdflt;
    default: return nullptr;
    }
}

LAYERSTATE NodeState::stateForColumn(LAYERCOLINDEX column) const
{
    const LAYERSTATE* s = const_cast<NodeState*>(this)->field(column);
    return s ? *s : LAYERSTATE_UNSET;
}

void NodeState::setStateForColumn(LAYERCOLINDEX column, LAYERSTATE state)
{
    if (LAYERSTATE* s = field(column))
        *s = state;
}

LAYERSTATE NodeState::combineState(LAYERSTATE a, LAYERSTATE b)
{
    switch (a) {
    case LAYERSTATE_FALSE: return b == LAYERSTATE_FALSE || b == LAYERSTATE_UNSET ? LAYERSTATE_FALSE
                                : b == LAYERSTATE_TRUE || b == LAYERSTATE_MIXED   ? LAYERSTATE_MIXED
                                                                                  : LAYERSTATE_FALSE;
    case LAYERSTATE_TRUE: return b == LAYERSTATE_TRUE || b == LAYERSTATE_UNSET ? LAYERSTATE_TRUE : LAYERSTATE_MIXED;
    case LAYERSTATE_MIXED: return LAYERSTATE_MIXED;
    case LAYERSTATE_UNSET: return b;
    default: return LAYERSTATE_UNSET;
    }
}

void NodeState::combineState(const NodeState& other)
{
    m_on = combineState(m_on, other.m_on);
    m_locked = combineState(m_locked, other.m_locked);
    m_thisVP = combineState(m_thisVP, other.m_thisVP);
    m_vpdflt = combineState(m_vpdflt, other.m_vpdflt);
    m_frozen = combineState(m_frozen, other.m_frozen);
    m_plot = combineState(m_plot, other.m_plot);
}

void NodeState::Serialize(CArchive& ar, int form)
{
    CObject::Serialize(ar);
    if (form < 0)
        form = static_cast<int>(ar.GetObjectSchema());
    if (ar.IsStoring()) {
        for (LAYERSTATE s : {m_on, m_locked, m_vpdflt, m_frozen, m_thisVP, m_plot})
            ar << static_cast<int>(s);
        return;
    }
    auto read = [&ar](LAYERSTATE& s) {
        std::int32_t v = 0;
        ar >> v;
        s = static_cast<LAYERSTATE>(v);
    };
    read(m_on);
    read(m_locked);
    read(m_vpdflt);
    read(m_frozen);
    m_thisVP = LAYERSTATE_UNSET;
    m_plot = LAYERSTATE_UNSET;
    if (form >= 2)
        read(m_thisVP);
    if (form >= 3)
        read(m_plot);
}
