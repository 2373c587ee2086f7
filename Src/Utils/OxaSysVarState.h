// Sets a system variable for the lifetime of the scope; the value before comes back at its
// end. A variable that cannot be read is neither set nor restored.
#pragma once

#include "KoStatus.h"
#include "OxaRmCString.h"
#include "Utils/OxauVariables.h"

#include <cstdint>

template <class T>
class OxaSysVarState {
public:
    OxaSysVarState(const wchar_t* name, T value) : m_name(name ? name : L"")
    {
        m_status = Oxau::getSysVar(m_name.GetString(), m_previous);
        if (m_status == Kova::eOk)
            m_status = Oxau::setSysVar(m_name.GetString(), value);
    }
    ~OxaSysVarState()
    {
        if (m_status == Kova::eOk)
            m_status = Oxau::setSysVar(m_name.GetString(), m_previous);
    }
    OxaSysVarState(const OxaSysVarState&) = delete;
    OxaSysVarState& operator=(const OxaSysVarState&) = delete;

    Kova::ErrorStatus status() const { return m_status; }

private:
    OxaRmCString m_name;
    T m_previous{};
    Kova::ErrorStatus m_status;
};
