// The module's long-transaction reactor (reference editing). Attaches itself to the host's
// long-transaction manager while it lives.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "ap/KoApLongTransactionManager.h"

class OXACORE_EXPORT OxaBaseLongTransactionReactor : public KoApLongTransactionReactor {
    OXACORE_RX_DECLARE(OxaBaseLongTransactionReactor);

    OxaBaseLongTransactionReactor();
    ~OxaBaseLongTransactionReactor() override;
    OxaBaseLongTransactionReactor(const OxaBaseLongTransactionReactor&) = delete;
    OxaBaseLongTransactionReactor& operator=(const OxaBaseLongTransactionReactor&) = delete;

    // Set while objects are cloned into a reference edit; every command end clears it.
    bool cloningActive() const { return m_cloningActive; }
    void setCloningActive(bool on) { m_cloningActive = on; }

private:
    bool m_cloningActive = false;
};
