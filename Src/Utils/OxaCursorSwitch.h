// Steps a badge chain on each release of one key.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaWinMessageHandler.h"
#include "Utils/OxaSupplementCursorBitmapChain.h"

#include <cstdint>

class OXACORE_EXPORT OxaCursorSwitch : public OxaWinMessageHandler {
public:
    void message(const tagMSG* msg) override
    {
        if (msg && m_chain && msg->message == WM_KEYUP && msg->wParam == m_key)
            m_chain->setNext();
    }

    OxaSupplementCursorBitmapChain* m_chain = nullptr; // not owned
    std::uint32_t m_key = 0;
};
